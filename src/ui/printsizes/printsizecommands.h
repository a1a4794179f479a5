#pragma once

#include "printsizes/printsizechoice.h"

#include <QObject>

#include <functional>
#include <optional>

class QMenu;

namespace milfolio {

class Dialogs;
class PageHistory;
class PageModel;
class FrameGestures;
class SlotCommands;

// The exact-size commands: View ▸ 実寸で並べる and a picture's "この写真で埋める". Each asks
// through the exact-size dialog (telling it how many pictures the page holds), changes the page
// only for a choice that can be laid out, and records one undo step.
class PrintSizeCommands : public QObject {
    Q_OBJECT
public:
    PrintSizeCommands(PageModel &model, Dialogs &dialogs, std::function<void()> redrawPage, QObject *parent = nullptr);

    // Opens the dialog for the page; `pictureSlot` is the slot whose menu opened it (the copies
    // choice starts selected), -1 from the View menu.
    void arrange(int pictureSlot = -1);

    // Adds 印刷サイズ to the picture menu of `slotCommands`, after この写真で埋める: the sizes the
    // exact-size dialog lists (ID photo rules among them) and なし, for the frame under the
    // pointer (`gestures`' current slot), the frame's own size checked; enabled for a frame
    // holding a picture.
    void addPictureMenu(SlotCommands &slotCommands, FrameGestures &gestures);
    QMenu *printSizeMenu = nullptr;
    // Fills 印刷サイズ for frame `slot` (done each time the menu opens).
    void fillPrintSizeMenu(int slot);
    // Gives frame `slot` the print size `size` (SetFramePrintSize; none takes it away),
    // redrawn, one undo step.
    void setFramePrintSize(int slot, const std::optional<PrintSize> &size);
    // View ▸ 詰めて並べる: the frames holding a picture packed as they are onto the page's
    // paper, with the gap and cut marks of the last exact-size choice, one undo step; when
    // they do not all fit, says how many of them do and leaves the page as it is. Whether the
    // page changed.
    bool packFrames();

    void setHistory(PageHistory *history) { m_history = history; }
    // The unprintable margins of the printer the page will print on, per paper: the prints may
    // then lie nearer the paper's edges than 5 mm where it prints nearer. Unset: no printer.
    void setPrinterMargins(PrinterMarginsOf margins) { m_printerMargins = std::move(margins); }
    // The last choice made, which the next dialog starts from.
    const PrintSizeChoice &lastChoice() const { return m_last; }

signals:
    // An arrangement took `count` pictures off the page (slots past its frames), after the
    // page was redrawn and the step recorded.
    void picturesLeftPage(int count);

private:
    PageModel &m_model;
    Dialogs &m_dialogs;
    std::function<void()> m_redrawPage;
    PageHistory *m_history = nullptr;
    PrintSizeChoice m_last;
    PrinterMarginsOf m_printerMargins;
};

} // namespace milfolio
