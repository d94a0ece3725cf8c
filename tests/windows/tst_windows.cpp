// What only Windows does, checked against the system itself: the registry's
// mapped drives, the user's profile folder, starting a program whose path holds
// blanks, the icon the shell shows for the program file, Recent.xml held open by
// another program, file lists as Windows writes them, and names given on the
// command line.
#include "Dropvane.h"
#include "FakeSystem.h"
#include "HandOffBuilders.h"
#include "TestEnvironment.h"
#include "handoff/HandOff.h"
#include "recent/RecentExecutables.h"
#include "system/AppEnvironment.h"
#include "system/DriveMap.h"
#include "system/MappedDrives.h"
#include "system/Platform.h"
#include "system/Process.h"
#include "window/StartMerging.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <thread>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <shlobj.h>

namespace {

// A file held open by another program, as a virus scanner or a backup tool
// holds one for a moment: it may be read meanwhile, but not replaced.
class HeldFile
{
public:
    explicit HeldFile(const QString &path)
    {
        const QString native = QDir::toNativeSeparators(path);
        m_handle = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~HeldFile() { release(); }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isHeld() const { return m_handle != INVALID_HANDLE_VALUE; }
    void release()
    {
        if (isHeld())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

struct Run
{
    int code = -1;
    QByteArray output;
    QByteArray error;
};

// The program as a script runs it: standard input and output are pipes.
Run runProgram(const QString &folder, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(DROPVANE_PROGRAM), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return Run{};
    return Run{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void mappedDrivesComeFromTheRegistry();
    void userProfileIsTheWindowsProfile();
    void quotedProgramTextReachesTheProgram();
    void programStartsInTheProfilesPlace();
    void programFileCarriesTheIcon();
    void developerSettingsFileIsAPlainPath();
    void recentXmlHeldForAMomentIsStillSaved();
    void recentXmlHeldForGoodIsReported();
    void fileListsWithWindowsLineEnds();
    void argumentsComeFromTheWideCommandLine();
    void shellEntriesReadBack();
    void startsMergeThroughTheLocalSocket();
    void aSecondStartHandsItsFileToTheOpenWindow();
};

// Runs reg.exe, as an administrator or a logon script would; empty text when it
// succeeded, else what it said.
static QString reg(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("reg"), arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("reg did not finish: ") + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("reg %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
    return QString();
}

void TestWindows::mappedDrivesComeFromTheRegistry()
{
    // Two letters the user has not mapped, so that no real mapping is touched.
    QStringList letters;
    const DriveMap existing = MappedDrives::system().read();
    for (const QChar letter : QStringLiteral("QRSTUVWXY")) {
        if (letters.size() < 2 && !existing.contains(letter + QStringLiteral(":")))
            letters.append(letter);
    }
    QCOMPARE(letters.size(), 2);
    const QString q = letters.at(0), r = letters.at(1);

    // Persistent mappings as Windows records them, with the values besides
    // RemotePath that it writes too.
    const QList<QPair<QString, QString>> mappings{{q, "\\\\srv\\share"},
                                                  {r, "\\\\files.example\\projects\\2024"}};
    for (const auto &[letter, remote] : mappings) {
        const QString key = "HKCU\\Network\\" + letter;
        QCOMPARE(reg({"add", key, "/v", "RemotePath", "/d", remote, "/f"}), QString());
        QCOMPARE(reg({"add", key, "/v", "ConnectionType", "/t", "REG_DWORD", "/d", "1", "/f"}),
                 QString());
        QCOMPARE(reg({"add", key, "/v", "UserName", "/d", "", "/f"}), QString());
    }
    const DriveMap drives = MappedDrives::system().read();
    for (const auto &[letter, remote] : mappings)
        reg({"delete", "HKCU\\Network\\" + letter, "/f"});

    QCOMPARE(drives.value(q + ":"), QString("\\\\srv\\share"));
    QCOMPARE(drives.value(r + ":"), QString("\\\\files.example\\projects\\2024"));
    // A file on a mapped drive reaches the program by its network path; one on a
    // local drive stays as it is.
    QCOMPARE(translateDrivePath(q + ":/shots/take 1.exr", drives),
             QString("//srv/share/shots/take 1.exr"));
    QCOMPARE(translateDrivePath(r + ":/a.txt", drives),
             QString("//files.example/projects/2024/a.txt"));
    QCOMPARE(translateDrivePath("C:/local/a.txt", drives), QString("C:/local/a.txt"));
}

void TestWindows::userProfileIsTheWindowsProfile()
{
    // The folder as the shell knows it, not as the variable spells it.
    PWSTR known = nullptr;
    QVERIFY(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &known)));
    const QString profile = QString::fromWCharArray(known);
    CoTaskMemFree(known);

    QCOMPARE(QDir(userProfileFolder()).canonicalPath(), QDir(profile).canonicalPath());
    const QString sessionFolder = sessionFolderOf(userProfileFolder());
    QCOMPARE(ensureFolder(sessionFolder), QString());
    QCOMPARE(QDir(sessionFolder).canonicalPath(), QDir(profile).canonicalPath() + "/.dvn");
}

void TestWindows::quotedProgramTextReachesTheProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("tool folder"));
    const QString program = dir.filePath("tool folder/stand in.exe");
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/standin.exe", program));
    const QString record = dir.filePath("arguments.txt");
    qputenv("DROPVANE_STANDIN_RECORD", QDir::toNativeSeparators(record).toLocal8Bit());

    const QStringList arguments{"-s", "C:/session files/tmpSesFile0000.txt", "plain", "say \"hi\""};
    QVERIFY(ProcessStarter::system().startDetached(Platform::programText(program), arguments));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000);

    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
    const QString commandLine = lines.first();
    const QStringList received = lines.mid(1);
    // The whole path is the program, and nothing of it leaks into the arguments.
    QCOMPARE(QDir::fromNativeSeparators(received.first()), program);
    QVERIFY2(received.mid(1) == arguments, qPrintable("command line: " + commandLine));
}

void TestWindows::programStartsInTheProfilesPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("data folder/post"));
    const QString program = dir.filePath("stand in.exe");
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/standin.exe", program));
    const QString record = dir.filePath("arguments.txt");
    const QString placeRecord = dir.filePath("place.txt");
    qputenv("DROPVANE_STANDIN_RECORD", QDir::toNativeSeparators(record).toLocal8Bit());
    qputenv("DROPVANE_STANDIN_PLACE", QDir::toNativeSeparators(placeRecord).toLocal8Bit());
    qputenv("DROPVANE_STANDIN_VARIABLES", "DVN_OUT;DVN_GONE;DVN_CASE");
    qputenv("DVN_GONE", "there");
    qputenv("DVN_CASE", "old");

    // Through the hand-off, as OK starts it: "~dir~" is the first file's folder,
    // and names are matched regardless of letter case, as Windows matches them.
    ExecutableProfile profile = profileOf("Direct", {"Text"}, {{"a", "~file~"}}, "NA", {"--"});
    profile.workDir = "~dir~/post";
    profile.environment = {
        {"DVN_OUT", "~dir~/out", false}, {"dvn_gone", QString(), true}, {"Dvn_Case", "new", false}};
    HandOffRequest request;
    request.profile = profile;
    request.rows = {fileRow(dir.filePath("data folder/a.txt"), "Text")};
    request.executable = program;
    const HandOffPlan plan = planHandOff(request);
    QCOMPARE(plan.outcome, HandOffPlan::Outcome::Ready);
    QCOMPARE(executeHandOff(plan).status, HandOffResult::Status::Started);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000);
    qunsetenv("DVN_GONE");
    qunsetenv("DVN_CASE");

    QFile file(placeRecord);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(QDir(QDir::fromNativeSeparators(lines.at(0))).canonicalPath(),
             QDir(dir.filePath("data folder/post")).canonicalPath());
    QCOMPARE(lines.at(1), "DVN_OUT=" + dir.filePath("data folder") + "/out");
    QCOMPARE(lines.at(2), QString("DVN_GONE"));
    QCOMPARE(lines.at(3), QString("DVN_CASE=new"));
    qunsetenv("DROPVANE_STANDIN_PLACE");
    qunsetenv("DROPVANE_STANDIN_VARIABLES");
}

void TestWindows::programFileCarriesTheIcon()
{
    // Read as the shell reads it: from the file, without running the program.
    const QString program = QDir::toNativeSeparators(QStringLiteral(DROPVANE_PROGRAM));
    const auto path = reinterpret_cast<const wchar_t *>(program.utf16());
    HMODULE module =
        LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(module, qPrintable("cannot load " + program));
    const bool named = FindResourceW(module, L"IDI_ICON1", RT_GROUP_ICON) != nullptr;
    HANDLE icon = LoadImageW(module, L"IDI_ICON1", IMAGE_ICON, 32, 32, 0);
    if (icon)
        DestroyIcon(static_cast<HICON>(icon));
    FreeLibrary(module);
    QVERIFY(named);
    QVERIFY(icon);
    // The shell's own count of the icons in the file.
    QVERIFY(ExtractIconExW(path, -1, nullptr, nullptr, 0) >= 1);
}

void TestWindows::developerSettingsFileIsAPlainPath()
{
    const QString file = Platform::developerSettingsFile();
    QCOMPARE(file, QDir::cleanPath(file));
    QVERIFY(file.endsWith("/src/xml/Setting.xml"));
}

void TestWindows::recentXmlHeldForAMomentIsStillSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    QVERIFY(writeRecentExecutables(path, {{"01.Keldra", {"C:/tools/old.exe"}}}).saved);
    RecentExecutablesStore store(path);
    QCOMPARE(store.load().fault, QString());

    HeldFile held(path);
    QVERIFY(held.isHeld());
    std::thread releaser([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        held.release();
    });
    QElapsedTimer timer;
    timer.start();
    const RecentExecutablesUpdate update =
        store.apply({RecentChange::Add, "01.Keldra", "C:/tools/new.exe", 0});
    const qint64 waited = timer.elapsed();
    releaser.join();

    QVERIFY2(update.saved, qPrintable(update.error));
    // The save met the other program's hold and waited for it to end.
    QVERIFY2(waited >= 300, qPrintable(QString("saved after %1 ms").arg(waited)));
    QCOMPARE(parseRecentExecutables(TestEnvironment::readFile(path)).value("01.Keldra"),
             QStringList({"C:/tools/new.exe", "C:/tools/old.exe"}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Recent.xml"});
}

void TestWindows::recentXmlHeldForGoodIsReported()
{
    TestEnvironment environment;
    environment.useProfiles({"Keldra"});
    const QByteArray old = TestEnvironment::recentXml({{"01.Keldra", "C:/tools/old.exe"}});
    environment.writeRecent(old);
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    auto *box = qobject_cast<QComboBox *>(
        window.findChild<QGridLayout *>("MF_QGL_ExeLists")->itemAtPosition(0, 1)->widget());
    QVERIFY(box);

    HeldFile held(environment.recentFile());
    QVERIFY(held.isHeld());
    system.fileDialogs.answers.enqueue("C:/tools/new.exe");
    emit box->textActivated(box->itemText(box->count() - 1));
    held.release();

    // Listed for this run; the file stays as it was, with nothing left beside it.
    QCOMPARE(box->currentText(), QString("C:/tools/new.exe"));
    QCOMPARE(environment.readRecent(), old);
    QCOMPARE(QDir(environment.sessionDir()).entryList(QDir::Files), QStringList{"Recent.xml"});
    QCOMPARE(system.messageBoxes.shown.size(), 1);
    const ShownMessage warning = system.messageBoxes.shown.first();
    QCOMPARE(warning.title, QString("Can't Save Recent XML file"));
    // The file as Windows writes it, and the system's reason after it.
    const QString shownFile = QDir::toNativeSeparators(QDir::cleanPath(environment.recentFile()));
    const QString start = shownFile + " (";
    const qsizetype at = warning.text.indexOf(start);
    QVERIFY2(at >= 0, qPrintable(warning.text));
    const QString reason = warning.text.mid(at + start.size()).section(").", 0, 0);
    QVERIFY2(!reason.trimmed().isEmpty(), qPrintable(warning.text));
    qInfo("%s", qPrintable(warning.text));
}

void TestWindows::fileListsWithWindowsLineEnds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto print = [&dir](const QStringList &arguments, const QByteArray &input) {
        const Run run = runProgram(dir.path(), QStringList{"--print"} + arguments, input);
        if (run.code != 0)
            qWarning("exit code %d: %s", run.code, run.error.constData());
        return run.code == 0 ? run.output : QByteArray();
    };
    const QByteArray expected = print({"a.txt", "b c.txt"}, QByteArray());
    QVERIFY(expected.contains("b c.txt"));

    // Read as the bytes that were sent: a CR before a line feed goes with it.
    QCOMPARE(print({"--files-from", "-"}, "a.txt\r\nb c.txt\r\n"), expected);
    TestEnvironment::writeFile(dir.filePath("list.txt"), "a.txt\r\nb c.txt\r\n");
    QCOMPARE(print({"--files-from", "list.txt"}, QByteArray()), expected);
}

void TestWindows::argumentsComeFromTheWideCommandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString umlaut = QString::fromUtf8("Müller.txt");
    const Run carried = runProgram(dir.path(), {"--print", "--categories=", umlaut}, QByteArray());
    QCOMPARE(carried.code, 0);
    QVERIFY2(QString::fromLocal8Bit(carried.output).contains(dir.path() + "/" + umlaut),
             carried.output.constData());

    // Through the 8-bit argv the snowman would have become "?" and been printed as
    // such; whole, it is refused, as the lines go out in the 8-bit code page.
    const Run refused =
        runProgram(dir.path(), {"--print", "--categories=", QString::fromUtf8("☃.txt")}, {});
    QCOMPARE(refused.code, 4);
    QVERIFY2(refused.error.contains("cannot represent"), refused.error.constData());
    QVERIFY(refused.output.isEmpty());
}

void TestWindows::shellEntriesReadBack()
{
    const QString program = "C:/Program Files/Drop vane/dropvane.exe";
    const QList<MenuEntry> entries{{"01.Image Viewer", "Image Viewer"},
                                   {"02.Say \"hi\" \\", "Say \"hi\" \\"}};
    const IntegrationReport report =
        Platform::integrateShell(program, entries, {".png", ".txt"}, false);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));

    const QString verb = "HKEY_CURRENT_USER\\Software\\Classes\\SystemFileAssociations\\.txt\\"
                         "shell\\io.github.dropvane.dropvane.02";
    const QSettings registry(verb, QSettings::NativeFormat);
    QCOMPARE(registry.value("MUIVerb").toString(), QString("Hand to 02.Say \"hi\" \\"));
    QCOMPARE(registry.value("MultiSelectModel").toString(), QString("Player"));
    // The command as Explorer starts it, read back as the program reads it.
    QString command = registry.value("command/.").toString();
    command.replace("%1", "C:\\d\\a b.txt");
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(command.utf16()), &count);
    QStringList parsed;
    for (int i = 0; i < count; ++i)
        parsed.append(QString::fromWCharArray(words[i]));
    LocalFree(words);
    QCOMPARE(parsed, QStringList({QDir::toNativeSeparators(program), "--profile",
                                  entries.at(1).profile, "--", "C:\\d\\a b.txt"}));

    PWSTR sendTo = nullptr;
    QVERIFY(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_SendTo, 0, nullptr, &sendTo)));
    const QString link = QString::fromWCharArray(sendTo) + "\\Dropvane.lnk";
    CoTaskMemFree(sendTo);
    // The shortcut itself (Qt would look at the program it leads to, which is not there).
    const auto entryThere = [&link] {
        return GetFileAttributesW(reinterpret_cast<LPCWSTR>(link.utf16())) !=
               INVALID_FILE_ATTRIBUTES;
    };
    QVERIFY2(entryThere(), qPrintable(link));
    QVERIFY(report.done.join('\n').contains(QDir::toNativeSeparators(link)));

    const IntegrationReport removed = Platform::integrateShell(program, {}, {}, true);
    QVERIFY(removed.problems.isEmpty());
    QVERIFY(!entryThere());
    QVERIFY(!QSettings(verb, QSettings::NativeFormat).contains("MUIVerb"));
}

void TestWindows::startsMergeThroughTheLocalSocket()
{
    // A user-only server and a client that talk: the client in a thread of its
    // own, as it would be a process of its own.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sessionDir = dir.path() + "/.dvn/";
    StartRequest own;
    own.instanceKey = startInstanceKey(sessionDir, {dir.filePath("Setting.xml")});
    own.startedAt = Platform::processStartedAt();
    own.processId = 1;
    StartChannel server;
    QCOMPARE(server.handOverOrServe(own, sessionDir), StartChannel::Outcome::Serving);
    QList<StartRequest> arrived;
    server.deliverTo(this, [&arrived](const StartRequest &request) { arrived.append(request); });

    StartRequest other = own;
    other.processId = 2;
    other.files = {"C:/d/a b.txt", QString::fromUtf8("C:/d/Müller.txt")};
    other.profile = "Image Viewer";
    StartChannel::Outcome outcome = StartChannel::Outcome::Alone;
    QThread *client = QThread::create([&] {
        StartChannel channel;
        outcome = channel.handOverOrServe(other, sessionDir);
    });
    client->start();
    QTRY_VERIFY_WITH_TIMEOUT(client->isFinished(), 30000);
    delete client;
    QCOMPARE(outcome, StartChannel::Outcome::HandedOver);
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived.first().files, other.files);
    QCOMPARE(arrived.first().profile, other.profile);
}

void TestWindows::aSecondStartHandsItsFileToTheOpenWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestEnvironment::writeFile(dir.filePath("Setting.xml"),
                               "<R><GENERAL><ENTRY name=\"Any\" extention=\"*\"/></GENERAL>"
                               "<EXE name=\"Rows\"><FILECMD fileExt=\"NA\"><TYPE interface=\"Any\">"
                               "<ENTRY tag=\"a\" line=\"~file~\"/></TYPE></FILECMD></EXE></R>");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("DROPVANE_SETTINGS", QDir::toNativeSeparators(dir.filePath("Setting.xml")));
    environment.insert("USERPROFILE", QDir::toNativeSeparators(dir.path()));
    const auto start = [&](QProcess &process, const QStringList &arguments) {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(DROPVANE_PROGRAM), arguments);
        return process.waitForStarted(30000);
    };
    QProcess first;
    QVERIFY(start(first, {"f1.txt"}));
    // A moment to read its settings and open its server.
    QTest::qWait(3000);
    QProcess second;
    QVERIFY(start(second, {"f2.txt"}));
    QVERIFY2(second.waitForFinished(30000), "the second start kept running");
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // --new-window keeps a window of its own.
    QProcess third;
    QVERIFY(start(third, {"--new-window", "f3.txt"}));
    QVERIFY(!third.waitForFinished(3000));
    third.kill();
    third.waitForFinished();
    first.kill();
    first.waitForFinished();
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
