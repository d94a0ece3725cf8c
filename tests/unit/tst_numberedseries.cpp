#include "series/NumberedSeries.h"

#include <QTest>

// One line per group: its folder and row text, then its members.
static QStringList describe(const QList<FileGroup> &groups)
{
    QStringList lines;
    for (const FileGroup &group : groups) {
        QStringList members;
        for (int member : group.members)
            members.append(QString::number(member));
        lines.append(group.folder + groupRowText(group) + " [" + members.join(',') + ']');
    }
    return lines;
}

class TestNumberedSeries : public QObject
{
    Q_OBJECT

private slots:
    void groups_data();
    void groups();
    void everyMemberIsItsPath();
    void values_data();
    void values();
    void toolTip_data();
    void toolTip();
    void arithmetic();
    void longNamesAreBounded();
    void flippingTheAxes();
};

void TestNumberedSeries::groups_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("padded") << QStringList{"/d/res_0001.vtu", "/d/res_0002.vtu", "/d/res_0003.vtu"}
                            << QStringList{"/d/res_####.vtu  1-3 (3 files) [0,1,2]"};
    QTest::newRow("any input order, gaps")
        << QStringList{"/d/res_0008.vtu", "/d/res_0001.vtu", "/d/res_0004.vtu", "/d/res_0002.vtu"}
        << QStringList{"/d/res_####.vtu  1-8 (4 files, 4 missing) [1,3,2,0]"};
    QTest::newRow("frames, no leading zero")
        << QStringList{"/d/shot.1001.exr", "/d/shot.1002.exr"}
        << QStringList{"/d/shot.####.exr  1001-1002 (2 files) [0,1]"};
    QTest::newRow("unpadded") << QStringList{"/d/step1.dat", "/d/step2.dat", "/d/step10.dat",
                                             "/d/step12.dat"}
                              << QStringList{"/d/step#.dat  1-12 (4 files, 8 missing) [0,1,2,3]"};
    QTest::newRow("zero") << QStringList{"/d/f_00.x", "/d/f_01.x"}
                          << QStringList{"/d/f_##.x  0-1 (2 files) [0,1]"};
    QTest::newRow("numbers longer than the padding")
        << QStringList{"/d/f_0999.x", "/d/f_10000.x", "/d/f_1000.x"}
        << QStringList{"/d/f_####.x  999-10000 (3 files, 8999 missing) [0,2,1]"};
    QTest::newRow("negative-looking") << QStringList{"/d/a-1.dat", "/d/a-2.dat"}
                                      << QStringList{"/d/a-#.dat  1-2 (2 files) [0,1]"};
    QTest::newRow("bare names") << QStringList{"a1.x", "a2.x", "readme"}
                                << QStringList{"a#.x  1-2 (2 files) [0,1]", "readme [2]"};

    // Decimal steps: one value, ordered by it.
    QTest::newRow("decimal steps of differing lengths")
        << QStringList{"/d/Result-0.001.vtk", "/d/Result-0.0005.vtk", "/d/Result-0.0025.vtk",
                       "/d/Result-0.0015.vtk", "/d/Result-0.002.vtk"}
        << QStringList{"/d/Result-#.#.vtk  0.0005-0.0025 (5 files) [1,0,3,4,2]"};
    QTest::newRow("decimal steps across the point")
        << QStringList{"/d/t_2.5.vtu", "/d/t_1.25.vtu", "/d/t_10.0.vtu"}
        << QStringList{"/d/t_#.#.vtu  1.25-10.0 (3 files) [1,0,2]"};
    QTest::newRow("a value written twice stays apart")
        << QStringList{"/d/t_1.5.vtu", "/d/t_1.50.vtu", "/d/t_2.5.vtu"}
        << QStringList{"/d/t_#.#.vtu  1.5-2.5 (2 files) [0,2]", "/d/t_1.50.vtu [1]"};
    QTest::newRow("the same whole and fraction length: digits after the point")
        << QStringList{"/d/frame1.0001.png", "/d/frame1.0002.png"}
        << QStringList{"/d/frame1.####.png  1-2 (2 files) [0,1]"};
    QTest::newRow("three numbers with points: no decimal")
        << QStringList{"/d/v1.2.3.x", "/d/v1.2.4.x"}
        << QStringList{"/d/v1.2.#.x  3-4 (2 files) [0,1]"};

    QTest::newRow("an Exodus restart family, the first without a number")
        << QStringList{"/d/sim.e-s.002", "/d/sim.e", "/d/sim.e-s.001", "/d/other.e-s.001"}
        << QStringList{"/d/sim.e-s.###  0-2 (3 files) [1,2,0]", "/d/other.e-s.001 [3]"};

    QTest::newRow("one file") << QStringList{"/d/res_0001.vtu"}
                              << QStringList{"/d/res_0001.vtu [0]"};
    QTest::newRow("mixed extensions")
        << QStringList{"/d/a1.png", "/d/a2.jpg"} << QStringList{"/d/a1.png [0]", "/d/a2.jpg [1]"};
    QTest::newRow("digits in a lettered extension")
        << QStringList{"/d/a.mp3", "/d/a.mp4"} << QStringList{"/d/a.mp3 [0]", "/d/a.mp4 [1]"};
    QTest::newRow("an extension of digits") << QStringList{"/d/out.001", "/d/out.002"}
                                            << QStringList{"/d/out.###  1-2 (2 files) [0,1]"};
    QTest::newRow("digits of other scripts") << QStringList{"/d/a\u0661.x", "/d/a\u0662.x"}
                                             << QStringList{"/d/a\u0661.x [0]", "/d/a\u0662.x [1]"};

    QTest::newRow("two runs, the last varies")
        << QStringList{"/d/cam2_0001.exr", "/d/cam2_0002.exr", "/d/cam2_0003.exr"}
        << QStringList{"/d/cam2_####.exr  1-3 (3 files) [0,1,2]"};
    QTest::newRow("two runs, the first varies")
        << QStringList{"/d/v1_cam5.exr", "/d/v2_cam5.exr"}
        << QStringList{"/d/v#_cam5.exr  1-2 (2 files) [0,1]"};
    QTest::newRow("two runs, both vary") << QStringList{"/d/a1_b1.x", "/d/a2_b2.x"}
                                         << QStringList{"/d/a1_b1.x [0]", "/d/a2_b2.x [1]"};
    // Steps x parts.
    QTest::newRow("two runs, a grid: steps x parts, the left the parts when alike")
        << QStringList{"/d/a1_b1.x", "/d/a2_b1.x", "/d/a1_b2.x", "/d/a2_b2.x"}
        << QStringList{"/d/a#_b#.x  steps 1-2 x parts 1-2 (4 files) [0,1,2,3]"};
    QTest::newRow("a grid: the part named by its word")
        << QStringList{"/d/mesh.dt5_r0.vtu", "/d/mesh.dt7_r1.vtu", "/d/mesh.dt5_r1.vtu",
                       "/d/mesh.dt6_r0.vtu", "/d/mesh.dt6_r1.vtu", "/d/mesh.dt7_r0.vtu"}
        << QStringList{"/d/mesh.dt#_r#.vtu  steps 5-7 x parts 0-1 (6 files) [0,2,3,4,5,1]"};
    QTest::newRow("a grid: the part named before the step")
        << QStringList{"/d/p0_t1.vtu", "/d/p1_t1.vtu", "/d/p0_t2.vtu", "/d/p1_t2.vtu",
                       "/d/p0_t3.vtu"}
        << QStringList{"/d/p#_t#.vtu  steps 1-3 x parts 0-1 (5 files; step 3 lacks parts) "
                       "[0,1,2,3,4]"};
    QTest::newRow("a grid: the run of fewer values is the part")
        << QStringList{"/d/res_0001_0.vtu", "/d/res_0001_1.vtu", "/d/res_0002_0.vtu",
                       "/d/res_0002_1.vtu", "/d/res_0003_0.vtu", "/d/res_0003_1.vtu"}
        << QStringList{"/d/res_####_#.vtu  steps 1-3 x parts 0-1 (6 files) [0,1,2,3,4,5]"};
    QTest::newRow("a ragged grid with a step missing")
        << QStringList{"/d/s1_p0.x", "/d/s1_p1.x", "/d/s2_p0.x",
                       "/d/s2_p1.x", "/d/s4_p0.x", "/d/s4_p1.x"}
        << QStringList{"/d/s#_p#.x  steps 1-4 x parts 0-1 (6 files, 1 step missing) "
                       "[0,1,2,3,4,5]"};
    QTest::newRow("two runs, leftovers try the first")
        << QStringList{"/d/x1_y1.x", "/d/x1_y2.x", "/d/x2_y1.x", "/d/x3_y1.x"}
        << QStringList{"/d/x1_y#.x  1-2 (2 files) [0,1]", "/d/x#_y1.x  2-3 (2 files) [2,3]"};

    QTest::newRow("two series in one folder")
        << QStringList{"/d/a_01.x", "/d/b_01.x", "/d/a_02.x", "/d/b_02.x"}
        << QStringList{"/d/a_##.x  1-2 (2 files) [0,2]", "/d/b_##.x  1-2 (2 files) [1,3]"};
    QTest::newRow("one pattern in two folders")
        << QStringList{"/a/r_1.x", "/b/r_1.x", "/a/r_2.x", "/b/r_2.x"}
        << QStringList{"/a/r_#.x  1-2 (2 files) [0,2]", "/b/r_#.x  1-2 (2 files) [1,3]"};
    QTest::newRow("one number in two writings")
        << QStringList{"/d/a01.x", "/d/a1.x"} << QStringList{"/d/a01.x [0]", "/d/a1.x [1]"};
    QTest::newRow("two writings, each with a series")
        << QStringList{"/d/a01.x", "/d/a1.x", "/d/a02.x", "/d/a2.x"}
        << QStringList{"/d/a##.x  1-2 (2 files) [0,2]", "/d/a#.x  1-2 (2 files) [1,3]"};
    QTest::newRow("a path given twice")
        << QStringList{"/d/a1.x", "/d/a2.x", "/d/a1.x"}
        << QStringList{"/d/a#.x  1-2 (2 files) [0,1]", "/d/a1.x [2]"};

    QTest::newRow("beyond 32 bits")
        << QStringList{"/d/f4294967298.x", "/d/f4294967296.x"}
        << QStringList{"/d/f##########.x  4294967296-4294967298 (2 files, 1 missing) [1,0]"};
    QTest::newRow("beyond 64 bits")
        << QStringList{"/d/f18446744073709551615.x", "/d/f18446744073709551617.x"}
        << QStringList{"/d/f####################.x  18446744073709551615-18446744073709551617 "
                       "(2 files, 1 missing) [0,1]"};
    QTest::newRow("a gap beyond 64 bits")
        << QStringList{"/d/g1.x", "/d/g100000000000000000000.x"}
        << QStringList{"/d/g#.x  1-100000000000000000000 (2 files, 99999999999999999998 missing) "
                       "[0,1]"};
}

void TestNumberedSeries::groups()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, groups);
    QCOMPARE(describe(findNumberedSeries(paths)), groups);
}

// A group's pieces give back its members' paths, however the names are cut.
void TestNumberedSeries::everyMemberIsItsPath()
{
    const QStringList paths{"/d/a1_b1.x",  "/d/a2_b1.x",   "/d/a1_b2.x", "/d/out.001",
                            "/d/out.002",  "/d/clip.mp4",  "readme",     "/d/f_0999.x",
                            "/d/f_1000.x", "/d/f_10000.x", "/d/a1.x",    "/d/.7"};
    QList<int> seen;
    for (const FileGroup &group : findNumberedSeries(paths)) {
        QCOMPARE(group.numbers.size(), group.members.size());
        for (int i = 0; i < group.members.size(); ++i) {
            QCOMPARE(group.path(i), paths.at(group.members[i]));
            seen.append(group.members[i]);
        }
    }
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen.size(), paths.size());
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen[i], i);
}

void TestNumberedSeries::values_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("values"); // first, last, start, end, count, pattern

    QTest::newRow("padded") << QStringList{"/d/res_0003.vtu", "/d/res_0001.vtu"}
                            << QStringList{
                                   "/d/res_0001.vtu", "/d/res_0003.vtu", "0001", "0003", "2",
                                   "/d/res_####.vtu"};
    QTest::newRow("unpadded") << QStringList{"/d/step1.dat", "/d/step12.dat"}
                              << QStringList{"/d/step1.dat", "/d/step12.dat", "1", "12", "2",
                                             "/d/step#.dat"};
    QTest::newRow("single with a number")
        << QStringList{"/d/shot.1001.exr"}
        << QStringList{"/d/shot.1001.exr", "/d/shot.1001.exr", "1001", "1001", "1",
                       "/d/shot.1001.exr"};
    QTest::newRow("single: the last run")
        << QStringList{"/d/cam2_0001.exr"}
        << QStringList{"/d/cam2_0001.exr", "/d/cam2_0001.exr", "0001", "0001", "1",
                       "/d/cam2_0001.exr"};
    QTest::newRow("single without a number")
        << QStringList{"/d/readme.txt"}
        << QStringList{"/d/readme.txt", "/d/readme.txt", "", "", "1", "/d/readme.txt"};
    QTest::newRow("single: a lettered extension has no number")
        << QStringList{"/d/clip.mp4"}
        << QStringList{"/d/clip.mp4", "/d/clip.mp4", "", "", "1", "/d/clip.mp4"};
}

void TestNumberedSeries::values()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, values);
    const QList<FileGroup> groups = findNumberedSeries(paths);
    QCOMPARE(groups.size(), 1);
    const SeriesValues got = seriesValues(groups.first());
    QCOMPARE((QStringList{got.first, got.last, got.start, got.end, QString::number(got.count),
                          got.pattern}),
             values);
}

void TestNumberedSeries::toolTip_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("no gaps") << QStringList{"/data/run/r1.x", "/data/run/r2.x"}
                             << "Folder: /data/run\nFirst: r1.x\nLast: r2.x";
    QTest::newRow("gaps as ranges")
        << QStringList{"/data/run/res_0001.vtu", "/data/run/res_0002.vtu", "/data/run/res_0005.vtu",
                       "/data/run/res_0007.vtu", "/data/run/res_0013.vtu"}
        << "Folder: /data/run\nFirst: res_0001.vtu\nLast: res_0013.vtu\nMissing: 3-4, 6, 8-12";
    QTest::newRow("in the root folder")
        << QStringList{"/r1.x", "/r2.x"} << "Folder: /\nFirst: r1.x\nLast: r2.x";
    QTest::newRow("a single file") << QStringList{"/data/r1.x"} << "/data/r1.x";

    // Every other number: 22 gaps, of which the first 20 are named.
    QStringList odd;
    QStringList gaps;
    for (int number = 1; number <= 45; number += 2)
        odd.append(QString("/d/f%1.x").arg(number));
    for (int number = 2; number <= 40; number += 2)
        gaps.append(QString::number(number));
    QTest::newRow("many gaps") << odd
                               << "Folder: /d\nFirst: f1.x\nLast: f45.x\nMissing: " +
                                      gaps.join(", ") + " and 2 more gaps";
}

void TestNumberedSeries::toolTip()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, toolTip);
    const QList<FileGroup> groups = findNumberedSeries(paths);
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groupToolTip(groups.first()), toolTip);
}

// Carries and borrows across every digit, leading zeros.
// A name of 160,000 runs of digits: each name is passed over a bounded number
// of times, so the rightmost places group and the leftmost are taken for text.
void TestNumberedSeries::longNamesAreBounded()
{
    const QString middle = QString("7_").repeated(160000);
    const QList<FileGroup> right =
        findNumberedSeries({"/d/" + middle + "1.x", "/d/" + middle + "2.x"});
    QCOMPARE(right.size(), 1);
    QCOMPARE(right.first().numbers, QStringList({"1", "2"}));
    const QList<FileGroup> left =
        findNumberedSeries({"/d/1_" + middle + "x", "/d/2_" + middle + "x"});
    QCOMPARE(left.size(), 2);
    // Within the bound a run further left still varies.
    const QString some = QString("7_").repeated(seriesPlacesLooked - 2);
    QCOMPARE(findNumberedSeries({"/d/1_" + some + "x", "/d/2_" + some + "x"}).size(), 1);
}

void TestNumberedSeries::flippingTheAxes()
{
    const QList<FileGroup> found = findNumberedSeries(
        {"/d/m_t1_r0.x", "/d/m_t1_r1.x", "/d/m_t2_r0.x", "/d/m_t2_r1.x", "/d/m_t3_r0.x"});
    QCOMPARE(found.size(), 1);
    const FileGroup flipped = withAxesFlipped(found.first());
    QCOMPARE(groupRowText(flipped),
             "m_t#_r#.x  steps 0-1 x parts 1-3 (5 files; step 1 lacks parts)");
    QStringList paths;
    for (int m = 0; m < flipped.members.size(); ++m)
        paths.append(flipped.path(m));
    QCOMPARE(paths, QStringList({"/d/m_t1_r0.x", "/d/m_t2_r0.x", "/d/m_t3_r0.x", "/d/m_t1_r1.x",
                                 "/d/m_t2_r1.x"}));
    QCOMPARE(groupRowText(withAxesFlipped(flipped)), groupRowText(found.first()));
    const SeriesValues values = seriesValues(flipped);
    QCOMPARE((QStringList{values.frames, values.parts, QString::number(values.count),
                          values.pattern, values.printfPattern}),
             QStringList({"0-1", "3", "2", "/d/m_t#_r#.x", "/d/m_t%d_r%d.x"}));
}

void TestNumberedSeries::arithmetic()
{
    QCOMPARE(compareNumbers(u"007", u"7"), 0);
    QCOMPARE(compareNumbers(u"10", u"9"), 1);
    QCOMPARE(compareNumbers(u"000", u"0"), 0);
    QCOMPARE(compareNumbers(u"18446744073709551615", u"18446744073709551616"), -1);
    QCOMPARE(addNumbers(u"999", u"1"), "1000");
    QCOMPARE(addNumbers(u"0", u"0"), "0");
    QCOMPARE(addNumbers(u"1", u"18446744073709551615"), "18446744073709551616");
    QCOMPARE(subtractNumbers(u"1000", u"1"), "999");
    QCOMPARE(subtractNumbers(u"100", u"100"), "0");
    QCOMPARE(subtractNumbers(u"100000000000000000000", u"2"), "99999999999999999998");
}

QTEST_GUILESS_MAIN(TestNumberedSeries)
#include "tst_numberedseries.moc"
