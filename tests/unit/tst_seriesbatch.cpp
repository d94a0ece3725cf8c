#include "CoreFakes.h"
#include "HandOffBuilders.h"
#include "TestEnvironment.h"
#include "handoff/CommandAssembly.h"
#include "handoff/HandOff.h"
#include "handoff/HandOffPreview.h"
#include "handoff/SeriesManifest.h"
#include "handoff/SessionFile.h"
#include "rows/SeriesRows.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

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

// What a series file lists, read back as its reader reads it: (name, time,
// part) per file, time and part empty where the format has none; the number
// of parts for VisIt's list.
struct Listed
{
    QStringList names;
    QStringList times;
    QStringList parts;
    int blocks = 1;
};

Listed readBack(const QString &format, const QByteArray &bytes)
{
    Listed listed;
    if (format == "series") {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            qFatal("not JSON: %s", qPrintable(error.errorString()));
        if (document.object().value("file-series-version").toString() != "1.0")
            qFatal("no version");
        for (const QJsonValue &file : document.object().value("files").toArray()) {
            listed.names.append(file.toObject().value("name").toString());
            listed.times.append(QString::number(file.toObject().value("time").toDouble()));
        }
    } else if (format == "pvd") {
        QXmlStreamReader xml(bytes);
        while (xml.readNextStartElement()) {
            if (xml.name() == u"VTKFile" || xml.name() == u"Collection")
                continue;
            listed.names.append(xml.attributes().value("file").toString());
            listed.times.append(xml.attributes().value("timestep").toString());
            listed.parts.append(xml.attributes().value("part").toString());
            xml.skipCurrentElement();
        }
        if (xml.hasError())
            qFatal("not XML: %s", qPrintable(xml.errorString()));
    } else {
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.startsWith("!NBLOCKS "))
                listed.blocks = line.mid(9).toInt();
            else if (!line.isEmpty())
                listed.names.append(QFile::decodeName(line));
        }
    }
    return listed;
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
    void notations_data();
    void notations();
    void manifestFormats_data();
    void manifestFormats();
    void manifestIsWrittenAndNamed_data();
    void manifestIsWrittenAndNamed();
    void manifestBesideTheData();
    void hiddenGapsAreTold_data();
    void hiddenGapsAreTold();
    void sampleParaViewProfile();
    void flippedAxesStayFlipped();
    void previewTellsGapsAndTheSeriesFile();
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
    QTest::newRow("steps x parts: per-file lines in step then part order")
        << batchProfile({{"a", "open ~file~"}, {"b", "~count~ steps of ~parts~ parts: ~frames~"}},
                        {}, {})
        << grouped({"/d/m.dt6_r1.vtu", "/d/m.dt5_r0.vtu", "/d/m.dt5_r1.vtu", "/d/m.dt6_r0.vtu"})
        << QStringList{"open /d/m.dt5_r0.vtu", "2 steps of 2 parts: 5-6", "open /d/m.dt5_r1.vtu",
                       "open /d/m.dt6_r0.vtu", "open /d/m.dt6_r1.vtu"}
        << QList<int>{0, 0, 0, 0, 0};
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
    // Built straight into bytes, the head and the tail around the lines too.
    const AssembledBatch bytes = assembleBatch(profile, rows, QString(), true);
    QVERIFY(bytes.bytesComplete);
    QCOMPARE(bytes.bytes, SessionFile::content(lines).bytes);
    QCOMPARE(bytes.lineCount, lines.size());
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
    QTest::newRow("a restart family")
        << grouped({"/d/s.e", "/d/s.e-s.01", "/d/s.e-s.03"}) << QStringList{"[0-1,3] [2]"};
    QTest::newRow("decimal steps, as written")
        << grouped({"/d/R-0.001.vtk", "/d/R-0.0005.vtk", "/d/R-00.0015.vtk"})
        << QStringList{"[0.0005,0.001,0.0015] []"};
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

void TestSeriesBatch::notations_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("line"); // ~pattern~ ~printf~ ~glob~; empty: refused

    QTest::newRow("padded") << QStringList{"/d/res_0001.vtu", "/d/res_0002.vtu"}
                            << "/d/res_####.vtu /d/res_%04d.vtu /d/res_????.vtu";
    QTest::newRow("unpadded: one #")
        << QStringList{"/d/t1.vtk", "/d/t10.vtk"} << "/d/t#.vtk /d/t%d.vtk /d/t*.vtk";
    QTest::newRow("a number past the padding")
        << QStringList{"/d/f_0999.x", "/d/f_1000.x", "/d/f_10000.x"}
        << "/d/f_####.x /d/f_%04d.x /d/f_*.x";
    QTest::newRow("escapes") << QStringList{"/d/[a]%?*_01.x", "/d/[a]%?*_02.x"}
                             << "/d/[a]%?*_##.x /d/[a]%%?*_%02d.x /d/[[]a]%[?][*]_??.x";
    QTest::newRow("a single file stands for itself")
        << QStringList{"/d/a%[1].x"} << "/d/a%[1].x /d/a%%[1].x /d/a%[[]1].x";
    QTest::newRow("a # in a series' name is refused")
        << QStringList{"/d/a#1.vtu", "/d/a#3.vtu"} << QString();
}

void TestSeriesBatch::notations()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, line);
    const ExecutableProfile profile =
        profileOf("P", {"Data"}, {{"a", "~pattern~ ~printf~ ~glob~"}}, "NA");
    const QList<FileSnapshot> rows = grouped(paths);
    QCOMPARE(assembleBatch(profile, rows).lines.join('|'),
             line.isNull() ? "/d/a##.vtu /d/a#%d.vtu /d/a#?.vtu" : line);
    const QuotingProblem problem = quotingProblem(profile, rows);
    QCOMPARE(problem.file, line.isNull() ? 0 : -1);
    if (line.isNull())
        QVERIFY2(problem.problem.startsWith("its name holds #"), qPrintable(problem.problem));
}

void TestSeriesBatch::manifestFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("folder"); // the series file's own: names in it are relative
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("times");

    const QList<BatchFile> files{
        {"/d/r_0001.vtu", "1", ""}, {"/d/r_0003.vtu", "3", ""}, {"/e/a \"&<b>\\.vtu", "", ""}};
    for (const QString format : {"series", "pvd", "visit"}) {
        QTest::newRow(qPrintable(format + ", absolute"))
            << format << QString()
            << QStringList{"/d/r_0001.vtu", "/d/r_0003.vtu", "/e/a \"&<b>\\.vtu"}
            << (format == "visit" ? QStringList() : QStringList{"1", "3", "2"});
        QTest::newRow(qPrintable(format + ", beside the data"))
            << format << "/d" << QStringList{"r_0001.vtu", "r_0003.vtu", "/e/a \"&<b>\\.vtu"}
            << (format == "visit" ? QStringList() : QStringList{"1", "3", "2"});
    }
}

void TestSeriesBatch::manifestFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, folder);
    QFETCH(QStringList, names);
    QFETCH(QStringList, times);

    const QList<BatchFile> files{
        {"/d/r_0001.vtu", "1", ""}, {"/d/r_0003.vtu", "3", ""}, {"/e/a \"&<b>\\.vtu", "", ""}};
    const SeriesManifest::Text text = SeriesManifest::text(format, files, folder);
    QCOMPARE(text.file, -1);
    const Listed listed = readBack(format, text.bytes);
    QCOMPARE(listed.names, names);
    QCOMPARE(listed.times, times);
    QCOMPARE(SeriesManifest::extension(format, files),
             format == "series" ? QString("vtu.series") : format);
    QCOMPARE(SeriesManifest::besideData(format, files),
             format == "series" ? QString("/d/r.vtu.series") : "/d/r." + format);

    // Parts: PVD carries them, VisIt's list says how many a step has.
    const QList<BatchFile> parted{{"/d/m5_0.vtu", "5", "0"},
                                  {"/d/m5_1.vtu", "5", "1"},
                                  {"/d/m6_0.vtu", "6", "0"},
                                  {"/d/m6_1.vtu", "6", "1"}};
    const Listed partsListed = readBack(format, SeriesManifest::text(format, parted, "/d").bytes);
    if (format == "pvd")
        QCOMPARE(partsListed.parts, QStringList({"0", "1", "0", "1"}));
    if (format == "visit")
        QCOMPARE(partsListed.blocks, 2);
    QCOMPARE(partsListed.names, QStringList({"m5_0.vtu", "m5_1.vtu", "m6_0.vtu", "m6_1.vtu"}));

    // A decimal step's value is its time.
    const QList<BatchFile> decimals{{"/d/R-0.0005.vtk", "0.0005", ""}, {"/d/R-1.5.vtk", "1.5", ""}};
    if (format != "visit")
        QCOMPARE(readBack(format, SeriesManifest::text(format, decimals, QString()).bytes).times,
                 QStringList({"0.0005", "1.5"}));

    // What the format cannot carry is refused, naming the file.
    const QList<BatchFile> bad{{"/d/a\nb.vtu", "", ""}};
    QCOMPARE(SeriesManifest::text(format, bad, QString()).file, format == "series" ? -1 : 0);
}

void TestSeriesBatch::manifestIsWrittenAndNamed_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fileExt");
    for (const QString format : {"series", "pvd", "visit"}) {
        QTest::newRow(qPrintable(format + " with a session file")) << format << "py";
        QTest::newRow(qPrintable(format + " with arguments")) << format << "NA";
    }
}

void TestSeriesBatch::manifestIsWrittenAndNamed()
{
    QFETCH(QString, format);
    QFETCH(QString, fileExt);

    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ExecutableProfile profile =
        batchProfile({{"a", "# ~frames~"}}, {{"a", "open ~manifest~ ~count~"}}, {});
    profile.fileExt = fileExt;
    profile.manifest = format;
    profile.arguments = {"--data=~manifest~", "~file~"};
    // The planned name is taken before the write: the lines name the one written.
    const QString extension = format == "series" ? "vtu.series" : format;
    HandOffRequest ask{profile, grouped({"/d/r_1.vtu", "/d/r_2.vtu", "/d/r_4.vtu"}), false,
                       "/opt/viewer", folder};
    const HandOffPlan plan = planHandOff(ask);
    QCOMPARE(plan.outcome, HandOffPlan::Outcome::Ready);
    QCOMPARE(plan.manifestFile, dir.filePath("tmpSesFile0000." + extension));
    TestEnvironment::writeFile(plan.manifestFile, "another instance's\n");

    FakeCoreSystem system;
    const HandOffResult result = executeHandOff(plan);
    QCOMPARE(result.status, HandOffResult::Status::Started);
    const QString written = dir.filePath("tmpSesFile0001." + extension);
    QCOMPARE(result.manifestFile, written);
    const Listed listed = readBack(format, TestEnvironment::readFile(written));
    QCOMPARE(listed.names, QStringList({"/d/r_1.vtu", "/d/r_2.vtu", "/d/r_4.vtu"}));
    const QStringList arguments = system.starter.starts.first().second;
    QCOMPARE(arguments.first(), "--data=" + written);
    const QStringList lines{"open " + written + " 3", "# 1-2,4"};
    if (fileExt == "NA")
        QCOMPARE(arguments.mid(2), lines);
    else
        QCOMPARE(TestEnvironment::readFile(result.sessionFile), (lines.join('\n') + '\n').toUtf8());

    // A start that fails leaves no series file behind.
    system.starter.result = false;
    const HandOffResult failed = executeHandOff(planHandOff(ask));
    QCOMPARE(failed.status, HandOffResult::Status::Failed);
    QVERIFY(!QFile::exists(failed.manifestFile));
}

void TestSeriesBatch::manifestBesideTheData()
{
    QTemporaryDir data;
    QTemporaryDir user;
    for (const char *name : {"res_0001.vtu", "res_0002.vtu"})
        TestEnvironment::writeFile(data.filePath(name), "x");
    ExecutableProfile profile = batchProfile({{"a", "load ~manifest~"}}, {}, {});
    profile.manifest = "pvd";
    profile.manifestPlace = "data";
    const HandOffRequest ask{
        profile, grouped({data.filePath("res_0001.vtu"), data.filePath("res_0002.vtu")}), false,
        "/opt/viewer", user.path() + "/"};
    FakeCoreSystem system;

    // Beside the data, names relative to it; written again over its own file.
    const QString beside = data.filePath("res.pvd");
    for (int run = 0; run < 2; ++run) {
        const HandOffPlan plan = planHandOff(ask);
        QCOMPARE(plan.manifestFile, beside);
        QVERIFY(plan.notes.isEmpty());
        QCOMPARE(executeHandOff(plan).manifestFile, beside);
        QCOMPARE(readBack("pvd", TestEnvironment::readFile(beside)).names,
                 QStringList({"res_0001.vtu", "res_0002.vtu"}));
    }

    // A file of that name that Dropvane did not write stays; the series file goes
    // to the per-user folder, with a word.
    TestEnvironment::writeFile(beside, "<mine/>");
    const HandOffPlan plan = planHandOff(ask);
    QCOMPARE(plan.manifestFile, QDir(user.path()).filePath("tmpSesFile0000.pvd"));
    QCOMPARE(plan.notes.size(), 1);
    QVERIFY2(plan.notes.first().contains("which Dropvane did not write"),
             qPrintable(plan.notes.first()));
    QCOMPARE(executeHandOff(plan).manifestFile, plan.manifestFile);
    QCOMPARE(TestEnvironment::readFile(beside), QByteArray("<mine/>"));
    QCOMPARE(readBack("pvd", TestEnvironment::readFile(plan.manifestFile)).names,
             QStringList({data.filePath("res_0001.vtu"), data.filePath("res_0002.vtu")}));
}

void TestSeriesBatch::hiddenGapsAreTold_data()
{
    QTest::addColumn<Templates>("lines");
    QTest::addColumn<QString>("manifest");
    QTest::addColumn<bool>("told");

    QTest::newRow("a range alone")
        << Templates{{"a", "load ~pattern~ ~start~ ~end~"}} << "" << true;
    QTest::newRow("a range and the frames")
        << Templates{{"a", "load ~pattern~ ~start~ ~end~"}, {"b", "only ~frames~"}} << "" << false;
    QTest::newRow("a range and the missing ones")
        << Templates{{"a", "load ~pattern~ ~start~ ~end~ skip ~missing~"}} << "" << false;
    QTest::newRow("a range and a series file")
        << Templates{{"a", "load ~manifest~ ~start~"}} << "series" << false;
    QTest::newRow("a range whose switch is off")
        << Templates{{"vec", "load ~start~"}} << "" << false;
    QTest::newRow("per-file lines") << Templates{{"a", "open ~file~"}} << "" << false;
}

void TestSeriesBatch::hiddenGapsAreTold()
{
    QFETCH(Templates, lines);
    QFETCH(QString, manifest);
    QFETCH(bool, told);

    ExecutableProfile profile = batchProfile(lines, {}, {});
    profile.manifest = manifest;
    const QList<FileSnapshot> rows =
        grouped({"/d/r_1.vtu", "/d/r_2.vtu", "/d/r_5.vtu"}) + grouped({"/d/s_1.vtu", "/d/s_2.vtu"});
    QTemporaryDir user;
    const HandOffPlan plan = planHandOff({profile, rows, false, "/opt/viewer", user.path()});
    QCOMPARE(plan.notes,
             told ? QStringList{"/d/r_#.vtu  1-5 (3 files, 2 missing): the program gets the range "
                                "1-5, which hides the gaps 3-4 (not on disk or excluded); ~frames~ "
                                "or ~missing~ names them"}
                  : QStringList());
}

// The sample's ParaView profile with a series that has gaps on disk and steps
// left out of the batch.
void TestSeriesBatch::sampleParaViewProfile()
{
    QFile sample(QStringLiteral(DROPVANE_SAMPLE_SETTINGS));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const Settings settings = parseSettings(sample.readAll());
    const auto paraView =
        std::find_if(settings.profiles.cbegin(), settings.profiles.cend(),
                     [](const ExecutableProfile &p) { return p.name == "ParaView Series"; });
    QVERIFY(paraView != settings.profiles.cend());

    QList<FileSnapshot> files;
    for (const int step : {1, 2, 3, 4, 6, 7, 8, 9, 10}) // 5 is not on disk
        files.append(fileRow(QString("/run/res_%1.vtu").arg(step, 4, 10, QLatin1Char('0')), "Any",
                             "dis,fun", step < 3 || step > 4)); // 3 and 4 left out
    const QList<FileSnapshot> rows = groupedRows(files);
    QTemporaryDir user;
    const HandOffPlan plan =
        planHandOff({*paraView, rows, false, "/usr/bin/pvpython", user.path() + "/"});
    QCOMPARE(plan.outcome, HandOffPlan::Outcome::Ready);
    const QString manifest = QDir(user.path()).filePath("tmpSesFile0000.vtu.series");
    QCOMPARE(plan.lines,
             QStringList(
                 {"from paraview.simple import *", "reader = OpenDataFile(r\"" + manifest + "\")",
                  "# /run/res_####.vtu steps 1-2,6-10",
                  "print(len(reader.TimestepValues), \"steps\")", "Show(reader)", "Render()"}));
    const Listed listed = readBack("series", plan.manifestBytes);
    QCOMPARE(listed.times, QStringList({"1", "2", "6", "7", "8", "9", "10"}));
    qInfo().noquote() << "\n" + plan.lines.join('\n') + "\n" +
                             QString::fromUtf8(plan.manifestBytes);
}

// A series whose axes the user swapped keeps them when more files join it.
void TestSeriesBatch::flippedAxesStayFlipped()
{
    const QList<FileSnapshot> rows =
        grouped({"/d/g_t1_p0.x", "/d/g_t1_p1.x", "/d/g_t2_p0.x", "/d/g_t2_p1.x", "/d/g_t3_p0.x"});
    QCOMPARE(withAxesFlipped(rows, 0).size(), 1);
    QVERIFY(withAxesFlipped(grouped({"/d/a.x"}), 0).isEmpty());
    QList<FileSnapshot> more = withAxesFlipped(rows, 0);
    more.append(fileRow("/d/g_t3_p1.x", "Data"));
    const QList<FileSnapshot> regrouped = groupedRows(more);
    QCOMPARE(regrouped.size(), 1);
    QCOMPARE(groupRowText(*regrouped.first().series), "g_t#_p#.x  steps 0-1 x parts 1-3 (6 files)");
    QCOMPARE(groupRowText(*groupedRows(ungroupedRows(regrouped)).first().series),
             "g_t#_p#.x  steps 1-3 x parts 0-1 (6 files)");
}

// The preview says what stops nothing, and shows the series file's text.
void TestSeriesBatch::previewTellsGapsAndTheSeriesFile()
{
    QTemporaryDir user;
    ExecutableProfile profile = batchProfile({{"a", "load ~start~ ~end~"}}, {}, {});
    profile.manifest = "visit";
    const HandOffPreview preview = previewHandOff(
        {profile, grouped({"/d/r_1.vtu", "/d/r_3.vtu"}), false, "/opt/viewer", user.path()},
        "01.P");
    QCOMPARE(preview.outcome, HandOffPlan::Outcome::Ready);
    const QString notes = previewNotesText(preview);
    QVERIFY2(notes.startsWith("/d/r_#.vtu  1-3 (2 files, 1 missing): the program gets the range "
                              "1-3, which hides the gaps 2"),
             qPrintable(notes));
    QVERIFY2(notes.endsWith(":\n    /d/r_1.vtu\n    /d/r_3.vtu"), qPrintable(notes));
    QCOMPARE(previewText(preview).mid(4, 1),
             QStringList({"series file: " + QDir(user.path()).filePath("tmpSesFile0000.visit")}));
}

QTEST_GUILESS_MAIN(TestSeriesBatch)
#include "tst_seriesbatch.moc"
