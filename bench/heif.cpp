// HEIC as phones write it, through the program's own container reader and through libheif
// reading the whole file as before: 24 phone photos decoded (time and peak memory, one way a
// run), whether both give the same pixels, and sizes and dates of 1,000 photos.
//   milfolio_bench_heif make DIR           writes DIR/phone/IMG_0001..0024.heic and DIR/shoot/ (1,000 links)
//   milfolio_bench_heif decode new|libheif DIR SIDE   decodes the 24 to SIDE pixels (0: full size)
//   milfolio_bench_heif equal DIR          compares the two decodes of the 6 distinct photos
//   milfolio_bench_heif dates DIR          reads sizes and dates of the 1,000
// Prints one "name value unit" line per figure.
#include "metadata/picturemetadata.h"
#include "pictures/decodedimage.h"
#include "pictures/filepictureloader.h"
#include "pictures/heifdecoder.h"
#include "pictures/hevcdecoder.h"
#include "pictures/ycbcrpicture.h"

#include "heifboxwriter.h"
#include "photofixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <libheif/heif.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

using namespace milfolio;
using namespace heiffixture;

namespace {

// Photos past the sixth reuse the first six through (n - 1) % kDistinct + 1: 7 maps to 1, 24 to 6
// and 1000 to 4. So only six pictures are encoded, yet every file is opened and read under its own
// name.
constexpr int kDistinct = 6;
constexpr int kPhotos = 24;
constexpr int kShoot = 1000;

// A photograph-like picture: soft gradients, shapes and grain, different for each `seed`.
QImage Photo(int seed, QSize size)
{
    // The generator is seeded, so a seed gives the same shapes and grain again within one build.
    // The hues must stay below 360: 200 + seed * 7 does so up to seed 22, and the highest seed
    // used here is 6, giving 242.
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(seed));
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(200 + seed * 7, 120, 230));
    sky.setColorAt(1, QColor::fromHsv(30 + seed * 11, 140, 90));
    QPainter painter(&image);
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 80 + random.bounded(150), 60 + random.bounded(190)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                            30 + random.bounded(400), 30 + random.bounded(300));
    }
    // The painter has to let go of the image before its scan lines are written directly below.
    painter.end();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The grain is -4 to 4 and the same for all three channels, so it changes brightness
            // rather than hue. The sum is clamped because a channel at 254 with +4 would be 258
            // and spill into its neighbour in the packed pixel.
            const int g = static_cast<int>(random.bounded(9)) - 4;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + g, 255), qBound(0, qGreen(p) + g, 255), qBound(0, qBlue(p) + g, 255));
        }
    }
    return image;
}

// A phone's HEIC of `photo`: a 8 x 6 grid of 512-pixel tiles shown as 4032 x 3024, a 320 x 240
// thumbnail, Exif with the time it was taken.
QByteArray PhoneHeic(const QImage &photo, const QByteArray &taken)
{
    // The tiles cover 4096 x 3072, so the grid's shown size of 4032 x 3024 cuts 64 columns off the
    // right edge and 48 rows off the bottom.
    HeifLayout l;
    const QImage padded = photo.copy(0, 0, 4096, 3072);
    const CodedPicture thumb = Coded(photo.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QList<CodedPicture> tiles;
    // Tiles are cut row by row: tile 13 is column 5, row 1, taken from x 2560, y 512. A grid lists
    // its tiles in this order, so changing it here would scramble the decoded picture.
    for (int i = 0; i < 48; ++i)
        tiles.append(Coded(padded.copy((i % 8) * 512, (i / 8) * 512, 512, 512)));
    // 1 the tiles' hvcC, 2 their size, 3 the picture's size, 4 the thumbnail's hvcC, 5 its size.
    l.properties = {tiles.first().hvcC, IspeBox(QSize(512, 512)), IspeBox(QSize(4032, 3024)), thumb.hvcC, IspeBox(QSize(320, 240))};
    // The numbers in each item's property list count from 1 in the order of l.properties, so
    // inserting a property means renumbering the items. All 48 tiles name the first tile's hvcC,
    // which holds only while every tile is coded with the same parameters.
    l.items.append({1, "grid", GridData(6, 8, QSize(4032, 3024)), {{3, false}}, {}, true});
    WrittenReference dimg{"dimg", 1, {}};
    for (int i = 0; i < 48; ++i) {
        // Tile ids run from 100 to 147, clear of ids 1 to 3 for the grid, thumbnail and Exif. The
        // same loop fills the dimg reference, which keeps ids and tile order in step.
        l.items.append({quint32(100 + i), "hvc1", tiles[i].data, {{1, true}, {2, false}}, {}, false});
        dimg.to.append(quint32(100 + i));
    }
    l.references.append(dimg);
    l.items.append({2, "hvc1", thumb.data, {{4, true}, {5, false}}, {}, false});
    // The thumbnail and the Exif item both point at the grid, item 1; these references are what
    // ties them to the main picture.
    l.references.append({"thmb", 2, {1}});
    l.items.append({3, "Exif", ExifItemData(ExifTakenSegment(taken)), {}, {}, false});
    l.references.append({"cdsc", 3, {1}});
    return WriteHeif(l);
}

QString PhotoPath(const QString &dir, int n)
{
    return QDir(dir).filePath(QStringLiteral("phone/IMG_%1.heic").arg(n, 4, 10, QLatin1Char('0')));
}

long PeakKb()
{
    // The figure is the high-water mark of the whole process and never falls, so a second decoder
    // measured in the same run would inherit the first one's peak. On Linux it is in kB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The decode as it was before the container reader: libheif reads the whole file and decodes
// its primary image to YCbCr, which is reduced while it is turned into RGB.
QImage LibheifDecode(const QString &path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The context reads from this buffer without copying it, so the buffer has to live until
    // heif_context_free.
    const QByteArray data = file.readAll();
    UseThreadedHevcDecoder();
    heif_context *ctx = heif_context_alloc();
    heif_image_handle *handle = nullptr;
    heif_image *image = nullptr;
    QImage out;
    // Each call needs the result of the one before, and && stops at the first failure. What was
    // not reached stays null, so the releases below skip it and the null `out` tells the caller
    // that decoding failed.
    if (heif_context_read_from_memory_without_copy(ctx, data.constData(), static_cast<size_t>(data.size()), nullptr).code == heif_error_Ok
        && heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok
        && heif_decode_image(handle, &image, heif_colorspace_YCbCr, heif_chroma_420, nullptr).code == heif_error_Ok) {
        YCbCrPicture picture;
        const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
        // The planes point into memory that `image` owns, so the conversion to RGB has to finish
        // before the image is released.
        for (int c = 0; c < 3; ++c)
            picture.planes[c] = heif_image_get_plane_readonly(image, channels[c], &picture.strides[c]);
        picture.size = QSize(heif_image_get_width(image, heif_channel_Y), heif_image_get_height(image, heif_channel_Y));
        // This asks for the significant bits of a sample, not its storage width: a 10-bit sample
        // is stored in 16 bits.
        picture.bitDepth = heif_image_get_bits_per_pixel_range(image, heif_channel_Y);
        out = RgbFromYCbCr(picture, ReducedSizeToSide(picture.size, side));
    }
    if (image)
        heif_image_release(image);
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(ctx);
    return out;
}

QImage NewDecode(const QString &path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeHeif(&file, side).picture.image;
}

int Make(const QString &dir)
{
    // Existing files are kept, so a repeated run only fills gaps; to get new pictures after
    // changing Photo or PhoneHeic, empty DIR first. The six encoded photos must come first, since
    // all other names link to them.
    QDir(dir).mkpath(QStringLiteral("phone"));
    QDir(dir).mkpath(QStringLiteral("shoot"));
    for (int n = 1; n <= kPhotos; ++n) {
        const QString path = PhotoPath(dir, n);
        if (n <= kDistinct) {
            if (QFile::exists(path))
                continue;
            // Photo 6 gets "2025:07:06 10:42:00". The zero padding keeps the fixed width of an
            // Exif date, and n * 7 is a valid minute only up to n = 8.
            const QByteArray taken = QStringLiteral("2025:07:%1 10:%2:00").arg(n, 2, 10, QLatin1Char('0')).arg(n * 7, 2, 10, QLatin1Char('0')).toLatin1();
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(PhoneHeic(Photo(n, QSize(4096, 3072)), taken)) <= 0)
                return 1;
        } else if (!QFile::exists(path) && !QFile::link(PhotoPath(dir, (n - 1) % kDistinct + 1), path)) {
            // Where no symbolic link can be made, a full copy takes its place.
            QFile::copy(PhotoPath(dir, (n - 1) % kDistinct + 1), path);
        }
    }
    for (int n = 1; n <= kShoot; ++n) {
        const QString path = QDir(dir).filePath(QStringLiteral("shoot/IMG_%1.heic").arg(n, 4, 10, QLatin1Char('0')));
        // These are hard links, so the 1,000 names share the data of six files and take little
        // disk space.
        if (!QFile::exists(path))
            ::link(QFile::encodeName(PhotoPath(dir, (n - 1) % kDistinct + 1)).constData(), QFile::encodeName(path).constData());
    }
    std::printf("heic_made %lld bytes\n", static_cast<long long>(QFileInfo(PhotoPath(dir, 1)).size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("make"))
        return Make(args[2]);
    if (args.size() >= 5 && args[1] == QLatin1String("decode")) {
        // Any word other than "new" selects libheif.
        const bool mine = args[2] == QLatin1String("new");
        const int side = args[4].toInt();
        QElapsedTimer timer;
        timer.start();
        for (int n = 1; n <= kPhotos; ++n) {
            const QImage image = mine ? NewDecode(PhotoPath(args[3], n), side) : LibheifDecode(PhotoPath(args[3], n), side);
            // One failure ends the run without a figure, so a printed time always covers all 24
            // photos. It includes opening and reading the files.
            if (image.isNull()) {
                std::fprintf(stderr, "photo %d not decoded\n", n);
                return 1;
            }
        }
        std::printf("heic_decode_%s_%d %lld ms\n", mine ? "new" : "libheif", side, static_cast<long long>(timer.elapsed()));
        std::printf("heic_decode_%s_%d_peak %ld kB\n", mine ? "new" : "libheif", side, PeakKb());
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("equal")) {
        int worst = 0;
        long long differing = 0;
        for (int n = 1; n <= kDistinct; ++n) {
            // Sides the thumbnail does not cover: both ways decode the picture itself.
            for (const int side : {0, 1000, 2000}) {
                const QImage a = NewDecode(PhotoPath(args[2], n), side);
                const QImage b = LibheifDecode(PhotoPath(args[2], n), side);
                // The loops below use a's size to index both images, so the sizes have to agree
                // first.
                if (a.size() != b.size()) {
                    std::printf("heic_equal_size_mismatch photo %d side %d\n", n, side);
                    return 1;
                }
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x) {
                        const QRgb p = a.pixel(x, y);
                        const QRgb q = b.pixel(x, y);
                        // A pixel's difference is that of its worst channel: (10, 20, 30) against
                        // (11, 18, 30) counts as 2. Differences are only printed; the exit code
                        // does not depend on them.
                        const int d = qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
                        worst = qMax(worst, d);
                        differing += d > 0;
                    }
            }
        }
        std::printf("heic_equal_max_difference %d levels\nheic_equal_differing %lld pixels\n", worst, differing);
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("dates")) {
        QElapsedTimer timer;
        timer.start();
        int dated = 0;
        int sized = 0;
        for (int n = 1; n <= kShoot; ++n) {
            const QString path = QDir(args[2]).filePath(QStringLiteral("shoot/IMG_%1.heic").arg(n, 4, 10, QLatin1Char('0')));
            // The expected size is the grid's shown size, so neither the 4096 x 3072 of the tiles
            // nor the thumbnail's 320 x 240 would count. Each comparison adds 0 or 1, and the run
            // succeeds only if both totals reach 1,000.
            sized += PictureFileSize(path, true) == QSize(4032, 3024);
            dated += ReadPictureMetadata(path).taken.isValid();
        }
        std::printf("heic_sizes_dates_1000 %lld ms\nheic_sized %d\nheic_dated %d\n", static_cast<long long>(timer.elapsed()), sized, dated);
        return sized == kShoot && dated == kShoot ? 0 : 1;
    }
    std::fprintf(stderr, "usage: milfolio_bench_heif make|decode new|libheif|equal|dates DIR [SIDE]\n");
    return 2;
}
