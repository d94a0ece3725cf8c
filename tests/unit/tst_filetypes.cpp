#include "FileTypeDetector.h"
#include "Settings.h"

#include <QTest>

using PatternTable = QMap<QString, QString>;

// Builds the table the way the settings file does, from type -> "*.a;*.b" lists,
// so that the cases read like the settings a user writes.
static PatternTable fromExtensions(const QList<QPair<QString, QString>> &types)
{
    PatternTable table;
    for (const auto &type : types) {
        for (const QString &pattern : type.second.split(';'))
            table.insert(patternToRegularExpression(pattern), type.first);
    }
    return table;
}

class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void detect_data();
    void detect();
    void backtrackingPatternsAreBounded();
};

void TestFileTypes::detect_data()
{
    QTest::addColumn<PatternTable>("table");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");

    const PatternTable text = fromExtensions({{"Text", "*.txt"}});
    QTest::newRow("capitals in the name") << text << "/data/Report.TXT"
                                          << "Text";
    QTest::newRow("pattern inside the name") << text << "notes.txt.bak"
                                             << "Text";
    QTest::newRow("pattern before more letters") << text << "a.txtx"
                                                 << "Text";
    QTest::newRow("no match, no catch-all") << text << "a.png"
                                            << "Automatic";
    QTest::newRow("empty table") << PatternTable() << "a.txt"
                                 << "Automatic";

    const PatternTable scenes = fromExtensions({{"Short", "*.sc"}, {"Long", "*.scx"}});
    QTest::newRow("shorter key sorts first") << scenes << "scene.scx"
                                             << "Short";
    const PatternTable capitals = fromExtensions({{"Upper", "*.SC"}, {"Lower", "*.sc"}});
    QTest::newRow("capital key sorts first, small name") << capitals << "x.sc"
                                                         << "Upper";
    QTest::newRow("capital key sorts first, capital name") << capitals << "x.SC"
                                                           << "Upper";

    const PatternTable emptyKey = fromExtensions({{"Text", "*.txt"}, {"Everything", "*.png;"}});
    QTest::newRow("empty key matches every name") << emptyKey << "a.txt"
                                                  << "Everything";

    const PatternTable both =
        fromExtensions({{"Text", "*.txt"}, {"Dotted", "*.*"}, {"Anything", "*"}});
    QTest::newRow("both catch-alls: dotted wins") << both << "a.png"
                                                  << "Dotted";
    QTest::newRow("both catch-alls: even without a dot") << both << "README"
                                                         << "Dotted";
    QTest::newRow("both catch-alls: specific first") << both << "a.txt"
                                                     << "Text";
    const PatternTable anyOnly = fromExtensions({{"Text", "*.txt"}, {"Anything", "*"}});
    QTest::newRow("only the any-name catch-all") << anyOnly << "README"
                                                 << "Anything";

    QTest::newRow("folder part ignored") << text << "/data/notes.txt/image.png"
                                         << "Automatic";
    QTest::newRow("separator at the end") << text << "/data/notes.txt/"
                                          << "Automatic";
    QTest::newRow("separator at the end, empty key") << emptyKey << "/data/notes.txt/"
                                                     << "Everything";

    const PatternTable none = fromExtensions({{"-NONE-", "*.txt"}, {"Dotted", "*.*"}});
    QTest::newRow("type named -NONE-: catch-all") << none << "a.txt"
                                                  << "Dotted";
    QTest::newRow("type named -NONE-: Automatic")
        << fromExtensions({{"-NONE-", "*.txt"}}) << "a.txt"
        << "Automatic";

    PatternTable invalid = text;
    invalid.insert("(", "Broken"); // sorts first and would match everything if taken
    QTest::newRow("invalid expression never matches") << invalid << "a.txt"
                                                      << "Text";
    QTest::newRow("an opening setting of the key still applies")
        << PatternTable{{"(*UTF)\\.txt", "Text"}} << "a.TXT"
        << "Text";
    QTest::newRow("question mark: at most one character")
        << fromExtensions({{"Image", "img?.png"}}) << "img.png"
        << "Image";
}

void TestFileTypes::detect()
{
    QFETCH(PatternTable, table);
    QFETCH(QString, path);
    QFETCH(QString, type);

    QCOMPARE(FileTypeDetector(table).detect(path), type);
}

void TestFileTypes::backtrackingPatternsAreBounded()
{
    // Long names with a "b", but none after eight "a"s: unbounded, the search
    // tries every way to place eight stars before it gives up, and 500 such names
    // froze the window for minutes. Bounded, each search stops early; the bound
    // is the matcher's step count, so this needs no clock to show it holds.
    const QString slow = patternToRegularExpression("*a*a*a*a*a*a*a*a*b");
    const PatternTable table =
        fromExtensions({{"Slow", "*a*a*a*a*a*a*a*a*b"}, {"Text", "*.txt"}, {"Any", "*.*"}});
    const FileTypeDetector detector(table);
    QVERIFY(detector.patternsOverBound().isEmpty());

    for (int i = 0; i < 500; ++i) {
        const QString name = QString(i % 50, 'c') + 'b' + QString(249 - i % 50, 'a');
        QCOMPARE(name.size(), 250);
        // No match within the bound counts as no match: the catch-all decides.
        QCOMPARE(detector.detect("/data/" + name), QString("Any"));
    }
    QCOMPARE(detector.patternsOverBound(), QStringList{slow});

    // The pattern still answers where it can, and the others are unaffected.
    QCOMPARE(detector.detect("aaaaaaaab.bin"), QString("Slow"));
    QCOMPARE(detector.detect("notes.txt"), QString("Text"));
    QCOMPARE(detector.patternsOverBound(), QStringList{slow});
}

QTEST_APPLESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
