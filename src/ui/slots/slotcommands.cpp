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
    pictureMenu = new QMenu(menuParent);
    eraseAction = pictureMenu->addAction(tr("消去(&E)"));
    separatorAfterErase = pictureMenu->addSeparator();
    titleAction = pictureMenu->addAction(tr("タイトル修正(&T)"));
    separatorAfterTitle = pictureMenu->addSeparator();
    propertiesAction = pictureMenu->addAction(tr("プロパティ(&R)"));
    pictureMenu->addSeparator();
    fillFrameAction = pictureMenu->addAction(tr("枠いっぱいに表示(&F)"));
    fillFrameAction->setCheckable(true);
    turnRightAction = pictureMenu->addAction(tr("右に90°回転(&M)"));
    turnLeftAction = pictureMenu->addAction(tr("左に90°回転(&L)"));
    fillWithPictureAction = pictureMenu->addAction(tr("この写真で埋める(&U)..."));
    pictureMenu->addSeparator();
    zoomInAction = pictureMenu->addAction(tr("拡大(&I)"));
    zoomOutAction = pictureMenu->addAction(tr("縮小(&O)"));
    originalSizeAction = pictureMenu->addAction(tr("元の大きさ(&N)"));
    connect(zoomInAction, &QAction::triggered, this, [this] { zoomPicture(kMenuZoomNotches); });
    connect(zoomOutAction, &QAction::triggered, this, [this] { zoomPicture(-kMenuZoomNotches); });
    connect(originalSizeAction, &QAction::triggered, this, [this] { zoomPicture(0); });
    connect(fillFrameAction, &QAction::triggered, this, &SlotCommands::toggleFillFrame);
    connect(turnRightAction, &QAction::triggered, this, [this] { turnPicture(1); });
    connect(turnLeftAction, &QAction::triggered, this, [this] { turnPicture(3); });
    connect(fillWithPictureAction, &QAction::triggered, this, [this] {
        if (m_fillWithPicture)
            m_fillWithPicture(m_gestures.CurrentSlot);
    });
    connect(pictureMenu, &QMenu::aboutToShow, this, &SlotCommands::updatePictureMenu);
    connect(eraseAction, &QAction::triggered, this, &SlotCommands::erasePicture);
    connect(titleAction, &QAction::triggered, this, &SlotCommands::editTitle);
    connect(propertiesAction, &QAction::triggered, this, &SlotCommands::showProperties);

    connect(m_items.pictures, &QAction::triggered, this, [this] { eraseAll(true, false); });
    connect(m_items.comments, &QAction::triggered, this, [this] { eraseAll(false, true); });
    connect(m_items.all, &QAction::triggered, this, [this] { eraseAll(true, true); });
    connect(m_items.extensions, &QAction::triggered, this, &SlotCommands::eraseExtensions);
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
    pictureMenu->popup(globalPos);
}

void SlotCommands::updatePictureMenu()
{
    const SlotProperties &slot = m_model.Slots[m_gestures.CurrentSlot];
    const bool loaded = !slot.FileName.isEmpty();
    eraseAction->setEnabled(loaded);
    titleAction->setEnabled(loaded && m_model.Options.showTitles);
    propertiesAction->setEnabled(loaded);
    fillFrameAction->setChecked(m_model.Frames[m_gestures.CurrentSlot].Fill);
    turnRightAction->setEnabled(loaded);
    turnLeftAction->setEnabled(loaded);
    fillWithPictureAction->setEnabled(loaded && m_fillWithPicture);
    // Zooming needs a picture that covers its frame.
    const bool zooms = loaded && m_model.Frames[m_gestures.CurrentSlot].Fill;
    zoomInAction->setEnabled(zooms && slot.Zoom < kZoomMax);
    zoomOutAction->setEnabled(zooms && slot.Zoom > kZoomNone);
    originalSizeAction->setEnabled(zooms && slot.Zoom != kZoomNone);
}

void SlotCommands::toggleFillFrame()
{
    SlotFrame &f = m_model.Frames[m_gestures.CurrentSlot];
    f.Fill = !f.Fill;
    m_redrawPage();
    step(StepKind::Fill);
}

void SlotCommands::turnPicture(int quarters)
{
    SlotProperties &slot = m_model.Slots[m_gestures.CurrentSlot];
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

void SlotCommands::erasePicture()
{
    m_model.resetSlotData(m_gestures.CurrentSlot);
    m_redrawPage();
    step(StepKind::Erase);
}

void SlotCommands::editTitle()
{
    SlotProperties &slot = m_model.Slots[m_gestures.CurrentSlot];
    QString text = slot.Title;
    if (!m_dialogs.inputQuery(tr("タイトル修正"), tr("新しいタイトルを入力して下さい。"), text))
        return;
    if (text == slot.Title)
        return;
    slot.Title = text;
    m_redrawPage();
    step(StepKind::Title);
}

void SlotCommands::showProperties()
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

void SlotCommands::eraseAll(bool pictures, bool comments)
{
    if (pictures)
        m_model.eraseAllPictures();
    if (comments)
        m_model.eraseAllComments();
    m_redrawPage();
    step(StepKind::Erase);
}

void SlotCommands::eraseExtensions()
{
    for (SlotProperties &slot : m_model.Slots)
        slot.Title = TitleWithoutExtension(slot.Title, slot.FileName);
    m_redrawPage();
    step(StepKind::Extension);
}

} // namespace milfolio
