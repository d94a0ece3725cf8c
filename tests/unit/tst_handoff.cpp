#include "CoreFakes.h"
#include "HandOffBuilders.h"
#include "TestEnvironment.h"
#include "handoff/HandOff.h"
#include "handoff/SessionFile.h"
#include "system/AppEnvironment.h"
#include "system/Platform.h"
#include "system/Process.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(HandOffPlan::Outcome)
Q_DECLARE_METATYPE(HandOffWay)
Q_DECLARE_METATYPE(QList<EnvironmentChange>)

namespace {

ExecutableProfile profile(const QString &fileExt, const QString &name = "Keldra Session")
{
    return profileOf(name, {"Scene", "Text"},
                     {{"a_open", "open ~int~ ~file~"}, {"b_dis", "display ~num~"}}, fileExt,
                     {"-s", "~file~", "x~file~x~file~"}, {{"Scene", "scn"}});
}

const QString viewer = "/opt/tools/the viewer";
const QString sessionDir = "/home/jo/.dvn/";

// What the system is handed for an executable the selector shows.
QString programFor(const QString &executable)
{
    return Platform::programText(QFileInfo(executable).absoluteFilePath());
}

HandOffRequest request(const std::optional<ExecutableProfile> &working,
                       const QList<FileSnapshot> &rows, bool hosted = false,
                       const QString &executable = viewer)
{
    return {working, rows, hosted, executable, sessionDir};
}

// Sets a file's last change into the past, as a session file that an earlier
// run left long ago.
void age(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                             QFileDevice::FileModificationTime));
}

} // namespace

class TestHandOff : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void refusals_data();
    void refusals();
    void sessionFileWay();
    void theLastFreeNameIsTaken();
    void allSessionNamesTaken();
    void sessionFileThatCannotBeWritten();
    void failedStart();
    void argumentsWay();
    void standardOutputWay();
    void standardOutputThatFails();
    void theSystemStartsTheProgramDetached();
    void startPlace_data();
    void startPlace();
    void theSystemStartsTheProgramInItsPlace();
    void workingProfile_data();
    void workingProfile();
    void unusableExtensionsAreToldAtStart_data();
    void unusableExtensionsAreToldAtStart();
};

void TestHandOff::plan_data()
{
    QTest::addColumn<HandOffRequest>("request");
    QTest::addColumn<HandOffPlan::Outcome>("outcome");
    QTest::addColumn<HandOffWay>("way");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("lineRows");

    const QList<FileSnapshot> rows{fileRow("/d/a.sca", "Scene"),
                                   fileRow("/d/b.txt", "Text", "dis,fun", false),
                                   fileRow("/d/c.sca", "Scene", "fun")};
    const QStringList lines{"open scn /d/a.sca", "display 0", "open scn /d/c.sca"};
    const QList<int> lineRows{0, 0, 2};
    const QStringList templates{"-s", "~file~", "x~file~x~file~"};

    QTest::newRow("session file") << request(profile("txt"), rows) << HandOffPlan::Outcome::Ready
                                  << HandOffWay::SessionFile << programFor(viewer) << templates
                                  << lines << lineRows;
    QTest::newRow("\" NA \" too: the extension is taken as written")
        << request(profile(" NA "), rows) << HandOffPlan::Outcome::Ready << HandOffWay::SessionFile
        << programFor(viewer) << templates << lines << lineRows;
    QTest::newRow("\"na\" is an ordinary extension")
        << request(profile("na"), rows) << HandOffPlan::Outcome::Ready << HandOffWay::SessionFile
        << programFor(viewer) << templates << lines << lineRows;
    QTest::newRow("NA: the lines follow the arguments, ~file~ unchanged")
        << request(profile("NA"), rows) << HandOffPlan::Outcome::Ready << HandOffWay::Arguments
        << programFor(viewer) << templates + lines << lines << lineRows;
    // No file holds the lines, so no session-file rule applies: not the
    // extension's, nor one line per line.
    QTest::newRow("NA: a line break in a name goes in its argument")
        << request(profile("NA"), {fileRow("/d/two\nlines.sca", "Scene")})
        << HandOffPlan::Outcome::Ready << HandOffWay::Arguments << programFor(viewer)
        << templates + QStringList{"open scn /d/two\nlines.sca", "display 0"}
        << QStringList{"open scn /d/two\nlines.sca", "display 0"} << QList<int>{0, 0};
    QTest::newRow("hosted: an extension that names no file is no matter")
        << request(profile(".."), rows, true) << HandOffPlan::Outcome::Ready
        << HandOffWay::StandardOutput << QString() << QStringList() << lines << lineRows;
    QTest::newRow("hosted: standard output, nothing started")
        << request(profile("txt"), rows, true) << HandOffPlan::Outcome::Ready
        << HandOffWay::StandardOutput << QString() << QStringList() << lines << lineRows;
    QTest::newRow("hosted NA: the program is started all the same")
        << request(profile("NA"), rows, true) << HandOffPlan::Outcome::Ready
        << HandOffWay::Arguments << programFor(viewer) << templates + lines << lines << lineRows;
    QTest::newRow("hosted without profiles: an empty profile prints nothing")
        << request(ExecutableProfile(), rows, true) << HandOffPlan::Outcome::Ready
        << HandOffWay::StandardOutput << QString() << QStringList() << QStringList()
        << QList<int>();
    QTest::newRow("hosted, every row excluded: the host gets no lines")
        << request(profile("txt"), {fileRow("/d/a.sca", "Scene", "dis,fun", false)}, true,
                   QString())
        << HandOffPlan::Outcome::Ready << HandOffWay::StandardOutput << QString() << QStringList()
        << QStringList() << QList<int>();
    QTest::newRow("an empty list does nothing")
        << request(profile("txt"), {}) << HandOffPlan::Outcome::Nothing << HandOffWay::SessionFile
        << QString() << QStringList() << QStringList() << QList<int>();
    QTest::newRow("no profile does nothing")
        << request(std::nullopt, rows) << HandOffPlan::Outcome::Nothing << HandOffWay::SessionFile
        << QString() << QStringList() << QStringList() << QList<int>();
}

void TestHandOff::plan()
{
    QFETCH(HandOffRequest, request);
    QFETCH(HandOffPlan::Outcome, outcome);
    QFETCH(HandOffWay, way);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, lineRows);

    const HandOffPlan plan = planHandOff(request);
    QCOMPARE(plan.outcome, outcome);
    if (outcome != HandOffPlan::Outcome::Ready)
        return;
    QCOMPARE(plan.way, way);
    QCOMPARE(plan.program, program);
    QCOMPARE(plan.arguments, arguments);
    QCOMPARE(plan.lines, lines);
    QCOMPARE(plan.lineRows, lineRows);
    QCOMPARE(plan.fileExt, request.profile->fileExt);
    // A file gets exactly the lines, each ended by a line feed; so does the host.
    const QByteArray bytes = lines.isEmpty() ? QByteArray() : (lines.join('\n') + '\n').toUtf8();
    QCOMPARE(plan.bytes, way == HandOffWay::Arguments ? QByteArray() : bytes);
    if (way == HandOffWay::SessionFile) {
        QCOMPARE(plan.sessionDir, sessionDir);
        QCOMPARE(plan.argumentsFor("/s/f"), QStringList({"-s", "/s/f", "x/s/fx/s/f"}));
    }
    // The file OK would write: the first free name in the per-user folder.
    QCOMPARE(plan.sessionFile,
             way == HandOffWay::SessionFile
                 ? QFileInfo(sessionDir + "tmpSesFile0000." + plan.fileExt).absoluteFilePath()
                 : QString());

    // OK's plan, the bytes built without the lines, hands over the same.
    HandOffRequest bytesOnly = request;
    bytesOnly.bytesOnly = true;
    const HandOffPlan lean = planHandOff(bytesOnly);
    QCOMPARE(lean.outcome, outcome);
    QCOMPARE(lean.arguments, arguments);
    QCOMPARE(lean.bytes, plan.bytes);
    QCOMPARE(lean.sessionFile, plan.sessionFile);
    QCOMPARE(lean.lines, way == HandOffWay::Arguments ? lines : QStringList());
}

void TestHandOff::refusals_data()
{
    QTest::addColumn<HandOffRequest>("request");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");

    const QString longName = "/d/" + QString(200 * 1024, 'x') + ".sca";
    QTest::newRow("arguments past the system's limit")
        << request(profile("NA"), {fileRow(longName, "Scene")}) << "Too Many Arguments"
        << "The command lines are too long to pass as arguments: " << -1;
    QTest::newRow("a line break in a file name")
        << request(profile("txt"),
                   {fileRow("/d/a.sca", "Scene"), fileRow("/d/two\nlines.sca", "Scene")})
        << "Can't Hand Over Files"
        << "The command line for /d/two\\x0Alines.sca can't be passed on: it holds a line break."
        << 1;
    ExecutableProfile quoting = profile("txt");
    quoting.typeCommands["Scene"] = {{"a_open", "open \"~file~\""}};
    QTest::newRow("a quote character in a name the template quotes")
        << request(quoting,
                   {fileRow("/d/a.sca", "Scene"), fileRow("/w/shot\" \"evil.sca", "Scene")})
        << "Can't Hand Over Files"
        << "The command line for /w/shot\" \"evil.sca can't be passed on: its name holds \", the "
           "quote character its command template puts around it."
        << 1;
    ExecutableProfile concat = profile("txt");
    concat.typeCommands["Scene"] = {{"a_frame", "file '~file~'"}};
    QTest::newRow("a single quote in a name the template puts in single quotes")
        << request(concat, {fileRow("/d/a.sca", "Scene"), fileRow("/w/it's frame.sca", "Scene")})
        << "Can't Hand Over Files"
        << "The command line for /w/it's frame.sca can't be passed on: its name holds ', the "
           "quote character its command template puts around it."
        << 1;
    QTest::newRow("the host is not handed it either")
        << request(quoting, {fileRow("/w/shot\" \"evil.sca", "Scene")}, true)
        << "Can't Hand Over Files"
        << "The command line for /w/shot\" \"evil.sca" << 0;
    const QString nothing = "Profile \"Keldra Session\" gives no command line for this list: ";
    QTest::newRow("every row excluded")
        << request(profile("txt"), {fileRow("/d/a.sca", "Scene", "dis,fun", false)})
        << "Nothing to Hand Over" << nothing + "no file is included." << -1;
    QTest::newRow("NA: every row excluded")
        << request(profile("NA"), {fileRow("/d/a.sca", "Scene", "dis,fun", false)})
        << "Nothing to Hand Over" << nothing + "no file is included." << -1;
    QTest::newRow("no command for the included files' types")
        << request(profile("txt"),
                   {fileRow("/d/a.x", "Other"), fileRow("/d/b.y", "Automatic"),
                    fileRow("/d/c.x", "Other"), fileRow("/d/d.sca", "Scene", "dis,fun", false)})
        << "Nothing to Hand Over"
        << nothing + "it has no command for the type of the included files (Other, Automatic)."
        << -1;
    ExecutableProfile emptyType = profile("txt");
    emptyType.typeCommands["Scene"] = {}; // a TYPE without ENTRY
    QTest::newRow("a type whose TYPE holds no template")
        << request(emptyType, {fileRow("/d/a.sca", "Scene")}) << "Nothing to Hand Over"
        << nothing + "it has no command for the type of the included files (Scene)." << -1;
    ExecutableProfile displayOnly = profile("txt");
    displayOnly.typeCommands["Scene"] = {{"dis", "display ~file~"}};
    QTest::newRow("the switches leave out every command")
        << request(displayOnly, {fileRow("/d/a.sca", "Scene", "fun")}) << "Nothing to Hand Over"
        << nothing + "the included files' Dis, Fun, Vec and Ten switches leave out every command."
        << -1;
    const QString noExecutable = "No executable is chosen for profile \"Keldra Session\". Choose "
                                 "one with Browse.. in its row.";
    QTest::newRow("no executable chosen")
        << request(profile("txt"), {fileRow("/d/a.sca", "Scene")}, false, QString())
        << "No Executable Chosen" << noExecutable << -1;
    QTest::newRow("hosted NA with no executable: nothing from the current folder is run")
        << request(profile("NA"), {fileRow("/d/a.sca", "Scene")}, true, QString())
        << "No Executable Chosen" << noExecutable << -1;
    const QString relative = "The executable \"" + QDir::toNativeSeparators("tools/viewer") +
                             "\" remembered for profile \"Keldra Session\" is not an absolute "
                             "path, so it would be looked for in the current folder.";
    QTest::newRow("a relative executable remembered")
        << request(profile("txt"), {fileRow("/d/a.sca", "Scene")}, false, "tools/viewer")
        << "Can't Start Executable" << relative << -1;
    QTest::newRow("NA: a relative executable remembered")
        << request(profile("NA"), {fileRow("/d/a.sca", "Scene")}, false, "viewer")
        << "Can't Start Executable"
        << "The executable \"viewer\" remembered" << -1;
    QTest::newRow("an extension that would climb out of the per-user folder")
        << request(profile("x/../../important.txt"), {fileRow("/d/a.sca", "Scene")})
        << "Unusable Session File Extension"
        << "Profile \"Keldra Session\": the session file extension \"x/../../important.txt\" "
           "cannot be used: it holds \"/\", a folder separator. Correct fileExt in its FILECMD."
        << -1;
    QTest::newRow("the host gets lines too, one per line")
        << request(profile("txt"), {fileRow("/d/two\rlines.sca", "Scene")}, true)
        << "Can't Hand Over Files"
        << "The command line for /d/two\\x0Dlines.sca can't be passed on: it holds a line break."
        << 0;
}

void TestHandOff::refusals()
{
    QFETCH(HandOffRequest, request);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, row);

    const HandOffPlan plan = planHandOff(request);
    QCOMPARE(plan.outcome, HandOffPlan::Outcome::Refused);
    QCOMPARE(plan.warning.title, title);
    QVERIFY2(plan.warning.text.startsWith(text), qPrintable(plan.warning.text));
    QCOMPARE(plan.warning.row, row);
    // OK's plan, the bytes built without the lines, refuses alike.
    HandOffRequest bytesOnly = request;
    bytesOnly.bytesOnly = true;
    const HandOffPlan lean = planHandOff(bytesOnly);
    QCOMPARE(lean.outcome, HandOffPlan::Outcome::Refused);
    QCOMPARE(lean.warning.text, plan.warning.text);
    QCOMPARE(lean.warning.row, row);
    // Refused before anything is written or started.
    FakeCoreSystem system;
    QCOMPARE(executeHandOff(plan).status, HandOffResult::Status::Failed);
    QVERIFY(system.starter.starts.isEmpty());
}

void TestHandOff::sessionFileWay()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    for (const char *old : {"tmpSesFile0000.txt", "tmpSesFile0003.txt"}) {
        TestEnvironment::writeFile(folder + old, "old\n");
        age(folder + old);
    }
    TestEnvironment::writeFile(folder + "tmpSesFile0001.scr", "another extension\n");
    FakeCoreSystem system;
    HandOffRequest ask = request(profile("txt"), {fileRow("/d/a.sca", "Scene")});
    ask.sessionDir = folder;
    const HandOffResult result = executeHandOff(planHandOff(ask));

    const QString session = dir.filePath("tmpSesFile0000.txt");
    QCOMPARE(result.status, HandOffResult::Status::Started);
    QCOMPARE(result.sessionFile, session);
    QCOMPARE(system.starter.starts.size(), 1);
    QCOMPARE(system.starter.starts.first().first, programFor(viewer));
    QCOMPARE(system.starter.starts.first().second,
             QStringList({"-s", session, "x" + session + "x" + session}));
    QCOMPARE(TestEnvironment::readFile(session), QByteArray("open scn /d/a.sca\ndisplay 0\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             QStringList({"tmpSesFile0000.txt", "tmpSesFile0001.scr"}));
    QVERIFY(system.output.lines.isEmpty());
}

void TestHandOff::theLastFreeNameIsTaken()
{
    QTemporaryDir dir;
    // Names that cannot be cleared: folders with something in them.
    for (int number = 0; number < 999; ++number)
        QVERIFY(QDir().mkpath(SessionFile::path(dir.path(), number, "txt") + "/held"));
    const QString last = SessionFile::path(dir.path(), 999, "txt");
    TestEnvironment::writeFile(last, "old\n");
    age(last);
    FakeCoreSystem system;
    HandOffRequest ask = request(profile("txt"), {fileRow("/d/a.sca", "Scene")});
    ask.sessionDir = dir.path();
    const HandOffResult result = executeHandOff(planHandOff(ask));

    QCOMPARE(result.status, HandOffResult::Status::Started);
    QCOMPARE(result.sessionFile, dir.filePath("tmpSesFile0999.txt"));
    QCOMPARE(TestEnvironment::readFile(last), QByteArray("open scn /d/a.sca\ndisplay 0\n"));
}

void TestHandOff::allSessionNamesTaken()
{
    const auto takeEveryName = [](const QString &folder) {
        for (int number = 0; number < 1000; ++number)
            QVERIFY(QDir().mkpath(SessionFile::path(folder, number, "txt") + "/held"));
    };
    const QString taken = "<span style=\"font-size:10pt; color:#aa0000\">Error : Can't create "
                          "temp Session File <br/></span>";
    FakeCoreSystem system;
    QTemporaryDir dir;
    {
        HandOffRequest ask = request(profile("txt"), {fileRow("/d/a.sca", "Scene")});
        ask.sessionDir = dir.filePath("standalone");
        // Planned while names were free, carried out once all are taken.
        const HandOffPlan before = planHandOff(ask);
        QCOMPARE(before.outcome, HandOffPlan::Outcome::Ready);
        takeEveryName(ask.sessionDir);
        const HandOffResult result = executeHandOff(before);
        QCOMPARE(result.status, HandOffResult::Status::Failed);
        QCOMPARE(result.warning.title, QString());
        QCOMPARE(result.warning.text, taken);
        QCOMPARE(result.warning.format, Qt::RichText);

        // Planned once all are taken: the plan refuses, as OK and the preview say.
        const HandOffPlan plan = planHandOff(ask);
        QCOMPARE(plan.outcome, HandOffPlan::Outcome::Refused);
        QCOMPARE(plan.warning.text, taken);
        QCOMPARE(plan.warning.format, Qt::RichText);
        QCOMPARE(plan.lines, QStringList({"open scn /d/a.sca", "display 0"}));
        QCOMPARE(executeHandOff(plan).status, HandOffResult::Status::Failed);
    }
    QVERIFY(system.starter.starts.isEmpty());
    QVERIFY(system.output.lines.isEmpty());

    // Printed lines take no name: the host and --print get them all the same.
    for (const bool hosted : {true, false}) {
        HandOffRequest print = request(profile("txt"), {fileRow("/d/a.sca", "Scene")}, hosted);
        print.printOnly = !hosted;
        print.sessionDir = dir.filePath("standalone");
        const HandOffPlan plan = planHandOff(print);
        QCOMPARE(plan.outcome, HandOffPlan::Outcome::Ready);
        QCOMPARE(executeHandOff(plan).status, HandOffResult::Status::Printed);
    }
    QCOMPARE(system.output.lines,
             QStringList({"open scn /d/a.sca", "display 0", "open scn /d/a.sca", "display 0"}));
}

void TestHandOff::sessionFileThatCannotBeWritten()
{
    QTemporaryDir dir;
    FakeCoreSystem system;
    HandOffRequest ask = request(profile("txt"), {fileRow("/d/a.sca", "Scene")});
    ask.sessionDir = dir.filePath("gone");
    const HandOffResult result = executeHandOff(planHandOff(ask));

    QCOMPARE(result.status, HandOffResult::Status::Failed);
    QCOMPARE(result.warning.title, QString("Can't Write Session File"));
    QVERIFY2(result.warning.text.startsWith("Can't write : " + dir.filePath("gone") +
                                            "/tmpSesFile0000.txt\n"),
             qPrintable(result.warning.text));
    QVERIFY(system.starter.starts.isEmpty());
}

void TestHandOff::failedStart()
{
    QTemporaryDir dir;
    FakeCoreSystem system;
    system.starter.result = false;
    HandOffRequest ask = request(profile("txt"), {fileRow("/d/a.sca", "Scene")});
    ask.sessionDir = dir.path();
    ask.executable = dir.filePath("no such tool");
    const HandOffResult result = executeHandOff(planHandOff(ask));

    QCOMPARE(result.status, HandOffResult::Status::Failed);
    QCOMPARE(result.warning.title, QString("Can't Start Executable"));
    QCOMPARE(result.warning.text,
             "Can't start " + dir.filePath("no such tool") + ": there is no such file.");
    // No program reads the file: it goes, and its name is free again.
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(result.sessionFile.isEmpty());
}

void TestHandOff::argumentsWay()
{
    QTemporaryDir dir;
    TestEnvironment::writeFile(dir.filePath("tmpSesFile0000.NA"), "old\n");
    age(dir.filePath("tmpSesFile0000.NA"));
    FakeCoreSystem system;
    HandOffRequest ask = request(profile("NA"), {fileRow("/d/a b.sca", "Scene")});
    ask.sessionDir = dir.path();
    const HandOffResult result = executeHandOff(planHandOff(ask));

    QCOMPARE(result.status, HandOffResult::Status::Started);
    QCOMPARE(system.starter.starts.first().second,
             QStringList({"-s", "~file~", "x~file~x~file~", "open scn /d/a b.sca", "display 0"}));
    // No file is touched in the session folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tmpSesFile0000.NA"});
}

void TestHandOff::standardOutputWay()
{
    QTemporaryDir dir;
    TestEnvironment::writeFile(dir.filePath("tmpSesFile0000.txt"), "old\n");
    age(dir.filePath("tmpSesFile0000.txt"));
    FakeCoreSystem system;
    HandOffRequest ask = request(profile("txt"), {fileRow("/d/a.sca", "Scene")}, true);
    ask.sessionDir = dir.path();
    const HandOffResult result = executeHandOff(planHandOff(ask));

    QCOMPARE(result.status, HandOffResult::Status::Printed);
    QCOMPARE(system.output.lines, QStringList({"open scn /d/a.sca", "display 0"}));
    QVERIFY(system.starter.starts.isEmpty());
    // The old session files of the extension go all the same; none is written.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestHandOff::standardOutputThatFails()
{
    QTemporaryDir dir;
    FakeCoreSystem system;
    system.output.failure = "No space left on device";
    HandOffRequest ask = request(profile("txt"), {fileRow("/d/a.sca", "Scene")}, true);
    ask.sessionDir = dir.path();
    const HandOffResult result = executeHandOff(planHandOff(ask));

    QCOMPARE(result.status, HandOffResult::Status::Failed);
    QCOMPARE(result.warning.title, QString("Can't Write Standard Output"));
    QCOMPARE(result.warning.text, QString("The command lines could not be written to standard "
                                          "output: No space left on device."));
    QCOMPARE(result.exitCode, 6);
}

void TestHandOff::theSystemStartsTheProgramDetached()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString report = dir.filePath("report");
    // A stand-in that writes down its arguments, its signal state, and its
    // process and session, the last when all else is there.
    const QString script = "out=$1; shift; printf '%s\\0' \"$@\" > \"$out.arguments\"; "
                           "env > \"$out.environment\"; "
                           // Read by the shell itself: while it forks a command, it
                           // blocks every signal for a moment.
                           "while read -r key value; do case $key in SigBlk:|SigIgn:) "
                           "printf '%s\\t%s\\n' \"$key\" \"$value\";; esac; "
                           "done < /proc/$$/status > \"$out.signals\"; "
                           "read -r pid name state parent group session rest < /proc/$$/stat; "
                           "echo \"$$ $session\" > \"$out.part\" && mv \"$out.part\" \"$out\"";
    const QStringList words{
        "plain",       "",       "two words", "a \" and a '", QString::fromUtf8("Müller ☃.txt"),
        "line\nbreak", "$HOME *"};

    // The tool's own signal state does not reach the program: one signal
    // blocked here, one ignored.
    sigset_t blocked;
    sigset_t mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &mask);
    struct sigaction ignored = {};
    struct sigaction handling = {};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGUSR2, &ignored, &handling);
    // The environment, but for what the tool set for itself.
    qputenv("DROPVANE_TEST_USERS_VARIABLE", "kept");
    setOwnVariable("DROPVANE_TEST_OWN_VARIABLE", "1");
    const bool started = ProcessStarter::system().startDetached(
        "/bin/sh", QStringList{"-c", script, "stand-in", report} + words);
    sigaction(SIGUSR2, &handling, nullptr);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);

    QVERIFY(started);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(report), 10000);
    const QList<QByteArray> ids = TestEnvironment::readFile(report).trimmed().split(' ');
    const pid_t child = pid_t(ids.value(0).toInt());
    // Spawned, it is this process's child, which lives on: reaped, so that no
    // zombie is left behind.
    waitpid(child, nullptr, 0);
    // The leader of a session of its own.
    QCOMPARE(ids.value(1), ids.value(0));
    QVERIFY(getsid(0) != child);
    QByteArray arguments;
    for (const QString &word : words)
        arguments += QFile::encodeName(word) + '\0';
    QCOMPARE(TestEnvironment::readFile(report + ".arguments"), arguments);
    QCOMPARE(TestEnvironment::readFile(report + ".signals"),
             QByteArray("SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n"));
    const QByteArray environment = TestEnvironment::readFile(report + ".environment");
    QVERIFY(environment.contains("\nDROPVANE_TEST_USERS_VARIABLE=kept\n"));
    QVERIFY(!environment.contains("DROPVANE_TEST_OWN_VARIABLE"));

    // What cannot be run did not start.
    TestEnvironment::writeFile(dir.filePath("not executable"), "#!/bin/sh\n");
    QVERIFY(!ProcessStarter::system().startDetached(dir.filePath("not executable"), {}));
    QVERIFY(!ProcessStarter::system().startDetached(dir.filePath("missing"), {}));
    QVERIFY(!ProcessStarter::system().startDetached(dir.path(), {}));
#else
    QSKIP("the start is QProcess's on Windows");
#endif
}

void TestHandOff::startPlace_data()
{
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QList<EnvironmentChange>>("environment");
    QTest::addColumn<QString>("fileExt");
    QTest::addColumn<QString>("folder");        // the working folder, under the test's folder
    QTest::addColumn<QStringList>("variables"); // as the preview lists them
    QTest::addColumn<QString>("refusal");

    const QList<EnvironmentChange> none;
    QTest::newRow("none: the tool's own place")
        << QString() << none << "txt" << QString() << QStringList() << QString();
    // The first row gives no line (excluded): its folder is not the batch's.
    QTest::newRow("~dir~ is the first file handed over's folder")
        << "~dir~" << none << "txt"
        << "run 2" << QStringList() << QString();
    QTest::newRow("a folder below it, for an NA profile too")
        << "~dir~/../run 2/post" << none << "NA"
        << "run 2/post" << QStringList() << QString();
    QTest::newRow("variables set, replaced and removed, values with ~dir~")
        << QString()
        << QList<EnvironmentChange>{{"OUT", "~dir~/out", false},
                                    {"OMP_NUM_THREADS", "4", false},
                                    {"DISPLAY", "", true},
                                    {"OMP_NUM_THREADS", "8", false}}
        << "txt" << QString()
        << QStringList{"OUT=@/run 2/out", "OMP_NUM_THREADS=4", "unset DISPLAY", "OMP_NUM_THREADS=8"}
        << QString();
    QTest::newRow("a working folder that does not exist is refused by its name")
        << "~dir~/missing" << none << "txt" << QString() << QStringList()
        << "The working folder @/run 2/missing of profile \"Keldra Session\" does not exist.";
    QTest::newRow("a file is no working folder")
        << "~dir~/b.sca" << none << "NA" << QString() << QStringList()
        << "The working folder @/run 2/b.sca of profile \"Keldra Session\" is not a folder.";
    QTest::newRow("a variable without a name is refused")
        << QString() << QList<EnvironmentChange>{{"", "1", false}} << "txt" << QString()
        << QStringList()
        << "Profile \"Keldra Session\" sets the variable \"\", but a variable's name cannot be "
           "empty. Correct name in its ENV.";
    QTest::newRow("a name with = would set another variable")
        << QString() << QList<EnvironmentChange>{{"A=B", "1", false}} << "NA" << QString()
        << QStringList()
        << "Profile \"Keldra Session\" sets the variable \"A=B\", but a variable's name cannot "
           "hold \"=\". Correct name in its ENV.";
}

void TestHandOff::startPlace()
{
    QFETCH(QString, workDir);
    QFETCH(QList<EnvironmentChange>, environment);
    QFETCH(QString, fileExt);
    QFETCH(QString, folder);
    QFETCH(QStringList, variables);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString base = dir.path();
    QVERIFY(QDir(base).mkpath("run 1") && QDir(base).mkpath("run 2/post"));
    TestEnvironment::writeFile(base + "/run 2/b.sca", "b\n");
    ExecutableProfile working = profile(fileExt);
    working.workDir = workDir;
    working.environment = environment;
    FakeCoreSystem system;
    HandOffRequest ask = request(working, {fileRow(base + "/run 1/a.sca", "Scene", "", false),
                                           fileRow(base + "/run 2/b.sca", "Scene")});
    ask.sessionDir = base;
    const HandOffPlan plan = planHandOff(ask);
    if (!refusal.isEmpty()) {
        QCOMPARE(plan.outcome, HandOffPlan::Outcome::Refused);
        QCOMPARE(plan.warning.text, QDir::toNativeSeparators(QString(refusal).replace('@', base)));
        return;
    }
    QCOMPARE(plan.outcome, HandOffPlan::Outcome::Ready);
    QCOMPARE(plan.place.workingFolder, folder.isEmpty() ? QString() : base + "/" + folder);
    QStringList shown;
    for (EnvironmentChange change : plan.place.environment)
        shown.append(change.unset ? "unset " + change.name
                                  : change.name + "=" + change.value.replace(base, "@"));
    QCOMPARE(shown, variables);

    // The starter is handed the place as planned.
    QCOMPARE(executeHandOff(plan).status, HandOffResult::Status::Started);
    QCOMPARE(system.starter.places.size(), 1);
    QCOMPARE(system.starter.places.first().workingFolder, plan.place.workingFolder);
    QCOMPARE(system.starter.places.first().environment, plan.place.environment);
}

void TestHandOff::theSystemStartsTheProgramInItsPlace()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("work folder"));
    const QString report = dir.filePath("report");
    qputenv("DROPVANE_TEST_REMOVED", "there");
    qputenv("DROPVANE_TEST_REPLACED", "old");
    StartPlace place;
    place.workingFolder = dir.filePath("work folder");
    place.environment = {{"DROPVANE_TEST_REMOVED", QString(), true},
                         {"DROPVANE_TEST_REPLACED", "new", false},
                         {"DROPVANE_TEST_ADDED", QString::fromUtf8("a b ☃"), false},
                         {"DROPVANE_TEST_ADDED", QString::fromUtf8("twice ☃"), false}};
    const QString script = "pwd > \"$1.part\"; env >> \"$1.part\"; mv \"$1.part\" \"$1\"";
    const bool started = ProcessStarter::system().startDetached(
        "/bin/sh", QStringList{"-c", script, "stand-in", report}, place);
    qunsetenv("DROPVANE_TEST_REMOVED");
    qunsetenv("DROPVANE_TEST_REPLACED");
    QVERIFY(started);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(report), 10000);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    const QStringList lines = QString::fromUtf8(TestEnvironment::readFile(report)).split('\n');
    QCOMPARE(lines.first(), place.workingFolder);
    QVERIFY(lines.contains("DROPVANE_TEST_REPLACED=new"));
    QCOMPARE(lines.filter("DROPVANE_TEST_ADDED="),
             QStringList{QString::fromUtf8("DROPVANE_TEST_ADDED=twice ☃")});
    QVERIFY(lines.filter("DROPVANE_TEST_REMOVED").isEmpty());
    // The rest of the environment is the tool's.
    QVERIFY(lines.contains("PATH=" + qEnvironmentVariable("PATH")));
#else
    QSKIP("tested with the stand-in of the Windows tests");
#endif
}

void TestHandOff::workingProfile_data()
{
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("hosted");
    QTest::addColumn<int>("working");     // -1: none
    QTest::addColumn<QString>("request"); // the name the request's profile bears; null: none
    QTest::addColumn<bool>("refused");    // by the host's check before planning

    const QStringList two{"Viewer", "Keldra"};
    QTest::newRow("the one selected") << two << 1 << false << 1 << "Keldra" << false;
    QTest::newRow("the host's is the first, whatever is selected")
        << two << 1 << true << 0 << "Viewer" << true;
    QTest::newRow("the host's first profile must be its own")
        << QStringList{"Keldra Session", "Viewer"} << 1 << true << 0 << "Keldra Session" << false;
    QTest::newRow("a selection past the profiles") << two << 2 << false << -1 << QString() << false;
    QTest::newRow("no profiles") << QStringList() << 0 << false << -1 << QString() << false;
    QTest::newRow("no profiles, hosted: an empty one, which prints nothing")
        << QStringList() << 0 << true << -1 << "" << false;
}

void TestHandOff::workingProfile()
{
    QFETCH(QStringList, profiles);
    QFETCH(int, selected);
    QFETCH(bool, hosted);
    QFETCH(int, working);
    QFETCH(QString, request);
    QFETCH(bool, refused);

    QList<ExecutableProfile> declared;
    for (const QString &name : profiles)
        declared.append(profile("txt", name));
    QCOMPARE(workingProfileIndex(declared, selected, hosted), working);
    const std::optional<ExecutableProfile> carried = requestProfile(declared, selected, hosted);
    QCOMPARE(carried.has_value(), !request.isNull());
    if (carried)
        QCOMPARE(carried->name, request);
    const std::optional<HandOffWarning> refusal = hostedProfileRefusal(declared, hosted);
    QCOMPARE(refusal.has_value(), refused);
    if (refusal) {
        QCOMPARE(refusal->title, QString("Problem Finding Keldra Settings"));
        QCOMPARE(refusal->text, QString("Can't find Keldra setting in the Settings.xml, please "
                                        "check installation"));
    }
}

void TestHandOff::unusableExtensionsAreToldAtStart_data()
{
    QTest::addColumn<QStringList>("fileExts"); // of profiles P1, P2, ...
    QTest::addColumn<QStringList>("told");     // the lines between the path and the advice

    QTest::newRow("usable ones, NA among them")
        << QStringList{"txt", "NA", "na", ""} << QStringList();
    QTest::newRow("an NA profile before a bad one: the check goes on past it")
        << QStringList{"NA", "../x", "txt", "a\\b"}
        << QStringList{"Profile \"P2\": the session file extension \"../x\" cannot be used: it "
                       "holds \"/\", a folder separator.",
                       "Profile \"P4\": the session file extension \"a\\b\" cannot be used: it "
                       "holds \"\\\", a folder separator."};
}

void TestHandOff::unusableExtensionsAreToldAtStart()
{
    QFETCH(QStringList, fileExts);
    QFETCH(QStringList, told);

    QList<ExecutableProfile> profiles;
    for (int i = 0; i < fileExts.size(); ++i)
        profiles.append(profile(fileExts.at(i), QString("P%1").arg(i + 1)));
    QCOMPARE(unusableExtensionsReport("/etc/Setting.xml", profiles),
             told.isEmpty() ? QString()
                            : "/etc/Setting.xml\n\n" + told.join('\n') +
                                  "\n\nOK refuses these profiles until the extension is "
                                  "corrected.");
}

QTEST_APPLESS_MAIN(TestHandOff)
#include "tst_handoff.moc"
