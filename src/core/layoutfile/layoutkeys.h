#pragma once

#include <QString>

// The section and key names of a layout file.
namespace milfolio::layoutkeys {

inline const QString kLayout = QStringLiteral("レイアウト");
inline const QString kFile = QStringLiteral("file");
// Ours alone, and written only into the layout files the index command puts beside its sheets
// (value 1): a later run replaces a file of a sheet's name only when it carries this key. The
// window's save keeps it like any key it does not write.
inline const QString kIndexSheet = QStringLiteral("indexsheet");

inline const QString kScreen = QStringLiteral("画面");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");

inline const QString kFont = QStringLiteral("フォント");
inline const QString kCharSet = QStringLiteral("CharSet");
inline const QString kColor = QStringLiteral("Color");
inline const QString kName = QStringLiteral("Name");
inline const QString kPitch = QStringLiteral("Pitch");
inline const QString kSize = QStringLiteral("Size");
inline const QString kStyle = QStringLiteral("Style");
inline const QString kFontsizeAtFontset = QStringLiteral("Fontsize_at_fontset");
inline const QString kWidthAtFontset = QStringLiteral("Width_at_fontset");
inline const QString kLineSpacing = QStringLiteral("改行量");

inline const QString kView = QStringLiteral("view");
inline const QString kArrangeSix = QStringLiteral("s__6");
inline const QString kArrangeTwentyFour = QStringLiteral("s_24");
inline const QString kShowEmptyFrames = QStringLiteral("kara");
inline const QString kGrid = QStringLiteral("grid");
inline const QString kFollowAspect = QStringLiteral("rate");
inline const QString kShowTitles = QStringLiteral("titl");
inline const QString kBorders = QStringLiteral("waku");
inline const QString kGrid1mm = QStringLiteral("1_mm");
// Not known to the Windows original, whose reader ignores it; missing means on.
inline const QString kUpright = QStringLiteral("exif");
// Also ours alone, after the original's keys: portrait pictures fitted into the preset cells
// (missing means off, so files of the original look as they did there) and the frames'
// drawing order, slot numbers bottom to top (missing means slot order).
inline const QString kFitPortraits = QStringLiteral("fit");
inline const QString kOrder = QStringLiteral("order");
// Ours too, written only where they differ from what a missing key means (so a page without
// exact-size prints saves as before): cut marks (missing: off), and per slot the frame that keeps
// its size with the picture cropped to cover it (missing: off), the crop in thousandths
// (missing: 500, centred) and the picture's quarter turns clockwise (missing: 0).
inline const QString kCutMarks = QStringLiteral("cut");
inline const QString kFill = QStringLiteral("fill");
inline const QString kCropX = QStringLiteral("cropx");
inline const QString kCropY = QStringLiteral("cropy");
inline const QString kTurns = QStringLiteral("turn");
// Ours: per slot the print size an exact-size arrangement gave the frame, "WxH" in mm (missing
// or empty: none), which the frame takes back whenever it fills.
inline const QString kPrintSize = QStringLiteral("print");
// Per slot, how far a filled frame enlarges its picture, thousandths (missing: 1000, just covering).
inline const QString kZoom = QStringLiteral("zoom");
// Per slot, the ID photo rule of the frame (its command-line keyword, missing: none) and the
// marks on the head, "x,y" in ten-thousandths of the picture's own width and height (missing:
// not marked).
inline const QString kRule = QStringLiteral("rule");
inline const QString kCrown = QStringLiteral("crown");
inline const QString kChin = QStringLiteral("chin");
// Ours as well: the paper the page is printed on, by its keyword ("L", "hagaki", "89x127"),
// written only for a paper other than A4 (missing or unknown: A4).
inline const QString kPaper = QStringLiteral("paper");

inline const QString kLeft = QStringLiteral("left");
inline const QString kTop = QStringLiteral("top");
inline const QString kPictureName = QStringLiteral("name");
inline const QString kPictureTitle = QStringLiteral("titl");
inline const QString kAnchor = QStringLiteral("anchor");
inline const QString kText = QStringLiteral("text");

// "index0" .. "index23": one section per slot.
inline QString IndexSection(int i) { return QStringLiteral("index") + QString::number(i); }
// "cmnt0" .. "cmnt23": one section per comment entry.
inline QString CommentSection(int n) { return QStringLiteral("cmnt") + QString::number(n); }
// The text a bare layout stores for used comment entry n: "コメント1" for entry 0.
inline QString CommentPlaceholder(int n) { return QStringLiteral("コメント") + QString::number(n + 1); }

} // namespace milfolio::layoutkeys
