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

ProfilePtr OpenRgbProfile(const QByteArray &icc)
{
    if (icc.size() < 132 || icc.size() > ColourConverter::kMaxProfileBytes)
        return nullptr;
    // A profile that claims more bytes than it has was cut short, or lies about itself.
    const auto *head = reinterpret_cast<const uchar *>(icc.constData());
    const quint32 claimed = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3];
    if (claimed < 132 || claimed > static_cast<quint32>(icc.size()) || !ProfileCountsFitItsBytes(icc))
        return nullptr;
    ProfilePtr profile(cmsOpenProfileFromMem(icc.constData(), static_cast<cmsUInt32Number>(icc.size())));
    if (!profile || cmsGetColorSpace(profile.get()) != cmsSigRgbData)
        return nullptr;
    return profile;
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

std::shared_ptr<const ColourConverter::Transform> ColourConverter::transformFor(const QByteArray &icc)
{
    {
        const QMutexLocker lock(&m_mutex);
        const auto known = m_transforms.constFind(icc);
        if (known != m_transforms.constEnd())
            return known.value();
    }
    // Built outside the lock: two threads meeting a new profile at once each build one and
    // the second is dropped, which costs less than holding every decode up behind the build.
    std::shared_ptr<Transform> built;
    if (const ProfilePtr source = OpenRgbProfile(icc)) {
        const ProfilePtr srgb(cmsCreate_sRGBProfile());
        // Relative colorimetric: every colour sRGB can show comes out exactly as the file
        // meant it, and only colours beyond sRGB (a P3 red) move to the nearest it has, which
        // is what a photo's own colours need; the perceptual tables that would squeeze the
        // whole gamut instead are missing from the matrix profiles phones and cameras embed.
        // Black point compensation maps the source's black to sRGB's, so that profiles
        // whose black is not zero neither wash out nor block up the shadows. No cache: the
        // transform is shared by threads, and Little CMS's one-pixel cache is not.
        cmsHTRANSFORM handle = srgb ? cmsCreateTransform(source.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8,
                                                         INTENT_RELATIVE_COLORIMETRIC,
                                                         cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE
                                                             | cmsFLAGS_COPY_ALPHA)
                                    : nullptr;
        if (handle) {
            built = std::make_shared<Transform>();
            built->handle = handle;
            built->description = Description(source.get());
            if (built->description.isEmpty())
                built->description = QStringLiteral("ICC");
        }
    }
    const QMutexLocker lock(&m_mutex);
    if (m_transforms.size() >= kMostTransformsKept)
        m_transforms.clear();
    const auto known = m_transforms.constFind(icc);
    if (known != m_transforms.constEnd())
        return known.value();
    m_transforms.insert(icc, built);
    return built;
}

QString ColourConverter::toSrgb(QImage &image, const QByteArray &icc)
{
    if (icc.isEmpty() || image.isNull())
        return QString();
    const std::shared_ptr<const Transform> transform = transformFor(icc);
    if (!transform)
        return QString();
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    // 0xAARRGGBB words: blue, green, red and alpha bytes on this little-endian machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pixels are handed to Little CMS as BGRA bytes");
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        cmsDoTransform(transform->handle, row, row, static_cast<cmsUInt32Number>(w));
    }
    return transform->description;
}

} // namespace milfolio
