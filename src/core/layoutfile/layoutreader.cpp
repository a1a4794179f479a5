#include "layoutfile/layoutreader.h"

#include "files/systempath.h"
#include "layoutfile/colortext.h"
#include "layoutfile/headmarktext.h"
#include "layoutfile/layoutkeys.h"
#include "layoutfile/linebreaks.h"
#include "layoutfile/printsizetext.h"
#include "layoutfile/regularfile.h"
#include "layoutfile/stackingordertext.h"
#include "page/pagemodel.h"
#include "printsizes/idphotorule.h"
#include "slots/picturecrop.h"

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>

namespace milfolio {

namespace {

using namespace layoutkeys;

constexpr int kDefaultPageWidth = 630;
// Far beyond any page (the widest is a few thousand pixels), small enough that sums and
// products of geometry stay well inside int.
constexpr int kGeometryLimit = 1000000;
// A font size in points beyond which nothing sensible can be drawn.
constexpr int kFontSizeLimit = 2000;
// Any spacing the line-spacing command accepts (placement keeps huge ones off the page), so
// that a saved page opens with the spacing it was saved with.
constexpr int kLineSpacingLimit = INT_MAX; // mm

int Clamp(int v, int limit)
{
    return std::clamp(v, -limit, limit);
}

} // namespace

LayoutReader LayoutReader::fromFile(const QString &path)
{
    QByteArray bytes;
    if (ReadRegularFile(path, kLayoutFileLimit, bytes) != FileReadStatus::Read)
        return LayoutReader(IniFile());
    return LayoutReader(IniFile::fromBytes(bytes));
}

bool LayoutReader::isLayout() const
{
    for (const QString &section : {kLayout, kScreen, kFont, kView}) {
        if (m_ini.hasSection(section))
            return true;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_ini.hasSection(IndexSection(i)))
            return true;
    }
    for (int n = 0; n < kCommentCount; ++n) {
        if (m_ini.hasSection(CommentSection(n)))
            return true;
    }
    return false;
}

QString LayoutReader::storedLayoutPath() const
{
    return m_ini.readString(kLayout, kFile, QString());
}

int LayoutReader::storedPageWidth() const
{
    const int w = m_ini.readInteger(kScreen, kWidth, kDefaultPageWidth);
    return w > 0 ? w : kDefaultPageWidth;
}

QStringList LayoutReader::picturePaths(const QString &currentLayoutPath, const PathExists &exists) const
{
    QStringList paths;
    const QString stored = storedLayoutPath();
    if (stored.isEmpty())
        return paths;
    for (int i = 0; i < kSlotCount; ++i) {
        const QString found =
            ResolvePicturePath(stored, m_ini.readString(IndexSection(i), kPictureName, QString()), currentLayoutPath, exists);
        if (!found.isEmpty())
            paths << found;
    }
    return paths;
}

int LayoutReader::geometry(const QString &section, const QString &key) const
{
    return Clamp(m_ini.readInteger(section, key, 0), kGeometryLimit);
}

bool LayoutReader::rescale(const PageModel &model, float &ratio) const
{
    const int stored = storedPageWidth();
    ratio = static_cast<float>(static_cast<double>(model.pageWidth()) / stored);
    return model.pageWidth() != stored;
}

PicturesNotLoaded LayoutReader::applyPage(PageModel &model, bool withContents, const QString &currentLayoutPath,
                                    const PathExists &exists,
                                    const std::function<void(int n, int total)> &progress) const
{
    // The font: the keys the file has, defaults for the others; the colour value is kept as
    // stored, so a system colour stays a system colour.
    PageFont font;
    font.charset = m_ini.readInteger(kFont, kCharSet, 128) & 0xFF;
    font.color = TextToColor(m_ini.readString(kFont, kColor, QStringLiteral("clWindowText"))).value_or(clWindowText);
    font.name = m_ini.readString(kFont, kName, QStringLiteral("ＭＳ Ｐゴシック"));
    font.pitch = m_ini.readInteger(kFont, kPitch, 0) & 0xFF;
    font.size = Clamp(m_ini.readInteger(kFont, kSize, 9), kFontSizeLimit);
    font.style = m_ini.readInteger(kFont, kStyle, 0) & 0xFF;
    model.Font = font;
    model.FontsizeAtFontset = Clamp(m_ini.readInteger(kFont, kFontsizeAtFontset, font.size), kFontSizeLimit);
    const int widthAtFontset = m_ini.readInteger(kFont, kWidthAtFontset, model.pageWidth());
    model.WidthAtFontset = widthAtFontset > 0 ? widthAtFontset : model.pageWidth();
    // The size the font had at the width it was chosen at, brought to this page's width.
    const long long size = static_cast<long long>(model.pageWidth()) * model.FontsizeAtFontset / model.WidthAtFontset;
    model.Font.size = static_cast<int>(std::clamp<long long>(size, -kFontSizeLimit, kFontSizeLimit));

    model.LineSpacingMm = Clamp(m_ini.readInteger(kFont, kLineSpacing, 5), kLineSpacingLimit);

    ViewOptions &o = model.Options;
    for (auto &[key, option] : {std::pair<const QString &, bool &>{kArrangeSix, o.arrangeSix}, {kArrangeTwentyFour, o.arrangeTwentyFour}, {kShowEmptyFrames, o.showEmptyFrames},
                                {kGrid, o.grid}, {kFollowAspect, o.followAspect}, {kShowTitles, o.showTitles}, {kBorders, o.borders},
                                {kGrid1mm, o.grid1mm}})
        option = m_ini.readInteger(kView, key, 0) != 0;
    o.fitPortraits = m_ini.readInteger(kView, kFitPortraits, 0) != 0;
    o.cutMarks = m_ini.readInteger(kView, kCutMarks, 0) != 0;
    o.paper = ParsePaper(m_ini.readString(kView, kPaper, QString())).value_or(A4Paper());
    // Photo orientation: files of the Windows original have no such key and open with it on.
    const bool exif = m_ini.readInteger(kView, kUpright, 1) != 0;
    if (exif != o.upright) {
        o.upright = exif;
        // Pictures that stay on the page are decoded again in the new orientation.
        if (!withContents)
            model.reloadPictures();
    }

    float ratio = 1.0f;
    const bool scale = rescale(model, ratio);
    const QString stored = storedLayoutPath();
    // Frames first; then the pictures, decoded several at once and placed slot by slot.
    std::array<QString, kSlotCount> missing; // stored names of pictures not loaded, per slot
    std::array<QString, kSlotCount> errors;  // why a picture that is there was not loaded
    std::array<QString, kSlotCount> titles;
    std::vector<PictureRequest> requests;
    for (int i = 0; i < kSlotCount; ++i) {
        const QString section = IndexSection(i);
        model.setFrameGeometry(i, geometry(section, kLeft), geometry(section, kTop), geometry(section, kWidth),
                               geometry(section, kHeight));
        model.Frames[i].Fill = m_ini.readInteger(section, kFill, 0) != 0;
        const std::optional<QSizeF> print = PrintSizeFromText(m_ini.readString(section, kPrintSize, QString()));
        model.Frames[i].PrintWidthMm = print ? print->width() : 0;
        model.Frames[i].PrintHeightMm = print ? print->height() : 0;
        // Only a rule the program knows: guides for anything else could not be drawn.
        const QString rule = m_ini.readString(section, kRule, QString());
        model.Frames[i].Rule = IdPhotoRuleNamed(rule) ? rule.trimmed().toLower() : QString();
        if (withContents) {
            const QString name = m_ini.readString(section, kPictureName, QString());
            titles[i] = m_ini.readString(section, kPictureTitle, QString());
            const QString found = ResolvePicturePath(stored, name, currentLayoutPath, exists);
            if (!found.isEmpty()) {
                requests.push_back(PictureRequest{found, i});
                missing[i] = ShownPath(StoredFileName(name)); // until it has loaded
            } else if (!name.isEmpty()) {
                missing[i] = ShownPath(StoredFileName(name));
            }
        }
    }
    // A picture that is there but cannot be decoded is reported with the missing ones; the
    // rest of the layout is still applied.
    const int total = static_cast<int>(requests.size());
    const auto before = [&](int k) {
        if (progress)
            progress(k + 1, total);
    };
    model.loadPictures(requests, before, [&](int k, const LoadOutcome &outcome) {
        const int i = requests[static_cast<size_t>(k)].slot;
        if (outcome.status == LoadOutcome::Loaded) {
            model.Slots[i].Title = titles[i];
            const QString section = IndexSection(i);
            model.Slots[i].CropX = std::clamp(m_ini.readInteger(section, kCropX, kCropCentre), 0, kCropEnd);
            model.Slots[i].CropY = std::clamp(m_ini.readInteger(section, kCropY, kCropCentre), 0, kCropEnd);
            model.Slots[i].Turns = ((m_ini.readInteger(section, kTurns, 0) % 4) + 4) % 4;
            model.Slots[i].Zoom = ClampedZoom(m_ini.readInteger(section, kZoom, kZoomNone));
            const std::optional<QPointF> crown = HeadMarkFromText(m_ini.readString(section, kCrown, QString()));
            const std::optional<QPointF> chin = HeadMarkFromText(m_ini.readString(section, kChin, QString()));
            if (crown && chin) {
                model.Slots[i].Crown = *crown;
                model.Slots[i].Chin = *chin;
            }
            missing[i].clear();
        } else {
            errors[i] = outcome.error;
        }
        return true;
    });
    // After the pictures, whose loading raised each one to the top.
    std::vector<int> slotOrder(kSlotCount);
    std::iota(slotOrder.begin(), slotOrder.end(), 0);
    model.setStackingOrder(StackingOrderFromText(m_ini.readString(kView, kOrder, QString())).value_or(slotOrder));

    PicturesNotLoaded notLoaded;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!missing[i].isEmpty()) {
            notLoaded.names << missing[i];
            if (errors[i].isEmpty())
                notLoaded.missing << missing[i];
            else
                notLoaded.unreadable << errors[i];
        }
        if (scale) {
            model.scaleFrame(i, ratio);
            SlotFrame &f = model.Frames[i];
            model.setFrameGeometry(i, Clamp(f.Left, kGeometryLimit), Clamp(f.Top, kGeometryLimit),
                                   Clamp(f.Width, kGeometryLimit), Clamp(f.Height, kGeometryLimit));
        }
    }
    return notLoaded;
}

void LayoutReader::applyComments(PageModel &model, bool withContents) const
{
    float ratio = 1.0f;
    const bool scale = rescale(model, ratio);
    for (int n = 0; n < kCommentCount; ++n) {
        const QString section = CommentSection(n);
        const QString text = m_ini.readString(section, kText, QString());
        // The used entries come first; the first one without text ends them.
        if (text.isEmpty())
            break;
        Comment &c = model.Comments[n];
        c.Anchor = m_ini.readInteger(section, kAnchor, 0);
        c.Left = geometry(section, kLeft);
        c.Top = geometry(section, kTop);
        c.Width = geometry(section, kWidth);
        c.Height = geometry(section, kHeight);
        if (withContents)
            c.Text = DecodeLineBreaks(text);
        else if (c.Text.isEmpty())
            c.Text = CommentPlaceholder(n);
        if (scale) {
            model.scaleComment(n, ratio);
            c.Left = Clamp(c.Left, kGeometryLimit);
            c.Top = Clamp(c.Top, kGeometryLimit);
        }
    }
}

} // namespace milfolio
