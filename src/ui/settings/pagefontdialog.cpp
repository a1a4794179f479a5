#include "settings/pagefontdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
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

} // namespace

PageFontDialog::PageFontDialog(const PageFont &font, QWidget *parent)
    : QDialog(parent)
    , m_initial(font)
{
    setWindowTitle(tr("フォント"));

    m_fonts = new QFontDialog(this);
    // Embedded as a plain widget: our own buttons close the dialog.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont initial = ToQFont(font);
    initial.setFamily(InstalledFamily(font.name));
    initial.setPointSize(qMax(1, font.size));
    m_fonts->setCurrentFont(initial);
    m_initialFamily = m_fonts->currentFont().family();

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

    auto *colorLabel = new QLabel(tr("色(&C):"), this);
    colorLabel->setBuddy(m_colors);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colors);
    colorRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

PageFont PageFontDialog::pageFont() const
{
    PageFont out = m_initial;
    const QFont chosen = m_fonts->currentFont();
    if (chosen.family() != m_initialFamily) {
        out.name = chosen.family();
        out.pitch = 0;
    }
    if (chosen.pointSize() > 0)
        out.size = chosen.pointSize();
    out.style = (chosen.bold() ? StyleBold : 0) | (chosen.italic() ? StyleItalic : 0)
        | (chosen.underline() ? StyleUnderline : 0) | (chosen.strikeOut() ? StyleStrikeOut : 0);
    if (m_colors->currentIndex() != m_initialColorIndex)
        out.color = m_colors->currentData().toUInt();
    return out;
}

} // namespace milfolio
