#include "WindowTest.h"
#include "filelist/FileGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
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
    void groupingIsRemembered();
    void altUpAndDownMoveTheRowAndItsNumber();
    void sortByName();
    void addFolder();
    void droppedFolderOffersItsFiles();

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
    void touch(const QString &name)
    {
        QDir().mkpath(QFileInfo(file(name)).absolutePath());
        QFile(file(name)).open(QIODevice::WriteOnly);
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
    QVERIFY2(button(1)->toolTip().endsWith("First: r_0001.vtu\nLast: r_0004.vtu\nMissing: 3"),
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

// The file chosen takes the series' place: its lines alone are handed over.
void TestSeries::browsingOnASeriesRowReplacesTheSeries()
{
    start({"s_1.vtu", "s_2.vtu", "s_3.vtu"});
    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(names(), QStringList({"s_#.vtu  1-3 (3 files)", "Browse.."}));
    m_system->fileDialogs.answers.enqueue(file("other.vtu"));
    QTest::mouseClick(button(1), Qt::LeftButton);
    QCOMPARE(names(), QStringList({"other.vtu", "Browse.."}));
    QCOMPARE(lines(), QStringList({"0 other.vtu"}));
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
void TestSeries::addFolder()
{
    for (const char *name :
         {"run/a_2.vtu", "run/a_10.vtu", "run/a_1.vtu", "run/readme.md", "run/sub/b.txt"})
        touch(name);
    Dropvane &window = make();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    m_system->fileDialogs.answers.enqueue(file("run"));
    press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(names(), QStringList({"a_1.vtu", "a_2.vtu", "a_10.vtu", "b.txt", "Browse.."}));
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("4 files added; 1 file of no declared type left out"));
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

QTEST_MAIN(TestSeries)
#include "tst_series.moc"
