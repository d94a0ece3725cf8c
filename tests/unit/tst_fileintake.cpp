#include "TestEnvironment.h"
#include "intake/FileIntake.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestFileIntake : public QObject
{
    Q_OBJECT

private slots:
    void droppedFiles_data();
    void droppedFiles();
    void dropActionFor_data();
    void dropActionFor();
    void firstDialogFolder_data();
    void firstDialogFolder();
    void folderDialogFolder_data();
    void folderDialogFolder();
    void fileDialogStart_data();
    void fileDialogStart();
};

void TestFileIntake::droppedFiles_data()
{
    QTest::addColumn<QStringList>("urls"); // "@" stands for a folder holding a.png, b.txt and sub/
    QTest::addColumn<DriveMap>("drives");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("notLocal");
    QTest::addColumn<QStringList>("refused"); // as the user is shown them

    QTest::newRow("files in the order of the drop")
        << QStringList{"@/b.txt", "@/a.png"} << DriveMap() << QStringList{"@/b.txt", "@/a.png"} << 0
        << 0 << QStringList();
    QTest::newRow("folders and remote URLs are passed over and counted")
        << QStringList{"@/sub", "https://example.org/x.png", "@/a.png", "@/sub/"} << DriveMap()
        << QStringList{"@/a.png"} << 2 << 1 << QStringList();
    QTest::newRow("the same file twice gives two rows")
        << QStringList{"@/a.png", "@/a.png"} << DriveMap() << QStringList{"@/a.png", "@/a.png"} << 0
        << 0 << QStringList();
    QTest::newRow("a file on a mapped drive comes in under its network path")
        << QStringList{"@/b.txt"} << DriveMap{{"@", "\\\\srv\\proj"}}
        << QStringList{"//srv/proj/b.txt"} << 0 << 0 << QStringList();
    QTest::newRow("a file that does not exist is still a file")
        << QStringList{"@/gone.txt"} << DriveMap() << QStringList{"@/gone.txt"} << 0 << 0
        << QStringList();
    QTest::newRow("a name the system encoding cannot carry is refused, the rest comes in")
        << QStringList{"file:///d/%FF%FE.txt", "@/a.png"} << DriveMap() << QStringList{"@/a.png"}
        << 0 << 0 << QStringList{"/d/\\xFF\\xFE.txt"};
}

void TestFileIntake::droppedFiles()
{
    QFETCH(QStringList, urls);
    QFETCH(DriveMap, drives);
    QFETCH(QStringList, paths);
    QFETCH(int, folders);
    QFETCH(int, notLocal);
    QFETCH(QStringList, refused);

    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    TestEnvironment::writeFile(dir.filePath("a.png"), "x");
    TestEnvironment::writeFile(dir.filePath("b.txt"), "x");
    QList<QUrl> dropped;
    for (const QString &url : urls)
        dropped.append(url.startsWith('@')
                           ? QUrl::fromLocalFile(QString(url).replace('@', dir.path()))
                           : QUrl(url));
    DriveMap table;
    for (auto it = drives.cbegin(); it != drives.cend(); ++it)
        table.insert(QString(it.key()).replace('@', dir.path()), it.value());

    const DroppedFiles files = ::droppedFiles(dropped, table);
    QCOMPARE(files.paths, paths.replaceInStrings("@", dir.path()));
    QCOMPARE(files.folders, folders);
    QCOMPARE(files.notLocal, notLocal);
    QStringList shown;
    for (const IntakeName &name : files.refused)
        shown.append(name.shown);
    QCOMPARE(shown, refused);
}

void TestFileIntake::dropActionFor_data()
{
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<Qt::DropAction>("taken");

    QTest::newRow("copy or move: copied") << (Qt::CopyAction | Qt::MoveAction) << Qt::CopyAction;
    QTest::newRow("everything: copied") << Qt::DropActions(Qt::ActionMask) << Qt::CopyAction;
    QTest::newRow("move or link: linked") << (Qt::MoveAction | Qt::LinkAction) << Qt::LinkAction;
    QTest::newRow("move alone: refused") << Qt::DropActions(Qt::MoveAction) << Qt::IgnoreAction;
}

void TestFileIntake::dropActionFor()
{
    QFETCH(Qt::DropActions, offered);
    QFETCH(Qt::DropAction, taken);
    QCOMPARE(::dropActionFor(offered), taken);
}

void TestFileIntake::firstDialogFolder_data()
{
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("expected");

    // The program lies in /usr/bin; the home folder is /home/jo.
    QTest::newRow("from a shell: the working folder") << "/home/jo/shots"
                                                      << "/home/jo/shots";
    QTest::newRow("from a shell, with a trailing slash") << "/srv/x/"
                                                         << "/srv/x";
    QTest::newRow("from a menu, in the program's folder: home") << "/usr/bin"
                                                                << "/home/jo";
    QTest::newRow("from a file manager, in the root: home") << "/"
                                                            << "/home/jo";
    QTest::newRow("no working folder: home") << ""
                                             << "/home/jo";
}

void TestFileIntake::firstDialogFolder()
{
    QFETCH(QString, working);
    QFETCH(QString, expected);

    QCOMPARE(::firstDialogFolder(working, "/usr/bin", "/home/jo"), expected);
}

void TestFileIntake::folderDialogFolder_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("expected");

    // The last folder used is /home/jo/notes.
    QTest::newRow("none added yet: the last folder used") << ""
                                                          << "/home/jo/notes";
    QTest::newRow("beside the folder added") << "/data/runs/run1"
                                             << "/data/runs";
    QTest::newRow("with a trailing slash") << "/data/runs/run2/"
                                           << "/data/runs";
    QTest::newRow("the root stays the root") << "/"
                                             << "/";
    QTest::newRow("a folder at the root") << "/data"
                                          << "/";
    QTest::newRow("a drive's folder") << "C:/data"
                                      << "C:/";
}

void TestFileIntake::folderDialogFolder()
{
    QFETCH(QString, added);
    QTEST(::folderDialogFolder(added, "/home/jo/notes"), "expected");
}

void TestFileIntake::fileDialogStart_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QString>("selected");

    const QStringList filters{"Image (*.png)", "Text (*.txt)", "Other (*.*)"};
    QTest::newRow("the row's type") << filters << 1 << "Text (*.txt)";
    QTest::newRow("the placeholder row: the last") << filters << -1 << "Other (*.*)";
    QTest::newRow("past the filters: the last") << filters << 3 << "Other (*.*)";
    QTest::newRow("no file types: nothing chosen") << QStringList() << 0 << QString();
}

void TestFileIntake::fileDialogStart()
{
    QFETCH(QStringList, filters);
    QFETCH(int, typeIndex);
    QFETCH(QString, selected);

    const FileDialogStart start = ::fileDialogStart("/data/shots", filters, typeIndex);
    QCOMPARE(start.directory, QString("/data/shots/"));
    QCOMPARE(start.filter, filters.join(";;"));
    QCOMPARE(start.selectedFilter, selected);
}

QTEST_APPLESS_MAIN(TestFileIntake)
#include "tst_fileintake.moc"
