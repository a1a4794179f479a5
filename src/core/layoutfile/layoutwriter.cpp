#include "layoutfile/layoutwriter.h"

#include "files/systempath.h"
#include "layoutfile/checkedsavefile.h"
#include "layoutfile/colortext.h"
#include "layoutfile/headmarktext.h"
#include "layoutfile/inifile.h"
#include "layoutfile/layoutkeys.h"
#include "layoutfile/linebreaks.h"
#include "layoutfile/printsizetext.h"
#include "layoutfile/regularfile.h"
#include "layoutfile/stackingordertext.h"
#include "page/pagemodel.h"
#include "slots/picturecrop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace milfolio {

namespace {

// Whether `name` is what a save of the layout named `layoutName` leaves behind when the program
// ends in the middle of it: the layout's name, a dot and the six random letters or digits the
// save's temporary file gets ("page.ini.aZ3kQx"). Six lower-case letters are taken for a name
// a person gave ("page.ini.backup") and left alone; a random name is rarely all lower case.
bool IsSaveLeftover(const QString &name, const QString &layoutName)
{
    if (name.size() != layoutName.size() + 7 || !name.startsWith(layoutName) || name.at(layoutName.size()) != QLatin1Char('.'))
        return false;
    bool random = false;
    for (const QChar c : QStringView(name).right(6)) {
        const bool lower = c >= QLatin1Char('a') && c <= QLatin1Char('z');
        const bool other = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!lower && !other)
            return false;
        random = random || other;
    }
    return random;
}

// Removes the temporary files that saves of the layout at `path` cut short by a crash left
// beside it; only plain files, never a link or a folder.
void RemoveSaveLeftovers(const QString &path)
{
    const QFileInfo layout(path);
    const QString layoutName = layout.fileName();
    // The layout's name may hold characters a name filter would take for wildcards, so every
    // name is looked at (names only: cheap even in a folder of thousands of photos).
    const QDir folder = layout.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (IsSaveLeftover(name, layoutName))
            QFile::remove(folder.filePath(name));
    }
}

// `path` as a layout stores it: absolute and clean ("/home/u/trip/IMG_1.jpg", never
// "./IMG_1.jpg" or "trip/../trip/IMG_1.jpg"). A relative name means something only from the
// folder the program was started in; the layout is opened from anywhere (the file manager,
// an export run from another folder), and moved pictures are found again by comparing their
// folders with the layout's own stored path. Links are kept as the user named them. A drive
// path of Windows ("C:\Photos\a.jpg") is full already and stays as it is.
QString FullPath(const QString &path)
{
    const bool drivePath = path.size() >= 3 && path.at(0).unicode() < 0x80 && path.at(0).isLetter()
                           && path.at(1) == QLatin1Char(':')
                           && (path.at(2) == QLatin1Char('\\') || path.at(2) == QLatin1Char('/'));
    if (path.isEmpty() || drivePath)
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The text of the parts of `path` whose names are not UTF-8 but CP932 (pictures from a Windows
// archive), each read as CP932: written in a CP932 layout they are the very bytes of the name,
// and reading finds the file in that spelling again. False when some such part is not CP932
// either (no layout text gives its bytes back).
bool PathAsText(const QString &path, QString &text)
{
    if (!HasSystemBytes(path)) {
        text = path;
        return true;
    }
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &part : parts) {
        QString decoded;
        if (!HasSystemBytes(part))
            continue;
        if (!DecodeCp932Exactly(SystemPath(part), decoded))
            return false;
        part = decoded;
    }
    text = parts.join(QLatin1Char('/'));
    return true;
}

} // namespace

bool LayoutWriter::HasContents(const PageModel &model)
{
    for (const SlotProperties &slot : model.Slots) {
        if (!slot.FileName.isEmpty())
            return true;
    }
    for (const Comment &c : model.Comments) {
        if (!c.Text.isEmpty())
            return true;
    }
    return false;
}

void LayoutWriter::write(IniFile &ini, const PageModel &model, bool withContents, const QString &layoutPath)
{
    using namespace layoutkeys;
    ini.writeString(kLayout, kFile, withContents ? FullPath(layoutPath) : QString());

    ini.writeInteger(kScreen, kWidth, model.pageWidth());
    ini.writeInteger(kScreen, kHeight, model.pageHeight());

    const PageFont &f = model.Font;
    ini.writeInteger(kFont, kCharSet, f.charset);
    ini.writeString(kFont, kColor, ColorToText(f.color));
    ini.writeString(kFont, kName, f.name);
    ini.writeInteger(kFont, kPitch, f.pitch);
    ini.writeInteger(kFont, kSize, f.size);
    ini.writeInteger(kFont, kStyle, f.style);
    ini.writeInteger(kFont, kFontsizeAtFontset, model.FontsizeAtFontset);
    ini.writeInteger(kFont, kWidthAtFontset, model.WidthAtFontset);
    ini.writeInteger(kFont, kLineSpacing, model.LineSpacingMm);

    const ViewOptions &o = model.Options;
    for (const auto &[key, value] : {std::pair{kArrangeSix, o.arrangeSix}, {kArrangeTwentyFour, o.arrangeTwentyFour}, {kShowEmptyFrames, o.showEmptyFrames}, {kGrid, o.grid},
                                     {kFollowAspect, o.followAspect}, {kShowTitles, o.showTitles}, {kBorders, o.borders}, {kGrid1mm, o.grid1mm},
                                     {kUpright, o.upright}, {kFitPortraits, o.fitPortraits}})
        ini.writeInteger(kView, key, value ? 1 : 0);
    ini.writeString(kView, kOrder, StackingOrderToText(model.stackingOrder()));
    // Keys only this program reads, written where they differ from their absence, or to
    // overwrite an earlier value.
    const auto writeIfNeeded = [&ini](const QString &section, const QString &key, int value, int absent) {
        const QString missing = QStringLiteral("\x01"); // no value a file can hold
        if (value != absent || ini.readString(section, key, missing) != missing)
            ini.writeInteger(section, key, value);
    };
    const auto writeTextIfNeeded = [&ini](const QString &section, const QString &key, const QString &value) {
        const QString missing = QStringLiteral("\x01");
        if (!value.isEmpty() || ini.readString(section, key, missing) != missing)
            ini.writeString(section, key, value);
    };
    writeIfNeeded(kView, kCutMarks, o.cutMarks ? 1 : 0, 0);
    const QString missing = QStringLiteral("\x01");
    if (!o.paper.isA4() || ini.readString(kView, kPaper, missing) != missing)
        ini.writeString(kView, kPaper, o.paper.keyword);

    for (int i = 0; i < kSlotCount; ++i) {
        const QString section = IndexSection(i);
        const SlotFrame &frame = model.Frames[i];
        ini.writeInteger(section, kLeft, frame.Left);
        ini.writeInteger(section, kTop, frame.Top);
        ini.writeInteger(section, kWidth, frame.Width);
        ini.writeInteger(section, kHeight, frame.Height);
        const SlotProperties &slot = model.Slots[i];
        const bool carry = withContents && !slot.FileName.isEmpty();
        // A name without CP932 text (refused by a save, see StorablePictureName) keeps its
        // carried bytes: a CP932 file writes them as they are, which is the most a recovery
        // file can keep of it.
        QString stored;
        if (carry && !PathAsText(FullPath(slot.FileName), stored))
            stored = FullPath(slot.FileName);
        ini.writeText(section, kPictureName, stored);
        ini.writeText(section, kPictureTitle, carry ? slot.Title : QString());
        writeIfNeeded(section, kFill, frame.Fill ? 1 : 0, 0);
        writeIfNeeded(section, kCropX, carry ? slot.CropX : kCropCentre, kCropCentre);
        writeIfNeeded(section, kCropY, carry ? slot.CropY : kCropCentre, kCropCentre);
        writeIfNeeded(section, kTurns, carry ? slot.Turns : 0, 0);
        // Written like the keys above: where there is a print size, or over an earlier one.
        const QString printSize = frame.hasPrintSize() ? PrintSizeToText(frame.PrintWidthMm, frame.PrintHeightMm)
                                                       : QString();
        if (!printSize.isEmpty() || !ini.readString(section, kPrintSize, QString()).isEmpty())
            ini.writeString(section, kPrintSize, printSize);
        writeIfNeeded(section, kZoom, carry ? slot.Zoom : kZoomNone, kZoomNone);
        writeTextIfNeeded(section, kRule, frame.Rule);
        const bool marked = carry && slot.headMarked();
        writeTextIfNeeded(section, kCrown, marked ? HeadMarkText(slot.Crown) : QString());
        writeTextIfNeeded(section, kChin, marked ? HeadMarkText(slot.Chin) : QString());
    }

    for (int n = 0; n < kCommentCount; ++n) {
        const QString section = CommentSection(n);
        const Comment &c = model.Comments[n];
        ini.writeInteger(section, kAnchor, c.Anchor);
        ini.writeInteger(section, kLeft, c.Left);
        ini.writeInteger(section, kTop, c.Top);
        ini.writeInteger(section, kWidth, c.Width);
        ini.writeInteger(section, kHeight, c.Height);
        QString text;
        if (!c.Text.isEmpty())
            text = withContents ? EncodeLineBreaks(c.Text) : CommentPlaceholder(n);
        ini.writeText(section, kText, text);
    }
}

bool LayoutWriter::StorablePictureName(const QString &path)
{
    QString text;
    return !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n')) && PathAsText(path, text);
}

QString LayoutWriter::UnstorablePictureName(const PageModel &model)
{
    for (const SlotProperties &slot : model.Slots) {
        if (!StorablePictureName(slot.FileName))
            return slot.FileName;
    }
    return QString();
}

QString LayoutWriter::save(const QString &path, const PageModel &model, bool withContents,
                          const WriteBytes &writeBytes)
{
    const QString refused = QCoreApplication::translate("milfolio::LayoutWriter", "%1 に書き込めません").arg(path);
    // A line break in a picture's name would end its line in the file: the layout would come
    // back with another name (or a broken section), so it is not written at all.
    const QString unstorable = withContents ? UnstorablePictureName(model) : QString();
    if (!unstorable.isEmpty() && HasSystemBytes(unstorable) && !unstorable.contains(QLatin1Char('\r'))
        && !unstorable.contains(QLatin1Char('\n')))
        return QCoreApplication::translate("milfolio::LayoutWriter",
                                           "画像ファイル名が UTF-8 でも CP932 でもないため、レイアウトファイルに保存できません。\n%1")
            .arg(ShownPath(unstorable));
    if (!unstorable.isEmpty())
        return QCoreApplication::translate("milfolio::LayoutWriter",
                                           "画像ファイル名に改行が含まれているため、レイアウトファイルに保存できません。\n%1")
            .arg(ShownPath(unstorable));
    IniFile ini;
    // The old file's other sections and keys must survive, so one we cannot read is not
    // overwritten either; nor is anything that is no regular file (a device, a FIFO, or a
    // link to one: never read, and never replaced by a layout) or too big to be a layout.
    QByteArray old;
    switch (ReadRegularFile(path, kLayoutFileLimit, old)) {
    case FileReadStatus::Read:
        ini = IniFile::fromBytes(old);
        break;
    case FileReadStatus::Missing:
        break;
    case FileReadStatus::NotRegular:
        if (QFileInfo(path).isDir())
            return refused;
        return QCoreApplication::translate("milfolio::LayoutWriter", "%1 に書き込めません。通常のファイルではありません。")
            .arg(path);
    case FileReadStatus::TooLarge:
        return QCoreApplication::translate("milfolio::LayoutWriter",
                                           "%1 に書き込めません。レイアウトファイルとしては大きすぎます（%2 MB まで）。")
            .arg(path)
            .arg(kLayoutFileLimit / (1024 * 1024));
    case FileReadStatus::Unreadable:
        return refused;
    }
    write(ini, model, withContents, path);

    // Written whole or not at all: a disk that fills half-way refuses the commit.
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refused;
    const QByteArray bytes = ini.toBytes();
    const qint64 written = writeBytes ? writeBytes(file, bytes) : file.write(bytes);
    // Without a commit the new file is thrown away and the old one stays as it was.
    if (written != bytes.size() || !file.commit())
        return refused;
    RemoveSaveLeftovers(path);
    return QString();
}

} // namespace milfolio
