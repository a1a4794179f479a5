#pragma once

#include "comments/comment.h"
#include "comments/commentplacement.h"
#include "geometry/pagefont.h"
#include "page/pagecontent.h"
#include "page/viewoptions.h"
#include "pictures/pictureloader.h"
#include "pictures/stampingloader.h"
#include "slots/slot.h"

#include <QImage>
#include <QObject>

#include <array>
#include <functional>
#include <vector>

namespace milfolio {

// What loading a picture into a slot came to.
struct LoadOutcome {
    enum Status { Loaded, NoFreeSlot, Failed } status = Loaded;
    int slot = -1;   // the slot loaded into
    QString error;   // the message for the user when Failed
};

// One picture for PageModel::loadPictures: file `path` into slot `slot` (outside 0..23: the
// first empty slot at its turn).
struct PictureRequest {
    QString path;
    int slot = -1;
};

// The A4 page: 24 picture slots with their frames, the comments, the view options, the page
// font and the line spacing (its PageContent), at an integer number of page pixels per
// millimetre. The page image is repainted from all of it by redraw().
class PageModel : public QObject, public PageContent {
    Q_OBJECT
public:
    explicit PageModel(int pixelsPerMm, const PictureLoader &loader, QObject *parent = nullptr);

    int pixelsPerMm() const { return m_ppm; }
    int pageWidth() const { return 210 * m_ppm; }   // page pixels
    int pageHeight() const { return 297 * m_ppm; }  // page pixels
    // Changes the page size only; callers rescale frames and comments themselves.
    void setPixelsPerMm(int ppm);
    // The screen's device pixels per page pixel (1.25, 1.5, 2 on scaled screens): the page
    // image is painted and pictures are decoded for that many device pixels, while every
    // position and size stays in page pixels. Takes effect at the next redraw.
    void setDeviceRatio(qreal ratio);
    qreal deviceRatio() const { return m_ratio; }

    ViewEnables Enables;

    // Slot indexes from the bottom of the drawing order to the top.
    const std::vector<int> &stackingOrder() const { return m_stack; }
    // The same slots as the page shows them, bottom to top: every frame that shows no picture
    // below every frame that shows one (so a numbered empty frame never hides a picture), each
    // group in the stacking order.
    std::vector<int> shownStackingOrder() const;
    // Whether frame i shows a picture rather than its numbered empty frame.
    bool showsPicture(int i) const { return !Slots[i].FileName.isEmpty() && !Pictures[i].isNull(); }
    // Puts slot i's frame above all other frames.
    void bringToFront(int i);
    // Sets the drawing order (slot indexes bottom to top); anything but an order of all 24
    // slots is refused (false) and the order stays as it was.
    bool setStackingOrder(const std::vector<int> &order);

    // Loads picture file `path` into slot `index` (outside 0..23: the first empty slot),
    // keeping the frame's size; the slot is unchanged unless the result is Loaded.
    LoadOutcome loadPictureIntoSlot(const QString &path, int index);
    // Loads `requests` in order exactly as loadPictureIntoSlot would one after another, but
    // decodes several files at once. `before(k)` (may be empty) hears that request k is next;
    // `after(k, outcome)` hears its outcome and returns whether to go on. A request for the
    // first empty slot when none is left is not decoded. Returns how many were answered.
    int loadPictures(const std::vector<PictureRequest> &requests, const std::function<void(int k)> &before,
                     const std::function<bool(int k, const LoadOutcome &outcome)> &after);
    // Longest side in pixels that new pictures are decoded at for the page (see ScreenDecodeSide).
    int screenDecodeSide() const;
    // Decodes again, larger, each shown picture whose copy is smaller than its frame (after a
    // frame grew or the scale went up); a file that cannot be read keeps its copy. No redraw.
    void refinePictures();
    // Empties slot i's picture data (file name, title, aspect); the frame keeps its geometry.
    void resetSlotData(int i);
    // Empties slot i: it shows its numbered empty frame from now on.
    void clearSlot(int i);

    // The page font as drawn on the page (at its point size, 96 dpi).
    QFont pageQFont() const;
    // Everything comment placement reads from the page right now.
    PlacementContext placementContext() const;

    // The page redraw: applies `item`, decides visibility, arranges, snaps and sizes the
    // frames, and repaints the page image from scratch (comments last).
    void redraw(ViewItem item = ViewItem::None);

    // The page image as the last redraw painted it: pageWidth x pageHeight page pixels,
    // deviceRatio() device pixels each (the image's own device pixel ratio).
    const QImage &pageImage() const { return m_page; }
    // The same image for painting on between redraws (a comment lifted off for a drag).
    QImage &pageCanvas() { return m_page; }
    // The page image with the shown frames painted on top in their stacking order.
    QImage composite() const;

    // Sets a frame's geometry directly (gestures, layout files); the page is not redrawn.
    void setFrameGeometry(int i, int left, int top, int width, int height);

    // Operations the redraw applies to each slot, exposed for the commands that need them.
    void snapFrame(int i);
    // Moves frame i's corner onto the grid, keeping its size.
    void snapFramePosition(int i);
    void applyAspect(int i);

    // Scales frame i's geometry by `ratio` (a new page width over the old one).
    void scaleFrame(int i, float ratio);
    // Scales comment entry i's anchor point by `ratio`, keeping its size.
    void scaleComment(int i, float ratio);

    // Empties every slot's picture data; frames keep their geometry. No redraw.
    void eraseAllPictures();
    // Empties every comment's text (the entries become unused). No redraw.
    void eraseAllComments();

    // Decodes every loaded slot's picture again from its FileName under the current options
    // (after the orientation option changed) and recomputes its Aspect; a picture that can
    // no longer be read keeps its current copy and aspect. `progress` (may be empty) hears
    // (n, total) before the n-th picture. Returns how many could not be read. No redraw.
    int reloadPictures(const std::function<void(int n, int total)> &progress = {});

signals:
    void redrawn();           // the page image and every frame may have changed
    void frameChanged(int i); // one frame's geometry or picture changed outside a redraw

private:
    void applyViewItem(ViewItem item);
    // Stores a decoded picture into slot `index` (outside 0..23: the first empty slot).
    LoadOutcome takePicture(const QString &path, int index, LoadedPicture &&loaded);
    int firstEmptySlot() const;
    void arrange();
    void fitPortraits();
    // Index sheets (sheetTitles): the lines slot i's title needs across its column, as the
    // page measures it and as a print's finer measure does, whichever is more (at most
    // kMaxTitleLines); 1 otherwise.
    int sheetTitleLines(int i) const;
    // Gives each frame of the preset arrangement its title room: with sheetTitles the column
    // less 1 mm on either side across, and the row pitch less the frame down (so that no title
    // reaches the next row's pictures, nor the last row's the page's bottom margin), otherwise
    // none.
    void placeTitleRooms();

    int m_ppm;
    qreal m_ratio = 1;
    StampingLoader m_loader; // the loader given, noting in each picture its file's stamp
    QImage m_page;
};

} // namespace milfolio
