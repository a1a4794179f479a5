#include "slots/slotcommands.h"

#include "interaction/dialogs.h"
#include "page/pagemodel.h"
#include "slots/framegestures.h"
#include "slots/picturecrop.h"
#include "slots/pictureproperties.h"
#include "slots/printresolution.h"
#include "slots/slottitles.h"
#include "undo/pagehistory.h"

#include <QAction>
#include <QMenu>

namespace milfolio {

SlotCommands::SlotCommands(PageModel &model, FrameGestures &gestures, Dialogs &dialogs, const EraseItems &items,
                           std::function<void()> redrawPage, QWidget *menuParent)
    : QObject(menuParent)
    , m_model(model)
    , m_gestures(gestures)
    , m_dialogs(dialogs)
    , m_items(items)
    , m_redrawPage(std::move(redrawPage))
{
    PopupMenu1 = new QMenu(menuParent);
    popu_menu_eras = PopupMenu1->addAction(tr("消去(&E)"));
    popu_menu_dmy1 = PopupMenu1->addSeparator();
    popu_menu_titl = PopupMenu1->addAction(tr("タイトル修正(&T)"));
    popu_menu_dmy2 = PopupMenu1->addSeparator();
    popu_menu_prop = PopupMenu1->addAction(tr("プロパティ(&R)"));
    PopupMenu1->addSeparator();
    popu_menu_fill = PopupMenu1->addAction(tr("枠いっぱいに表示(&F)"));
    popu_menu_fill->setCheckable(true);
    popu_menu_rotr = PopupMenu1->addAction(tr("右に90°回転(&M)"));
    popu_menu_rotl = PopupMenu1->addAction(tr("左に90°回転(&L)"));
    popu_menu_copy = PopupMenu1->addAction(tr("この写真で埋める(&U)..."));
    PopupMenu1->addSeparator();
    popu_menu_zoom_in = PopupMenu1->addAction(tr("拡大(&I)"));
    popu_menu_zoom_out = PopupMenu1->addAction(tr("縮小(&O)"));
    popu_menu_zoom_one = PopupMenu1->addAction(tr("元の大きさ(&N)"));
    connect(popu_menu_zoom_in, &QAction::triggered, this, [this] { zoomPicture(kMenuZoomNotches); });
    connect(popu_menu_zoom_out, &QAction::triggered, this, [this] { zoomPicture(-kMenuZoomNotches); });
    connect(popu_menu_zoom_one, &QAction::triggered, this, [this] { zoomPicture(0); });
    connect(popu_menu_fill, &QAction::triggered, this, &SlotCommands::popu_menu_fillClick);
    connect(popu_menu_rotr, &QAction::triggered, this, [this] { turnPicture(1); });
    connect(popu_menu_rotl, &QAction::triggered, this, [this] { turnPicture(3); });
    connect(popu_menu_copy, &QAction::triggered, this, [this] {
        if (m_fillWithPicture)
            m_fillWithPicture(m_gestures.CurrentSlot);
    });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &SlotCommands::PopupMenu1Popup);
    connect(popu_menu_eras, &QAction::triggered, this, &SlotCommands::popu_menu_erasClick);
    connect(popu_menu_titl, &QAction::triggered, this, &SlotCommands::popu_menu_titlClick);
    connect(popu_menu_prop, &QAction::triggered, this, &SlotCommands::popu_menu_propClick);

    for (QAction *erase : {m_items.imag, m_items.cmnt, m_items.a_ll}) {
        connect(erase, &QAction::triggered, this, [this, erase] { menu_edit_eras_a_llClick(erase); });
    }
    connect(m_items.exte, &QAction::triggered, this, &SlotCommands::menu_edit_eras_exteClick);
}

void SlotCommands::step(StepKind kind)
{
    if (m_history)
        m_history->commit(kind);
}

void SlotCommands::showPictureMenu(int slot, QPoint globalPos)
{
    // The right button lands on the frame under the pointer; that frame's menu opens.
    m_gestures.CurrentSlot = slot;
    // The menu takes the mouse, so no release reaches the frame to reset a sizing cursor
    // left from hovering near an edge; reset it here, or it would show over the menu.
    m_gestures.resetToIdle();
    PopupMenu1->popup(globalPos);
}

void SlotCommands::PopupMenu1Popup()
{
    const index_property &slot = m_model.Slots[m_gestures.CurrentSlot];
    const bool loaded = !slot.FileName.isEmpty();
    popu_menu_eras->setEnabled(loaded);
    popu_menu_titl->setEnabled(loaded && m_model.Options.titl);
    popu_menu_prop->setEnabled(loaded);
    popu_menu_fill->setChecked(m_model.Frames[m_gestures.CurrentSlot].Fill);
    popu_menu_rotr->setEnabled(loaded);
    popu_menu_rotl->setEnabled(loaded);
    popu_menu_copy->setEnabled(loaded && m_fillWithPicture);
    // Zooming needs a picture that covers its frame.
    const bool zooms = loaded && m_model.Frames[m_gestures.CurrentSlot].Fill;
    popu_menu_zoom_in->setEnabled(zooms && slot.Zoom < kZoomMax);
    popu_menu_zoom_out->setEnabled(zooms && slot.Zoom > kZoomNone);
    popu_menu_zoom_one->setEnabled(zooms && slot.Zoom != kZoomNone);
}

void SlotCommands::popu_menu_fillClick()
{
    SlotFrame &f = m_model.Frames[m_gestures.CurrentSlot];
    f.Fill = !f.Fill;
    m_redrawPage();
    step(StepKind::Fill);
}

void SlotCommands::turnPicture(int quarters)
{
    index_property &slot = m_model.Slots[m_gestures.CurrentSlot];
    if (slot.FileName.isEmpty())
        return;
    slot.Turns = (slot.Turns + quarters) % 4;
    // What was at the frame's centre stays there; the crop starts centred on the turned picture.
    slot.CropX = slot.CropY = kCropCentre;
    m_redrawPage();
    step(StepKind::Turn);
}

void SlotCommands::zoomPicture(int notches)
{
    const int i = m_gestures.CurrentSlot;
    const SlotFrame &f = m_model.Frames[i];
    const int zoom = notches == 0 ? kZoomNone : SteppedZoom(m_model.Slots[i].Zoom, notches);
    if (m_gestures.zoomPicture(i, zoom, QPointF(f.Width / 2.0, f.Height / 2.0)))
        step(StepKind::Zoom);
}

void SlotCommands::popu_menu_erasClick()
{
    m_model.ResetSlotData(m_gestures.CurrentSlot);
    m_redrawPage();
    step(StepKind::Erase);
}

void SlotCommands::popu_menu_titlClick()
{
    index_property &slot = m_model.Slots[m_gestures.CurrentSlot];
    QString text = slot.Title;
    if (!m_dialogs.inputQuery(tr("タイトル修正"), tr("新しいタイトルを入力して下さい。"), text))
        return;
    if (text == slot.Title)
        return;
    slot.Title = text;
    m_redrawPage();
    step(StepKind::Title);
}

void SlotCommands::popu_menu_propClick()
{
    const int i = m_gestures.CurrentSlot;
    PictureProperties properties;
    // Like the shell's sheet asked not to show errors: a file that has gone shows nothing.
    if (!ReadPictureProperties(m_model.Slots[i].FileName, m_model.Pictures[i].fullSize, properties))
        return;
    const QString &space = m_model.Pictures[i].colourSpace;
    properties.colourSpace = space.isEmpty() ? QStringLiteral("sRGB") : space;
    // What it gives on paper: the frame's size and the picture's resolution at that size, the
    // numbers an exact-size or ID print is judged by.
    const SlotFrame &frame = m_model.Frames[i];
    const double ppm = m_model.pixelsPerMm();
    properties.printSizeMm = QSizeF(frame.Width / ppm, frame.Height / ppm);
    properties.printedPpi = PrintedPpi(frame, m_model.Slots[i], m_model.Pictures[i].fullSize, ppm);
    m_dialogs.pictureProperties(properties);
}

void SlotCommands::menu_edit_eras_a_llClick(QAction *sender)
{
    if (sender == m_items.a_ll || sender == m_items.imag)
        m_model.EraseAllPictures();
    if (sender == m_items.a_ll || sender == m_items.cmnt)
        m_model.EraseAllComments();
    m_redrawPage();
    step(StepKind::Erase);
}

void SlotCommands::menu_edit_eras_exteClick()
{
    for (index_property &slot : m_model.Slots)
        slot.Title = TitleWithoutExtension(slot.Title, slot.FileName);
    m_redrawPage();
    step(StepKind::Extension);
}

} // namespace milfolio
