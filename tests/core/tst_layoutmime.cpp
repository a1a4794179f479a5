// The desktop's file type for layout files (data/milfolio.xml): it builds into a shared MIME
// database, names layouts by their first line and by ".ini", and a layout opened from the
// desktop (xdg-open) starts the program named by the desktop entry.
#include "layoutfile/layoutsignature.h"
#include "layoutfile/layoutwriter.h"
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

const QString kLayoutType = QStringLiteral("application/x-milfolio-layout");

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The bytes of a shared-mime-info string value: its \xNN escapes decoded.
QByteArray MagicBytes(const QString &value)
{
    QByteArray out;
    const QByteArray in = value.toUtf8();
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            out.append(static_cast<char>(in.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 3;
        } else {
            out.append(in[i]);
        }
    }
    return out;
}

} // namespace

class TestLayoutMime : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_share; // the data folder holding the built database and the desktop entry
    QString m_files; // layouts and texts to recognise
    QString m_buildErrors;
    QString m_sample;
    FilePictureLoader m_loader;

    QString file(const QString &name) const { return m_files + QLatin1Char('/') + name; }

    // Runs `program` with `arguments` in the test's data folders; its standard output.
    QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr,
                const QString &desktop = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_DIRS"), m_share);
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home-data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("home-config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_root.filePath(QStringLiteral("config")));
        // The stand-in program the desktop entry starts comes first on the path.
        env.insert(QStringLiteral("PATH"), m_root.filePath(QStringLiteral("bin")) + QLatin1Char(':')
                                               + env.value(QStringLiteral("PATH")));
        if (!desktop.isEmpty())
            env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        if (!p.waitForFinished(60000))
            return QStringLiteral("(did not finish)");
        if (exitCode)
            *exitCode = p.exitCode();
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (!err.isEmpty())
            qInfo().noquote() << program << "says:" << err;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase()
    {
        m_sample = QStringLiteral(MILFOLIO_SAMPLES "/sample.ini");
        QVERIFY(m_root.isValid());
        m_share = m_root.filePath(QStringLiteral("share"));
        m_files = m_root.filePath(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(m_share + QStringLiteral("/mime/packages")));
        QVERIFY(QDir().mkpath(m_share + QStringLiteral("/applications")));
        QVERIFY(QDir().mkpath(m_files));
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("bin"))));
        QVERIFY(QDir().mkpath(m_files + QStringLiteral("/folder.ini")));

        // The database as Debian's trigger builds it: the shared types with ours beside them.
        const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        QVERIFY2(!updater.isEmpty(), "update-mime-database not found: the package shared-mime-info is missing");
        const QString shared = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");
        QVERIFY2(QFile::exists(shared), "freedesktop.org.xml not found: the package shared-mime-info is missing");
        QVERIFY(QFile::copy(shared, m_share + QStringLiteral("/mime/packages/freedesktop.org.xml")));
        QVERIFY(QFile::copy(QStringLiteral(MILFOLIO_MIME_XML), m_share + QStringLiteral("/mime/packages/milfolio.xml")));
        QProcess build;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_DIRS"), m_share); // else it notes the folder is not searched
        build.setProcessEnvironment(env);
        build.start(updater, {m_share + QStringLiteral("/mime")});
        QVERIFY(build.waitForFinished(60000));
        QCOMPARE(build.exitCode(), 0);
        m_buildErrors = QString::fromLocal8Bit(build.readAllStandardError()).trimmed();

        // The program's own database lookups from here on see this database alone.
        qputenv("XDG_DATA_DIRS", m_share.toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("home-data")).toLocal8Bit());

        // What is recognised: the sample layout under several names, a layout in UTF-8, one whose
        // first section is another, texts and an INI file of another program.
        const QByteArray sample = ReadFile(m_sample);
        QVERIFY(sample.startsWith('['));
        for (const char *name : {"layout.ini", "layout.INI", "layout.txt", "layout", "layout.dat"})
            QVERIFY(WriteFile(file(QString::fromLatin1(name)), sample));
        PageModel utf8(3, m_loader);
        utf8.Slots[0].FileName = m_root.filePath(QStringLiteral("서울.jpg")); // not in CP932
        utf8.Slots[0].Title = QStringLiteral("서울");
        QCOMPARE(LayoutWriter::save(file(QStringLiteral("utf8layout")), utf8, true), QString());
        QVERIFY(ReadFile(file(QStringLiteral("utf8layout"))).startsWith("\xEF\xBB\xBF["));
        QVERIFY(WriteFile(file(QStringLiteral("reordered.ini")), "[\x89\xe6\x96\xca]\r\nwidth=630\r\n")); // [画面]
        QVERIFY(WriteFile(file(QStringLiteral("reordered")), "[\x89\xe6\x96\xca]\r\nwidth=630\r\n"));
        QVERIFY(WriteFile(file(QStringLiteral("notes.txt")), "[レイアウト] is the first section\n"));
        QVERIFY(WriteFile(file(QStringLiteral("notes")), "some notes\nin two lines\n"));
        // The section name in UTF-8 without a byte order mark is no layout the program writes.
        QVERIFY(WriteFile(file(QStringLiteral("utf8nobom")), "[レイアウト]\r\nfile=\r\n"));
    }

    void databaseBuildsWithoutComplaint()
    {
        QVERIFY2(m_buildErrors.isEmpty(), qPrintable(m_buildErrors));
        QVERIFY(QFile::exists(m_share + QStringLiteral("/mime/application/x-milfolio-layout.xml")));
        QVERIFY(QFile::exists(m_share + QStringLiteral("/mime/mime.cache")));
    }

    void typeDescribesLayouts()
    {
        const QMimeType type = QMimeDatabase().mimeTypeForName(kLayoutType);
        QVERIFY(type.isValid());
        QVERIFY(type.inherits(QStringLiteral("text/plain")));
        QCOMPARE(type.globPatterns(), QStringList{QStringLiteral("*.ini")});
        QCOMPARE(type.suffixes(), QStringList{QStringLiteral("ini")});
        QCOMPARE(type.genericIconName(), QStringLiteral("text-x-generic"));
    }

    // The magic of the file type is what the program writes as a layout's first line.
    void magicIsTheWritersFirstLine()
    {
        const QString xml = QString::fromUtf8(ReadFile(QStringLiteral(MILFOLIO_MIME_XML)));
        QList<QByteArray> magic;
        const QRegularExpression match(QStringLiteral("<match type=\"string\" offset=\"0\" value=\"([^\"]*)\"/>"));
        for (auto it = match.globalMatch(xml); it.hasNext();)
            magic << MagicBytes(it.next().captured(1));
        QCOMPARE(magic, LayoutSignature::firstLines());

        PageModel page(3, m_loader);
        const QString written = m_root.filePath(QStringLiteral("written.ini"));
        QCOMPARE(LayoutWriter::save(written, page, false), QString());
        QVERIFY(ReadFile(written).startsWith(LayoutSignature::firstLines().at(0)));
        QVERIFY(ReadFile(m_sample).startsWith(LayoutSignature::firstLines().at(0)));
    }

    void recognised_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byContentOnly");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("programOpensAsLayout");

        // By name: ".ini" in any case, whatever the first line.
        QTest::newRow("layout.ini") << "layout.ini" << false << kLayoutType << true;
        QTest::newRow("layout.INI") << "layout.INI" << false << kLayoutType << true;
        QTest::newRow("reordered.ini") << "reordered.ini" << false << kLayoutType << true;
        // By the first line, where the name says nothing.
        QTest::newRow("no extension") << "layout" << false << kLayoutType << true;
        QTest::newRow("unknown extension") << "layout.dat" << false << kLayoutType << true;
        QTest::newRow("utf8 layout") << "utf8layout" << false << kLayoutType << true;
        // A ".txt" name names plain text for the desktop; the contents alone name the layout.
        QTest::newRow("layout.txt by name") << "layout.txt" << false << "text/plain" << true;
        QTest::newRow("layout.txt by contents") << "layout.txt" << true << kLayoutType << true;
        QTest::newRow("layout.ini by contents") << "layout.ini" << true << kLayoutType << true;
        // Texts that are no layouts.
        QTest::newRow("reordered without name") << "reordered" << false << "text/plain" << false;
        QTest::newRow("notes.txt") << "notes.txt" << false << "text/plain" << false;
        QTest::newRow("notes") << "notes" << false << "text/plain" << false;
        QTest::newRow("utf8 without mark") << "utf8nobom" << false << "text/plain" << false;
        QTest::newRow("folder named .ini") << "folder.ini" << false << "inode/directory" << false;
    }

    void recognised()
    {
        QFETCH(QString, name);
        QFETCH(bool, byContentOnly);
        QFETCH(QString, type);
        QFETCH(bool, programOpensAsLayout);
        const QString path = file(name);
        QMimeType found;
        if (byContentOnly) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            found = QMimeDatabase().mimeTypeForData(&f);
        } else {
            found = QMimeDatabase().mimeTypeForFile(path);
        }
        QCOMPARE(found.name(), type);
        QCOMPARE(LayoutSignature::isLayoutFile(path), programOpensAsLayout);
    }

    // The desktop's own tools, as a file manager uses them: the file type and the program
    // named in the desktop entry, started with the layout.
    void xdgOpen_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("GNOME") << "GNOME";
        QTest::newRow("XFCE") << "XFCE";
    }

    void xdgOpen()
    {
        QFETCH(QString, desktop);
        for (const char *tool : {"xdg-mime", "xdg-open", "gio"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (packages xdg-utils and libglib2.0-bin)")
                                     .arg(QString::fromLatin1(tool))));
        }
        // The desktop entry as installed, with a stand-in for the program that notes how it
        // was started.
        const QString entry = m_share + QStringLiteral("/applications/milfolio.desktop");
        QFile::remove(entry);
        QVERIFY(QFile::copy(QStringLiteral(MILFOLIO_DESKTOP_ENTRY), entry));
        const QString started = m_root.filePath(QStringLiteral("started-") + desktop);
        const QString program = m_root.filePath(QStringLiteral("bin/milfolio"));
        QFile::remove(program);
        QVERIFY(WriteFile(program, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                                       .arg(started)
                                       .toUtf8()));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
        if (!updater.isEmpty())
            run(updater, {m_share + QStringLiteral("/applications")});

        const QString layout = file(QStringLiteral("layout.ini"));
        QCOMPARE(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), layout}, nullptr,
                     desktop),
                 kLayoutType);
        QCOMPARE(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"),
                                                  file(QStringLiteral("layout"))},
                     nullptr, desktop),
                 kLayoutType);
        QCOMPARE(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), kLayoutType},
                     nullptr, desktop),
                 QStringLiteral("milfolio.desktop"));
        int status = -1;
        run(QStringLiteral("xdg-open"), {layout}, &status, desktop);
        QCOMPARE(status, 0);
        // The desktop starts the program on its own; it is there once it has written its note.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 30000);
        QCOMPARE(QString::fromUtf8(ReadFile(started)).trimmed(), layout);
    }
};

QTEST_GUILESS_MAIN(TestLayoutMime)
#include "tst_layoutmime.moc"
