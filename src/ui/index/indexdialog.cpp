#include "index/indexdialog.h"

#include "index/indexpictures.h"
#include "index/indexsheets.h"
#include "interaction/dialogs.h"
#include "pictures/filepictureloader.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace milfolio {

namespace {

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

    m_six = new QRadioButton(tr("６枚"), this);
    m_twentyFour = new QRadioButton(tr("２４枚"), this);
    m_byName = new QRadioButton(tr("ファイル名順"), this);
    m_byDate = new QRadioButton(tr("撮影日時順"), this);
    m_titleName = new QRadioButton(tr("ファイル名"), this);
    m_titleStem = new QRadioButton(tr("拡張子なし"), this);
    m_titleNone = new QRadioButton(tr("なし"), this);
    m_border = new QCheckBox(tr("縁取り"), this);
    m_header = new QLineEdit(this);
    m_layouts = new QCheckBox(tr("各ページのレイアウトファイルも保存"), this);
    m_print = new QPushButton(tr("印刷(&P)..."), this);
    m_savePdf = new QPushButton(tr("PDF に保存(&S)..."), this);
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
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(listRow);
    layout->addWidget(m_count);
    layout->addWidget(Choices(tr("1 ページの枚数"), {m_six, m_twentyFour}, this));
    layout->addWidget(Choices(tr("順序"), {m_byName, m_byDate}, this));
    auto *titles = Choices(tr("タイトル"), {m_titleName, m_titleStem, m_titleNone}, this);
    static_cast<QHBoxLayout *>(titles->layout())->insertWidget(3, m_border);
    layout->addWidget(titles);
    layout->addLayout(headerRow);
    layout->addLayout(buttons);

    connect(m_addFiles, &QPushButton::clicked, this, &IndexDialog::addFiles);
    connect(m_addFolder, &QPushButton::clicked, this, &IndexDialog::addFolder);
    connect(m_remove, &QPushButton::clicked, this, &IndexDialog::removeSelected);
    connect(m_removeAll, &QPushButton::clicked, this, &IndexDialog::removeAll);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &IndexDialog::updateControls);
    connect(m_six, &QRadioButton::toggled, this, &IndexDialog::updateControls);
    connect(m_print, &QPushButton::clicked, this, [this] { finish(IndexDialogState::Print); });
    connect(m_savePdf, &QPushButton::clicked, this, [this] { finish(IndexDialogState::SavePdf); });
    connect(m_close, &QPushButton::clicked, this, [this] { finish(IndexDialogState::Close); });

    setState(IndexDialogState{});
}

void IndexDialog::setState(const IndexDialogState &state)
{
    m_list->clear();
    m_list->addItems(state.pictures);
    m_lastFolder = state.pictureFolder;
    m_recursive->setChecked(state.recursive);
    const IndexOptions &o = state.options;
    (o.perSheet == 6 ? m_six : m_twentyFour)->setChecked(true);
    (o.order == IndexOrder::Date ? m_byDate : m_byName)->setChecked(true);
    switch (o.titles) {
    case IndexTitles::Name: m_titleName->setChecked(true); break;
    case IndexTitles::Stem: m_titleStem->setChecked(true); break;
    case IndexTitles::None: m_titleNone->setChecked(true); break;
    }
    m_border->setChecked(o.border);
    m_header->setText(o.header);
    m_layouts->setChecked(state.layouts);
    updateControls();
}

IndexDialogState IndexDialog::state() const
{
    IndexDialogState s;
    for (int i = 0; i < m_list->count(); ++i)
        s.pictures << m_list->item(i)->text();
    s.recursive = m_recursive->isChecked();
    s.options.perSheet = m_six->isChecked() ? 6 : 24;
    s.options.order = m_byDate->isChecked() ? IndexOrder::Date : IndexOrder::Name;
    s.options.titles = m_titleStem->isChecked()   ? IndexTitles::Stem
                       : m_titleNone->isChecked() ? IndexTitles::None
                                                  : IndexTitles::Name;
    s.options.border = m_border->isChecked();
    s.options.header = m_header->text();
    s.layouts = m_layouts->isChecked();
    s.pictureFolder = m_lastFolder;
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
        have << m_list->item(i)->text();
    const QStringList &readable = ReadablePictureExtensions();
    for (const QString &picture : CollectPictures(paths, m_recursive->isChecked())) {
        // Folders give only pictures; a file of another kind dropped on the list stays out.
        if (!readable.contains(ExtensionOf(picture).toLower()))
            continue;
        if (!have.contains(picture)) {
            have << picture;
            m_list->addItem(picture);
        }
    }
    updateControls();
}

QString IndexDialog::countText() const
{
    const int pictures = m_list->count();
    return tr("画像 %1 枚 → %2 ページ").arg(pictures).arg(SheetCount(pictures, m_six->isChecked() ? 6 : 24));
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
    m_count->setText(countText());
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
    m_removeAll->setEnabled(any);
    m_print->setEnabled(any);
    m_savePdf->setEnabled(any);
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
