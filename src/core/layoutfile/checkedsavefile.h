#pragma once

#include <QSaveFile>

namespace milfolio {

// A file replaced in one step whose every write is whole or fails. Through QSaveFile's own
// buffer a disk that fills takes part of a write and drops the rest unseen, and commit then
// reports success over a truncated file; here the file is always unbuffered and a short
// write is written again until the system takes all of it or refuses with its reason, and a
// refusal makes commit() fail, so the file it would replace stays as it was. Every file the
// program writes goes through it.
class CheckedSaveFile : public QSaveFile {
public:
    explicit CheckedSaveFile(const QString &name);

    // Opens as QSaveFile does, always unbuffered.
    bool open(OpenMode flags) override;

protected:
    qint64 writeData(const char *data, qint64 len) override;
};

} // namespace milfolio
