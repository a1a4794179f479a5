// Pictures in other colour spaces than sRGB (phones' Display P3, cameras' Adobe RGB, edited
// ProPhoto) come out in sRGB: each fixture is an sRGB original converted into the space its
// file names, and what the program shows, prints and puts on index sheets is compared with
// the original in CIE Lab. (A GUI application: index sheets measure text with the font database.)
#include "index/indexrun.h"
#include "pictures/colourconverter.h"
#include "pictures/colourprofiles.h"
#include "pictures/filepictureloader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>

#include <jpeglib.h>
#include <lcms2.h>
#include <lcms2_plugin.h>
#include <libheif/heif.h>

using namespace milfolio;

namespace {

// --- profiles, built the way the field's tools build them ---

QByteArray SaveProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QByteArray RgbProfile(cmsCIExyY white, cmsCIExyYTRIPLE rgb, cmsToneCurve *curve, const wchar_t *description)
{
    cmsToneCurve *curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &rgb, curves);
    cmsFreeToneCurve(curve);
    cmsMLU *mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(mlu, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    return SaveProfile(profile);
}

cmsToneCurve *SrgbCurve()
{
    const cmsFloat64Number p[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, p);
}

const cmsCIExyY kD65{0.3127, 0.3290, 1.0};

QByteArray DisplayP3()
{
    return RgbProfile(kD65, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}, SrgbCurve(), L"Display P3");
}

QByteArray AdobeRgb()
{
    return RgbProfile(kD65, {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, cmsBuildGamma(nullptr, 563.0 / 256.0),
                      L"Adobe RGB (1998)");
}

QByteArray ProPhoto()
{
    return RgbProfile({0.3457, 0.3585, 1.0}, {{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}},
                      cmsBuildGamma(nullptr, 1.8), L"ProPhoto RGB");
}

// The colour primaries of ITU-T H.273 (white point, then red, green and blue, as x and y), by
// code, as the table in the standard gives them; sRGB's (1) for codes the program does not know.
struct H273Primaries {
    cmsCIExyY white;
    cmsCIExyYTRIPLE rgb;
};

H273Primaries H273(int code)
{
    const cmsCIExyY c{0.310, 0.316, 1.0}, dci{0.314, 0.351, 1.0};
    switch (code) {
    case 4: return {c, {{0.67, 0.33, 1}, {0.21, 0.71, 1}, {0.14, 0.08, 1}}};              // BT.470 System M
    case 5: return {kD65, {{0.64, 0.33, 1}, {0.29, 0.60, 1}, {0.15, 0.06, 1}}};           // BT.601 625 lines
    case 6:                                                                              // BT.601 525 lines
    case 7: return {kD65, {{0.630, 0.340, 1}, {0.310, 0.595, 1}, {0.155, 0.070, 1}}};     // SMPTE 240M
    case 9: return {kD65, {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}}};     // BT.2020
    case 11: return {dci, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}};     // SMPTE RP 431-2
    case 12: return {kD65, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}};    // SMPTE EG 432-1
    case 22: return {kD65, {{0.630, 0.340, 1}, {0.295, 0.605, 1}, {0.155, 0.077, 1}}};    // EBU Tech. 3213-E
    default: return {kD65, {{0.640, 0.330, 1}, {0.300, 0.600, 1}, {0.150, 0.060, 1}}};    // BT.709, sRGB
    }
}

// The red, green and blue colorants (D50-adapted XYZ) of RGB profile `icc`.
std::array<cmsCIEXYZ, 3> Colorants(const QByteArray &icc)
{
    std::array<cmsCIEXYZ, 3> xyz{};
    cmsHPROFILE profile = cmsOpenProfileFromMem(icc.constData(), static_cast<cmsUInt32Number>(icc.size()));
    if (!profile)
        return xyz;
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (int i = 0; i < 3; ++i)
        if (const auto *c = static_cast<const cmsCIEXYZ *>(cmsReadTag(profile, tags[i])))
            xyz[static_cast<size_t>(i)] = *c;
    cmsCloseProfile(profile);
    return xyz;
}

// A display profile whose colours go through a lookup table (an ICC version 2 "mft2" tag), the
// kind printers and editors make, with the smallest grid.
QByteArray TableProfile()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigLabData);
    const cmsUInt16Number table[2 * 2 * 2 * 3] = {};
    cmsPipeline *lut = cmsPipelineAlloc(nullptr, 3, 3);
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 3, table));
    cmsWriteTag(profile, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    return SaveProfile(profile);
}

// Where the tag `signature` of profile `icc` starts; -1 when it has none.
qsizetype TagOffset(const QByteArray &icc, const char *signature)
{
    const auto *bytes = reinterpret_cast<const uchar *>(icc.constData());
    const auto word = [bytes](qsizetype at) {
        return qsizetype((quint32(bytes[at]) << 24) | (quint32(bytes[at + 1]) << 16) | (quint32(bytes[at + 2]) << 8) | bytes[at + 3]);
    };
    for (qsizetype i = 0; i < word(128); ++i) {
        if (std::memcmp(bytes + 132 + i * 12, signature, 4) == 0)
            return word(132 + i * 12 + 4);
    }
    return -1;
}

// The largest block Little CMS asked for since the count was last reset: its allocations are
// routed through here for the whole test run, so that a test sees what reading a profile costs.
std::atomic<quint64> g_largestLcmsBlock{0};

void NoteLcmsBlock(cmsUInt32Number size)
{
    quint64 seen = g_largestLcmsBlock.load();
    while (size > seen && !g_largestLcmsBlock.compare_exchange_weak(seen, size)) {
    }
}

void *CountedMalloc(cmsContext, cmsUInt32Number size)
{
    NoteLcmsBlock(size);
    return size > 512u * 1024 * 1024 ? nullptr : std::malloc(size);
}

void CountedFree(cmsContext, void *block)
{
    std::free(block);
}

void *CountedRealloc(cmsContext, void *block, cmsUInt32Number size)
{
    NoteLcmsBlock(size);
    return size > 512u * 1024 * 1024 ? nullptr : std::realloc(block, size);
}

// --- pictures ---

// A photo-like sRGB picture: smooth sweeps of hue and lightness with a sky, skin and
// saturated red, green and blue patches.
QImage Original()
{
    constexpr int w = 192, h = 128;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QColor c = QColor::fromHsvF(0.9 * x / w, 0.35 + 0.5 * y / h, 0.45 + 0.5 * (1.0 - double(y) / h));
            if (x < w / 4 && y < h / 4)
                c = QColor(200, 40, 50); // red
            else if (x >= w * 3 / 4 && y < h / 4)
                c = QColor(110, 160, 220); // sky
            else if (x < w / 4 && y >= h * 3 / 4)
                c = QColor(230, 180, 150); // skin
            else if (x >= w * 3 / 4 && y >= h * 3 / 4)
                c = QColor(40, 170, 60); // green
            image.setPixel(x, y, c.rgb());
        }
    }
    return image;
}

// `image` with a hole at its centre, a quarter of each side across, filled with `fill`
// (transparent in a file, white where the paper shows through).
QImage WithHole(const QImage &image, QColor fill)
{
    QImage holed = image.convertToFormat(QImage::Format_ARGB32);
    QPainter p(&holed);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(image.width() * 3 / 8, image.height() * 3 / 8, image.width() / 4, image.height() / 4), fill);
    return holed;
}

QImage Flat(QColor colour)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The same colours as `srgb`, in the pixel values of profile `icc`.
QImage Into(const QImage &srgb, const QByteArray &icc)
{
    cmsHPROFILE from = cmsCreate_sRGBProfile();
    cmsHPROFILE to = cmsOpenProfileFromMem(icc.constData(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_BGRA_8, to, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    QImage out = srgb.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        cmsDoTransform(t, out.scanLine(y), out.scanLine(y), static_cast<cmsUInt32Number>(out.width()));
    cmsDeleteTransform(t);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    return out;
}

// A JPEG at the highest quality without chroma subsampling, with `icc` in APP2 segments and
// `app1` (an EXIF segment's payload) when given.
QByteArray Jpeg(const QImage &image, const QByteArray &icc, const QByteArray &app1 = {})
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < 3; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    if (!app1.isEmpty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(app1.constData()),
                          static_cast<unsigned>(app1.size()));
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET *>(icc.constData()), static_cast<unsigned>(icc.size()));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

// The EXIF segment a camera in Adobe RGB mode writes: ColorSpace 0xFFFF (uncalibrated) and
// the interoperability index `index` ("R03" for Adobe RGB; "R98" is sRGB, "THM" a thumbnail
// file), and nothing else.
QByteArray UncalibratedExif(const char *index = "R03")
{
    QByteArray tiff;
    const auto u16 = [&](int v) { tiff.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto u32 = [&](quint32 v) { u16(int(v & 0xffff)); u16(int(v >> 16)); };
    tiff.append("II");
    u16(42);
    u32(8);
    // IFD0 at 8: the pointer to the EXIF IFD at 26.
    u16(1);
    u16(0x8769); u16(4); u32(1); u32(26);
    u32(0);
    // EXIF IFD at 26: ColorSpace, and the pointer to the interoperability IFD at 56.
    u16(2);
    u16(0xA001); u16(3); u32(1); u16(0xFFFF); u16(0);
    u16(0xA005); u16(4); u32(1); u32(56);
    u32(0);
    // Interoperability IFD at 56.
    u16(1);
    u16(0x0001); u16(2); u32(4); tiff.append(index, 3).append('\0');
    u32(0);
    return QByteArray("Exif\0\0", 6) + tiff;
}

heif_error Append(heif_context *, const void *data, size_t size, void *out)
{
    static_cast<QByteArray *>(out)->append(static_cast<const char *>(data), static_cast<qsizetype>(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

// A HEIC of `image` (4:4:4, high quality) naming its colours by `icc` or, when that is empty,
// by the nclx `primaries` with sRGB's transfer curve.
QByteArray Heic(const QImage &image, const QByteArray &icc, int primaries)
{
    heif_image *picture = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 3);
    heif_color_profile_nclx *nclx = heif_nclx_color_profile_alloc();
    if (!icc.isEmpty()) {
        heif_image_set_raw_color_profile(picture, "prof", icc.constData(), static_cast<size_t>(icc.size()));
    } else {
        nclx->color_primaries = static_cast<heif_color_primaries>(primaries);
        nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
        nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
        nclx->full_range_flag = 1;
        heif_image_set_nclx_color_profile(picture, nclx);
    }
    heif_context *ctx = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder);
    // Lossless, so that what is measured is the colour conversion, not the codec.
    heif_encoder_set_lossless(encoder, 1);
    heif_encoder_set_parameter_string(encoder, "chroma", "444");
    heif_encoding_options *options = heif_encoding_options_alloc();
    if (icc.isEmpty()) {
        options->output_nclx_profile = nclx;
        // Otherwise libheif leaves the colour box out for older Apple readers.
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
    }
    heif_context_encode_image(ctx, picture, encoder, options, nullptr);
    QByteArray bytes;
    heif_writer writer{1, Append};
    heif_context_write(ctx, &writer, &bytes);
    heif_encoding_options_free(options);
    heif_nclx_color_profile_free(nclx);
    heif_encoder_release(encoder);
    heif_image_release(picture);
    heif_context_free(ctx);
    return bytes;
}

QByteArray Png(const QImage &image, const QByteArray &icc)
{
    QImage tagged = image;
    tagged.setColorSpace(QColorSpace::fromIccProfile(icc));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tagged.save(&buffer, "PNG");
    return bytes;
}

// --- measuring ---

std::vector<cmsCIELab> Lab(const QImage &srgb)
{
    cmsHPROFILE from = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_BGRA_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    const QImage image = srgb.convertToFormat(QImage::Format_RGB32);
    std::vector<cmsCIELab> out(static_cast<size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        cmsDoTransform(t, image.constScanLine(y), &out[static_cast<size_t>(y) * image.width()], static_cast<cmsUInt32Number>(image.width()));
    cmsDeleteTransform(t);
    cmsCloseProfile(from);
    cmsCloseProfile(lab);
    return out;
}

// Mean colour difference of two pictures of the same size: CIE76, or CIEDE2000 with `de2000`.
double MeanDeltaE(const QImage &a, const QImage &b, bool de2000 = false)
{
    if (a.size() != b.size())
        return 1e9;
    const std::vector<cmsCIELab> la = Lab(a), lb = Lab(b);
    double sum = 0;
    for (size_t i = 0; i < la.size(); ++i)
        sum += de2000 ? cmsCIE2000DeltaE(&la[i], &lb[i], 1, 1, 1) : cmsDeltaE(&la[i], &lb[i]);
    return sum / static_cast<double>(la.size());
}

// Mean CIEDE2000 colour difference of two pictures of the same size.
double MeanDeltaE00(const QImage &a, const QImage &b)
{
    return MeanDeltaE(a, b, true);
}

// --- CMYK and grey pictures ---

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A grey profile whose mid-tones are lighter than sRGB's (gamma 1.8, as old Macs wrote).
QByteArray GreyGamma18()
{
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 1.8);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    cmsMLU *mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(mlu, "en", "US", L"Gray gamma 1.8");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    return SaveProfile(profile);
}

// Ink values of a photo-like CMYK picture: sweeps of each ink with some black, four bytes a
// pixel in C, M, Y, K order (as stored: inverted when `inverted`, as Adobe writes them).
QByteArray CmykSamples(int w, int h, bool inverted)
{
    QByteArray s(w * h * 4, '\0');
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int c = 255 * x / (w - 1), m = 255 * y / (h - 1);
            const int yy = 255 - (c + m) / 2, k = (x * y) % 97;
            const int v[4] = {c, m, yy, k};
            for (int i = 0; i < 4; ++i)
                s[(y * w + x) * 4 + i] = char(inverted ? 255 - v[i] : v[i]);
        }
    }
    return s;
}

// A JPEG of 1 or 4 components (grey or CMYK `samples`, `w` × `h`) at the highest quality with
// `icc` in APP2; CMYK ones with Adobe's marker (meaning inverted values) only when `adobe`.
QByteArray JpegOf(const QByteArray &samples, int w, int h, int components, const QByteArray &icc, bool adobe)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 4 ? JCS_CMYK : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    for (int c = 0; c < components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET *>(icc.constData()), static_cast<unsigned>(icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = reinterpret_cast<JSAMPROW>(const_cast<char *>(samples.constData()) + cinfo.next_scanline * w * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

// The samples libjpeg decodes from `jpeg`, as stored (grey or CMYK), and their size.
QByteArray JpegSamples(const QByteArray &jpeg, QSize *size)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = cinfo.num_components == 4 ? JCS_CMYK : JCS_GRAYSCALE;
    jpeg_start_decompress(&cinfo);
    const int stride = static_cast<int>(cinfo.output_width) * cinfo.output_components;
    QByteArray out(stride * static_cast<int>(cinfo.output_height), '\0');
    while (cinfo.output_scanline < cinfo.output_height) {
        auto row = reinterpret_cast<JSAMPROW>(out.data() + cinfo.output_scanline * stride);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    *size = QSize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// Little CMS's own conversion of `samples` (in `format`) through `icc` into sRGB, with the
// intent and black point compensation every picture gets.
QImage LittleCmsSrgb(const void *samples, QSize size, cmsUInt32Number format, const QByteArray &icc)
{
    cmsHPROFILE from = cmsOpenProfileFromMem(icc.constData(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(from, format, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                         cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE);
    QImage out(size, QImage::Format_RGB888);
    const int bytesPerPixel = static_cast<int>(T_BYTES(format) * (T_CHANNELS(format) + T_EXTRA(format)));
    for (int y = 0; y < size.height(); ++y)
        cmsDoTransform(t, static_cast<const char *>(samples) + y * size.width() * bytesPerPixel, out.scanLine(y),
                       static_cast<cmsUInt32Number>(size.width()));
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(from);
    return out.convertToFormat(QImage::Format_RGB32);
}

// The same CMYK samples by the plain ink formula, as a program that ignores profiles shows them.
QImage CmykByFormula(const QByteArray &samples, QSize size, bool inverted)
{
    QImage out(size, QImage::Format_RGB32);
    for (int i = 0; i < size.width() * size.height(); ++i) {
        int v[4];
        for (int c = 0; c < 4; ++c)
            v[c] = inverted ? uchar(samples[i * 4 + c]) : 255 - uchar(samples[i * 4 + c]);
        out.setPixel(i % size.width(), i / size.width(), qRgb(v[0] * v[3] / 255, v[1] * v[3] / 255, v[2] * v[3] / 255));
    }
    return out;
}

// The colour most pixels of `sheet` have apart from white paper (a picture's flat colour).
QColor CommonestColour(const QImage &sheet)
{
    QHash<QRgb, int> counts;
    const QImage image = sheet.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(row[x]) < 245 || qGreen(row[x]) < 245 || qBlue(row[x]) < 245)
                ++counts[row[x] | 0xff000000];
        }
    }
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A valid profile's bytes damaged in the ways files are.
QByteArray Damaged(const QByteArray &good, const QString &how)
{
    QByteArray bad = good;
    if (how == QLatin1String("cut"))
        return good.left(good.size() / 2);
    if (how == QLatin1String("garbage tags")) {
        for (qsizetype i = 132; i < bad.size(); ++i)
            bad[i] = char((i * 7919) & 0xff);
        return bad;
    }
    if (how == QLatin1String("zero size")) {
        bad[0] = bad[1] = bad[2] = bad[3] = 0;
        return bad;
    }
    if (how == QLatin1String("enormous size")) {
        bad[0] = char(0x7f);
        bad[1] = bad[2] = bad[3] = char(0xff);
        return bad;
    }
    if (how == QLatin1String("over 4 MB"))
        return good + QByteArray(5 * 1024 * 1024, '\0');
    if (how == QLatin1String("description claims millions of records")) {
        // An 'mluc' description whose record count says 0x02480001: 460 MB of records in a
        // profile of a few hundred bytes.
        const qsizetype tag = TagOffset(bad, "desc");
        if (tag < 0 || bad.mid(tag, 4) != "mluc")
            return QByteArray();
        bad.replace(tag + 8, 4, QByteArray("\x02\x48\x00\x01", 4));
        return bad;
    }
    if (how == QLatin1String("table claims 255 grid points")) {
        // A lookup table of 2 × 2 × 2 cells that says 255 × 255 × 255: 100 MB of cells.
        bad = TableProfile();
        const qsizetype tag = TagOffset(bad, "A2B0");
        if (tag < 0 || bad.mid(tag, 4) != "mft2")
            return QByteArray();
        bad[tag + 10] = char(255);
        return bad;
    }
    if (how == QLatin1String("grey")) {
        cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
        const QByteArray grey = SaveProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
        cmsFreeToneCurve(gamma);
        return grey;
    }
    return bad;
}

} // namespace

class TestColour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void taggedPicturesComeOutInSrgb_data();
    void taggedPicturesComeOutInSrgb();
    void damagedProfilesShowAsSrgb_data();
    void damagedProfilesShowAsSrgb();
    void indexSheetsAndPdfsShowTheColours();
    void nclxProfiles_data();
    void nclxProfiles();
    void highDynamicRangeNeverClips();
    void cmykAndGreyGoThroughTheirProfiles_data();
    void cmykAndGreyGoThroughTheirProfiles();
};

void TestColour::initTestCase()
{
    static cmsPluginMemHandler counted{{cmsPluginMagicNumber, LCMS_VERSION, cmsPluginMemHandlerSig, nullptr},
                                       CountedMalloc, CountedFree, CountedRealloc, nullptr, nullptr, nullptr};
    QVERIFY(cmsPlugin(&counted));
}

void TestColour::taggedPicturesComeOutInSrgb_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("profile");      // the space the file's pixels are in
    QTest::addColumn<QString>("colourSpace");     // what the properties show
    QTest::addColumn<bool>("hole");               // a transparent hole at the centre (WithHole)
    const QImage original = Original();
    const QByteArray p3 = DisplayP3(), adobe = AdobeRgb(), pro = ProPhoto();
    QTest::newRow("JPEG, Display P3 profile") << "jpg" << Jpeg(Into(original, p3), p3) << p3 << "Display P3" << false;
    QTest::newRow("JPEG, Adobe RGB profile") << "jpg" << Jpeg(Into(original, adobe), adobe) << adobe << "Adobe RGB (1998)" << false;
    QTest::newRow("JPEG, ProPhoto profile") << "jpg" << Jpeg(Into(original, pro), pro) << pro << "ProPhoto RGB" << false;
    QTest::newRow("JPEG, Adobe RGB by EXIF R03") << "jpg" << Jpeg(Into(original, adobe), {}, UncalibratedExif()) << adobe
                                                 << "Adobe RGB (1998)" << false;
    // "Uncalibrated" alone is no Adobe RGB: R98 says sRGB, THM a camera's thumbnail file.
    QTest::newRow("JPEG, uncalibrated with index R98") << "jpg" << Jpeg(original, {}, UncalibratedExif("R98")) << QByteArray() << "" << false;
    QTest::newRow("JPEG, uncalibrated with index THM") << "jpg" << Jpeg(original, {}, UncalibratedExif("THM")) << QByteArray() << "" << false;
    QTest::newRow("PNG, Display P3 profile") << "png" << Png(Into(original, p3), p3) << p3 << "Display P3" << false;
    // Transparent pixels hold black; the paper shows through them, converted or not.
    QTest::newRow("PNG, Display P3 profile, transparent hole") << "png" << Png(WithHole(Into(original, p3), Qt::transparent), p3) << p3
                                                              << "Display P3" << true;
    QTest::newRow("HEIC, Display P3 profile") << "heic" << Heic(Into(original, p3), p3, 0) << p3 << "Display P3" << false;
    QTest::newRow("HEIC, Display P3 by nclx") << "heic" << Heic(Into(original, p3), {}, 12) << p3 << "Display P3" << false;
    QTest::newRow("JPEG, untagged sRGB") << "jpg" << Jpeg(original, {}) << QByteArray() << "" << false;
    // One name for one space, whatever the profile calls itself.
    const QByteArray srgb = RgbProfile(kD65, {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}, SrgbCurve(), L"sRGB IEC61966-2.1");
    QTest::newRow("JPEG, sRGB IEC61966-2.1 profile") << "jpg" << Jpeg(original, srgb) << QByteArray() << "sRGB" << false;
}

void TestColour::taggedPicturesComeOutInSrgb()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, profile);
    QFETCH(QString, colourSpace);
    QFETCH(bool, hole);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.") + extension);
    QVERIFY(WriteFile(path, file));
    // Where the file is transparent the white paper shows.
    const QImage original = hole ? WithHole(Original(), Qt::white).convertToFormat(QImage::Format_RGB32) : Original();
    if (!profile.isEmpty()) {
        // The fixture has teeth: its pixel values read as sRGB are visibly off.
        QVERIFY2(MeanDeltaE(Into(original, profile), original) > 2.0, "the fixture's colours are too close to sRGB");
    }
    FilePictureLoader loader;
    for (int side : {0, 96}) {
        const LoadedPicture loaded = loader.load(path, side);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.colourSpace, colourSpace);
        const QImage expected = side ? original.scaled(loaded.picture.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : original;
        const double deltaE = MeanDeltaE(loaded.picture.image, expected);
        QVERIFY2(deltaE <= (side ? 2.0 : 1.0), qPrintable(QStringLiteral("mean ΔE %1 at side %2").arg(deltaE).arg(side)));
        if (hole) {
            const QImage &image = loaded.picture.image;
            const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
            QVERIFY2(qMin(centre.red(), qMin(centre.green(), centre.blue())) >= 250, qPrintable(centre.name()));
        }
    }
}

void TestColour::damagedProfilesShowAsSrgb_data()
{
    QTest::addColumn<QString>("damage");
    for (const char *how : {"cut", "garbage tags", "zero size", "enormous size", "over 4 MB", "grey",
                            "description claims millions of records", "table claims 255 grid points"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

void TestColour::damagedProfilesShowAsSrgb()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QImage pixels = Into(Original(), DisplayP3());
    const QString tagged = dir.filePath(QStringLiteral("damaged.jpg"));
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    QVERIFY(WriteFile(tagged, Jpeg(pixels, Damaged(DisplayP3(), damage))));
    QVERIFY(WriteFile(plain, Jpeg(pixels, {})));
    FilePictureLoader loader;
    g_largestLcmsBlock = 0;
    const LoadedPicture damaged = loader.load(tagged, 0);
    const LoadedPicture untagged = loader.load(plain, 0);
    const QString description = ColourConverter::describe(Damaged(DisplayP3(), damage));
    // Whatever the profile claims, reading it costs Little CMS no more than blocks of the
    // order of the profile's own size.
    QVERIFY2(g_largestLcmsBlock <= quint64(1024 * 1024),
             qPrintable(QStringLiteral("Little CMS asked for %1 bytes at once").arg(g_largestLcmsBlock.load())));
    QVERIFY2(damaged.ok(), qPrintable(damaged.error));
    QCOMPARE(damaged.picture.colourSpace, QString());
    QCOMPARE(damaged.picture.image, untagged.picture.image);
    QCOMPARE(description, QString());
}

void TestColour::indexSheetsAndPdfsShowTheColours()
{
    QTemporaryDir dir;
    const QColor red(200, 40, 50);
    const QByteArray p3 = DisplayP3();
    const QString photo = dir.filePath(QStringLiteral("red.jpg"));
    QVERIFY(WriteFile(photo, Jpeg(Into(Flat(red), p3), p3)));
    const QImage wanted = Flat(red).copy(0, 0, 1, 1);
    QVERIFY(MeanDeltaE(Into(wanted, p3), wanted) > 2.0);

    FilePictureLoader loader;
    IndexOptions options;
    options.titles = IndexTitles::None;
    options.header.clear();
    const IndexPlan plan = PlanIndex({photo}, false, options, true);
    const QString png = dir.filePath(QStringLiteral("sheet.png"));
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(WriteIndex(png, plan, SheetStyle{}, 3, false, loader, QDate(2026, 3, 4)).written);
    QVERIFY(WriteIndex(pdf, plan, SheetStyle{}, 3, false, loader, QDate(2026, 3, 4)).written);
    QImage sheet(dir.filePath(QStringLiteral("sheet-01.png")));
    QVERIFY(!sheet.isNull());
    QImage seen(1, 1, QImage::Format_RGB32);
    seen.setPixelColor(0, 0, CommonestColour(sheet));
    QVERIFY2(MeanDeltaE(seen, wanted) <= 1.0, qPrintable(QStringLiteral("PNG sheet shows %1").arg(seen.pixelColor(0, 0).name())));

    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("printed"))});
    QVERIFY(raster.waitForFinished(60000));
    QImage printed(dir.filePath(QStringLiteral("printed.png")));
    QVERIFY(!printed.isNull());
    seen.setPixelColor(0, 0, CommonestColour(printed));
    QVERIFY2(MeanDeltaE(seen, wanted) <= 1.0, qPrintable(QStringLiteral("PDF shows %1").arg(seen.pixelColor(0, 0).name())));
}

void TestColour::nclxProfiles_data()
{
    QTest::addColumn<int>("primaries");
    QTest::addColumn<int>("transfer");
    QTest::addColumn<QString>("description"); // empty: no profile, shown as sRGB
    QTest::newRow("sRGB") << 1 << 13 << "";
    QTest::newRow("unspecified") << 2 << 2 << "";
    QTest::newRow("unknown codes") << 200 << 200 << "";
    QTest::newRow("Display P3") << 12 << 13 << "Display P3";
    QTest::newRow("Display P3, curve unspecified") << 12 << 2 << "Display P3";
    QTest::newRow("DCI-P3") << 11 << 13 << "DCI-P3";
    QTest::newRow("BT.2020, BT.709 curve") << 9 << 1 << "BT.2020 (BT.709)";
    QTest::newRow("BT.2020 PQ") << 9 << 16 << "BT.2020 (PQ)";
    QTest::newRow("BT.2020 HLG") << 9 << 18 << "BT.2020 (HLG)";
    QTest::newRow("sRGB primaries, linear") << 1 << 8 << "sRGB (linear)";
    QTest::newRow("sRGB primaries, gamma 2.2") << 1 << 4 << "sRGB (γ 2.2)";
    QTest::newRow("BT.470 M") << 4 << 13 << "BT.470 M";
    QTest::newRow("BT.601 625 lines") << 5 << 13 << "BT.601 (625)";
    QTest::newRow("BT.601 525 lines") << 6 << 13 << "BT.601 (525)";
    QTest::newRow("SMPTE 240M") << 7 << 13 << "BT.601 (525)";
    QTest::newRow("EBU 3213") << 22 << 13 << "EBU 3213";
}

void TestColour::nclxProfiles()
{
    QFETCH(int, primaries);
    QFETCH(int, transfer);
    QFETCH(QString, description);
    const QByteArray profile = ProfileFromNclx(primaries, transfer);
    QCOMPARE(profile.isEmpty(), description.isEmpty());
    QCOMPARE(ColourConverter::describe(profile), description);
    if (profile.isEmpty())
        return;
    // The colours themselves: each colorant as a profile made here from the standard's table.
    const H273Primaries wanted = H273(primaries);
    const auto built = Colorants(profile);
    const auto expected = Colorants(RgbProfile(wanted.white, wanted.rgb, cmsBuildGamma(nullptr, 1.0), L"H.273"));
    for (size_t i = 0; i < 3; ++i) {
        const cmsCIEXYZ &b = built[i], &e = expected[i];
        QVERIFY2(e.Y > 0.01, "no colorant in the profile made here");
        QVERIFY2(qAbs(b.X - e.X) < 1e-3 && qAbs(b.Y - e.Y) < 1e-3 && qAbs(b.Z - e.Z) < 1e-3,
                 qPrintable(QStringLiteral("colorant %1: %2 %3 %4, wanted %5 %6 %7")
                                .arg(i).arg(b.X).arg(b.Y).arg(b.Z).arg(e.X).arg(e.Y).arg(e.Z)));
    }
}

void TestColour::highDynamicRangeNeverClips()
{
    // PQ signals from deep shadow to the format's 10000 cd/m² peak, HLG from shadow to its
    // peak: every step stays a step, none is pushed to black or to white.
    // Reference white comes out as an ordinary picture's near-white, not as a grey well below
    // it (as it would measured against the peak).
    struct Ramp {
        int transfer;
        QList<double> values;
        int referenceWhite; // the index of the signal that is reference white
    };
    const QList<Ramp> ramps = {
        {16, {0.10, 0.30, 0.58, 0.75, 0.90, 1.0}, 2}, // PQ; 0.58 is diffuse white (203 cd/m²)
        {18, {0.05, 0.30, 0.50, 0.75, 0.90, 1.0}, 3}, // HLG; 0.75 is reference white
    };
    ColourConverter converter;
    for (const auto &[transfer, values, referenceWhite] : ramps) {
        QImage grey(values.size(), 1, QImage::Format_RGB32);
        for (int i = 0; i < values.size(); ++i) {
            const int v = qRound(values[i] * 255);
            grey.setPixel(i, 0, qRgb(v, v, v));
        }
        QVERIFY(!converter.toSrgb(grey, ProfileFromNclx(9, transfer)).isEmpty());
        int previous = 0;
        for (int i = 0; i < values.size(); ++i) {
            const int out = qGreen(grey.pixel(i, 0));
            QVERIFY2(out > previous, qPrintable(QStringLiteral("transfer %1: signal %2 gives %3 after %4").arg(transfer).arg(values[i]).arg(out).arg(previous)));
            previous = out;
        }
        QVERIFY(previous <= 255);
        const int white = qGreen(grey.pixel(referenceWhite, 0));
        QVERIFY2(white >= 200, qPrintable(QStringLiteral("transfer %1: reference white gives %2").arg(transfer).arg(white)));
        QVERIFY2(qGreen(grey.pixel(values.size() - 2, 0)) < 255, "a highlight below the peak is clipped to white");
    }
}

void TestColour::cmykAndGreyGoThroughTheirProfiles_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("samples");   // what Little CMS converts for the expected picture
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("format");          // the samples' Little CMS format
    QTest::addColumn<QByteArray>("profile");   // the profile they go through (empty: none)
    QTest::addColumn<QString>("colourSpace");  // what the properties show
    QTest::addColumn<double>("formulaOff");    // at least this far (ΔE00) from the plain formula

    const QByteArray swop = DefaultCmykProfile();
    QVERIFY2(!swop.isEmpty(), "the standard CMYK profile (libgs-common) is installed");
    const QByteArray postscript = ReadAll(QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc"));
    QVERIFY(!postscript.isEmpty());
    constexpr int w = 96, h = 64;
    QSize size;
    const auto cmykRow = [&](const char *name, const QByteArray &icc, bool adobe, const QByteArray &through,
                             const QString &shown, double off) {
        const QByteArray jpeg = JpegOf(CmykSamples(w, h, adobe), w, h, 4, icc, adobe);
        const QByteArray samples = JpegSamples(jpeg, &size);
        QTest::newRow(name) << "jpg" << jpeg << samples << size << uint(adobe ? TYPE_CMYK_8_REV : TYPE_CMYK_8)
                            << through << shown << off;
    };
    const QString swopName = QStringLiteral("Artifex CMYK SWOP Profile");
    cmykRow("CMYK, SWOP profile", swop, false, swop, swopName, 5.0);
    cmykRow("CMYK (Adobe, inverted), SWOP profile", swop, true, swop, swopName, 5.0);
    cmykRow("CMYK, PostScript profile", postscript, false, postscript, QStringLiteral("Artifex PS CMYK Profile"), 0.0);
    cmykRow("CMYK without profile", {}, false, swop, swopName, 5.0);
    cmykRow("CMYK (Adobe, inverted) without profile", {}, true, swop, swopName, 5.0);

    QByteArray ramp(w * h, '\0');
    for (int i = 0; i < w * h; ++i)
        ramp[i] = char(255 * (i % w) / (w - 1));
    const QByteArray grey18 = GreyGamma18();
    const QByteArray greyJpeg = JpegOf(ramp, w, h, 1, grey18, false);
    QTest::newRow("grey JPEG, gamma 1.8 profile") << "jpg" << greyJpeg << JpegSamples(greyJpeg, &size) << size
                                                  << uint(TYPE_GRAY_8) << grey18 << "Gray gamma 1.8" << 0.0;
    const QByteArray plainGrey = JpegOf(ramp, w, h, 1, {}, false);
    QTest::newRow("grey JPEG without profile") << "jpg" << plainGrey << JpegSamples(plainGrey, &size) << size
                                               << uint(TYPE_GRAY_8) << QByteArray() << "" << 0.0;
    // 16 bits a sample, read by Qt's PNG reader.
    QImage grey16(w, h, QImage::Format_Grayscale16);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<quint16 *>(grey16.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = quint16(65535 * x / (w - 1));
    }
    QByteArray samples16(reinterpret_cast<const char *>(grey16.constBits()), 0);
    for (int y = 0; y < h; ++y)
        samples16.append(reinterpret_cast<const char *>(grey16.constScanLine(y)), w * 2);
    QTest::newRow("16-bit grey PNG, gamma 1.8 profile") << "png" << Png(grey16, grey18) << samples16 << QSize(w, h)
                                                        << uint(TYPE_GRAY_16) << grey18 << "Gray gamma 1.8" << 0.0;
}

void TestColour::cmykAndGreyGoThroughTheirProfiles()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, samples);
    QFETCH(QSize, size);
    QFETCH(uint, format);
    QFETCH(QByteArray, profile);
    QFETCH(QString, colourSpace);
    QFETCH(double, formulaOff);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.") + extension);
    QVERIFY(WriteFile(path, file));
    QImage expected;
    if (profile.isEmpty()) {
        // No profile: the grey values as they are.
        expected = QImage(size, QImage::Format_RGB32);
        for (int i = 0; i < size.width() * size.height(); ++i)
            expected.setPixel(i % size.width(), i / size.width(), qRgb(uchar(samples[i]), uchar(samples[i]), uchar(samples[i])));
    } else {
        expected = LittleCmsSrgb(samples.constData(), size, format, profile);
    }
    if (formulaOff > 0) {
        // The fixture has teeth: a program that ignored the profile would be this far off.
        const double off = MeanDeltaE00(CmykByFormula(samples, size, format == TYPE_CMYK_8_REV), expected);
        QVERIFY2(off >= formulaOff, qPrintable(QStringLiteral("the plain formula is only ΔE00 %1 off").arg(off)));
    }
    FilePictureLoader loader;
    const LoadedPicture loaded = loader.load(path, 0);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QCOMPARE(loaded.picture.colourSpace, colourSpace);
    QCOMPARE(loaded.picture.image.format(), QImage::Format_RGB32);
    const double deltaE = MeanDeltaE00(loaded.picture.image, expected);
    QVERIFY2(deltaE <= 1.0, qPrintable(QStringLiteral("mean ΔE00 %1").arg(deltaE)));
    // Opaque pixels, whatever the samples were.
    for (int y = 0; y < loaded.picture.image.height(); y += 7)
        QCOMPARE(qAlpha(loaded.picture.image.pixel(y % loaded.picture.image.width(), y)), 255);
}

QTEST_MAIN(TestColour)
#include "tst_colour.moc"
