#include "HandOffBuilders.h"
#include "TestEnvironment.h"
#include "handoff/HandOffPreview.h"
#include "handoff/SessionFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A scene row, "Dis" on.
FileSnapshot row(const QString &path, bool include = true)
{
    return fileRow(path, "Scene", "dis", include);
}

ExecutableProfile profile(const QString &fileExt)
{
    return profileOf("Keldra Session", {"Scene"},
                     {{"a_open", "open ~file~"}, {"b_dis", "display ~num~"}}, fileExt,
                     {"-s", "~file~"});
}

} // namespace

class TestHandOffPreview : public QObject
{
    Q_OBJECT

private slots:
    void whenOkWouldNotHandOver_data();
    void whenOkWouldNotHandOver();
    void texts();
    void workingFolderAndEnvironment();
};

void TestHandOffPreview::whenOkWouldNotHandOver_data()
{
    QTest::addColumn<bool>("withProfile");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("hosted");
    QTest::addColumn<int>("filesTaken"); // session file names held by young files
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("text");

    const int nothing = int(HandOffPlan::Outcome::Nothing);
    const int refused = int(HandOffPlan::Outcome::Refused);
    const int ready = int(HandOffPlan::Outcome::Ready);
    const QString taken = allSessionFilesTaken().text;
    QTest::newRow("an empty list")
        << true << 0 << false << 0 << nothing << "The file list is empty: OK does nothing.";
    QTest::newRow("no profile") << false << 2 << false << 0 << nothing
                                << "The settings declare no profile: OK does nothing.";
    QTest::newRow("every session file name taken")
        << true << 2 << false << SessionFile::maxFiles << refused << taken;
    // The host's lines need no file, so no free name either.
    QTest::newRow("hosted, every session file name taken")
        << true << 2 << true << SessionFile::maxFiles << ready << QString();
    QTest::newRow("the last name free")
        << true << 2 << false << SessionFile::maxFiles - 1 << ready << QString();
}

void TestHandOffPreview::whenOkWouldNotHandOver()
{
    QFETCH(bool, withProfile);
    QFETCH(int, rows);
    QFETCH(bool, hosted);
    QFETCH(int, filesTaken);
    QFETCH(int, outcome);
    QFETCH(QString, text);

    QTemporaryDir sessionDir;
    for (int number = 0; number < filesTaken; ++number)
        TestEnvironment::writeFile(SessionFile::path(sessionDir.path(), number, "txt"), "");
    HandOffRequest request;
    if (withProfile)
        request.profile = profile("txt");
    for (int i = 0; i < rows; ++i)
        request.rows.append(row(QString("/d/f%1.sca").arg(i)));
    request.hostedMode = hosted;
    request.executable = "/opt/tools/viewer";
    request.sessionDir = sessionDir.path();

    const QStringList before = QDir(sessionDir.path()).entryList(QDir::Files);
    const HandOffPreview preview = previewHandOff(request, "01.Keldra Session");
    QCOMPARE(QDir(sessionDir.path()).entryList(QDir::Files), before);
    QCOMPARE(int(preview.outcome), outcome);
    QCOMPARE(preview.warning.text, text);
    QCOMPARE(preview.rows, rows);
    if (outcome == int(HandOffPlan::Outcome::Ready)) {
        QCOMPARE(preview.sessionFile,
                 hosted ? QString() : SessionFile::path(sessionDir.path(), 999, "txt"));
        return;
    }
    QVERIFY(preview.program.isEmpty());
    QVERIFY(preview.arguments.isEmpty());
    QVERIFY(preview.sessionFile.isEmpty());
    // A refusal still lists the lines it would have handed over.
    QCOMPARE(preview.lines.size(), outcome == int(HandOffPlan::Outcome::Refused) ? 2 * rows : 0);
}

void TestHandOffPreview::texts()
{
    QCOMPARE(visibleText("plain ~file~ \u00e9"), QString("plain ~file~ \u00e9"));
    QCOMPARE(
        visibleText("a\nb\rc\td\x1b"
                    "e\x7f"),
        QString("a\u27e8LF\u27e9b\u27e8CR\u27e9c\u27e8TAB\u27e9d\u27e81B\u27e9e\u27e87F\u27e9"));

    HandOffRequest request;
    request.profile = profile("NA");
    request.profile->arguments = QStringList{"-s", "it's here", ""};
    request.rows = {row("/d/a b.sca"), row("/d/c.sca", false)};
    request.executable = "/opt/tools/viewer";
    const HandOffPreview direct = previewHandOff(request, "01.Keldra Session");
    QCOMPARE(direct.arguments,
             QStringList({"-s", "it's here", "", "open /d/a b.sca", "display 0"}));
    // The lines that follow are listed apart, not quoted into the arguments.
    QCOMPARE(previewArgumentsText(direct), QString("-s 'it'\\''s here' ''"));
    QCOMPARE(previewCountsText(direct), QString("2 rows, 1 included; 2 lines, 24 bytes"));

    request.rows = {row("/d/c.sca", false)};
    const HandOffPreview refused = previewHandOff(request, "01.Keldra Session");
    QCOMPARE(previewCountsText(refused), QString("1 row, 0 included; 0 lines"));

    QCOMPARE(linesText({"a", "b c"}), QString("a\nb c\n"));
    QCOMPARE(linesText({}), QString());
}

void TestHandOffPreview::workingFolderAndEnvironment()
{
    QTemporaryDir dir;
    HandOffRequest request;
    request.profile = profile("NA");
    request.rows = {row(dir.filePath("a.sca"))};
    request.executable = "/opt/tools/viewer";
    const HandOffPreview plain = previewHandOff(request, "01.Keldra Session");
    QCOMPARE(previewWorkingFolderText(plain), QString("Dropvane's own (the profile sets none)"));
    QVERIFY(previewEnvironmentText(plain).isEmpty());
    // Without them, what scripts read stays as it was.
    QVERIFY(previewText(plain).filter("working folder").isEmpty());

    request.profile->workDir = "~dir~";
    request.profile->environment = {{"OUT", "~dir~/a b", false}, {"DISPLAY", "", true}};
    const HandOffPreview placed = previewHandOff(request, "01.Keldra Session");
    const QString folder = QDir::toNativeSeparators(dir.path());
    QCOMPARE(previewWorkingFolderText(placed), folder);
    QCOMPARE(previewEnvironmentText(placed),
             QStringList({"OUT='" + dir.path() + "/a b'", "unset DISPLAY"}));
    const QStringList text = previewText(placed);
    QCOMPARE(text.mid(4, 4),
             QStringList({"working folder: " + folder, "environment: OUT='" + dir.path() + "/a b'",
                          "environment: unset DISPLAY", "lines: 2"}));
}

QTEST_MAIN(TestHandOffPreview)
#include "tst_handoffpreview.moc"
