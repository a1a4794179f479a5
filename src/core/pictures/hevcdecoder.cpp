/*
 * Plugs libde265 into libheif as an HEVC decoder that runs on several threads. libheif drives it
 * through the function table at the end: a decoder is created with its worker threads, coded data
 * is pushed into it, one call decodes and hands back an image, and the decoder is freed. The
 * opaque pointer passed between those calls is a Decoder, so each decode has its own libde265
 * context. Pushing only queues data; the decoding happens when the image is asked for.
 */
#include "pictures/hevcdecoder.h"

#include <QThread>

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace milfolio {

namespace {

// A picture from a camera or phone is one HEVC frame coded in rows that can be decoded in a
// wave (x265 and phone encoders code them so); libde265 follows the wave with its worker
// threads. More threads than cores still help, since the rows wait on each other.
int WorkerThreads()
{
    // Four cores give 8 threads; a single core is raised to 4, and anything from eight cores up
    // stays at 16.
    return std::clamp(QThread::idealThreadCount() * 2, 4, 16);
}

heif_error Ok()
{
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

heif_error Failure(heif_suberror_code sub, const char *text)
{
    // heif_error keeps only the pointer to its text, so callers must pass strings that outlive the
    // call, such as literals.
    return {heif_error_Decoder_plugin_error, sub, text};
}

struct Decoder {
    de265_decoder_context *context = nullptr;
};

const char *PluginName()
{
    return "libde265 HEVC decoder, threaded (milfolio)";
}

void InitPlugin()
{
    de265_init();
}

void DeinitPlugin()
{
    de265_free();
}

int SupportsFormat(heif_compression_format format)
{
    // Above libheif's own libde265 decoder (100), so that this one is chosen.
    return format == heif_compression_HEVC ? 120 : 0;
}

heif_error NewDecoder(void **out)
{
    auto *decoder = new Decoder;
    decoder->context = de265_new_decoder();
    // On failure the wrapper is deleted and *out stays untouched, so FreeDecoder can rely on a
    // non-null context.
    if (!decoder->context) {
        delete decoder;
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "libde265 decoder"};
    }
    de265_start_worker_threads(decoder->context, WorkerThreads());
    *out = decoder;
    return Ok();
}

void FreeDecoder(void *raw)
{
    auto *decoder = static_cast<Decoder *>(raw);
    de265_free_decoder(decoder->context);
    delete decoder;
}

// libheif hands over the coded picture as NAL units, each behind a four-byte big-endian length.
heif_error PushData(void *raw, const void *data, size_t size)
{
    auto *decoder = static_cast<Decoder *>(raw);
    const auto *bytes = static_cast<const uint8_t *>(data);
    size_t at = 0;
    while (at < size) {
        // at never exceeds size, so the subtraction cannot wrap, whereas a sum such as at + 4
        // could.
        if (size - at < 4)
            return Failure(heif_suberror_End_of_data, "NAL length cut short");
        // Bytes 00 00 01 2C give 300. Each byte is widened before the shift, since a byte of 0x80
        // or more shifted by 24 would overflow an int.
        const size_t length = (size_t(bytes[at]) << 24) | (size_t(bytes[at + 1]) << 16)
            | (size_t(bytes[at + 2]) << 8) | size_t(bytes[at + 3]);
        at += 4;
        if (length > size - at)
            return Failure(heif_suberror_End_of_data, "NAL unit longer than the data");
        if (de265_push_NAL(decoder->context, bytes + at, static_cast<int>(length), 0, nullptr) != DE265_OK)
            return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "libde265 input"};
        at += length;
    }
    return Ok();
}

// Copies libde265's picture into a libheif image of the same planes.
heif_error ToHeifImage(const de265_image *picture, heif_image **out)
{
    const de265_chroma chroma = de265_get_chroma_format(picture);
    const bool mono = chroma == de265_chroma_mono;
    heif_chroma heifChroma = heif_chroma_monochrome;
    switch (chroma) {
    case de265_chroma_mono: heifChroma = heif_chroma_monochrome; break;
    case de265_chroma_420: heifChroma = heif_chroma_420; break;
    case de265_chroma_422: heifChroma = heif_chroma_422; break;
    case de265_chroma_444: heifChroma = heif_chroma_444; break;
    }
    // The luma depth stands for the whole picture; the loop below refuses a plane that differs,
    // because the row size is computed from this one value.
    const int bits = de265_get_bits_per_pixel(picture, 0);
    heif_image *image = nullptr;
    heif_error err = heif_image_create(de265_get_image_width(picture, 0), de265_get_image_height(picture, 0),
                                       mono ? heif_colorspace_monochrome : heif_colorspace_YCbCr, heifChroma, &image);
    if (err.code != heif_error_Ok)
        return err;
    const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    // Sizes are asked for per plane: in 4:2:0, a 4000 x 3000 picture has chroma planes of 2000 x
    // 1500.
    for (int c = 0; c < (mono ? 1 : 3); ++c) {
        const int w = de265_get_image_width(picture, c);
        const int h = de265_get_image_height(picture, c);
        if (de265_get_bits_per_pixel(picture, c) != bits || w <= 0 || h <= 0) {
            heif_image_release(image);
            return Failure(heif_suberror_Unsupported_color_conversion, "planes of different depths or no size");
        }
        err = heif_image_add_plane(image, channels[c], w, h, bits);
        if (err.code != heif_error_Ok) {
            heif_image_release(image);
            return err;
        }
        int fromStride = 0;
        int toStride = 0;
        const uint8_t *from = de265_get_image_plane(picture, c, &fromStride);
        uint8_t *to = heif_image_get_plane(image, channels[c], &toStride);
        // Depths above 8 bits take two bytes a sample: 4000 samples at 10 bits make 8000 bytes.
        const size_t rowBytes = size_t(w) * ((bits + 7) / 8);
        // Rows are copied singly because the two libraries may pad them to different strides.
        for (int y = 0; y < h; ++y)
            std::memcpy(to + size_t(y) * toStride, from + size_t(y) * fromStride, rowBytes);
    }
    *out = image;
    return Ok();
}

heif_error DecodeImage(void *raw, heif_image **out)
{
    auto *decoder = static_cast<Decoder *>(raw);
    *out = nullptr;
    // Marks the end of the input, so that libde265 finishes the last picture instead of waiting
    // for more data.
    if (de265_flush_data(decoder->context) != DE265_OK)
        return Failure(heif_suberror_Unspecified, "libde265 flush");
    // An image item holds one frame; should a damaged stream yield more, the last one wins.
    int more = 1;
    while (more) {
        more = 0;
        // An error here only ends the loop: a picture already in *out is still returned, and
        // without one the check below reports the failure.
        if (de265_decode(decoder->context, &more) != DE265_OK)
            break;
        if (const de265_image *picture = de265_get_next_picture(decoder->context)) {
            heif_image *image = nullptr;
            const heif_error err = ToHeifImage(picture, &image);
            // The picture belongs to libde265 and may be reused once released, so the copy has to
            // come first.
            de265_release_next_picture(decoder->context);
            if (err.code != heif_error_Ok) {
                if (*out)
                    heif_image_release(*out);
                *out = nullptr;
                return err;
            }
            if (*out)
                heif_image_release(*out);
            *out = image;
        }
    }
    if (!*out)
        return Failure(heif_suberror_Unspecified, "no picture in the HEVC data");
    return Ok();
}

void SetStrictDecoding(void *, int)
{
}

// The entries are matched to libheif's fields by position. libheif keeps the pointer it is given,
// so the table must have static lifetime.
const heif_decoder_plugin kPlugin{
    3,
    &PluginName,
    &InitPlugin,
    &DeinitPlugin,
    &SupportsFormat,
    &NewDecoder,
    &FreeDecoder,
    &PushData,
    &DecodeImage,
    &SetStrictDecoding,
    "milfolio-libde265",
};

} // namespace

void UseThreadedHevcDecoder()
{
    static std::once_flag once;
    // Threads arriving during the first call wait until it is done, so none returns before the
    // registration has run.
    std::call_once(once, [] { heif_register_decoder_plugin(&kPlugin); });
}

} // namespace milfolio
