#include "printsizes/printsizedialog.h"

#include "interaction/printsizeboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace milfolio {

PrintSizeDialog::PrintSizeDialog(const PrintSizeChoice &choice, QWidget *parent)
    : QDialog(parent)
    , m_pictureSlot(choice.pictureSlot)
    , m_pictures(choice.pictures)
    , m_photos(choice.photos)
    , m_copiesPhoto(choice.copiesPhoto)
    , m_printerMargins(choice.printerMargins)
{
    setWindowTitle(tr("実寸で並べる"));
    auto *form = new QFormLayout;

    // The paper the prints go on, which the page is printed on from then on.
    paperBox = new QComboBox(this);
    m_papers = KnownPapers();
    if (std::find(m_papers.begin(), m_papers.end(), choice.paper) == m_papers.end())
        m_papers.push_back(choice.paper);
    for (const Paper &paper : m_papers) {
        const QString measures = QStringLiteral("%1 × %2 mm").arg(paper.widthMm).arg(paper.heightMm);
        paperBox->addItem(paper.name.contains(measures) ? paper.name : tr("%1 (%2)").arg(paper.name, measures));
        if (paper == choice.paper)
            paperBox->setCurrentIndex(paperBox->count() - 1);
    }
    form->addRow(tr("用紙(&P):"), paperBox);

    m_sizeBoxes = new PrintSizeBoxes(this);
    m_sizeBoxes->setSize(choice.size);
    sizeBox = m_sizeBoxes->list();
    widthBox = m_sizeBoxes->widthBox();
    heightBox = m_sizeBoxes->heightBox();
    form->addRow(tr("サイズ(&S):"), sizeBox);
    QHBoxLayout *free = m_sizeBoxes->sidesRow();
    // A row of two boxes has no buddy of its own: the label's key goes to the width.
    auto *freeLabel = new QLabel(tr("幅 × 高さ(&W):"), this);
    freeLabel->setBuddy(widthBox);
    form->addRow(freeLabel, free);

    orientationBox = new QComboBox(this);
    orientationBox->addItem(tr("縦"));
    orientationBox->addItem(tr("横"));
    orientationBox->addItem(tr("自動(写真の向き)"));
    orientationBox->setCurrentIndex(static_cast<int>(choice.orientation));
    form->addRow(tr("向き(&O):"), orientationBox);

    gapBox = new QDoubleSpinBox(this);
    gapBox->setRange(0, kMaxPrintGapMm);
    gapBox->setSingleStep(0.5);
    gapBox->setDecimals(1);
    gapBox->setSuffix(QStringLiteral(" mm"));
    gapBox->setValue(choice.gapMm);
    form->addRow(tr("間隔(&G):"), gapBox);

    cutMarksBox = new QCheckBox(tr("トンボ(切り取り線)を付ける(&C)"), this);
    cutMarksBox->setChecked(choice.cutMarks);
    form->addRow(QString(), cutMarksBox);

    // Borderless: one print filling the paper, past its edges by the bleed (printer drivers
    // enlarge borderless pages slightly, so a picture ending at the edge could leave a hairline).
    borderlessBox = new QCheckBox(tr("フチなし（用紙いっぱいに 1 枚）(&B)"), this);
    borderlessBox->setChecked(choice.borderless);
    form->addRow(QString(), borderlessBox);
    bleedBox = new QDoubleSpinBox(this);
    bleedBox->setRange(0, kMaxBleedMm);
    bleedBox->setSingleStep(0.5);
    bleedBox->setDecimals(1);
    bleedBox->setSuffix(QStringLiteral(" mm"));
    bleedBox->setValue(choice.bleedMm);
    form->addRow(tr("はみ出し(&L):"), bleedBox);

    slotsButton = new QRadioButton(tr("枠の写真を順に(&I)"), this);
    copiesButton = new QRadioButton(tr("この写真で埋める(&F)"), this);
    copiesButton->setEnabled(m_pictureSlot >= 0);
    (choice.copiesOf >= 0 && m_pictureSlot >= 0 ? copiesButton : slotsButton)->setChecked(true);
    auto *pictures = new QVBoxLayout;
    pictures->addWidget(slotsButton);
    pictures->addWidget(copiesButton);
    form->addRow(tr("写真:"), pictures);

    countLabel = new QLabel(this);
    countLabel->setWordWrap(true);
    // Offered when prints all one way hold more of the photos than prints turned like them.
    oneWayButton = new QPushButton(tr("向きをそろえる(&T)"), this);
    oneWayButton->setVisible(false);
    connect(oneWayButton, &QPushButton::clicked, this, [this] {
        orientationBox->setCurrentIndex(
            static_cast<int>(this->choice().oneWay().turned ? PrintOrientation::Turned : PrintOrientation::Upright));
    });
    auto *count = new QHBoxLayout;
    count->addWidget(countLabel, 1);
    count->addWidget(oneWayButton);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(count);
    layout->addWidget(buttons);

    connect(m_sizeBoxes, &PrintSizeBoxes::changed, this, &PrintSizeDialog::update);
    connect(orientationBox, &QComboBox::currentIndexChanged, this, &PrintSizeDialog::update);
    connect(paperBox, &QComboBox::currentIndexChanged, this, &PrintSizeDialog::update);
    connect(gapBox, &QDoubleSpinBox::valueChanged, this, &PrintSizeDialog::update);
    connect(cutMarksBox, &QCheckBox::toggled, this, &PrintSizeDialog::update);
    connect(copiesButton, &QRadioButton::toggled, this, &PrintSizeDialog::update);
    connect(borderlessBox, &QCheckBox::toggled, this, &PrintSizeDialog::update);
    connect(bleedBox, &QDoubleSpinBox::valueChanged, this, &PrintSizeDialog::update);
    update();
}

PrintSizeChoice PrintSizeDialog::choice() const
{
    PrintSizeChoice c;
    c.size = m_sizeBoxes->size();
    c.orientation = static_cast<PrintOrientation>(orientationBox->currentIndex());
    c.gapMm = gapBox->value();
    c.cutMarks = cutMarksBox->isChecked();
    c.pictureSlot = m_pictureSlot;
    c.borderless = borderlessBox->isChecked();
    c.bleedMm = bleedBox->value();
    const int paper = paperBox->currentIndex();
    c.paper = paper >= 0 && paper < static_cast<int>(m_papers.size()) ? m_papers[static_cast<size_t>(paper)] : A4Paper();
    c.copiesOf = copiesButton->isChecked() ? m_pictureSlot : -1;
    c.pictures = m_pictures;
    c.photos = m_photos;
    c.copiesPhoto = m_copiesPhoto;
    c.printerMargins = m_printerMargins;
    return c;
}

QString PrintSizeDialog::countText() const
{
    return countLabel->text();
}

bool PrintSizeDialog::acceptable() const
{
    return choice().problem().isEmpty();
}

void PrintSizeDialog::update()
{
    const PrintSizeChoice c = choice();
    const QString problem = c.problem();
    bool offerOneWay = false;
    // A borderless print is the paper's own size: the size, its orientation, gap and cut marks
    // have no say.
    for (QWidget *w : {static_cast<QWidget *>(sizeBox), static_cast<QWidget *>(widthBox), static_cast<QWidget *>(heightBox),
                       static_cast<QWidget *>(orientationBox), static_cast<QWidget *>(gapBox), static_cast<QWidget *>(cutMarksBox)})
        w->setEnabled(!c.borderless);
    bleedBox->setEnabled(c.borderless);
    if (!problem.isEmpty()) {
        countLabel->setText(problem);
    } else if (c.borderless) {
        countLabel->setText(tr("フチなし %1：1 枚（周囲 %2 mm はみ出し）").arg(c.paper.name).arg(c.bleedMm));
    } else {
        const PrintPacking p = c.packing();
        QString text;
        if (c.orientation == PrintOrientation::Auto && !c.framePhotos().empty()) {
            // Each print lies as its photo does; when prints all one way would take more of
            // the photos, the user is told and offered that.
            text = tr("%1 × %2 mm：写真の向きのまま %n 枚", nullptr, p.count).arg(c.size.widthMm).arg(c.size.heightMm);
            const int oneWay = c.photosPlaced(c.oneWay());
            if (oneWay > c.photosPlaced(p)) {
                text += tr("、回してそろえると %n 枚", nullptr, oneWay);
                offerOneWay = true;
            }
        } else {
            // The size as the user chose it; prints laid sideways to fit more are said to be.
            text = p.turned ? tr("%1 × %2 mm（90° 回して配置）：%3 枚").arg(c.size.widthMm).arg(c.size.heightMm).arg(p.count)
                            : tr("%1 × %2 mm：%3 枚").arg(c.size.widthMm).arg(c.size.heightMm).arg(p.count);
        }
        // The page has 24 frames: more that would fit are left off, and the user is told.
        if (p.fits > p.count)
            text += tr("(%1 枚入りますが、ページの枠は %2 までです)").arg(p.fits).arg(kMaxPrintsPerPage);
        // Laid out for the printer's own edges rather than 5 mm: the user is told whose.
        if (const std::optional<QMarginsF> m = c.printerMarginsMm()) {
            const double widest = std::max({m->left(), m->top(), m->right(), m->bottom(), 0.0});
            text += QLatin1Char('\n') + tr("プリンタの印刷できる範囲（用紙の端から %1 mm）の内側に並べます").arg(QString::number(widest, 'f', 1));
        }
        // Said before it happens: the pictures that find no frame are taken off the page.
        if (const int leaving = c.picturesLeaving(); leaving > 0)
            text += QLatin1Char('\n') + tr("残りの %n 枚の写真はページから外れます", nullptr, leaving);
        countLabel->setText(text);
    }
    oneWayButton->setVisible(offerOneWay);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

} // namespace milfolio
