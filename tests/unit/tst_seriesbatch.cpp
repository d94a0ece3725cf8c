#include "HandOffBuilders.h"
#include "handoff/CommandAssembly.h"
#include "series/SeriesRows.h"

#include <QTest>

using Templates = QMap<QString, QString>;

namespace {

// The files as rows, grouped as Ctrl+G groups them.
QList<FileSnapshot> grouped(const QStringList &paths, const QString &switches = "dis,fun")
{
    QList<FileSnapshot> files;
    for (const QString &path : paths)
        files.append(fileRow(path, "Data", switches));
    return groupedRows(files);
}

ExecutableProfile batchProfile(const Templates &lines, const Templates &head, const Templates &tail)
{
    ExecutableProfile profile = profileOf("P", {"Data"}, lines, "py");
    profile.headCommands = head;
    profile.tailCommands = tail;
    return profile;
}

} // namespace

class TestSeriesBatch : public QObject
{
    Q_OBJECT

private slots:
    void headAndTail_data();
    void headAndTail();
    void framesAndMissing_data();
    void framesAndMissing();
};

void TestSeriesBatch::headAndTail_data()
{
    QTest::addColumn<ExecutableProfile>("profile");
    QTest::addColumn<QList<FileSnapshot>>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("sources");

    const Templates head{{"b_dis", "# ~count~ files from ~first~ to ~last~ in ~dir~"},
                         {"a", "import x"}};
    const Templates tail{{"z", "Render()"}, {"y_ten", "Show()"}};
    QTest::newRow("once around a series, in tag order, switches off")
        << batchProfile({{"a", "load ~pattern~"}}, head, tail)
        << grouped({"/d/r_01.vtu", "/d/r_02.vtu", "/d/r_05.vtu"}, "")
        << QStringList{"import x", "# 3 files from /d/r_01.vtu to /d/r_05.vtu in /d",
                       "load /d/r_##.vtu", "Show()", "Render()"}
        << QList<int>{-1, -1, 0, -1, -1};
    QTest::newRow("per-file lines between head and tail, across rows")
        << batchProfile({{"a", "open ~file~"}}, {{"h", "~count~ ~first~"}}, {{"t", "~last~"}})
        << (grouped({"/d/r_1.vtu", "/d/r_2.vtu"}) + grouped({"/e/b.vtu"}))
        << QStringList{"3 /d/r_1.vtu", "open /d/r_1.vtu", "open /d/r_2.vtu", "open /e/b.vtu",
                       "/e/b.vtu"}
        << QList<int>{-1, 0, 0, 1, -1};
    // A row whose switches leave out every line hands nothing over.
    QTest::newRow("files of rows that give no line are not counted")
        << batchProfile({{"dis", "open ~file~"}}, {{"h", "~count~ ~first~"}}, {})
        << (grouped({"/d/a.vtu"}, "") + grouped({"/d/b.vtu"}))
        << QStringList{"1 /d/b.vtu", "open /d/b.vtu"} << QList<int>{-1, 1};
    QTest::newRow("no line at all: no head or tail either")
        << batchProfile({{"dis", "open ~file~"}}, head, tail) << grouped({"/d/a.vtu"}, "")
        << QStringList() << QList<int>();
    QTest::newRow("placeholders a head does not know stay")
        << batchProfile({{"a", "x"}}, {{"h", "~file~ ~num~ ~start~"}}, {}) << grouped({"/d/a.vtu"})
        << QStringList{"~file~ ~num~ ~start~", "x"} << QList<int>{-1, 0};
}

void TestSeriesBatch::headAndTail()
{
    QFETCH(ExecutableProfile, profile);
    QFETCH(QList<FileSnapshot>, rows);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, sources);

    const AssembledBatch batch = assembleBatch(profile, rows);
    QCOMPARE(batch.lines, lines);
    QCOMPARE(batch.sources, sources);
}

void TestSeriesBatch::framesAndMissing_data()
{
    QTest::addColumn<QList<FileSnapshot>>("rows");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("gaps") << grouped({"/d/t1.vtk", "/d/t2.vtk", "/d/t5.vtk", "/d/t100.vtk"})
                          << QStringList{"[1-2,5,100] [3-4,6-99]"};
    QTest::newRow("padded, no gaps")
        << grouped({"/d/r_0009.vtu", "/d/r_0010.vtu"}) << QStringList{"[9-10] []"};
    // Files left out of a series (excluded) are rows of their own: not handed
    // over by it, they are among its gaps.
    QList<FileSnapshot> excluded;
    for (int i = 1; i <= 6; ++i)
        excluded.append(fileRow(QString("/d/s_%1.vtu").arg(i), "Data", "dis,fun", i < 3 || i > 4));
    QTest::newRow("excluded steps") << groupedRows(excluded) << QStringList{"[1-2,5-6] [3-4]"};
    QTest::newRow("one file") << grouped({"/d/r_0042.vtu"}) << QStringList{"[42] []"};
    QTest::newRow("no number") << grouped({"/d/mesh.vtu"}) << QStringList{"[] []"};
    QTest::newRow("numbers past 64 bits")
        << grouped({"/d/a99999999999999999998.x", "/d/a99999999999999999999.x",
                    "/d/a100000000000000000002.x"})
        << QStringList{"[99999999999999999998-99999999999999999999,100000000000000000002] "
                       "[100000000000000000000-100000000000000000001]"};
}

void TestSeriesBatch::framesAndMissing()
{
    QFETCH(QList<FileSnapshot>, rows);
    QFETCH(QStringList, lines);
    const ExecutableProfile profile = profileOf("P", {"Data"}, {{"a", "[~frames~] [~missing~]"}});
    QCOMPARE(assembleBatch(profile, rows).lines, lines);
}

QTEST_GUILESS_MAIN(TestSeriesBatch)
#include "tst_seriesbatch.moc"
