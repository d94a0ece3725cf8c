#include "SessionFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSessionFile : public QObject
{
    Q_OBJECT

private slots:
    void names();
    void contentIsOneLinePerCommand();
    void linesThatCannotBeCarried_data();
    void linesThatCannotBeCarried();
    void twoRunsInARowBothUseTheFirstName();
    void aNameStillHeldMovesToTheNext();
    void anExistingFileIsNeverOverwritten();
    void allNamesTaken();
    void aFolderThatCannotTakeTheFile();
};

void TestSessionFile::names()
{
    QCOMPARE(SessionFile::path("/home/jo/.dvn/", 0, "txt"),
             QString("/home/jo/.dvn/tmpSesFile0000.txt"));
    QCOMPARE(SessionFile::path("/home/jo/.dvn", 999, "scr"),
             QString("/home/jo/.dvn/tmpSesFile0999.scr"));
    QCOMPARE(SessionFile::path("/home/jo/.dvn/", 12, ""), QString("/home/jo/.dvn/tmpSesFile0012."));
}

void TestSessionFile::contentIsOneLinePerCommand()
{
    QCOMPARE(SessionFile::content({"open \"/d/a b.sca\"", "", "Grüße"}).bytes,
             QByteArray("open \"/d/a b.sca\"\n\nGr\xc3\xbc\xc3\x9f"
                        "e\n"));
    QCOMPARE(SessionFile::content({}).bytes, QByteArray());
}

void TestSessionFile::linesThatCannotBeCarried_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("carried");
    QTest::newRow("plain") << "open /d/a.sca" << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("open /d/Müller ☃.sca") << true;
    QTest::newRow("line feed") << "open /d/a\nb.sca" << false;
    QTest::newRow("carriage return") << "open /d/a\rb.sca" << false;
    QTest::newRow("unpaired surrogate at the end") << QString("open ") + QChar(0xd800) << false;
    QTest::newRow("unpaired surrogate inside") << QString("a") + QChar(0xdc00) + "b" << false;
}

void TestSessionFile::linesThatCannotBeCarried()
{
    QFETCH(QString, line);
    QFETCH(bool, carried);
    const SessionFile::Content content = SessionFile::content({"fine", line, "also fine"});
    QCOMPARE(content.badLine, carried ? -1 : 1);
    QCOMPARE(content.problem.isEmpty(), carried);
    QCOMPARE(content.bytes.isEmpty(), !carried);
}

void TestSessionFile::twoRunsInARowBothUseTheFirstName()
{
    QTemporaryDir dir;
    for (const QByteArray &content : {QByteArray("first\n"), QByteArray("second\n")}) {
        SessionFile::clearOld(dir.path(), "txt");
        const SessionFile::Result result = SessionFile::write(dir.path(), "txt", content);
        QCOMPARE(result.status, SessionFile::Result::Written);
        QCOMPARE(result.path, dir.filePath("tmpSesFile0000.txt"));
        QCOMPARE(TestEnvironment::readFile(result.path), content);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tmpSesFile0000.txt"});
}

void TestSessionFile::aNameStillHeldMovesToTheNext()
{
    QTemporaryDir dir;
    // A name that cannot be removed: a folder with something in it.
    QVERIFY(QDir(dir.path()).mkpath("tmpSesFile0000.txt/held"));
    QFile other(dir.filePath("tmpSesFile0001.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QFile otherExtension(dir.filePath("tmpSesFile0002.scr"));
    QVERIFY(otherExtension.open(QIODevice::WriteOnly));
    otherExtension.close();

    SessionFile::clearOld(dir.path(), "txt");
    QVERIFY(!other.exists());
    QVERIFY(otherExtension.exists());
    QCOMPARE(SessionFile::firstFree(dir.path(), "txt"), 1);
    const SessionFile::Result result = SessionFile::write(dir.path(), "txt", "line\n");
    QCOMPARE(result.path, dir.filePath("tmpSesFile0001.txt"));
}

void TestSessionFile::anExistingFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    QFile kept(dir.filePath("tmpSesFile0000.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("another instance\n");
    kept.close();

    const SessionFile::Result result = SessionFile::write(dir.path(), "txt", "mine\n");
    QCOMPARE(result.path, dir.filePath("tmpSesFile0001.txt"));
    QCOMPARE(TestEnvironment::readFile(kept.fileName()), QByteArray("another instance\n"));
}

void TestSessionFile::allNamesTaken()
{
    QTemporaryDir dir;
    for (int number = 0; number < SessionFile::maxFiles; ++number)
        QVERIFY(QDir(dir.path()).mkpath(SessionFile::path(dir.path(), number, "txt") + "/held"));
    SessionFile::clearOld(dir.path(), "txt");
    QCOMPARE(SessionFile::firstFree(dir.path(), "txt"), -1);
    QCOMPARE(SessionFile::write(dir.path(), "txt", "x\n").status,
             SessionFile::Result::AllNamesTaken);
    // Other extensions are not affected.
    QCOMPARE(SessionFile::firstFree(dir.path(), "scr"), 0);
}

void TestSessionFile::aFolderThatCannotTakeTheFile()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone");
    const SessionFile::Result result = SessionFile::write(missing, "txt", "x\n");
    QCOMPARE(result.status, SessionFile::Result::Failed);
    QCOMPARE(result.path, missing + "/tmpSesFile0000.txt");
    QVERIFY(!result.error.isEmpty());
}

QTEST_APPLESS_MAIN(TestSessionFile)
#include "tst_sessionfile.moc"
