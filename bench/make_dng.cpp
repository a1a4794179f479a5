// Writes camera-like DNGs for the benchmark and for looking at prints: the JPEG's picture as
// raw Bayer data in a SubIFD and the JPEG itself, at full size, as the preview in IFD0.
//   milfolio_make_dng IN.jpg OUT.dng
#include "dngfixture.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.jpg OUT.dng\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray jpeg = in.readAll();
    const QImage image = QImage::fromData(jpeg);
    if (image.isNull())
        return 1;
    const QByteArray dng = dngfixture::CameraDng(image.width(), image.height(), dngfixture::BayerData(image),
                                                 image.size(), jpeg);
    QFile out(QString::fromLocal8Bit(argv[2]));
    return out.open(QIODevice::WriteOnly) && out.write(dng) == dng.size() ? 0 : 1;
}
