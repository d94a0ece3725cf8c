#include "WindowTest.h"
#include "filelist/FileGrid.h"
#include "filelist/FileNameButton.h"
#include "recent/WindowState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Results and notes; every line says its row's number, the Vec lines apart.
const QByteArray seriesXml = R"(<R><GENERAL>
    <ENTRY name="Result" extention="*.vtu"/><ENTRY name="Text" extention="*.txt"/>
  </GENERAL>
  <EXE name="Keldra"><FILECMD fileExt="txt"><TYPE interface="Result;Text">
    <ENTRY tag="a" line="~num~ ~file~"/><ENTRY tag="b_vec" line="vec ~num~"/>
    <ENTRY tag="c_ten" line="ten ~num~"/>
  </TYPE></FILECMD></EXE></R>)";

} // namespace

class TestSeries : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void groupingKeepsTheSwitches();
    void groupingKeepsTen();
    void groupedThenSortedHandsOverEveryFile();
    void browsingOnASeriesRowReplacesTheSeries();
    void theTitleCountsTheFiles();
    void aSeriesIsReplacedOnlyWhenAsked();
    void theWindowFollowsTheRows();
    void groupingIsRemembered();
    void altUpAndDownMoveTheRowAndItsNumber();
    void sortByName();
    void addFolder_data();
    void addFolder();
    void droppedFolderOffersItsFiles();
    void groupingKeepsMissingFilesCounted();
    void flippingStepsAndParts();

private:
    QGridLayout *grid() const { return m_window->findChild<QGridLayout *>("MF_QGL_FileList"); }
    QPushButton *button(int row) const
    {
        return qobject_cast<QPushButton *>(fileGridWidget(grid(), row, NameColumn));
    }
    QCheckBox *check(int row, int column) const
    {
        return qobject_cast<QCheckBox *>(fileGridWidget(grid(), row, column));
    }
    QStringList names() const
    {
        QStringList texts;
        for (int row = 1; button(row); ++row)
            texts.append(button(row)->text());
        return texts;
    }
    QString checks(int column) const
    {
        QString states;
        for (int row = 1; check(row, column); ++row)
            states += check(row, column)->isChecked() ? '1' : '0';
        return states;
    }
    // The lines OK would hand over, the test folder's path left out.
    QStringList lines()
    {
        QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
        if (m_system->previews.shown.size() != 1)
            qFatal("Ctrl+P showed %d previews", int(m_system->previews.shown.size()));
        m_preview = m_system->previews.shown.takeFirst();
        QStringList shown = m_preview.lines;
        shown.replaceInStrings(m_files->path() + "/", QString());
        return shown;
    }
    HandOffPreview m_preview; // the last one lines() took
    // A file of a run that has ended: no step is still being written.
    void touch(const QString &name)
    {
        QDir().mkpath(QFileInfo(file(name)).absolutePath());
        QFile written(file(name));
        written.open(QIODevice::WriteOnly);
        written.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                            QFileDevice::FileModificationTime);
    }
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget *>(m_window.get()),
                        key, modifiers);
        waitForRows(*m_window);
    }
};

void TestSeries::init()
{
    setUpWorld(seriesXml);
}

void TestSeries::cleanup()
{
    tearDownWorld();
}

// A series row stands for its files: their switches, their lines in number
// order; files whose switches differ stay rows of their own; ungrouping gives
// the rows back as they were.
void TestSeries::groupingKeepsTheSwitches()
{
    const QStringList files{"r_0004.vtu", "r_0001.vtu", "notes.txt", "r_0002.vtu", "r_0007.vtu"};
    start(files);
    for (int row : {1, 2, 4})
        QTest::mouseClick(check(row, VecColumn), Qt::LeftButton);

    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names(), QStringList({"r_####.vtu  1-4 (3 files, 1 missing)", "notes.txt",
                                   "r_0007.vtu", "Browse.."}));
    QCOMPARE(checks(VecColumn), QString("1000"));
    QVERIFY2(button(1)->toolTip().contains("First: r_0001.vtu\nLast: r_0004.vtu\nMissing: 3"),
             qPrintable(button(1)->toolTip()));
    QCOMPARE(lines(), QStringList({"0 r_0001.vtu", "vec 0", "1 r_0002.vtu", "vec 1", "2 r_0004.vtu",
                                   "vec 2", "3 notes.txt", "4 r_0007.vtu"}));

    // The series' switches go to every file of it.
    QTest::mouseClick(check(1, VecColumn), Qt::LeftButton);
    QTest::mouseClick(check(3, VecColumn), Qt::LeftButton);
    press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(names(), QStringList({"r_0001.vtu", "r_0002.vtu", "r_0004.vtu", "notes.txt",
                                   "r_0007.vtu", "Browse.."}));
    QCOMPARE(checks(VecColumn), QString("000010"));
    QCOMPARE(checks(DisColumn), QString("111111"));
}

// Files that differ only in Ten are two rows, each with its own lines.
void TestSeries::groupingKeepsTen()
{
    start({"t_1.vtu", "t_2.vtu", "t_3.vtu"});
    QTest::mouseClick(check(3, TenColumn), Qt::LeftButton);
    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names(), QStringList({"t_#.vtu  1-2 (2 files)", "t_3.vtu", "Browse.."}));
    QCOMPARE(checks(TenColumn), QString("010"));
    QCOMPARE(lines(), QStringList({"0 t_1.vtu", "1 t_2.vtu", "2 t_3.vtu", "ten 2"}));
}

void TestSeries::groupedThenSortedHandsOverEveryFile()
{
    start({"z.txt", "s_2.vtu", "s_1.vtu", "s_3.vtu", "a.txt"});
    press(Qt::Key_G, Qt::ControlModifier);
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(names(), QStringList({"a.txt", "s_#.vtu  1-3 (3 files)", "z.txt", "Browse.."}));
    QCOMPARE(lines(), QStringList({"0 a.txt", "1 s_1.vtu", "2 s_2.vtu", "3 s_3.vtu", "4 z.txt"}));
}

// The file chosen takes the series' place once the user says so: its lines
// alone are handed over.
void TestSeries::browsingOnASeriesRowReplacesTheSeries()
{
    start({"s_1.vtu", "s_2.vtu", "s_3.vtu"});
    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names(), QStringList({"s_#.vtu  1-3 (3 files)", "Browse.."}));
    m_system->fileDialogs.answers.enqueue(file("other.vtu"));
    m_system->questions.answers.enqueue(0);
    QTest::mouseClick(button(1), Qt::LeftButton);
    QCOMPARE(names(), QStringList({"other.vtu", "Browse.."}));
    QCOMPARE(lines(), QStringList({"0 other.vtu"}));
}

// Rows as before, and the files once a row stands for a series.
void TestSeries::theTitleCountsTheFiles()
{
    start({"s_1.vtu", "s_2.vtu", "s_3.vtu", "notes.txt"});
    const auto *list = m_window->findChild<QGroupBox *>("MF_QGB_MainList");
    QTRY_COMPARE(list->title(), QString("Selected Files : 4, 4 included, 4 missing"));
    press(Qt::Key_G, Qt::ControlModifier);
    // A series row's files that do not exist are counted too.
    QTRY_COMPARE(list->title(), QString("Selected Files : 2, 2 included (4 files), 4 missing"));
    QTest::mouseClick(check(1, IncludeColumn), Qt::LeftButton);
    QTRY_COMPARE(list->title(),
                 QString("Selected Files : 2, 1 included (4 files, 1 included), 4 missing"));
}

// A file chosen on a series row's name takes the series' place only once the
// user says so; it may come in as a row of its own instead.
void TestSeries::aSeriesIsReplacedOnlyWhenAsked()
{
    start({"s_1.vtu", "s_2.vtu", "s_3.vtu", "notes.txt"});
    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names(), QStringList({"s_#.vtu  1-3 (3 files)", "notes.txt", "Browse.."}));
    const auto browse = [this](int row, const QString &chosen) {
        m_system->fileDialogs.answers.enqueue(file(chosen));
        QTest::mouseClick(button(row), Qt::LeftButton);
        waitForRows(*m_window);
    };

    // Cancel, as Escape answers: nothing changes.
    browse(1, "other.vtu");
    QCOMPARE(m_system->fileDialogs.requests.last().caption,
             QString("Select File to Replace the 3 Files of s_#.vtu.."));
    QCOMPARE(m_system->questions.asked.size(), 1);
    QCOMPARE(m_system->questions.asked.last().text,
             QString("Replace the 3 files of s_#.vtu with other.vtu?"));
    QCOMPARE(m_system->questions.asked.last().buttons,
             QStringList({"Replace", "Add as a New Row", "Cancel"}));
    QCOMPARE(names(), QStringList({"s_#.vtu  1-3 (3 files)", "notes.txt", "Browse.."}));

    m_system->questions.answers.enqueue(1);
    browse(1, "other.vtu");
    QCOMPARE(names(),
             QStringList({"s_#.vtu  1-3 (3 files)", "notes.txt", "other.vtu", "Browse.."}));

    m_system->questions.answers.enqueue(0);
    browse(1, "chosen.vtu");
    QCOMPARE(names(), QStringList({"chosen.vtu", "notes.txt", "other.vtu", "Browse.."}));
    QCOMPARE(lines(), QStringList({"0 chosen.vtu", "1 notes.txt", "2 other.vtu"}));

    // A plain row is replaced as always, without a question.
    browse(2, "more.txt");
    QCOMPARE(m_system->fileDialogs.requests.last().caption, QString("Select File to Open.."));
    QCOMPARE(m_system->questions.asked.size(), 3);
    QCOMPARE(names(), QStringList({"chosen.vtu", "more.txt", "other.vtu", "Browse.."}));
}

// The window grows with the rows, shrinks back when grouping takes them away
// (never below the size the user gave it), and the next run starts from that
// size, not from the one it grew to.
void TestSeries::theWindowFollowsTheRows()
{
    QStringList steps;
    for (int i = 1; i <= 40; ++i)
        steps.append(QString("step_%1.vtu").arg(i, 3, 10, QChar('0')));
    Dropvane &window = make();
    window.showFileListPage();
    // As the last run left it.
    const QSize set(620, 380);
    window.resize(set);
    for (const QString &name : steps)
        window.addFileRow(file(name));
    window.addFileRow("Browse..");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    waitForRows(window);
    const int grown = window.height();
    QVERIFY2(grown > set.height(), qPrintable(QString::number(grown)));

    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names().size(), 2);
    QTRY_COMPARE(window.size(), set);
    QVERIFY2(window.sizeHint().height() < set.height(),
             qPrintable(QString::number(window.sizeHint().height())));

    // A size set by hand is the new floor, and what the next run starts from.
    const QSize byHand(620, set.height() + 60);
    window.resize(byHand);
    press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(window.height(), grown);
    press(Qt::Key_G, Qt::ControlModifier);
    QTRY_COMPARE(window.size(), byHand);
    press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(window.height(), grown);
    const WindowStateStore store(m_environment->sessionDir() + "Dropvane.ini",
                                 qEnvironmentVariable("DROPVANE_SETTINGS"));
    QTRY_COMPARE(store.read(nullptr).geometry.size(), byHand);
}

// Grouping on is remembered: the next window groups the files it is given.
void TestSeries::groupingIsRemembered()
{
    start({"s1.vtu", "s2.vtu"});
    QCOMPARE(names(), QStringList({"s1.vtu", "s2.vtu", "Browse.."}));
    press(Qt::Key_G, Qt::ControlModifier);

    start({"s1.vtu", "s2.vtu", "s3.vtu"});
    QTRY_COMPARE(names(), QStringList({"s#.vtu  1-3 (3 files)", "Browse.."}));
    press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    start({"s1.vtu", "s2.vtu"});
    QCoreApplication::processEvents();
    QCOMPARE(names(), QStringList({"s1.vtu", "s2.vtu", "Browse.."}));
}

void TestSeries::altUpAndDownMoveTheRowAndItsNumber()
{
    start({"a.txt", "b.txt", "c.txt"});
    button(3)->setFocus();
    press(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(names(), QStringList({"a.txt", "c.txt", "b.txt", "Browse.."}));
    QCOMPARE(QApplication::focusWidget(), button(2));
    QCOMPARE(lines(), QStringList({"0 a.txt", "1 c.txt", "2 b.txt"}));

    // The type box that has the focus moves with its row.
    fileGridWidget(grid(), 2, TypeColumn)->setFocus();
    press(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(names(), QStringList({"c.txt", "a.txt", "b.txt", "Browse.."}));
    QCOMPARE(QApplication::focusWidget(), fileGridWidget(grid(), 1, TypeColumn));
    // Neither past the first row nor past the last file row.
    press(Qt::Key_Up, Qt::AltModifier);
    button(3)->setFocus();
    press(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(names(), QStringList({"c.txt", "a.txt", "b.txt", "Browse.."}));
    press(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(lines(), QStringList({"0 c.txt", "1 b.txt", "2 a.txt"}));
}

void TestSeries::sortByName()
{
    start({"f10.txt", "F1.txt", "f2.txt", "e.txt"});
    QTest::mouseClick(check(1, VecColumn), Qt::LeftButton);
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(names(), QStringList({"e.txt", "F1.txt", "f2.txt", "f10.txt", "Browse.."}));
    QCOMPARE(checks(VecColumn), QString("00010"));
    QCOMPARE(lines(), QStringList({"0 e.txt", "1 F1.txt", "2 f2.txt", "3 f10.txt", "vec 3"}));
}

// The claimed files of the folder and its subfolders come in, in natural order;
// the status line counts them and the files no type claimed.
void TestSeries::addFolder_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("one row a file")
        << false << QStringList({"a_1.vtu", "a_2.vtu", "a_10.vtu", "b.txt", "Browse.."});
    // The summary stays while the rows are grouped after they came in.
    QTest::newRow("grouping on") << true
                                 << QStringList({"a_#.vtu  1-10 (3 files, 7 missing)", "b.txt",
                                                 "Browse.."});
}

void TestSeries::addFolder()
{
    QFETCH(bool, grouped);
    QFETCH(QStringList, rows);
    for (const char *name :
         {"run/a_2.vtu", "run/a_10.vtu", "run/a_1.vtu", "run/readme.md", "run/sub/b.txt"})
        touch(name);
    Dropvane &window = make();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (grouped)
        press(Qt::Key_G, Qt::ControlModifier);
    m_system->fileDialogs.answers.enqueue(file("run"));
    press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(names(), rows);
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("4 files added; 1 file of no declared type left out"));

    // The next one opens beside the folder added, not inside its last subfolder.
    touch("run2/a_1.vtu");
    m_system->fileDialogs.answers.enqueue(file("run2"));
    press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_system->fileDialogs.requests.last().directory, m_files->path());
    QCOMPARE(names().size(), rows.size() + 1); // run2's file, a row of its own
    // A file dialog still opens where the last file came from.
    press(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_system->fileDialogs.requests.last().directory, file("run2") + "/");
}

void TestSeries::droppedFolderOffersItsFiles()
{
    touch("drop/x_1.vtu");
    touch("drop/x_2.vtu");
    Dropvane &window = start({"a.txt"});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("drop"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
    QCOMPARE(window.statusBar()->currentMessage(), QString("1 folder passed over"));
    auto *offer = window.findChild<QLabel *>("folderOffer");
    QVERIFY(offer && offer->isVisible());
    emit offer->linkActivated("add");
    waitForRows(window);
    QCOMPARE(names(), QStringList({"a.txt", "x_1.vtu", "x_2.vtu", "Browse.."}));
    QVERIFY(!offer->isVisible());
}

// A file that does not exist stays counted and named once it is in a series row.
void TestSeries::groupingKeepsMissingFilesCounted()
{
    touch("m_1.vtu");
    touch("m_3.vtu");
    start({"m_1.vtu", "m_2.vtu", "m_3.vtu"});
    const auto *box = m_window->findChild<QGroupBox *>("MF_QGB_MainList");
    QTRY_VERIFY2(box->title().endsWith(", 1 missing"), qPrintable(box->title()));
    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names(), QStringList({"m_#.vtu  1-3 (3 files)", "Browse.."}));
    QTRY_VERIFY2(box->title().endsWith(", 1 missing"), qPrintable(box->title()));
    QVERIFY2(button(1)->toolTip().endsWith("1 file does not exist (yet) and is handed over all "
                                           "the same: " +
                                           QDir::toNativeSeparators(file("m_2.vtu"))),
             qPrintable(button(1)->toolTip()));
}

// The context menu's Flip Steps and Parts swaps the axes of the row the
// keyboard is on; its lines follow the new order.
void TestSeries::flippingStepsAndParts()
{
    start({"g.dt1_r0.vtu", "g.dt1_r1.vtu", "g.dt2_r0.vtu", "g.dt2_r1.vtu", "g.dt3_r0.vtu"});
    press(Qt::Key_G, Qt::ControlModifier);
    const auto name = [this] { return static_cast<FileNameButton *>(button(1))->name(); };
    QCOMPARE(name(), "g.dt#_r#.vtu  steps 1-3 x parts 0-1 (5 files; step 3 lacks parts)");
    QAction *flip = nullptr;
    for (QAction *action : m_window->findChild<QWidget *>("MF_QSA_FileList")->actions()) {
        if (action->objectName() == "actionFlipStepsAndParts")
            flip = action;
    }
    QVERIFY(flip);
    button(1)->setFocus();
    flip->trigger();
    waitForRows(*m_window);
    QCOMPARE(name(), "g.dt#_r#.vtu  steps 0-1 x parts 1-3 (5 files; step 1 lacks parts)");
    QCOMPARE(lines(), QStringList({"0 g.dt1_r0.vtu", "1 g.dt2_r0.vtu", "2 g.dt3_r0.vtu",
                                   "3 g.dt1_r1.vtu", "4 g.dt2_r1.vtu"}));

    // From the menu opened on the row, whatever row the keyboard is on.
    start({"a.txt", "g.dt1_r0.vtu", "g.dt1_r1.vtu", "g.dt2_r0.vtu", "g.dt2_r1.vtu"});
    press(Qt::Key_G, Qt::ControlModifier);
    check(1, IncludeColumn)->setFocus();
    for (QAction *action : m_window->findChild<QWidget *>("MF_QSA_FileList")->actions()) {
        if (action->objectName() == "actionFlipStepsAndParts")
            flip = action;
    }
    // The item chosen from the menu, once it is open (if the platform opens it).
    QTimer::singleShot(0, [flip] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            menu->close();
        flip->trigger();
    });
    // As a right click on the series' name reaches the list, which has the menu.
    QWidget *seriesName = button(2);
    auto *list = m_window->findChild<QWidget *>("MF_QSA_FileList");
    const QPoint at = seriesName->mapToGlobal(seriesName->rect().center());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, list->mapFromGlobal(at), at);
    QApplication::sendEvent(list, &menu);
    waitForRows(*m_window);
    QCOMPARE(static_cast<FileNameButton *>(button(2))->name(),
             "g.dt#_r#.vtu  steps 0-1 x parts 1-2 (4 files)");
}

QTEST_MAIN(TestSeries)
#include "tst_series.moc"
