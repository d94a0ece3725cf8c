#include "CoreFakes.h"
#include "TestEnvironment.h"
#include "batch/BatchFile.h"
#include "handoff/SessionFile.h"
#include "headless/HeadlessRun.h"
#include "settings/Settings.h"
#include "system/Platform.h"
#include "system/Reason.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Two types without a catch-all, so a name of neither is "Automatic"; templates
// with and without a category keyword.
const QByteArray settingsXml = R"(<R>
  <GENERAL>
    <ENTRY name="Text" extention="*.txt"/>
    <ENTRY name="Scene" extention="*.sca"/>
  </GENERAL>
  <EXE name="Session">
    <INTERFACES><ENTRY name="Text" interface="txt"/><ENTRY name="Scene" interface="scn"/></INTERFACES>
    <FILECMD fileExt="txt"><TYPE interface="Text;Scene">
      <ENTRY tag="a_open" line="open ~int~ ~file~"/>
      <ENTRY tag="b_dis" line="dis ~num~"/>
      <ENTRY tag="c_vec" line="vec ~num~ ~dir~"/>
    </TYPE></FILECMD>
    <CMD><ARG line="-s"/><ARG line="~file~"/></CMD>
  </EXE>
  <EXE name="Direct">
    <FILECMD fileExt="NA"><TYPE interface="Text;Scene">
      <ENTRY tag="a_open" line="open ~file~"/>
    </TYPE></FILECMD>
    <CMD><ARG line="--"/><ARG line="~file~"/></CMD>
  </EXE>
  <EXE name="1">
    <FILECMD fileExt="log"><TYPE interface="Scene"><ENTRY tag="a" line="scene ~file~"/></TYPE></FILECMD>
    <CMD><ARG line="~file~"/></CMD>
  </EXE>
</R>)";

// The words a POSIX shell reads from text quoted as the dry run quotes.
QStringList shellWords(const QString &text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == '\'')
                quoted = false;
            else
                word += c;
        } else if (c == ' ') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == '\'')
                quoted = true;
            else if (c == '\\' && i + 1 < text.size())
                word += text.at(++i);
            else
                word += c;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// The lines as this system writes them: "W/" stands for the work folder, and on
// Windows a path without a drive ("/d/a.txt") takes the work folder's.
QStringList onThisSystem(const QString &workDir, QStringList lines)
{
    lines.replaceInStrings("W/", workDir + "/");
#ifdef Q_OS_WIN
    static const QRegularExpression rooted("(^| )/(?=[^/])");
    lines.replaceInStrings(rooted, "\\1" + workDir.left(2) + "/");
#endif
    return lines;
}

// What this system says of a file to read that is not there.
// As a message ends in it (Windows' own words close with a full stop).
QString missingFileError()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("missing"));
    file.open(QIODevice::ReadOnly);
    return reasonClause(file.errorString());
}

// The per-user folder's files and their bytes.
QMap<QString, QByteArray> folderContent(const QString &folder)
{
    QMap<QString, QByteArray> content;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        content.insert(name, TestEnvironment::readFile(QDir(folder).filePath(name)));
    return content;
}

} // namespace

class TestHeadless : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void print_data();
    void print();
    void printWritesWhatTheLinesWouldBe();
    void dryRunSaysWhatRunDoes_data();
    void dryRunSaysWhatRunDoes();
    void refusals_data();
    void refusals();
    void check_data();
    void check();
    void filesFromStandardInput();
    void aPatternCutShortIsTold_data();
    void aPatternCutShortIsTold();
    void argumentsNotInTheSystemEncodingByTheirOption();
    void missingFilesAreSaid();
    void filesThatAreNoRegularFilesOrTooLarge_data();
    void filesThatAreNoRegularFilesOrTooLarge();
    void listsPastTheirNameLimit();
    void listsAreReadAsUtf8WhenTheyAreUtf8_data();
    void listsAreReadAsUtf8WhenTheyAreUtf8();
    void foldersSortAndSeries_data();
    void foldersSortAndSeries();
    void batches();
    void skipRefusedHandsOverTheRest_data();
    void skipRefusedHandsOverTheRest();
    void helpAndVersion();
    void integrateSaysWhatItWrote();

private:
    // Runs the arguments as the program would, with this test's folders and
    // standard input; the exit code.
    int run(const QStringList &arguments, const QByteArray &input = QByteArray());
    // Standard error but the warning on files that do not exist: most rows here
    // name made-up files.
    QString errorsBesideMissingFiles() const
    {
        QStringList lines = m_system->standardError.text.split('\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString &line) {
            return line.startsWith("dropvane: warning: ") &&
                   line.contains("handed over all the same");
        });
        return lines.isEmpty() ? QString() : lines.join('\n') + '\n';
    }

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_settings;
    QString m_sessionDir;
    QString m_workDir;
    QString m_appDir; // the program's folder; empty: none
    std::unique_ptr<FakeCoreSystem> m_system;
};

void TestHeadless::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_settings = m_root->filePath("Setting.xml");
    TestEnvironment::writeFile(m_settings, settingsXml);
    m_sessionDir = m_root->filePath("profile/.dvn/");
    m_workDir = m_root->filePath("work");
    QVERIFY(QDir().mkpath(m_sessionDir));
    QVERIFY(QDir().mkpath(m_workDir));
    // The old stand-ins go first: going, they put the real system back.
    m_system.reset();
    m_system = std::make_unique<FakeCoreSystem>();
}

int TestHeadless::run(const QStringList &arguments, const QByteArray &input)
{
    QByteArray bytes = input;
    QBuffer standardInput(&bytes);
    standardInput.open(QIODevice::ReadOnly);
    const HeadlessContext context{SettingsSearch{m_settings, QString(), m_appDir, {}},
                                  m_sessionDir,
                                  m_workDir,
                                  &standardInput,
                                  {m_root->filePath("data"), m_root->filePath("config")},
                                  "/opt/dropvane/bin/dropvane"};
    const int code = runHeadless(parseCommandLine(arguments), context);
    // Never Cancel's code; a failure always says why.
    if (code == 10)
        qWarning("exit code 10");
    if (code != 0 && code != 1 && m_system->standardError.text.isEmpty())
        qWarning("exit code %d without a message", code);
    return code;
}

void TestHeadless::print_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines"); // "W" stands for the work folder

    QTest::newRow("three files, relative ones made absolute, the first profile")
        << QStringList{"--print", "a.txt", "sub/../b.sca", "/abs/c.TXT"}
        << QStringList{"open txt W/a.txt",    "dis 0", "open scn W/b.sca", "dis 1",
                       "open txt /abs/c.TXT", "dis 2"};
    QTest::newRow("a name of no type gets the first type, as a new row's box shows")
        << QStringList{"--print", "README"} << QStringList{"open txt W/README", "dis 0"};
    QTest::newRow("categories replace the default")
        << QStringList{"--print", "--categories", "VEC", "/d/a.txt"}
        << QStringList{"open txt /d/a.txt", "vec 0 /d"};
    QTest::newRow("no categories: lines of tags without a keyword only")
        << QStringList{"--print", "--categories=", "/d/a.txt"} << QStringList{"open txt /d/a.txt"};
    QTest::newRow("an NA profile's lines are printed too")
        << QStringList{"--print", "--profile", "Direct", "/d/a.txt"}
        << QStringList{"open /d/a.txt"};
    QTest::newRow("a profile by number")
        << QStringList{"--print", "--profile", "02", "/d/a.txt"} << QStringList{"open /d/a.txt"};
    QTest::newRow("a profile by its label, as the messages list it")
        << QStringList{"--print", "--profile", "02.Direct", "/d/a.txt"}
        << QStringList{"open /d/a.txt"};
    QTest::newRow("a name before a number")
        << QStringList{"--print", "--profile", "1", "/d/a.sca"} << QStringList{"scene /d/a.sca"};
    QTest::newRow("no line at all: nothing printed, success")
        << QStringList{"--print", "--profile", "1", "/d/a.txt"} << QStringList();
    QTest::newRow("no files at all, from an empty list: nothing printed, success")
        << QStringList{"--print", "--files-from", "-"} << QStringList();
    QTest::newRow("a file named like an option")
        << QStringList{"--print", "--", "--print"} << QStringList{"open txt W/--print", "dis 0"};
    QTest::newRow("file URIs, as a file manager's %U gives them")
        << QStringList{"--print", "file:///d/a%20b.txt", "file://localhost/d/c.txt"}
        << QStringList{"open txt /d/a b.txt", "dis 0", "open txt /d/c.txt", "dis 1"};
}

void TestHeadless::print()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);

    const QMap<QString, QByteArray> before = folderContent(m_sessionDir);
    QCOMPARE(run(arguments), 0);
    QCOMPARE(m_system->output.lines, onThisSystem(m_workDir, lines));
    QCOMPARE(errorsBesideMissingFiles(), QString());
    QVERIFY(m_system->starter.starts.isEmpty());
    QCOMPARE(folderContent(m_sessionDir), before);
    if (QString(QTest::currentDataTag()).startsWith("the home does not exist"))
        QVERIFY(!QFileInfo::exists(m_root->filePath("profile")));
}

void TestHeadless::printWritesWhatTheLinesWouldBe()
{
    const QStringList arguments{"--print", "a.txt", QString::fromUtf8("Müller Grüße.sca"),
                                "two words.txt"};
    QCOMPARE(run(arguments), 0);
    const QStringList lines = m_system->output.lines;
    QCOMPARE(lines.size(), 6);

    // On a real stream, the bytes are those of the lines written one by one.
    const auto written = [](std::FILE *stream) {
        std::fflush(stream);
        std::rewind(stream);
        QByteArray bytes;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
            bytes.append(buffer, qsizetype(got));
        std::fclose(stream);
        return bytes;
    };
    std::FILE *printed = std::tmpfile();
    std::FILE *expected = std::tmpfile();
    QVERIFY(printed && expected);
    {
        const auto output = StandardOutput::onStream(printed);
        const ScopedSeam<StandardOutput> onStream(output.get());
        QCOMPARE(run(arguments), 0);
        StandardOutput::onStream(expected)->writeLines(lines);
    }
    const QByteArray bytes = written(printed);
    QVERIFY(bytes.contains(QFile::encodeName(QString::fromUtf8("Müller Grüße.sca"))));
    QCOMPARE(bytes, written(expected));
}

void TestHeadless::dryRunSaysWhatRunDoes_data()
{
    QTest::addColumn<QStringList>("arguments"); // after --dry-run or --run
    QTest::addColumn<QByteArray>("recent");     // Recent.xml; empty: none
    QTest::addColumn<QString>("program");       // "W/" stands for the work folder
    QTest::addColumn<QString>("fileExt");       // the session file's; empty: none

    // Stored as the window stores them: absolute on this system.
    const auto stored = [](const QString &path) {
        return QFileInfo(QDir(QDir::tempPath()), path).absoluteFilePath();
    };
    const QByteArray remembered =
        TestEnvironment::recentXml({{"01.Session", stored("/opt/newest viewer")},
                                    {"01.Session", stored("/opt/older viewer")}});
    QTest::newRow("session file, the executable given")
        << QStringList{"--profile", "Session", "--exe", "/opt/it's here/viewer", "a.txt", "b c.sca"}
        << QByteArray() << "/opt/it's here/viewer"
        << "txt";
    QTest::newRow("session file, a relative executable, a profile by name")
        << QStringList{"--profile", "1", "--exe", "tools/viewer", "/d/a.sca"} << QByteArray()
        << "W/tools/viewer"
        << "log";
    QTest::newRow("session file, the newest executable remembered, a profile by number")
        << QStringList{"--profile", "01", "--categories", "dis,vec", "/d/a.txt", "/d/b.txt"}
        << remembered << "/opt/newest viewer"
        << "txt";
    QTest::newRow("NA: the lines as arguments")
        << QStringList{"--profile", "Direct", "--exe", "/bin/viewer", "/d/it's.txt", "/d/b c.sca"}
        << QByteArray() << "/bin/viewer" << QString();
}

void TestHeadless::dryRunSaysWhatRunDoes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, recent);
    QFETCH(QString, program);
    QFETCH(QString, fileExt);

    if (!recent.isEmpty())
        TestEnvironment::writeFile(m_sessionDir + "Recent.xml", recent);
    // Left by earlier runs: the run clears those of its extension and takes the
    // first name.
    const QString oldExt = fileExt.isEmpty() ? "txt" : fileExt;
    // Left by runs long ago: only files older than ten minutes are cleared.
    for (const char *number : {"0000", "0001"}) {
        const QString old = m_sessionDir + "tmpSesFile" + number + "." + oldExt;
        TestEnvironment::writeFile(old, "old\n");
        QFile file(old);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-11 * 60),
                                 QFileDevice::FileModificationTime));
    }
    const QMap<QString, QByteArray> before = folderContent(m_sessionDir);

    QCOMPARE(run(QStringList{"--dry-run"} + arguments), 0);
    QCOMPARE(folderContent(m_sessionDir), before);
    QVERIFY(m_system->starter.starts.isEmpty());
    const QStringList text = m_system->output.lines;
    const QStringList names{"way", "program", "arguments", "session file", "lines"};
    QVERIFY(text.size() >= names.size());
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(text.at(i).startsWith(names.at(i) + ": "), qPrintable(text.at(i)));
    const auto field = [&](int i) { return text.at(i).mid(names.at(i).size() + 2); };
    const QString dryProgram = field(1);
    const QStringList dryArguments = shellWords(field(2));
    const QString sessionFile = field(3);
    const QStringList lines = text.mid(names.size());
    QCOMPARE(field(4), QString::number(lines.size()));
    QVERIFY(!lines.isEmpty());
    QCOMPARE(dryProgram, Platform::programText(onThisSystem(m_workDir, {program}).first()));

    m_system->output.lines.clear();
    QCOMPARE(run(QStringList{"--run"} + arguments), 0);
    QCOMPARE(m_system->output.lines, QStringList());
    QCOMPARE(errorsBesideMissingFiles(), QString());
    QCOMPARE(m_system->starter.starts.size(), 1);
    const auto &[startedProgram, startedArguments] = m_system->starter.starts.first();
    QCOMPARE(startedProgram, dryProgram);
    QCOMPARE(startedArguments, dryArguments);
    if (fileExt.isEmpty()) {
        QCOMPARE(field(0), QString("arguments"));
        QCOMPARE(sessionFile, QString("none"));
        QCOMPARE(startedArguments.mid(startedArguments.size() - lines.size()), lines);
        QCOMPARE(folderContent(m_sessionDir), before);
    } else {
        QCOMPARE(field(0), QString("session file"));
        const QString first = m_sessionDir + "tmpSesFile0000." + fileExt;
        QCOMPARE(sessionFile, QFileInfo(first).absoluteFilePath());
        QVERIFY(startedArguments.contains(sessionFile));
        QCOMPARE(TestEnvironment::readFile(sessionFile), SessionFile::content(lines).bytes);
        QVERIFY(!QFile::exists(m_sessionDir + "tmpSesFile0001." + fileExt));
    }
    // Read, never written.
    QCOMPARE(QFile::exists(m_sessionDir + "Recent.xml"), !recent.isEmpty());
    if (!recent.isEmpty())
        QCOMPARE(TestEnvironment::readFile(m_sessionDir + "Recent.xml"), recent);
}

void TestHeadless::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings"); // empty: the fixture's
    QTest::addColumn<QByteArray>("recent");   // Recent.xml; empty: none
    QTest::addColumn<int>("code");            // as the README and --help number them
    QTest::addColumn<QString>("message");     // a part of standard error

    const QStringList dryRun{"--dry-run", "--profile", "Session"};
    const QStringList run{"--run", "--profile", "Session", "--exe", "/bin/viewer"};
    QTest::newRow("an address that names no file")
        << QStringList{"--print", "/d/a.txt", "https://example.org/b.txt"} << QByteArray()
        << QByteArray() << 2
        << "https://example.org/b.txt: only local files can be added, and a \"https:\" address";
    QTest::newRow("usage error") << QStringList{"--print", "--bogus"} << QByteArray()
                                 << QByteArray() << 2
                                 << "dropvane: unknown option '--bogus'\nTry 'dropvane --help'";
    QTest::newRow("no settings file") << QStringList{"--print", "a.txt"} << QByteArray("-")
                                      << QByteArray() << 3 << "no settings file could be read";
    QTest::newRow("settings not well-formed")
        << QStringList{"--print", "a.txt"} << QByteArray("<R><EXE name=\"A\"></R>") << QByteArray()
        << 3 << "Setting.xml:1: the settings file is not";
    QTest::newRow("settings without profiles")
        << QStringList{"--print", "a.txt"} << QByteArray("<R/>") << QByteArray() << 3
        << "Setting.xml declares no profile";
    QTest::newRow("no such profile")
        << QStringList{"--print", "--profile", "Nope", "a.txt"} << QByteArray() << QByteArray() << 3
        << "Setting.xml; its profiles are \"01.Session\", \"02.Direct\", \"03.1\"";
    QTest::newRow("a name in other letter case is no profile's")
        << QStringList{"--print", "--profile", "session", "a.txt"} << QByteArray() << QByteArray()
        << 3 << "no profile \"session\"";
    QTest::newRow("a label with another profile's number is no profile's")
        << QStringList{"--print", "--profile", "01.Direct", "a.txt"} << QByteArray() << QByteArray()
        << 3 << "no profile \"01.Direct\"";
    QTest::newRow("a signed number is no profile's")
        << QStringList{"--print", "--profile", "+2", "a.txt"} << QByteArray() << QByteArray() << 3
        << "no profile \"+2\"";
    QTest::newRow("a number after a blank is no profile's")
        << QStringList{"--print", "--profile", " 2", "a.txt"} << QByteArray() << QByteArray() << 3
        << "no profile \" 2\"";
    QTest::newRow("no profile of that number")
        << QStringList{"--print", "--profile", "4", "a.txt"} << QByteArray() << QByteArray() << 3
        << "no profile \"4\"";
    QTest::newRow("dry run: no executable remembered")
        << dryRun + QStringList{"a.txt"} << QByteArray() << QByteArray() << 4
        << "No executable is remembered for profile \"Session\". Name "
           "one with --exe.";
    QTest::newRow("run: only another profile's executable remembered")
        << QStringList{"--run", "--profile", "Session", "a.txt"} << QByteArray()
        << TestEnvironment::recentXml({{"02.Direct", "/bin/other"}}) << 4
        << "No executable is remembered";
    QTest::newRow("Recent.xml blank: nothing remembered, nothing damaged")
        << dryRun + QStringList{"a.txt"} << QByteArray() << QByteArray("\n") << 4
        << "No executable is remembered for profile \"Session\".";
    QTest::newRow("Recent.xml damaged")
        << dryRun + QStringList{"a.txt"} << QByteArray()
        << QByteArray("<DVN><EXE><ENTRY name=\"01.Session\" file=\"/bin/a\"/><ENTRY name=&") << 4
        << "could not be read in full";
    QTest::newRow("nothing to hand over")
        << QStringList{"--run", "--profile", "1", "--exe", "/bin/viewer", "a.txt"} << QByteArray()
        << QByteArray() << 4
        << "Profile \"1\" gives no command line for this list: it has no "
           "command for the type of the included files (Text).";
    QTest::newRow("an empty list") << run + QStringList{"--files-from", "-"} << QByteArray()
                                   << QByteArray() << 4 << "dropvane: The file list is empty.";
    // Decided in the plan: the dry run says what the run would.
    const QString taken = "Error : Can't create temp Session File";
    QTest::newRow("every session name taken: --dry-run")
        << dryRun + QStringList{"--exe", "/bin/viewer", "a.txt"} << QByteArray() << QByteArray()
        << 4 << taken;
    QTest::newRow("every session name taken: --run")
        << run + QStringList{"a.txt"} << QByteArray() << QByteArray() << 4 << taken;
    const QString notAFolder = "dropvane: Can't write : ";
    QTest::newRow("the per-user folder is a file: --dry-run")
        << dryRun + QStringList{"--exe", "/bin/viewer", "a.txt"} << QByteArray() << QByteArray()
        << 4 << notAFolder;
    QTest::newRow("the per-user folder is a file: --run")
        << run + QStringList{"a.txt"} << QByteArray() << QByteArray() << 4 << notAFolder;
    // A folder that is none is a mistake in the command, told before anything.
    QTest::newRow("--folder that does not exist: --print")
        << QStringList{"--print", "--folder", "resluts"} << QByteArray() << QByteArray() << 2
        << "dropvane: --folder resluts: no such folder";
    QTest::newRow("--folder that does not exist: --run")
        << run + QStringList{"a.txt", "--folder", "resluts"} << QByteArray() << QByteArray() << 2
        << "dropvane: --folder resluts: no such folder";
    QTest::newRow("--folder that is a file: --run")
        << run + QStringList{"a.txt", "--folder", "a.txt"} << QByteArray() << QByteArray() << 2
        << "dropvane: --folder a.txt: it is a file, not a folder";
    // Only the per-user folder is made, never the home above it.
    QTest::newRow("the home does not exist: --run")
        << run + QStringList{"a.txt"} << QByteArray() << QByteArray() << 4
        << "profile does not exist; Dropvane makes its own folder only";
    QTest::newRow("a line break in a name")
        << run + QStringList{"a\nb.txt"} << QByteArray() << QByteArray() << 4
        << "dropvane: The command line for ";
    QTest::newRow("print: a line break in a name")
        << QStringList{"--print", "a\nb.txt"} << QByteArray() << QByteArray() << 4
        << "it holds a line break";
    QTest::newRow("the program does not start")
        << QStringList{"--run", "--profile", "Session", "--exe", "/nowhere/viewer", "a.txt"}
        << QByteArray() << QByteArray() << 5
        << "dropvane: Can't start /nowhere/viewer: there is no such file.";
#ifndef Q_OS_WIN
    QTest::newRow("the program does not start: a script without #!")
        << QStringList{"--run", "--profile", "Session", "--exe", "script.sh", "a.txt"}
        << QByteArray() << QByteArray() << 5
        << "script.sh: it is not a program the system can run (a script needs a #! line).";
#endif
    QTest::newRow("standard output fails: --print")
        << QStringList{"--print", "a.txt"} << QByteArray() << QByteArray() << 6
        << "can't write to standard output: No space left on device";
    QTest::newRow("standard output fails: --dry-run")
        << QStringList{"--dry-run", "--profile", "Session", "--exe", "/bin/viewer", "a.txt"}
        << QByteArray() << QByteArray() << 6 << "can't write to standard output";
    QTest::newRow("the file list cannot be read")
        << QStringList{"--print", "--files-from", "missing.txt"} << QByteArray() << QByteArray()
        << 2 << "can't read the file list missing.txt: " + missingFileError();
    // Windows' 8-bit code pages, as this Qt reads them, take every byte. (The
    // decoder decodes when its result is taken.)
    QStringDecoder systemEncoding(QStringConverter::System);
    const QString decoded = systemEncoding.decode(QByteArray("\xff"));
    if (systemEncoding.hasError())
        QTest::newRow("a name not in the system encoding")
            << QStringList{"--print", "--files-from", "-"} << QByteArray() << QByteArray() << 2
            << "can't read the file list standard input: line 2 is not valid";
    QTest::newRow("a NUL-separated list without --null")
        << QStringList{"--print", "--files-from", "-"} << QByteArray() << QByteArray() << 2
        << "line 1 holds a NUL byte";
}

void TestHeadless::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, recent);
    QFETCH(int, code);
    QFETCH(QString, message);

    if (settings == "-")
        m_settings = m_root->filePath("missing.xml");
    else if (!settings.isEmpty())
        TestEnvironment::writeFile(m_settings, settings);
    if (!recent.isEmpty())
        TestEnvironment::writeFile(m_sessionDir + "Recent.xml", recent);
    if (QString(QTest::currentDataTag()).startsWith("standard output fails"))
        m_system->output.failure = "No space left on device";
    if (QString(QTest::currentDataTag()).startsWith("the program does not start"))
        m_system->starter.result = false;
    if (QString(QTest::currentDataTag()).startsWith("the per-user folder is a file")) {
        QVERIFY(QDir(m_sessionDir).removeRecursively());
        m_sessionDir.chop(1);
        TestEnvironment::writeFile(m_sessionDir, "");
    }
    if (QString(QTest::currentDataTag()).endsWith("a script without #!")) {
        TestEnvironment::writeFile(m_workDir + "/script.sh", "echo started\n");
        QVERIFY(QFile::setPermissions(m_workDir + "/script.sh",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    if (QString(QTest::currentDataTag()).startsWith("--folder that is a file"))
        TestEnvironment::writeFile(m_workDir + "/a.txt", "text\n");
    if (QString(QTest::currentDataTag()).startsWith("the home does not exist")) {
        QVERIFY(QDir(m_root->filePath("profile")).removeRecursively());
        m_sessionDir = m_root->filePath("profile/.dvn/");
    }
    if (QString(QTest::currentDataTag()).startsWith("every session name taken")) {
        for (int number = 0; number < SessionFile::maxFiles; ++number)
            QVERIFY(QDir().mkpath(SessionFile::path(m_sessionDir, number, "txt") + "/held"));
    }
    QByteArray input;
    if (QString(QTest::currentDataTag()) == "a name not in the system encoding")
        input = "a.txt\nb\xff.txt\n";
    if (QString(QTest::currentDataTag()) == "a NUL-separated list without --null")
        input = QByteArray("a.txt\0b.txt\0", 12);
    const QMap<QString, QByteArray> before = folderContent(m_sessionDir);

    QCOMPARE(run(arguments, input), code);
    QVERIFY2(m_system->standardError.text.contains(onThisSystem(m_workDir, {message}).first()),
             qPrintable(m_system->standardError.text));
    QVERIFY(m_system->standardError.text.startsWith("dropvane: "));
    if (code == 5) {
        // As OK: the session file was written before the start was tried, and
        // removed when it failed.
        QCOMPARE(m_system->starter.starts.size(), 1);
    } else {
        QVERIFY(m_system->starter.starts.isEmpty());
    }
    QCOMPARE(folderContent(m_sessionDir), before);
}

void TestHeadless::skipRefusedHandsOverTheRest_data()
{
    QTest::addColumn<QStringList>("arguments"); // the files follow
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");   // handed over; "W" stands for the work folder
    QTest::addColumn<QStringList>("leftOut"); // said on standard error, in row order

    const QStringList print{"--print", "--skip-refused"};
    const QStringList run{"--run", "--skip-refused", "--profile", "Concat", "--exe", "/bin/player"};
    const QString quote = "its name holds ', the quote character its command template puts "
                          "around it.";
    const QStringList awkward{"a.png", "it's.png", "two\nlines.png", "b c.png"};
    const QStringList rest{"file 'W/a.png' # 0", "file 'W/b c.png' # 3"};
    const QStringList told{"left out: The command line for W/it's.png can't be passed on: " + quote,
                           "left out: The command line for W/two\\x0Alines.png can't be passed "
                           "on: it holds a line break."};
    QTest::newRow("--print: the rest printed, numbered as they stand")
        << print << awkward << 0 << rest << told;
    QTest::newRow("--run: the rest in the session file") << run << awkward << 0 << rest << told;
    QTest::newRow("--dry-run: the rest shown")
        << QStringList{"--dry-run", "--skip-refused", "--profile", "Concat", "--exe", "/bin/player"}
        << awkward << 0 << rest << told;
    QTest::newRow("--run: every file left out")
        << run << QStringList{"it's.png"} << 4 << QStringList()
        << QStringList{told.first(), "Every file was left out: none "
                                     "is left to hand over."};
    QTest::newRow("nothing refused: nothing said")
        << run << QStringList{"a.png"} << 0 << QStringList{"file 'W/a.png' # 0"} << QStringList();
}

void TestHeadless::skipRefusedHandsOverTheRest()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, leftOut);

    TestEnvironment::writeFile(m_settings, R"(<R>
  <GENERAL><ENTRY name="Image" extention="*.png"/></GENERAL>
  <EXE name="Concat">
    <FILECMD fileExt="txt"><TYPE interface="Image">
      <ENTRY tag="a" line="file '~file~' # ~num~"/>
    </TYPE></FILECMD>
    <CMD><ARG line="~file~"/></CMD>
  </EXE>
</R>)");
    QCOMPARE(run(arguments + files), code);
    const QStringList expected = onThisSystem(m_workDir, lines);
    if (arguments.first() == "--print") {
        QCOMPARE(m_system->output.lines, expected);
    } else if (arguments.first() == "--dry-run") {
        QVERIFY(m_system->starter.starts.isEmpty());
        QCOMPARE(m_system->output.lines.mid(m_system->output.lines.size() - expected.size()),
                 expected);
        QVERIFY(m_system->output.lines.contains("lines: 2"));
    } else if (code == 0) {
        QCOMPARE(m_system->starter.starts.size(), 1);
        const QString sessionFile = m_system->starter.starts.first().second.value(0);
        QCOMPARE(QString::fromUtf8(TestEnvironment::readFile(sessionFile)),
                 expected.join('\n') + '\n');
    } else {
        QVERIFY(m_system->starter.starts.isEmpty());
    }
    QStringList told;
    for (const QString &line : onThisSystem(m_workDir, leftOut))
        told.append("dropvane: " + line);
    // Besides the warning of missing files: the names are not made, as a Windows
    // name holds no line break.
    QStringList said = m_system->standardError.text.split('\n', Qt::SkipEmptyParts);
    said.removeIf([](const QString &line) {
        return !line.startsWith("dropvane: ") || line.startsWith("dropvane: warning: ");
    });
    QCOMPARE(said, told);
}

void TestHeadless::check_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");       // as the README and --help number them
    QTest::addColumn<QString>("output"); // "S" stands for the settings file's path
    QTest::addColumn<QString>("message");

    // Absolute on this system (on Windows with a drive), as the work folder is elsewhere.
    const QString sample = QFileInfo(DROPVANE_SAMPLE_SETTINGS).absoluteFilePath();
    QTest::newRow("the sample") << QStringList{"--check", sample} << 0 << sample + ": no problems"
                                << QString();
    QTest::newRow("the settings in use, by default")
        << QStringList{"--check"} << 0 << "S: no problems" << QString();
    QTest::newRow("not well-formed")
        << QStringList{"--check", "broken.xml"} << 1
        << "broken.xml:3: the file is not well-formed XML (column 4: Opening and ending tag "
           "mismatch); nothing after this point is read"
        << QString();
    QTest::newRow("the settings in use, not well-formed")
        << QStringList{"--check"} << 1
        << "S:3: the file is not well-formed XML (column 4: Opening and ending tag mismatch); "
           "nothing after this point is read"
        << QString();
    QTest::newRow("a missing file") << QStringList{"--check", "missing.xml"} << 2 << QString()
                                    << "can't read missing.xml: " + missingFileError();
    QTest::newRow("a folder") << QStringList{"--check", "."} << 2 << QString()
                              << "can't read .: It is a folder, not a file\n";
    QTest::newRow("no settings in use")
        << QStringList{"--check"} << 3 << QString()
        << "no settings file could be read"; // the code --print gives
}

void TestHeadless::check()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, output);
    QFETCH(QString, message);

    const QByteArray broken = "<R>\n<GENERAL>\n</R>\n";
    TestEnvironment::writeFile(m_workDir + "/broken.xml", broken);
    const QString tag = QTest::currentDataTag();
    if (tag == "the settings in use, not well-formed")
        TestEnvironment::writeFile(m_settings, broken);
    if (tag == "no settings in use")
        m_settings.clear();
    if (tag == "the settings in use, by default")
        m_settings = DROPVANE_SAMPLE_SETTINGS;

    QCOMPARE(run(arguments), code);
    QCOMPARE(m_system->output.lines.join('\n'), output.replace("S:", m_settings + ":"));
    QVERIFY2(m_system->standardError.text.contains(message),
             qPrintable(m_system->standardError.text));
    QCOMPARE(m_system->standardError.text.isEmpty(), message.isEmpty());
}

void TestHeadless::missingFilesAreSaid()
{
    // Handed over all the same (a program may make them), but said on standard
    // error, the first few by name.
    TestEnvironment::writeFile(m_workDir + "/there.txt", "x");
    QCOMPARE(run({"--print", "there.txt", "gone.txt"}), 0);
    QCOMPARE(m_system->output.lines.size(), 4);
    QCOMPARE(m_system->standardError.text,
             "dropvane: warning: 1 file does not exist (yet) and is handed over all the same: " +
                 QDir::toNativeSeparators(m_workDir + "/gone.txt") + "\n");

    m_system->standardError.text.clear();
    QCOMPARE(run({"--print", "a.txt", "b.txt", "c.txt", "d.txt", "there.txt"}), 0);
    QVERIFY2(m_system->standardError.text.startsWith(
                 "dropvane: warning: 4 files do not exist (yet) and are handed over all the "
                 "same: " +
                 QDir::toNativeSeparators(m_workDir + "/a.txt") + ", "),
             qPrintable(m_system->standardError.text));
    QVERIFY(m_system->standardError.text.endsWith("c.txt and 1 more\n"));

    // A name's line break is shown escaped: the warning stays one line.
    m_system->standardError.text.clear();
    run({"--print", "two\nlines.txt"}); // the line break itself is refused
    const QStringList told = m_system->standardError.text.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(told.first().endsWith("all the same: " +
                                   QDir::toNativeSeparators(m_workDir + "/two\\x0Alines.txt")),
             qPrintable(m_system->standardError.text));
    for (const QString &line : told)
        QVERIFY2(line.startsWith("dropvane: "), qPrintable(line));
}

void TestHeadless::foldersSortAndSeries_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines"); // "W" stands for the work folder

    // run/ holds res_1, res_2, res_10 and x.vtu, notes.md (no type), sub/y.vtu,
    // and where links are made, a link back up.
    QTest::newRow("--folder: claimed files in natural order, subfolders after")
        << QStringList{"--print", "--profile", "Files", "--folder", "run"}
        << QStringList{"file W/run/res_1.vtu 0", "file W/run/res_2.vtu 1",
                       "file W/run/res_10.vtu 2", "file W/run/x.vtu 3", "file W/run/sub/y.vtu 4"};
    QTest::newRow("--sort name after the files and folders")
        << QStringList{"--print", "--profile", "Files", "--sort", "name",
                       "b10.vtu", "--folder",  "run",   "B9.vtu"}
        << QStringList{"file W/B9.vtu 0",         "file W/b10.vtu 1",
                       "file W/run/res_1.vtu 2",  "file W/run/res_2.vtu 3",
                       "file W/run/res_10.vtu 4", "file W/run/x.vtu 5",
                       "file W/run/sub/y.vtu 6"};
    QTest::newRow("named files before the --folder files")
        << QStringList{"--print", "--profile", "Files", "--folder", "run", "z.vtu"}
        << QStringList{"file W/z.vtu 0",         "file W/run/res_1.vtu 1",
                       "file W/run/res_2.vtu 2", "file W/run/res_10.vtu 3",
                       "file W/run/x.vtu 4",     "file W/run/sub/y.vtu 5"};
    QTest::newRow("--sort name: by name, not by folder")
        << QStringList{"--print", "--profile", "Files", "--sort", "name",
                       "z.vtu",   "--folder",  "run",   "a.vtu"}
        << QStringList{"file W/a.vtu 0",         "file W/run/res_1.vtu 1",
                       "file W/run/res_2.vtu 2", "file W/run/res_10.vtu 3",
                       "file W/run/x.vtu 4",     "file W/run/sub/y.vtu 5",
                       "file W/z.vtu 6"};
    QTest::newRow("--series: a single file named first stays first")
        << QStringList{"--print", "--profile", "Series", "--series", "x2.vtu", "--folder", "run"}
        << QStringList{"view W/x2.vtu 2-2 1", "view W/run/res_#.vtu 1-10 3", "view W/run/x.vtu - 1",
                       "view W/run/sub/y.vtu - 1"};
    QTest::newRow("--series: today's placeholders give a line per file")
        << QStringList{"--print", "--profile", "Files", "--series", "r2.vtu", "a.vtu", "r1.vtu"}
        << QStringList{"file W/r1.vtu 0", "file W/r2.vtu 1", "file W/a.vtu 2"};
    QTest::newRow("--series: a series template gives one line per series")
        << QStringList{"--print", "--profile", "Series", "--series", "--folder", "run"}
        << QStringList{"view W/run/res_#.vtu 1-10 3", "view W/run/x.vtu - 1",
                       "view W/run/sub/y.vtu - 1"};
    QTest::newRow("without --series, a series template takes each file alone")
        << QStringList{"--print", "--profile", "Series", "res_7.vtu"}
        << QStringList{"view W/res_7.vtu 7-7 1"};
}

void TestHeadless::foldersSortAndSeries()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);

    TestEnvironment::writeFile(m_settings,
                               R"(<R><GENERAL><ENTRY name="Result" extention="*.vtu"/></GENERAL>
  <EXE name="Files"><FILECMD fileExt="txt"><TYPE interface="Result">
    <ENTRY tag="a" line="file ~file~ ~num~"/></TYPE></FILECMD></EXE>
  <EXE name="Series"><FILECMD fileExt="txt"><TYPE interface="Result">
    <ENTRY tag="a" line="view ~pattern~ ~start~-~end~ ~count~"/></TYPE></FILECMD></EXE>
</R>)");
    for (const char *name : {"run/res_10.vtu", "run/res_2.vtu", "run/res_1.vtu", "run/x.vtu",
                             "run/notes.md", "run/sub/y.vtu"}) {
        QVERIFY(QDir(m_workDir).mkpath(QFileInfo(name).path()));
        TestEnvironment::writeFile(QDir(m_workDir).filePath(name), "");
        // Results of a run that has ended: no step is still being written.
        QFile file(QDir(m_workDir).filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }
#ifdef Q_OS_WIN
    const bool linked = false; // a shortcut file is a file, not a folder's link
#else
    const bool linked =
        QFile::link(QDir(m_workDir).filePath("run"), QDir(m_workDir).filePath("run/sub/up"));
#endif

    QCOMPARE(run(arguments), 0);
    QCOMPARE(m_system->output.lines, onThisSystem(m_workDir, lines));
    // The link back up is named, and nothing else is.
    const bool walksRun = arguments.contains("run");
    if (linked && walksRun) {
        // The series' range hides its gaps, which is told.
        const QString gaps = arguments.contains("--series")
                                 ? QString("dropvane: warning: %1/run/res_#.vtu  1-10 (3 files, 7 "
                                           "missing): the program gets the range 1-10, which "
                                           "hides the gaps 3-9 (not on disk or excluded); "
                                           "~frames~ or ~missing~ names them\n")
                                       .arg(m_workDir)
                                 : QString();
        QCOMPARE(errorsBesideMissingFiles(),
                 QString("dropvane: %1/run/sub/up: a link back to %1/run, not followed\n")
                         .arg(m_workDir) +
                     gaps);
    } else if (!walksRun) {
        QCOMPARE(errorsBesideMissingFiles(), QString());
    }
}

void TestHeadless::batches()
{
    TestEnvironment::writeFile(m_settings,
                               R"(<R><GENERAL><ENTRY name="Result" extention="*.vtu"/>
  <ENTRY name="Text" extention="*.txt"/></GENERAL>
  <EXE name="Files"><FILECMD fileExt="NA"><TYPE interface="Result;Text">
    <ENTRY tag="a_dis" line="file ~file~ ~num~"/></TYPE></FILECMD></EXE>
  <EXE name="Series"><FILECMD fileExt="NA"><TYPE interface="Result">
    <ENTRY tag="a" line="view ~pattern~ ~start~-~end~ ~count~"/></TYPE></FILECMD></EXE>
</R>)");
    const QString folder = QDir(m_workDir).filePath("run");
    QVERIFY(QDir().mkpath(folder));
    const auto step = [&](const QString &name, qint64 age) {
        const QString path = folder + "/" + name;
        TestEnvironment::writeFile(path, "");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                                 QFileDevice::FileModificationTime));
    };
    for (const char *name : {"res_01.vtu", "res_02.vtu", "res_03.vtu"})
        step(name, 3600);
    Batch batch;
    batch.settingsFile = m_settings;
    batch.profile = "Series";
    batch.executable = m_root->filePath("viewer");
    BatchRow series;
    series.folder = folder;
    series.pattern = "res_##.vtu";
    series.steps = {"01-03"};
    series.typeName = "Result";
    BatchRow notes;
    notes.path = folder + "/notes.txt";
    notes.typeName = "Text";
    notes.dis = false;
    batch.rows = {series, notes};
    const QString file = m_root->filePath("run.dvnbatch");
    QVERIFY(saveBatchFile(file, batch).saved);

    // Two more steps since, the newer one still being written.
    step("res_04.vtu", 60);
    step("res_05.vtu", 2);
    QCOMPARE(run({"--print", "--batch", file}), 0);
    QCOMPARE(m_system->output.lines, QStringList{"view " + folder + "/res_##.vtu 01-04 4"});
    QCOMPARE(errorsBesideMissingFiles(),
             "dropvane: warning: " + QDir::toNativeSeparators(folder + "/res_##.vtu") +
                 ": 2 steps added since (4-5).\n"
                 "dropvane: warning: A file of the batch is gone: " +
                 QDir::toNativeSeparators(folder + "/notes.txt") +
                 ".\n"
                 "dropvane: res_05.vtu is still being written: left out\n");

    // --profile and --settle name others; the program is the batch's.
    const auto fresh = [this] {
        m_system.reset();
        m_system = std::make_unique<FakeCoreSystem>();
    };
    fresh();
    // A batch chooses no program of its own: only one remembered for the profile.
    QCOMPARE(run({"--dry-run", "--batch", file, "--profile", "Files", "--settle", "0"}), 4);
    QVERIFY2(m_system->standardError.text.contains(
                 "The batch names the program " + QDir::toNativeSeparators(batch.executable) +
                 ", which is not remembered for profile \"Files\""),
             qPrintable(m_system->standardError.text));
    TestEnvironment::writeFile(m_sessionDir + "Recent.xml",
                               TestEnvironment::recentXml({{"01.Files", batch.executable}}));
    fresh();
    QCOMPARE(run({"--dry-run", "--batch", file, "--profile", "Files", "--settle", "0"}), 0);
    QVERIFY2(m_system->output.lines.contains("program: " + Platform::programText(batch.executable)),
             qPrintable(m_system->output.lines.join('\n')));
    QCOMPARE(m_system->output.lines.filter(QRegularExpression("^file ")),
             QStringList({"file " + folder + "/res_01.vtu 0", "file " + folder + "/res_02.vtu 1",
                          "file " + folder + "/res_03.vtu 2", "file " + folder + "/res_04.vtu 3",
                          "file " + folder + "/res_05.vtu 4"}));

    // A profile the settings no longer have, a damaged or foreign batch.
    fresh();
    batch.profile = "Gone";
    QVERIFY(saveBatchFile(file, batch).saved);
    QCOMPARE(run({"--print", "--batch", file}), 3);
    QVERIFY2(m_system->standardError.text.contains("no profile \"Gone\" in " + m_settings +
                                                   ", the batch's profile"),
             qPrintable(m_system->standardError.text));
    fresh();
    TestEnvironment::writeFile(file, "<DVNBATCH version=\"1\"><FILE");
    QCOMPARE(run({"--print", "--batch", file}), 2);
    QCOMPARE(
        m_system->standardError.text.left(40 + file.size()),
        ("dropvane: Can't open the batch " + QDir::toNativeSeparators(file) + ": it is damaged")
            .left(40 + file.size()));
    QVERIFY(m_system->output.lines.isEmpty());
}

void TestHeadless::filesFromStandardInput()
{
    // Named files first, then the list's; empty lines passed over; a name kept
    // whole with its blanks, as a line.
    QCOMPARE(run({"--print", "--categories", "", "--files-from", "-", "/d/first.txt"},
                 "/d/a.txt\n\n b c.sca \n/d/last.txt"),
             0);
    QCOMPARE(m_system->output.lines,
             onThisSystem(m_workDir, {"open txt /d/first.txt", "open txt /d/a.txt",
                                      "open scn W/ b c.sca ", "open txt /d/last.txt"}));

    m_system->output.lines.clear();
    QCOMPARE(run({"--print", "--categories", "", "--files-from", "-", "--null"},
                 QByteArray("/d/a\nb.txt\0\0/d/c.sca\0", 20)),
             4);
    QVERIFY(m_system->standardError.text.contains(
        onThisSystem(m_workDir, {"The command line for /d/a\\x0Ab.txt"}).first()));

    m_system->standardError.text.clear();
    QCOMPARE(run({"--print", "--categories", "", "--files-from", "-", "--null"},
                 QByteArray("/d/a b.txt\0\0/d/c.sca", 21)),
             0);
    QCOMPARE(m_system->output.lines,
             onThisSystem(m_workDir, {"open txt /d/a b.txt", "open scn /d/c.sca"}));

    // A list of URIs, NUL-separated as a file manager's action hands them on.
    m_system->output.lines.clear();
    QCOMPARE(run({"--print", "--categories", "", "--files-from", "-", "-0"},
                 QByteArray("file:///d/a%0Ab.sca\0file:///d/c%23.sca\0", 39)),
             4);
    QVERIFY(m_system->standardError.text.contains(
        onThisSystem(m_workDir, {"The command line for /d/a\\x0Ab.sca"}).first()));
    m_system->standardError.text.clear();
    QCOMPARE(run({"--print", "--categories", "", "--files-from", "-"}, "file:///d/c%23.sca\n"), 0);
    QCOMPARE(m_system->output.lines, onThisSystem(m_workDir, {"open scn /d/c#.sca"}));

    // A list in a file, named relative to the current folder.
    m_system->output.lines.clear();
    TestEnvironment::writeFile(m_workDir + "/list", "/d/x.sca\n");
    QCOMPARE(run({"--print", "--categories=", "--files-from=list"}), 0);
    QCOMPARE(m_system->output.lines, onThisSystem(m_workDir, {"open scn /d/x.sca"}));

    // Lists add up, in order, as arguments do.
    m_system->output.lines.clear();
    TestEnvironment::writeFile(m_workDir + "/second", "/d/y.txt\n");
    QCOMPARE(run({"--print", "--categories=", "--files-from", "second", "--files-from=-",
                  "--files-from=list"},
                 "/d/z.txt\n"),
             0);
    QCOMPARE(
        m_system->output.lines,
        onThisSystem(m_workDir, {"open txt /d/y.txt", "open txt /d/z.txt", "open scn /d/x.sca"}));
}

void TestHeadless::aPatternCutShortIsTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--print") << QStringList{"--print"};
    QTest::newRow("--dry-run") << QStringList{"--dry-run", "--profile", "Session", "--exe", "/t/v"};
    QTest::newRow("--run") << QStringList{"--run", "--profile", "Session", "--exe", "/t/viewer"};
}

void TestHeadless::aPatternCutShortIsTold()
{
    QFETCH(QStringList, arguments);
    QByteArray settings = settingsXml;
    settings.replace(R"(<ENTRY name="Text" extention="*.txt"/>)",
                     R"(<ENTRY name="Text" extention="*.txt"/>)"
                     R"(<ENTRY name="Slow" extention="*[a]*a*a*a*a*a*a*a*b"/>)");
    TestEnvironment::writeFile(m_settings, settings);
    const QString longName = "/d/b" + QString(249, 'a');

    // Two names meet the bound, and the warning comes once.
    QCOMPARE(run(arguments + QStringList{longName, longName}), 0);
    const QString warning = "dropvane: warning: the file-name pattern \"" +
                            patternToRegularExpression("*[a]*a*a*a*a*a*a*a*b") +
                            "\" takes too long";
    QVERIFY2(m_system->standardError.text.count(warning) == 1,
             qPrintable(m_system->standardError.text));
}

void TestHeadless::argumentsNotInTheSystemEncodingByTheirOption()
{
    // As main() checks them on the way in: two bad values and a bad file.
    const QList<IntakeName> arguments{
        {"--run", "--run", QString()}, {"--profile", "--profile", QString()},
        {"", "P\\xFF", "bad"},         {"--exe=", "--exe=\\xFE", "bad"},
        {"a.txt", "a.txt", QString()}, {"", "b\\xFF.txt", "bad"}};
    QStringList texts;
    for (const IntakeName &argument : arguments)
        texts.append(argument.accepted() ? argument.path : argument.shown);
    const QStringList report = headlessRefusalReport(texts, arguments).split('\n');
    QCOMPARE(report.value(0), QString("the value of --profile, P\\xFF, is not valid in the "
                                      "system's encoding of file names, so it would name another"));
    QVERIFY(report.value(1).startsWith("the value of --exe, --exe=\\xFE, is not valid"));
    QCOMPARE(report.value(2), QString("These files were not added:"));
    QCOMPARE(report.value(4), QString("b\\xFF.txt: bad."));
}

void TestHeadless::filesThatAreNoRegularFilesOrTooLarge_data()
{
    QTest::addColumn<QStringList>("arguments"); // "W/": in the work folder
    QTest::addColumn<QString>("settings");      // the settings file's path; empty: the fixture's
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const QStringList run{"--run", "--profile", "Session", "a.txt"};
    const QString pipe = "It is not a regular file";
#ifdef Q_OS_UNIX
    // A pipe blocks the open until someone writes; a device may never end.
    QTest::newRow("--files-from an endless device")
        << QStringList{"--print", "--files-from", "/dev/zero"} << QString() << 2
        << "can't read the file list /dev/zero: " + pipe;
    QTest::newRow("--files-from a pipe")
        << QStringList{"--print", "--files-from", "fifo"} << QString() << 2
        << "can't read the file list fifo: " + pipe;
    QTest::newRow("--check an endless device")
        << QStringList{"--check", "/dev/zero"} << QString() << 2 << "can't read /dev/zero: " + pipe;
    QTest::newRow("--check a pipe")
        << QStringList{"--check", "fifo"} << QString() << 2 << "can't read fifo: " + pipe;
    QTest::newRow("settings at an endless device") << QStringList{"--print", "a.txt"} << "/dev/zero"
                                                   << 3 << "Can't Open : /dev/zero\n" + pipe + ".";
    QTest::newRow("settings at a pipe")
        << QStringList{"--print", "a.txt"} << "W/fifo" << 3 << "fifo\n" + pipe + ".";
    QTest::newRow("Recent.xml a pipe") << run << QString() << 4
                                       << "Recent.xml could not be "
                                          "read in full (" +
                                              pipe + ")";
#endif
    // Sparse files: their size costs no disk.
    QTest::newRow("--check past its limit") << QStringList{"--check", "big"} << QString() << 2
                                            << "can't read big: It is larger than 64 MB\n";
    QTest::newRow("--files-from past its limit")
        << QStringList{"--print", "--files-from", "huge"} << QString() << 2
        << "can't read the file list huge: It is larger than 256 MB\n";
    QTest::newRow("settings past their limit")
        << QStringList{"--print", "a.txt"} << "W/big" << 3 << "big\nIt is larger than 64 MB.";
    QTest::newRow("Recent.xml past its limit")
        << run << QString() << 4 << "(It is larger than 64 MB).";
}

void TestHeadless::filesThatAreNoRegularFilesOrTooLarge()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settings);
    QFETCH(int, code);
    QFETCH(QString, message);

    const auto sparse = [](const QString &path, qint64 size) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    };
    sparse(m_workDir + "/big", ReadLimit::documentBytes + 1);
    sparse(m_workDir + "/huge", ReadLimit::listBytes + 1);
    const QString tag = QTest::currentDataTag();
    if (tag == "Recent.xml past its limit")
        sparse(m_sessionDir + "Recent.xml", ReadLimit::documentBytes + 1);
#ifdef Q_OS_UNIX
    const QString fifo =
        tag == "Recent.xml a pipe" ? m_sessionDir + "Recent.xml" : m_workDir + "/fifo";
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
#endif
    if (!settings.isEmpty())
        m_settings = settings.replace("W/", m_workDir + "/");

    QCOMPARE(run(arguments), code);
    QVERIFY2(m_system->standardError.text.contains(message),
             qPrintable(m_system->standardError.text));
    QVERIFY(m_system->starter.starts.isEmpty());
}

void TestHeadless::listsPastTheirNameLimit()
{
    QString error;
    QCOMPARE(namesOfList("a\n\nb\nc\n", false, &error, 3), QStringList({"a", "b", "c"}));
    QVERIFY(error.isEmpty());
    QVERIFY(namesOfList("a\nb\nc\nd", false, &error, 3).isEmpty());
    QCOMPARE(error, QString("it holds more than 3 names"));
    QVERIFY(namesOfList(QByteArray("a\0b\0c\0d\0", 8), true, &error, 3).isEmpty());
    QCOMPARE(error, QString("it holds more than 3 names"));
}

void TestHeadless::listsAreReadAsUtf8WhenTheyAreUtf8_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("nullSeparated");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.txt\n") << false
                           << QStringList{QString::fromUtf8("caf\xC3\xA9.txt")};
    QTest::newRow("UTF-8 after a byte order mark")
        << QByteArray("\xEF\xBB\xBF"
                      "caf\xC3\xA9.txt\r\nb\n")
        << false << QStringList{QString::fromUtf8("caf\xC3\xA9.txt"), "b"};
    QTest::newRow("NUL-separated after a byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                                         "a\0b\0",
                                                                         7)
                                                           << true << QStringList{"a", "b"};
    QTest::newRow("a byte order mark further on is part of a name")
        << QByteArray("a\n\xEF\xBB\xBF"
                      "b\n")
        << false << QStringList{"a", QString(QChar(0xFEFF)) + "b"};
    // What PowerShell's ">" writes, in either byte order, with or without --null.
    const QString utf16Names = QString::fromUtf8("caf\xC3\xA9.txt\r\nb\n");
    QByteArray littleEndian("\xFF\xFE");
    QByteArray bigEndian("\xFE\xFF");
    for (const QChar c : utf16Names) {
        littleEndian += char(c.unicode() & 0xFF);
        littleEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16, little-endian")
        << littleEndian << false << QStringList{QString::fromUtf8("caf\xC3\xA9.txt"), "b"};
    QTest::newRow("UTF-16, big-endian")
        << bigEndian << false << QStringList{QString::fromUtf8("caf\xC3\xA9.txt"), "b"};
    QTest::newRow("UTF-16, NUL-separated") << QByteArray("\xFF\xFE"
                                                         "a\0\0\0b\0\0\0",
                                                         10)
                                           << true << QStringList{"a", "b"};
    // Not UTF-8: every name in the code page, the UTF-8 one too. Where the code
    // page is UTF-8 as well, the list cannot be read.
    const QByteArray older = "caf\xE9.txt\nd\xC3\xA9j\xC3\xA0\n";
    QStringDecoder codePage(QStringConverter::System, QStringConverter::Flag::Stateless);
    QStringList inCodePage{codePage.decode(QByteArray("caf\xE9.txt")),
                           codePage.decode(QByteArray("d\xC3\xA9j\xC3\xA0"))};
    QTest::newRow("not UTF-8: the code page")
        << older << false << (codePage.hasError() ? QStringList() : inCodePage);
}

void TestHeadless::listsAreReadAsUtf8WhenTheyAreUtf8()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, nullSeparated);
    QFETCH(QStringList, names);

    QString error;
    QCOMPARE(namesOfList(list, nullSeparated, &error), names);
    QCOMPARE(error.isEmpty(), !names.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(error, QString("line 1 is not valid in the system's encoding"));
}

void TestHeadless::helpAndVersion()
{
    QCOMPARE(run({"--version"}), 0);
    QCOMPARE(m_system->output.lines, QStringList{"Dropvane 0.3a"});

    m_system->output.lines.clear();
    QCOMPARE(run({"--help"}), 0);
    // The places looked in are this run's.
    QVERIFY(m_system->output.lines.contains("  " + m_settings));
    QVERIFY(m_system->output.lines.first().startsWith("Usage: dropvane"));

    // "xml/Setting.xml" beside the program is listed only where such a folder is:
    // an installed program has none beside it in its bin folder.
    m_appDir = m_root->filePath("bin");
    QVERIFY(QDir().mkpath(m_appDir));
    const QString beside = "  " + m_appDir + "/xml/Setting.xml";
    m_system->output.lines.clear();
    QCOMPARE(run({"-h"}), 0);
    QVERIFY(!m_system->output.lines.join('\n').contains(beside));
    QVERIFY(QDir().mkpath(m_appDir + "/xml"));
    m_system->output.lines.clear();
    QCOMPARE(run({"--help"}), 0);
    QVERIFY(m_system->output.lines.join('\n').contains(beside));
    m_appDir.clear();

    m_system->output.failure = "Broken pipe";
    QCOMPARE(run({"--version"}), 1);
}

void TestHeadless::integrateSaysWhatItWrote()
{
    QCOMPARE(run({"--integrate"}), 0);
    const QString said = m_system->output.lines.join('\n');
    // One entry per profile of the settings in use, each file named.
    QVERIFY2(said.contains("Dolphin: wrote " +
                           QDir::toNativeSeparators(m_root->filePath(
                               "data/kio/servicemenus/io.github.dropvane.dropvane.desktop"))),
             qPrintable(said));
    QCOMPARE(said.count("Nemo: wrote"), 3);
    QCOMPARE(said.count("Nautilus: wrote"), 3);
    QVERIFY(said.contains("Thunar: wrote Dropvane's actions into"));
    QVERIFY(QFileInfo::exists(m_root->filePath("data/nautilus/scripts/Hand to 03.1")));
    m_system->output.lines.clear();
    QCOMPARE(run({"--unintegrate"}), 0);
    // Three Nemo actions, three Nautilus scripts, the Dolphin menu, Thunar's
    // entries (and on Windows the shell's verbs and shortcut besides).
    static const QRegularExpression fileManagerRemoval("^(Dolphin|Nemo|Nautilus|Thunar): removed");
    QCOMPARE(m_system->output.lines.filter(fileManagerRemoval).size(), 8);
    QVERIFY(!QFileInfo::exists(m_root->filePath("data/nautilus/scripts/Hand to 03.1")));
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
