#include "recent/WindowState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestWindowState : public QObject
{
    Q_OBJECT

private slots:
    void rememberedPerSettingsFile();
    void damagedStateIsIgnored_data();
    void damagedStateIsIgnored();
    void profileRow_data();
    void profileRow();
};

void TestWindowState::rememberedPerSettingsFile()
{
    QTemporaryDir folder;
    const QString state = folder.filePath("state.ini");
    QString problem;
    // Nothing yet, and no complaint.
    QCOMPARE(WindowStateStore(state, "/a/Setting.xml").read(&problem).profileLabel, QString());
    QVERIFY(problem.isEmpty());

    WindowStateStore a(state, "/a/Setting.xml");
    a.rememberProfile("02.Viewer");
    a.rememberGeometry(QRect(40, 60, 700, 500));
    WindowStateStore(state, "/b/Setting.xml").rememberProfile("01.Other");

    const RememberedWindow forA = WindowStateStore(state, "/a/Setting.xml").read(&problem);
    QCOMPARE(forA.profileLabel, QString("02.Viewer"));
    QCOMPARE(forA.geometry, QRect(40, 60, 700, 500));
    const RememberedWindow forB = WindowStateStore(state, "/b//Setting.xml").read(&problem);
    QCOMPARE(forB.profileLabel, QString("01.Other"));
    QVERIFY(forB.geometry.isNull());
    QVERIFY(problem.isEmpty());
}

void TestWindowState::damagedStateIsIgnored_data()
{
    QTest::addColumn<QByteArray>("content"); // "folder": a folder in its place
    QTest::addColumn<bool>("said");

    QTest::newRow("a folder") << QByteArray("folder") << true;
    QTest::newRow("a geometry that is none")
        << QByteArray("[settings-KEY]\nprofile=01.A\ngeometry=nonsense\n") << true;
    QTest::newRow("an empty file") << QByteArray("") << false;
    QTest::newRow("garbage bytes") << QByteArray("\x00\xff\xfe[\x01=\x80\n\x00\x00", 10) << false;
    QTest::newRow("a truncated line")
        << QByteArray("[settings-KEY]\nprofile=01.A\ngeometry=@Rect(40 6") << true;
    QTest::newRow("a geometry of another type")
        << QByteArray("[settings-KEY]\nprofile=01.A\ngeometry=@Point(40 60)\n") << true;
    QTest::newRow("a profile label of another type")
        << QByteArray("[settings-KEY]\nprofile=@Rect(40 60 700 500)\n") << true;
}

void TestWindowState::damagedStateIsIgnored()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, said);

    QTemporaryDir folder;
    const QString state = folder.filePath("state.ini");
    // The group of the file's settings, as the store names it.
    WindowStateStore probe(folder.filePath("probe.ini"), "/a/Setting.xml");
    probe.rememberProfile("x");
    QFile probeFile(folder.filePath("probe.ini"));
    QVERIFY(probeFile.open(QIODevice::ReadOnly));
    const QByteArray group = probeFile.readLine().trimmed().mid(1).chopped(1);

    if (content == "folder") {
        QVERIFY(QDir().mkpath(state));
    } else {
        QFile file(state);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(content).replace("settings-KEY", group));
    }
    QString problem;
    const RememberedWindow remembered = WindowStateStore(state, "/a/Setting.xml").read(&problem);
    QCOMPARE(remembered.profileLabel, QString());
    QVERIFY(remembered.geometry.isNull());
    QCOMPARE(!problem.isEmpty(), said);
    if (said) {
        QVERIFY2(problem.startsWith("the remembered window state in " +
                                    QDir::toNativeSeparators(state) + " is ignored: "),
                 qPrintable(problem));
        QVERIFY(!problem.contains('\n'));
    }
}

void TestWindowState::profileRow_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<bool>("hosted");
    QTest::addColumn<int>("row");

    QTest::newRow("the remembered one") << "02.Viewer" << false << 1;
    QTest::newRow("none remembered: the first") << "" << false << 0;
    QTest::newRow("a label no row has now: the first") << "02.Gone" << false << 0;
    QTest::newRow("hosted mode: always the first") << "02.Viewer" << true << 0;
}

void TestWindowState::profileRow()
{
    QFETCH(QString, remembered);
    QFETCH(bool, hosted);
    QFETCH(int, row);

    QCOMPARE(rememberedProfileRow({"01.Keldra", "02.Viewer"}, remembered, hosted), row);
}

QTEST_GUILESS_MAIN(TestWindowState)
#include "tst_windowstate.moc"
