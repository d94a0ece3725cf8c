#include "HandOffBuilders.h"
#include "TestEnvironment.h"
#include "batch/BatchFile.h"
#include "batch/SettleRule.h"
#include "rows/SeriesRows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void touch(const QString &path, const QDateTime &when = QDateTime::currentDateTime().addDays(-1))
{
    TestEnvironment::writeFile(path, "step\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

Settings settingsOf(const QStringList &types, const QStringList &profiles)
{
    Settings settings;
    settings.fileTypeNames = types;
    for (const QString &name : profiles) {
        ExecutableProfile profile;
        profile.name = name;
        settings.profiles.append(profile);
    }
    return settings;
}

// A series row as Group Series makes it from these files.
FileSnapshot seriesRow(const QStringList &paths, const QString &type, const QString &on)
{
    QList<FileSnapshot> files;
    for (const QString &path : paths)
        files.append(fileRow(path, type, on));
    const QList<FileSnapshot> grouped = groupedRows(files);
    return grouped.value(0);
}

QStringList numbersOf(const FileSnapshot &row)
{
    return row.series ? row.series->numbers : QStringList{};
}

} // namespace

class TestBatchFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTripAgainstAFolderThatChanged();
    void refusedFiles_data();
    void refusedFiles();
    void seriesOnDiskTakesThePatternsNumbers_data();
    void seriesOnDiskTakesThePatternsNumbers();
    void namesXmlCannotCarryAreNotSaved();
    void settleHoldsBackTheNewestStep_data();
    void settleHoldsBackTheNewestStep();
};

void TestBatchFile::roundTripAgainstAFolderThatChanged()
{
    QTemporaryDir dir;
    const QString run = dir.path() + "/run 1";
    QVERIFY(QDir().mkpath(run));
    QStringList steps;
    for (const char *name : {"res_0001.vtu", "res_0002.vtu", "res_0003.vtu", "res_0004.vtu",
                             "res_0005.vtu", "res_0007.vtu"}) {
        touch(run + "/" + name);
        steps.append(run + "/" + name);
    }
    touch(dir.path() + "/notes & 'remarks'.txt");
    const QList<FileSnapshot> rows{fileRow(dir.path() + "/notes & 'remarks'.txt", "Text", "fun"),
                                   seriesRow(steps, "Mesh", "dis,vec"),
                                   fileRow(dir.path() + "/gone.txt", "Old Type", "", false)};
    QCOMPARE(numbersOf(rows.at(1)).size(), 6);

    Batch batch;
    batch.settingsFile = dir.path() + "/Setting.xml";
    batch.profile = "Viewer \"quoted\"";
    batch.executable = "/opt/viewer/bin/viewer";
    batch.rows = batchRowsOf(rows);
    QCOMPARE(batch.rows.at(1).folder, run);
    QCOMPARE(batch.rows.at(1).pattern, QString("res_####.vtu"));
    QCOMPARE(batch.rows.at(1).steps, QStringList({"0001-0005", "0007"}));
    const QString path = dir.filePath("kept.dvnbatch");
    const WholeFileSave saved = saveBatchFile(path, batch);
    QVERIFY2(saved.saved, qPrintable(saved.error));

    // Read back as written: attributes only, the series by folder and pattern.
    QString error;
    const std::optional<Batch> read = readBatchFile(path, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->settingsFile, batch.settingsFile);
    QCOMPARE(read->profile, batch.profile);
    QCOMPARE(read->executable, batch.executable);
    QCOMPARE(read->rows, batch.rows);
    const QByteArray document = TestEnvironment::readFile(path);
    QVERIFY(!document.contains("res_0003"));
    QVERIFY(document.contains("pattern=\"res_####.vtu\""));

    // Since then the simulation went on (steps 8 and 9), step 2 was removed,
    // and step 7 too; a settings file without the type "Old Type" and without
    // the profile is in use.
    QVERIFY(QFile::remove(run + "/res_0002.vtu"));
    QVERIFY(QFile::remove(run + "/res_0007.vtu"));
    touch(run + "/res_0008.vtu");
    touch(run + "/res_0009.vtu");
    touch(run + "/res_0010.dat"); // another series' name
    const OpenedBatch opened =
        openBatch(*read, settingsOf({"Text", "Mesh"}, {"Other"}), dir.path() + "/new/Setting.xml");
    QCOMPARE(opened.rows.size(), 3);
    QCOMPARE(opened.profile, -1);
    QCOMPARE(opened.executable, batch.executable);
    const FileSnapshot &series = opened.rows.at(1);
    QCOMPARE(numbersOf(series), QStringList({"0001", "0003", "0004", "0005", "0008", "0009"}));
    QCOMPARE(series.filePath, run + "/res_0001.vtu");
    QCOMPARE(series.typeName, QString("Mesh"));
    QVERIFY(series.dis && !series.fun && series.vec && !series.ten && series.include);
    QCOMPARE(series.series->missingCount, QString("3"));
    QCOMPARE(groupRowText(*series.series), QString("res_####.vtu  1-9 (6 files, 3 missing)"));
    const FileSnapshot &gone = opened.rows.at(2);
    QCOMPARE(gone.filePath, dir.path() + "/gone.txt");
    QCOMPARE(gone.typeName, QString("Text"));
    QVERIFY(!gone.include);
    const QString native = QDir::toNativeSeparators(dir.path());
    QCOMPARE(opened.told,
             QStringList({"The batch was made with the settings " + native +
                              QDir::toNativeSeparators("/Setting.xml") + "; " + native +
                              QDir::toNativeSeparators("/new/Setting.xml") + " is in use now.",
                          "The settings have no profile \"Viewer \"quoted\"\" now, the batch's "
                          "profile.",
                          QDir::toNativeSeparators(run + "/res_####.vtu") +
                              ": 2 steps added since (8-9); 2 steps gone (2, 7).",
                          "A file of the batch is gone: " +
                              QDir::toNativeSeparators(dir.path() + "/gone.txt") + ".",
                          "The settings have no file type \"Old Type\" now; its rows take the "
                          "first type, \"Text\"."}));

    // Every step gone: the row is left out, and told.
    for (const QString &name : QDir(run).entryList({"res_*.vtu"}, QDir::Files))
        QVERIFY(QFile::remove(run + "/" + name));
    const OpenedBatch empty = openBatch(
        *read, settingsOf({"Text", "Mesh", "Old Type"}, {"Viewer \"quoted\""}), batch.settingsFile);
    QCOMPARE(empty.profile, 0);
    QCOMPARE(empty.rows.size(), 2);
    QCOMPARE(empty.told.first(), QDir::toNativeSeparators(run + "/res_####.vtu") +
                                     ": no file matches it now; the row is left out.");
}

void TestBatchFile::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("document"); // null: the path is a folder
    QTest::addColumn<QString>("reason");

    QTest::newRow("not XML") << QByteArray("\x00\xff<<&;", 6)
                             << "it is damaged: it is not well-formed XML";
    QTest::newRow("cut short")
        << QByteArray("<DVNBATCH version=\"1\" profile=\"P\"><FILE path=\"/a\"/><SER")
        << "it is damaged: it is not well-formed XML (line 1:";
    QTest::newRow("empty") << QByteArray("") << "it is damaged: it is not well-formed XML";
    QTest::newRow("foreign: Recent.xml")
        << QByteArray("<DVN><EXE><ENTRY name=\"01.A\" file=\"/x\"/></EXE></DVN>")
        << "it is not a Dropvane batch file (its root element is DVN, not DVNBATCH)";
    QTest::newRow("a later version") << QByteArray("<DVNBATCH version=\"2\"/>")
                                     << "it was written by another version of Dropvane (batch "
                                        "version 2; this one reads version 1)";
    QTest::newRow("no version") << QByteArray("<DVNBATCH/>")
                                << "it is damaged: DVNBATCH has no version";
    QTest::newRow("a file without a path")
        << QByteArray("<DVNBATCH version=\"1\">\n<FILE type=\"T\"/></DVNBATCH>")
        << "it is damaged: the FILE at line 2 has no absolute path";
    QTest::newRow("a relative path")
        << QByteArray("<DVNBATCH version=\"1\"><FILE path=\"../etc/x\"/></DVNBATCH>")
        << "it is damaged: the FILE at line 1 has no absolute path";
    QTest::newRow("a series without a run of #")
        << QByteArray("<DVNBATCH version=\"1\"><SERIES folder=\"/d\" pattern=\"a.vtu\"/>"
                      "</DVNBATCH>")
        << "it is damaged: the SERIES at line 1 has no pattern with a run of \"#\" for its "
           "numbers";
    QTest::newRow("a pattern that climbs into another folder")
        << QByteArray("<DVNBATCH version=\"1\"><SERIES folder=\"/d\" pattern=\"../#.vtu\"/>"
                      "</DVNBATCH>")
        << "it is damaged: the SERIES at line 1 has no pattern with a run of \"#\"";
    QTest::newRow("a folder") << QByteArray() << "It is a folder";
}

void TestBatchFile::refusedFiles()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dvnbatch");
    if (document.isNull())
        QVERIFY(QDir().mkpath(path));
    else
        TestEnvironment::writeFile(path, document);
    QString error;
    QVERIFY(!readBatchFile(path, &error));
    const QString start = "Can't open the batch " + QDir::toNativeSeparators(path) + ": ";
    QVERIFY2(error.startsWith(start + reason, Qt::CaseInsensitive) ||
                 (document.isNull() && error.contains(reason, Qt::CaseInsensitive)),
             qPrintable(error));
}

void TestBatchFile::seriesOnDiskTakesThePatternsNumbers_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("width");

    QTest::newRow("padded: shorter and zero-led longer numbers are another writing")
        << QStringList{"f_0001.dat", "f_0010.dat", "f_12345.dat", "f_01234.dat",
                       "f_123.dat",  "f_00x1.dat", "g_0002.dat",  "f_0002.dat.bak"}
        << "f_####.dat" << QStringList{"0001", "0010", "12345"} << 4;
    QTest::newRow("one # takes numbers of any length, without leading zeros")
        << QStringList{"step1.dat", "step10.dat", "step2.dat", "step01.dat", "step.dat"}
        << "step#.dat" << QStringList{"1", "2", "10"} << 0;
    QTest::newRow("a # in the name before the run")
        << QStringList{"a#b_01.x", "a#b_02.x"} << "a#b_##.x" << QStringList{"01", "02"} << 2;
    QTest::newRow("none") << QStringList{"other.txt"} << "f_##.dat" << QStringList{} << 2;
}

void TestBatchFile::seriesOnDiskTakesThePatternsNumbers()
{
    QFETCH(QStringList, names);
    QFETCH(QString, pattern);
    QFETCH(QStringList, numbers);
    QFETCH(int, width);
    QTemporaryDir dir;
    for (const QString &name : names)
        touch(dir.filePath(name));
    const FileGroup group = seriesOnDisk(dir.path(), pattern);
    QCOMPARE(group.numbers, numbers);
    QCOMPARE(group.members.size(), numbers.size());
    if (!numbers.isEmpty()) {
        QCOMPARE(group.width, width);
        QCOMPARE(group.path(0), dir.path() + "/" + names.first());
    }
}

void TestBatchFile::namesXmlCannotCarryAreNotSaved()
{
    QTemporaryDir dir;
    Batch batch;
    batch.profile = "P";
    batch.rows = batchRowsOf({fileRow("/d/bell\x07.txt", "Text")});
    const QString path = dir.filePath("b.dvnbatch");
    const WholeFileSave saved = saveBatchFile(path, batch);
    QVERIFY(!saved.saved);
    QCOMPARE(saved.error,
             QDir::toNativeSeparators("/d/bell\x07.txt") +
                 QString(" holds a character that a batch file cannot carry (a control "
                         "character)"));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(withBatchExtension("/d/run"), QString("/d/run.dvnbatch"));
    QCOMPARE(withBatchExtension("/d/run.xml"), QString("/d/run.xml"));
}

void TestBatchFile::settleHoldsBackTheNewestStep_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("newestAge"); // seconds before now
    QTest::addColumn<int>("settle");
    QTest::addColumn<QStringList>("numbers"); // of the row after; empty: a row of one file
    QTest::addColumn<QStringList>("told");

    const QStringList none;
    QTest::newRow("written a moment ago: held back")
        << 4 << 3 << 10 << QStringList{"01", "02", "03"}
        << QStringList{"res_04.vtu is still being written: left out"};
    QTest::newRow("settled") << 4 << 11 << 10 << QStringList{"01", "02", "03", "04"} << none;
    QTest::newRow("never held back with 0")
        << 4 << 0 << 0 << QStringList{"01", "02", "03", "04"} << none;
    QTest::newRow("a series of two becomes its first file")
        << 2 << 1 << 10 << none << QStringList{"res_02.vtu is still being written: left out"};
    QTest::newRow("a clock a little ahead counts as now")
        << 3 << -4 << 10 << QStringList{"01", "02"}
        << QStringList{"res_03.vtu is still being written: left out"};
    QTest::newRow("a time far ahead is no write in progress")
        << 3 << -3600 << 10 << QStringList{"01", "02", "03"} << none;
}

void TestBatchFile::settleHoldsBackTheNewestStep()
{
    QFETCH(int, steps);
    QFETCH(int, newestAge);
    QFETCH(int, settle);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, told);
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    QStringList paths;
    for (int i = 1; i <= steps; ++i) {
        paths.append(dir.filePath(QString("res_%1.vtu").arg(i, 2, 10, QChar('0'))));
        touch(paths.last(), i == steps ? now.addSecs(-newestAge) : now.addSecs(-3600));
    }
    const QList<FileSnapshot> rows{fileRow(dir.filePath("single.txt"), "Text"),
                                   seriesRow(paths, "Mesh", "dis")};
    touch(dir.filePath("single.txt"), now);
    const SettledRows settled = settledRows(rows, settle, now);
    QCOMPARE(settled.told, told);
    QCOMPARE(settled.rows.size(), 2);
    QVERIFY(!settled.rows.first().series); // a row of one file is not looked at
    QCOMPARE(numbersOf(settled.rows.at(1)), numbers);
    QCOMPARE(settled.rows.at(1).filePath, paths.first());
    QCOMPARE(parseSettleSeconds("10"), std::optional<int>(10));
    QCOMPARE(parseSettleSeconds("-1"), std::optional<int>());
    QCOMPARE(parseSettleSeconds("86401"), std::optional<int>());
}

QTEST_MAIN(TestBatchFile)
#include "tst_batchfile.moc"
