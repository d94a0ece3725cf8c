#include "Dropvane.h"
#include "FakeSystem.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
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
struct FileList
{
    explicit FileList(Dropvane &window)
        : grid(window.findChild<QGridLayout *>("MF_QGL_FileList")),
          pages(window.findChild<QStackedWidget *>("DVN_SW_MainPage"))
    {}

    QWidget *widget(int row, int column) const
    {
        QLayoutItem *item = grid->itemAt(7 * row + column);
        return item ? item->widget() : nullptr;
    }
    QCheckBox *check(int row, int column) const
    {
        return qobject_cast<QCheckBox *>(widget(row, column));
    }
    QPushButton *button(int row) const { return qobject_cast<QPushButton *>(widget(row, 1)); }
    QComboBox *type(int row) const { return qobject_cast<QComboBox *>(widget(row, 2)); }
    int rowsWithWidgets() const { return (grid->count() - 1) / 7; }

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
        QVERIFY(grid->count() % 7 == 1);
        for (int index = 0; index < grid->count() - 1; ++index) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(row * 7 + column, index);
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
}

void drop(Dropvane &window, const QList<QUrl> &urls)
{
    const std::unique_ptr<QMimeData> data(urlData(urls));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace

class TestFileList : public QObject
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
    void mappedDrivesAreTranslatedOnDrop();
    void browsingFromThePlaceholderAddsARow();
    void browsingFromAFileRowReplacesItsFile();
    void cancelledBrowsingChangesNothing();
    void noFileTypes();
    void longListsScroll();

private:
    QString file(const QString &name) const { return m_files->filePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(file(name)); }

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_files;
};

void TestFileList::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    m_environment->useSettings(fileTypesXml);
    m_files = std::make_unique<QTemporaryDir>();
    QDir(m_files->path()).mkpath("folder.png");
    QDir(m_files->path()).mkpath("sub");
    for (const char *name : {"a.png", "b.txt", "c.sca", "d.unknown", "sub/e.scb"})
        TestEnvironment::writeFile(file(name), "x");
}

void TestFileList::cleanup()
{
    m_files.reset();
    m_environment.reset();
}

void TestFileList::rowsAreNumberedAndStartFixed()
{
    FakeSystem system;
    Dropvane window;
    const FileList list(window);

    // The header alone: its seven widgets and the header spacer.
    QCOMPARE(list.grid->count(), 8);
    QCOMPARE(qobject_cast<QLabel *>(list.widget(0, 1))->text(), QString("File Name"));
    QCOMPARE(qobject_cast<QLabel *>(list.widget(0, 2))->text(), QString("Type"));
    QCOMPARE(list.check(0, 0)->text(), QString());
    QCOMPARE(list.check(0, 3)->text() + list.check(0, 4)->text() + list.check(0, 5)->text() +
                 list.check(0, 6)->text(),
             QString("DisFunVecTen"));

    // A header switch changed before rows come does not change their start.
    list.check(0, 3)->setChecked(false);
    list.check(0, 5)->setChecked(true);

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
    QCOMPARE(list.checks(0), QString("11111"));
    QCOMPARE(list.checks(3), QString("11111"));
    QCOMPARE(list.checks(4), QString("11111"));
    QCOMPARE(list.checks(5), QString("00000"));
    QCOMPARE(list.checks(6), QString("00000"));
    QCOMPARE(list.check(1, 0)->text(), QString());
    QCOMPARE(list.check(2, 6)->text(), QString("Ten"));

    // Each button leads to its own grid row: the dialog starts in that row's folder.
    system.fileDialogs.answers.enqueue(QString());
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.last().directory,
             QFileInfo("relative/notes.txt").absolutePath() + "/");
    system.fileDialogs.answers.enqueue(QString());
    QTest::mouseClick(list.button(5), Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.last().selectedFilter, filters.last());
    // The placeholder's dialog starts in the folder of the last file added: here
    // "browse..", a file row whose relative name lies in the current folder.
    QCOMPARE(system.fileDialogs.requests.last().directory, QDir::currentPath() + "/");
}

void TestFileList::placeholderRowIsReplaced()
{
    FakeSystem system;
    Dropvane window;
    const FileList list(window);

    window.addFileRow(file("a.png"));
    window.addFileRow("Browse..");
    QCOMPARE(list.rowsWithWidgets(), 3);
    const QPointer<QPushButton> oldPlaceholder = list.button(2);

    window.addFileRow(file("b.txt"));
    // The placeholder's grid row went to the new file; no placeholder until asked again.
    QCOMPARE(list.rowsWithWidgets(), 3);
    QCOMPARE(list.names(), QStringList({"a.png", "b.txt"}));
    list.verifyNumbering();
    QVERIFY(oldPlaceholder && oldPlaceholder->isHidden()); // left the grid, deleted later
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!oldPlaceholder);

    window.addFileRow("Browse..");
    QCOMPARE(list.names(), QStringList({"a.png", "b.txt", "Browse.."}));
    list.verifyNumbering();
}

void TestFileList::headerSwitchesAndIncludeBoxes()
{
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const FileList list(window);
    for (const char *name : {"a.png", "b.txt", "c.sca"})
        window.addFileRow(file(name));
    window.addFileRow("Browse..");
    settle(window);

    // Clearing a row's include box disables the rest of that row only.
    QTest::mouseClick(list.check(2, 0), Qt::LeftButton);
    QCOMPARE(list.enabledRows(), QString("1011"));
    QVERIFY(list.check(2, 0)->isEnabled());
    QVERIFY(!list.type(2)->isEnabled() && !list.check(2, 3)->isEnabled());

    // The category switches reach every row, disabled and placeholder rows too.
    QTest::mouseClick(list.check(0, 5), Qt::LeftButton);
    QCOMPARE(list.checks(5), QString("1111"));
    QTest::mouseClick(list.check(0, 3), Qt::LeftButton);
    QCOMPARE(list.checks(3), QString("0000"));
    QCOMPARE(list.checks(4), QString("1111"));

    // The include switch sets every box but leaves the rows' enabled state alone...
    QTest::mouseClick(list.check(0, 0), Qt::LeftButton);
    QCOMPARE(list.checks(0), QString("0000"));
    QCOMPARE(list.enabledRows(), QString("1011"));
    QVERIFY(!list.check(0, 0)->isChecked());
    // ...until any include box is clicked, which brings every row in line.
    QTest::mouseClick(list.check(1, 0), Qt::LeftButton);
    QCOMPARE(list.checks(0), QString("1000"));
    QCOMPARE(list.enabledRows(), QString("1000"));
    QTest::mouseClick(list.check(0, 0), Qt::LeftButton);
    QCOMPARE(list.checks(0), QString("1111"));
    QCOMPARE(list.enabledRows(), QString("1000"));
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

    FakeSystem system;
    Dropvane window;
    window.show();
    const FileList list(window);
    QCOMPARE(list.pages->currentIndex(), 0);

    QString expectedLastDir;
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
    FakeSystem system;
    Dropvane window;
    const FileList list(window);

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

void TestFileList::mappedDrivesAreTranslatedOnDrop()
{
    FakeSystem system;
    // Any prefix stands in for a drive letter here; the mapping is what counts.
    system.drives.drives.insert(m_files->path() + "/sub", "\\\\srv\\proj");
    Dropvane window;
    const FileList list(window);

    drop(window, {url("sub/e.scb"), url("a.png")});
    QCOMPARE(list.names(), QStringList({"e.scb", "a.png", "Browse.."}));
    // The network path is what the row's file is: its dialog starts in that folder.
    system.fileDialogs.answers.enqueue(QString());
    QTest::mouseClick(list.button(1), Qt::LeftButton);
    // (Where the platform has no network paths, the file system folds the "//".)
    QCOMPARE(system.fileDialogs.requests.last().directory,
             QFileInfo("//srv/proj/e.scb").absolutePath() + "/");
    QVERIFY(!system.fileDialogs.requests.last().directory.contains(m_files->path()));
}

void TestFileList::browsingFromThePlaceholderAddsARow()
{
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const FileList list(window);
    window.addFileRow("Browse..");
    settle(window);

    system.fileDialogs.answers.enqueue(file("sub/e.scb"));
    const QPointer<QPushButton> placeholder = list.button(1);
    // The clicked button is replaced from within its own click.
    QTest::mouseClick(placeholder, Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.size(), 1);
    const OpenFileRequest request = system.fileDialogs.requests.first();
    QCOMPARE(request.caption, QString("Select File to Open.."));
    QCOMPARE(request.directory, QCoreApplication::applicationDirPath() + "/");
    QCOMPARE(request.filter, filters.join(";;"));
    QCOMPARE(request.selectedFilter, filters.last());
    QCOMPARE(request.parent, &window);

    QCOMPARE(list.names(), QStringList({"e.scb", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Scene", "Other"}));
    list.verifyNumbering();
    QTRY_VERIFY(!placeholder);
    settle(window);

    // The next browse starts in the folder of the file just added.
    system.fileDialogs.answers.enqueue(file("d.unknown"));
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.last().directory, m_files->path() + "/sub/");
    settle(window);
    QCOMPARE(list.names(), QStringList({"e.scb", "d.unknown", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Scene", "Image", "Other"}));
}

void TestFileList::browsingFromAFileRowReplacesItsFile()
{
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const FileList list(window);
    window.addFileRow(file("sub/e.scb"));
    window.addFileRow(file("a.png"));
    window.addFileRow("Browse..");
    settle(window);
    list.type(1)->setCurrentIndex(1); // the user says it is text
    QTest::mouseClick(list.check(1, 5), Qt::LeftButton);

    system.fileDialogs.answers.enqueue(file("d.unknown"));
    QTest::mouseClick(list.button(1), Qt::LeftButton);
    const OpenFileRequest request = system.fileDialogs.requests.last();
    QCOMPARE(request.directory, m_files->path() + "/sub/");
    QCOMPARE(request.selectedFilter, filters.at(1));

    // An undeclared type falls back to the last type here; the switches stay.
    QCOMPARE(list.names(), QStringList({"d.unknown", "a.png", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Other", "Image", "Other"}));
    QCOMPARE(list.checks(5), QString("100"));
    list.verifyNumbering();

    // Same row, same mapping: it now starts in the new file's folder. The
    // placeholder still starts where the last added file was.
    system.fileDialogs.answers.enqueue(file("c.sca"));
    QTest::mouseClick(list.button(1), Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.last().directory, m_files->path() + "/");
    QCOMPARE(system.fileDialogs.requests.last().selectedFilter, filters.last());
    QCOMPARE(list.types(), QStringList({"Scene", "Image", "Other"}));
    QTest::mouseClick(list.button(3), Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.last().directory, m_files->path() + "/");
}

void TestFileList::cancelledBrowsingChangesNothing()
{
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const FileList list(window);
    window.addFileRow(file("a.png"));
    window.addFileRow("Browse..");
    settle(window);

    QTest::mouseClick(list.button(1), Qt::LeftButton);
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.size(), 2);
    QCOMPARE(list.names(), QStringList({"a.png", "Browse.."}));
    QCOMPARE(list.types(), QStringList({"Image", "Other"}));
    QCOMPARE(list.grid->count(), 7 * 3 + 1);
}

void TestFileList::noFileTypes()
{
    m_environment->useSettings("<R><EXE name=\"Keldra\"/></R>");
    FakeSystem system;
    Dropvane window;
    window.show();
    const FileList list(window);
    window.addFileRow(file("a.png"));
    window.addFileRow("Browse..");
    settle(window);

    QCOMPARE(list.type(1)->count(), 0);
    QCOMPARE(list.type(2)->currentIndex(), -1);
    system.fileDialogs.answers.enqueue(file("b.txt"));
    QTest::mouseClick(list.button(2), Qt::LeftButton);
    QCOMPARE(system.fileDialogs.requests.last().filter, QString());
    QCOMPARE(system.fileDialogs.requests.last().selectedFilter, QString());
    QCOMPARE(list.names(), QStringList({"a.png", "b.txt", "Browse.."}));
}

void TestFileList::longListsScroll()
{
    FakeSystem system;
    Dropvane window;
    const FileList list(window);
    window.showFileListPage();
    for (int i = 0; i < 500; ++i)
        window.addFileRow(file(QString("f%1.txt").arg(i)));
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

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
