#include "handoff/FileListSummary.h"

#include <QTest>

// What the list amounts to under a profile, and the texts the window shows of it.
class TestFileListSummary : public QObject
{
    Q_OBJECT

private slots:
    void countsAndMarks();
    void seriesRowsCountTheirFiles_data();
    void seriesRowsCountTheirFiles();
    void texts_data();
    void texts();
};

void TestFileListSummary::countsAndMarks()
{
    ExecutableProfile profile;
    profile.name = "Scenes";
    profile.typeCommands.insert("Scene", {{"open", "open ~file~"}});
    profile.typeCommands.insert("Empty", {}); // its TYPE holds no ENTRY
    QList<FileSnapshot> rows(5);
    rows[0].typeName = "Scene";
    rows[1].typeName = "Text";
    rows[2].typeName = "Text";
    rows[2].include = false;
    rows[3].typeName = "Scene";
    rows[4].typeName = "Empty";

    const FileListSummary summary = summarizeFileList(rows, &profile);
    QCOMPARE(summary.rows, 5);
    QCOMPARE(summary.included, 4);
    QCOMPARE(summary.includedWithoutLines, 2);
    QCOMPARE(summary.withoutCommands, (QList<bool>{false, true, true, false, true}));
    QCOMPARE(fileListTitle(summary),
             QString("Selected Files : 5, 4 included, 2 without a command"));

    // Files that do not exist are counted, included or not.
    const FileListSummary withMissing =
        summarizeFileList(rows, &profile, {false, false, true, false, true});
    QCOMPARE(withMissing.missing, 2);
    QCOMPARE(fileListTitle(withMissing),
             QString("Selected Files : 5, 4 included, 2 without a command, 2 missing"));

    // No profile chosen: no row is said to lack commands.
    const FileListSummary unmarked = summarizeFileList(rows, nullptr);
    QCOMPARE(unmarked.withoutCommands, (QList<bool>{false, false, false, false, false}));
    QCOMPARE(fileListTitle(unmarked), QString("Selected Files : 5, 4 included"));
    QCOMPARE(fileListTitle(summarizeFileList({}, &profile)), QString("Selected Files :"));

    // A row is marked as it is made, by the same rule.
    QCOMPARE(withoutCommandsMark(&profile, "Text"),
             QString("Profile Scenes has no command for type Text: this file adds no line"));
    QCOMPARE(withoutCommandsMark(&profile, "Scene"), QString());
    QCOMPARE(withoutCommandsMark(nullptr, "Text"), QString());
}

// Rows as the title has always counted them, and the files beside them once a
// row stands for a series.
void TestFileListSummary::seriesRowsCountTheirFiles_data()
{
    QTest::addColumn<QList<int>>("sizes"); // files per row; 0: a plain row
    QTest::addColumn<QList<bool>>("included");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain rows") << QList<int>{0, 0} << QList<bool>{true, false}
                                << "Selected Files : 2, 1 included";
    QTest::newRow("one series") << QList<int>{98} << QList<bool>{true}
                                << "Selected Files : 1, 1 included (98 files)";
    QTest::newRow("a series and a file") << QList<int>{98, 0} << QList<bool>{true, true}
                                         << "Selected Files : 2, 2 included (99 files)";
    QTest::newRow("a series left out") << QList<int>{98, 0, 50} << QList<bool>{false, true, true}
                                       << "Selected Files : 3, 2 included (149 files, 51 included)";
    QTest::newRow("every series left out")
        << QList<int>{2} << QList<bool>{false}
        << "Selected Files : 1, 0 included (2 files, 0 included)";
}

void TestFileListSummary::seriesRowsCountTheirFiles()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<bool>, included);
    QList<FileSnapshot> rows(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        rows[i].include = included.at(i);
        if (sizes.at(i) > 0) {
            auto series = std::make_shared<FileGroup>();
            for (int member = 0; member < sizes.at(i); ++member)
                series->members.append(member);
            rows[i].series = series;
        }
    }
    QTEST(fileListTitle(summarizeFileList(rows, nullptr)), "title");
}

void TestFileListSummary::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing passed over") << passedOverText(0, 0) << QString();
    QTest::newRow("one folder") << passedOverText(1, 0) << "1 folder passed over";
    QTest::newRow("folders and an item")
        << passedOverText(2, 1) << "2 folders and 1 item that is no local file passed over";
    QTest::newRow("items") << passedOverText(0, 3) << "3 items that are no local files passed over";
    QTest::newRow("a row without a command")
        << withoutCommandsToolTip("Texts", "Image")
        << "Profile Texts has no command for type Image: this file adds no line";
    QTest::newRow("a row of no type") << withoutCommandsToolTip("Texts", QString())
                                      << "Profile Texts has no command for type (none): this file "
                                         "adds no line";
}

void TestFileListSummary::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

QTEST_APPLESS_MAIN(TestFileListSummary)
#include "tst_filelistsummary.moc"
