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

// What a file's first bytes say it is; TIFF is told apart because camera raw files are
// TIFF too.
enum class Signature { None, Jpeg, QtImage, Tiff, Heif, Raw };

Signature SignatureOf(const QByteArray &head)
{
    const auto at = [&](int offset, const char *bytes, int n) {
        return head.size() >= offset + n && head.mid(offset, n) == QByteArray::fromRawData(bytes, n);
    };
    if (at(0, "\xff\xd8\xff", 3))
        return Signature::Jpeg;
    if (at(0, "\x89PNG\r\n\x1a\n", 8) || at(0, "GIF87a", 6) || at(0, "GIF89a", 6) || at(0, "BM", 2)
        || (at(0, "RIFF", 4) && at(8, "WEBP", 4)))
        return Signature::QtImage;
    // Raw formats with signatures of their own (Olympus and Panasonic ones start like TIFF).
    if (at(0, "FUJIFILMCCD-RAW", 15) || at(0, "IIRO", 4) || at(0, "IIRS", 4) || at(0, "MMOR", 4)
        || at(0, "IIU\0", 4) || at(0, "FOVb", 4) || at(0, "\0MRM", 4) || at(6, "HEAPCCDR", 8))
        return Signature::Raw;
    if (at(0, "II*\0", 4) || at(0, "MM\0*", 4) || at(0, "II+\0", 4) || at(0, "MM\0+", 4))
        return Signature::Tiff;
    if (at(4, "ftyp", 4)) {
        if (at(8, "crx ", 4))
            return Signature::Raw; // Canon CR3
        for (const char *brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1", "avif", "avis"})
            if (at(8, brand, 4))
                return Signature::Heif;
    }
    return Signature::None;
}

} // namespace

PictureFormat PictureFormatOfContent(const QString &path, const QByteArray &head)
{
    const PictureFormat named = PictureFormatOf(path);
    if (named == PictureFormat::Unknown)
        return named;
    switch (SignatureOf(head)) {
    case Signature::None:
        // Damaged or unfamiliar data goes where its name says, to be reported by that decoder.
        return named;
    case Signature::Jpeg:
        return PictureFormat::Jpeg;
    case Signature::QtImage:
        return PictureFormat::Qt;
    case Signature::Tiff:
        // Most camera raw formats are TIFF files; a TIFF under any other name is Qt's.
        return named == PictureFormat::Raw ? named : PictureFormat::Qt;
    case Signature::Heif:
        return PictureFormat::Heif;
    case Signature::Raw:
        return PictureFormat::Raw;
    }
    return named;
}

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
