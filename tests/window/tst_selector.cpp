#include "Dropvane.h"
#include "FakeSystem.h"
#include "Platform.h"
#include "TestEnvironment.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The selector rows of a window, as a user sees them.
struct Selector
{
    explicit Selector(Dropvane &window)
        : grid(window.findChild<QGridLayout *>("MF_QGL_ExeLists")),
          ok(window.findChild<QPushButton *>("BF_QPB_AcceptButton"))
    {}

    int rows() const { return grid->count() / 3; }
    QRadioButton *radio(int row) const { return widget<QRadioButton>(row, 0); }
    QComboBox *combo(int row) const { return widget<QComboBox>(row, 1); }
    QPushButton *remove(int row) const { return widget<QPushButton>(row, 2); }

    QStringList items(int row) const
    {
        QStringList texts;
        for (int i = 0; i < combo(row)->count(); ++i)
            texts.append(combo(row)->itemText(i));
        return texts;
    }

    QList<int> enabledRows() const
    {
        QList<int> enabled;
        for (int row = 0; row < rows(); ++row) {
            // The combo box and the remove button go together.
            if (combo(row)->isEnabled() != remove(row)->isEnabled())
                return {-1};
            if (combo(row)->isEnabled())
                enabled.append(row);
        }
        return enabled;
    }

    void select(int row) const { QTest::mouseClick(radio(row), Qt::LeftButton); }

    // Chooses an item from the open list, as a user does with the keyboard.
    void choose(int row, const QString &text) const
    {
        QComboBox *box = combo(row);
        box->showPopup();
        QAbstractItemView *view = box->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(box->model()->index(box->findText(text), 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    }

    template <typename T> T *widget(int row, int column) const
    {
        QLayoutItem *item = grid->itemAtPosition(row, column);
        return item ? qobject_cast<T *>(item->widget()) : nullptr;
    }

    QGridLayout *grid;
    QPushButton *ok;
};

QByteArray recentXml(const QList<QPair<QString, QString>> &entries)
{
    QByteArray xml = "<DVN><EXE>";
    for (const auto &entry : entries)
        xml +=
            "<ENTRY name=\"" + entry.first.toUtf8() + "\" file=\"" + entry.second.toUtf8() + "\"/>";
    return xml + "</EXE></DVN>";
}

} // namespace

class TestSelector : public QObject
{
    Q_OBJECT

private slots:
    void oneRowPerProfileWithOnlyTheFirstUsable();
    void selectingARowMovesUsabilityAndOk();
    void labelsPastNinetyNineLeadBackToTheirRows();
    void browsingAddsTheExecutableInFront();
    void browsingMakesARelativeAnswerAbsolute();
    void cancelledBrowsingKeepsBrowse();
    void browsingAnAlreadyListedExecutableAddsNothing();
    void choosingAListedExecutableSavesNothing();
    void removeTakesTheShownExecutableOut();
    void restartShowsTheRememberedNewestFirst();
    void entriesOfUnknownRowsStayStored();
    void rowsSharedByTwoLabels();
    void damagedFilesNeverStopTheWindow_data();
    void damagedFilesNeverStopTheWindow();
};

void TestSelector::oneRowPerProfileWithOnlyTheFirstUsable()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra", "Second.One", ""});
    FakeSystem system;
    Dropvane window;
    const Selector selector(window);

    QCOMPARE(selector.rows(), 3);
    QCOMPARE(selector.radio(0)->text(), QString("01.Keldra"));
    QCOMPARE(selector.radio(1)->text(), QString("02.Second.One"));
    QCOMPARE(selector.radio(2)->text(), QString("03."));
    QVERIFY(selector.radio(0)->isChecked());
    QCOMPARE(selector.enabledRows(), QList<int>{0});
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(selector.items(row), QStringList{"Browse.."});
        QVERIFY(selector.radio(row)->isEnabled());
        QVERIFY(!selector.remove(row)->icon().isNull());
    }
    // Nothing to start yet.
    QVERIFY(!selector.ok->isEnabled());
}

void TestSelector::selectingARowMovesUsabilityAndOk()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra", "Second", "Third"});
    environment.writeRecent(recentXml({{"03.Third", "/opt/third"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);
    QVERIFY(!selector.ok->isEnabled());

    selector.select(2);
    QVERIFY(selector.radio(2)->isChecked());
    QVERIFY(!selector.radio(0)->isChecked());
    QCOMPARE(selector.enabledRows(), QList<int>{2});
    QVERIFY(selector.ok->isEnabled());

    selector.select(1);
    QCOMPARE(selector.enabledRows(), QList<int>{1});
    QVERIFY(!selector.ok->isEnabled());

    // Clicking the checked row again changes nothing.
    selector.select(1);
    QCOMPARE(selector.enabledRows(), QList<int>{1});
    QVERIFY(system.messageBoxes.shown.isEmpty());
}

void TestSelector::labelsPastNinetyNineLeadBackToTheirRows()
{
    TestEnvironment environment;
    QStringList names;
    for (int i = 0; i < 120; ++i)
        names.append(QString("P%1").arg(i));
    environment.useProfiles(names);
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);

    QCOMPARE(selector.rows(), 120);
    QCOMPARE(selector.radio(98)->text(), QString("99.P98"));
    QCOMPARE(selector.radio(99)->text(), QString("100.P99"));
    QCOMPARE(selector.radio(119)->text(), QString("120.P119"));
    for (int row : {99, 119, 9}) {
        selector.select(row);
        QCOMPARE(selector.enabledRows(), QList<int>{row});
    }
}

void TestSelector::browsingAddsTheExecutableInFront()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra", "Other"});
    environment.writeRecent(recentXml({{"02.Other", "/opt/old"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);

    selector.select(1);
    system.fileDialogs.answers.enqueue("/opt/new tool");
    selector.choose(1, "Browse..");

    QCOMPARE(system.fileDialogs.requests.size(), 1);
    const OpenFileRequest &request = system.fileDialogs.requests.first();
    QCOMPARE(request.caption, QString("Please select Keldra Executable.."));
    QCOMPARE(request.directory, QCoreApplication::applicationDirPath());
    QCOMPARE(request.filter, Platform::executableFileFilter());
    QCOMPARE(request.parent, &window);

    QCOMPARE(selector.items(1), QStringList({"/opt/new tool", "/opt/old", "Browse.."}));
    QCOMPARE(selector.combo(1)->currentIndex(), 0);
    QVERIFY(selector.ok->isEnabled());
    QCOMPARE(environment.readRecent(),
             QByteArray("<DVN>\n"
                        "    <EXE>\n"
                        "        <ENTRY name=\"02.Other\" file=\"/opt/new tool\"/>\n"
                        "        <ENTRY name=\"02.Other\" file=\"/opt/old\"/>\n"
                        "    </EXE>\n"
                        "</DVN>\n"));
}

void TestSelector::browsingMakesARelativeAnswerAbsolute()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);

    system.fileDialogs.answers.enqueue("tools/k");
    selector.choose(0, "Browse..");
    const QString absolute = QDir::current().absoluteFilePath("tools/k");
    QCOMPARE(selector.items(0), QStringList({absolute, "Browse.."}));
    QVERIFY(environment.readRecent().contains(absolute.toUtf8()));
}

void TestSelector::cancelledBrowsingKeepsBrowse()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    environment.writeRecent(recentXml({{"01.Keldra", "/opt/k"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);
    QVERIFY(selector.ok->isEnabled());
    const QByteArray before = environment.readRecent();

    selector.choose(0, "Browse..");
    QCOMPARE(system.fileDialogs.requests.size(), 1);
    QCOMPARE(selector.combo(0)->currentText(), QString("Browse.."));
    QCOMPARE(selector.items(0), QStringList({"/opt/k", "Browse.."}));
    QVERIFY(!selector.ok->isEnabled());
    QCOMPARE(environment.readRecent(), before);
}

void TestSelector::browsingAnAlreadyListedExecutableAddsNothing()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    environment.writeRecent(recentXml({{"01.Keldra", "/opt/a"}, {"01.Keldra", "/opt/b"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);
    const QByteArray before = environment.readRecent();

    system.fileDialogs.answers.enqueue("/opt/b");
    selector.choose(0, "Browse..");
    QCOMPARE(selector.items(0), QStringList({"/opt/a", "/opt/b", "Browse.."}));
    QCOMPARE(selector.combo(0)->currentText(), QString("Browse.."));
    QVERIFY(!selector.ok->isEnabled());
    QCOMPARE(environment.readRecent(), before);
}

void TestSelector::choosingAListedExecutableSavesNothing()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    environment.writeRecent(recentXml({{"01.Keldra", "/opt/a"}, {"01.Keldra", "/opt/b"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);
    const QByteArray before = environment.readRecent();

    selector.choose(0, "Browse..");
    selector.choose(0, "/opt/b");
    QCOMPARE(selector.combo(0)->currentText(), QString("/opt/b"));
    QVERIFY(selector.ok->isEnabled());
    QCOMPARE(selector.items(0), QStringList({"/opt/a", "/opt/b", "Browse.."}));
    QCOMPARE(environment.readRecent(), before);
}

void TestSelector::removeTakesTheShownExecutableOut()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    environment.writeRecent(recentXml({{"01.Keldra", "/opt/a"}, {"01.Keldra", "/opt/b"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);

    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList({"/opt/b", "Browse.."}));
    QCOMPARE(selector.combo(0)->currentText(), QString("/opt/b"));
    QVERIFY(selector.ok->isEnabled());
    QVERIFY(!environment.readRecent().contains("/opt/a"));
    QVERIFY(environment.readRecent().contains("/opt/b"));

    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList{"Browse.."});
    QVERIFY(!selector.ok->isEnabled());
    QCOMPARE(environment.readRecent(), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));

    // With the Browse item shown there is nothing to remove.
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList{"Browse.."});
}

void TestSelector::restartShowsTheRememberedNewestFirst()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra", "Other"});
    FakeSystem system;
    {
        Dropvane window;
        window.showFileListPage();
        window.show();
        const Selector selector(window);
        system.fileDialogs.answers.enqueue("/opt/first");
        selector.choose(0, "Browse..");
        system.fileDialogs.answers.enqueue("/opt/second");
        selector.choose(0, "Browse..");
        selector.select(1);
        system.fileDialogs.answers.enqueue("/opt/other");
        selector.choose(1, "Browse..");
    }

    Dropvane restarted;
    const Selector selector(restarted);
    QCOMPARE(selector.items(0), QStringList({"/opt/second", "/opt/first", "Browse.."}));
    QCOMPARE(selector.combo(0)->currentText(), QString("/opt/second"));
    // Disabled rows are filled too.
    QCOMPARE(selector.items(1), QStringList({"/opt/other", "Browse.."}));
    QCOMPARE(selector.combo(1)->currentText(), QString("/opt/other"));
    QVERIFY(selector.ok->isEnabled());
}

void TestSelector::entriesOfUnknownRowsStayStored()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    environment.writeRecent(recentXml({{"07.Gone", "/opt/gone"},
                                       {"", "/opt/nameless"},
                                       {"x.Odd", "/opt/odd"},
                                       {"01.Keldra", "/opt/k"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);
    QCOMPARE(selector.items(0), QStringList({"/opt/k", "Browse.."}));

    system.fileDialogs.answers.enqueue("/opt/new");
    selector.choose(0, "Browse..");
    const QByteArray saved = environment.readRecent();
    for (const char *kept : {"/opt/gone", "/opt/nameless", "/opt/odd", "/opt/k", "/opt/new"})
        QVERIFY2(saved.contains(kept), kept);
}

void TestSelector::rowsSharedByTwoLabels()
{
    // The profile was renamed since these entries were stored.
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    environment.writeRecent(recentXml({{"01.Old", "/opt/old"}, {"01.Keldra", "/opt/k"}}));
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);

    // The later label in ascending order fills in front.
    QCOMPARE(selector.items(0), QStringList({"/opt/old", "/opt/k", "Browse.."}));

    // Removing the shown path takes it out of the label it came from.
    QTest::mouseClick(selector.remove(0), Qt::LeftButton);
    QCOMPARE(selector.items(0), QStringList({"/opt/k", "Browse.."}));
    QByteArray saved = environment.readRecent();
    QVERIFY(!saved.contains("/opt/old"));
    QVERIFY(saved.contains("name=\"01.Keldra\" file=\"/opt/k\""));

    // Choosing an entry of the old label keeps it under the current one too.
    environment.writeRecent(recentXml({{"01.Old", "/opt/old"}, {"01.Keldra", "/opt/k"}}));
    Dropvane again;
    const Selector second(again);
    again.showFileListPage();
    again.show();
    second.choose(0, "/opt/old");
    saved = environment.readRecent();
    QVERIFY(saved.contains("name=\"01.Keldra\" file=\"/opt/old\""));
    QVERIFY(saved.contains("name=\"01.Old\" file=\"/opt/old\""));
}

void TestSelector::damagedFilesNeverStopTheWindow_data()
{
    QTest::addColumn<QByteArray>("settings"); // "dir": a folder in the file's place
    QTest::addColumn<QByteArray>("recent");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("executables"); // of the first row
    QTest::addColumn<QString>("warning");         // title of the warning shown, if any

    const QByteArray goodSettings = R"(<R><EXE name="Keldra"/><EXE name="Other"/></R>)";
    const QByteArray goodRecent =
        R"(<DVN><EXE><ENTRY name="01.Keldra" file="/opt/k"/></EXE></DVN>)";
    QByteArray deep = R"(<R><EXE name="Keldra"/>)";
    for (int i = 0; i < 50000; ++i)
        deep += "<X>";
    deep += R"(<EXE name="Deep"/>)";
    const QByteArray binary("\x00\x01\xff\xfe<<&&\x00", 9);

    const QString cannotOpen = "Can't Open Setting XML file";
    const QString damaged = "Damaged Setting XML file";
    QTest::newRow("settings unreadable")
        << QByteArray("dir") << goodRecent << QStringList() << QStringList() << cannotOpen;
    QTest::newRow("settings empty")
        << QByteArray() << goodRecent << QStringList() << QStringList() << damaged;
    QTest::newRow("settings binary")
        << binary << goodRecent << QStringList() << QStringList() << damaged;
    QTest::newRow("settings truncated")
        << QByteArray(R"(<R><EXE name="Keldra"/><EXE name="Oth)") << goodRecent
        << QStringList{"01.Keldra"} << QStringList{"/opt/k", "Browse.."} << damaged;
    QTest::newRow("settings deeply nested") << deep << goodRecent << QStringList{"01.Keldra"}
                                            << QStringList{"/opt/k", "Browse.."} << damaged;
    QTest::newRow("recent unreadable")
        << goodSettings << QByteArray("dir") << QStringList{"01.Keldra", "02.Other"}
        << QStringList{"Browse.."} << QString();
    QTest::newRow("recent empty") << goodSettings << QByteArray()
                                  << QStringList{"01.Keldra", "02.Other"} << QStringList{"Browse.."}
                                  << QString();
    QTest::newRow("recent binary") << goodSettings << binary << QStringList{"01.Keldra", "02.Other"}
                                   << QStringList{"Browse.."} << QString();
    QTest::newRow("recent truncated")
        << goodSettings
        << QByteArray(R"(<DVN><EXE><ENTRY name="01.Keldra" file="/opt/k"/><ENTRY name="01.K)")
        << QStringList{"01.Keldra", "02.Other"} << QStringList{"/opt/k", "Browse.."} << QString();
}

void TestSelector::damagedFilesNeverStopTheWindow()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, recent);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, executables);
    QFETCH(QString, warning);

    TestEnvironment environment;
    environment.useSettings(settings);
    if (settings == "dir") {
        const QString path = qEnvironmentVariable("DROPVANE_SETTINGS");
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
    }
    if (recent == "dir")
        QVERIFY(QDir().mkpath(environment.recentFile()));
    else
        environment.writeRecent(recent);
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    window.show();
    const Selector selector(window);

    QStringList titles;
    for (const ShownMessage &message : system.messageBoxes.shown)
        titles.append(message.title);
    QCOMPARE(titles, warning.isEmpty() ? QStringList() : QStringList{warning});
    QStringList shown;
    for (int row = 0; row < selector.rows(); ++row)
        shown.append(selector.radio(row)->text());
    QCOMPARE(shown, labels);
    if (!labels.isEmpty()) {
        QCOMPARE(selector.items(0), executables);
        // Browsing still works; a store that cannot be written is passed over.
        system.fileDialogs.answers.enqueue("/opt/new");
        selector.choose(0, "Browse..");
        QCOMPARE(selector.combo(0)->currentText(), QString("/opt/new"));
        QVERIFY(selector.ok->isEnabled());
    }
}

QTEST_MAIN(TestSelector)
#include "tst_selector.moc"
