#include "layoutfile/checkedsavefile.h"

namespace milfolio {

CheckedSaveFile::CheckedSaveFile(const QString &name)
    : QSaveFile(name)
{
}

bool CheckedSaveFile::open(OpenMode flags)
{
    // Buffered writes reach the file from QFileDevice's flush, past writeData below.
    return QSaveFile::open(flags | QIODevice::Unbuffered);
}

qint64 CheckedSaveFile::writeData(const char *data, qint64 len)
{
    qint64 done = 0;
    while (done < len) {
        // A refusal sets QSaveFile's write error, which stops every later write and the commit.
        const qint64 n = QSaveFile::writeData(data + done, len - done);
        if (n < 0)
            return -1;
        if (n == 0) {
            // Nothing taken and no reason given: the file must not be committed either.
            cancelWriting();
            return -1;
        }
        done += n;
    }
    return done;
}

} // namespace milfolio
