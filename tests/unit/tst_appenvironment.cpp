#include "system/AppEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The mode, the per-user folder and what the user is told of it, the title.
class TestAppEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void hostedModeNeedsTheExactName_data();
    void hostedModeNeedsTheExactName();
    void titleAndUserFolderReport();
    void userProfileFolder_data();
    void userProfileFolder();
    void ensureFolderMakesOnlyItsOwnFolder();
    void ensureFolderTellsWhyItCannot_data();
    void ensureFolderTellsWhyItCannot();
    void aFolderJudgedWithoutWriting();
};

void TestAppEnvironment::hostedModeNeedsTheExactName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("hosted");

    QTest::newRow("absent") << QStringList{"PATH", "HOME"} << false;
    QTest::newRow("present") << QStringList{"PATH", "KRT_APPLICATION"} << true;
    QTest::newRow("other case") << QStringList{"krt_application", "Krt_Application"} << false;
    QTest::newRow("longer name") << QStringList{"KRT_APPLICATION_X"} << false;
}

void TestAppEnvironment::hostedModeNeedsTheExactName()
{
    QFETCH(QStringList, names);
    QFETCH(bool, hosted);

    QCOMPARE(isHostedMode(names), hosted);
}

void TestAppEnvironment::titleAndUserFolderReport()
{
    QCOMPARE(windowTitleText("0.3a", false), QString("Dropvane v0.3a[DM]"));
    QCOMPARE(windowTitleText("0.3a", true), QString("Dropvane v0.3a[AM]"));
    QCOMPARE(userFolderReport("/home/jo/.dvn/", "Permission denied"),
             QString("Can't write : /home/jo/.dvn/\nPermission denied\n\nRecent executables and "
                     "session files cannot be saved."));
}

void TestAppEnvironment::userProfileFolder_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("expected");

    QTest::newRow("set") << QByteArray("/home/jo/profile") << true << "/home/jo/profile";
    QTest::newRow("unset falls back to home") << QByteArray() << false << QDir::homePath();
    QTest::newRow("empty falls back to home") << QByteArray() << true << QDir::homePath();
}

void TestAppEnvironment::userProfileFolder()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, set);
    QFETCH(QString, expected);

    const QByteArray saved = qgetenv("USERPROFILE");
    const bool wasSet = qEnvironmentVariableIsSet("USERPROFILE");
    if (set)
        qputenv("USERPROFILE", value);
    else
        qunsetenv("USERPROFILE");
    const QString folder = ::userProfileFolder();
    if (wasSet)
        qputenv("USERPROFILE", saved);
    else
        qunsetenv("USERPROFILE");

    QCOMPARE(folder, expected);
    QCOMPARE(sessionFolderOf(folder), expected + "/.dvn/");
}

void TestAppEnvironment::ensureFolderMakesOnlyItsOwnFolder()
{
    QTemporaryDir dir;
    // A home that does not exist is named, and nothing is made.
    QCOMPARE(ensureFolder(dir.filePath("a/b/c/.dvn/")),
             QDir::toNativeSeparators(dir.filePath("a/b/c")) +
                 " does not exist; Dropvane makes its own folder only in a folder that exists.");
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(QDir().mkpath(dir.filePath("a/b/c")));
    const QString nested = dir.filePath("a/b/c/.dvn/");
    QCOMPARE(ensureFolder(nested), QString());
    QVERIFY(QFileInfo(nested).isDir());

    QFile kept(nested + "Recent.xml");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("<DVN/>");
    kept.close();
    QCOMPARE(ensureFolder(nested), QString());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("<DVN/>"));
    // The write test leaves nothing behind.
    QCOMPARE(QDir(nested).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Recent.xml"});
}

void TestAppEnvironment::ensureFolderTellsWhyItCannot_data()
{
    QTest::addColumn<QString>("folder"); // beside a file "file" and a link "gone" to nothing
    QTest::addColumn<QString>("reason"); // with the temporary folder as "D"
    QTest::newRow("a file in its place") << "file"
                                         << "D/file is a file, not a folder.";
    QTest::newRow("a file in a parent's place") << "file/.dvn/"
                                                << "D/file is a file, not a folder.";
    QTest::newRow("a broken link in its place")
        << "gone"
        << "D/gone is a broken link: it points to D/nothing, which does not exist.";
    QTest::newRow("a broken link in a parent's place")
        << "gone/.dvn/"
        << "D/gone is a broken link: it points to D/nothing, which does not exist.";
}

void TestAppEnvironment::ensureFolderTellsWhyItCannot()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
#ifdef Q_OS_WIN
    if (reason.contains("link"))
        QSKIP("no symbolic links here");
#else
    QVERIFY(QFile::link(dir.filePath("nothing"), dir.filePath("gone")));
#endif

    const QString root = QDir::toNativeSeparators(QDir(dir.path()).absolutePath());
    QCOMPARE(ensureFolder(dir.filePath(folder)),
             QString(reason).replace("D/", root + QDir::separator()));
    QVERIFY(QFileInfo(dir.filePath("file")).isFile());
    QVERIFY(!QFileInfo::exists(dir.filePath("nothing")));
}

void TestAppEnvironment::aFolderJudgedWithoutWriting()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file");
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    QCOMPARE(folderProblemWithoutWriting(dir.filePath(".dvn/")), QString());
    QCOMPARE(folderProblemWithoutWriting(dir.filePath("a/b/.dvn/")),
             ensureFolder(dir.filePath("a/b/.dvn/")));
    QCOMPARE(folderProblemWithoutWriting(file + "/.dvn/"), ensureFolder(file + "/.dvn/"));
    // Nothing was made.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"file"});
#ifdef Q_OS_UNIX
    const QString readOnly = dir.filePath("read-only");
    QVERIFY(QDir().mkpath(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    if (QFileInfo(readOnly).isWritable())
        QSKIP("this user writes in any folder");
    QCOMPARE(folderProblemWithoutWriting(readOnly + "/.dvn/"),
             QDir(readOnly).absolutePath() + ": Permission denied");
    QVERIFY(!ensureFolder(readOnly + "/.dvn/").isEmpty());
#endif
}

QTEST_GUILESS_MAIN(TestAppEnvironment)
#include "tst_appenvironment.moc"
