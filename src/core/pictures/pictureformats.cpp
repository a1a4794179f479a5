#include "pictures/pictureformats.h"

#include "pictures/pathnames.h"

namespace milfolio {

namespace {

struct Extension {
    const char *name;
    PictureFormat format;
    bool offered; // listed in the open dialog's filter
};

// One table decides both what a file goes to and what the dialogs and folder scans offer.
// Icons are read when named (a layout may hold one) but not offered among the photographs.
const Extension kExtensions[] = {
    {"jpg", PictureFormat::Jpeg, true},
    {"jpeg", PictureFormat::Jpeg, true},
    {"bmp", PictureFormat::Qt, true},
    {"png", PictureFormat::Qt, true},
    {"tif", PictureFormat::Qt, true},
    {"tiff", PictureFormat::Qt, true},
    {"webp", PictureFormat::Qt, true},
    {"heic", PictureFormat::Heif, true},
    {"heif", PictureFormat::Heif, true},
    {"hif", PictureFormat::Heif, true},
    {"avif", PictureFormat::Heif, true},
    {"dng", PictureFormat::Raw, true},
    {"cr2", PictureFormat::Raw, true},
    {"cr3", PictureFormat::Raw, true},
    {"crw", PictureFormat::Raw, true},
    {"nef", PictureFormat::Raw, true},
    {"nrw", PictureFormat::Raw, true},
    {"arw", PictureFormat::Raw, true},
    {"srf", PictureFormat::Raw, true},
    {"sr2", PictureFormat::Raw, true},
    {"raf", PictureFormat::Raw, true},
    {"orf", PictureFormat::Raw, true},
    {"rw2", PictureFormat::Raw, true},
    {"pef", PictureFormat::Raw, true},
    {"srw", PictureFormat::Raw, true},
    {"3fr", PictureFormat::Raw, true},
    {"erf", PictureFormat::Raw, true},
    {"kdc", PictureFormat::Raw, true},
    {"mrw", PictureFormat::Raw, true},
    {"x3f", PictureFormat::Raw, true},
    {"ico", PictureFormat::Qt, false},
};

} // namespace

PictureFormat PictureFormatOf(const QString &path)
{
    const QString ext = ExtensionOf(path);
    if (ext.isEmpty())
        return PictureFormat::Unknown;
    for (const Extension &known : kExtensions) {
        if (ext.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return known.format;
    }
    return PictureFormat::Unknown;
}

bool IsReadablePicture(const QString &path)
{
    return PictureFormatOf(path) != PictureFormat::Unknown;
}

const QStringList &ReadablePictureExtensions()
{
    static const QStringList list = [] {
        QStringList out;
        for (const Extension &known : kExtensions)
            out.append(QString::fromLatin1(known.name));
        return out;
    }();
    return list;
}

QString ReadablePicturePatterns()
{
    QStringList patterns;
    for (const Extension &known : kExtensions) {
        if (known.offered)
            patterns.append(QStringLiteral("*.") + QLatin1String(known.name));
    }
    return patterns.join(QLatin1Char(' '));
}

} // namespace milfolio
