#include "rows/SeriesRows.h"

#include <QTest>

// The rows of the file list regrouped and reordered as data: what the window's
// Ctrl+G, Ctrl+Shift+G and Sort by Name and the scripts' --group-series and
// --sort name all do.
class TestSeriesRows : public QObject
{
    Q_OBJECT

private slots:
    void groupingKeepsKindsApart_data();
    void groupingKeepsKindsApart();
    void ungroupingGivesTheFilesBack();
    void sortedByNameNotByFolder();
    void rowKindSaysEverySwitch();
};

namespace {

FileSnapshot row(const QString &path, const QString &type = QStringLiteral("Result"))
{
    FileSnapshot snapshot;
    snapshot.filePath = path;
    snapshot.folderPath = path.section(u'/', 0, -2);
    snapshot.typeName = type;
    snapshot.dis = true;
    snapshot.fun = true;
    return snapshot;
}

// Each row as its file's name, a series as its first name and its count.
QStringList shown(const QList<FileSnapshot> &rows)
{
    QStringList texts;
    for (const FileSnapshot &r : rows) {
        QString text = r.filePath.section(u'/', -1);
        if (r.series)
            text += QStringLiteral(" x%1").arg(r.fileCount());
        texts.append(text);
    }
    return texts;
}

} // namespace

void TestSeriesRows::groupingKeepsKindsApart_data()
{
    QTest::addColumn<QList<FileSnapshot>>("rows");
    QTest::addColumn<QStringList>("grouped");

    const QList<FileSnapshot> same{row("/r/a_1.vtu"), row("/r/a_2.vtu"), row("/r/a_3.vtu")};
    QTest::newRow("one kind: one series") << same << QStringList{"a_1.vtu x3"};

    QList<FileSnapshot> ten = same;
    ten[1].ten = true;
    QTest::newRow("differing only in Ten") << ten << QStringList{"a_1.vtu x2", "a_2.vtu"};

    QList<FileSnapshot> vec = same;
    vec[0].vec = true;
    QTest::newRow("differing only in Vec") << vec << QStringList{"a_1.vtu", "a_2.vtu x2"};

    QList<FileSnapshot> excluded = same;
    excluded[2].include = false;
    QTest::newRow("differing only in the include box")
        << excluded << QStringList{"a_1.vtu x2", "a_3.vtu"};

    // Two kinds, alternating: neither gives a series of the other's files.
    QList<FileSnapshot> twoKinds{row("/r/b_1.vtu"), row("/r/b_2.vtu", "Text"), row("/r/b_3.vtu"),
                                 row("/r/b_4.vtu", "Text")};
    QTest::newRow("exactly two kinds") << twoKinds << QStringList{"b_1.vtu x2", "b_2.vtu x2"};

    QTest::newRow("a single file is no series")
        << QList<FileSnapshot>{row("/r/c_1.vtu")} << QStringList{"c_1.vtu"};
    QTest::newRow("two folders stay apart")
        << QList<FileSnapshot>{row("/r/d_1.vtu"), row("/s/d_2.vtu")}
        << QStringList{"d_1.vtu", "d_2.vtu"};
}

void TestSeriesRows::groupingKeepsKindsApart()
{
    QFETCH(QList<FileSnapshot>, rows);
    QFETCH(QStringList, grouped);
    const QList<FileSnapshot> result = groupedRows(rows);
    QCOMPARE(shown(result), grouped);
    // A single file's row has no series of one member: it can be told missing.
    for (const FileSnapshot &r : result)
        QVERIFY(!r.series || r.series->members.size() > 1);
    // Grouping again changes nothing, and ungrouping gives every file back once.
    QCOMPARE(shown(groupedRows(result)), grouped);
    QCOMPARE(ungroupedRows(result).size(), rows.size());
}

void TestSeriesRows::ungroupingGivesTheFilesBack()
{
    QList<FileSnapshot> rows{row("/r/a_2.vtu"), row("/r/notes.txt", "Text"), row("/r/a_1.vtu")};
    rows[0].vec = rows[2].vec = true;
    const QList<FileSnapshot> grouped = groupedRows(rows);
    QCOMPARE(shown(grouped), QStringList({"a_1.vtu x2", "notes.txt"}));
    const QList<FileSnapshot> files = ungroupedRows(grouped);
    QCOMPARE(shown(files), QStringList({"a_1.vtu", "a_2.vtu", "notes.txt"}));
    // Each file of the series keeps the series' switches.
    QCOMPARE(files.at(1).vec, true);
    QCOMPARE(files.at(1).typeName, QString("Result"));
    QCOMPARE(files.at(2).vec, false);
}

void TestSeriesRows::sortedByNameNotByFolder()
{
    const QList<FileSnapshot> rows{row("/b/a10.txt"), row("/a/z.txt"), row("/b/a2.txt"),
                                   row("/a/A1.txt")};
    QCOMPARE(shown(sortedRows(rows)), QStringList({"A1.txt", "a2.txt", "a10.txt", "z.txt"}));
    QCOMPARE(sortedRows(rows).at(3).folderPath, QString("/a"));
}

void TestSeriesRows::rowKindSaysEverySwitch()
{
    const QString plain = rowKind("Result", true, true, true, false, false);
    QCOMPARE(rowKind("Result", true, true, true, false, false), plain);
    QVERIFY(rowKind("Text", true, true, true, false, false) != plain);
    QVERIFY(rowKind("Result", false, true, true, false, false) != plain);
    QVERIFY(rowKind("Result", true, false, true, false, false) != plain);
    QVERIFY(rowKind("Result", true, true, false, false, false) != plain);
    QVERIFY(rowKind("Result", true, true, true, true, false) != plain);
    QVERIFY(rowKind("Result", true, true, true, false, true) != plain);
    // A type name that ends in digits is no switch.
    QVERIFY(rowKind("R1", true, true, true, false, false) !=
            rowKind("R", true, true, true, false, true));
}

QTEST_GUILESS_MAIN(TestSeriesRows)
#include "tst_seriesrows.moc"
