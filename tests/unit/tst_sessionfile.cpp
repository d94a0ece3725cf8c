#include "SessionFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

// The text in the system's 8-bit encoding, asked of the system rather than of
// Qt; null when the encoding lacks one of its characters.
static QByteArray systemBytes(const QString &text)
{
#ifdef Q_OS_WIN
    if (GetACP() != CP_UTF8 && !text.isEmpty()) {
        const auto wide = reinterpret_cast<const wchar_t *>(text.utf16());
        BOOL substituted = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()),
                                             nullptr, 0, nullptr, &substituted);
        QByteArray bytes(size, Qt::Uninitialized);
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), bytes.data(),
                            size, nullptr, &substituted);
        return substituted ? QByteArray() : bytes;
    }
#endif
    // UTF-8: Qt's choice on Unix, and an option on Windows.
    return text.toUtf8();
}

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
#ifdef Q_OS_WIN
    // "Gr\xfc\xdf" "e" in code page 1252.
    const QByteArray greeting = systemBytes("Grüße");
    QVERIFY2(!greeting.isNull(), "the system's code page lacks the characters of the fixture");
#else
    const QByteArray greeting("Gr\xc3\xbc\xc3\x9f"
                              "e");
#endif
    QCOMPARE(SessionFile::content({"open \"/d/a b.sca\"", "", "Grüße"}).bytes,
             "open \"/d/a b.sca\"\n\n" + greeting + "\n");
    QCOMPARE(SessionFile::content({}).bytes, QByteArray());
}

void TestSessionFile::linesThatCannotBeCarried_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("carried");
    QTest::newRow("plain") << "open /d/a.sca" << true;
    // Which characters a file name may hold is the system encoding's choice:
    // UTF-8 holds all three; Windows' code page 1252 only the first, and it
    // writes "?" for the snowman and "a" for the "ā".
    const QString accented = QString::fromUtf8("open /d/Müller.sca");
    const QString snowman = QString::fromUtf8("open /d/Müller ☃.sca");
    QTest::newRow("non-ASCII") << accented << !systemBytes(accented).isNull();
    QTest::newRow("non-ASCII beyond Latin-1") << snowman << !systemBytes(snowman).isNull();
    const QString lookalike = QString::fromUtf8("open /d/Tāne.sca");
    QTest::newRow("non-ASCII with a look-alike") << lookalike << !systemBytes(lookalike).isNull();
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
