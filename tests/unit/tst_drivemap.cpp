#include "system/DriveMap.h"

#include <QTest>

// The mapped-drive table: how a path goes through it, and how it is made from
// the registry's values.
class TestDriveMap : public QObject
{
    Q_OBJECT

private slots:
    void translateDrivePath_data();
    void translateDrivePath();
    void driveMapFromValuePaths_data();
    void driveMapFromValuePaths();
};

void TestDriveMap::translateDrivePath_data()
{
    QTest::addColumn<DriveMap>("drives");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const DriveMap z{{"Z:", "\\\\srv\\proj"}};
    const DriveMap yz{{"Y:", "\\\\other\\share"}, {"Z:", "\\\\srv\\proj"}};

    QTest::newRow("no drives: unchanged, backslashes too") << DriveMap() << "Z:\\shots\\a.sca"
                                                           << "Z:\\shots\\a.sca";
    QTest::newRow("mapped drive becomes its network path") << z << "Z:/shots/a.sca"
                                                           << "//srv/proj/shots/a.sca";
    QTest::newRow("local drive unchanged") << z << "C:/data/b.sca"
                                           << "C:/data/b.sca";
    QTest::newRow("any backslash goes once a drive is mapped") << z << "C:\\data\\b.sca"
                                                               << "C:/data/b.sca";
    QTest::newRow("only the matching entry of two rewrites") << yz << "Z:/a/b"
                                                             << "//srv/proj/a/b";
    QTest::newRow("the drive letter is case-sensitive") << z << "z:/a"
                                                        << "z:/a";
    QTest::newRow("every occurrence is replaced") << z << "Z:/x/Z:/y"
                                                  << "//srv/proj/x///srv/proj/y";
    QTest::newRow("empty remote path drops the prefix") << DriveMap{{"Z:", ""}} << "Z:/a"
                                                        << "/a";
}

void TestDriveMap::translateDrivePath()
{
    QFETCH(DriveMap, drives);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QCOMPARE(::translateDrivePath(path, drives), expected);
}

void TestDriveMap::driveMapFromValuePaths_data()
{
    QTest::addColumn<QStringList>("valuePaths");
    QTest::addColumn<DriveMap>("expected");

    QTest::newRow("none") << QStringList() << DriveMap();
    QTest::newRow("two drives, other values ignored")
        << QStringList{"Y/RemotePath", "Y/UserName", "Z/ProviderName", "Z/RemotePath"}
        << DriveMap{{"Y:", "remote of Y"}, {"Z:", "remote of Z"}};
    QTest::newRow("value directly below the key names itself")
        << QStringList{"RemotePath"} << DriveMap{{"RemotePath:", "remote of RemotePath"}};
    QTest::newRow("deeper values count for their drive")
        << QStringList{"Z/Sub/RemotePath"} << DriveMap{{"Z:", "remote of Z"}};
    QTest::newRow("the name test is case-sensitive") << QStringList{"Z/remotepath"} << DriveMap();
}

void TestDriveMap::driveMapFromValuePaths()
{
    QFETCH(QStringList, valuePaths);
    QFETCH(DriveMap, expected);

    const DriveMap drives = ::driveMapFromValuePaths(
        valuePaths, [](const QString &drive) { return "remote of " + drive; });
    QCOMPARE(drives, expected);
}

QTEST_GUILESS_MAIN(TestDriveMap)
#include "tst_drivemap.moc"
