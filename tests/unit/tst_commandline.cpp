#include "headless/CommandLine.h"

#include <QTest>

namespace {

// The parsed command line as one comparable text: the action, then what is set.
QString describe(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLineAction::OpenFiles: {
        QString text = "window: " + commandLine.files.join('|');
        if (!commandLine.profile.isNull())
            text += " profile=" + commandLine.profile;
        if (!commandLine.filesFrom.isEmpty())
            text += " from=" + commandLine.filesFrom.join('|');
        if (commandLine.nullSeparated)
            text += " null";
        if (commandLine.groupSeries)
            text += " series";
        if (commandLine.newWindow)
            text += " new-window";
        if (commandLine.addFolderDialog)
            text += " add-folder";
        return text;
    }
    case CommandLineAction::Integrate:
        return "integrate";
    case CommandLineAction::Unintegrate:
        return "unintegrate";
    case CommandLineAction::UsageError:
        return "error: " + commandLine.error;
    case CommandLineAction::ShowHelp:
        return "help";
    case CommandLineAction::ShowVersion:
        return "version";
    case CommandLineAction::OpenBatch:
        return "window: batch=" + commandLine.batchFile + " files=" + commandLine.files.join('|') +
               (commandLine.settleSeconds ? QString(" settle=%1").arg(*commandLine.settleSeconds)
                                          : QString());
    default:
        break;
    }
    static const QMap<CommandLineAction, QString> names{{CommandLineAction::Print, "print"},
                                                        {CommandLineAction::DryRun, "dry-run"},
                                                        {CommandLineAction::Run, "run"},
                                                        {CommandLineAction::Check, "check"}};
    QString text = names.value(commandLine.action);
    if (!commandLine.files.isEmpty())
        text += " files=" + commandLine.files.join('|');
    if (!commandLine.settingsFile.isEmpty())
        text += " settings=" + commandLine.settingsFile;
    if (!commandLine.profile.isNull())
        text += " profile=" + commandLine.profile;
    if (!commandLine.executable.isNull())
        text += " exe=" + commandLine.executable;
    const CategorySwitches &c = commandLine.categories;
    if (!(c == CategorySwitches())) {
        QStringList on;
        for (const auto &[set, name] : {std::pair{c.dis, "dis"}, std::pair{c.fun, "fun"},
                                        std::pair{c.vec, "vec"}, std::pair{c.ten, "ten"}}) {
            if (set)
                on.append(name);
        }
        text += " categories=" + (on.isEmpty() ? QString("none") : on.join(','));
    }
    if (!commandLine.filesFrom.isEmpty())
        text += " from=" + commandLine.filesFrom.join('|');
    if (commandLine.nullSeparated)
        text += " null";
    if (!commandLine.folders.isEmpty())
        text += " folders=" + commandLine.folders.join('|');
    if (commandLine.sortByName)
        text += " sorted";
    if (commandLine.groupSeries)
        text += " series";
    if (!commandLine.batchFile.isEmpty())
        text += " batch=" + commandLine.batchFile;
    if (commandLine.settleSeconds)
        text += QString(" settle=%1").arg(*commandLine.settleSeconds);
    if (commandLine.skipRefused)
        text += " skip-refused";
    return text;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void helpListsEveryOptionAndThePlacesLookedIn();
    void whichOptionTakesAnArgument();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // Only a first argument that is an option opens the option list.
    QTest::newRow("no arguments") << QStringList() << "window: ";
    QTest::newRow("files") << QStringList{"a.txt", "b.sca"} << "window: a.txt|b.sca";
    QTest::newRow("an option after a file is a file")
        << QStringList{"a.txt", "--print"} << "window: a.txt|--print";
    QTest::newRow("--help among files is a file")
        << QStringList{"a.txt", "--help"} << "window: a.txt|--help";
    QTest::newRow("./--help is a file") << QStringList{"./--help"} << "window: ./--help";
    // A first argument that looks like an option and is none is refused, not
    // taken for a file: a script would wait on a window it cannot see.
    const QString hint = " (a file of that name can be given as ./%2 or after --)";
    QTest::newRow("exact spelling only")
        << QStringList{"--HELP"} << "error: unknown option '--HELP'" + hint.arg("--HELP");
    QTest::newRow("no abbreviations")
        << QStringList{"--pri", "a"} << "error: unknown option '--pri'" + hint.arg("--pri");
    QTest::newRow("an unknown first option")
        << QStringList{"--bogus=1", "a"}
        << "error: unknown option '--bogus'" + hint.arg("--bogus=1");
    QTest::newRow("an unknown first short option")
        << QStringList{"-x"} << "error: unknown option '-x'" + hint.arg("-x");
    QTest::newRow("a leading -- makes the rest files")
        << QStringList{"--", "--bogus", "a"} << "window: --bogus|a";
    QTest::newRow("a lone - first is a file") << QStringList{"-", "a"} << "window: -|a";
    QTest::newRow("-h is --help") << QStringList{"-h"} << "help";
    QTest::newRow("-h where it stands") << QStringList{"--print", "a", "-h"} << "help";
    QTest::newRow("-0 is --null") << QStringList{"-0", "--print", "--files-from", "-"}
                                  << "print from=- null";
    QTest::newRow("-0 takes no value")
        << QStringList{"--print", "-0=1"} << "error: option '-0' takes no value";

    QTest::newRow("sole --help") << QStringList{"--help"} << "help";
    QTest::newRow("sole --version") << QStringList{"--version"} << "version";
    QTest::newRow("--version twice") << QStringList{"--version", "--version"} << "version";
    QTest::newRow("--help where it stands") << QStringList{"--print", "a", "--help"} << "help";
    QTest::newRow("--help after -- is a file")
        << QStringList{"--print", "--", "--help"} << "print files=--help";

    QTest::newRow("--print") << QStringList{"--print", "a.txt", "b c.sca"}
                             << "print files=a.txt|b c.sca";
    QTest::newRow("-- ends the options: a file named --print")
        << QStringList{"--print", "--", "--print"} << "print files=--print";
    QTest::newRow("a lone - is a file") << QStringList{"--print", "-"} << "print files=-";
    QTest::newRow("options among the files")
        << QStringList{"--print", "a", "--profile", "2", "b"} << "print files=a|b profile=2";
    QTest::newRow("a value option first")
        << QStringList{"--profile", "Keldra Session", "--print", "a"}
        << "print files=a profile=Keldra Session";
    QTest::newRow("--opt=value") << QStringList{"--print", "--profile=x=y", "a"}
                                 << "print files=a profile=x=y";
    QTest::newRow("an empty profile name is a name")
        << QStringList{"--print", "--profile=", "a"} << "print files=a profile=";
    QTest::newRow("the next argument is the value, whatever it is")
        << QStringList{"--print", "--profile", "--run", "a"} << "print files=a profile=--run";
    QTest::newRow("--print twice") << QStringList{"--print", "a", "--print"} << "print files=a";

    QTest::newRow("--dry-run") << QStringList{"--dry-run", "--profile", "1", "--exe", "/bin/x", "a"}
                               << "dry-run files=a profile=1 exe=/bin/x";
    QTest::newRow("--run") << QStringList{"--run", "--profile=P", "--exe=tools/x", "a"}
                           << "run files=a profile=P exe=tools/x";
    QTest::newRow("--run, executable remembered")
        << QStringList{"--run", "--profile", "P", "a"} << "run files=a profile=P";

    QTest::newRow("--categories") << QStringList{"--print", "--categories", "DIS,ten", "a"}
                                  << "print files=a categories=dis,ten";
    QTest::newRow("--categories: blanks and empty items pass")
        << QStringList{"--print", "--categories= vec , fun ,", "a"}
        << "print files=a categories=fun,vec";
    QTest::newRow("--categories empty: all off")
        << QStringList{"--print", "--categories", "", "a"} << "print files=a categories=none";
    QTest::newRow("--files-from -")
        << QStringList{"--print", "--files-from", "-"} << "print from=-";
    QTest::newRow("--files-from and files")
        << QStringList{"--print", "--files-from=list", "--null", "a"}
        << "print files=a from=list null";

    QTest::newRow("--check") << QStringList{"--check"} << "check";
    QTest::newRow("--check SETTINGS") << QStringList{"--check", "s.xml"} << "check settings=s.xml";
    QTest::newRow("--check=SETTINGS") << QStringList{"--check=s.xml"} << "check settings=s.xml";
    QTest::newRow("--check -- odd name")
        << QStringList{"--check", "--", "--odd.xml"} << "check settings=--odd.xml";

    const QString unknownCategory =
        "error: unknown category 'foo' in --categories (the categories are dis, fun, vec and ten)";
    QTest::newRow("unknown option")
        << QStringList{"--print", "--bogus", "a"} << "error: unknown option '--bogus'";
    QTest::newRow("unknown option with a value")
        << QStringList{"--print", "--bogus=1", "a"} << "error: unknown option '--bogus'";
    QTest::newRow("unknown short option")
        << QStringList{"--print", "-x", "a"} << "error: unknown option '-x'";
    QTest::newRow("unknown category")
        << QStringList{"--print", "--categories", "dis,foo", "a"} << unknownCategory;
    QTest::newRow("missing value at the end")
        << QStringList{"--print", "a", "--profile"} << "error: option '--profile' needs a value";
    QTest::newRow("missing --exe value") << QStringList{"--run", "--profile", "1", "a", "--exe"}
                                         << "error: option '--exe' needs a value";
    QTest::newRow("every --files-from, in order")
        << QStringList{"--print", "--files-from", "A", "a", "--files-from=-", "--files-from", "B"}
        << "print files=a from=A|-|B";
    QTest::newRow("standard input once")
        << QStringList{"--print", "--files-from", "-", "--files-from=-"}
        << "error: standard input can be read once: give '--files-from -' once";
    QTest::newRow("--profile twice")
        << QStringList{"--run", "--profile", "1", "--exe", "/t", "--profile=1", "a"}
        << "error: option '--profile' is given twice";
    QTest::newRow("--exe twice, even alike")
        << QStringList{"--run", "--profile", "1", "--exe", "/t", "--exe=/t", "a"}
        << "error: option '--exe' is given twice";
    QTest::newRow("--categories twice")
        << QStringList{"--print", "--categories", "", "--categories", "dis", "a"}
        << "error: option '--categories' is given twice";
    QTest::newRow("an empty file name")
        << QStringList{"--print", "a", ""} << "error: an empty argument names no file";
    QTest::newRow("an empty file name to check")
        << QStringList{"--check", ""} << "error: an empty argument names no file";
    QTest::newRow("an empty value is no file")
        << QStringList{"--print", "--categories", "", "a"} << "print files=a categories=none";
    QTest::newRow("missing --files-from value")
        << QStringList{"--print", "--files-from"} << "error: option '--files-from' needs a value";
    QTest::newRow("missing --categories value") << QStringList{"--print", "a", "--categories"}
                                                << "error: option '--categories' needs a value";
    QTest::newRow("empty --exe") << QStringList{"--run", "--profile", "1", "--exe=", "a"}
                                 << "error: option '--exe' needs a program's path";
    QTest::newRow("empty --files-from") << QStringList{"--print", "--files-from=", "a"}
                                        << "error: option '--files-from' needs a file name";
    QTest::newRow("a flag with a value")
        << QStringList{"--print=x", "a"} << "error: option '--print' takes no value";
    QTest::newRow("--exe with --print")
        << QStringList{"--print", "--exe", "/bin/x", "a"}
        << "error: --exe cannot be used with --print, which starts nothing";
    QTest::newRow("--folder repeats, --sort name, --series")
        << QStringList{"--print", "--folder", "a", "--sort=name", "--folder=b c", "--series"}
        << "print folders=a|b c sorted series";
    QTest::newRow("--folder and files")
        << QStringList{"--print", "f", "--folder", "d"} << "print files=f folders=d";
    QTest::newRow("--sort by anything else")
        << QStringList{"--print", "--sort", "date", "a"}
        << "error: unknown order 'date' for --sort (the order is name)";
    QTest::newRow("empty --folder")
        << QStringList{"--print", "--folder="} << "error: option '--folder' needs a folder's path";
    QTest::newRow("--series takes no value")
        << QStringList{"--print", "--series=1", "a"} << "error: option '--series' takes no value";
    QTest::newRow("--check with --series")
        << QStringList{"--check", "--series"} << "error: --series cannot be used with --check";
    QTest::newRow("--skip-refused, anywhere among the options")
        << QStringList{"--run", "a", "--skip-refused", "--profile", "P"}
        << "run files=a profile=P skip-refused";
    QTest::newRow("--skip-refused takes no value")
        << QStringList{"--print", "--skip-refused=yes", "a"}
        << "error: option '--skip-refused' takes no value";
    QTest::newRow("--check with --skip-refused")
        << QStringList{"--check", "--skip-refused"}
        << "error: --skip-refused cannot be used with --check";
    QTest::newRow("--dry-run without --profile")
        << QStringList{"--dry-run", "a"} << "error: --dry-run needs --profile";
    QTest::newRow("--run without --profile")
        << QStringList{"--run", "--exe", "/bin/x", "a"} << "error: --run needs --profile";
    QTest::newRow("two actions") << QStringList{"--print", "--run", "a"}
                                 << "error: --print and --run cannot be used together";
    QTest::newRow("no files")
        << QStringList{"--print"}
        << "error: --print needs files, named, with --files-from or with --batch";
    QTest::newRow("--null without a list")
        << QStringList{"--print", "--null", "a"} << "error: --null needs --files-from";
    QTest::newRow("the window's options")
        << QStringList{"--profile", "1", "a", "--series", "--new-window", "--", "--b"}
        << "window: a|--b profile=1 series new-window";
    QTest::newRow("the window with a list and a folder dialog")
        << QStringList{"--files-from", "-", "-0", "--add-folder"}
        << "window:  from=- null add-folder";
    QTest::newRow("a run's option without a run")
        << QStringList{"--profile", "1", "--exe", "/bin/x", "a"}
        << "error: nothing to do: --exe needs --print, --dry-run or --run";
    QTest::newRow("--folder without a run") << QStringList{"--series", "--folder", "d"}
                                            << "error: nothing to do: --folder needs --print, "
                                               "--dry-run or --run";
    QTest::newRow("--new-window with --print")
        << QStringList{"--print", "--new-window", "a"}
        << "error: --new-window is for the window and cannot be used with --print";
    QTest::newRow("--integrate") << QStringList{"--integrate"} << "integrate";
    QTest::newRow("--unintegrate") << QStringList{"--unintegrate"} << "unintegrate";
    QTest::newRow("--integrate with files")
        << QStringList{"--integrate", "a"}
        << "error: --integrate takes no files and no other option";
    QTest::newRow("--integrate and --unintegrate")
        << QStringList{"--integrate", "--unintegrate"}
        << "error: --integrate and --unintegrate cannot be used together";
    QTest::newRow("--check with two files") << QStringList{"--check", "a.xml", "b.xml"}
                                            << "error: --check takes one settings file at most";
    QTest::newRow("--check= and a file") << QStringList{"--check=a.xml", "b.xml"}
                                         << "error: --check takes one settings file at most";
    QTest::newRow("--check with a run's option") << QStringList{"--check", "--profile", "1"}
                                                 << "error: --profile cannot be used with --check";

    // A batch names its profile and its files; alone, it opens the window.
    QTest::newRow("--batch alone opens the window")
        << QStringList{"--batch", "run.dvnbatch", "more.txt", "--settle=0"}
        << "window: batch=run.dvnbatch files=more.txt settle=0";
    QTest::newRow("--batch for a run needs no --profile or files")
        << QStringList{"--run", "--batch=run.dvnbatch", "--settle", "30"}
        << "run batch=run.dvnbatch settle=30";
    QTest::newRow("--batch with a run's option and no run")
        << QStringList{"--batch", "b", "--profile", "1"}
        << "error: --profile needs --print, --dry-run or --run (--batch alone opens the window)";
    QTest::newRow("--batch twice") << QStringList{"--print", "--batch", "a", "--batch", "b"}
                                   << "error: option '--batch' is given twice";
    QTest::newRow("--batch without a file") << QStringList{"--print", "--batch="}
                                            << "error: option '--batch' needs a batch file's path";
    QTest::newRow("--settle that is no number of seconds")
        << QStringList{"--print", "a", "--settle", "1.5"}
        << "error: --settle takes a whole number of seconds from 0 to 86400, not '1.5'";
    QTest::newRow("--settle alone does nothing")
        << QStringList{"--settle", "5", "a"}
        << "error: nothing to do: --settle needs --print, --dry-run or --run";
    QTest::newRow("--batch with --check")
        << QStringList{"--check", "--batch", "b"} << "error: --batch cannot be used with --check";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QCOMPARE(describe(parseCommandLine(arguments)), expected);
}

void TestCommandLine::helpListsEveryOptionAndThePlacesLookedIn()
{
    const QString text = usageText({"/opt/dv/bin/xml/Setting.xml", "/home/u/.config/x.xml"});
    for (const char *option :
         {"--print",      "--dry-run",    "--run",        "--check",       "--profile",
          "--exe",        "--categories", "--files-from", "-0, --null",    "--folder",
          "--sort",       "--series",     "--batch",      "--settle",      "--skip-refused",
          "--new-window", "--add-folder", "--integrate",  "--unintegrate", "-h, --help",
          "--version"}) {
        QVERIFY2(text.contains(QString("\n  %1 ").arg(option)), option);
    }
    QVERIFY(text.contains("\n  /opt/dv/bin/xml/Setting.xml\n  /home/u/.config/x.xml\n"));
    for (const char *code : {"0", "1", "2", "3", "4", "5", "6", "10"})
        QVERIFY2(text.contains(QString("\n  %1 ").arg(code)), code);
    QCOMPARE(versionText(), QString("Dropvane 0.3a"));
}

void TestCommandLine::whichOptionTakesAnArgument()
{
    const auto roles = optionsTakingArguments;
    QCOMPARE(roles({"--run", "--profile", "P", "a", "--exe=E", "--", "--profile"}),
             QStringList({"", "", "--profile", "", "--exe", "", ""}));
    QCOMPARE(roles({"--check", "S"}), QStringList({"", "--check"}));
    // A short option is no end of the options.
    QCOMPARE(roles({"-0", "--files-from", "-", "--profile", "1", "x"}),
             QStringList({"", "", "--files-from", "", "--profile", ""}));
    QCOMPARE(roles({"--check=S"}), QStringList{"--check"});
    QCOMPARE(roles({"--files-from", "L", "--categories", "x"}),
             QStringList({"", "--files-from", "", "--categories"}));
    // Short options read as the parse reads them: -0 is --null, before a value too.
    QCOMPARE(roles({"--print", "-0", "--files-from", "L"}),
             QStringList({"", "", "", "--files-from"}));
    QCOMPARE(roles({"-0", "--print", "--files-from=L", "a"}),
             QStringList({"", "", "--files-from", ""}));
    QCOMPARE(roles({"-h", "--exe", "E"}), QStringList({"", "", "--exe"}));
    // The window's arguments are all files.
    QCOMPARE(roles({"a", "--profile", "P"}), QStringList({"", "", ""}));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
