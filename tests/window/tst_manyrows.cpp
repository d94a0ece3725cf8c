#include "WindowTest.h"
#include "filelist/FileGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Only the rows in view have widgets; every row counts, switches, scrolls into
// view and hands over all the same.

namespace {

// Hosted mode prints the lines, one per file, so that they show which rows OK read.
const QByteArray settings = R"(<R><GENERAL><ENTRY name="Text" extention="*.txt"/></GENERAL>
  <EXE name="Keldra"><FILECMD fileExt="txt"><TYPE interface="Text">
    <ENTRY tag="a" line="~num~ ~file~"/><ENTRY tag="b_vec" line="vec ~num~"/>
    <ENTRY tag="c_ten" line="ten ~num~"/>
  </TYPE></FILECMD></EXE></R>)";

// Many screenfuls.
constexpr int fileCount = 3000;

QStringList names(int count = fileCount)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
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

    void rowsOutOfViewCountAndHandOver();
    void switchesReachRowsOutOfView_data();
    void switchesReachRowsOutOfView();
    void removingRowsOutOfView();
    void clearingALongList();
    void scrollingShowsTheRowsThere_data();
    void scrollingShowsTheRowsThere();
    void keysBringRowsIntoView();
    void theFocusFollowsItsRowAsTheListScrolls();
    void aRowScrolledToIsTheOneBrowsed();
    void okRightAfterADropHandsOverEveryRow();

private:
    // The window with the files named, as from the command line.
    Dropvane &startLong(int count = fileCount)
    {
        Dropvane &window = make(true);
        window.showFileListPage();
        for (const QString &name : names(count))
            window.addFileRow(file(name));
        window.addFileRow("Browse..");
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window did not become active");
        waitForRows(window);
        grid = window.findChild<QGridLayout *>("MF_QGL_FileList");
        area = window.findChild<QScrollArea *>("MF_QSA_FileList");
        return window;
    }
    Dropvane &window() const { return *m_window; }
    // Grid rows below the header that have widgets.
    int gridRows() const { return (grid->count() - 1) / FileColumnCount - 1; }
    QCheckBox *check(int row, int column) const
    {
        return qobject_cast<QCheckBox *>(fileGridWidget(grid, row, column));
    }
    QString nameAt(int row) const
    {
        const auto *button = qobject_cast<QPushButton *>(fileGridWidget(grid, row, NameColumn));
        return button ? button->text() : QString();
    }
    // The grid row whose name button reads name, or -1.
    int rowNamed(const QString &name) const
    {
        for (int row = 1; row <= gridRows(); ++row) {
            if (nameAt(row) == name)
                return row;
        }
        return -1;
    }
    // Whether a grid row is wholly in the view, below the header.
    bool inView(int row) const
    {
        const QWidget *name = fileGridWidget(grid, row, NameColumn);
        const QWidget *header = fileGridWidget(grid, 0, NameColumn);
        if (!name || !header || !name->isVisible())
            return false;
        const QRect place(name->mapTo(area->viewport(), QPoint(0, 0)), name->size());
        const int headerBottom = header->mapTo(area->viewport(), QPoint(0, header->height())).y();
        return place.top() >= headerBottom && place.bottom() < area->viewport()->height();
    }
    void scrollTo(int value)
    {
        area->verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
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

    QGridLayout *grid = nullptr;
    QScrollArea *area = nullptr;
};

void TestManyRows::rowsOutOfViewCountAndHandOver()
{
    Dropvane &window = startLong();
    // A screenful and a few more have widgets, not every row.
    QVERIFY2(gridRows() > 3 && gridRows() < 200, qPrintable(QString::number(gridRows())));
    QCOMPARE(window.findChild<QGroupBox *>("MF_QGB_MainList")->title(),
             QString("Selected Files : %1, %1 included, %1 missing").arg(fileCount));

    clickOk(window);
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QCOMPARE(lineFiles(), names().join(','));
    // Numbered from 0 in list order, in view or not.
    QCOMPARE(m_system->output.lines.last(),
             QString("%1 %2").arg(fileCount - 1).arg(file("f2999.txt")));
}

void TestManyRows::switchesReachRowsOutOfView_data()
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

void TestManyRows::switchesReachRowsOutOfView()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, headerColumn);
    QFETCH(QString, lines);

    Dropvane &window = startLong();
    if (headerColumn >= 0)
        QTest::mouseClick(check(0, headerColumn), Qt::LeftButton);
    else
        QTest::keySequence(&window, keys);

    // Scrolled to, the last rows show what was switched while they had no widgets.
    scrollTo(area->verticalScrollBar()->maximum());
    const int last = rowNamed("f2999.txt");
    QVERIFY(last > 0);
    const int column = headerColumn >= 0 ? headerColumn : int(IncludeColumn);
    const bool state = headerColumn >= 0;
    QCOMPARE(check(last, column)->isChecked(), state);
    QCOMPARE(fileGridWidget(grid, last, NameColumn)->isEnabled(), state);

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
}

void TestManyRows::removingRowsOutOfView()
{
    Dropvane &window = startLong();
    // Rows 2 and 3 by click; the last row after scrolling to it.
    QTest::mouseClick(check(2, IncludeColumn), Qt::LeftButton);
    QTest::mouseClick(check(3, IncludeColumn), Qt::LeftButton);
    scrollTo(area->verticalScrollBar()->maximum());
    QTest::mouseClick(check(rowNamed("f2999.txt"), IncludeColumn), Qt::LeftButton);
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QCoreApplication::processEvents();

    // Still at the end: the placeholder row last, the last file kept before it.
    const int placeholder = rowNamed("Browse..");
    QVERIFY(placeholder > 1 && inView(placeholder));
    QCOMPARE(nameAt(placeholder - 1), QString("f2998.txt"));
    // Every row stays in its place in the grid: row r, column c is item 7r + c.
    for (int index = 0; index < grid->count() - 1; ++index) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(fileGridIndex(row, column), index);
    }
    scrollTo(0);
    QCOMPARE(nameAt(2), QString("f0003.txt"));

    clickOk(window);
    QStringList expected = names();
    expected.removeLast();
    expected.removeAt(2);
    expected.removeAt(1);
    QCOMPARE(lineFiles(), expected.join(','));
}

// Nothing of the list is left behind: no row, no placeholder row, no height.
void TestManyRows::clearingALongList()
{
    Dropvane &window = startLong();
    scrollTo(area->verticalScrollBar()->maximum() / 2);
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    QCoreApplication::processEvents();
    QCOMPARE(grid->count(), FileColumnCount + 1); // the header and the spacer
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QCOMPARE(window.findChild<QGroupBox *>("MF_QGB_MainList")->title(),
             QString("Selected Files :"));
}

void TestManyRows::scrollingShowsTheRowsThere_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("3,000 rows") << 3000;
    // Taller than a layout can be, and than a widget can be.
    QTest::newRow("300,000 rows") << 300000;
}

// Anywhere in the list, the rows in view are the rows that belong there, one
// after the other, each as tall as the first screen's; the last shows whole.
void TestManyRows::scrollingShowsTheRowsThere()
{
    QFETCH(int, count);
    startLong(count);
    const int rowHeight = fileGridWidget(grid, 1, NameColumn)->height();
    for (const double at : {0.5, 0.999, 1.0}) {
        QScrollBar *bar = area->verticalScrollBar();
        scrollTo(int(bar->maximum() * at));
        int shown = 0;
        int previous = -1;
        for (int row = 1; row <= gridRows(); ++row) {
            if (!inView(row))
                continue;
            ++shown;
            const QString name = nameAt(row);
            const int number =
                name == "Browse.." ? count : name.mid(1, name.indexOf('.') - 1).toInt();
            if (previous >= 0)
                QCOMPARE(number, previous + 1);
            previous = number;
            QCOMPARE(fileGridWidget(grid, row, NameColumn)->height(), rowHeight);
        }
        QVERIFY2(shown >= 3, qPrintable(QString("at %1: %2 rows in view").arg(at).arg(shown)));
        if (at == 1.0)
            QCOMPARE(previous, count); // the placeholder row, in view
    }
    QVERIFY(gridRows() < 200);
}

// End, Up and Home move the focus through rows that had no widgets before.
void TestManyRows::keysBringRowsIntoView()
{
    startLong();
    check(1, DisColumn)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    int row = rowNamed("Browse..");
    QVERIFY(row > 0 && inView(row));
    QCOMPARE(QApplication::focusWidget(), fileGridWidget(grid, row, DisColumn));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    row = rowNamed("f2999.txt");
    QCOMPARE(QApplication::focusWidget(), fileGridWidget(grid, row, DisColumn));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    const QWidget *focus = QApplication::focusWidget();
    row = -1;
    for (int r = 1; r <= gridRows(); ++r) {
        if (fileGridWidget(grid, r, DisColumn) == focus)
            row = r;
    }
    QVERIFY(row > 0 && inView(row));
    QVERIFY(nameAt(row) < QString("f2999.txt"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), fileGridWidget(grid, 1, DisColumn));
    QCOMPARE(nameAt(1), QString("f0000.txt"));
}

// A scroll gives the focused row's widgets to other rows: the focus stays with
// the row while it is in view, and keys and clicks act on the row they show.
void TestManyRows::theFocusFollowsItsRowAsTheListScrolls()
{
    Dropvane &window = startLong();
    check(6, IncludeColumn)->setFocus();
    QCOMPARE(nameAt(6), QString("f0005.txt"));
    const int rowHeight =
        fileGridWidget(grid, 2, NameColumn)->y() - fileGridWidget(grid, 1, NameColumn)->y();
    scrollTo(5 * rowHeight);
    const int row = rowNamed("f0005.txt");
    QVERIFY(row > 0);
    QCOMPARE(QApplication::focusWidget(), fileGridWidget(grid, row, IncludeColumn));
    // Space on the focused box: that row is excluded, and only that row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    clickOk(window);
    QStringList expected = names();
    expected.removeAt(5);
    QCOMPARE(lineFiles(), expected.join(','));
}

// The button of a row shown after a scroll replaces that row's file.
void TestManyRows::aRowScrolledToIsTheOneBrowsed()
{
    Dropvane &window = startLong();
    scrollTo(area->verticalScrollBar()->maximum());
    const QString chosen = file("chosen.txt");
    m_system->fileDialogs.answers.enqueue(chosen);
    QTest::mouseClick(
        qobject_cast<QPushButton *>(fileGridWidget(grid, rowNamed("f2990.txt"), NameColumn)),
        Qt::LeftButton);
    QCOMPARE(rowNamed("f2990.txt"), -1);
    QVERIFY(rowNamed("chosen.txt") > 0);
    clickOk(window);
    QCOMPARE(m_system->output.lines.at(2990), QString("2990 %1").arg(chosen));
}

// Nothing is left to make once the files are in: OK at once reads them all.
void TestManyRows::okRightAfterADropHandsOverEveryRow()
{
    Dropvane &window = startLong(0);
    QList<QUrl> urls;
    for (const QString &name : names())
        urls.append(QUrl::fromLocalFile(file(name)));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    clickOk(window);
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QCOMPARE(lineFiles(), names().join(','));
}

QTEST_MAIN(TestManyRows)
#include "tst_manyrows.moc"
