/*
 * Checks how stored recent executables are matched to the rows of a profile list, which item a
 * row's box then shows, and what the selector holds after a change was saved or could not be. The
 * first two tests run from tables: a row sets inputs and the expected result, and the method of
 * the same name compares them with what the function under test returns. The last test fills in
 * the outcome of a save by hand, so success and failure can both be played through without writing
 * a settings file.
 */
#include "recent/RecentRows.h"
#include "recent/SelectorBoxes.h"

#include <QDir>

#include <QTest>

using Recent = QMap<QString, QStringList>;

// Qt Test calls a slot with the _data suffix before its namesake and then runs the namesake once
// per row, so the two names must stay in step.
class TestRecentRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheProfileName_data();
    void rowsFollowTheProfileName();
    void theItemEachBoxShows_data();
    void theItemEachBoxShows();
    void aChangeThatCannotBeSavedStaysUntilTheEnd();
};

void TestRecentRows::rowsFollowTheProfileName_data()
{
    QTest::addColumn<Recent>("recent");
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QStringList>("rows"); // each row's executables, as its box lists them

    const Recent written{{"01.Collect", {"/opt/collect"}}, {"02.Arguments", {"/opt/args"}}};
    QTest::newRow("as written") << written << QStringList{"Collect", "Arguments"}
                                << QStringList{"/opt/collect", "/opt/args"};
    // Keys count from 01 while rows count from 0. Collect now sits in row 1, whose number would be
    // 02, yet it still gets 01.Collect: a matching name goes before the number.
    QTest::newRow("a profile inserted at the top")
        << written << QStringList{"Viewer", "Collect", "Arguments"}
        << QStringList{"", "/opt/collect", "/opt/args"};
    QTest::newRow("profiles reordered") << written << QStringList{"Arguments", "Collect"}
                                        << QStringList{"/opt/args", "/opt/collect"};
    // No profile is called Collect any more, so 01.Collect falls back to its number and fills row
    // 0, now Gather.
    QTest::newRow("a profile renamed keeps its executables")
        << written << QStringList{"Gather", "Arguments"}
        << QStringList{"/opt/collect", "/opt/args"};
    // Arguments moves up to row 0, the place 01.Collect points to, but it has a key of its own
    // name and so takes nothing from the orphaned one.
    QTest::newRow("a profile removed: its executables go nowhere")
        << written << QStringList{"Arguments"} << QStringList{"/opt/args"};
    QTest::newRow("a name twice: the one at the key's number")
        << Recent{{"02.Same", {"/opt/second"}}} << QStringList{"Same", "Same"}
        << QStringList{"", "/opt/second"};
    // Number 05 lies past the three rows, so it cannot choose between the two rows named Same; row
    // 1 is the first of them.
    QTest::newRow("a name twice, neither at the key's number: the first")
        << Recent{{"05.Same", {"/opt/x"}}} << QStringList{"Other", "Same", "Same"}
        << QStringList{"", "/opt/x", ""};
    QTest::newRow("several keys of one name: the higher number shows first")
        << Recent{{"01.Collect", {"/opt/older"}}, {"03.Collect", {"/opt/newer", "/opt/b"}}}
        << QStringList{"Collect"} << QStringList{"/opt/newer /opt/b /opt/older"};
    QTest::newRow("a key without a dot or a number fills nothing")
        << Recent{{"Collect", {"/opt/a"}}, {"xx.Nobody", {"/opt/b"}}} << QStringList{"Collect"}
        << QStringList{""};

    // Two settings files in turn, each leaving keys of its own.
    const Recent both{{"01.Viewer", {"/opt/viewer"}},
                      {"02.Collect", {"/opt/collect"}},
                      {"01.Collect", {"/opt/collect-y"}},
                      {"02.Arguments", {"/opt/args"}}};
    QTest::newRow("two settings files: the first")
        << both << QStringList{"Viewer", "Collect"}
        << QStringList{"/opt/viewer", "/opt/collect /opt/collect-y"};
    // 01.Viewer has no profile here and its number points to Collect's row, but Collect has keys
    // of its own, so /opt/viewer must not appear there.
    QTest::newRow("two settings files: the second")
        << both << QStringList{"Collect", "Arguments"}
        << QStringList{"/opt/collect /opt/collect-y", "/opt/args"};
}

void TestRecentRows::rowsFollowTheProfileName()
{
    // The alias is needed here: the comma in QMap<QString, QStringList> would split the macro's
    // arguments.
    QFETCH(Recent, recent);
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, rows);

    QStringList offered;
    // Joining turns a row into one string, so a wrong order fails as well as a wrong item; a row
    // without executables gives an empty string.
    for (int row = 0; row < profiles.size(); ++row)
        offered.append(recentExecutablesOfRow(recent, row, profiles).join(' '));
    QCOMPARE(offered, rows);
}

void TestRecentRows::theItemEachBoxShows_data()
{
    QTest::addColumn<QStringList>("executables"); // the row's, newest first
    QTest::addColumn<QString>("shown");           // before the store changed
    QTest::addColumn<QString>("wanted");          // the current row's; empty: none
    QTest::addColumn<int>("position");            // the current row's; -1: none
    QTest::addColumn<int>("index");               // Browse.. comes after the executables

    const QStringList two{"/opt/a", "/opt/b"};
    QTest::newRow("the one shown stays") << two << "/opt/b" << QString() << -1 << 1;
    QTest::newRow("the one shown is gone: the newest") << two << "/opt/x" << QString() << -1 << 0;
    QTest::newRow("another row that showed Browse..: its newest")
        << two << "Browse.." << QString() << -1 << 0;
    QTest::newRow("no executables: Browse..") << QStringList() << "/opt/a" << QString() << -1 << 0;
    QTest::newRow("the current row: the one added") << two << "/opt/a"
                                                    << "/opt/b" << -1 << 1;
    QTest::newRow("the current row: Browse.. asked for") << two << "/opt/a"
                                                         << "Browse.." << -1 << 2;
    // The place decides once the name is not found: position 1 gives index 1, where the row
    // without a position above fell back to 0.
    QTest::newRow("the current row: the one asked for is gone, the place kept")
        << two << "/opt/x"
        << "/opt/x" << 1 << 1;
    // Position 5 is cut to 1, the size of the list, which is where Browse.. stands.
    QTest::newRow("the current row: a place past the end is Browse..")
        << QStringList{"/opt/a"} << "/opt/x"
        << "/opt/x" << 5 << 1;
}

void TestRecentRows::theItemEachBoxShows()
{
    QFETCH(QStringList, executables);
    QFETCH(QString, shown);
    QFETCH(QString, wanted);
    QFETCH(int, position);
    QFETCH(int, index);

    QCOMPARE(shownItemIndex(executables, shown, wanted, position), index);
    QCOMPARE(namesExecutable(shown), shown != "Browse..");
    QCOMPARE(executableOfItem(shown), shown == "Browse.." ? QString() : shown);
}

void TestRecentRows::aChangeThatCannotBeSavedStaysUntilTheEnd()
{
    const Recent before{{"01.A", {"/opt/a", "/opt/b"}}};
    const QStringList shown{"/opt/a", "/opt/b", "Browse.."};
    const RecentChange add{RecentChange::Add, "01.A", "/opt/new", 0};
    const RecentChange remove{RecentChange::Remove, "01.A", "/opt/a", 0};

    // Saved: what the file holds now, which another instance may have added to.
    RecentExecutablesUpdate saved;
    saved.saved = true;
    // The saved map holds 02.B, which the map before the change lacks, so the result must come
    // from the save and not from adding to the old map.
    saved.recent = Recent{{"01.A", {"/opt/new", "/opt/a", "/opt/b"}}, {"02.B", {"/opt/c"}}};
    SelectorChange after = selectorAfterChange(before, add, saved, "/u/.dvn//Recent.xml", shown, 0);
    QCOMPARE(after.recent, saved.recent);
    QCOMPARE(after.wanted, QString("/opt/new"));
    QCOMPARE(after.position, -1);
    QCOMPARE(after.failure, QString());

    // Not saved: the change is made to what the selector held, and the user told.
    RecentExecutablesUpdate failed;
    failed.error = "No space left on device";
    after = selectorAfterChange(before, add, failed, "/u/.dvn//Recent.xml", shown, 0);
    // With no saved map to go by, the new executable is put in front of the two in the old one.
    QCOMPARE(after.recent, (Recent{{"01.A", {"/opt/new", "/opt/a", "/opt/b"}}}));
    // The path went in with a doubled slash and must come out of the message cleaned, with the
    // platform's separators.
    QCOMPARE(after.failure,
             "The recent executables could not be saved to " +
                 QDir::toNativeSeparators("/u/.dvn/Recent.xml") +
                 " (No space left on device).\n\nThey stay listed until Dropvane closes, but "
                 "this change will not be remembered.");

    // A removal gives way to the item after the one removed, at its place.
    after = selectorAfterChange(before, remove, failed, "/u/.dvn/Recent.xml", shown, 0);
    QCOMPARE(after.recent, (Recent{{"01.A", {"/opt/b"}}}));
    QCOMPARE(after.wanted, QString("/opt/b"));
    QCOMPARE(after.position, 0);
    // Removing index 1 of the three shown items makes Browse.., which stood at index 2, move to
    // place 1.
    after = selectorAfterChange(before, {RecentChange::Remove, "01.A", "/opt/b", 0}, failed,
                                "/u/.dvn/Recent.xml", shown, 1);
    QCOMPARE(after.wanted, QString("Browse.."));
    QCOMPARE(after.position, 1);
}

QTEST_APPLESS_MAIN(TestRecentRows)
#include "tst_recentrows.moc"
