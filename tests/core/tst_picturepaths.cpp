// Finding a layout's pictures again after the layout has moved with them.
#include "layoutfile/picturepaths.h"

#include "files/systempath.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

// Rebased paths are built with "/"; the Windows examples are compared with both separators alike.
QString Slashed(QString s)
{
    return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool Touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

class TestPicturePaths : public QObject {
    Q_OBJECT
private slots:
    void rebase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("k=1") << "C:\\Photos\\2005\\layout.ini" << "C:\\Photos\\img\\a.jpg"
                             << "D:\\Backup\\Photos\\2005\\layout.ini" << "D:\\Backup\\Photos\\img\\a.jpg";
        QTest::newRow("k=0") << "C:\\Photos\\layout.ini" << "C:\\Photos\\a.jpg" << "D:\\Backup\\Photos\\layout.ini"
                             << "D:\\Backup\\Photos\\a.jpg";
        QTest::newRow("down one") << "C:\\Photos\\layout.ini" << "C:\\Photos\\img\\a.jpg" << "E:\\x\\layout.ini"
                                  << "E:\\x\\img\\a.jpg";
        QTest::newRow("layout below") << "C:\\Photos\\lay\\layout.ini" << "C:\\Photos\\a.jpg"
                                      << "D:\\Backup\\Photos\\lay\\layout.ini" << "D:\\Backup\\Photos\\a.jpg";
        QTest::newRow("k=2") << "C:\\p\\a\\b\\lay.ini" << "C:\\p\\img\\x.jpg" << "E:\\q\\a\\b\\lay.ini"
                             << "E:\\q\\img\\x.jpg";
        QTest::newRow("letter case") << "C:\\Photos\\layout.ini" << "c:\\PHOTOS\\Img\\A.JPG" << "E:\\x\\layout.ini"
                                     << "E:\\x\\Img\\A.JPG";
        QTest::newRow("whole components") << "C:\\Photos2\\lay.ini" << "C:\\Photos\\a.jpg" << "D:\\P2\\lay.ini"
                                          << "D:\\Photos\\a.jpg";
        QTest::newRow("other drive") << "C:\\Photos\\layout.ini" << "D:\\Pics\\a.jpg" << "E:\\x\\layout.ini" << "";
        QTest::newRow("climb above the top") << "C:\\a\\b\\c\\lay.ini" << "C:\\z.jpg" << "D:\\c\\lay.ini" << "";
        QTest::newRow("drive top folder") << "C:\\Photos\\layout.ini" << "C:\\Photos\\a.jpg" << "D:\\layout.ini"
                                          << "D:\\a.jpg";
        // Saved on Windows, opened here.
        QTest::newRow("Windows to /") << "C:\\Photos\\2005\\layout.ini" << "C:\\Photos\\img\\a.jpg"
                                      << "/home/u/Photos/2005/layout.ini" << "/home/u/Photos/img/a.jpg";
        // Saved here, moved here.
        QTest::newRow("/ to /") << "/home/u/Photos/2005/layout.ini" << "/home/u/Photos/img/a.jpg"
                                << "/media/usb/Photos/2005/layout.ini" << "/media/usb/Photos/img/a.jpg";
        QTest::newRow("/ shared root only") << "/home/u/lay.ini" << "/srv/a.jpg" << "/mnt/x/y/lay.ini"
                                            << "/mnt/srv/a.jpg";
        QTest::newRow("/ climb to the root") << "/a/b/lay.ini" << "/a/z.jpg" << "/b/lay.ini" << "/z.jpg";
        QTest::newRow("/ climb above the root") << "/a/b/c/lay.ini" << "/a/z.jpg" << "/c/lay.ini" << "";
        QTest::newRow("Japanese folders") << "C:\\写真\\表示\\lay.ini" << "C:\\写真\\画像\\a.jpg"
                                          << "/home/u/写真/表示/lay.ini" << "/home/u/写真/画像/a.jpg";
    }
    void rebase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, picture);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        QCOMPARE(Slashed(RebasePicturePath(stored, picture, current)), Slashed(expected));
    }

    void commonFolderPrefix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shared folder") << "C:\\Photos\\img\\a.jpg" << "C:\\Photos\\2005\\layout.ini" << "c:\\photos\\";
        QTest::newRow("whole components only") << "c:\\photos\\a.jpg" << "c:\\photos2\\x.ini" << "c:\\";
        QTest::newRow("never the file name") << "C:\\a.jpg" << "C:\\a.jpg" << "c:\\";
        QTest::newRow("nothing shared") << "D:\\a.jpg" << "C:\\b.ini" << "";
        QTest::newRow("slashes") << "/home/U/a.jpg" << "/home/u/x/l.ini" << "/home/u/";
    }
    void commonFolderPrefix()
    {
        QFETCH(QString, path);
        QFETCH(QString, other);
        QFETCH(QString, expected);
        QCOMPARE(CommonFolderPrefix(path, other), expected);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        const QString stored = QStringLiteral("/old/lay/l.ini");
        QTest::newRow("no picture") << stored << "" << "/new/lay/l.ini" << QStringList{""} << "";
        QTest::newRow("still at its path") << stored << "/old/a.jpg" << "/new/lay/l.ini"
                                           << QStringList{"/old/a.jpg", "/new/a.jpg"} << "/old/a.jpg";
        QTest::newRow("moved with the layout") << stored << "/old/a.jpg" << "/new/lay/l.ini"
                                               << QStringList{"/new/a.jpg"} << "/new/a.jpg";
        QTest::newRow("nowhere") << stored << "/old/a.jpg" << "/new/lay/l.ini" << QStringList{} << "";
        QTest::newRow("layout not moved") << stored << "/old/a.jpg" << stored << QStringList{"/old/a.jpg_"} << "";
        // Letter case makes another folder here, so the rebased path is tried and found.
        QTest::newRow("same path in other case") << "/OLD/lay/l.ini" << "/OLD/a.jpg" << "/old/lay/l.ini"
                                                 << QStringList{"/old/a.jpg"} << "/old/a.jpg";
        QTest::newRow("rebased missing") << "/OLD/lay/l.ini" << "/OLD/a.jpg" << "/old/lay/l.ini"
                                         << QStringList{} << "";
        // Pictures unpacked from a Windows archive keep their names' CP932 bytes, which the
        // layout beside them spells as text (写真 is \x8e\xca\x90^ in CP932).
        const QString cp932Name = PathFromSystem("\x8e\xca\x90^.jpg");
        const QString cp932Folder = PathFromSystem("\x8e\xca\x90^");
        QTest::newRow("CP932 name") << stored << "/old/写真.jpg" << stored
                                    << QStringList{"/old", "/old/" + cp932Name} << "/old/" + cp932Name;
        QTest::newRow("CP932 folder moved with the layout")
            << stored << "/old/写真/a.jpg" << "/new/lay/l.ini"
            << QStringList{"/new", "/new/" + cp932Folder, "/new/" + cp932Folder + "/a.jpg"}
            << "/new/" + cp932Folder + "/a.jpg";
        QTest::newRow("as written wins") << stored << "/old/写真.jpg" << stored
                                         << QStringList{"/old", "/old/写真.jpg", "/old/" + cp932Name} << "/old/写真.jpg";
        QTest::newRow("in neither spelling") << stored << "/old/写真.jpg" << stored << QStringList{"/old"} << "";
    }
    void resolve()
    {
        QFETCH(QString, stored);
        QFETCH(QString, picture);
        QFETCH(QString, current);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        const QSet<QString> there(existing.begin(), existing.end());
        QStringList asked;
        const PathExists exists = [&](const QString &p) {
            asked << p;
            return there.contains(p);
        };
        QCOMPARE(ResolvePicturePath(stored, picture, current, exists), expected);
        if (picture.isEmpty())
            QVERIFY(asked.isEmpty());
    }

    void realFoldersMoved()
    {
        // A layout folder and a picture folder beside it, copied together under another root.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString oldBase = root.filePath(QStringLiteral("old/Photos"));
        const QString newBase = root.filePath(QStringLiteral("moved/deeper/Photos"));
        QVERIFY(QDir().mkpath(oldBase + QStringLiteral("/2005")));
        QVERIFY(QDir().mkpath(oldBase + QStringLiteral("/img/写真")));
        QVERIFY(Touch(oldBase + QStringLiteral("/img/写真/a.jpg")));
        const QString storedLayout = oldBase + QStringLiteral("/2005/layout.ini");
        const QString picture = oldBase + QStringLiteral("/img/写真/a.jpg");
        QCOMPARE(ResolvePicturePath(storedLayout, picture, storedLayout, FileSystemPathExists), picture);

        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("moved/deeper"))));
        QVERIFY(QDir().rename(oldBase, newBase));
        const QString currentLayout = newBase + QStringLiteral("/2005/layout.ini");
        QCOMPARE(ResolvePicturePath(storedLayout, picture, currentLayout, FileSystemPathExists),
                 newBase + QStringLiteral("/img/写真/a.jpg"));
        // A folder of the rebased name counts as found.
        QVERIFY(QDir().mkpath(newBase + QStringLiteral("/img/dir.jpg")));
        QCOMPARE(ResolvePicturePath(storedLayout, oldBase + QStringLiteral("/img/dir.jpg"), currentLayout,
                                    FileSystemPathExists),
                 newBase + QStringLiteral("/img/dir.jpg"));
        // Not moved as far as the layout knows: no rebasing.
        QCOMPARE(ResolvePicturePath(storedLayout, picture, storedLayout, FileSystemPathExists), QString());
    }

    void storedFileName()
    {
        QCOMPARE(StoredFileName(QStringLiteral("C:\\Photos\\a.jpg")), QStringLiteral("a.jpg"));
        QCOMPARE(StoredFileName(QStringLiteral("/home/u/b.jpg")), QStringLiteral("b.jpg"));
        QCOMPARE(StoredFileName(QStringLiteral("C:c.jpg")), QStringLiteral("c.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestPicturePaths)
#include "tst_picturepaths.moc"
