#include "pictures/colourprofiles.h"

#include "pictures/exifhead.h"

#include <QFile>
#include <QFileInfo>

#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace milfolio {

namespace {

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyY kDciWhite{0.314, 0.351, 1.0};

struct Primaries {
    const wchar_t *name;
    cmsCIExyY white;
    cmsCIExyYTRIPLE rgb;
};

// H.273 colour primaries; nullptr for sRGB's own (1), unspecified (2) and unknown codes.
const Primaries *PrimariesOf(int code)
{
    static const Primaries bt470m{L"BT.470 M", {0.310, 0.316, 1.0}, {{0.67, 0.33, 1}, {0.21, 0.71, 1}, {0.14, 0.08, 1}}};
    static const Primaries bt601pal{L"BT.601 (625)", kD65, {{0.64, 0.33, 1}, {0.29, 0.60, 1}, {0.15, 0.06, 1}}};
    static const Primaries bt601ntsc{L"BT.601 (525)", kD65, {{0.630, 0.340, 1}, {0.310, 0.595, 1}, {0.155, 0.070, 1}}};
    static const Primaries bt2020{L"BT.2020", kD65, {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}}};
    static const Primaries dciP3{L"DCI-P3", kDciWhite, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}};
    static const Primaries displayP3{L"Display P3", kD65, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}};
    static const Primaries ebu3213{L"EBU 3213", kD65, {{0.630, 0.340, 1}, {0.295, 0.605, 1}, {0.155, 0.077, 1}}};
    switch (code) {
    case 4: return &bt470m;
    case 5: return &bt601pal;
    case 6:
    case 7: return &bt601ntsc;
    case 9: return &bt2020;
    case 11: return &dciP3;
    case 12: return &displayP3;
    case 22: return &ebu3213;
    default: return nullptr;
    }
}

// The high-dynamic-range signals come out relative to their reference white (1.0: the
// white of an ordinary picture) and reach `peak` times that. Up to half of that white they stay
// as they are; above it a logarithmic shoulder, as steep as the line where they meet, bends
// everything up to the peak in below paper white, reaching white only at the peak itself: two
// highlights of different brightness stay apart instead of both clipping to white, and the
// shadows are never touched.
struct Shoulder {
    static constexpr double knee = 0.5;
    double peak;
    double steep = 0; // the one steepness whose slope at the knee is 1

    explicit Shoulder(double peakWhite)
        : peak(peakWhite)
    {
        double lo = 1e-9, hi = 1e9;
        for (int i = 0; peak > 1.0 && i < 200; ++i) {
            const double mid = std::sqrt(lo * hi);
            ((1.0 - knee) * mid / std::log1p(mid * (peak - knee)) < 1.0 ? lo : hi) = mid;
        }
        steep = lo;
    }

    double operator()(double x) const
    {
        if (x <= knee)
            return qMax(0.0, x);
        if (peak <= 1.0)
            return qMin(x, 1.0);
        return knee + (1.0 - knee) * std::log1p(steep * (qMin(x, peak) - knee)) / std::log1p(steep * (peak - knee));
    }
};

// SMPTE ST 2084 (PQ): the signal is absolute light, 10000 cd/m² at full scale; diffuse white
// sits at 203 cd/m² (ITU-R BT.2408).
double PqToSdr(double signal)
{
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
    constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    constexpr double white = 203.0;
    const double p = std::pow(qBound(0.0, signal, 1.0), 1.0 / m2);
    const double linear = std::pow(qMax(p - c1, 0.0) / (c2 - c3 * p), 1.0 / m1);
    static const Shoulder shoulder(10000.0 / white);
    return shoulder(linear * 10000.0 / white);
}

// ARIB STD-B67 (HLG): scene light; a signal of 75 % is reference white (ITU-R BT.2408).
double HlgToSdr(double signal)
{
    constexpr double a = 0.17883277, b = 1.0 - 4 * a, c = 0.55991073;
    const auto linear = [&](double e) { return e <= 0.5 ? e * e / 3.0 : (std::exp((e - c) / a) + b) / 12.0; };
    static const Shoulder shoulder(linear(1.0) / linear(0.75));
    return shoulder(linear(qBound(0.0, signal, 1.0)) / linear(0.75));
}

cmsToneCurve *Tabulated(double (*toLinear)(double))
{
    std::vector<cmsFloat32Number> table(4096);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<cmsFloat32Number>(toLinear(static_cast<double>(i) / (table.size() - 1)));
    return cmsBuildTabulatedToneCurveFloat(nullptr, static_cast<cmsUInt32Number>(table.size()), table.data());
}

// The curve from the signal to linear light for an H.273 transfer characteristic, with the
// name shown for it (nullptr for sRGB's own curve); nullptr when the code is unknown.
cmsToneCurve *CurveOf(int code, const wchar_t **name)
{
    *name = nullptr;
    switch (code) {
    case 1:
    case 6:
    case 14:
    case 15: {
        // BT.709's camera curve, inverted.
        const cmsFloat64Number bt709[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
        *name = L"BT.709";
        return cmsBuildParametricToneCurve(nullptr, 4, bt709);
    }
    case 4: *name = L"γ 2.2"; return cmsBuildGamma(nullptr, 2.2);
    case 5: *name = L"γ 2.8"; return cmsBuildGamma(nullptr, 2.8);
    case 8: *name = L"linear"; return cmsBuildGamma(nullptr, 1.0);
    case 2:
    case 13: {
        const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        return cmsBuildParametricToneCurve(nullptr, 4, srgb);
    }
    case 16: *name = L"PQ"; return Tabulated(PqToSdr);
    case 18: *name = L"HLG"; return Tabulated(HlgToSdr);
    default: return nullptr;
    }
}

// An RGB profile from primaries and one curve for all three channels, described as `name`.
QByteArray BuildProfile(const cmsCIExyY &white, const cmsCIExyYTRIPLE &rgb, cmsToneCurve *curve, const std::wstring &name)
{
    if (!curve)
        return QByteArray();
    cmsToneCurve *curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &rgb, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return QByteArray();
    if (cmsMLU *description = cmsMLUalloc(nullptr, 1)) {
        cmsMLUsetWide(description, "en", "US", name.c_str());
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
        cmsMLUfree(description);
    }
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(static_cast<qsizetype>(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}

quint32 BigEndian32(const uchar *at)
{
    return (quint32(at[0]) << 24) | (quint32(at[1]) << 16) | (quint32(at[2]) << 8) | at[3];
}

quint32 BigEndian16(const uchar *at)
{
    return (quint32(at[0]) << 8) | at[1];
}

// The cells of a colour lookup table of `inputs` dimensions with the grid points `grid` gives
// for each (one byte each, or one for all when `oneGrid`), times `outputs`; capped just above
// `limit` so that the product never overflows.
quint64 TableCells(const uchar *grid, bool oneGrid, quint32 inputs, quint32 outputs, quint64 limit)
{
    quint64 cells = outputs;
    for (quint32 i = 0; i < inputs && cells <= limit; ++i)
        cells *= grid[oneGrid ? 0 : i];
    return cells;
}

// Whether the counts inside one tag (`tag`, `size` bytes, already known to lie inside the
// profile) fit its size, for the tag types whose counts Little CMS allocates by.
bool TagCountsFit(const uchar *tag, quint64 size)
{
    if (size < 12)
        return size >= 8;
    const QByteArray type(reinterpret_cast<const char *>(tag), 4);
    if (type == "mluc") { // records of 12 bytes after a 16-byte head
        return size >= 16 && BigEndian32(tag + 12) == 12 && 16 + quint64(BigEndian32(tag + 8)) * 12 <= size;
    }
    if (type == "desc") // the ASCII text's length
        return 12 + quint64(BigEndian32(tag + 8)) <= size;
    if (type == "curv") // 16-bit entries
        return 12 + quint64(BigEndian32(tag + 8)) * 2 <= size;
    if (type == "mft1" || type == "mft2") {
        const bool wide = type == "mft2";
        if (size < (wide ? 52u : 48u))
            return false;
        const quint32 inputs = tag[8], outputs = tag[9];
        const quint64 inEntries = wide ? BigEndian16(tag + 48) : 256, outEntries = wide ? BigEndian16(tag + 50) : 256;
        const quint64 cells = TableCells(tag + 10, true, inputs, outputs, size);
        const quint64 bytes = (inEntries * inputs + cells + outEntries * outputs) * (wide ? 2 : 1);
        return (wide ? 52 : 48) + bytes <= size;
    }
    if (type == "mAB " || type == "mBA ") {
        if (size < 32)
            return false;
        const quint32 inputs = tag[8], outputs = tag[9];
        const quint64 table = BigEndian32(tag + 24);
        if (table == 0)
            return true;
        if (inputs > 16 || table + 20 > size)
            return false;
        const quint64 cells = TableCells(tag + table, false, inputs, type == "mAB " ? outputs : inputs, size);
        return table + 20 + cells * tag[table + 16] <= size;
    }
    if (type == "ncl2") { // named colours of 38 bytes and their device coordinates
        if (size < 84)
            return false;
        return 84 + quint64(BigEndian32(tag + 12)) * (38 + 2 * quint64(BigEndian32(tag + 16))) <= size;
    }
    return true;
}

} // namespace

const QByteArray &AdobeRgbProfile()
{
    static const QByteArray profile = [] {
        const cmsCIExyYTRIPLE rgb{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
        return BuildProfile(kD65, rgb, cmsBuildGamma(nullptr, 563.0 / 256.0), L"Adobe RGB (1998)");
    }();
    return profile;
}

const QByteArray &DefaultCmykProfile()
{
    static const QByteArray profile = [] {
        QFile file(QStringLiteral(MILFOLIO_CMYK_PROFILE));
        // The package's profile is under 200 kB; anything else at that place is no profile of it.
        constexpr qint64 kMostBytes = 1024 * 1024;
        if (!QFileInfo(file).isFile() || file.size() > kMostBytes || !file.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray bytes = file.read(kMostBytes);
        cmsHPROFILE opened = cmsOpenProfileFromMem(bytes.constData(), static_cast<cmsUInt32Number>(bytes.size()));
        const bool cmyk = opened && cmsGetColorSpace(opened) == cmsSigCmykData;
        if (opened)
            cmsCloseProfile(opened);
        return cmyk ? bytes : QByteArray();
    }();
    return profile;
}

QByteArray ProfileFromNclx(int primaries, int transfer)
{
    const Primaries *known = PrimariesOf(primaries);
    const wchar_t *curveName = nullptr;
    cmsToneCurve *curve = CurveOf(transfer, &curveName);
    if (!curve) {
        // An unknown curve: the primaries still say more than nothing; take sRGB's curve.
        curve = CurveOf(13, &curveName);
    }
    if (!known && !curveName) {
        cmsFreeToneCurve(curve);
        return QByteArray(); // sRGB, or nothing known: shown as it is
    }
    static const Primaries srgb{L"sRGB", kD65, {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}};
    const Primaries &p = known ? *known : srgb;
    std::wstring name = p.name;
    if (curveName)
        name += std::wstring(L" (") + curveName + L")";
    return BuildProfile(p.white, p.rgb, curve, name);
}

bool ProfileCountsFitItsBytes(const QByteArray &icc)
{
    if (icc.size() < 132)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(icc.constData());
    const quint64 total = quint64(icc.size());
    const quint64 tags = BigEndian32(bytes + 128);
    if (132 + tags * 12 > total)
        return false;
    for (quint64 i = 0; i < tags; ++i) {
        const uchar *entry = bytes + 132 + i * 12;
        const quint64 offset = BigEndian32(entry + 4), size = BigEndian32(entry + 8);
        if (offset + size > total || !TagCountsFit(bytes + offset, size))
            return false;
    }
    return true;
}

bool ExifMarksAdobeRgb(const QByteArray &jpegExifHead)
{
    const ExifPtr exif = ReadExifHead(jpegExifHead);
    if (!exif)
        return false;
    const ExifEntry *space = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_COLOR_SPACE);
    if (!space || space->format != EXIF_FORMAT_SHORT || space->components < 1 || space->size < 2 || !space->data
        || exif_get_short(space->data, exif_data_get_byte_order(exif.get())) != 0xFFFF)
        return false;
    const ExifEntry *index = exif_content_get_entry(exif->ifd[EXIF_IFD_INTEROPERABILITY], EXIF_TAG_INTEROPERABILITY_INDEX);
    return index && index->data && index->size >= 3 && std::memcmp(index->data, "R03", 3) == 0;
}

} // namespace milfolio
