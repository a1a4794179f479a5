// The source folders depend downwards only: the README lists them lowest first, and no
// `#include "folder/…"` may reach a folder listed after the including file's own.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One folder of a layer, as the README names it: "core/page", "ui/app".
using FolderList = QStringList;

// The folders listed in the README's layout section, in order, lowest first.
FolderList foldersInReadme(const QString &readmePath)
{
    QFile file(readmePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression entry(QStringLiteral("^- `src/(core|ui)/([a-z0-9_]+)/`"));
    FolderList folders;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        if (line.startsWith(QLatin1String("## ")))
            inSection = line.startsWith(QLatin1String("## Layout of the source"));
        const auto match = entry.match(line);
        if (inSection && match.hasMatch())
            folders << match.captured(1) + QLatin1Char('/') + match.captured(2);
    }
    return folders;
}

// The folders that exist under src/core and src/ui of `sourceRoot`, sorted.
FolderList foldersInTree(const QString &sourceRoot)
{
    FolderList folders;
    for (const QString layer : {QStringLiteral("core"), QStringLiteral("ui")}) {
        const QDir dir(sourceRoot + QLatin1String("/src/") + layer);
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << layer + QLatin1Char('/') + name;
    }
    folders.sort();
    return folders;
}

// Every include of a folder that is not below the including file's own, as "file:line: text";
// paths are relative to `sourceRoot`. A widgets file's "x/y.h" means src/ui/x/y.h when that
// exists and src/core/x/y.h otherwise, as the build's include paths find it.
QStringList upwardIncludes(const QString &sourceRoot, const FolderList &order)
{
    QHash<QString, int> rank;
    for (int i = 0; i < order.size(); ++i)
        rank.insert(order.at(i), i);
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"/]+)/([^\"]+)\""));
    QStringList faults;
    const QDir root(sourceRoot);
    for (const QString layer : {QStringLiteral("core"), QStringLiteral("ui")}) {
        QDirIterator it(sourceRoot + QLatin1String("/src/") + layer, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            const QStringList parts = relative.split(QLatin1Char('/')); // src, layer, folder, ...
            if (parts.size() < 4)
                continue;
            const QString own = layer + QLatin1Char('/') + parts.at(2);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                faults << relative + QLatin1String(": cannot be read");
                continue;
            }
            int lineNumber = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                ++lineNumber;
                const auto match = include.match(line);
                if (!match.hasMatch())
                    continue;
                const QString folder = match.captured(1);
                const QString rest = match.captured(2);
                QString target = QLatin1String("core/") + folder;
                if (layer == QLatin1String("ui") && QFile::exists(sourceRoot + QLatin1String("/src/ui/") + folder + QLatin1Char('/') + rest))
                    target = QLatin1String("ui/") + folder;
                const QString where = relative + QLatin1Char(':') + QString::number(lineNumber) + QLatin1String(": ") + line;
                if (!rank.contains(own))
                    faults << where + QLatin1String(" (") + own + QLatin1String(" is not in the list)");
                else if (!rank.contains(target))
                    faults << where + QLatin1String(" (") + target + QLatin1String(" is not in the list)");
                else if (rank.value(target) > rank.value(own))
                    faults << where + QLatin1String(" (") + target + QLatin1String(" lies above ") + own + QLatin1Char(')');
            }
        }
    }
    faults.sort();
    return faults;
}

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestIncludeOrder : public QObject {
    Q_OBJECT

private slots:
    void readmeListsEveryFolderOnce()
    {
        const FolderList listed = foldersInReadme(QStringLiteral(MILFOLIO_SOURCE "/README.md"));
        QVERIFY2(!listed.isEmpty(), "README.md has no folder list under \"## Layout of the source\"");
        FolderList sorted = listed;
        sorted.sort();
        sorted.removeDuplicates();
        QCOMPARE(sorted.size(), listed.size());
        QCOMPARE(sorted, foldersInTree(QStringLiteral(MILFOLIO_SOURCE)));
        // Core before widgets: the widgets layer sits on the core, never the other way.
        const auto firstUi = std::find_if(listed.begin(), listed.end(), [](const QString &f) { return f.startsWith(QLatin1String("ui/")); });
        QVERIFY(std::all_of(firstUi, listed.end(), [](const QString &f) { return f.startsWith(QLatin1String("ui/")); }));
    }

    void sourceIncludesOnlyDownwards()
    {
        const QStringList faults = upwardIncludes(QStringLiteral(MILFOLIO_SOURCE), foldersInReadme(QStringLiteral(MILFOLIO_SOURCE "/README.md")));
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1String("includes that reach upwards:\n") + faults.join(QLatin1Char('\n'))));
    }

    // The checker itself, on a small tree: what it must report and what it must let pass.
    void checkerReportsUpwardIncludes()
    {
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        const QString root = tree.path();
        writeFile(root + "/src/core/low/low.h", "#pragma once\n");
        writeFile(root + "/src/core/high/high.h", "#pragma once\n#include \"low/low.h\"\n#include \"high/other.h\"\n#include <QString>\n");
        writeFile(root + "/src/core/high/other.h", "#pragma once\n");
        writeFile(root + "/src/core/low/low.cpp", "#include \"low/low.h\"\n\n#include \"high/high.h\"\n");
        writeFile(root + "/src/ui/low/view.h", "#pragma once\n#include \"high/high.h\"\n#include \"low/low.h\"\n");
        writeFile(root + "/src/ui/top/top.cpp", "#include \"low/view.h\"\n#include \"stray/x.h\"\n");
        writeFile(root + "/src/core/high/back.cpp", "  #  include \"low/view.h\"\n");

        const FolderList order{"core/low", "core/high", "ui/low", "ui/top"};
        QCOMPARE(upwardIncludes(root, order),
                 QStringList({
                     QStringLiteral("src/core/low/low.cpp:3: #include \"high/high.h\" (core/high lies above core/low)"),
                     QStringLiteral("src/ui/top/top.cpp:2: #include \"stray/x.h\" (core/stray is not in the list)"),
                 }));

        // With the two core folders listed the other way round, the other includes are the faults.
        const FolderList reversed{"core/high", "core/low", "ui/low", "ui/top"};
        QCOMPARE(upwardIncludes(root, reversed),
                 QStringList({
                     QStringLiteral("src/core/high/back.cpp:1: #  include \"low/view.h\" (core/low lies above core/high)"),
                     QStringLiteral("src/core/high/high.h:2: #include \"low/low.h\" (core/low lies above core/high)"),
                     QStringLiteral("src/ui/top/top.cpp:2: #include \"stray/x.h\" (core/stray is not in the list)"),
                 }));
    }
};

QTEST_GUILESS_MAIN(TestIncludeOrder)
#include "tst_includeorder.moc"
