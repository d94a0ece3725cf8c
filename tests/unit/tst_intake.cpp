#include "intake/FilePaths.h"
#include "intake/IntakeNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestIntake : public QObject
{
    Q_OBJECT

private slots:
    void commandLineArguments_data();
    void commandLineArguments();
    void anEmptyArgumentIsNoFileForTheWindow();
    void droppedUrls_data();
    void droppedUrls();
    void absolutePathsAsFileInfoGivesThem_data();
    void absolutePathsAsFileInfoGivesThem();
    void existenceAsFileInfoAnswers();
};

void TestIntake::commandLineArguments_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QByteArray("a.txt") << true << "a.txt";
    // Names that look like options are names like any other.
    QTest::newRow("-platform") << QByteArray("-platform") << true << "-platform";
    QTest::newRow("--style") << QByteArray("--style") << true << "--style";
    QTest::newRow("a tab is valid, shown escaped") << QByteArray("a\tb") << true << "a\\x09b";
    QTest::newRow("DEL is valid, shown escaped") << QByteArray("a\x7f"
                                                               "b")
                                                 << true << "a\\x7Fb";
    // The rest are UTF-8 bytes. Windows hands arguments over in UTF-16 (see
    // tst_windows), and its 8-bit code pages, as this Qt reads them, take every
    // byte.
    if (QFile::encodeName(QString::fromUtf8("ü")) != "\xc3\xbc")
        return;
    QTest::newRow("non-ASCII") << QByteArray("M\xc3\xbcller \xe2\x98\x83.txt") << true
                               << QString::fromUtf8("Müller ☃.txt");
    QTest::newRow("a replacement character that is really there")
        << QByteArray("\xef\xbf\xbd.txt") << true << QString::fromUtf8("\xef\xbf\xbd.txt");
    QTest::newRow("bytes that are no text")
        << QByteArray("\xff\xfe.txt") << false << "\\xFF\\xFE.txt";
    QTest::newRow("a sequence cut short") << QByteArray("caf\xc3") << false << "caf\\xC3";
    QTest::newRow("an overlong slash") << QByteArray("a\xc0\xaf"
                                                     "b")
                                       << false << "a\\xC0\\xAFb";
    QTest::newRow("an encoded surrogate")
        << QByteArray("\xed\xa0\x80.txt") << false << "\\xED\\xA0\\x80.txt";
    QTest::newRow("DEL beside a bad byte") << QByteArray("\x7f\xff") << false << "\\x7F\\xFF";
    QTest::newRow("text around a bad byte stays readable")
        << QByteArray("M\xc3\xbcller\xff.txt") << false << QString::fromUtf8("Müller\\xFF.txt");
}

void TestIntake::commandLineArguments()
{
    QFETCH(QByteArray, argument);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);

    const IntakeName name = checkArgumentName(argument);
    QCOMPARE(name.accepted(), accepted);
    QCOMPARE(name.shown, shown);
    QCOMPARE(name.problem.isEmpty(), accepted);
    if (accepted)
        QCOMPARE(name.path, QString::fromUtf8(argument));
}

void TestIntake::anEmptyArgumentIsNoFileForTheWindow()
{
    // It would stand for the current folder.
    const IntakeName empty = checkWindowArgument(checkArgumentName(QByteArray()));
    QVERIFY(!empty.accepted());
    QCOMPARE(refusedNamesReport({empty}).section('\n', 2, 2),
             QString("\"\": an empty argument names no file; it would stand for the current "
                     "folder."));
    // A blank is a name; a bad byte keeps its own reason.
    QVERIFY(checkWindowArgument(checkArgumentName(" ")).accepted());
    QCOMPARE(checkWindowArgument(checkArgumentName("\xff")).problem,
             checkArgumentName("\xff").problem);
}

void TestIntake::droppedUrls_data()
{
    QTest::addColumn<QString>("url"); // as a drag source sends it
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "file:///data/a%20b.txt" << true << "/data/a b.txt"
                           << "/data/a b.txt";
    QTest::newRow("non-ASCII") << "file:///data/M%C3%BCller.txt" << true
                               << QString::fromUtf8("/data/Müller.txt")
                               << QString::fromUtf8("/data/Müller.txt");
    QTest::newRow("option-like") << "file:///data/-reverse" << true << "/data/-reverse"
                                 << "/data/-reverse";
    QTest::newRow("bytes that are no text") << "file:///data/%FF%FE.txt" << false << ""
                                            << "/data/\\xFF\\xFE.txt";
    QTest::newRow("on a server") << "file://server/share/%FF.txt" << false << ""
                                 << "//server/share/\\xFF.txt";
    QTest::newRow("no local file") << "https://example.org/a.txt" << true << ""
                                   << "https://example.org/a.txt";
}

void TestIntake::droppedUrls()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    QFETCH(QString, path);
    QFETCH(QString, shown);

    const IntakeName name = checkDroppedUrl(QUrl(url));
    QCOMPARE(name.accepted(), accepted);
    QCOMPARE(name.shown, shown);
    if (accepted)
        QCOMPARE(name.path, path);
}

QTEST_APPLESS_MAIN(TestIntake)
// Clean absolute paths are taken as they are; whatever path comes, the result
// is QFileInfo's.
void TestIntake::absolutePathsAsFileInfoGivesThem_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path : {"/data/shots/seq0/file00000.png",
                             "/x",
                             "/",
                             "/a//b.txt",
                             "/a/./b",
                             "/a/../b",
                             "/a/b/",
                             "/a/b/.",
                             "/a/b/..",
                             "/a/.hidden",
                             "/a/..b",
                             "/a/b..",
                             "/a/...",
                             "/.",
                             "relative/a.txt",
                             "./a.txt",
                             "../a.txt",
                             "a.txt",
                             "",
                             "C:/x/y.txt",
                             "c:/x/y.txt",
                             "C:/",
                             "C:x.txt",
                             "\\a\\b.txt",
                             "//server/share/x.txt",
                             "/with space/\u00e9t\u00e9.txt",
                             ":/images/x"})
        QTest::newRow(path) << QString::fromUtf8(path);
}

void TestIntake::absolutePathsAsFileInfoGivesThem()
{
    QFETCH(QString, path);
    const QString current = QDir::currentPath();
    const FilePaths paths = absoluteFilePaths(path, current);
    const QFileInfo info(QDir(current), path);
    QCOMPARE(paths.file, info.absoluteFilePath());
    QCOMPARE(paths.folder, info.absolutePath());
    const FilePaths ofInfo = absoluteFilePaths(QFileInfo(path));
    QCOMPARE(ofInfo.file, QFileInfo(path).absoluteFilePath());
    QCOMPARE(ofInfo.folder, QFileInfo(path).absolutePath());
}

// A folder looked at once answers for its files; a folder that is a file, or
// missing, holds none.
void TestIntake::existenceAsFileInfoAnswers()
{
    QTemporaryDir scratch;
    const QString root = scratch.path();
    QDir().mkpath(root + "/there");
    QFile(root + "/there/a.txt").open(QIODevice::WriteOnly);
    QFile(root + "/plain").open(QIODevice::WriteOnly);
    const QStringList files{root + "/there/a.txt", root + "/there/b.txt", root + "/gone/a.txt",
                            root + "/gone/b.txt",  root + "/plain/a.txt", root + "/there/a.txt"};
    FileExistence existence;
    for (const QString &file : files) {
        const FilePaths paths = absoluteFilePaths(file, root);
        QCOMPARE(existence.exists(paths), QFileInfo::exists(file));
    }
}

#include "tst_intake.moc"
