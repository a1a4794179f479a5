#include "pictures/heifdecoder.h"

#include "files/localfile.h"
#include "heif/heifcontainer.h"

#include "pictures/colourconverter.h"
#include "pictures/colourprofiles.h"
#include "pictures/decodedimage.h"
#include "pictures/hevcdecoder.h"
#include "pictures/jpegdecoder.h"
#include "pictures/ycbcrpicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <libheif/heif.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <limits>
#include <mutex>
#include <vector>

namespace milfolio {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("milfolio::HeifDecoder", text);
}

struct HeifFree {
    void operator()(heif_context *p) const { heif_context_free(p); }
    void operator()(heif_image_handle *p) const { heif_image_handle_release(p); }
    void operator()(heif_image *p) const { heif_image_release(p); }
    void operator()(heif_decoding_options *p) const { heif_decoding_options_free(p); }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifFree>;

QString OutOfMemoryText()
{
    return Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "画像を展開するメモリが足りません。"));
}

QString UnreadablePixelsText()
{
    return Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "HEIF 画像の画素を読み取れません。"));
}

QString ErrorText(const heif_error &err)
{
    const QString detail = QString::fromUtf8(err.message ? err.message : "");
    if (err.subcode == heif_suberror_Security_limit_exceeded)
        return Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "画像が大きすぎます（%1）。")).arg(detail);
    switch (err.code) {
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
        return Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "この HEIF 画像の形式には対応していません（%1）。")).arg(detail);
    case heif_error_Memory_allocation_error:
        return OutOfMemoryText();
    default:
        return Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "HEIF 画像が壊れているか、途中で切れています（%1）。")).arg(detail);
    }
}

// A picture this large is decoded by one thread at a time: libde265 already spreads one
// picture over the cores, and each decode in flight holds some 80 MB at 12 megapixels.
constexpr long long kSerialDecodePixels = 4'000'000;

// Holds the one turn for large decodes while it lives, if `pixels` needs it. When the turn
// ends, the heap gives back what the decode freed: libde265's threads leave their large
// blocks in per-thread heap arenas, which otherwise keep them from the system.
class LargeDecodeTurn {
public:
    explicit LargeDecodeTurn(long long pixels)
        : m_lock(Mutex(), std::defer_lock)
    {
        if (pixels > kSerialDecodePixels)
            m_lock.lock();
    }
    ~LargeDecodeTurn()
    {
#ifdef __GLIBC__
        if (m_lock.owns_lock())
            malloc_trim(0);
#endif
    }
    LargeDecodeTurn(const LargeDecodeTurn &) = delete;
    LargeDecodeTurn &operator=(const LargeDecodeTurn &) = delete;

private:
    static std::mutex &Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    std::unique_lock<std::mutex> m_lock;
};

heif_error Decode(const heif_image_handle *handle, heif_colorspace colorspace, heif_chroma chroma,
                  bool to8Bits, heif_image **out)
{
    HeifPtr<heif_decoding_options> options(heif_decoding_options_alloc());
    options->ignore_transformations = 0;
    options->convert_hdr_to_8bit = to8Bits ? 1 : 0;
    return heif_decode_image(handle, out, colorspace, chroma, options.get());
}

// The colour matrix the decoded planes are in: the codec's, else the file's, else BT.601
// at full range, which is what libheif assumes. False for matrices that are no plain
// weighting of R, G and B.
bool ReadMatrix(const heif_image_handle *handle, const heif_image *image, YCbCrPicture *picture)
{
    // libheif fills in the profile before it finds a value out of its range, and then
    // reports the error with the profile still allocated.
    const auto profileOrNull = [](heif_error err, heif_color_profile_nclx *nclx) {
        if (err.code == heif_error_Ok)
            return nclx;
        heif_nclx_color_profile_free(nclx);
        return static_cast<heif_color_profile_nclx *>(nullptr);
    };
    heif_color_profile_nclx *nclx = nullptr;
    const heif_error fromCodec = heif_image_get_nclx_color_profile(image, &nclx);
    nclx = profileOrNull(fromCodec, nclx);
    if (!nclx) {
        const heif_error fromFile = heif_image_handle_get_nclx_color_profile(handle, &nclx);
        nclx = profileOrNull(fromFile, nclx);
    }
    if (!nclx)
        return true;
    const int matrix = nclx->matrix_coefficients;
    picture->fullRange = nclx->full_range_flag != 0;
    heif_nclx_color_profile_free(nclx);
    if (matrix == 0) {
        picture->identityMatrix = true;
        return true;
    }
    return LumaWeights(matrix, &picture->kr, &picture->kb);
}

// The picture through libheif's own conversion to RGB at full size, then reduced: for what
// the planar path below does not handle (transparency, unusual chroma and matrices).
QImage DecodeThroughRgb(const heif_image_handle *handle, int targetSide, QString *error)
{
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    heif_image *raw = nullptr;
    const heif_error err = Decode(handle, heif_colorspace_RGB,
                                  alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, true, &raw);
    HeifPtr<heif_image> image(raw);
    if (err.code != heif_error_Ok) {
        *error = ErrorText(err);
        return {};
    }
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0 || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8) {
        *error = UnreadablePixelsText();
        return {};
    }
    // A view on libheif's plane; the conversion copies it before the plane is released.
    const QImage view(plane, w, h, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QImage out = OpaqueRgb32(ReducedToSide(view, targetSide));
    if (out.isNull())
        *error = OutOfMemoryText();
    return out;
}

// One image of the file as the page keeps it: transformations applied, 8 bits, opaque,
// reduced to `targetSide` (0: full size). An opaque picture stays in the codec's YCbCr
// planes and is reduced while it is turned into RGB, so a 12-megapixel photo never exists
// in RGB at full size.
QImage DecodeHandle(const heif_image_handle *handle, int targetSide, QString *error)
{
    if (heif_image_handle_has_alpha_channel(handle))
        return DecodeThroughRgb(handle, targetSide, error);
    heif_image *raw = nullptr;
    const heif_error err = Decode(handle, heif_colorspace_YCbCr, heif_chroma_420, false, &raw);
    HeifPtr<heif_image> image(raw);
    if (err.code == heif_error_Unsupported_feature && err.subcode == heif_suberror_Unsupported_color_conversion)
        return DecodeThroughRgb(handle, targetSide, error);
    if (err.code != heif_error_Ok) {
        *error = ErrorText(err);
        return {};
    }
    YCbCrPicture picture;
    const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    for (int c = 0; c < 3; ++c)
        picture.planes[c] = heif_image_get_plane_readonly(image.get(), channels[c], &picture.strides[c]);
    picture.size = QSize(heif_image_get_width(image.get(), heif_channel_Y),
                         heif_image_get_height(image.get(), heif_channel_Y));
    picture.bitDepth = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Y);
    const QSize chroma(heif_image_get_width(image.get(), heif_channel_Cb),
                       heif_image_get_height(image.get(), heif_channel_Cb));
    const bool planesAsAsked = picture.planes[0] && picture.planes[1] && picture.planes[2]
        && !picture.size.isEmpty() && picture.bitDepth >= 8 && picture.bitDepth <= 16
        && heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Cb) == picture.bitDepth
        && heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Cr) == picture.bitDepth
        && chroma == QSize((picture.size.width() + 1) / 2, (picture.size.height() + 1) / 2)
        && QSize(heif_image_get_width(image.get(), heif_channel_Cr), heif_image_get_height(image.get(), heif_channel_Cr)) == chroma;
    if (!planesAsAsked || !ReadMatrix(handle, image.get(), &picture)) {
        image.reset();
        return DecodeThroughRgb(handle, targetSide, error);
    }
    QImage out = RgbFromYCbCr(picture, ReducedSizeToSide(picture.size, targetSide));
    if (out.isNull())
        *error = OutOfMemoryText();
    return out;
}

} // namespace

namespace {

// The colours the file names for its primary image: its ICC profile, else the profile of
// its nclx primaries and transfer curve (empty for sRGB). A thumbnail shows the same colours.
QByteArray ColourProfileOf(const HeifContainer &container)
{
    const HeifColour colour = container.primaryColour();
    if (!colour.icc.isEmpty() && colour.icc.size() <= ColourConverter::kMaxProfileBytes)
        return colour.icc;
    if (colour.hasNclx())
        return ProfileFromNclx(colour.primaries, colour.transfer);
    return QByteArray();
}

// The smallest thumbnail of the primary picture that still covers `targetSide` in the
// picture's own proportions; 0 when none does.
quint32 CoveringThumbnail(const HeifContainer &container, int targetSide)
{
    quint32 best = 0;
    QSize bestSize;
    for (const quint32 id : container.thumbnails()) {
        const QSize size = container.displaySize(id);
        if (qMax(size.width(), size.height()) < targetSide || !SameProportions(size, container.primarySize())
            || ExceedsPictureLimits(size.width(), size.height()))
            continue;
        if (!best || size.width() < bestSize.width()) {
            best = id;
            bestSize = size;
        }
    }
    return best;
}

// Item `id` of `container` decoded by libheif from a file of that image alone, so that
// nothing else the file holds can stand in libheif's way.
QImage DecodeItem(const HeifContainer &container, quint32 id, QSize shown, QSize coded, int targetSide, QString *error)
{
    const QByteArray single = container.singleImageFile(id, error);
    if (single.isEmpty())
        return {};
    HeifPtr<heif_context> context(heif_context_alloc());
    // A grid image names its own output size apart from the size box; hold libheif to about
    // the size box (tiles may be larger than a small picture), so that a lying grid is
    // refused instead of allocated.
    // libheif refuses a side of the limit itself, so the limit lies one above the largest side.
    heif_context_set_maximum_image_size_limit(
        context.get(), qMax(4096, qMax(qMax(shown.width(), shown.height()), qMax(coded.width(), coded.height())) + 1));
    heif_error err = heif_context_read_from_memory_without_copy(context.get(), single.constData(),
                                                                static_cast<size_t>(single.size()), nullptr);
    heif_image_handle *rawHandle = nullptr;
    if (err.code == heif_error_Ok)
        err = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    HeifPtr<heif_image_handle> handle(rawHandle);
    if (err.code != heif_error_Ok) {
        *error = ErrorText(err);
        return {};
    }
    if (QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())) != shown) {
        *error = UnreadablePixelsText();
        return {};
    }
    return DecodeHandle(handle.get(), targetSide, error);
}

} // namespace

LoadedPicture DecodeHeif(const QByteArray &data, int targetSide)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return DecodeHeif(&buffer, targetSide);
}

LoadedPicture DecodeHeif(QIODevice *device, int targetSide)
{
    LoadedPicture result;
    if (device->size() <= 0) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "HEIF ファイルが空です。"));
        return result;
    }
    const HeifContainer container(device);
    if (!container.ok()) {
        result.error = container.error();
        return result;
    }
    const QSize shown = container.primarySize();
    // The largest coded size (before crop and rotation) is what the decoder allocates.
    const QSize coded = container.primaryCodedSize();
    if (ExceedsPictureLimits(shown.width(), shown.height()) || ExceedsPictureLimits(coded.width(), coded.height())) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "画像が大きすぎます（%1 × %2 ピクセル）。")).arg(qMax(shown.width(), coded.width())).arg(qMax(shown.height(), coded.height()));
        return result;
    }
    UseThreadedHevcDecoder();
    result.picture.fullSize = shown;
    result.colourProfile = ColourProfileOf(container);

    if (targetSide > 0) {
        if (const quint32 thumb = CoveringThumbnail(container, targetSide)) {
            QString thumbError;
            const QSize size = container.displaySize(thumb);
            QImage image = DecodeItem(container, thumb, size, size, targetSide, &thumbError);
            if (!image.isNull()) {
                result.picture.image = std::move(image);
                return result;
            }
            // A damaged thumbnail does not stand in the way of the picture itself.
        }
    }
    QImage image;
    {
        const LargeDecodeTurn turn(static_cast<long long>(coded.width()) * coded.height());
        image = DecodeItem(container, container.primaryId(), shown, coded, targetSide, &result.error);
    }
    if (image.isNull()) {
        if (result.error.isEmpty())
            result.error = UnreadablePixelsText();
        return result;
    }
    result.picture.image = std::move(image);
    return result;
}

QSize HeifFileSize(const QString &path)
{
    // Unbuffered: the reader asks for box headers and the 'meta' box, and nothing more is read.
    QFile file;
    if (!OpenLocalFile(path, file, QIODevice::ReadOnly | QIODevice::Unbuffered, std::numeric_limits<qint64>::max()))
        return QSize();
    const HeifContainer container(&file);
    return container.ok() ? container.primarySize() : QSize();
}

} // namespace milfolio
