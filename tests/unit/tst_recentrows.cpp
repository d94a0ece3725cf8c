#include "recent/RecentRows.h"

#include <QTest>

using Recent = QMap<QString, QStringList>;

class TestRecentRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheProfileName_data();
    void rowsFollowTheProfileName();
};

void TestRecentRows::rowsFollowTheProfileName_data()
{
    QTest::addColumn<Recent>("recent");
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QStringList>("rows"); // each row's executables, as its box lists them

    const Recent written{{"01.Collect", {"/opt/collect"}}, {"02.Arguments", {"/opt/args"}}};
    QTest::newRow("as written") << written << QStringList{"Collect", "Arguments"}
                                << QStringList{"/opt/collect", "/opt/args"};
    QTest::newRow("a profile inserted at the top")
        << written << QStringList{"Viewer", "Collect", "Arguments"}
        << QStringList{"", "/opt/collect", "/opt/args"};
    QTest::newRow("profiles reordered") << written << QStringList{"Arguments", "Collect"}
                                        << QStringList{"/opt/args", "/opt/collect"};
    QTest::newRow("a profile renamed keeps its executables")
        << written << QStringList{"Gather", "Arguments"}
        << QStringList{"/opt/collect", "/opt/args"};
    QTest::newRow("a profile removed: its executables go nowhere")
        << written << QStringList{"Arguments"} << QStringList{"/opt/args"};
    QTest::newRow("a name twice: the one at the key's number")
        << Recent{{"02.Same", {"/opt/second"}}} << QStringList{"Same", "Same"}
        << QStringList{"", "/opt/second"};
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
    QTest::newRow("two settings files: the second")
        << both << QStringList{"Collect", "Arguments"}
        << QStringList{"/opt/collect /opt/collect-y", "/opt/args"};
}

void TestRecentRows::rowsFollowTheProfileName()
{
    QFETCH(Recent, recent);
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, rows);

    QStringList offered;
    for (int row = 0; row < profiles.size(); ++row)
        offered.append(recentExecutablesOfRow(recent, row, profiles).join(' '));
    QCOMPARE(offered, rows);
}

QTEST_APPLESS_MAIN(TestRecentRows)
#include "tst_recentrows.moc"
