#include "settings/helpcommands.h"

#include "interaction/dialogs.h"
#include "program/product.h"
#include "settings/documentopener.h"
#include "settings/manualwindow.h"

#include <QCoreApplication>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace milfolio {

namespace {

const char *const kCopyrightText = QT_TRANSLATE_NOOP("milfolio::HelpCommands", "Copyright (C) 2026 ミルフォリオ開発者");

} // namespace

HelpCommands::HelpCommands(Dialogs &dialogs, DocumentOpener &opener, const QString &programFile)
    : m_dialogs(dialogs)
    , m_opener(&opener)
    , m_programFile(programFile)
#ifdef MILFOLIO_DOC_FROM_PROGRAM
    , m_installedFolder(QStringLiteral(MILFOLIO_DOC_FROM_PROGRAM))
#endif
{
}

HelpCommands::~HelpCommands() = default;

QString HelpCommands::manualPath() const
{
    // Beside the program in the build tree (and in a copied folder, as on Windows); in the
    // documentation folder once installed, found relative to the program so that an
    // installation under another prefix finds its own manual.
    const QDir programFolder = QFileInfo(m_programFile).absoluteDir();
    //: The manual's file name: the manual written in the interface language.
    const QString name = QCoreApplication::translate("milfolio::HelpCommands", "readme.txt");
    const QString beside = programFolder.filePath(name);
    if (QFileInfo(beside).isFile() || m_installedFolder.isEmpty())
        return beside;
    const QString installed =
        QDir::cleanPath(programFolder.filePath(m_installedFolder + QLatin1Char('/') + name));
    return QFileInfo(installed).isFile() ? installed : beside;
}

void HelpCommands::help()
{
    const QString path = manualPath();
    if (!QFileInfo(path).isFile()) {
        m_dialogs.information(QCoreApplication::translate("milfolio::HelpCommands", "マニュアルはありません。あしからず。\r\n\r\nm(_ _)m"));
        return;
    }
    m_opener->setFailureHandler([this](const QString &shown) {
        if (!m_window)
            m_window = std::make_unique<ManualWindow>();
        if (!m_window->showFile(shown)) {
            m_dialogs.information(QCoreApplication::translate("milfolio::HelpCommands", "マニュアルを表示できません。\r\n\r\n%1")
                                      .arg(shown));
        }
    });
    m_opener->open(path);
}

void HelpCommands::about()
{
    m_dialogs.about(ProductName() + QLatin1Char(' ') + QFileInfo(m_programFile).fileName(), VersionText,
                    QCoreApplication::translate("milfolio::HelpCommands", kCopyrightText), QString());
}

} // namespace milfolio
