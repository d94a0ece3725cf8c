#include "WindowTest.h"
#include "filelist/FileGrid.h"
#include "filelist/FileRowBuilder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

// A long list shows its first screen at once and makes the other rows from the
// event loop; until then every row counts, switches and hands over all the same.

namespace {

// Hosted mode prints the lines, one per file, so that they show which rows OK read.
const QByteArray settings = R"(<R><GENERAL><ENTRY name="Text" extention="*.txt"/></GENERAL>
  <EXE name="Keldra"><FILECMD fileExt="txt"><TYPE interface="Text">
    <ENTRY tag="a" line="~num~ ~file~"/><ENTRY tag="b_vec" line="vec ~num~"/>
    <ENTRY tag="c_ten" line="ten ~num~"/>
  </TYPE></FILECMD></EXE></R>)";

// More than the first slices can make while the window comes up.
constexpr int fileCount = 3000;

QStringList names()
{
    QStringList names;
    for (int i = 0; i < fileCount; ++i)
        names.append(QString("f%1.txt").arg(i, 4, 10, QChar('0')));
    return names;
}

} // namespace

class TestManyRows : public WindowTest
{
    Q_OBJECT

private slots:
    void init() { setUpWorld(settings); }
    void cleanup() { tearDownWorld(); }

    void waitingRowsCountAndHandOver();
    void switchesReachWaitingRows_data();
    void switchesReachWaitingRows();
    void removingRowsWhileRowsWait();
    void clearingWhileRowsWait();
    void focusSurvivesRowsAppearing();
    void theEndKeyMakesTheRest();

private:
    // The window with every file named, its rows not all made yet.
    Dropvane &startWaiting()
    {
        // No slice runs until the window is active: waiting for that would let a
        // slow system (Wine) make every row first.
        Dropvane &window = make(true);
        auto *slices = window.findChild<QTimer *>("rowSlices");
        if (!slices)
            qFatal("the row builder has no slices to hold");
        QSignalBlocker held(slices);
        window.showFileListPage();
        for (const QString &name : names())
            window.addFileRow(file(name));
        window.addFileRow("Browse..");
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window did not become active");
        held.unblock();
        slices->start();
        builder = window.findChild<FileRowBuilder *>();
        grid = window.findChild<QGridLayout *>("MF_QGL_FileList");
        if (!builder || builder->isEmpty())
            qFatal("the rows were all made at once");
        return window;
    }
    void waitForRows() { WindowTest::waitForRows(window()); }
    Dropvane &window() const { return *m_window; }
    int madeRows() const { return (grid->count() - 1) / FileColumnCount - 1; }
    QCheckBox *check(int row, int column) const
    {
        return qobject_cast<QCheckBox *>(fileGridWidget(grid, row, column));
    }
    QString lineFiles() const
    {
        QStringList files;
        for (const QString &line : m_system->output.lines) {
            if (!line.startsWith("vec") && !line.startsWith("ten"))
                files.append(QFileInfo(line.section(' ', 1)).fileName());
        }
        return files.join(',');
    }
    void clickOk(Dropvane &window)
    {
        QMetaObject::invokeMethod(window.findChild<QPushButton *>("BF_QPB_AcceptButton"), "click");
    }

    FileRowBuilder *builder = nullptr;
    QGridLayout *grid = nullptr;
};

void TestManyRows::waitingRowsCountAndHandOver()
{
    Dropvane &window = startWaiting();
    QVERIFY(madeRows() < fileCount);
    QTRY_COMPARE(window.findChild<QGroupBox *>("MF_QGB_MainList")->title(),
                 QString("Selected Files : %1, %1 included, %1 missing").arg(fileCount));

    clickOk(window);
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QCOMPARE(lineFiles(), names().join(','));
    // Numbered from 0 in list order, made or not.
    QCOMPARE(m_system->output.lines.last(),
             QString("%1 %2").arg(fileCount - 1).arg(file("f2999.txt")));
}

void TestManyRows::switchesReachWaitingRows_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("headerColumn"); // clicked instead when not negative
    QTest::addColumn<QString>("lines");    // of the first and the last file

    QTest::newRow("Ctrl+Shift+A excludes every row")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A) << -1 << QString();
    QTest::newRow("the header's Vec switch")
        << QKeySequence() << int(VecColumn) << QString("0 f0000.txt,vec 0,2999 f2999.txt,vec 2999");
    QTest::newRow("the header's Ten switch")
        << QKeySequence() << int(TenColumn) << QString("0 f0000.txt,ten 0,2999 f2999.txt,ten 2999");
}

void TestManyRows::switchesReachWaitingRows()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, headerColumn);
    QFETCH(QString, lines);

    Dropvane &window = startWaiting();
    if (headerColumn >= 0)
        QTest::mouseClick(check(0, headerColumn), Qt::LeftButton);
    else
        QTest::keySequence(&window, keys);
    QVERIFY(!builder->isEmpty());

    clickOk(window);
    // The lines of the first and the last file, with the files' names alone.
    QStringList shown;
    for (QString line : std::as_const(m_system->output.lines)) {
        const bool category = line.startsWith("vec") || line.startsWith("ten");
        if (!category)
            line = line.section(' ', 0, 0) + ' ' + QFileInfo(line.section(' ', 1)).fileName();
        const QString number = category ? line.section(' ', 1) : line.section(' ', 0, 0);
        if (number == "0" || number == QString::number(fileCount - 1))
            shown.append(line);
    }
    QCOMPARE(shown.join(','), lines);

    // Once made, the rows show what was switched while they waited.
    waitForRows();
    const int column = headerColumn >= 0 ? headerColumn : int(IncludeColumn);
    const bool state = headerColumn >= 0;
    QCOMPARE(check(fileCount, column)->isChecked(), state);
    QCOMPARE(fileGridWidget(grid, fileCount, NameColumn)->isEnabled(), state);
}

void TestManyRows::removingRowsWhileRowsWait()
{
    Dropvane &window = startWaiting();
    // Rows 2 and 3 are made; the last rows wait.
    QTest::mouseClick(check(2, IncludeColumn), Qt::LeftButton);
    QTest::mouseClick(check(3, IncludeColumn), Qt::LeftButton);
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    waitForRows();

    QCOMPARE(madeRows(), fileCount - 2 + 1); // the placeholder row last
    const auto *name = qobject_cast<QPushButton *>(fileGridWidget(grid, 2, NameColumn));
    QCOMPARE(name->text(), QString("f0003.txt"));
    QCOMPARE(qobject_cast<QPushButton *>(fileGridWidget(grid, fileCount - 1, NameColumn))->text(),
             QString("Browse.."));
    // Every row stays in its place in the grid: row r, column c is item 7r + c.
    for (int index = 0; index < grid->count() - 1; ++index) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(fileGridIndex(row, column), index);
    }

    clickOk(window);
    QStringList expected = names();
    expected.removeAt(2);
    expected.removeAt(1);
    QCOMPARE(lineFiles(), expected.join(','));
}

// Nothing of the list is left behind: no placeholder row, no progress text, no
// row made later.
void TestManyRows::clearingWhileRowsWait()
{
    Dropvane &window = startWaiting();
    // The progress text shows while rows are made. The slices stop after the
    // first, so that a fast system cannot make every row before Clear.
    auto *slices = window.findChild<QTimer *>("rowSlices");
    QObject::connect(builder, &FileRowBuilder::progressed, slices,
                     [slices] { slices->blockSignals(true); });
    QTRY_VERIFY(window.statusBar()->currentMessage().startsWith("Adding files: ") ||
                builder->isEmpty());
    // A slow start (Wine) sizes the first slice to all the rows, as it should.
    if (builder->isEmpty())
        QSKIP("the first slice made every row: nothing waits to be cleared");
    slices->blockSignals(false);
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    waitForRows();
    QCOMPARE(grid->count(), FileColumnCount + 1); // the header and the spacer
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
    QCOMPARE(window.findChild<QGroupBox *>("MF_QGB_MainList")->title(),
             QString("Selected Files :"));
}

// The focus stays where the user put it while the rows that wait are made.
void TestManyRows::focusSurvivesRowsAppearing()
{
    startWaiting();
    check(1, DisColumn)->setFocus();
    waitForRows();
    QCOMPARE(QApplication::focusWidget(), check(1, DisColumn));
}

void TestManyRows::theEndKeyMakesTheRest()
{
    Dropvane &window = startWaiting();
    check(1, DisColumn)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QVERIFY(builder->isEmpty());
    // The last row is the placeholder's.
    QCOMPARE(QApplication::focusWidget(), fileGridWidget(grid, fileCount + 1, DisColumn));
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
}

QTEST_MAIN(TestManyRows)
#include "tst_manyrows.moc"
