#include "pictures/heifdecoder.h"

#include "pictures/colourconverter.h"
#include "pictures/colourprofiles.h"
#include "pictures/decodedimage.h"
#include "pictures/hevcdecoder.h"
#include "pictures/jpegdecoder.h"
#include "pictures/ycbcrpicture.h"

#include <QCoreApplication>
#include <QFile>

#include <libheif/heif.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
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

// The smallest thumbnail of `primary` that still covers `targetSide` in the picture's own
// proportions; null when none does.
HeifPtr<heif_image_handle> CoveringThumbnail(const heif_image_handle *primary, QSize fullSize, int targetSide)
{
    HeifPtr<heif_image_handle> best;
    const int n = heif_image_handle_get_number_of_thumbnails(primary);
    if (n <= 0)
        return best;
    std::vector<heif_item_id> ids(static_cast<size_t>(n));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), n);
    for (int i = 0; i < listed; ++i) {
        heif_image_handle *raw = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[static_cast<size_t>(i)], &raw).code != heif_error_Ok)
            continue;
        HeifPtr<heif_image_handle> thumb(raw);
        const QSize size(heif_image_handle_get_width(thumb.get()), heif_image_handle_get_height(thumb.get()));
        if (qMax(size.width(), size.height()) < targetSide || !SameProportions(size, fullSize)
            || ExceedsPictureLimits(size.width(), size.height())
            || ExceedsPictureLimits(heif_image_handle_get_ispe_width(thumb.get()), heif_image_handle_get_ispe_height(thumb.get())))
            continue;
        if (!best || size.width() < heif_image_handle_get_width(best.get()))
            best = std::move(thumb);
    }
    return best;
}

} // namespace

namespace {

// The colours the file names for its primary image: its ICC profile, else the profile of
// its nclx primaries and transfer curve (empty for sRGB). A thumbnail shows the same colours.
QByteArray ColourProfileOf(const heif_image_handle *handle)
{
    const size_t iccSize = heif_image_handle_get_raw_color_profile_size(handle);
    if (iccSize > 0 && iccSize <= static_cast<size_t>(ColourConverter::kMaxProfileBytes)) {
        QByteArray icc(static_cast<qsizetype>(iccSize), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            return icc;
    }
    heif_color_profile_nclx *nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx) {
        heif_nclx_color_profile_free(nclx);
        return QByteArray();
    }
    const QByteArray profile = ProfileFromNclx(nclx->color_primaries, nclx->transfer_characteristics);
    heif_nclx_color_profile_free(nclx);
    return profile;
}

} // namespace

LoadedPicture DecodeHeif(const QByteArray &data, int targetSide)
{
    LoadedPicture result;
    if (data.isEmpty()) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "HEIF ファイルが空です。"));
        return result;
    }
    UseThreadedHevcDecoder();
    HeifPtr<heif_context> context(heif_context_alloc());
    // libheif's own refusal of giant images, before our check of the primary image below.
    heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kMaxPictureSide));
    heif_error err = heif_context_read_from_memory_without_copy(context.get(), data.constData(),
                                                                static_cast<size_t>(data.size()), nullptr);
    if (err.code != heif_error_Ok) {
        result.error = ErrorText(err);
        return result;
    }
    heif_image_handle *rawPrimary = nullptr;
    err = heif_context_get_primary_image_handle(context.get(), &rawPrimary);
    HeifPtr<heif_image_handle> primary(rawPrimary);
    if (err.code != heif_error_Ok) {
        result.error = ErrorText(err);
        return result;
    }
    const int w = heif_image_handle_get_width(primary.get());
    const int h = heif_image_handle_get_height(primary.get());
    if (w <= 0 || h <= 0) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "HEIF 画像の大きさが正しくありません。"));
        return result;
    }
    // The coded size (before crop and rotation) is what the decoder allocates.
    const int codedW = heif_image_handle_get_ispe_width(primary.get());
    const int codedH = heif_image_handle_get_ispe_height(primary.get());
    if (ExceedsPictureLimits(w, h) || ExceedsPictureLimits(codedW, codedH)) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifDecoder", "画像が大きすぎます（%1 × %2 ピクセル）。")).arg(qMax(w, codedW)).arg(qMax(h, codedH));
        return result;
    }
    result.picture.fullSize = QSize(w, h);
    result.colourProfile = ColourProfileOf(primary.get());
    // A grid image names its own output size apart from the size box; hold libheif to about
    // the size box (tiles may be larger than a small picture), so that a lying grid is
    // refused instead of allocated.
    heif_context_set_maximum_image_size_limit(context.get(), qMax(4096, qMax(qMax(w, h), qMax(codedW, codedH))));

    if (targetSide > 0) {
        if (HeifPtr<heif_image_handle> thumb = CoveringThumbnail(primary.get(), result.picture.fullSize, targetSide)) {
            QString thumbError;
            QImage image = DecodeHandle(thumb.get(), targetSide, &thumbError);
            if (!image.isNull()) {
                result.picture.image = std::move(image);
                return result;
            }
            // A damaged thumbnail does not stand in the way of the picture itself.
        }
    }
    QImage image;
    {
        const LargeDecodeTurn turn(static_cast<long long>(codedW) * codedH);
        image = DecodeHandle(primary.get(), targetSide, &result.error);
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
    HeifPtr<heif_context> context(heif_context_alloc());
    heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kMaxPictureSide));
    // libheif reads the boxes that describe the images and leaves the coded data in the file.
    const QByteArray name = QFile::encodeName(path);
    if (heif_context_read_from_file(context.get(), name.constData(), nullptr).code != heif_error_Ok)
        return QSize();
    heif_image_handle *rawPrimary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawPrimary).code != heif_error_Ok)
        return QSize();
    HeifPtr<heif_image_handle> primary(rawPrimary);
    const QSize size(heif_image_handle_get_width(primary.get()), heif_image_handle_get_height(primary.get()));
    return size.isEmpty() ? QSize() : size;
}

} // namespace milfolio
