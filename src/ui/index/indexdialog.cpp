// Over 500 lines for a reason: the index sheet dialog builds its many controls (pictures,
// arrangement, paper, titles and their template, header, outputs) in one constructor of
// about 270 lines, so that their order on screen and in the tab chain reads in one place; the
// rest are short slots that keep the controls and the count line in step.
#include "index/indexdialog.h"

#include "files/systempath.h"
#include "index/indexpictures.h"
#include "index/indexrun.h"
#include "index/indexsheets.h"
#include "interaction/dialogs.h"
#include "interaction/printsizeboxes.h"
#include "pictures/filepictureloader.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"
#include "slots/slot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace milfolio {

namespace {

// The list's row for the picture at `path`: the path as a person reads it (a name that is not
// UTF-8 as CP932 or escaped, see ShownPath), the path itself kept for the run.
void AddPicture(QListWidget &list, const QString &path)
{
    auto *item = new QListWidgetItem(ShownPath(path), &list);
    item->setData(Qt::UserRole, path);
}

QString PictureOf(const QListWidgetItem &item)
{
    return item.data(Qt::UserRole).toString();
}

// A row of radio buttons in a titled box.
QGroupBox *Choices(const QString &title, std::initializer_list<QRadioButton *> buttons, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *b : buttons) {
        row->addWidget(b);
        group->addButton(b);
    }
    row->addStretch();
    return box;
}

// What each caption placeholder stands for, in the order of CaptionPlaceholders().
struct PlaceholderText {
    const char *placeholder;
    const char *meaning;
};
constexpr PlaceholderText kPlaceholderTexts[] = {
    {"{name}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "ファイル名")},
    {"{stem}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "拡張子なしのファイル名")},
    {"{date}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "撮影日 (2026/12/01)")},
    {"{time}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "撮影時刻 (09:05)")},
    {"{camera}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "カメラ")},
    {"{lens}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "レンズ")},
    {"{exposure}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "シャッター速度 (1/250 s)")},
    {"{aperture}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "絞り値 (f/2.8)")},
    {"{iso}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "ISO 感度 (ISO 400)")},
    {"{focal}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "焦点距離 (50 mm)")},
    {"{size}", QT_TRANSLATE_NOOP("milfolio::IndexDialog", "画素数 (6000×4000)")},
};

// The template the field offers until the user writes one.
const char kExampleTemplate[] = "{date} {time}  {exposure}";

// The most copies of each picture the dialog offers.
constexpr int kMaxDialogCopies = 99;

// A borderless print is the paper's own size: the known print size of its sides (as
// `--size L` names it for L判 paper), else its sides in whole millimetres.
PrintSize PaperPrintSize(const Paper &paper)
{
    for (const PrintSize &size : KnownPrintSizes())
        if (size.widthMm == paper.widthMm && size.heightMm == paper.heightMm)
            return size;
    return FreePrintSize(static_cast<int>(std::lround(paper.widthMm)), static_cast<int>(std::lround(paper.heightMm)));
}

} // namespace

IndexDialog::IndexDialog(Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setWindowTitle(tr("索引シート"));
    setAcceptDrops(true);

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(480, 220);
    m_count = new QLabel(this);
    m_addFiles = new QPushButton(tr("ファイルを追加(&F)..."), this);
    m_addFolder = new QPushButton(tr("フォルダを追加(&D)..."), this);
    m_recursive = new QCheckBox(tr("サブフォルダも含める"), this);
    m_remove = new QPushButton(tr("削除(&R)"), this);
    m_removeAll = new QPushButton(tr("すべて削除(&A)"), this);

    m_grid = new QRadioButton(tr("索引シート(&X)"), this);
    m_prints = new QRadioButton(tr("実寸の写真(&E)"), this);
    m_six = new QRadioButton(tr("６枚"), this);
    m_twentyFour = new QRadioButton(tr("２４枚"), this);
    m_otherCount = new QRadioButton(tr("その他(&N):"), this);
    m_perSheet = new QSpinBox(this);
    m_perSheet->setRange(1, kSlotCount);
    m_perSheet->setSuffix(tr(" 枚"));

    // Exact-size prints: the sizes of the exact-size dialog, the same boxes.
    m_sizeBoxes = new PrintSizeBoxes(this);
    m_size = m_sizeBoxes->list();
    m_width = m_sizeBoxes->widthBox();
    m_height = m_sizeBoxes->heightBox();
    m_orientation = new QComboBox(this);
    m_orientation->addItem(tr("縦"));
    m_orientation->addItem(tr("横"));
    m_orientation->addItem(tr("自動(写真の向き)"));
    m_copiesEach = new QRadioButton(tr("各写真(&C)"), this);
    m_copies = new QSpinBox(this);
    m_copies->setRange(1, kMaxDialogCopies);
    m_copies->setSuffix(tr(" 枚", "copies of each picture"));
    m_fill = new QRadioButton(tr("写真ごとに用紙 1 枚を埋める(&M)"), this);
    m_cutMarks = new QCheckBox(tr("トンボ(切り取り線)を付ける(&K)"), this);
    m_borderless = new QCheckBox(tr("フチなし（用紙いっぱいに 1 枚）(&B)"), this);
    // Wider than allowed, so that a bleed too wide is refused with the reason, not by the box.
    m_bleed = new QDoubleSpinBox(this);
    m_bleed->setRange(0, 2 * kMaxBleedMm);
    m_bleed->setSingleStep(0.5);
    m_bleed->setDecimals(1);
    m_bleed->setSuffix(QStringLiteral(" mm"));
    m_paper = new QComboBox(this);
    for (const Paper &paper : KnownPapers())
        m_paper->addItem(tr("%1 (%2 × %3 mm)").arg(paper.name).arg(paper.widthMm).arg(paper.heightMm), paper.keyword);
    m_byName = new QRadioButton(tr("ファイル名順"), this);
    m_byDate = new QRadioButton(tr("撮影日時順"), this);
    m_titleName = new QRadioButton(tr("ファイル名"), this);
    m_titleStem = new QRadioButton(tr("拡張子なし"), this);
    m_titleNone = new QRadioButton(tr("なし"), this);
    m_titleTemplate = new QRadioButton(tr("書式(&T):"), this);
    m_template = new QLineEdit(this);
    m_template->setToolTip(tr("値のない項目は前後の空白ごと省かれます"));
    m_placeholders = new QListWidget(this);
    for (const PlaceholderText &p : kPlaceholderTexts) {
        auto *item = new QListWidgetItem(QStringLiteral("%1  %2").arg(QLatin1String(p.placeholder), tr(p.meaning)),
                                         m_placeholders);
        item->setData(Qt::UserRole, QLatin1String(p.placeholder));
    }
    m_placeholders->setToolTip(tr("ダブルクリックで書式に挿入"));
    m_placeholders->setMaximumHeight(m_placeholders->sizeHintForRow(0) * 5 + 2 * m_placeholders->frameWidth());
    m_titlePreview = new QLabel(this);
    m_titlePreview->setTextFormat(Qt::PlainText);
    m_titlePreview->setFrameShape(QFrame::StyledPanel);
    m_titlePreview->setToolTip(tr("1 枚目の画像のタイトルを、印刷されるとおりに改行・省略して表示します"));
    m_border = new QCheckBox(tr("縁取り"), this);
    m_header = new QLineEdit(this);
    m_header->setToolTip(tr("{folder} フォルダ名、{page} ページ番号、{pages} ページ数、{date} 今日の日付、"
                            "{dates} そのページの写真の撮影日の範囲"));
    m_layouts = new QCheckBox(tr("各ページのレイアウトファイルも保存"), this);
    m_print = new QPushButton(tr("印刷(&P)..."), this);
    m_savePdf = new QPushButton(tr("PDF に保存(&S)..."), this);
    m_savePng = new QPushButton(tr("PNG に保存(&G)..."), this);
    m_close = new QPushButton(tr("閉じる"), this);

    auto *listButtons = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(m_addFiles), static_cast<QWidget *>(m_addFolder),
                       static_cast<QWidget *>(m_recursive), static_cast<QWidget *>(m_remove),
                       static_cast<QWidget *>(m_removeAll)})
        listButtons->addWidget(w);
    listButtons->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addLayout(listButtons);

    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(new QLabel(tr("見出し"), this));
    headerRow->addWidget(m_header, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_layouts);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_savePdf);
    buttons->addWidget(m_savePng);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(listRow);
    layout->addWidget(m_count);
    // What is made, and in which order: two short rows side by side.
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(Choices(tr("作るもの"), {m_grid, m_prints}, this), 1);
    kindRow->addWidget(Choices(tr("順序"), {m_byName, m_byDate}, this), 1);
    layout->addLayout(kindRow);
    // The index grid's count beside the prints' choices: one of the two applies.
    m_perSheetGroup = new QGroupBox(tr("1 ページの枚数"), this);
    auto *perSheet = new QVBoxLayout(m_perSheetGroup);
    auto *perSheetGroup = new QButtonGroup(m_perSheetGroup);
    for (QRadioButton *b : {m_six, m_twentyFour, m_otherCount})
        perSheetGroup->addButton(b);
    perSheet->addWidget(m_six);
    perSheet->addWidget(m_twentyFour);
    auto *otherRow = new QHBoxLayout;
    otherRow->addWidget(m_otherCount);
    otherRow->addWidget(m_perSheet);
    otherRow->addStretch();
    perSheet->addLayout(otherRow);
    perSheet->addStretch();
    m_printsGroup = new QGroupBox(tr("実寸の写真"), this);
    auto *printsForm = new QFormLayout(m_printsGroup);
    auto *sizeLabel = new QLabel(tr("サイズ(&Z):"), this);
    sizeLabel->setBuddy(m_size);
    printsForm->addRow(sizeLabel, m_size);
    QHBoxLayout *free = m_sizeBoxes->sidesRow();
    free->addStretch();
    // A row of two boxes has no buddy of its own: the label's key goes to the width.
    auto *freeLabel = new QLabel(tr("幅 × 高さ(&W):"), this);
    freeLabel->setBuddy(m_width);
    printsForm->addRow(freeLabel, free);
    auto *orientationLabel = new QLabel(tr("向き(&O):"), this);
    orientationLabel->setBuddy(m_orientation);
    printsForm->addRow(orientationLabel, m_orientation);
    auto *copies = new QHBoxLayout;
    auto *copiesGroup = new QButtonGroup(m_printsGroup);
    copiesGroup->addButton(m_copiesEach);
    copiesGroup->addButton(m_fill);
    copies->addWidget(m_copiesEach);
    copies->addWidget(m_copies);
    copies->addWidget(m_fill);
    copies->addStretch();
    printsForm->addRow(tr("枚数:"), copies);
    printsForm->addRow(QString(), m_cutMarks);
    auto *borderless = new QHBoxLayout;
    borderless->addWidget(m_borderless);
    auto *bleedLabel = new QLabel(tr("はみ出し(&L):"), this);
    bleedLabel->setBuddy(m_bleed);
    borderless->addWidget(bleedLabel);
    borderless->addWidget(m_bleed);
    borderless->addStretch();
    printsForm->addRow(QString(), borderless);
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_perSheetGroup);
    choices->addWidget(m_printsGroup, 1);
    layout->addLayout(choices);
    // A paper smaller than A4 makes the grid, titles and header smaller to fit it.
    auto *paperRow = new QHBoxLayout;
    auto *paperLabel = new QLabel(tr("用紙(&U):"), this);
    paperLabel->setBuddy(m_paper);
    paperRow->addWidget(paperLabel);
    paperRow->addWidget(m_paper);
    paperRow->addStretch();
    layout->addLayout(paperRow);
    // Titles: the fixed choices in a row, below them the template with its placeholders.
    m_titles = new QGroupBox(tr("タイトル"), this);
    QGroupBox *titles = m_titles;
    auto *titleGrid = new QGridLayout(titles);
    auto *titleGroup = new QButtonGroup(titles);
    auto *fixedRow = new QHBoxLayout;
    for (QRadioButton *b : {m_titleName, m_titleStem, m_titleNone}) {
        fixedRow->addWidget(b);
        titleGroup->addButton(b);
    }
    titleGroup->addButton(m_titleTemplate);
    fixedRow->addStretch();
    titleGrid->addLayout(fixedRow, 0, 0, 1, 2);
    titleGrid->addWidget(m_titleTemplate, 1, 0, Qt::AlignTop);
    titleGrid->addWidget(m_template, 1, 1, Qt::AlignTop);
    // The first picture's title as it will print, where the choices that shape it are made.
    auto *previewCaption = new QLabel(tr("見本:"), this);
    previewCaption->setToolTip(m_titlePreview->toolTip());
    titleGrid->addWidget(previewCaption, 2, 0, Qt::AlignTop);
    titleGrid->addWidget(m_titlePreview, 2, 1);
    titleGrid->addWidget(m_placeholders, 0, 2, 3, 1);
    titleGrid->setColumnStretch(1, 1);
    layout->addWidget(titles);
    // Borders go round the pictures, titled or not: a line of their own, not a fourth title.
    layout->addWidget(m_border);
    layout->addLayout(headerRow);
    layout->addLayout(buttons);

    connect(m_addFiles, &QPushButton::clicked, this, &IndexDialog::addFiles);
    connect(m_addFolder, &QPushButton::clicked, this, &IndexDialog::addFolder);
    connect(m_remove, &QPushButton::clicked, this, &IndexDialog::removeSelected);
    connect(m_removeAll, &QPushButton::clicked, this, &IndexDialog::removeAll);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &IndexDialog::updateControls);
    for (QRadioButton *b : {m_six, m_twentyFour, m_grid, m_copiesEach})
        connect(b, &QRadioButton::toggled, this, &IndexDialog::updateControls);
    connect(m_perSheet, &QSpinBox::valueChanged, this, [this] {
        m_otherCount->setChecked(true);
        updateControls();
    });
    connect(m_sizeBoxes, &PrintSizeBoxes::changed, this, &IndexDialog::updateControls);
    connect(m_copies, &QSpinBox::valueChanged, this, [this] {
        m_copiesEach->setChecked(true);
        updateControls();
    });
    connect(m_orientation, &QComboBox::currentIndexChanged, this, &IndexDialog::updateControls);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &IndexDialog::updateControls);
    connect(m_cutMarks, &QCheckBox::toggled, this, &IndexDialog::updateControls);
    connect(m_borderless, &QCheckBox::toggled, this, &IndexDialog::updateControls);
    connect(m_bleed, &QDoubleSpinBox::valueChanged, this, &IndexDialog::updateControls);
    connect(m_byDate, &QRadioButton::toggled, this, &IndexDialog::updateControls);
    connect(m_template, &QLineEdit::textEdited, this, [this] { m_titleTemplate->setChecked(true); });
    connect(m_template, &QLineEdit::textChanged, this, &IndexDialog::updateTitlePreview);
    connect(m_header, &QLineEdit::textChanged, this, &IndexDialog::updateTitlePreview);
    for (QRadioButton *b : {m_titleName, m_titleStem, m_titleNone, m_titleTemplate})
        connect(b, &QRadioButton::toggled, this, &IndexDialog::updateTitlePreview);
    connect(m_placeholders, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { insertPlaceholder(item->data(Qt::UserRole).toString()); });
    connect(m_print, &QPushButton::clicked, this, [this] { finish(IndexDialogState::Print); });
    connect(m_savePdf, &QPushButton::clicked, this, [this] { finish(IndexDialogState::SavePdf); });
    connect(m_savePng, &QPushButton::clicked, this, [this] { finish(IndexDialogState::SavePng); });
    connect(m_close, &QPushButton::clicked, this, [this] { finish(IndexDialogState::Close); });

    setState(IndexDialogState{});
}

void IndexDialog::setState(const IndexDialogState &state)
{
    m_list->clear();
    for (const QString &picture : state.pictures)
        AddPicture(*m_list, picture);
    m_lastFolder = state.pictureFolder;
    // The sizes read for the count follow the page's photo orientation option.
    if (state.style.upright != m_style.upright)
        m_sizes.clear();
    m_style = state.style;
    m_recursive->setChecked(state.recursive);
    const IndexOptions &o = state.options;
    // The controls tell one another while they are set: the count is made once, at the end.
    const QList<QWidget *> controls = findChildren<QWidget *>();
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QWidget *w : controls)
        quiet.push_back(std::make_unique<QSignalBlocker>(w));
    const int perSheet = o.perSheet >= 1 && o.perSheet <= kSlotCount ? o.perSheet : 24;
    m_perSheet->setValue(perSheet);
    (perSheet == 6 ? m_six : perSheet == 24 ? m_twentyFour : m_otherCount)->setChecked(true);
    (o.prints ? m_prints : m_grid)->setChecked(true);
    // The size shown: the prints' own unless they are the paper's (borderless).
    const PrintSize size = o.prints && !o.borderless ? *o.prints : state.printSize;
    m_sizeBoxes->setSize(size);
    m_orientation->setCurrentIndex(static_cast<int>(o.orientation));
    m_copies->setValue(qBound(1, o.copies, kMaxDialogCopies));
    (o.copiesFill ? m_fill : m_copiesEach)->setChecked(true);
    m_cutMarks->setChecked(o.cutMarks);
    m_borderless->setChecked(o.borderless);
    m_bleed->setValue(o.bleedMm);
    m_paper->setCurrentIndex(qMax(0, m_paper->findData(o.paper.keyword)));
    (o.order == IndexOrder::Date ? m_byDate : m_byName)->setChecked(true);
    switch (o.titles) {
    case IndexTitles::Name: m_titleName->setChecked(true); break;
    case IndexTitles::Stem: m_titleStem->setChecked(true); break;
    case IndexTitles::None: m_titleNone->setChecked(true); break;
    case IndexTitles::Template: m_titleTemplate->setChecked(true); break;
    }
    m_template->setText(o.titleTemplate.isEmpty() ? QLatin1String(kExampleTemplate) : o.titleTemplate);
    m_border->setChecked(o.border);
    m_header->setText(o.header);
    m_layouts->setChecked(state.layouts);
    quiet.clear();
    updateControls();
}

PrintSize IndexDialog::chosenSize() const
{
    return m_sizeBoxes->size();
}

IndexDialogState IndexDialog::state() const
{
    IndexDialogState s;
    for (int i = 0; i < m_list->count(); ++i)
        s.pictures << PictureOf(*m_list->item(i));
    s.recursive = m_recursive->isChecked();
    s.options.perSheet = m_six->isChecked() ? 6 : m_twentyFour->isChecked() ? 24 : m_perSheet->value();
    s.options.paper = ParsePaper(m_paper->currentData().toString()).value_or(A4Paper());
    s.printSize = chosenSize();
    s.options.borderless = m_borderless->isChecked();
    s.options.bleedMm = m_bleed->value();
    if (m_prints->isChecked())
        s.options.prints = s.options.borderless ? PaperPrintSize(s.options.paper) : s.printSize;
    s.options.orientation = static_cast<PrintOrientation>(m_orientation->currentIndex());
    s.options.cutMarks = m_cutMarks->isChecked();
    s.options.copies = m_copies->value();
    s.options.copiesFill = m_fill->isChecked();
    s.options.order = m_byDate->isChecked() ? IndexOrder::Date : IndexOrder::Name;
    s.options.titles = m_titleStem->isChecked()   ? IndexTitles::Stem
                       : m_titleNone->isChecked() ? IndexTitles::None
                                                  : IndexTitles::Name;
    if (m_titleTemplate->isChecked()) {
        // An empty template writes nothing under the pictures: no titles.
        s.options.titles = m_template->text().trimmed().isEmpty() ? IndexTitles::None : IndexTitles::Template;
        s.options.titleTemplate = m_template->text();
    }
    s.options.border = m_border->isChecked();
    s.options.header = m_header->text();
    s.layouts = m_layouts->isChecked();
    s.pictureFolder = m_lastFolder;
    s.style = m_style;
    return s;
}

IndexDialogState::Action IndexDialog::run()
{
    m_action = IndexDialogState::Close;
    exec();
    return m_action;
}

void IndexDialog::finish(IndexDialogState::Action action)
{
    m_action = action;
    if (action == IndexDialogState::Close)
        reject();
    else
        accept();
}

void IndexDialog::addPaths(const QStringList &paths)
{
    QStringList have;
    for (int i = 0; i < m_list->count(); ++i)
        have << PictureOf(*m_list->item(i));
    const QStringList &readable = ReadablePictureExtensions();
    for (const QString &picture : CollectPictures(paths, m_recursive->isChecked())) {
        // Folders give only pictures; a file of another kind dropped on the list stays out.
        if (!readable.contains(ExtensionOf(picture).toLower()))
            continue;
        if (!have.contains(picture)) {
            have << picture;
            AddPicture(*m_list, picture);
        }
    }
    updateControls();
}

IndexPlan IndexDialog::plannedPrints(const IndexDialogState &s) const
{
    // The run sorts the pictures, and under Auto their order decides which lie together.
    QStringList pictures = s.pictures;
    std::vector<PictureMetadata> metadata(static_cast<size_t>(pictures.size()));
    if (s.options.order == IndexOrder::Date) {
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QString &path = pictures.at(i);
            if (!m_metadata.contains(path))
                m_metadata.insert(path, ReadPictureMetadata(path));
            metadata[static_cast<size_t>(i)] = m_metadata.value(path);
        }
    }
    SortPictures(pictures, metadata, s.options.order);
    std::vector<QSize> sizes;
    for (const QString &path : std::as_const(pictures)) {
        if (!m_sizes.contains(path))
            m_sizes.insert(path, ProbePictureSize(path, m_style.upright));
        sizes.push_back(m_sizes.value(path));
    }
    return PlanIndexOf(pictures, sizes, {}, s.options);
}

QString IndexDialog::countText() const
{
    const IndexDialogState s = state();
    const int pictures = m_list->count();
    if (!s.options.prints) {
        const int sheets = SheetCount(pictures, s.options.perSheet);
        // Each count in a text of its own, so that a language with plural forms says "1 page".
        return tr("画像 %n 枚", nullptr, pictures) + QStringLiteral(" → ") + tr("%n ページ", nullptr, sheets);
    }
    const QString problem = IndexPrintsProblem(s.options);
    if (!problem.isEmpty())
        return problem;
    const IndexPlan plan = plannedPrints(s);
    // The most prints a sheet takes: of several sheets, the most one of them holds (a sheet of
    // landscape and portrait prints may hold fewer than one of either, and the line must not
    // promise more than the pages show); of one sheet, what it would hold with more pictures
    // like its last; without pictures, the prints all one way.
    int most = s.options.packing().count;
    const std::vector<int> starts = plan.sheetStarts();
    if (starts.size() > 1) {
        most = 0;
        for (size_t k = 0; k < starts.size(); ++k) {
            const int end = k + 1 < starts.size() ? starts[k + 1] : static_cast<int>(plan.pictures.size());
            most = std::max(most, end - starts[k]);
        }
    }
    if (starts.size() == 1) {
        const int from = starts.front();
        most = 0;
        std::vector<float> aspects;
        for (int k = from; k < from + plan.options.perSheet; ++k) {
            const QSize size = plan.sizes.at(static_cast<size_t>(std::min(k, static_cast<int>(plan.sizes.size()) - 1)));
            aspects.push_back(size.isEmpty() ? DefaultAspect : static_cast<float>(double(size.height()) / size.width()));
        }
        most = std::max(most, SheetTakes(plan.options, aspects));
    }
    return tr("画像 %n 枚", nullptr, pictures) + QStringLiteral(" → ")
           + tr("プリント %n 枚", nullptr, static_cast<int>(plan.pictures.size())) + tr("（1 ページに %n 枚）", nullptr, most)
           + QStringLiteral(" → ") + tr("%n ページ", nullptr, plan.sheetCount());
}

void IndexDialog::addFiles()
{
    QStringList patterns;
    for (const QString &ext : ReadablePictureExtensions())
        patterns << QStringLiteral("*.") + ext;
    const QString filters = tr("画像ファイル") + QStringLiteral(" (%1)").arg(patterns.join(QLatin1Char(' ')));
    const QStringList files = m_dialogs.openPictureFiles(m_lastFolder, filters);
    if (files.isEmpty())
        return;
    m_lastFolder = QFileInfo(files.first()).absolutePath();
    addPaths(files);
}

void IndexDialog::addFolder()
{
    const QString folder = m_dialogs.chooseFolder(m_lastFolder);
    if (folder.isEmpty())
        return;
    m_lastFolder = folder;
    addPaths({folder});
}

void IndexDialog::removeSelected()
{
    for (QListWidgetItem *item : m_list->selectedItems())
        delete item;
    updateControls();
}

void IndexDialog::removeAll()
{
    m_list->clear();
    updateControls();
}

void IndexDialog::updateControls()
{
    const bool any = m_list->count() > 0;
    const IndexOptions options = state().options;
    const bool prints = options.prints.has_value();
    // Prints have their own count, and no titles, header or borders.
    m_perSheetGroup->setEnabled(!prints);
    m_titles->setEnabled(!prints);
    m_border->setEnabled(!prints);
    m_header->setEnabled(!prints);
    m_printsGroup->setEnabled(prints);
    // A borderless print is the paper's own size: its size, orientation and cut marks have no say.
    for (QWidget *w : {static_cast<QWidget *>(m_size), static_cast<QWidget *>(m_width), static_cast<QWidget *>(m_height),
                       static_cast<QWidget *>(m_orientation), static_cast<QWidget *>(m_cutMarks)})
        w->setEnabled(!options.borderless);
    m_bleed->setEnabled(options.borderless);
    m_count->setText(countText());
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
    m_removeAll->setEnabled(any);
    const bool possible = IndexPrintsProblem(options).isEmpty();
    for (QPushButton *b : {m_print, m_savePdf, m_savePng})
        b->setEnabled(any && possible);
    updateTitlePreview();
}

void IndexDialog::updateTitlePreview()
{
    const IndexDialogState s = state();
    if (s.pictures.isEmpty()) {
        m_titlePreview->clear();
        return;
    }
    const QString &first = s.pictures.first();
    if (first != m_previewPath) {
        m_previewPath = first;
        m_previewSize = ProbePictureSize(first, m_style.upright);
        m_previewMetadata = ReadPictureMetadata(first);
    }
    // The header can make the sheet's font smaller, and so the title's lines shorter.
    const int sheets = SheetCount(static_cast<int>(s.pictures.size()), s.options.perSheet);
    const QString header = ExpandHeader(s.options.header, first, 1, sheets, QDate::currentDate());
    m_titlePreview->setText(
        PrintedIndexTitle(first, m_previewSize, m_previewMetadata, s.options, m_style, header).join(QLatin1Char('\n')));
}

void IndexDialog::insertPlaceholder(const QString &placeholder)
{
    m_titleTemplate->setChecked(true);
    // Placeholders run together ("{date}{time}") would print without a space between them.
    const QString text = m_template->text();
    const int at = m_template->hasSelectedText() ? m_template->selectionStart() : m_template->cursorPosition();
    const bool apart = at > 0 && !text.at(at - 1).isSpace();
    m_template->insert(apart ? QLatin1Char(' ') + placeholder : placeholder);
    m_template->setFocus();
}

void IndexDialog::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void IndexDialog::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    // A drop fills the list in name order, as a drop on the page fills the slots.
    std::sort(paths.begin(), paths.end(), PathBytesLess);
    addPaths(paths);
    event->acceptProposedAction();
}

} // namespace milfolio
