#include "pictures/rawdecoder.h"

#include "files/systempath.h"
#include "pictures/decodedimage.h"
#include "pictures/jpegdecoder.h"
#include "pictures/orientation.h"

#include <QCoreApplication>
#include <QFile>

#include <libraw/libraw.h>

#include <memory>

namespace milfolio {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("milfolio::RawDecoder", text);
}

// LibRaw's limit on the raw data it allocates, in megabytes: the largest raw allowed by the
// pixel limit at 16 bits a photosite with room for a second plane.
constexpr unsigned kRawMemoryLimitMb = 1536;

QString ErrorText(int code)
{
    const QString detail = QString::fromUtf8(LibRaw::strerror(code));
    switch (code) {
    case LIBRAW_FILE_UNSUPPORTED:
        return Tr(QT_TRANSLATE_NOOP("milfolio::RawDecoder", "この RAW ファイルの形式には対応していません。"));
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_TOO_BIG:
        return Tr(QT_TRANSLATE_NOOP("milfolio::RawDecoder", "画像を展開するメモリが足りません。"));
    default:
        return Tr(QT_TRANSLATE_NOOP("milfolio::RawDecoder", "RAW ファイルが壊れているか、途中で切れています（%1）。")).arg(detail);
    }
}

struct ProcessedFree {
    void operator()(libraw_processed_image_t *p) const { LibRaw::dcraw_clear_mem(p); }
};
using Processed = std::unique_ptr<libraw_processed_image_t, ProcessedFree>;

// An 8-bit bitmap made by LibRaw as an opaque image reduced to `targetSide`; null when it is
// not one of the layouts LibRaw gives (grey or RGB, 8 bits, rows without padding).
QImage FromProcessed(const libraw_processed_image_t *p, int targetSide)
{
    if (!p || p->type != LIBRAW_IMAGE_BITMAP || p->bits != 8 || (p->colors != 1 && p->colors != 3)
        || p->width == 0 || p->height == 0
        || static_cast<qint64>(p->data_size) < static_cast<qint64>(p->width) * p->height * p->colors)
        return {};
    const QImage view(p->data, p->width, p->height, p->width * p->colors,
                      p->colors == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    // The conversion copies the pixels before LibRaw's buffer is freed.
    return OpaqueRgb32(ReducedToSide(view, targetSide));
}

// The embedded preview as stored (not turned) when it covers `targetSide` in the proportions
// of `rawSize`; null when there is none, it is too small or it cannot be read. A JPEG
// preview's colour profile goes to `colourProfile` (LibRaw's own output is sRGB).
QImage CoveringPreview(LibRaw &raw, QSize rawSize, int targetSide, QByteArray *colourProfile)
{
    const libraw_thumbnail_t &t = raw.imgdata.thumbnail;
    if (t.tlength == 0)
        return {};
    const QSize claimed(t.twidth, t.theight);
    // Some formats only tell the preview's size once it is read.
    if (!claimed.isEmpty()
        && (qMax(claimed.width(), claimed.height()) < targetSide || !SameProportions(claimed, rawSize)
            || ExceedsPictureLimits(claimed.width(), claimed.height())))
        return {};
    if (raw.unpack_thumb() != LIBRAW_SUCCESS || !t.thumb || t.tlength == 0)
        return {};
    if (t.tformat == LIBRAW_THUMBNAIL_JPEG) {
        const QByteArray jpeg = QByteArray::fromRawData(t.thumb, static_cast<qsizetype>(t.tlength));
        LoadedPicture preview = DecodeJpeg(jpeg, targetSide);
        const QSize full = preview.picture.fullSize;
        // No camera writes a CMYK preview; one that claims to is taken for damage, and the raw
        // data is processed instead.
        const bool rgb = preview.samples == LoadedPicture::Samples::Rgb || preview.samples == LoadedPicture::Samples::Grey;
        if (!preview.ok() || !rgb || qMax(full.width(), full.height()) < targetSide || !SameProportions(full, rawSize))
            return {};
        *colourProfile = preview.colourProfile;
        return std::move(preview.picture.image);
    }
    if (t.tformat != LIBRAW_THUMBNAIL_BITMAP || claimed.isEmpty())
        return {};
    int err = LIBRAW_SUCCESS;
    Processed bitmap(raw.dcraw_make_mem_thumb(&err));
    if (err != LIBRAW_SUCCESS)
        return {};
    return FromProcessed(bitmap.get(), targetSide);
}

LoadedPicture DecodeOpened(LibRaw &raw, int opened, int targetSide, bool upright)
{
    LoadedPicture result;
    if (opened != LIBRAW_SUCCESS) {
        result.error = ErrorText(opened);
        return result;
    }
    libraw_image_sizes_t &s = raw.imgdata.sizes;
    if (s.width == 0 || s.height == 0 || s.raw_width == 0 || s.raw_height == 0) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::RawDecoder", "RAW ファイルに画像がありません。"));
        return result;
    }
    if (ExceedsPictureLimits(s.raw_width, s.raw_height) || ExceedsPictureLimits(s.width, s.height)) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::RawDecoder", "画像が大きすぎます（%1 × %2 ピクセル）。")).arg(s.raw_width).arg(s.raw_height);
        return result;
    }
    const QSize rawSize(s.width, s.height);
    // The turn is ours to make, after any reduction: LibRaw leaves the picture as stored.
    const int orientation = upright ? OrientationOfRawFlip(s.flip) : 1;
    raw.imgdata.params.user_flip = 0;
    s.flip = 0;
    result.picture.fullSize = OrientedSize(rawSize, orientation);

    QImage image;
    if (targetSide > 0)
        image = CoveringPreview(raw, rawSize, targetSide, &result.colourProfile);
    if (image.isNull()) {
        libraw_output_params_t &p = raw.imgdata.params;
        p.use_camera_wb = 1;
        p.output_color = 1; // sRGB, with its own tone curve rather than LibRaw's BT.709 default
        p.gamm[0] = 1 / 2.4;
        p.gamm[1] = 12.92;
        p.output_bps = 8;
        p.half_size = targetSide > 0 && qMax(rawSize.width(), rawSize.height()) / 2 >= targetSide ? 1 : 0;
        int err = raw.unpack();
        if (err == LIBRAW_SUCCESS)
            err = raw.dcraw_process();
        if (err != LIBRAW_SUCCESS) {
            result.error = ErrorText(err);
            return result;
        }
        Processed processed(raw.dcraw_make_mem_image(&err));
        if (err != LIBRAW_SUCCESS || !processed) {
            result.error = ErrorText(err != LIBRAW_SUCCESS ? err : LIBRAW_UNSUFFICIENT_MEMORY);
            return result;
        }
        image = FromProcessed(processed.get(), targetSide);
        if (image.isNull()) {
            result.error = Tr(QT_TRANSLATE_NOOP("milfolio::RawDecoder", "RAW ファイルの画素を読み取れません。"));
            return result;
        }
    }
    result.picture.image = ApplyOrientation(image, orientation);
    return result;
}

// A LibRaw with our limits, quiet about damaged data and memory (the caller reports both).
std::unique_ptr<LibRaw> NewLibRaw()
{
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK | LIBRAW_OPIONS_NO_MEMERR_CALLBACK);
    raw->imgdata.params.max_raw_memory_mb = kRawMemoryLimitMb;
    return raw;
}

} // namespace

int OrientationOfRawFlip(int flip)
{
    // The inverse of the mapping LibRaw makes from a TIFF orientation to its flip.
    static const int kOrientation[8] = {1, 2, 4, 3, 5, 8, 6, 7};
    return flip >= 0 && flip < 8 ? kOrientation[flip] : 1;
}

LoadedPicture DecodeRawFile(const QString &path, int targetSide, bool upright)
{
    std::unique_ptr<LibRaw> raw = NewLibRaw();
    const QByteArray name = SystemPath(path);
    return DecodeOpened(*raw, raw->open_file(name.constData()), targetSide, upright);
}

QSize RawFileSize(const QString &path, bool upright)
{
    std::unique_ptr<LibRaw> raw = NewLibRaw();
    const QByteArray name = SystemPath(path);
    if (raw->open_file(name.constData()) != LIBRAW_SUCCESS)
        return QSize();
    const libraw_image_sizes_t &s = raw->imgdata.sizes;
    if (s.width == 0 || s.height == 0)
        return QSize();
    return OrientedSize(QSize(s.width, s.height), upright ? OrientationOfRawFlip(s.flip) : 1);
}

LoadedPicture DecodeRaw(const QByteArray &data, int targetSide, bool upright)
{
    if (data.isEmpty())
        return LoadedPicture{{}, Tr(QT_TRANSLATE_NOOP("milfolio::RawDecoder", "RAW ファイルが空です。"))};
    std::unique_ptr<LibRaw> raw = NewLibRaw();
    // LibRaw only reads the buffer, but its interface takes it without const.
    void *bytes = const_cast<char *>(data.constData());
    return DecodeOpened(*raw, raw->open_buffer(bytes, static_cast<size_t>(data.size())), targetSide, upright);
}

} // namespace milfolio
