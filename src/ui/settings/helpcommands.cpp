#include "settings/helpcommands.h"

#include "app/dialogs.h"
#include "app/product.h"
#include "settings/documentopener.h"

#include <QDir>
#include <QFileInfo>

namespace milfolio {

namespace {

const QString kCopyrightText = QStringLiteral("Copyright (C) 2026 ミルフォリオ開発者");

} // namespace

HelpCommands::HelpCommands(Dialogs &dialogs, DocumentOpener &opener, const QString &programFile)
    : m_dialogs(dialogs)
    , m_opener(&opener)
    , m_programFile(programFile)
{
}

QString HelpCommands::manualPath() const
{
    return QFileInfo(m_programFile).absoluteDir().filePath(QStringLiteral("readme.txt"));
}

void HelpCommands::help()
{
    const QString path = manualPath();
    if (!QFileInfo(path).isFile()) {
        m_dialogs.information(QStringLiteral("マニュアルはありません。あしからず。\r\n\r\nm(_ _)m"));
        return;
    }
    m_opener->open(path);
}

void HelpCommands::about()
{
    m_dialogs.about(ProductNameText + QLatin1Char(' ') + QFileInfo(m_programFile).fileName(), VersionText,
                    kCopyrightText, QString());
}

} // namespace milfolio
