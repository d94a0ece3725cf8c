/*
 * Checks helpers concerned with drive paths, profile labels, hosted mode, the user folder and
 * standard streams. Qt Test runs the private slots; one ending in _data builds a table, and the
 * slot of the same name without that ending runs once for each row, fetching its columns by name.
 * Two tests change state of the whole process, the USERPROFILE variable and the standard error
 * descriptor. They put it back before comparing results, because a failed QVERIFY or QCOMPARE
 * returns from the slot at once.
 */
#include "intake/DriveMap.h"
#include "recent/ProfileLabel.h"
#include "system/AppEnvironment.h"
#include "system/Platform.h"
#include "system/StandardStreams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void translateDrivePath_data();
    void translateDrivePath();
    void driveMapFromValuePaths_data();
    void driveMapFromValuePaths();
    void profileLabels_data();
    void profileLabels();
    void hostedModeNeedsTheExactName_data();
    void hostedModeNeedsTheExactName();
    void titleAndUserFolderReport();
    void userProfileFolder_data();
    void userProfileFolder();
    void ensureFolderCreatesParentsAndKeepsExisting();
    void ensureFolderTellsWhyItCannot_data();
    void ensureFolderTellsWhyItCannot();
    void standardOutputTellsWhyALineWasLost_data();
    void standardOutputTellsWhyALineWasLost();
    void closedStandardStreamsAreHeld();
};

void TestStartup::translateDrivePath_data()
{
    QTest::addColumn<DriveMap>("drives");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // In these literals four backslashes stand for two, so the remote path is \\srv\proj and turns
    // into //srv/proj in the results.
    const DriveMap z{{"Z:", "\\\\srv\\proj"}};
    const DriveMap yz{{"Y:", "\\\\other\\share"}, {"Z:", "\\\\srv\\proj"}};

    // With no drives the path comes back untouched; turning backslashes into slashes depends on
    // the map having an entry, not on the path.
    QTest::newRow("no drives: unchanged, backslashes too") << DriveMap() << "Z:\\shots\\a.sca"
                                                           << "Z:\\shots\\a.sca";
    QTest::newRow("mapped drive becomes its network path") << z << "Z:/shots/a.sca"
                                                           << "//srv/proj/shots/a.sca";
    QTest::newRow("local drive unchanged") << z << "C:/data/b.sca"
                                           << "C:/data/b.sca";
    // C: matches no entry here, yet the separators still change because the map is not empty.
    QTest::newRow("any backslash goes once a drive is mapped") << z << "C:\\data\\b.sca"
                                                               << "C:/data/b.sca";
    QTest::newRow("only the matching entry of two rewrites") << yz << "Z:/a/b"
                                                             << "//srv/proj/a/b";
    QTest::newRow("the drive letter is case-sensitive") << z << "z:/a"
                                                        << "z:/a";
    // Replacement isn't tied to the start of the path. The second Z: follows a slash and becomes
    // //srv/proj, which gives the three slashes in a row.
    QTest::newRow("every occurrence is replaced") << z << "Z:/x/Z:/y"
                                                  << "//srv/proj/x///srv/proj/y";
    QTest::newRow("empty remote path drops the prefix") << DriveMap{{"Z:", ""}} << "Z:/a"
                                                        << "/a";
}

void TestStartup::translateDrivePath()
{
    QFETCH(DriveMap, drives);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // The leading :: picks the free function; inside the class the plain name would find this
    // slot, which takes no arguments.
    QCOMPARE(::translateDrivePath(path, drives), expected);
}

void TestStartup::driveMapFromValuePaths_data()
{
    QTest::addColumn<QStringList>("valuePaths");
    QTest::addColumn<DriveMap>("expected");

    QTest::newRow("none") << QStringList() << DriveMap();
    // The last part of a value path must be RemotePath for it to count, and the first part plus a
    // colon becomes the drive: Y/RemotePath gives Y:.
    QTest::newRow("two drives, other values ignored")
        << QStringList{"Y/RemotePath", "Y/UserName", "Z/ProviderName", "Z/RemotePath"}
        << DriveMap{{"Y:", "remote of Y"}, {"Z:", "remote of Z"}};
    // Without a slash the first and last part are the same text, so the value's own name ends up
    // as the drive.
    QTest::newRow("value directly below the key names itself")
        << QStringList{"RemotePath"} << DriveMap{{"RemotePath:", "remote of RemotePath"}};
    QTest::newRow("deeper values count for their drive")
        << QStringList{"Z/Sub/RemotePath"} << DriveMap{{"Z:", "remote of Z"}};
    QTest::newRow("the name test is case-sensitive") << QStringList{"Z/remotepath"} << DriveMap();
}

void TestStartup::driveMapFromValuePaths()
{
    QFETCH(QStringList, valuePaths);
    QFETCH(DriveMap, expected);

    // The callback stands in for the lookup of the remote path. It receives the drive without its
    // colon, hence "remote of Z" beside the key Z:.
    const DriveMap drives = ::driveMapFromValuePaths(
        valuePaths, [](const QString &drive) { return "remote of " + drive; });
    QCOMPARE(drives, expected);
}

void TestStartup::profileLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    QTest::newRow("first") << 0 << "Keldra"
                           << "01.Keldra";
    QTest::newRow("second") << 1 << "Other"
                            << "02.Other";
    QTest::newRow("ninety-ninth") << 98 << "P"
                                  << "99.P";
    // Two digits are a minimum width, not a limit: index 99 is shown as 100 and isn't cut short.
    QTest::newRow("hundredth has three digits") << 99 << "P"
                                                << "100.P";
    QTest::newRow("dots in the name") << 4 << "a.b.c"
                                      << "05.a.b.c";
    QTest::newRow("empty name") << 2 << ""
                                << "03.";
    // Markers in a name must survive as text. Inserting the name first and then calling
    // QString::arg() again would replace them.
    QTest::newRow("placeholder-like name") << 0 << "%1 %2"
                                           << "01.%1 %2";
}

void TestStartup::profileLabels()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, label);

    QCOMPARE(profileLabel(index, name), label);
    // The label must lead back to its zero-based row whatever the name holds: "05.a.b.c" gives 4
    // despite the extra dots, and "03." gives 2 with no name at all.
    QCOMPARE(profileRowOfLabel(label), index);
}

void TestStartup::hostedModeNeedsTheExactName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("hosted");

    QTest::newRow("absent") << QStringList{"PATH", "HOME"} << false;
    QTest::newRow("present") << QStringList{"PATH", "KRT_APPLICATION"} << true;
    QTest::newRow("other case") << QStringList{"krt_application", "Krt_Application"} << false;
    // A name that merely begins with the expected one must not count, so a prefix test would fail
    // here.
    QTest::newRow("longer name") << QStringList{"KRT_APPLICATION_X"} << false;
}

void TestStartup::hostedModeNeedsTheExactName()
{
    QFETCH(QStringList, names);
    QFETCH(bool, hosted);

    QCOMPARE(isHostedMode(names), hosted);
}

void TestStartup::titleAndUserFolderReport()
{
    QCOMPARE(windowTitleText("0.3a", false), QString("Dropvane v0.3a[DM]"));
    QCOMPARE(windowTitleText("0.3a", true), QString("Dropvane v0.3a[AM]"));
    QCOMPARE(userFolderReport("/home/jo/.dvn/", "Permission denied"),
             QString("Can't Write : /home/jo/.dvn/\nPermission denied\n\nRecent executables and "
                     "session files cannot be saved."));
}

void TestStartup::userProfileFolder_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("expected");

    QTest::newRow("set") << QByteArray("/home/jo/profile") << true << "/home/jo/profile";
    QTest::newRow("unset falls back to home") << QByteArray() << false << QDir::homePath();
    // Differs from the row above in that the variable exists but is empty. On Windows qputenv()
    // with an empty value removes the variable, so there both rows test the same state.
    QTest::newRow("empty falls back to home") << QByteArray() << true << QDir::homePath();
}

void TestStartup::userProfileFolder()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, set);
    QFETCH(QString, expected);

    const QByteArray saved = qgetenv("USERPROFILE");
    // qgetenv() returns an empty array for an unset variable as well as an empty one, so this flag
    // is needed to restore the right state.
    const bool wasSet = qEnvironmentVariableIsSet("USERPROFILE");
    if (set)
        qputenv("USERPROFILE", value);
    else
        qunsetenv("USERPROFILE");
    const QString folder = ::userProfileFolder();
    if (wasSet)
        qputenv("USERPROFILE", saved);
    else
        qunsetenv("USERPROFILE");

    QCOMPARE(folder, expected);
    QCOMPARE(sessionFolderOf(folder), expected + "/.dvn/");
}

void TestStartup::ensureFolderCreatesParentsAndKeepsExisting()
{
    QTemporaryDir dir;
    const QString nested = dir.filePath("a/b/c/.dvn/");
    // An empty result means success; otherwise the text is the reason. None of the four nested
    // folders exists before this call.
    QCOMPARE(ensureFolder(nested), QString());
    QVERIFY(QFileInfo(nested).isDir());

    QFile kept(nested + "Recent.xml");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("<DVN/>");
    kept.close();
    // A second call on an existing folder must also succeed, and the file written above must keep
    // its contents.
    QCOMPARE(ensureFolder(nested), QString());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("<DVN/>"));
    // The write test leaves nothing behind.
    QCOMPARE(QDir(nested).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Recent.xml"});
}

void TestStartup::ensureFolderTellsWhyItCannot_data()
{
    QTest::addColumn<QString>("folder"); // below a file called "file"
    QTest::newRow("a file in its place") << "file";
    QTest::newRow("a file in a parent's place") << "file/.dvn/";
}

void TestStartup::ensureFolderTellsWhyItCannot()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString reason = ensureFolder(dir.filePath(folder));
    // Only the presence of a reason is checked, not its wording.
    QVERIFY(!reason.isEmpty());
    // The obstructing file must still be a file: making room for the folder by replacing it would
    // lose the user's data.
    QVERIFY(QFileInfo(dir.filePath("file")).isFile());
}

void TestStartup::standardOutputTellsWhyALineWasLost_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("error"); // empty: every line got out

#ifdef Q_OS_UNIX
    // Writes to /dev/full fail with ENOSPC. Short lines may sit in the stdio buffer first, so the
    // failure may not show until a flush.
    QTest::newRow("a full disk") << "/dev/full"
                                 << "w"
                                 << "No space left on device";
    // What standard output is once a closed one has been held (see below).
    QTest::newRow("a stream open for reading only") << "/dev/null"
                                                    << "r"
                                                    << "Bad file descriptor";
    QTest::newRow("a sound stream") << "/dev/null"
                                    << "w" << QString();
#else
    QSKIP("needs /dev/full");
#endif
}

void TestStartup::standardOutputTellsWhyALineWasLost()
{
    QFETCH(QString, file);
    QFETCH(QString, mode);
    QFETCH(QString, error);

    std::FILE *stream =
        std::fopen(QFile::encodeName(file).constData(), mode.toLatin1().constData());
    QVERIFY(stream);
    {
        // The inner block destroys both output objects before fclose(), so neither outlives the
        // stream it was given.
        const auto output = StandardOutput::onStream(stream);
        output->writeLine("open /data/a.sca");
        output->writeLine("open /data/b.sca");
        QCOMPARE(output->error(), error);
        // Lines already encoded, as --print writes them.
        const auto bytes = StandardOutput::onStream(stream);
        bytes->writeBytes("open /data/a.sca\nopen /data/b.sca\n");
        QCOMPARE(bytes->error(), error);
    }
    std::fclose(stream);
}

void TestStartup::closedStandardStreamsAreHeld()
{
#ifdef Q_OS_UNIX
    // Standard error stands for all three: the test's own log goes to output.
    const int saved = dup(STDERR_FILENO);
    // Checked before the close, so that standard error is given up only once there is a copy to
    // restore it from.
    QVERIFY(saved >= 0);
    // This frees the descriptor number. POSIX hands out the lowest free number on the next open,
    // which is how an ordinary file could end up as standard error.
    close(STDERR_FILENO);
    Platform::reopenClosedStandardStreams();
    // F_GETFD fails on a closed descriptor, so any other result shows that the number is occupied
    // again.
    const bool held = fcntl(STDERR_FILENO, F_GETFD) != -1;
    // A file opened now must not become standard error.
    QFile file(QDir::temp().filePath("dropvane-held-stream-probe"));
    const bool opened = file.open(QIODevice::WriteOnly);
    // Read while the file is open, since QFile gives -1 as the handle once it is closed.
    const int handle = file.handle();
    file.close();
    file.remove();
    // Cleared so that a value left by an earlier call can't pass for the result of write(); it is
    // saved right after, before dup2() and close() can change it.
    errno = 0;
    const bool writable = write(STDERR_FILENO, "x", 1) == 1;
    const int writeError = errno;
    // Replaces the placeholder with the saved standard error, so that the checks below run with
    // the real stream back in place.
    dup2(saved, STDERR_FILENO);
    close(saved);

    QVERIFY(held);
    QVERIFY(opened);
    QVERIFY(handle != STDERR_FILENO);
    // Writing still fails, as it did on the closed stream.
    QVERIFY(!writable);
    // Together with held, this shows a descriptor that is open but not for writing, the state the
    // "r" row on /dev/null reproduces.
    QCOMPARE(writeError, EBADF);
    // Open streams are left alone.
    QVERIFY(fcntl(STDOUT_FILENO, F_GETFL) != -1);
#else
    QSKIP("standard streams are file descriptors on POSIX systems only");
#endif
}

// Supplies a main() with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
