#include "settings/aboutbox.h"

#include "settings/programicon.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace milfolio {

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // Pixels rather than points, so the text keeps to the fixed coordinates whatever the screen's
    // dpi.
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(298, 213);

    // Lowered outside, raised inside: two nested one-pixel bevels.
    panel = new QFrame(this);
    panel->setGeometry(8, 8, 281, 161);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    // Inset by the outer line: 281 - 2 = 279 wide, 161 - 2 = 159 high. Made before the labels, its
    // siblings, so that they stack above it.
    auto *inner = new QFrame(panel);
    inner->setGeometry(1, 1, 279, 159);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(ProgramIconPixmap());

    // QT_TR_NOOP at the calls marks the captions for lupdate, which cannot see them through tr()
    // on a variable.
    auto label = [this](int x, int y, const char *caption) {
        auto *l = new QLabel(tr(caption), panel);
        l->move(x, y);
        return l;
    };
    ProductName = label(88, 16, QT_TR_NOOP("プロダクト名"));
    Version = label(88, 40, QT_TR_NOOP("バージョン番号"));
    Copyright = label(8, 80, QT_TR_NOOP("著作権表記"));
    Comments = label(8, 104, QT_TR_NOOP("コメント"));
    Comments->setFixedSize(265, 41);
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::setTexts(const QString &productName, const QString &version, const QString &copyright,
                         const QString &comments)
{
    for (auto [l, text] : {std::pair{ProductName, productName}, std::pair{Version, version},
                           std::pair{Copyright, copyright}}) {
        l->setText(text);
        // No layout sizes these labels, so each must be fitted to its new text; Comments wraps in
        // its fixed box instead.
        l->adjustSize();
    }
    Comments->setText(comments);
}

} // namespace milfolio
