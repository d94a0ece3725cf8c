#include "series/NaturalOrder.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(PathOrder)

class TestNaturalOrder : public QObject
{
    Q_OBJECT

private slots:
    void sortedPaths_data();
    void sortedPaths();
    void orderIsTheSameForEveryInputOrder();
    void keysAgreeWithComparison();
    void identicalPathsKeepTheirOrder();
    void userLocaleChangesNothing();
    void collationText_data();
    void collationText();
};

void TestNaturalOrder::sortedPaths_data()
{
    QTest::addColumn<PathOrder>("order");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("sorted");

    const PathOrder byName = PathOrder::NameFirst;
    const PathOrder byFolder = PathOrder::FolderFirst;
    QTest::newRow("numbers by value") << byName << QStringList{"f10", "f2", "f1", "f100", "f11"}
                                      << QStringList{"f1", "f2", "f10", "f11", "f100"};
    QTest::newRow("padded beside unpadded")
        << byName << QStringList{"s10.x", "s02.x", "s1.x", "s003.x"}
        << QStringList{"s1.x", "s02.x", "s003.x", "s10.x"};
    QTest::newRow("letters regardless of case")
        << byName << QStringList{"b.txt", "C.txt", "a.txt", "B2.txt"}
        << QStringList{"a.txt", "b.txt", "B2.txt", "C.txt"};
    // Equal to the collation: code units decide, the capital first.
    QTest::newRow("names equal but for case")
        << byName << QStringList{"a.txt", "A.txt"} << QStringList{"A.txt", "a.txt"};
    QTest::newRow("same number, two writings") << byName << QStringList{"a1.x", "a01.x", "a001.x"}
                                               << QStringList{"a001.x", "a01.x", "a1.x"};
    QTest::newRow("beyond 64 bits")
        << byName
        << QStringList{"t100000000000000000000.x", "t18446744073709551616.x",
                       "t18446744073709551615.x", "t9.x"}
        << QStringList{"t9.x", "t18446744073709551615.x", "t18446744073709551616.x",
                       "t100000000000000000000.x"};
    QTest::newRow("nine digits, then ten")
        << byName << QStringList{"t1000000000.x", "t999999999.x", "t99.x"}
        << QStringList{"t99.x", "t999999999.x", "t1000000000.x"};
    QTest::newRow("punctuation before digits, digits before letters")
        << byName << QStringList{"ab.x", "a1.x", "a.x"} << QStringList{"a.x", "a1.x", "ab.x"};
    QTest::newRow("name before folder")
        << byName << QStringList{"/b/2.dat", "/a/10.dat", "/c/1.dat"}
        << QStringList{"/c/1.dat", "/b/2.dat", "/a/10.dat"};
    QTest::newRow("folder breaks a tie by name")
        << byName << QStringList{"/run10/res.vtu", "/run9/res.vtu", "/Run9/res.vtu"}
        << QStringList{"/Run9/res.vtu", "/run9/res.vtu", "/run10/res.vtu"};
    QTest::newRow("bare name beside a rooted one")
        << byName << QStringList{"/a.x", "a.x"} << QStringList{"a.x", "/a.x"};
    QTest::newRow("tree: folders by value")
        << byFolder << QStringList{"/d/10/a.x", "/d/9/b.x", "/d/9/a.x"}
        << QStringList{"/d/9/a.x", "/d/9/b.x", "/d/10/a.x"};
    // Component by component: "/d/a b" would sort before "/d/a/" as one string.
    QTest::newRow("tree: a folder's files before its subfolders and siblings")
        << byFolder << QStringList{"/d/a b/x.x", "/d/a/sub/x.x", "/d/z.x", "/d/a/y.x"}
        << QStringList{"/d/z.x", "/d/a/y.x", "/d/a/sub/x.x", "/d/a b/x.x"};
}

void TestNaturalOrder::sortedPaths()
{
    QFETCH(PathOrder, order);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, sorted);

    const QList<int> permutation = naturalOrder(paths, order);
    QStringList result;
    for (int index : permutation)
        result.append(paths.at(index));
    QCOMPARE(result, sorted);
}

// Ties under the collation are broken by code units, never by input order.
void TestNaturalOrder::orderIsTheSameForEveryInputOrder()
{
    QStringList paths{"/x/a01.x", "/x/a1.x", "/x/A1.x", "/y/a1.x", "/x/a1.X", "/X/a1.x"};
    std::sort(paths.begin(), paths.end());
    QStringList first;
    do {
        QStringList result;
        for (int index : naturalOrder(paths))
            result.append(paths.at(index));
        if (first.isEmpty())
            first = result;
        QCOMPARE(result, first);
    } while (std::next_permutation(paths.begin(), paths.end()));
}

// The sort keys and the one-off comparison give one order, in both orders.
void TestNaturalOrder::keysAgreeWithComparison()
{
    const QStringList paths{"/d/a b/x10.x", "/d/a/x9.x", "/d/A/x9.x",    "/d/a/X9.x",
                            "/d/a/x09.x",   "x9.x",      "/x9.x",        "/d/a2/x.x",
                            "/d/a10/x.x",   "/d/ä/x.x",  "/d/a/sub/x9.x"};
    const NaturalOrder naturalOrder;
    for (PathOrder order : {PathOrder::NameFirst, PathOrder::FolderFirst}) {
        const QList<int> permutation = naturalOrder.sortedOrder(paths, order);
        for (int i = 1; i < permutation.size(); ++i) {
            const QString &before = paths.at(permutation[i - 1]);
            const QString &after = paths.at(permutation[i]);
            QVERIFY2(naturalOrder.comparePaths(before, after, order) < 0,
                     qPrintable(before + " / " + after));
            QVERIFY(naturalOrder.comparePaths(after, before, order) > 0);
        }
    }
}

void TestNaturalOrder::identicalPathsKeepTheirOrder()
{
    const QStringList paths{"/a/2.x", "/a/1.x", "/a/2.x", "/a/1.x", "/a/2.x"};
    QCOMPARE(naturalOrder(paths), (QList<int>{1, 3, 0, 2, 4}));
    QCOMPARE(NaturalOrder().comparePaths("/a/1.x", "/a/1.x"), 0);
}

// Danish sorts "aa" after "z"; the order of files must not depend on that.
void TestNaturalOrder::userLocaleChangesNothing()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
    const QList<int> permutation = naturalOrder({"z.x", "aa.x"});
    QLocale::setDefault(before);
    QCOMPARE(permutation, (QList<int>{1, 0}));
}

void TestNaturalOrder::collationText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("no digits") << "res.vtu"
                               << "res.vtu";
    QTest::newRow("leading zeros") << "res_0042.vtu"
                                   << "res_1242.vtu";
    QTest::newRow("zero") << "f000"
                          << "f110";
    QTest::newRow("ten digits") << "f1234567890"
                                << "f2101234567890";
    QTest::newRow("two runs") << "cam2_0001"
                              << "cam112_111";
}

void TestNaturalOrder::collationText()
{
    QFETCH(QString, text);
    QFETCH(QString, rewritten);
    QCOMPARE(::collationText(text), rewritten);
}

QTEST_GUILESS_MAIN(TestNaturalOrder)
#include "tst_naturalorder.moc"
