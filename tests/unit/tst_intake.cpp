#include "intake/IntakeNames.h"

#include <QFile>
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
#include "tst_intake.moc"
