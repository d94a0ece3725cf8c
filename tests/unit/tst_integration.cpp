#include "TestEnvironment.h"
#include "integration/FileManagerActions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString program = "/opt/drop vane/bin/dropvane";

// A uca.xml as Thunar writes it, with the user's own actions.
const QString userActions = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<actions>\n"
                            "<action>\n"
                            "\t<icon>utilities-terminal</icon>\n"
                            "\t<name>Open Terminal Here</name>\n"
                            "\t<unique-id>1600000000000000-1</unique-id>\n"
                            "\t<command>exo-open --working-directory %f --launch "
                            "TerminalEmulator</command>\n"
                            "\t<description>Example for a custom action &amp; more</description>\n"
                            "\t<patterns>*</patterns>\n"
                            "\t<startup-notify/>\n"
                            "\t<directories/>\n"
                            "</action>\n"
                            "  <action><name>Ünïcode</name><unique-id>x</unique-id>"
                            "<command>echo %F</command></action>\n"
                            "</actions>\n";

// The words /bin/sh makes of a command line.
QStringList shellWords(const QString &line)
{
    QProcess shell;
    shell.start("/bin/sh", {"-c", "for a in " + line + "; do printf '%s\\0' \"$a\"; done"});
    shell.waitForFinished();
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    words.removeLast();
    return words;
}

// The actions of a uca.xml: name and command of each.
QStringList thunarActions(const QString &document)
{
    QStringList actions;
    QXmlStreamReader reader(document);
    QString name;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("name"))
            name = reader.readElementText();
        else if (reader.isStartElement() && reader.name() == QLatin1String("command"))
            actions.append(name + " | " + reader.readElementText());
    }
    if (reader.hasError())
        actions.append("error: " + reader.errorString());
    return actions;
}

const QList<MenuEntry> entries{{"01.Image Viewer", "Image Viewer"},
                               {"02.It's \"50%\" $HOME", "It's \"50%\" $HOME"}};

} // namespace

class TestIntegration : public QObject
{
    Q_OBJECT

private slots:
    void quotedArguments_data();
    void quotedArguments();
    void dolphinServiceMenuIsADesktopFile();
    void thunarMergeKeepsTheUsersActions();
    void thunarRefusesWhatItCannotRead_data();
    void thunarRefusesWhatItCannotRead();
    void integrateWritesAndUnintegrateRemoves();
    void nautilusScriptHandsOnItsArguments();
};

void TestIntegration::quotedArguments_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("desktop"); // as the Exec key holds it, before string escapes

    QTest::newRow("plain") << "Viewer"
                           << "Viewer";
    QTest::newRow("a blank") << "Image Viewer"
                             << "\"Image Viewer\"";
    QTest::newRow("quotes, dollar, backquote, backslash") << "a\"b$c`d\\e"
                                                          << "\"a\\\"b\\$c\\`d\\\\e\"";
    QTest::newRow("a percent sign is no field code") << "50%"
                                                     << "50%%";
    QTest::newRow("a single quote") << "It's"
                                    << "\"It's\"";
    QTest::newRow("empty") << ""
                           << "\"\"";
}

void TestIntegration::quotedArguments()
{
    QFETCH(QString, argument);
    QFETCH(QString, desktop);

    QCOMPARE(desktopExecArgument(argument), desktop);
    // What a shell (and so GLib's splitting) makes of it is the argument again.
    QCOMPARE(shellWords(shellArgument(argument) + " " + shellArgument("x y")),
             QStringList({argument, "x y"}));
}

void TestIntegration::dolphinServiceMenuIsADesktopFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("io.github.dropvane.dropvane.desktop");
    TestEnvironment::writeFile(path, dolphinServiceMenu(program, entries));
    const QString text = QString::fromUtf8(TestEnvironment::readFile(path));
    QVERIFY2(text.contains("\nActions=dropvane-01;dropvane-02;\n"), qPrintable(text));
    QVERIFY(text.contains("\n[Desktop Action dropvane-01]\nName=Hand to 01.Image Viewer\n"));
    QVERIFY(
        text.contains("\nExec=\"/opt/drop vane/bin/dropvane\" --profile \"Image Viewer\" %U\n"));
    // The string escape doubles the backslashes of the Exec quoting.
    QVERIFY2(text.contains("\nExec=\"/opt/drop vane/bin/dropvane\" --profile "
                           "\"It's \\\\\"50%%\\\\\" \\\\$HOME\" %U\n"),
             qPrintable(text));
    QVERIFY(!text.contains("\"%U\"") && !text.contains("%F"));

    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QProcess validate;
    validate.start("desktop-file-validate", {path});
    QVERIFY(validate.waitForFinished());
    // A service menu is of the type Dolphin reads, which the validator does not know.
    QStringList report =
        QString::fromUtf8(validate.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    report.removeIf([](const QString &line) { return line.contains("the type is \"Service\""); });
    QVERIFY2(report.isEmpty(), qPrintable(report.join('\n')));
}

void TestIntegration::thunarMergeKeepsTheUsersActions()
{
    QString error;
    const QString merged = thunarActionsMerged(userActions, program, entries, &error);
    QVERIFY2(!merged.isNull(), qPrintable(error));
    QCOMPARE(thunarActions(merged),
             QStringList({"Open Terminal Here | exo-open --working-directory %f --launch "
                          "TerminalEmulator",
                          QString::fromUtf8("Ünïcode | echo %F"),
                          "Hand to 01.Image Viewer | '/opt/drop vane/bin/dropvane' --profile "
                          "'Image Viewer' %U",
                          "Hand to 02.It's \"50%\" $HOME | '/opt/drop vane/bin/dropvane' "
                          "--profile 'It'\\''s \"50%\" $HOME' %U"}));
    // The user's actions as they were, byte for byte, before Dropvane's.
    const qsizetype end = userActions.indexOf("</actions>");
    QVERIFY(merged.startsWith(userActions.left(end)));
    QVERIFY(merged.endsWith("</actions>\n"));

    // Merged again, nothing doubles; removed, the file is as it was.
    QCOMPARE(thunarActionsMerged(merged, program, entries, &error), merged);
    QCOMPARE(thunarActionsMerged(merged, program, {}, &error), userActions);
    // A file Thunar has not written yet.
    const QString fresh = thunarActionsMerged("", program, entries.mid(0, 1), &error);
    QCOMPARE(thunarActions(fresh).size(), 1);
    QCOMPARE(thunarActionsMerged(fresh, program, {}, &error),
             QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n"));
}

void TestIntegration::thunarRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("error");
    QTest::newRow("not well-formed") << "<actions><action></actions>"
                                     << "not well-formed";
    QTest::newRow("no actions element") << "<menu/>"
                                        << "no <actions> element";
}

void TestIntegration::thunarRefusesWhatItCannotRead()
{
    QFETCH(QString, document);
    QFETCH(QString, error);
    QString said;
    QVERIFY(thunarActionsMerged(document, program, entries, &said).isNull());
    QVERIFY2(said.contains(error), qPrintable(said));
}

void TestIntegration::integrateWritesAndUnintegrateRemoves()
{
    QTemporaryDir dir;
    const IntegrationPlaces places{dir.filePath("data"), dir.filePath("config")};
    const QString uca = dir.filePath("config/Thunar/uca.xml");
    QVERIFY(QDir().mkpath(dir.filePath("config/Thunar")));
    QVERIFY(QDir().mkpath(dir.filePath("data/nautilus/scripts")));
    TestEnvironment::writeFile(uca, userActions.toUtf8());
    const QString ownScript = dir.filePath("data/nautilus/scripts/Hand to 03.Mine");
    TestEnvironment::writeFile(ownScript, "#!/bin/sh\necho the user's own\n");

    IntegrationReport report = integrateFileManagers(places, program, entries, false);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    const QStringList files{
        "data/kio/servicemenus/io.github.dropvane.dropvane.desktop",
        "data/nemo/actions/io.github.dropvane.dropvane-01.nemo_action",
        "data/nemo/actions/io.github.dropvane.dropvane-02.nemo_action",
        "data/nautilus/scripts/Hand to 01.Image Viewer",
        "data/nautilus/scripts/Hand to 02.It's \"50%\" $HOME",
        "config/Thunar/uca.xml",
    };
    const QString said = report.done.join('\n');
    for (const QString &file : files) {
        QVERIFY2(QFileInfo::exists(dir.filePath(file)), qPrintable(file));
        QVERIFY2(said.contains(QDir::toNativeSeparators(dir.filePath(file))), qPrintable(said));
    }
    QVERIFY(QFileInfo(dir.filePath(files.at(0))).isExecutable());
    QVERIFY(QFileInfo(dir.filePath(files.at(3))).isExecutable());
    QVERIFY(!QFileInfo(dir.filePath(files.at(1))).isExecutable());
    // The file as it was is kept before it is changed.
    QCOMPARE(TestEnvironment::readFile(uca + ".bak"), userActions.toUtf8());
    const QString nemo = QString::fromUtf8(TestEnvironment::readFile(dir.filePath(files.at(2))));
    QVERIFY2(nemo.contains("\nName=Hand to 02.It's \"50%%\" $HOME\n") &&
                 nemo.contains("\nExec='/opt/drop vane/bin/dropvane' --profile "
                               "'It'\\\\''s \"50%\" $HOME' %U\n") &&
                 nemo.contains("\nSelection=notnone\n"),
             qPrintable(nemo));

    // Again, with one profile fewer: the old entries go, nothing doubles.
    report = integrateFileManagers(places, program, entries.mid(0, 1), false);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    QVERIFY(!QFileInfo::exists(dir.filePath(files.at(2))));
    QVERIFY(!QFileInfo::exists(dir.filePath(files.at(4))));
    QCOMPARE(thunarActions(QString::fromUtf8(TestEnvironment::readFile(uca))).size(), 3);
    QVERIFY(QFileInfo::exists(uca + ".bak.1"));

    // Removed: the user's own files and actions stay as they were.
    report = integrateFileManagers(places, program, {}, true);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    for (const QString &file : files.mid(0, 5))
        QVERIFY2(!QFileInfo::exists(dir.filePath(file)), qPrintable(file));
    QCOMPARE(TestEnvironment::readFile(uca), userActions.toUtf8());
    QCOMPARE(TestEnvironment::readFile(ownScript), QByteArray("#!/bin/sh\necho the user's own\n"));

    // A uca.xml that cannot be read is left alone, and said so.
    TestEnvironment::writeFile(uca, "<actions><action>");
    report = integrateFileManagers(places, program, entries, false);
    QCOMPARE(report.problems.size(), 1);
    QVERIFY2(report.problems.first().contains("uca.xml: it is not well-formed"),
             qPrintable(report.problems.first()));
    QCOMPARE(TestEnvironment::readFile(uca), QByteArray("<actions><action>"));
}

void TestIntegration::nautilusScriptHandsOnItsArguments()
{
    // The script started as Nautilus starts it, with a stand-in for the program
    // that writes what it got.
    QTemporaryDir dir;
    const QString recorder = dir.filePath("dropvane");
    TestEnvironment::writeFile(recorder, "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done\n");
    QFile::setPermissions(recorder, QFile::permissions(recorder) | QFileDevice::ExeOwner);
    const QString script = dir.filePath("script");
    TestEnvironment::writeFile(script, nautilusScript(recorder, entries.at(1)));
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    QProcess run;
    run.start(script, {"/d/a b.txt", "/d/-x", "/d/line\nbreak"});
    QVERIFY(run.waitForFinished());
    QStringList got = QString::fromUtf8(run.readAllStandardOutput()).split(QChar(0));
    got.removeLast();
    QCOMPARE(got, QStringList({"--profile", entries.at(1).profile, "--", "/d/a b.txt", "/d/-x",
                               "/d/line\nbreak"}));
}

QTEST_APPLESS_MAIN(TestIntegration)
#include "tst_integration.moc"
