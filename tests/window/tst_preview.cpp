#include "FileSizeLimit.h"
#include "HandOffBuilders.h"
#include "WindowTest.h"
#include "dialogs/PreviewDialog.h"
#include "filelist/FileGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

namespace {

const QString viewer = "/opt/tools/the viewer";
const QString otherViewer = "/opt/tools/another viewer";

// Every entry under a folder with its size, time and bytes, so that any change
// shows.
QStringList folderState(const QString &folder)
{
    QStringList state;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        QString line = entry.filePath() + ' ' + QString::number(entry.size()) + ' ' +
                       QString::number(entry.lastModified().toMSecsSinceEpoch());
        if (entry.isFile()) {
            line += ' ' + QCryptographicHash::hash(TestEnvironment::readFile(entry.filePath()),
                                                   QCryptographicHash::Sha1)
                              .toHex();
        }
        state.append(line);
    }
    state.sort();
    return state;
}

// The rows the dialog's list shows.
QStringList listed(const PreviewDialog &dialog)
{
    const QAbstractItemModel *model = dialog.findChild<QTreeView *>("PV_QTV_Lines")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append(model->index(row, 0).data().toString());
    return rows;
}

// Notes the first paint of the widget it watches.
struct PaintSeen : QObject
{
    bool seen = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

qint64 encodedSize(const QStringList &texts)
{
    qint64 size = 0;
    for (const QString &text : texts)
        size += QFile::encodeName(text).size();
    return size;
}

} // namespace

class TestPreview : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void previewShowsWhatOkDoes_data();
    void previewShowsWhatOkDoes();
    void oksMenuOpensIt();
    void theDialogShowsThePlanOrTheWarning();
    void copyAndSaveTheLines();
    void savingOnAFullDiskKeepsTheOldFile();
    void fiftyThousandLines();

private:
    QCheckBox *check(Dropvane &window, int row, int column)
    {
        return qobject_cast<QCheckBox *>(
            fileGridWidget(window.findChild<QGridLayout *>("MF_QGL_FileList"), row, column));
    }
    // What the window's Ctrl+P shows, through the stand-in.
    HandOffPreview previewOf(const QStringList &names);
    void writeSessionFile(const QString &name, const QDateTime &modified)
    {
        const QString path = m_environment->sessionDir() + name;
        TestEnvironment::writeFile(path, "left by an earlier run\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
};

void TestPreview::init()
{
    setUpWorld(sessionAndDirectXml, TestEnvironment::recentXml({{"01.Keldra Session", viewer},
                                                                {"02.Direct", otherViewer}}));
}

void TestPreview::cleanup()
{
    tearDownWorld();
}

HandOffPreview TestPreview::previewOf(const QStringList &names)
{
    Dropvane &window = start(names);
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    if (m_system->previews.shown.size() != 1)
        qFatal("Ctrl+P showed %d previews", int(m_system->previews.shown.size()));
    return m_system->previews.shown.takeFirst();
}

void TestPreview::previewShowsWhatOkDoes_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("hosted");
    QTest::addColumn<int>("profile"); // the selector row clicked
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("excluded"); // file rows; 0: the header's box
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QList<int>>("groupRows");

    const QStringList names{"a.sca", "b b.txt", "c.sca"};
    const int ready = int(HandOffPlan::Outcome::Ready);
    const int refused = int(HandOffPlan::Outcome::Refused);
    QTest::newRow("session file, an old one cleared first")
        << sessionAndDirectXml << false << 0 << names << QList<int>{2} << ready << QList<int>{0, 2};
    QTest::newRow("NA: the lines as arguments") << sessionAndDirectXml << false << 1 << names
                                                << QList<int>() << ready << QList<int>{0, 1, 2};
    QTest::newRow("hosted: standard output")
        << sessionAndDirectXml << true << 0 << names << QList<int>{1} << ready << QList<int>{1, 2};
    QTest::newRow("refused: every row excluded")
        << sessionAndDirectXml << false << 0 << names << QList<int>{0} << refused << QList<int>();
    QTest::newRow("refused, the lines still listed: a line break in a name")
        << sessionAndDirectXml << false << 0 << QStringList{"a.sca", "two\nlines.sca"}
        << QList<int>() << refused << QList<int>{0, 1};
    QTest::newRow("hosted with another profile first: OK's message, nothing else")
        << firstProfileNamed("Viewer") << true << 0 << names << QList<int>() << refused
        << QList<int>();
}

// Ctrl+P shows what OK then does, and changes nothing in the per-user folder.
void TestPreview::previewShowsWhatOkDoes()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, hosted);
    QFETCH(int, profile);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, excluded);
    QFETCH(int, outcome);
    QFETCH(QList<int>, groupRows);

    m_environment->useSettings(settings);
    // The old file goes before OK takes the first name; the young one may still
    // be read by another instance's program and stays.
    writeSessionFile("tmpSesFile0000.txt", QDateTime::currentDateTime().addSecs(-3600));
    writeSessionFile("tmpSesFile0001.txt", QDateTime::currentDateTime());
    Dropvane &window = start(names, hosted);
    if (profile > 0) {
        QTest::mouseClick(
            qobject_cast<QRadioButton *>(window.findChild<QGridLayout *>("MF_QGL_ExeLists")
                                             ->itemAtPosition(profile, 0)
                                             ->widget()),
            Qt::LeftButton, {}, QPoint(6, 6));
    }
    for (int row : excluded)
        QTest::mouseClick(check(window, row, IncludeColumn), Qt::LeftButton);

    const QStringList before = folderState(m_environment->profileDir());
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_system->previews.shown.size(), 1);
    QCOMPARE(m_system->previews.parents.first(), &window);
    const HandOffPreview preview = m_system->previews.shown.first();
    QCOMPARE(folderState(m_environment->profileDir()), before);
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_system->output.lines.isEmpty());
    QVERIFY(m_system->exits.codes.isEmpty());
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
    QVERIFY(window.isVisible());

    QCOMPARE(int(preview.outcome), outcome);
    QCOMPARE(
        preview.profileLabel,
        hosted || profile == 0
            ? QString(settings == firstProfileNamed("Viewer") ? "01.Viewer" : "01.Keldra Session")
            : QString("02.Direct"));
    QCOMPARE(preview.rows, names.size());
    const bool allOff = excluded == QList<int>{0};
    QCOMPARE(preview.rowsIncluded, allOff ? 0 : int(names.size() - excluded.size()));
    QList<int> rows;
    QStringList grouped;
    for (const HandOffPreview::Group &group : preview.groups) {
        rows.append(group.row);
        QCOMPARE(group.filePath, file(names.at(group.row)));
        QCOMPARE(group.firstLine, grouped.size());
        grouped += preview.lines.mid(group.firstLine, group.lineCount);
    }
    QCOMPARE(rows, groupRows);
    QCOMPARE(grouped, preview.lines);

    QMetaObject::invokeMethod(window.findChild<QPushButton *>("BF_QPB_AcceptButton"), "click");
    if (outcome == int(HandOffPlan::Outcome::Refused)) {
        QCOMPARE(m_system->messageBoxes.shown.size(), 1);
        QCOMPARE(m_system->messageBoxes.shown.first().title, preview.warning.title);
        QCOMPARE(m_system->messageBoxes.shown.first().text, preview.warning.text);
        QVERIFY(m_system->starter.starts.isEmpty());
        QVERIFY(preview.program.isEmpty());
        QVERIFY(preview.arguments.isEmpty());
        QVERIFY(preview.sessionFile.isEmpty());
        QCOMPARE(preview.bytes, 0);
        return;
    }
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QVERIFY(preview.warning.title.isEmpty());
    switch (preview.way) {
    case HandOffWay::SessionFile: {
        QCOMPARE(preview.sessionFile, m_environment->sessionDir() + "tmpSesFile0000.txt");
        QCOMPARE(m_system->starter.starts.size(), 1);
        QCOMPARE(m_system->starter.starts.first().first, preview.program);
        QCOMPARE(m_system->starter.starts.first().second, preview.arguments);
        QCOMPARE(preview.arguments, QStringList({"-s", preview.sessionFile}));
        const QByteArray written = TestEnvironment::readFile(preview.sessionFile);
        QCOMPARE(written, linesFileContent(preview.lines));
        QCOMPARE(written.size(), preview.bytes);
        break;
    }
    case HandOffWay::Arguments:
        QCOMPARE(m_system->starter.starts.size(), 1);
        QCOMPARE(m_system->starter.starts.first().first, preview.program);
        QCOMPARE(m_system->starter.starts.first().second, preview.arguments);
        QCOMPARE(preview.arguments.mid(preview.ownArguments), preview.lines);
        QCOMPARE(preview.arguments.first(preview.ownArguments), QStringList({"--", "~file~"}));
        QCOMPARE(encodedSize(preview.lines), preview.bytes);
        QVERIFY(preview.sessionFile.isEmpty());
        break;
    case HandOffWay::StandardOutput:
        QVERIFY(m_system->starter.starts.isEmpty());
        QVERIFY(preview.program.isEmpty());
        QCOMPARE(m_system->output.lines, preview.lines);
        QCOMPARE(linesFileContent(m_system->output.lines).size(), preview.bytes);
        break;
    }
    QVERIFY(!preview.lines.isEmpty());
}

void TestPreview::oksMenuOpensIt()
{
    Dropvane &window = start({"a.sca"});
    auto *ok = window.findChild<QPushButton *>("BF_QPB_AcceptButton");
    QCOMPARE(ok->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(ok->actions().size(), 1);
    QCOMPARE(ok->actions().first()->text(), QString("Preview..."));
    ok->actions().first()->trigger();
    QCOMPARE(m_system->previews.shown.size(), 1);
    QCOMPARE(m_system->previews.shown.first().lines,
             QStringList({"open scn \"" + file("a.sca") + "\"", "display 0"}));
}

void TestPreview::theDialogShowsThePlanOrTheWarning()
{
    // "%3" in a name is text, never a place for the line count.
    const HandOffPreview ready = previewOf({"a.sca", "b %3 b.txt"});
    {
        PreviewDialog dialog(ready);
        QCOMPARE(dialog.windowTitle(), QString("Preview: 01.Keldra Session"));
        QVERIFY(!dialog.findChild<QFrame *>("PV_QF_Warning")->isVisibleTo(&dialog));
        QCOMPARE(dialog.findChild<QLineEdit *>("PV_QLE_Program")->text(), ready.program);
        QCOMPARE(dialog.findChild<QLineEdit *>("PV_QLE_Arguments")->text(),
                 "-s " + ready.sessionFile);
        QCOMPARE(dialog.findChild<QLineEdit *>("PV_QLE_SessionFile")->text(), ready.sessionFile);
        QCOMPARE(dialog.findChild<QLineEdit *>("PV_QLE_WorkingFolder")->text(),
                 QString("Dropvane's own (the profile sets none)"));
        QVERIFY(!dialog.findChild<QLabel *>("PV_QL_Environment")->isVisibleTo(&dialog));
        QCOMPARE(dialog.findChild<QLabel *>("PV_QL_Counts")->text(),
                 QString("2 rows, 2 included; 4 lines, %1 bytes").arg(ready.bytes));
        QCOMPARE(listed(dialog),
                 QStringList({"Row 1: " + file("a.sca") + " (2 lines)",
                              "1  open scn \"" + file("a.sca") + "\"", "2  display 0",
                              "Row 2: " + file("b %3 b.txt") + " (2 lines)",
                              "3  open  \"" + file("b %3 b.txt") + "\"", "4  display 1"}));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // A profile's working folder and variables, as the system gets them.
    {
        HandOffPreview placed = ready;
        placed.place.workingFolder = m_files->path();
        placed.place.environment = {{"OUT", "a <b>\tc", false}, {"DISPLAY", QString(), true}};
        PreviewDialog dialog(placed);
        QCOMPARE(dialog.findChild<QLineEdit *>("PV_QLE_WorkingFolder")->text(),
                 QDir::toNativeSeparators(m_files->path()));
        QLabel *environment = dialog.findChild<QLabel *>("PV_QL_Environment");
        QVERIFY(environment->isVisibleTo(&dialog));
        QCOMPARE(environment->text(), QString("OUT='a <b>\u27E8TAB\u27E9c'\nunset DISPLAY"));
    }

    const HandOffPreview refused = previewOf({"a.sca", "two\nlines.sca"});
    PreviewDialog dialog(refused);
    QVERIFY(dialog.findChild<QFrame *>("PV_QF_Warning")->isVisibleTo(&dialog));
    QCOMPARE(dialog.findChild<QLabel *>("PV_QL_WarningTitle")->text(),
             QString("Can't Hand Over Files"));
    QCOMPARE(dialog.findChild<QLabel *>("PV_QL_WarningText")->text(), refused.warning.text);
    for (const char *name : {"PV_QL_Way", "PV_QLE_Program", "PV_QLE_Arguments",
                             "PV_QLE_SessionFile", "PV_QLE_WorkingFolder", "PV_QL_Environment"})
        QVERIFY2(!dialog.findChild<QWidget *>(name)->isVisibleTo(&dialog), name);
    // The line break shows as a mark, and the line stays one row; the file the
    // warning is about is chosen.
    QCOMPARE(listed(dialog).mid(3),
             QStringList({"Row 2: " + file("two\u27E8LF\u27E9lines.sca") + " (2 lines)",
                          "3  open scn \"" + file("two\u27E8LF\u27E9lines.sca") + "\"",
                          "4  display 1"}));
    QCOMPARE(dialog.findChild<QTreeView *>("PV_QTV_Lines")->currentIndex().row(), 3);
}

void TestPreview::copyAndSaveTheLines()
{
    const HandOffPreview preview = previewOf({"a.sca", "b b.txt"});
    const QByteArray expected = ("open scn \"" + file("a.sca") + "\"\ndisplay 0\nopen  \"" +
                                 file("b b.txt") + "\"\ndisplay 1\n")
                                    .toUtf8();
    PreviewDialog dialog(preview);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(dialog.findChild<QPushButton *>("PV_QPB_Copy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), expected);

    auto *saveAs = dialog.findChild<QPushButton *>("PV_QPB_SaveAs");
    const QString saved = m_files->filePath("saved lines.txt");
    const QString nowhere = m_files->filePath("no such folder/lines.txt");
    m_system->fileDialogs.answers << saved << QString() << nowhere;
    QTest::mouseClick(saveAs, Qt::LeftButton);
    QCOMPARE(TestEnvironment::readFile(saved), expected);
    QCOMPARE(m_system->fileDialogs.saveRequests.first().parent, &dialog);
    // Cancelled: nothing happens.
    QTest::mouseClick(saveAs, Qt::LeftButton);
    QVERIFY(m_system->messageBoxes.shown.isEmpty());

    QTest::mouseClick(saveAs, Qt::LeftButton);
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.title, QString("Can't Save Lines"));
    const QString start = "Can't write : " + QDir::toNativeSeparators(nowhere) + "\n";
    QVERIFY2(message.text.startsWith(start) && message.text.size() > start.size(),
             qPrintable(message.text));
    QVERIFY(message.hasParent);
    QVERIFY(!QFileInfo::exists(m_files->filePath("no such folder")));
}

void TestPreview::savingOnAFullDiskKeepsTheOldFile()
{
#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
    const HandOffPreview preview = previewOf({"a.sca", "b b.txt"});
    PreviewDialog dialog(preview);
    const QString saved = m_files->filePath("saved lines.txt");
    TestEnvironment::writeFile(saved, "the lines saved before\n");
    m_system->fileDialogs.answers << saved;
    {
        // As on a full disk: the write fails part-way.
        FileSizeLimit limit(16);
        QVERIFY(limit.isActive());
        QTest::mouseClick(dialog.findChild<QPushButton *>("PV_QPB_SaveAs"), Qt::LeftButton);
    }
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.title, QString("Can't Save Lines"));
    QCOMPARE(message.text, "Can't write : " + QDir::toNativeSeparators(saved) + "\nFile too large");
    QCOMPARE(TestEnvironment::readFile(saved), QByteArray("the lines saved before\n"));
    QCOMPARE(QDir(m_files->path()).entryList({"saved lines*"}, QDir::Files | QDir::Hidden),
             QStringList{"saved lines.txt"});
#else
    QSKIP("needs a file-size limit to make a write fail");
#endif
}

// A preview of 10,000 files and 50,000 lines opens at once: the view asks only
// for the rows it shows. The times are printed, beside a preview of one file
// shown the same way; the benchmark notes them.
void TestPreview::fiftyThousandLines()
{
    HandOffRequest request;
    request.profile = profileOf("Keldra Session", {"Scene"},
                                {{"a_open", "open \"~file~\""},
                                 {"b_dis", "display ~num~ \"~file~\""},
                                 {"c_fun", "functions ~num~ \"~dir~\""},
                                 {"d", "select ~num~"},
                                 {"e", "close ~num~"}},
                                "txt", {"-s", "~file~"});
    request.executable = viewer;
    request.sessionDir = m_environment->sessionDir();
    for (int i = 0; i < 10000; ++i) {
        request.rows.append(
            fileRow(QString("/data/shots/seq%1/file%2.sca").arg(i / 100).arg(i, 5, 10, QChar('0')),
                    "Scene"));
    }
    HandOffRequest oneFile = request;
    oneFile.rows = request.rows.mid(0, 1);

    // From the dialog's construction to the first paint of its list.
    const auto timeToShow = [](const HandOffPreview &preview) {
        QElapsedTimer clock;
        clock.start();
        PreviewDialog dialog(preview);
        QWidget *list = dialog.findChild<QTreeView *>("PV_QTV_Lines")->viewport();
        PaintSeen painted;
        list->installEventFilter(&painted);
        dialog.show();
        if (!QTest::qWaitFor([&painted] { return painted.seen; }))
            qFatal("the list was not painted");
        return clock.elapsed();
    };
    timeToShow(previewHandOff(oneFile, "01.Keldra Session")); // fonts and styles load once
    QElapsedTimer clock;
    clock.start();
    const HandOffPreview preview = previewHandOff(request, "01.Keldra Session");
    const qint64 worked = clock.elapsed();
    const qint64 shown = timeToShow(preview);
    const qint64 floor = timeToShow(previewHandOff(oneFile, "01.Keldra Session"));
    qInfo("50,000 lines: preview worked out in %lld ms, dialog shown in %lld ms "
          "(one file's: %lld ms)",
          worked, shown, floor);

    QCOMPARE(preview.lines.size(), 50000);
    PreviewDialog dialog(preview);
    auto *view = dialog.findChild<QTreeView *>("PV_QTV_Lines");
    QVERIFY(view->uniformRowHeights());
    const QAbstractItemModel *model = view->model();
    QCOMPARE(model->rowCount(), 60000);
    QCOMPARE(model->index(59994, 0).data().toString(),
             "Row 10000: /data/shots/seq99/file09999.sca (5 lines)");
    QCOMPARE(model->index(59999, 0).data().toString(), "50000  close 9999");
    // The list takes the room the rest leaves.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(view->height() > dialog.height() / 2);
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
