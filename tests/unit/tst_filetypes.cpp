#include "settings/FileTypeDetector.h"
#include "settings/Settings.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using PatternTable = QMap<QString, QString>;

namespace {
QRegularExpressionMatch engineMatch(const QString &key, const QString &name);
} // namespace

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
    void aNameHasOneBudgetAcrossAllPatterns();
    void wildcardKeysAnswerAsTheEngine_data();
    void wildcardKeysAnswerAsTheEngine();
    void plainKeys_data();
    void plainKeys();
    void plainKeysAnswerAsTheEngine_data();
    void plainKeysAnswerAsTheEngine();
    void plainKeysFoldCaseAsTheEngineForEveryCharacter();
    void theTypeBoxOfARow();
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
    // Tens of thousands of the matcher's steps: within the bound, so the search
    // answers (no "b" after two "a"s) rather than being cut short.
    QTest::newRow("a search of many steps is within the bound")
        << fromExtensions({{"Slow", "*a*a*b"}, {"Any", "*.*"}}) << "b" + QString(200, 'a') + ".txt"
        << "Any";
    QTest::newRow("invalid expression never matches") << invalid << "a.txt"
                                                      << "Text";
    QTest::newRow("an opening setting of the key still applies")
        << PatternTable{{"(*UTF)\\.txt", "Text"}} << "a.TXT"
        << "Text";
    QTest::newRow("question mark: at most one character")
        << fromExtensions({{"Image", "img?.png"}}) << "img.png"
        << "Image";
    // The longest key the wildcard matcher takes, and one token more, which the
    // engine searches: neither matches every name.
    const PatternTable longest = fromExtensions({{"Long", QString(62, 'a') + "?"}});
    QTest::newRow("a wildcard key of 63 tokens") << longest << QString(63, 'a') << "Long";
    QTest::newRow("a wildcard key of 63 tokens, another name") << longest << "b.txt"
                                                               << "Automatic";
    const PatternTable longer = fromExtensions({{"Long", QString(63, 'a') + "?"}});
    QTest::newRow("a key of 64 tokens") << longer << QString(64, 'a') << "Long";
    QTest::newRow("a key of 64 tokens, another name") << longer << "b.txt"
                                                      << "Automatic";
}

void TestFileTypes::detect()
{
    QFETCH(PatternTable, table);
    QFETCH(QString, path);
    QFETCH(QString, type);

    const FileTypeDetector detector(table);
    QCOMPARE(detector.detect(path), type);
    // None of these reaches the bound; an expression that cannot be compiled is
    // dropped (the settings check tells of it), not searched.
    QCOMPARE(detector.patternsOverBound(), QStringList());
}

void TestFileTypes::backtrackingPatternsAreBounded()
{
    // Long names with a "b", but none after eight "a"s: the engine would try every
    // way to place eight stars before it gives up, and 500 such names froze the
    // window for minutes. Matched as wildcards, each name costs a step a
    // character, and the answer is exact.
    const PatternTable globs =
        fromExtensions({{"Slow", "*a*a*a*a*a*a*a*a*b"}, {"Text", "*.txt"}, {"Any", "*.*"}});
    const FileTypeDetector exact(globs);
    for (int i = 0; i < 500; ++i) {
        const QString name = QString(i % 50, 'c') + 'b' + QString(249 - i % 50, 'a');
        QCOMPARE(name.size(), 250);
        QCOMPARE(exact.detect("/data/" + name), QString("Any"));
    }
    QCOMPARE(exact.detect("aaaaaaaab.bin"), QString("Slow"));
    QVERIFY(exact.patternsOverBound().isEmpty());
    QVERIFY(!exact.overBoundNews());

    // The same as an expression beyond wildcards (a class) goes to the engine,
    // whose search is bounded by its step count.
    const QString slow = ".*[a].*a.*a.*a.*a.*a.*a.*a.*b";
    PatternTable table = fromExtensions({{"Text", "*.txt"}, {"Any", "*.*"}});
    table.insert(slow, "Slow");
    const FileTypeDetector detector(table);
    for (int i = 0; i < 50; ++i) {
        const QString name = QString(i % 50, 'c') + 'b' + QString(249 - i % 50, 'a');
        // No match within the bound counts as no match: the catch-all decides.
        QCOMPARE(detector.detect("/data/" + name), QString("Any"));
    }
    QCOMPARE(detector.patternsOverBound(), QStringList{slow});
    // Told once, however many names met it.
    QVERIFY(detector.overBoundNews());
    QVERIFY(!detector.overBoundNews());
    QCOMPARE(slowPatternsReport(detector.patternsOverBound()),
             "These file-name patterns of the settings take too long to match some names, so "
             "they were taken as not matching them:\n\n" +
                 slow +
                 "\n\nCheck the types of the files listed, and simplify the patterns (fewer "
                 "\"*\" in a row).");

    // The pattern still answers where it can, and the others are unaffected.
    QCOMPARE(detector.detect("aaaaaaaab.bin"), QString("Slow"));
    QCOMPARE(detector.detect("notes.txt"), QString("Text"));
    QCOMPARE(detector.patternsOverBound(), QStringList{slow});
}

void TestFileTypes::aNameHasOneBudgetAcrossAllPatterns()
{
    // A thousand patterns, each a step a character of the name: a long name
    // exhausts the budget before the last pattern, which would match it.
    QStringList patterns;
    for (int i = 0; i < 1000; ++i)
        patterns.append(QString("*.p%1?x").arg(i));
    PatternTable table = fromExtensions({{"Many", patterns.join(';')}, {"Any", "*.*"}});
    table.insert(patternToRegularExpression("*.png"), "Late"); // sorts after the others
    const FileTypeDetector detector(table);

    const qsizetype perPattern = FileTypeDetector::nameStepBudget / 1000;
    const QString withinBudget = QString(perPattern / 8, 'a') + ".png";
    QCOMPARE(detector.detect(withinBudget), QString("Late"));
    QVERIFY(detector.patternsOverBound().isEmpty());

    // Out of steps: no type from the patterns, not even the catch-all, and the
    // user is told once.
    const QString pastBudget = QString(perPattern * 2, 'a') + ".png";
    QCOMPARE(detector.detect(pastBudget), QString("Automatic"));
    QCOMPARE(detector.patternsOverBound().size(), 1);
    QVERIFY(detector.overBoundNews());
    QCOMPARE(detector.detect(pastBudget), QString("Automatic"));
    QVERIFY(!detector.overBoundNews());
    // The next name has a budget of its own.
    QCOMPARE(detector.detect(withinBudget), QString("Late"));

    // Keys beyond wildcards (a class) go to the engine, and the twenty share the
    // budget: the last of them is still searched...
    PatternTable engineKeys;
    for (int i = 0; i < 20; ++i)
        engineKeys.insert(QString("[.]k%1").arg(i, 2, 10, QChar('0')), QString("T%1").arg(i));
    for (auto it = engineKeys.cbegin(); it != engineKeys.cend(); ++it)
        QVERIFY(!FileTypeDetector::plainText(it.key()) && !FileTypeDetector::wildcards(it.key()));
    const FileTypeDetector shared(engineKeys);
    QCOMPARE(shared.detect("x.k19"), QString("T19"));
    QVERIFY(shared.patternsOverBound().isEmpty());
    // ... but a plain key before them spends the first steps, so a name that
    // none matches is out of steps at the last: no type, and that key is named.
    engineKeys.insert("-txt", "Text");
    const FileTypeDetector spent(engineKeys);
    QCOMPARE(spent.detect("x.k18"), QString("T18"));
    QCOMPARE(spent.detect("x.k99"), QString("Automatic"));
    QCOMPARE(spent.patternsOverBound(), QStringList{"[.]k19"});
}

void TestFileTypes::wildcardKeysAnswerAsTheEngine_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "img.png";
    QTest::newRow("capitals") << "IMG1.PNG";
    QTest::newRow("two for one question mark") << "img12.png";
    QTest::newRow("star inside") << "a.tar.GZ";
    QTest::newRow("empty") << "";
    QTest::newRow("one character") << "x";
    QTest::newRow("line feed") << "a\nb";
    QTest::newRow("line feed alone") << "\n";
    QTest::newRow("line feed last") << "ax\n";
    QTest::newRow("Kelvin sign and long s") << QString("a") + QChar(0x212A) + "b" + QChar(0x017F);
    QTest::newRow("a pair beyond the BMP") << QString::fromUtf8("a\U0001F600b");
    QTest::newRow("a pair beyond the BMP before x") << QString::fromUtf8("\U0001F600x");
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("ÀxB.Ab");
    QTest::newRow("many a") << QString(80, 'a') + "b";
    QTest::newRow("many a, no b") << QString(80, 'a') + "c";
    QTest::newRow("capitals in the pattern, small in the name") << "x.abx";
    QTest::newRow("capitals in the pattern and the name") << "x.ABx";
    QTest::newRow("a camera's name") << "IMG_0001.JPG";
    QTest::newRow("a camera's name, small") << "img_0001.jpg";
}

void TestFileTypes::wildcardKeysAnswerAsTheEngine()
{
    QFETCH(QString, name);
    const QStringList patterns{"img?.png",   "*.tar*gz", "a?b",  "*k*s*", "k?s",      "x?y?z",
                               "*a*a*a*a*b", "a**b??",   "?a?b", "*.A?x", "IMG_*.JPG"};
    for (const QString &pattern : patterns) {
        const QString key = patternToRegularExpression(pattern);
        QVERIFY2(!FileTypeDetector::plainText(key) && FileTypeDetector::wildcards(key),
                 qPrintable(key));
        const FileTypeDetector detector(PatternTable{{key, "Type"}});
        const QRegularExpressionMatch match = engineMatch(key, name);
        QVERIFY(match.isValid());
        QVERIFY2(detector.detect("/data/" + name) ==
                     (match.hasMatch() ? QString("Type") : QString("Automatic")),
                 qPrintable(pattern));
        QVERIFY(detector.patternsOverBound().isEmpty());
    }
}

void TestFileTypes::plainKeys_data()
{
    QTest::addColumn<QString>("pattern"); // as the settings file gives it
    QTest::addColumn<QString>("text");    // "-" for none: the engine searches

    QTest::newRow("extension") << "*.png"
                               << ".png";
    QTest::newRow("capitals") << "*.PNG"
                              << ".png";
    QTest::newRow("no star") << "a.b"
                             << "a.b";
    QTest::newRow("stars at both ends") << "**x-1_2*"
                                        << "x-1_2";
    QTest::newRow("question mark at the end") << "*.tif?"
                                              << ".tif";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("star inside") << "*.tar*gz"
                                 << "-";
    QTest::newRow("question mark inside") << "img?.png"
                                          << "-";
    QTest::newRow("quantifier") << "*.c++"
                                << "-";
    QTest::newRow("anchored") << "^a*"
                              << "-";
    QTest::newRow("class") << "*.[ch]"
                           << "-";
    QTest::newRow("non-ASCII") << "*.größe"
                               << "-";
    QTest::newRow("other escape") << "*\\d"
                                  << "-";
    // The escaped dot repeated: a quantifier, not a wildcard.
    QTest::newRow("escaped dot and star") << "\\.*"
                                          << "-";
}

void TestFileTypes::plainKeys()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    const std::optional<QString> plain =
        FileTypeDetector::plainText(patternToRegularExpression(pattern));
    QCOMPARE(plain.value_or("-"), text);
}

namespace {
// What the engine alone answers for one key: its search, bounded as the detector
// bounds it.
QRegularExpressionMatch engineMatch(const QString &key, const QString &name)
{
    const QRegularExpression expression(
        QString("(*LIMIT_MATCH=%1)").arg(FileTypeDetector::matchStepLimit) + key,
        QRegularExpression::CaseInsensitiveOption);
    return expression.match(name);
}

// The patterns of the cases below, each its own type.
const QStringList plainPatterns{"*.png", "*.KML", "*.sca",    "*.ini", "*.ss",
                                "*.i",   "*k*",   "*.tar.gz", "*-~1",  ""};
} // namespace

void TestFileTypes::plainKeysAnswerAsTheEngine_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "a.png";
    QTest::newRow("capitals") << "A.PNG";
    QTest::newRow("inside the name") << "a.Png.bak";
    QTest::newRow("cut short") << "a.pn";
    QTest::newRow("empty") << "";
    QTest::newRow("Kelvin sign") << QString("b.") + QChar(0x212A) + "ml";
    QTest::newRow("long s") << QString("c.") + QChar(0x017F) + "CA";
    QTest::newRow("long s, twice") << QString("d.") + QChar(0x017F) + QChar(0x017F);
    QTest::newRow("dotless i") << QString("e.") + QChar(0x0131) + "ni";
    QTest::newRow("dotted capital I") << QString("f.") + QChar(0x0130) + "NI";
    QTest::newRow("capital I") << "g.INI";
    QTest::newRow("sharp s") << QString::fromUtf8("h.ß");
    QTest::newRow("capital sharp s") << QString::fromUtf8("h.ẞ");
    QTest::newRow("fullwidth letters") << QString::fromUtf8("i.ｐｎｇ");
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("j.ÍNÌ.ÞNG");
    QTest::newRow("a pair beyond the BMP") << QString::fromUtf8("k.\U0001F600.TAR.GZ");
    QTest::newRow("lone surrogate") << QString("l") + QChar(0xD800) + ".png";
    QTest::newRow("line feed before") << "m\n.png";
    QTest::newRow("line feed inside") << "n.p\nng";
    QTest::newRow("tilde and dash") << "o-~1";
    // The engine's search of a plain key takes a step per character at most: the
    // longest name the detector searches without it stays far from the bound.
    QString longest = "g";
    while (longest.size() < FileTypeDetector::plainSearchMaxName)
        longest += ".pn";
    QTest::newRow("longest name searched without the engine") << longest;
    QTest::newRow("longer, over the bound") << "g" + QString(300000, '.') + "k";
}

void TestFileTypes::plainKeysAnswerAsTheEngine()
{
    QFETCH(QString, name);

    for (const QString &pattern : plainPatterns) {
        const QString key = patternToRegularExpression(pattern);
        QVERIFY(FileTypeDetector::plainText(key));
        const FileTypeDetector detector(PatternTable{{key, "Type"}});
        const QRegularExpressionMatch match = engineMatch(key, name);
        if (name.size() <= FileTypeDetector::plainSearchMaxName && name.isValidUtf16())
            QVERIFY(match.isValid());
        QCOMPARE(detector.detect("/data/" + name),
                 match.hasMatch() ? QString("Type") : QString("Automatic"));
        QCOMPARE(detector.patternsOverBound(), match.isValid() ? QStringList() : QStringList{key});
    }
}

void TestFileTypes::plainKeysFoldCaseAsTheEngineForEveryCharacter()
{
    // Every character once: where the engine finds a one-character key in it is
    // what that key matches. (A line feed, which no plain key holds, stands in
    // for what is taken out below.)
    QString everyCharacter;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c != '\n' && (c < 0xD800 || c >= 0xE000))
            everyCharacter += QString::fromUcs4(&c, 1);
    }
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        const QString key =
            c == '.' ? QString("\\.") : QString(QChar(c)); // as the settings escape a dot
        const std::optional<QString> text = FileTypeDetector::plainText(key);
        if (!text)
            continue;
        // The characters the engine matches match the plain search too, and with
        // them taken out, the plain search finds nothing in the rest.
        const QRegularExpression expression(key, QRegularExpression::CaseInsensitiveOption);
        QString rest = everyCharacter;
        for (QRegularExpressionMatchIterator it = expression.globalMatch(everyCharacter);
             it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QVERIFY2(FileTypeDetector::containsIgnoringCase(match.capturedView(), *text),
                     qPrintable(QString("key \"%1\" and U+%2: the engine matches")
                                    .arg(key)
                                    .arg(match.captured().toUcs4().value(0), 4, 16, QChar('0'))));
            for (qsizetype i = match.capturedStart(); i < match.capturedEnd(); ++i)
                rest[i] = '\n';
        }
        QVERIFY2(!FileTypeDetector::containsIgnoringCase(rest, *text),
                 qPrintable(QString("key \"%1\": a character the engine does not match").arg(key)));
    }
}

// The type a row's box shows for the type detected: a new row falls back on the
// first type, a row whose file was replaced on the last.
void TestFileTypes::theTypeBoxOfARow()
{
    const QStringList types{"Image", "Text", "Other"};
    QCOMPARE(newRowTypeIndex(types, "Text"), 1);
    QCOMPARE(newRowTypeIndex(types, "Automatic"), 0);
    QCOMPARE(replacedRowTypeIndex(types, "Text"), 1);
    QCOMPARE(replacedRowTypeIndex(types, "Automatic"), 2);
    QCOMPARE(newRowTypeIndex({}, "Automatic"), 0);
}

QTEST_APPLESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
