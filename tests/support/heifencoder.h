#pragma once

// HEIF files written by the tests with libheif's own encoders: a picture, optionally with a
// colour matrix, a chroma format and thumbnails of its own.

#include <QByteArray>
#include <QImage>

#include <libheif/heif.h>

#include <utility>

namespace heiffixture {

// One channel sample per channel of `image`, made into libheif's interleaved layout.
inline heif_image *ToHeifImage(const QImage &source, int bitDepth)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    const int channels = alpha ? 4 : 3;
    heif_chroma chroma = alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    if (bitDepth > 8)
        chroma = alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
    heif_image *out = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, chroma, &out);
    heif_image_add_plane(out, heif_channel_interleaved, image.width(), image.height(), bitDepth);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(out, heif_channel_interleaved, &stride);
    const int max = (1 << bitDepth) - 1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                const int v = in[4 * x + c];
                if (bitDepth > 8) {
                    const quint16 wide = static_cast<quint16>((v * max + 127) / 255);
                    uint8_t *p = plane + y * stride + 2 * (channels * x + c);
                    p[0] = static_cast<uint8_t>(wide & 0xff);
                    p[1] = static_cast<uint8_t>(wide >> 8);
                } else {
                    plane[y * stride + channels * x + c] = static_cast<uint8_t>(v);
                }
            }
        }
    }
    return out;
}

inline heif_error AppendTo(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), static_cast<qsizetype>(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A HEIF file of `image` made with libheif's own encoder (x265 for HEIC, aom for AVIF);
// `thumbnail` (if not null, in the picture's proportions) is stored as the picture's
// thumbnail, `thumbnailSide` pixels on its longer side, and `second` (if not null) as a
// second thumbnail `secondSide` pixels long.
// `matrix` (H.273 matrix coefficients, with `fullRange`) is the colour matrix written into
// the file, -1 for libheif's default; `chroma` an x265 chroma format ("444"), or null.
// `exif` (if not empty) is the picture's Exif metadata block.
inline QByteArray EncodeHeif(const QImage &image, heif_compression_format format, int bitDepth = 8,
                      heif_orientation orientation = heif_orientation_normal, const QImage &thumbnail = {},
                      int thumbnailSide = 0, int matrix = -1, bool fullRange = true, const char *chroma = nullptr,
                      const QImage &second = {}, int secondSide = 0, const QByteArray &exif = {})
{
    heif_context *ctx = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(ctx, format, &encoder);
    heif_encoder_set_lossy_quality(encoder, 95);
    if (chroma)
        heif_encoder_set_parameter_string(encoder, "chroma", chroma);
    heif_encoding_options *options = heif_encoding_options_alloc();
    heif_color_profile_nclx *nclx = nullptr;
    if (matrix >= 0) {
        nclx = heif_nclx_color_profile_alloc();
        nclx->matrix_coefficients = static_cast<heif_matrix_coefficients>(matrix);
        nclx->full_range_flag = fullRange ? 1 : 0;
        options->output_nclx_profile = nclx;
        // Otherwise libheif leaves the colour box out for older Apple readers.
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
    }
    options->image_orientation = orientation;
    heif_image *picture = ToHeifImage(image, bitDepth);
    if (nclx)
        heif_image_set_nclx_color_profile(picture, nclx);
    heif_image_handle *primary = nullptr;
    heif_context_encode_image(ctx, picture, encoder, options, &primary);
    heif_context_set_primary_image(ctx, primary);
    // libheif writes the block behind the 4-byte offset of its TIFF header, as phones do.
    if (!exif.isEmpty())
        heif_context_add_exif_metadata(ctx, primary, exif.constData(), static_cast<int>(exif.size()));
    for (const auto &[small, side] : {std::pair{thumbnail, thumbnailSide}, std::pair{second, secondSide}}) {
        if (small.isNull())
            continue;
        // libheif scales the given image into the thumbnail's box and ties it to the picture.
        heif_image *other = ToHeifImage(small, 8);
        heif_image_handle *thumb = nullptr;
        heif_context_encode_thumbnail(ctx, other, primary, encoder, options, side, &thumb);
        heif_image_handle_release(thumb);
        heif_image_release(other);
    }
    QByteArray out;
    heif_writer writer{1, &AppendTo};
    heif_context_write(ctx, &writer, &out);
    heif_image_handle_release(primary);
    heif_image_release(picture);
    heif_encoding_options_free(options);
    if (nclx)
        heif_nclx_color_profile_free(nclx);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return out;
}

} // namespace heiffixture
