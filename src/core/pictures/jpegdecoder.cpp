#include "pictures/jpegdecoder.h"

#include <QCoreApplication>

#include <QIODevice>

#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace milfolio {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool damaged;
    int code;       // libjpeg's message code of the error
    int parameter;  // and its first number
};

void OnError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    err->code = cinfo->err->msg_code;
    err->parameter = cinfo->err->msg_parm.i[0];
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (level >= 0)
        return; // trace messages
    // A warning means libjpeg is filling in data it did not find (a truncated or damaged
    // file would otherwise come out half grey). Stray bytes between markers are harmless.
    if (cinfo->err->msg_code == JWRN_EXTRANEOUS_DATA)
        return;
    // Stop at the first one: decoding on would only paint grey over the rest of the picture,
    // for as long as the header's (possibly invented) size says.
    (*cinfo->err->format_message)(cinfo, err->message);
    err->damaged = true;
    std::longjmp(err->jump, 1);
}

// Everything the decode touches after setjmp lives here, on the heap, so that a longjmp
// back into DecodeJpeg never leaves a half-updated local behind.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    std::vector<unsigned char> row;
    QImage image;
    bool created = false;
};

QString Tr(const char *text)
{
    return QCoreApplication::translate("milfolio::JpegDecoder", text);
}

// Feeds libjpeg from a device a block at a time, so that a camera file never has to sit in
// memory whole. The end of the data is reported as libjpeg's own memory source does (a
// warning and an end marker), which makes a truncated file an error.
struct DeviceSource {
    jpeg_source_mgr pub;
    QIODevice *device;
    std::vector<JOCTET> buffer;
    JOCTET eoi[2];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<DeviceSource *>(cinfo->src);
    const qint64 n = src->device->read(reinterpret_cast<char *>(src->buffer.data()),
                                       static_cast<qint64>(src->buffer.size()));
    if (n <= 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->eoi[0] = 0xFF;
        src->eoi[1] = JPEG_EOI;
        src->pub.next_input_byte = src->eoi;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->pub.next_input_byte = src->buffer.data();
    src->pub.bytes_in_buffer = static_cast<size_t>(n);
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr *src = cinfo->src;
    if (count <= 0)
        return;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        (void)(*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

// Where a decode takes its bytes from, and where it leaves the EXIF segment if asked to.
struct Input {
    const QByteArray *data = nullptr;
    DeviceSource *device = nullptr;
    QByteArray *exif = nullptr;
};

LoadedPicture Decode(const Input &in, int targetSide);

} // namespace

LoadedPicture DecodeJpeg(const QByteArray &data, int targetSide)
{
    if (data.isEmpty()) {
        LoadedPicture result;
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "JPEG ファイルが空です。"));
        return result;
    }
    Input in;
    in.data = &data;
    return Decode(in, targetSide);
}

LoadedPicture DecodeJpeg(QIODevice &device, int targetSide, QByteArray *exifHead)
{
    if (exifHead)
        exifHead->clear();
    if (device.atEnd()) {
        LoadedPicture result;
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "JPEG ファイルが空です。"));
        return result;
    }
    const std::unique_ptr<DeviceSource> src(new DeviceSource);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->pub.next_input_byte = nullptr;
    src->pub.bytes_in_buffer = 0;
    src->device = &device;
    src->buffer.resize(64 * 1024);
    Input in;
    in.device = src.get();
    in.exif = exifHead;
    return Decode(in, targetSide);
}

namespace {

LoadedPicture Decode(const Input &in, int targetSide)
{
    LoadedPicture result;
    const std::unique_ptr<DecodeState> s(new DecodeState);
    s->cinfo.err = jpeg_std_error(&s->err.pub);
    s->err.pub.error_exit = OnError;
    s->err.pub.emit_message = OnMessage;
    s->err.damaged = false;
    s->err.code = 0;
    s->err.parameter = 0;
    s->err.message[0] = '\0';

    if (setjmp(s->err.jump)) {
        if (s->created)
            jpeg_destroy_decompress(&s->cinfo);
        result.picture = {};
        if (s->err.code == JERR_BAD_PRECISION) {
            // 12- and 16-bit pictures: libjpeg is built for 8 bits a sample.
            result.error = Tr(QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "%1 ビットの JPEG には対応していません。")).arg(s->err.parameter);
            return result;
        }
        const char *text = s->err.damaged ? QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "JPEG ファイルが壊れているか途中で切れています（%1）。")
                                          : QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "JPEG ファイルを読み込めません（%1）。");
        result.error = Tr(text).arg(QString::fromLocal8Bit(s->err.message));
        return result;
    }

    jpeg_create_decompress(&s->cinfo);
    s->created = true;
    // Progressive and multi-scan pictures keep all their coefficients in memory; beyond this
    // libjpeg refuses instead of allocating (it has no backing store to spill to).
    s->cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
    if (in.device) {
        s->cinfo.src = &in.device->pub;
    } else {
        jpeg_mem_src(&s->cinfo, reinterpret_cast<const unsigned char *>(in.data->constData()),
                     static_cast<unsigned long>(in.data->size()));
    }
    if (in.exif)
        jpeg_save_markers(&s->cinfo, JPEG_APP0 + 1, 0xFFFF);
    // The colour profile travels in APP2 segments.
    jpeg_save_markers(&s->cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&s->cinfo, TRUE);
    {
        JOCTET *icc = nullptr;
        unsigned int iccLength = 0;
        if (jpeg_read_icc_profile(&s->cinfo, &icc, &iccLength) && icc) {
            result.colourProfile = QByteArray(reinterpret_cast<const char *>(icc), static_cast<qsizetype>(iccLength));
            std::free(icc);
        }
    }
    if (in.exif) {
        // The first APP1 segment that holds EXIF data, behind a start marker: the smallest
        // JPEG head that ExifOrientation reads like the whole file.
        for (jpeg_saved_marker_ptr m = s->cinfo.marker_list; m; m = m->next) {
            if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 || std::memcmp(m->data, "Exif\0\0", 6) != 0)
                continue;
            const unsigned length = m->data_length + 2;
            QByteArray head;
            head.reserve(static_cast<qsizetype>(length) + 4);
            head.append(char(0xFF)).append(char(0xD8)).append(char(0xFF)).append(char(0xE1));
            head.append(char(length >> 8)).append(char(length & 0xFF));
            head.append(reinterpret_cast<const char *>(m->data), static_cast<qsizetype>(m->data_length));
            *in.exif = std::move(head);
            break;
        }
    }

    const long long w = s->cinfo.image_width;
    const long long h = s->cinfo.image_height;
    if (s->cinfo.data_precision != 8) {
        jpeg_destroy_decompress(&s->cinfo);
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "%1 ビットの JPEG には対応していません。")).arg(s->cinfo.data_precision);
        return result;
    }
    if (w <= 0 || h <= 0 || ExceedsPictureLimits(w, h)) {
        jpeg_destroy_decompress(&s->cinfo);
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "画像が大きすぎます（%1 × %2 ピクセル）。")).arg(w).arg(h);
        return result;
    }
    result.picture.fullSize = QSize(static_cast<int>(w), static_cast<int>(h));

    int denom = 1;
    if (targetSide > 0) {
        const long long longSide = qMax(w, h);
        for (int d : {8, 4, 2}) {
            if ((longSide + d - 1) / d >= targetSide) {
                denom = d;
                break;
            }
        }
    }
    s->cinfo.scale_num = 1;
    s->cinfo.scale_denom = static_cast<unsigned>(denom);

    const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        s->cinfo.out_color_space = JCS_CMYK;
    else if (s->cinfo.jpeg_color_space == JCS_GRAYSCALE)
        s->cinfo.out_color_space = JCS_GRAYSCALE;
    else
        s->cinfo.out_color_space = JCS_RGB;

    jpeg_start_decompress(&s->cinfo);
    const int ow = static_cast<int>(s->cinfo.output_width);
    const int oh = static_cast<int>(s->cinfo.output_height);
    const int comps = s->cinfo.output_components;
    s->image = QImage(ow, oh, QImage::Format_RGB32);
    if (s->image.isNull()) {
        jpeg_destroy_decompress(&s->cinfo);
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::JpegDecoder", "画像を展開するメモリが足りません。"));
        return result;
    }
    s->row.resize(static_cast<size_t>(ow) * comps);
    // Adobe writes CMYK JPEGs inverted; that is what Photoshop and cameras produce. The ink
    // values stay as stored: only the colour conversion, through the file's CMYK profile or a
    // standard one, knows what colour they make on paper.
    const bool inverted = cmyk && s->cinfo.saw_Adobe_marker;
    if (cmyk)
        result.samples = inverted ? LoadedPicture::Samples::CmykInverted : LoadedPicture::Samples::Cmyk;
    else if (comps == 1)
        result.samples = LoadedPicture::Samples::Grey;
    while (s->cinfo.output_scanline < s->cinfo.output_height) {
        JSAMPROW rowp = s->row.data();
        const int y = static_cast<int>(s->cinfo.output_scanline);
        jpeg_read_scanlines(&s->cinfo, &rowp, 1);
        auto *out = reinterpret_cast<QRgb *>(s->image.scanLine(y));
        const unsigned char *p = s->row.data();
        for (int x = 0; x < ow; ++x, p += comps) {
            if (comps == 1) {
                out[x] = qRgb(p[0], p[0], p[0]);
            } else if (comps == 3) {
                out[x] = qRgb(p[0], p[1], p[2]);
            } else {
                std::memcpy(&out[x], p, 4);
            }
        }
    }
    jpeg_finish_decompress(&s->cinfo);
    jpeg_destroy_decompress(&s->cinfo);
    s->created = false;
    result.picture.image = std::move(s->image);
    return result;
}

} // namespace

} // namespace milfolio
