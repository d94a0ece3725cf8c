#include "intake/FilePaths.h"
#include "intake/FileUri.h"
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
    void fileUris_data();
    void fileUris();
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
    QTest::newRow("no local file, refused by name") << "https://example.org/a.txt" << false << ""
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

void TestIntake::fileUris_data()
{
    QTest::addColumn<QString>("text"); // an argument, a list's line, a URI of D-Bus Open
    QTest::addColumn<QString>("path"); // empty: refused
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("problem"); // a word of the reason

    const QString mueller = QString::fromUtf8("/data/Müller ☃.txt");
    QTest::newRow("a path stays a path") << "/data/a b.txt"
                                         << "/data/a b.txt"
                                         << "/data/a b.txt"
                                         << "";
    QTest::newRow("a drive path is no URI") << "C://data/a.txt"
                                            << "C://data/a.txt"
                                            << "C://data/a.txt"
                                            << "";
    QTest::newRow("a relative name with a colon") << "notes:2024.txt"
                                                  << "notes:2024.txt"
                                                  << "notes:2024.txt"
                                                  << "";
    QTest::newRow("escapes") << "file:///data/a%20b%25.txt"
                             << "/data/a b%.txt"
                             << "/data/a b%.txt"
                             << "";
    QTest::newRow("UTF-8 escapes")
        << "file:///data/M%C3%BCller%20%E2%98%83.txt" << mueller << mueller << "";
    QTest::newRow("characters left unescaped")
        << QString::fromUtf8("file:///data/Müller ☃.txt") << mueller << mueller << "";
    QTest::newRow("host localhost, any case") << "FILE://LocalHost/data/a.txt"
                                              << "/data/a.txt"
                                              << "//LocalHost/data/a.txt"
                                              << "";
    QTest::newRow("no authority") << "file:/data/a.txt"
                                  << "/data/a.txt"
                                  << "/data/a.txt"
                                  << "";
    QTest::newRow("a drive in the path") << "file:///C:/data/a.txt"
                                         << "C:/data/a.txt"
                                         << "/C:/data/a.txt"
                                         << "";
    QTest::newRow("escaped slash stays a slash") << "file:///data%2Fa.txt"
                                                 << "/data/a.txt"
                                                 << "/data/a.txt"
                                                 << "";
    QTest::newRow("another host") << "file://server/share/a.txt"
                                  << ""
                                  << "//server/share/a.txt"
                                  << "machine \"server\"";
    QTest::newRow("another scheme") << "https://example.org/a.txt"
                                    << ""
                                    << "https://example.org/a.txt"
                                    << "\"https:\"";
    QTest::newRow("smb") << "smb://server/share/a.txt"
                         << ""
                         << "smb://server/share/a.txt"
                         << "\"smb:\"";
    QTest::newRow("trash") << "trash:///a.txt"
                           << ""
                           << "trash:///a.txt"
                           << "\"trash:\"";
    QTest::newRow("bytes that are no UTF-8") << "file:///data/%FF%FE.txt"
                                             << ""
                                             << "/data/\\xFF\\xFE.txt"
                                             << "encoding";
    QTest::newRow("an overlong slash") << "file:///data/a%C0%AFb"
                                       << ""
                                       << "/data/a\\xC0\\xAFb"
                                       << "encoding";
    QTest::newRow("an encoded surrogate") << "file:///data/%ED%A0%80"
                                          << ""
                                          << "/data/\\xED\\xA0\\x80"
                                          << "encoding";
    QTest::newRow("a NUL") << "file:///data/a%00b"
                           << ""
                           << "/data/a\\x00b"
                           << "NUL";
    QTest::newRow("a broken escape") << "file:///data/100%.txt"
                                     << ""
                                     << "file:///data/100%.txt"
                                     << "hex digits";
    QTest::newRow("half an escape") << "file:///data/a%4"
                                    << ""
                                    << "file:///data/a%4"
                                    << "hex digits";
    QTest::newRow("a query") << "file:///data/a.txt?x=1"
                             << ""
                             << "file:///data/a.txt?x=1"
                             << "%3F";
    QTest::newRow("a fragment") << "file:///data/a#1.txt"
                                << ""
                                << "file:///data/a#1.txt"
                                << "%23";
    QTest::newRow("no path") << "file://"
                             << ""
                             << "file://"
                             << "absolute path";
    QTest::newRow("a relative path") << "file:a.txt"
                                     << ""
                                     << "file:a.txt"
                                     << "absolute path";
    QTest::newRow("a line break, shown escaped") << "file:///data/a%0Ab.txt"
                                                 << "/data/a\nb.txt"
                                                 << "/data/a\\x0Ab.txt"
                                                 << "";
}

void TestIntake::fileUris()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QFETCH(QString, problem);

    const IntakeName name = fileNameOrUri(text);
    QCOMPARE(name.accepted(), !path.isEmpty());
    if (name.accepted())
        QCOMPARE(name.path, path);
    QCOMPARE(name.shown, shown);
    QVERIFY2(name.problem.contains(problem), qPrintable(name.problem));
    // The window's arguments and drops decode the same way.
    if (isUriText(text)) {
        const IntakeName argument = checkWindowArgument({text, text, QString()});
        QCOMPARE(argument.path, name.path);
        QCOMPARE(argument.problem, name.problem);
    }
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
