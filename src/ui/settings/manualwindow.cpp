#include "settings/manualwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace milfolio {

ManualWindow::ManualWindow(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("マニュアル"));
    setModal(false);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Full-width kana and kanji at twice the width of the Latin letters keep the manual's
    // columns; IPAGothic is such a face, the system's monospaced font the fallback.
    QFont font(QStringLiteral("IPAGothic"));
    font.setFamilies({QStringLiteral("IPAGothic"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    m_text->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    const QFontMetrics fm(font);
    resize(fm.horizontalAdvance(QLatin1Char('M')) * 96, fm.lineSpacing() * 40);
}

bool ManualWindow::showFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_text->setPlainText(QString::fromUtf8(file.readAll()));
    m_text->moveCursor(QTextCursor::Start);
    setWindowTitle(tr("マニュアル") + QStringLiteral(" - ") + QFileInfo(path).fileName());
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace milfolio
