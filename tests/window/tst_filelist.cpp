#include "WindowTest.h"
#include "filelist/FileGrid.h"
#include "filelist/FileNameButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

namespace {

const QByteArray fileTypesXml = R"(<R><GENERAL>
    <ENTRY name="Image" extention="*.png;*.jpg"/>
    <ENTRY name="Text" extention="*.txt"/>
    <ENTRY name="Scene" extention="*.sca;*.scb"/>
    <ENTRY name="Other" extention="*.zzz"/>
  </GENERAL><EXE name="Keldra"><FILECMD fileExt="txt"/></EXE></R>)";

const QStringList filters = {"Image (*.png *.jpg)", "Text (*.txt)", "Scene (*.sca *.scb)",
                             "Other (*.zzz)"};

// The file grid as a user sees it, addressed the way the window numbers it.
struct ShownList
{
    explicit ShownList(Dropvane &window)
        : grid(window.findChild<QGridLayout *>("MF_QGL_FileList")),
          pages(window.findChild<QStackedWidget *>("DVN_SW_MainPage"))
    {}

    QWidget *widget(int row, int column) const { return fileGridWidget(grid, row, column); }
    QCheckBox *check(int row, int column) const
    {
        return qobject_cast<QCheckBox *>(widget(row, column));
    }
    QPushButton *button(int row) const { return qobject_cast<QPushButton *>(widget(row, 1)); }
    QComboBox *type(int row) const { return qobject_cast<QComboBox *>(widget(row, 2)); }
    int rowsWithWidgets() const { return (grid->count() - 1) / FileColumnCount; }

    // Button texts of every row below the header.
    QStringList names() const
    {
        QStringList texts;
        for (int row = 1; row < rowsWithWidgets(); ++row)
            texts.append(button(row)->text());
        return texts;
    }
    QStringList types() const
    {
        QStringList texts;
        for (int row = 1; row < rowsWithWidgets(); ++row)
            texts.append(type(row)->currentText());
        return texts;
    }
    // Checked states of one column in every row below the header, as "1"/"0".
    QString checks(int column) const
    {
        QString states;
        for (int row = 1; row < rowsWithWidgets(); ++row)
            states += check(row, column)->isChecked() ? '1' : '0';
        return states;
    }
    // Enabled state of each row's name button, as "1"/"0".
    QString enabledRows() const
    {
        QString states;
        for (int row = 1; row < rowsWithWidgets(); ++row)
            states += button(row)->isEnabled() ? '1' : '0';
        return states;
    }

    // Every row of widgets sits at its number, and one spacer comes last.
    void verifyNumbering() const
    {
        QVERIFY(grid->count() % FileColumnCount == 1);
        for (int index = 0; index < grid->count() - 1; ++index) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(fileGridIndex(row, column), index);
            QVERIFY(grid->itemAt(index)->widget());
        }
        QVERIFY(grid->itemAt(grid->count() - 1)->spacerItem());
    }

    QGridLayout *grid;
    QStackedWidget *pages;
};

QMimeData *urlData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Rows added to a shown window are shown from the event loop, as for a user.
void settle(Dropvane &window)
{
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The rows that showed last are laid out.
    QCoreApplication::processEvents();
}

void drop(Dropvane &window, const QList<QUrl> &urls)
{
    const std::unique_ptr<QMimeData> data(urlData(urls));
    // Offered as a file manager does: to copy or to move, moving proposed.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(),
                          Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&window, &event);
    // An accepted move could make the source delete the dropped files.
    QVERIFY(!event.isAccepted());
}

} // namespace

class TestFileList : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsAreNumberedAndStartFixed();
    void placeholderRowIsReplaced();
    void headerSwitchesAndIncludeBoxes();
    void dropsAddFilesAndSkipFolders_data();
    void dropsAddFilesAndSkipFolders();
    void dragsWithoutUrlsAreRefused();
    void mappedDrivesAreTranslatedOnDropOnly();
    void browsingFromThePlaceholderAddsARow();
    void browsingFromAFileRowReplacesItsFile();
    void cancelledBrowsingChangesNothing();
    void noFileTypes();
    void longListsScroll();
    void slowPatternsAreToldOnce();
    void addingFilesWithoutADrag();
    void removingAndClearingRows();
    void readingTheList();
    void longNamesLeaveEveryColumnInView();
    void widthGoesToTheName();
    void theWindowGrowsWithDroppedRows();
    void rowsWithoutACommandAreMarked();
    void missingFilesAreMarkedAndCounted();

private:
    // Starts the window with the files given (and the placeholder row after them),
    // shown on the file-list page unless told otherwise.
    Dropvane &start(const QStringList &names = {}, bool shown = true);
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(file(name)); }

    std::unique_ptr<ShownList> m_list;
};

void TestFileList::init()
{
    setUpWorld(fileTypesXml);
    QDir(m_files->path()).mkpath("folder.png");
    QDir(m_files->path()).mkpath("sub");
    QDir(m_files->path()).mkpath("other");
    for (const char *name : {"a.png", "b.txt", "c.sca", "d.unknown", "sub/e.scb", "other/f.txt"})
        TestEnvironment::writeFile(file(name), "x");
}

void TestFileList::cleanup()
{
    m_list.reset();
    tearDownWorld();
}

// Unlike WindowTest::start(), the rows come after the window shows, as for a
// user; not shown, the window stays on the drop page.
Dropvane &TestFileList::start(const QStringList &names, bool shown)
{
    Dropvane &window = make();
    m_list = std::make_unique<ShownList>(window);
    if (shown) {
        window.showFileListPage();
        window.show();
    }
    for (const QString &name : names)
        window.addFileRow(name == "Browse.." ? name : file(name));
    if (!names.isEmpty())
        window.addFileRow("Browse..");
    if (shown)
        settle(window);
    return window;
}

void TestFileList::rowsAreNumberedAndStartFixed()
{
    Dropvane &window = start({}, false);
    const ShownList &list = *m_list;

    // The header alone: its seven widgets and the header spacer.
    QCOMPARE(list.grid->count(), 8);
    QCOMPARE(qobject_cast<QLabel *>(list.widget(0, NameColumn))->text(), QString("File Name"));
    QCOMPARE(qobject_cast<QLabel *>(list.widget(0, TypeColumn))->text(), QString("Type"));
    QCOMPARE(list.check(0, IncludeColumn)->text(), QString());
    QCOMPARE(list.check(0, DisColumn)->text() + list.check(0, FunColumn)->text() +
                 list.check(0, VecColumn)->text() + list.check(0, TenColumn)->text(),
             QString("DisFunVecTen"));

    // A header switch changed before rows come does not change their start.
    list.check(0, DisColumn)->setChecked(false);
    list.check(0, VecColumn)->setChecked(true);

    window.addFileRow(file("a.png"));
    window.addFileRow("relative/notes.txt");
    window.addFileRow(file("d.unknown"));
    window.addFileRow("browse..");
    window.addFileRow("Browse..");
    window.addFileRow("Browse..");

    list.verifyNumbering();
    QCOMPARE(list.rowsWithWidgets(), 6);
    QCOMPARE(list.names(),
             QStringList({"a.png", "notes.txt", "d.unknown", "browse..", "Browse.."}));
    // An unknown type shows the first; the placeholder row the last.
    QCOMPARE(list.types(), QStringList({"Image", "Text", "Image", "Image", "Other"}));
    QCOMPARE(list.type(1)->count(), 4);
    QCOMPARE(list.checks(IncludeColumn), QString("11111"));
    QCOMPARE(list.checks(DisColumn), QString("11111"));
    QCOMPARE(list.checks(FunColumn), QString("11111"));
    QCOMPARE(list.checks(VecColumn), QString("00000"));
    QCOMPARE(list.checks(TenColumn), QString("00000"));
    QCOMPARE(list.check(1, IncludeColumn)->text(), QString());
    QCOMPARE(list.check(2, TenColumn)->text(), QString("Ten"));

    // Each button leads to its own grid row: the dialog starts in that row's folder.
    AnsweringFileDialogs &dialogs = m_system->fileDialogs;
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(dialogs.requests.last().directory,
             QFileInfo("relative/notes.txt").absolutePath() + "/");
    QTest::mouseClick(list.button(5), Qt::LeftButton);
    QCOMPARE(dialogs.requests.last().selectedFilter, filters.last());
    // The placeholder's dialog starts in the folder of the last file added: here
    // "browse..", a file row whose relative name lies in the current folder.
    QCOMPARE(dialogs.requests.last().directory, QDir::currentPath() + "/");
}

void TestFileList::placeholderRowIsReplaced()
{
    Dropvane &window = start({"a.png"}, false);
    const ShownList &list = *m_list;
    QCOMPARE(list.rowsWithWidgets(), 3);
    const QPointer<QPushButton> oldPlaceholder = list.button(2);

    window.addFileRow(file("b.txt"));
    // The placeholder's grid row went to the new file; no placeholder until asked again.
    QCOMPARE(list.rowsWithWidgets(), 3);
    QCOMPARE(list.names(), QStringList({"a.png", "b.txt"}));
    list.verifyNumbering();
    // Its widgets show the new file now.
    QCOMPARE(oldPlaceholder.data(), list.button(2));

    window.addFileRow("Browse..");
    QCOMPARE(list.names(), QStringList({"a.png", "b.txt", "Browse.."}));
    list.verifyNumbering();
}

void TestFileList::headerSwitchesAndIncludeBoxes()
{
    start({"a.png", "b.txt", "c.sca"});
    const ShownList &list = *m_list;

    // Clearing a row's include box disables the rest of that row only...
    QTest::mouseClick(list.check(2, IncludeColumn), Qt::LeftButton);
    QCOMPARE(list.enabledRows(), QString("1011"));
    QVERIFY(list.check(2, IncludeColumn)->isEnabled());
    QVERIFY(!list.type(2)->isEnabled() && !list.check(2, DisColumn)->isEnabled());
    // ...and checking it again brings the row back.
    QTest::mouseClick(list.check(2, IncludeColumn), Qt::LeftButton);
    QCOMPARE(list.enabledRows(), QString("1111"));
    QVERIFY(list.type(2)->isEnabled() && list.check(2, DisColumn)->isEnabled());
    QTest::mouseClick(list.check(2, IncludeColumn), Qt::LeftButton);

    // The category switches reach every row, disabled and placeholder rows too.
    QTest::mouseClick(list.check(0, VecColumn), Qt::LeftButton);
    QCOMPARE(list.checks(VecColumn), QString("1111"));
    QTest::mouseClick(list.check(0, DisColumn), Qt::LeftButton);
    QCOMPARE(list.checks(DisColumn), QString("0000"));
    QCOMPARE(list.checks(FunColumn), QString("1111"));

    // The include switch sets every box and greys or ungreys the rows with them:
    // one look for one state, however the box was cleared.
    QTest::mouseClick(list.check(0, IncludeColumn), Qt::LeftButton);
    QCOMPARE(list.checks(IncludeColumn), QString("0000"));
    QCOMPARE(list.enabledRows(), QString("0000"));
    QVERIFY(!list.check(0, IncludeColumn)->isChecked());
    QTest::mouseClick(list.check(1, IncludeColumn), Qt::LeftButton);
    QCOMPARE(list.checks(IncludeColumn), QString("1000"));
    QCOMPARE(list.enabledRows(), QString("1000"));
    QTest::mouseClick(list.check(0, IncludeColumn), Qt::LeftButton);
    QCOMPARE(list.checks(IncludeColumn), QString("1111"));
    QCOMPARE(list.enabledRows(), QString("1111"));
}

void TestFileList::dropsAddFilesAndSkipFolders_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("types");

    QTest::newRow("files") << QStringList{"a.png", "c.sca", "sub/e.scb"} << QStringList()
                           << QStringList{"a.png", "c.sca", "e.scb", "Browse.."}
                           << QStringList{"Image", "Scene", "Scene", "Other"};
    QTest::newRow("one folder") << QStringList{"folder.png"} << QStringList()
                                << QStringList{"Browse.."} << QStringList{"Other"};
    QTest::newRow("files and folders mixed")
        << QStringList{"sub", "b.txt", "folder.png", "a.png"} << QStringList()
        << QStringList{"b.txt", "a.png", "Browse.."} << QStringList{"Text", "Image", "Other"};
    QTest::newRow("a second drop goes below the first")
        << QStringList{"a.png"} << QStringList{"b.txt", "a.png"}
        << QStringList{"a.png", "b.txt", "a.png", "Browse.."}
        << QStringList{"Image", "Text", "Image", "Other"};
    QTest::newRow("a URL that names no local file")
        << QStringList{"https://example.org/x.png", "b.txt"} << QStringList()
        << QStringList{"b.txt", "Browse.."} << QStringList{"Text", "Other"};
}

void TestFileList::dropsAddFilesAndSkipFolders()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, names);
    QFETCH(QStringList, types);

    Dropvane &window = start({}, false);
    window.show();
    const ShownList &list = *m_list;
    QCOMPARE(list.pages->currentIndex(), 0);

    for (const QStringList &batch : {first, second}) {
        if (batch.isEmpty())
            continue;
        QList<QUrl> urls;
        for (const QString &name : batch)
            urls.append(name.contains("://") ? QUrl(name) : url(name));
        drop(window, urls);
    }

    QCOMPARE(list.pages->currentIndex(), 1);
    QCOMPARE(list.names(), names);
    QCOMPARE(list.types(), types);
    list.verifyNumbering();
    // Rows added while the window shows are shown too.
    QTRY_VERIFY(list.button(list.rowsWithWidgets() - 1)->isVisible());
}

void TestFileList::dragsWithoutUrlsAreRefused()
{
    Dropvane &window = start({}, false);
    const ShownList &list = *m_list;

    QMimeData text;
    text.setText("a.png");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
    QCOMPARE(list.pages->currentIndex(), 0);
    QCOMPARE(list.grid->count(), 8);
}

void TestFileList::mappedDrivesAreTranslatedOnDropOnly()
{
    // Any prefix stands in for a drive letter here; the mapping is what counts.
    m_system->drives.drives.insert(m_files->path() + "/sub", "\\\\srv\\proj");
    Dropvane &window = start({}, false);
    const ShownList &list = *m_list;
    AnsweringFileDialogs &dialogs = m_system->fileDialogs;

    drop(window, {url("sub/e.scb"), url("a.png")});
    QCOMPARE(list.names(), QStringList({"e.scb", "a.png", "Browse.."}));
    // The network path is what the row's file is: its dialog starts in that folder.
    QTest::mouseClick(list.button(1), Qt::LeftButton);
    // (Where the platform has no network paths, the file system folds the "//".)
    QCOMPARE(dialogs.requests.last().directory, QFileInfo("//srv/proj/e.scb").absolutePath() + "/");
    QVERIFY(!dialogs.requests.last().directory.contains(m_files->path()));

    // A path from the dialog is taken as it comes, drive and all.
    dialogs.answers.enqueue(file("sub/e.scb"));
    QTest::mouseClick(list.button(3), Qt::LeftButton);
    QTest::mouseClick(list.button(3), Qt::LeftButton);
    QCOMPARE(dialogs.requests.last().directory, m_files->path() + "/sub/");
}

void TestFileList::browsingFromThePlaceholderAddsARow()
{
    // As from a shell in the test's folder.
    const QString working = QDir::currentPath();
    const auto back = qScopeGuard([working] { QDir::setCurrent(working); });
    QVERIFY(QDir::setCurrent(m_files->path()));
    Dropvane &window = start({"Browse.."});
    const ShownList &list = *m_list;
    AnsweringFileDialogs &dialogs = m_system->fileDialogs;

    dialogs.answers.enqueue(file("sub/e.scb"));
    const QPointer<QPushButton> placeholder = list.button(1);
    // The clicked button goes on to show the row of the file chosen.
    QTest::mouseClick(placeholder, Qt::LeftButton);
    QCOMPARE(dialogs.requests.size(), 1);
    const OpenFileRequest request = dialogs.requests.first();
    QCOMPARE(request.caption, QString("Select File to Open.."));
    // The first dialog of a run started from a shell starts in the working folder.
    QCOMPARE(request.directory, m_files->path() + "/");
    QCOMPARE(request.filter, filters.join(";;"));
    QCOMPARE(request.selectedFilter, filters.last());
    QCOMPARE(request.parent, &window);

    QCOMPARE(list.names(), QStringList({"e.scb", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Scene", "Other"}));
    list.verifyNumbering();
    settle(window);

    // The next browse starts in the folder of the file just added.
    dialogs.answers.enqueue(file("d.unknown"));
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(dialogs.requests.last().directory, m_files->path() + "/sub/");
    settle(window);
    QCOMPARE(list.names(), QStringList({"e.scb", "d.unknown", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Scene", "Image", "Other"}));
}

void TestFileList::browsingFromAFileRowReplacesItsFile()
{
    start({"sub/e.scb", "a.png"});
    const ShownList &list = *m_list;
    AnsweringFileDialogs &dialogs = m_system->fileDialogs;
    list.type(1)->setCurrentIndex(1); // the user says it is text
    QTest::mouseClick(list.check(1, VecColumn), Qt::LeftButton);

    dialogs.answers.enqueue(file("d.unknown"));
    QTest::mouseClick(list.button(1), Qt::LeftButton);
    const OpenFileRequest request = dialogs.requests.last();
    QCOMPARE(request.directory, m_files->path() + "/sub/");
    QCOMPARE(request.selectedFilter, filters.at(1));

    // An undeclared type falls back to the last type here; the switches stay.
    QCOMPARE(list.names(), QStringList({"d.unknown", "a.png", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Other", "Image", "Other"}));
    QCOMPARE(list.checks(VecColumn), QString("100"));
    list.verifyNumbering();

    // Same row, same mapping: it now starts in the new file's folder, and takes
    // a file from yet another folder.
    dialogs.answers.enqueue(file("other/f.txt"));
    QTest::mouseClick(list.button(1), Qt::LeftButton);
    QCOMPARE(dialogs.requests.last().directory, m_files->path() + "/");
    QCOMPARE(dialogs.requests.last().selectedFilter, filters.last());
    QCOMPARE(list.types(), QStringList({"Text", "Image", "Other"}));
    // The placeholder still starts where the last added file was, not where the
    // replaced ones are.
    QTest::mouseClick(list.button(3), Qt::LeftButton);
    QCOMPARE(dialogs.requests.last().directory, m_files->path() + "/");
}

void TestFileList::cancelledBrowsingChangesNothing()
{
    start({"a.png"});
    const ShownList &list = *m_list;

    QTest::mouseClick(list.button(1), Qt::LeftButton);
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(m_system->fileDialogs.requests.size(), 2);
    QCOMPARE(list.names(), QStringList({"a.png", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Image", "Other"}));
    QCOMPARE(list.grid->count(), fileGridIndex(3, 0) + 1);
}

void TestFileList::noFileTypes()
{
    m_environment->useSettings("<R><EXE name=\"Keldra\"/></R>");
    start({"a.png"});
    const ShownList &list = *m_list;
    AnsweringFileDialogs &dialogs = m_system->fileDialogs;

    QCOMPARE(list.type(1)->count(), 0);
    QCOMPARE(list.type(2)->currentIndex(), -1);
    dialogs.answers.enqueue(file("b.txt"));
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(dialogs.requests.last().filter, QString());
    QCOMPARE(dialogs.requests.last().selectedFilter, QString());
    QCOMPARE(list.names(), QStringList({"a.png", "b.txt", "Browse.."}));
}

void TestFileList::longListsScroll()
{
    QStringList names;
    for (int i = 0; i < 500; ++i)
        names.append(QString("f%1.txt").arg(i));
    Dropvane &window = start({}, false);
    const ShownList &list = *m_list;
    window.showFileListPage();
    for (const QString &name : std::as_const(names))
        window.addFileRow(file(name));
    window.addFileRow("Browse..");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect screen = window.screen()->availableGeometry();
    QVERIFY2(window.minimumSizeHint().height() < 600, "rows must not stretch the window");
    QVERIFY(window.height() <= screen.height());
    auto *scroll = window.findChild<QScrollArea *>();
    QVERIFY(scroll && scroll->isAncestorOf(list.button(1)));
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // The first size shows a good part of a long list, not a handful of rows.
    QVERIFY2(scroll->viewport()->height() >= 10 * list.button(1)->height(),
             qPrintable(QString("%1 px").arg(scroll->viewport()->height())));
    list.verifyNumbering();
}

void TestFileList::slowPatternsAreToldOnce()
{
    // A class makes it an expression for the engine (wildcards alone are matched
    // without it, and never cut short).
    m_environment->useSettings(R"(<R><GENERAL><ENTRY name="Text" extention="*.txt"/>
        <ENTRY name="Slow" extention="*[a]*a*a*a*a*a*a*a*b"/><ENTRY name="Any" extention="*"/>
      </GENERAL><EXE name="Keldra"/></R>)");
    const QString longName = "b" + QString(249, 'a');
    Dropvane &window = start({longName, longName, "b.txt"});
    QTRY_COMPARE(m_system->messageBoxes.shown.size(), 1);
    const ShownMessage message = m_system->messageBoxes.shown.first();
    QCOMPARE(message.title, QString("File Type Pattern Too Slow"));
    QVERIFY2(message.text.contains(".*[a].*a.*a.*a.*a.*a.*a.*a.*b"), qPrintable(message.text));
    // The search that was cut short matched nothing: the catch-all answers.
    QCOMPARE(m_list->types(), QStringList({"Any", "Any", "Text", "Any"}));

    drop(window, {url("a.png")});
    QCoreApplication::processEvents();
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
}

void TestFileList::addingFilesWithoutADrag()
{
    // As from a menu, which leaves the program in its own folder.
    const QString working = QDir::currentPath();
    const auto back = qScopeGuard([working] { QDir::setCurrent(working); });
    QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    Dropvane &window = start({}, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    AnsweringFileDialogs &dialogs = m_system->fileDialogs;

    // The drop page's button: several files at once, in the dialog's order.
    dialogs.answers.enqueue(file("c.sca") + "|" + file("a.png"));
    QTest::mouseClick(window.findChild<QPushButton *>("MP01_QPB_AddFiles"), Qt::LeftButton);
    QCOMPARE(m_list->pages->currentIndex(), 1);
    QCOMPARE(m_list->names(), QStringList({"c.sca", "a.png", "Browse.."}));
    // The first dialog of such a run starts in the home folder.
    QCOMPARE(dialogs.manyRequests.last().directory, QDir::homePath() + "/");
    QCOMPARE(dialogs.manyRequests.last().filter, filters.join(";;"));

    // Ctrl+O adds below them, starting where the last file was.
    dialogs.answers.enqueue(file("sub/e.scb"));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(dialogs.manyRequests.last().directory, m_files->path() + "/");
    QCOMPARE(m_list->names(), QStringList({"c.sca", "a.png", "e.scb", "Browse.."}));

    // The placeholder's dialog takes several files too.
    dialogs.answers.enqueue(file("b.txt") + "|" + file("d.unknown"));
    QTest::mouseClick(m_list->button(4), Qt::LeftButton);
    QCOMPARE(m_list->names(),
             QStringList({"c.sca", "a.png", "e.scb", "b.txt", "d.unknown", "Browse.."}));
    QCOMPARE(m_list->types(), QStringList({"Scene", "Image", "Scene", "Text", "Image", "Other"}));

    // A cancelled dialog adds nothing.
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_list->rowsWithWidgets(), 7);
    m_list->verifyNumbering();
}

void TestFileList::removingAndClearingRows()
{
    Dropvane &window = start({"a.png", "b.txt", "sub/e.scb", "d.unknown"});
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const ShownList &list = *m_list;
    auto *group = window.findChild<QGroupBox *>("MF_QGB_MainList");
    QTest::mouseClick(list.check(2, IncludeColumn), Qt::LeftButton);
    QTest::mouseClick(list.check(4, IncludeColumn), Qt::LeftButton);
    QTest::mouseClick(list.check(3, VecColumn), Qt::LeftButton);
    QTRY_VERIFY(group->title().startsWith("Selected Files : 4, 2 included"));

    // The excluded rows go; the others keep their order, switches and files.
    QTest::keyClick(&window, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(list.names(), QStringList({"a.png", "e.scb", "Browse.."}));
    QCOMPARE(list.checks(VecColumn), QString("010"));
    QCOMPARE(list.enabledRows(), QString("111"));
    list.verifyNumbering();
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(m_system->fileDialogs.requests.last().directory, m_files->path() + "/sub/");
    QTRY_VERIFY(group->title().startsWith("Selected Files : 2, 2 included"));
    // A new file comes after them.
    m_system->fileDialogs.answers.enqueue(file("c.sca"));
    QTest::mouseClick(list.button(3), Qt::LeftButton);
    QCOMPARE(list.names(), QStringList({"a.png", "e.scb", "c.sca", "Browse.."}));
    list.verifyNumbering();

    // Clearing the list goes back to the drop page; a drop then starts afresh.
    QTest::keyClick(&window, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(list.pages->currentIndex(), 0);
    QCOMPARE(list.grid->count(), fileGridIndex(1, 0) + 1);
    QTRY_COMPARE(group->title(), QString("Selected Files :"));
    drop(window, {url("b.txt")});
    QCOMPARE(list.names(), QStringList({"b.txt", "Browse.."}));
    list.verifyNumbering();

    // Both are in the list's context menu too.
    QStringList menu;
    for (const QAction *action : window.findChild<QScrollArea *>("MF_QSA_FileList")->actions())
        menu.append(action->text());
    QVERIFY(menu.contains("Remove Excluded Rows") && menu.contains("Clear List"));
}

void TestFileList::readingTheList()
{
    Dropvane &window = start({"a.png", "sub/e.scb"});
    auto *group = window.findChild<QGroupBox *>("MF_QGB_MainList");
    // The whole path is in the tooltip; the count in the title.
    QCOMPARE(m_list->button(2)->toolTip(), QDir::toNativeSeparators(file("sub/e.scb")));
    QTRY_VERIFY(group->title().startsWith("Selected Files : 2, 2 included"));
    QTest::mouseClick(m_list->check(1, IncludeColumn), Qt::LeftButton);
    QTRY_VERIFY(group->title().startsWith("Selected Files : 2, 1 included"));

    // What a drop passed over is said, not left to guess; an address that names
    // no local file is refused by name.
    drop(window, {url("sub"), url("folder.png"), QUrl("https://example.org/x.png"), url("b.txt")});
    QCOMPARE(window.statusBar()->currentMessage(), QString("2 folders passed over"));
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.takeFirst().title, QString("Can't Add Files"));
    // A name the system encoding cannot carry is refused, with a warning that
    // shows its bytes; the rest of the drop comes in.
    drop(window, {QUrl("file:///d/%FF%FE.txt"), url("c.sca")});
    QCOMPARE(m_system->messageBoxes.shown.size(), 1);
    QCOMPARE(m_system->messageBoxes.shown.first().title, QString("Can't Add Files"));
    QVERIFY2(m_system->messageBoxes.shown.first().text.contains("/d/\\xFF\\xFE.txt"),
             qPrintable(m_system->messageBoxes.shown.first().text));
    QCOMPARE(m_list->names().mid(3), QStringList({"c.sca", "Browse.."}));
    QTRY_VERIFY(group->title().startsWith("Selected Files : 4, 3 included"));
}

void TestFileList::longNamesLeaveEveryColumnInView()
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(QString("%1_").arg(i, 2, 10, QChar('0')) + QString(117, 'n') + ".txt");
    TestEnvironment::writeFile(file(names.first()), "x");
    Dropvane &window = start(names);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *area = window.findChild<QScrollArea *>("MF_QSA_FileList");
    QWidget *viewport = area->viewport();
    const auto inView = [viewport](QWidget *widget) {
        return viewport->rect().contains(
            QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
    };
    QVERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // No column under the scroll bar, and the whole name in the tooltip.
    QVERIFY(inView(m_list->check(1, TenColumn)));
    QVERIFY(m_list->button(1)->toolTip().endsWith(names.first()));

    // Scrolled to the end, the last row and the header both show.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Rows out of view have no widgets: the last grid row shows the last row.
    const int last = m_list->names().size();
    QCOMPARE(m_list->names().last(), QString("Browse.."));
    QVERIFY(inView(m_list->check(last, TenColumn)));
    QTRY_VERIFY(inView(m_list->check(0, TenColumn)));
    QVERIFY(m_list->check(0, TenColumn)->mapTo(viewport, QPoint(0, 0)).y() <
            m_list->check(0, TenColumn)->height());
    // The header still works where it shows, on every row.
    QTest::mouseClick(m_list->check(0, VecColumn), Qt::LeftButton);
    QCOMPARE(m_list->checks(VecColumn), QString(last, '1'));
    area->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    QVERIFY(m_list->button(1)->toolTip().endsWith(names.first()));
    QCOMPARE(m_list->checks(VecColumn), QString(m_list->names().size(), '1'));
}

// A wider window widens the name column alone, which then shows more of long
// names; they are cut short in the middle, where names of a series differ.
void TestFileList::widthGoesToTheName()
{
    const QString stem = "2026-12-16_project-aurora_lighting-pass_extended-review_";
    for (const char *shot : {"shot07", "shot08"})
        TestEnvironment::writeFile(file(stem + shot + "_v012_final-approved.txt"), "x");
    Dropvane &window = start({"a.png", stem + "shot07_v012_final-approved.txt",
                              stem + "shot08_v012_final-approved.txt"});
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(window.minimumSizeHint().width(), window.height());
    const auto widths = [this] {
        QList<int> columns;
        for (int column = 0; column < FileColumnCount; ++column)
            columns.append(m_list->grid->cellRect(1, column).width());
        return columns;
    };
    const auto shown = [this](int row) {
        return static_cast<FileNameButton *>(m_list->button(row))->shownName();
    };
    QTRY_VERIFY(shown(2).startsWith("2026-12-16"));
    QVERIFY(shown(2).endsWith("_final-approved.txt"));
    QVERIFY(shown(2).contains(QChar(0x2026)));
    const QString before2 = shown(2);
    const QList<int> before = widths();
    window.resize(window.width() + 600, window.height());
    QTRY_VERIFY(widths() != before);
    const QList<int> after = widths();
    QVERIFY(after.at(NameColumn) > before.at(NameColumn));
    for (int column : {IncludeColumn, TypeColumn, DisColumn, FunColumn, VecColumn, TenColumn})
        QCOMPARE(after.at(column), before.at(column));
    // Wider, the shot numbers show, and the rows read apart.
    QTRY_VERIFY(shown(2).size() > before2.size());
    QVERIFY(shown(2).contains("shot07"));
    QVERIFY(shown(3).contains("shot08"));
    // The whole path is in the tooltip.
    QCOMPARE(m_list->button(3)->toolTip(),
             QDir::toNativeSeparators(file(stem + "shot08_v012_final-approved.txt")));
}

void TestFileList::theWindowGrowsWithDroppedRows()
{
    Dropvane &window = start({}, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int before = window.height();
    QList<QUrl> urls;
    for (int i = 0; i < 20; ++i)
        urls.append(url(QString("f%1.txt").arg(i)));
    drop(window, urls);

    QTRY_VERIFY(window.height() > before);
    const int available = window.screen()->availableGeometry().height();
    QVERIFY(window.height() <= available);
    // Fifteen rows show, unless the window already takes the screen's height.
    auto *area = window.findChild<QScrollArea *>("MF_QSA_FileList");
    QTRY_VERIFY2(area->viewport()->height() >= 15 * m_list->button(1)->height() ||
                     window.height() == available,
                 qPrintable(QString("%1 px of rows in a window of %2 px, on a screen of %3 px")
                                .arg(area->viewport()->height())
                                .arg(window.height())
                                .arg(available)));
}

void TestFileList::rowsWithoutACommandAreMarked()
{
    m_environment->useSettings(R"(<R><GENERAL><ENTRY name="Text" extention="*.txt"/>
        <ENTRY name="Image" extention="*.png"/></GENERAL>
      <EXE name="Texts"><FILECMD fileExt="txt"><TYPE interface="Text"><ENTRY tag="a" line="~file~"/></TYPE></FILECMD></EXE>
      <EXE name="Images"><FILECMD fileExt="txt"><TYPE interface="Image"><ENTRY tag="a" line="~file~"/></TYPE></FILECMD></EXE>
    </R>)");
    for (const char *name : {"a.txt", "b.png"})
        TestEnvironment::writeFile(file(name), "x");
    Dropvane &window = start({"a.txt", "b.png"});
    auto *group = window.findChild<QGroupBox *>("MF_QGB_MainList");
    const auto marks = [this] {
        QString text;
        for (int row = 1; row <= 2; ++row)
            text += m_list->type(row)->property("withoutCommands").toBool() ? 'x' : '-';
        return text;
    };
    QTRY_COMPARE(marks(), QString("-x"));
    QCOMPARE(m_list->type(2)->toolTip(),
             QString("Profile Texts has no command for type Image: this file adds no line"));
    QCOMPARE(group->title(), QString("Selected Files : 2, 2 included, 1 without a command"));

    // It follows the type box...
    m_list->type(2)->setCurrentIndex(0);
    QTRY_COMPARE(marks(), QString("--"));
    QTRY_COMPARE(group->title(), QString("Selected Files : 2, 2 included"));
    // ...and the profile.
    QTest::mouseClick(
        qobject_cast<QRadioButton *>(
            window.findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(1, 0)->widget()),
        Qt::LeftButton, {}, QPoint(6, 6));
    QTRY_COMPARE(marks(), QString("xx"));
    QCOMPARE(m_list->type(1)->toolTip(),
             QString("Profile Images has no command for type Text: this file adds no line"));
}

void TestFileList::missingFilesAreMarkedAndCounted()
{
    // Added all the same (the program may make the file), but marked and counted.
    Dropvane &window = start({"a.png", "gone.txt"});
    auto *group = window.findChild<QGroupBox *>("MF_QGB_MainList");
    QTRY_VERIFY2(group->title().endsWith(", 1 missing"), qPrintable(group->title()));
    QVERIFY(group->title().startsWith("Selected Files : 2, 2 included"));
    auto *there = static_cast<FileNameButton *>(m_list->button(1));
    auto *gone = static_cast<FileNameButton *>(m_list->button(2));
    QVERIFY(!there->isMissing());
    QVERIFY(gone->isMissing());
    // Painted in the warning tint (the colour the button paints it in), and only the
    // missing file's button.
    const auto tinted = [](QWidget *button) {
        const QImage image = button->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The style shades it: its hue, strong, is the tint.
                const QColor colour = image.pixelColor(x, y);
                if (qAbs(colour.hsvHue() - QColor(255, 170, 0).hsvHue()) <= 5 &&
                    colour.hsvSaturation() > 100)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(tinted(gone));
    QVERIFY(!tinted(there));
    QCOMPARE(there->toolTip(), QDir::toNativeSeparators(file("a.png")));
    QCOMPARE(gone->toolTip(), QDir::toNativeSeparators(file("gone.txt")) +
                                  " does not exist (yet); it is handed over all the same");
    QVERIFY(m_system->messageBoxes.shown.isEmpty());
}

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
