#include "settings/pagefontdialog.h"

#include "interaction/titlebarwidth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <array>

namespace milfolio {

namespace {

struct NamedColor {
    const char *name;
    ColorValue value; // 0x00BBGGRR
};

// The sixteen colours the classic font dialog offers.
constexpr std::array<NamedColor, 16> kColors = {{
    {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "黒"), 0x000000}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "栗色"), 0x000080}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "緑"), 0x008000}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "オリーブ"), 0x008080},
    {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "紺"), 0x800000}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "紫"), 0x800080}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "青緑"), 0x808000}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "灰色"), 0x808080},
    {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "銀色"), 0xC0C0C0}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "赤"), 0x0000FF}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "黄緑"), 0x00FF00}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "黄"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "青"), 0xFF0000}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "赤紫"), 0xFF00FF}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "水色"), 0xFFFF00}, {QT_TRANSLATE_NOOP("milfolio::PageFontDialog", "白"), 0xFFFFFF},
}};

QIcon Swatch(ColorValue value)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(value));
    return QIcon(pixmap);
}

// The installed family that draws `name`: itself, or its registered stand-in (the Windows
// Japanese faces are drawn by their metric twins); the chooser lists installed families only.
QString InstalledFamily(const QString &name)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(name))
        return name;
    // Qt keeps substitutes in lower case; the chooser wants the installed spelling.
    for (const QString &substitute : QFont::substitutes(name)) {
        for (const QString &family : installed) {
            if (family.compare(substitute, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return name;
}

// The sizes offered in the list; any other whole size can be typed.
constexpr std::array<int, 16> kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The sample stays readable in its box whatever the size.
constexpr int kLargestSamplePixels = 48;

} // namespace

PageFontDialog::PageFontDialog(const PageFont &font, QWidget *parent)
    : QDialog(parent)
    , m_initial(font)
{
    setWindowTitle(tr("フォント"));

    m_family = new QFontComboBox(this);
    QFont initial(InstalledFamily(font.name));
    m_family->setCurrentFont(initial);
    m_initialFamily = m_family->currentFont().family();

    m_size = new QComboBox(this);
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    for (int size : kSizes)
        m_size->addItem(QString::number(size));
    m_size->setValidator(new QIntValidator(1, 999, m_size));
    m_initialSizeText = QString::number(font.size);
    m_size->setCurrentIndex(m_size->findText(m_initialSizeText));
    m_size->setEditText(m_initialSizeText);

    // The style bits, each on its own: Qt makes bold and italic for faces without them.
    m_bold = new QCheckBox(tr("太字(&B)"), this);
    m_italic = new QCheckBox(tr("斜体(&I)"), this);
    m_underline = new QCheckBox(tr("下線(&U)"), this);
    m_strikeOut = new QCheckBox(tr("取り消し線(&K)"), this);
    m_bold->setChecked(font.style & StyleBold);
    m_italic->setChecked(font.style & StyleItalic);
    m_underline->setChecked(font.style & StyleUnderline);
    m_strikeOut->setChecked(font.style & StyleStrikeOut);
    auto *styles = new QGroupBox(tr("スタイル"), this);
    auto *styleGrid = new QGridLayout(styles);
    styleGrid->addWidget(m_bold, 0, 0);
    styleGrid->addWidget(m_italic, 0, 1);
    styleGrid->addWidget(m_underline, 1, 0);
    styleGrid->addWidget(m_strikeOut, 1, 1);

    m_colors = new QComboBox(this);
    int index = -1;
    for (int i = 0; i < static_cast<int>(kColors.size()); ++i) {
        m_colors->addItem(Swatch(kColors[i].value), tr(kColors[i].name), kColors[i].value);
        if (kColors[i].value == font.color)
            index = i;
    }
    if (index < 0) {
        // A colour outside the sixteen (a system colour, say) stays selectable as it is.
        m_colors->insertItem(0, Swatch(font.color), tr("現在の色"), font.color);
        index = 0;
    }
    m_colors->setCurrentIndex(index);
    m_initialColorIndex = index;

    m_sample = new QLabel(tr("AaBbYyZz あぁアァ亜宇"), this);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setAutoFillBackground(true);
    m_sample->setFixedHeight(2 * kLargestSamplePixels);
    m_sample->setMinimumWidth(320);
    auto *sampleBox = new QGroupBox(tr("サンプル"), this);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto *form = new QFormLayout;
    form->addRow(tr("フォント名(&F):"), m_family);
    form->addRow(tr("サイズ(&S):"), m_size);
    form->addRow(tr("色(&C):"), m_colors);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(styles);
    layout->addWidget(sampleBox);
    layout->addWidget(buttons);
    FitWidthToTitle(*this);

    connect(m_family, &QFontComboBox::currentFontChanged, this, &PageFontDialog::updateSample);
    connect(m_size, &QComboBox::editTextChanged, this, &PageFontDialog::updateSample);
    for (QCheckBox *box : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(box, &QCheckBox::toggled, this, &PageFontDialog::updateSample);
    connect(m_colors, &QComboBox::currentIndexChanged, this, &PageFontDialog::updateSample);
    updateSample();
}

PageFont PageFontDialog::pageFont() const
{
    PageFont out = m_initial;
    const QString family = m_family->currentFont().family();
    if (family != m_initialFamily) {
        // The chooser lists families in the system locale's language; the file must not depend on it.
        out.name = FaceNameOfFamily(family);
        out.pitch = 0;
    }
    bool number = false;
    const int size = m_size->currentText().toInt(&number);
    if (m_size->currentText() != m_initialSizeText && number && size > 0)
        out.size = size;
    // Bits beyond the four styles, should a file hold any, stay as they were.
    out.style = (m_initial.style & ~(StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut))
        | (m_bold->isChecked() ? StyleBold : 0) | (m_italic->isChecked() ? StyleItalic : 0)
        | (m_underline->isChecked() ? StyleUnderline : 0) | (m_strikeOut->isChecked() ? StyleStrikeOut : 0);
    if (m_colors->currentIndex() != m_initialColorIndex)
        out.color = m_colors->currentData().toUInt();
    return out;
}

void PageFontDialog::updateSample()
{
    const PageFont chosen = pageFont();
    // The page draws at 96 dpi; so does the sample, up to the size its box shows.
    m_sample->setFont(ToQFont(chosen, qMin(PointsToPixels(qMax(1, chosen.size)), kLargestSamplePixels)));
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, ToQColor(chosen.color));
    m_sample->setPalette(palette);
}

} // namespace milfolio
