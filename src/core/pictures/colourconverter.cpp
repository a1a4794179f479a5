#include "pictures/colourconverter.h"

#include "pictures/colourprofiles.h"

#include <QMutexLocker>

#include <lcms2.h>

namespace milfolio {

namespace {

// Little CMS reports damaged profiles through a global handler; a damaged profile is
// expected input here (it is simply not used), so nothing is printed.
void IgnoreLcmsError(cmsContext, cmsUInt32Number, const char *) {}

// Profiles are kept while the program runs; a session with more distinct ones than this
// starts over rather than growing without end.
constexpr int kMostTransformsKept = 64;

struct ProfileCloser {
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;

ProfilePtr OpenProfile(const QByteArray &icc, cmsColorSpaceSignature space)
{
    if (icc.size() < 132 || icc.size() > ColourConverter::kMaxProfileBytes)
        return nullptr;
    // A profile that claims more bytes than it has was cut short, or lies about itself.
    const auto *head = reinterpret_cast<const uchar *>(icc.constData());
    const quint32 claimed = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3];
    if (claimed < 132 || claimed > static_cast<quint32>(icc.size()) || !ProfileCountsFitItsBytes(icc))
        return nullptr;
    ProfilePtr profile(cmsOpenProfileFromMem(icc.constData(), static_cast<cmsUInt32Number>(icc.size())));
    if (!profile || cmsGetColorSpace(profile.get()) != space)
        return nullptr;
    return profile;
}

ProfilePtr OpenRgbProfile(const QByteArray &icc)
{
    return OpenProfile(icc, cmsSigRgbData);
}

// What Little CMS reads from each 32-bit pixel for `samples`, and the colour space a profile
// for them describes. Grey pixels are read from their blue byte, the other three skipped;
// CMYK bytes in the order the JPEG stores them.
struct SampleLayout {
    cmsUInt32Number format;
    cmsColorSpaceSignature space;
};

SampleLayout LayoutOf(LoadedPicture::Samples samples)
{
    switch (samples) {
    case LoadedPicture::Samples::Grey:
        return {COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3), cmsSigGrayData};
    case LoadedPicture::Samples::Cmyk: return {TYPE_CMYK_8, cmsSigCmykData};
    case LoadedPicture::Samples::CmykInverted: return {TYPE_CMYK_8_REV, cmsSigCmykData};
    case LoadedPicture::Samples::Rgb: break;
    }
    return {TYPE_BGRA_8, cmsSigRgbData};
}

bool IsCmyk(LoadedPicture::Samples samples)
{
    return samples == LoadedPicture::Samples::Cmyk || samples == LoadedPicture::Samples::CmykInverted;
}

// The name shown for a profile's space: profiles of sRGB go by many descriptions ("sRGB
// IEC61966-2.1", "sRGB built-in"), and a picture without a profile is shown as "sRGB" too, so
// they all say that.
QString ShownName(const QString &description)
{
    return description.startsWith(QLatin1String("sRGB"), Qt::CaseInsensitive) && !description.contains(QLatin1Char('('))
               ? QStringLiteral("sRGB")
               : description;
}

// CMYK ink values turned into RGB by the plain formula (each ink takes away its colour, black
// all three), for when no CMYK profile at all can be had.
void CmykByFormula(QImage &image, bool inverted)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto *b = reinterpret_cast<const uchar *>(&px[x]);
            int c = b[0], m = b[1], yy = b[2], k = b[3];
            if (!inverted) {
                c = 255 - c; m = 255 - m; yy = 255 - yy; k = 255 - k;
            }
            px[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
        }
    }
}

QString Description(void *profile)
{
    wchar_t text[256] = {};
    if (cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text, sizeof text / sizeof text[0]) == 0)
        return QString();
    return QString::fromWCharArray(text).trimmed();
}

} // namespace

struct ColourConverter::Transform {
    cmsHTRANSFORM handle = nullptr;
    QString description;
    ~Transform() { cmsDeleteTransform(handle); }
};

ColourConverter::ColourConverter()
{
    cmsSetLogErrorHandler(IgnoreLcmsError);
}

ColourConverter::~ColourConverter() = default;

QString ColourConverter::describe(const QByteArray &icc)
{
    const ProfilePtr profile = OpenRgbProfile(icc);
    return profile ? Description(profile.get()) : QString();
}

std::shared_ptr<const ColourConverter::Transform> ColourConverter::transformFor(const QByteArray &icc,
                                                                               LoadedPicture::Samples samples)
{
    const SampleLayout layout = LayoutOf(samples);
    const QByteArray key = icc + QByteArray::number(static_cast<int>(samples));
    {
        const QMutexLocker lock(&m_mutex);
        const auto known = m_transforms.constFind(key);
        if (known != m_transforms.constEnd())
            return known.value();
    }
    // Built outside the lock: two threads meeting a new profile at once each build one and
    // the second is dropped, which costs less than holding every decode up behind the build.
    std::shared_ptr<Transform> built;
    if (const ProfilePtr source = OpenProfile(icc, layout.space)) {
        const ProfilePtr srgb(cmsCreate_sRGBProfile());
        // Relative colorimetric: every colour sRGB can show comes out exactly as the file
        // meant it, and only colours beyond sRGB (a P3 red) move to the nearest it has, which
        // is what a photo's own colours need; the perceptual tables that would squeeze the
        // whole gamut instead are missing from the matrix profiles phones and cameras embed.
        // Black point compensation maps the source's black to sRGB's, so that profiles
        // whose black is not zero neither wash out nor block up the shadows. No cache: the
        // transform is shared by threads, and Little CMS's one-pixel cache is not.
        // Only RGB pictures carry an alpha channel to copy; grey and CMYK ones are opaque and
        // get theirs set afterwards.
        const cmsUInt32Number alpha = samples == LoadedPicture::Samples::Rgb ? cmsFLAGS_COPY_ALPHA : 0;
        cmsHTRANSFORM handle = srgb ? cmsCreateTransform(source.get(), layout.format, srgb.get(), TYPE_BGRA_8,
                                                         INTENT_RELATIVE_COLORIMETRIC,
                                                         cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE | alpha)
                                    : nullptr;
        if (handle) {
            built = std::make_shared<Transform>();
            built->handle = handle;
            built->description = ShownName(Description(source.get()));
            if (built->description.isEmpty())
                built->description = QStringLiteral("ICC");
        }
    }
    const QMutexLocker lock(&m_mutex);
    if (m_transforms.size() >= kMostTransformsKept)
        m_transforms.clear();
    const auto known = m_transforms.constFind(key);
    if (known != m_transforms.constEnd())
        return known.value();
    m_transforms.insert(key, built);
    return built;
}

QString ColourConverter::toSrgb(QImage &image, const QByteArray &icc, LoadedPicture::Samples samples)
{
    if (image.isNull())
        return QString();
    std::shared_ptr<const Transform> transform = icc.isEmpty() ? nullptr : transformFor(icc, samples);
    // CMYK values are no colours until a profile says what they print as: without a usable one
    // of the file's own, the standard press profile stands in.
    if (!transform && IsCmyk(samples) && !DefaultCmykProfile().isEmpty())
        transform = transformFor(DefaultCmykProfile(), samples);
    if (!transform) {
        if (IsCmyk(samples))
            CmykByFormula(image, samples == LoadedPicture::Samples::CmykInverted);
        return QString();
    }
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    // 0xAARRGGBB words: blue, green, red and alpha bytes on this little-endian machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pixels are handed to Little CMS as BGRA bytes");
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        cmsDoTransform(transform->handle, row, row, static_cast<cmsUInt32Number>(w));
        if (samples != LoadedPicture::Samples::Rgb) {
            auto *px = reinterpret_cast<QRgb *>(row);
            for (int x = 0; x < w; ++x)
                px[x] |= 0xff000000u;
        }
    }
    return transform->description;
}

} // namespace milfolio
