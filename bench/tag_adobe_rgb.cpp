// Writes a copy of a JPEG file with an Adobe RGB (1998) ICC profile embedded, pixels byte for
// byte the same, for bench/run.sh's tagged set: usage: milfolio_tag_adobe_rgb IN.jpg OUT.jpg
#include "pictures/colourprofiles.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.jpg OUT.jpg\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray jpeg = in.readAll();
    const QByteArray &icc = milfolio::AdobeRgbProfile();
    if (jpeg.size() < 4 || jpeg.at(0) != char(0xFF) || jpeg.at(1) != char(0xD8) || icc.size() > 65000)
        return 1;
    // One APP2 "ICC_PROFILE" segment (chunk 1 of 1), after the JFIF APP0 segment when there is one.
    QByteArray segment("\xFF\xE2", 2);
    const int length = 2 + 12 + 2 + static_cast<int>(icc.size());
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append("ICC_PROFILE\0", 12).append(char(1)).append(char(1)).append(icc);
    qsizetype at = 2;
    if (jpeg.at(2) == char(0xFF) && jpeg.at(3) == char(0xE0) && jpeg.size() > 6)
        at = 4 + ((static_cast<unsigned char>(jpeg.at(4)) << 8) | static_cast<unsigned char>(jpeg.at(5)));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray tagged = jpeg.left(at) + segment + jpeg.mid(at);
    return out.write(tagged) == tagged.size() ? 0 : 1;
}
