#pragma once

#include "printsizes/printsizechoice.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace milfolio {

class PrintSizeBoxes;

// The exact-size dialog: size (a known one or W × H mm), orientation, gap, cut marks, and the
// pictures of the slots or copies of one. It shows how many fit, or in one line why none can be
// laid out, in which case OK stays disabled; when prints turned like their photos hold fewer of
// them than prints all one way, it says both counts and offers to turn them.
class PrintSizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintSizeDialog(const PrintSizeChoice &choice, QWidget *parent = nullptr);

    // The choice as the controls show it now.
    PrintSizeChoice choice() const;
    // The line that says how many fit, or why none can.
    QString countText() const;
    bool acceptable() const;

    QComboBox *paperBox = nullptr;
    QComboBox *sizeBox = nullptr;
    QSpinBox *widthBox = nullptr;
    QSpinBox *heightBox = nullptr;
    QComboBox *orientationBox = nullptr;
    QDoubleSpinBox *gapBox = nullptr;
    QCheckBox *cutMarksBox = nullptr;
    QCheckBox *borderlessBox = nullptr;
    QDoubleSpinBox *bleedBox = nullptr;
    QRadioButton *slotsButton = nullptr;
    QRadioButton *copiesButton = nullptr;
    QLabel *countLabel = nullptr;
    QPushButton *oneWayButton = nullptr; // shown when prints all one way hold more photos
    QDialogButtonBox *buttons = nullptr;

private:
    void update();

    PrintSizeBoxes *m_sizeBoxes = nullptr;
    std::vector<Paper> m_papers; // the paper box's items, the page's own paper added when it is no known one
    int m_pictureSlot = -1;
    int m_pictures = 0; // slots holding a picture
    std::vector<FrameOrientation> m_photos;
    FrameOrientation m_copiesPhoto = FrameOrientation::Portrait;
    PrinterMarginsOf m_printerMargins; // the printer's edges on each paper the box offers
};

} // namespace milfolio
