#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include "pictures/pictureloader.h"

#include <memory>

namespace milfolio {

// Converts decoded pictures from the colour space their file names into sRGB, the space the
// screen, PNG and PDF take pixels to be in, with Little CMS. One transform is built for each
// distinct profile and shared by every decode thread.
class ColourConverter {
public:
    // The largest embedded profile read; anything bigger is taken for damage.
    static constexpr qsizetype kMaxProfileBytes = 4 * 1024 * 1024;

    ColourConverter();
    ~ColourConverter();
    ColourConverter(const ColourConverter &) = delete;
    ColourConverter &operator=(const ColourConverter &) = delete;

    // Turns the pixels of `image` (any format; it comes back as Format_RGB32, or
    // Format_ARGB32 when it has an alpha channel) from the colours of ICC profile `icc` into
    // sRGB and returns the profile's description ("sRGB" for any profile that names itself
    // sRGB). `samples` says what the pixels hold: RGB and grey pictures take a profile of
    // their own kind, and an empty, damaged, oversized or other profile changes nothing and
    // returns an empty text (the picture is shown as sRGB). CMYK pixels always come back as
    // RGB: through `icc` when it is a usable CMYK profile, else through the standard CMYK
    // profile (DefaultCmykProfile()), else by the plain ink formula.
    QString toSrgb(QImage &image, const QByteArray &icc,
                   LoadedPicture::Samples samples = LoadedPicture::Samples::Rgb);

    // The description of ICC profile `icc` ("Display P3", "Adobe RGB (1998)"); empty when it
    // cannot be read as an RGB profile.
    static QString describe(const QByteArray &icc);

private:
    struct Transform;
    std::shared_ptr<const Transform> transformFor(const QByteArray &icc, LoadedPicture::Samples samples);

    QMutex m_mutex;
    // By profile bytes and samples; null: unusable.
    QHash<QByteArray, std::shared_ptr<const Transform>> m_transforms;
};

} // namespace milfolio
