#include "CommandLine.h"

#include "actions/ActionTable.h"
#include "batch/SettleRule.h"
#include "settings/SettingsFormat.h"

#include "system/ExitCodes.h"
#include "system/Version.h"

namespace {

enum class Option {
    Print,
    DryRun,
    Run,
    Check,
    Help,
    Version,
    Profile,
    Exe,
    Categories,
    FilesFrom,
    Null,
    Sort,
    Series,
    Folder,
    Batch,
    Settle,
    SkipRefused,
    NewWindow,
    AddFolder,
    Integrate,
    Unintegrate,
};

struct OptionName
{
    const char *name;
    Option option;
    bool takesValue;
};

const OptionName options[] = {
    {"--print", Option::Print, false},
    {"--dry-run", Option::DryRun, false},
    {"--run", Option::Run, false},
    {"--check", Option::Check, false},
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
    {"--version", Option::Version, false},
    {"--profile", Option::Profile, true},
    {"--exe", Option::Exe, true},
    {"--categories", Option::Categories, true},
    {"--files-from", Option::FilesFrom, true},
    {"--null", Option::Null, false},
    {"-0", Option::Null, false},
    {"--sort", Option::Sort, true},
    {"--series", Option::Series, false},
    {"--folder", Option::Folder, true},
    {"--batch", Option::Batch, true},
    {"--settle", Option::Settle, true},
    {"--skip-refused", Option::SkipRefused, false},
    {"--new-window", Option::NewWindow, false},
    {"--add-folder", Option::AddFolder, false},
    {"--integrate", Option::Integrate, false},
    {"--unintegrate", Option::Unintegrate, false},
};

const OptionName *findOption(const QString &name)
{
    for (const OptionName &option : options) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

// "--name" of "--name=value".
QString optionName(const QString &argument)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    return equals < 0 ? argument : argument.left(equals);
}

CommandLine only(CommandLineAction action)
{
    CommandLine commandLine;
    commandLine.action = action;
    return commandLine;
}

CommandLine usageError(const QString &error)
{
    CommandLine commandLine = only(CommandLineAction::UsageError);
    commandLine.error = error;
    return commandLine;
}

QString actionName(CommandLineAction action)
{
    switch (action) {
    case CommandLineAction::Print:
        return QStringLiteral("--print");
    case CommandLineAction::DryRun:
        return QStringLiteral("--dry-run");
    case CommandLineAction::Run:
        return QStringLiteral("--run");
    case CommandLineAction::Check:
        return QStringLiteral("--check");
    case CommandLineAction::Integrate:
        return QStringLiteral("--integrate");
    case CommandLineAction::Unintegrate:
        return QStringLiteral("--unintegrate");
    default:
        return QString();
    }
}

// One argument of the options part, as both the parse and the look-up of an
// argument's role read it.
struct Token
{
    qsizetype index = 0;                // the argument it starts at
    const OptionName *option = nullptr; // null: an operand, or an unknown option
    QString name;                       // an option as written, without "=value"
    bool valueInline = false;           // "--name=value"
    bool valueMissing = false;          // a value was due but no argument was left
    QString value;
    qsizetype valueIndex = -1; // the argument that held the value, when apart
    bool isOperand() const { return name.isEmpty(); }
};

// Every argument up to "--" that starts with "-" (but is not "-" itself) is an
// option; a value is the rest after "=" or else the next argument, whatever it
// is. Tokens stop after an unknown option, which ends the parse.
QList<Token> tokenise(const QStringList &arguments)
{
    QList<Token> tokens;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        Token token;
        token.index = i;
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
            token.value = argument;
            tokens.append(token);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        token.name = optionName(argument);
        token.option = findOption(token.name);
        if (!token.option) {
            tokens.append(token);
            break;
        }
        token.valueInline = token.name.size() < argument.size();
        if (token.valueInline) {
            token.value = argument.mid(token.name.size() + 1);
        } else if (token.option->takesValue) {
            if (i + 1 < arguments.size()) {
                token.valueIndex = ++i;
                token.value = arguments.at(i);
            } else {
                token.valueMissing = true;
            }
        }
        tokens.append(token);
    }
    return tokens;
}

// Whether the arguments are options (and files) for a run without a window:
// the first is one of the options.
bool startsWithOption(const QStringList &arguments)
{
    const QString first = arguments.value(0);
    return first.size() > 1 && first != QLatin1String("--") && first.startsWith(QLatin1Char('-')) &&
           findOption(optionName(first));
}

} // namespace

std::optional<CategorySwitches> parseCategories(const QString &list, QString *error)
{
    CategorySwitches switches{false, false, false, false};
    for (const QString &item : list.split(QLatin1Char(','))) {
        const QString name = item.trimmed().toLower();
        if (name.isEmpty())
            continue;
        if (name == SettingsFormat::disKeyword) {
            switches.dis = true;
        } else if (name == SettingsFormat::funKeyword) {
            switches.fun = true;
        } else if (name == SettingsFormat::vecKeyword) {
            switches.vec = true;
        } else if (name == SettingsFormat::tenKeyword) {
            switches.ten = true;
        } else {
            if (error) {
                const QStringList &keywords = SettingsFormat::categoryKeywords;
                *error = QStringLiteral("unknown category '%1' in --categories (the categories "
                                        "are %2 and %3)")
                             .arg(item.trimmed(),
                                  keywords.mid(0, keywords.size() - 1).join(QLatin1String(", ")),
                                  keywords.last());
            }
            return std::nullopt;
        }
    }
    return switches;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine commandLine;
    const QString first = arguments.value(0);
    if (first == QLatin1String("--")) {
        commandLine.files = arguments.mid(1);
        return commandLine;
    }
    // A mistyped option would otherwise open a window on a file named after it,
    // and leave a script waiting on that window. A lone "-" stays a file name.
    if (first.size() > 1 && first.startsWith(QLatin1Char('-')) && !findOption(optionName(first))) {
        return usageError(QStringLiteral("unknown option '%1' (a file of that name can be given "
                                         "as ./%2 or after --)")
                              .arg(optionName(first), first));
    }
    if (first == QLatin1String("-") || !first.startsWith(QLatin1Char('-'))) {
        commandLine.files = arguments;
        return commandLine;
    }

    QStringList operands;
    QString checkValue;
    QString categories;
    bool categoriesGiven = false;
    for (const Token &token : tokenise(arguments)) {
        if (token.isOperand()) {
            operands.append(token.value);
            continue;
        }
        const QString &name = token.name;
        const OptionName *option = token.option;
        if (!option)
            return usageError(QStringLiteral("unknown option '%1'").arg(name));

        const bool valueInline = token.valueInline;
        const QString &value = token.value;
        // --check=SETTINGS names the file; the other flags take nothing.
        if (valueInline && !option->takesValue && option->option != Option::Check)
            return usageError(QStringLiteral("option '%1' takes no value").arg(name));
        if (token.valueMissing)
            return usageError(QStringLiteral("option '%1' needs a value").arg(name));

        // A second value of a single-valued option would silently win over the
        // first, which a script may have meant.
        const bool given = (option->option == Option::Profile && !commandLine.profile.isNull()) ||
                           (option->option == Option::Exe && !commandLine.executable.isNull()) ||
                           (option->option == Option::Categories && categoriesGiven) ||
                           (option->option == Option::Batch && !commandLine.batchFile.isEmpty()) ||
                           (option->option == Option::Settle && commandLine.settleSeconds);
        if (given)
            return usageError(QStringLiteral("option '%1' is given twice").arg(name));

        CommandLineAction action = CommandLineAction::OpenFiles;
        switch (option->option) {
        case Option::Help:
            return only(CommandLineAction::ShowHelp);
        case Option::Version:
            return only(CommandLineAction::ShowVersion);
        case Option::Print:
            action = CommandLineAction::Print;
            break;
        case Option::DryRun:
            action = CommandLineAction::DryRun;
            break;
        case Option::Run:
            action = CommandLineAction::Run;
            break;
        case Option::Check:
            action = CommandLineAction::Check;
            if (valueInline) {
                if (value.isEmpty())
                    return usageError(QStringLiteral("option '--check=' needs a file name"));
                checkValue = value;
            }
            break;
        case Option::Profile:
            commandLine.profile = value;
            break;
        case Option::Exe:
            if (value.isEmpty())
                return usageError(QStringLiteral("option '--exe' needs a program's path"));
            commandLine.executable = value;
            break;
        case Option::Categories:
            categories = value;
            categoriesGiven = true;
            break;
        case Option::FilesFrom:
            if (value.isEmpty())
                return usageError(QStringLiteral("option '--files-from' needs a file name"));
            if (value == QLatin1String("-") && commandLine.filesFrom.contains(value))
                return usageError(
                    QStringLiteral("standard input can be read once: give '--files-from -' once"));
            commandLine.filesFrom.append(value);
            break;
        case Option::Null:
            commandLine.nullSeparated = true;
            break;
        case Option::Sort:
            if (value != QLatin1String("name"))
                return usageError(
                    QStringLiteral("unknown order '%1' for --sort (the order is name)").arg(value));
            commandLine.sortByName = true;
            break;
        case Option::Series:
            commandLine.groupSeries = true;
            break;
        case Option::Folder:
            if (value.isEmpty())
                return usageError(QStringLiteral("option '--folder' needs a folder's path"));
            commandLine.folders.append(value);
            break;
        case Option::Batch:
            if (value.isEmpty())
                return usageError(QStringLiteral("option '--batch' needs a batch file's path"));
            commandLine.batchFile = value;
            break;
        case Option::Settle:
            commandLine.settleSeconds = parseSettleSeconds(value);
            if (!commandLine.settleSeconds)
                return usageError(QStringLiteral("--settle takes a whole number of seconds from 0 "
                                                 "to 86400, not '%1'")
                                      .arg(value));
            break;
        case Option::SkipRefused:
            commandLine.skipRefused = true;
            break;
        case Option::NewWindow:
            commandLine.newWindow = true;
            break;
        case Option::AddFolder:
            commandLine.addFolderDialog = true;
            break;
        case Option::Integrate:
            action = CommandLineAction::Integrate;
            break;
        case Option::Unintegrate:
            action = CommandLineAction::Unintegrate;
            break;
        }
        if (action != CommandLineAction::OpenFiles) {
            if (commandLine.action != CommandLineAction::OpenFiles &&
                commandLine.action != action) {
                return usageError(QStringLiteral("%1 and %2 cannot be used together")
                                      .arg(actionName(commandLine.action), actionName(action)));
            }
            commandLine.action = action;
        }
    }

    // --batch alone opens the window on the batch, with any files after its rows.
    if (commandLine.action == CommandLineAction::OpenFiles && !commandLine.batchFile.isEmpty()) {
        const auto onlyForRuns = [](const char *option) {
            return usageError(
                QStringLiteral("%1 needs --print, --dry-run or --run (--batch alone opens the "
                               "window)")
                    .arg(option));
        };
        if (!commandLine.profile.isNull())
            return onlyForRuns("--profile");
        if (!commandLine.executable.isNull())
            return onlyForRuns("--exe");
        if (categoriesGiven)
            return onlyForRuns("--categories");
        if (!commandLine.filesFrom.isEmpty())
            return onlyForRuns("--files-from");
        if (commandLine.nullSeparated)
            return onlyForRuns("--null");
        if (!commandLine.folders.isEmpty())
            return onlyForRuns("--folder");
        if (commandLine.sortByName)
            return onlyForRuns("--sort");
        if (commandLine.groupSeries)
            return onlyForRuns("--series");
        if (operands.contains(QString()))
            return usageError(QStringLiteral("an empty argument names no file"));
        commandLine.action = CommandLineAction::OpenBatch;
        commandLine.files = operands;
        return commandLine;
    }
    const QString action = actionName(commandLine.action);
    // A script's unset "$FILE": as a name it would stand for the current folder.
    if (operands.contains(QString()))
        return usageError(QStringLiteral("an empty argument names no file"));
    const bool windowOption = commandLine.newWindow || commandLine.addFolderDialog;
    if (commandLine.action == CommandLineAction::OpenFiles) {
        // The window's options; the others shape a run without one.
        const char *runOption = !commandLine.executable.isNull() ? "--exe"
                                : categoriesGiven                ? "--categories"
                                : !commandLine.folders.isEmpty() ? "--folder"
                                : commandLine.sortByName         ? "--sort"
                                : commandLine.skipRefused        ? "--skip-refused"
                                : commandLine.settleSeconds      ? "--settle"
                                                                 : nullptr;
        if (runOption) {
            return usageError(QStringLiteral("nothing to do: %1 needs --print, --dry-run or --run")
                                  .arg(QLatin1String(runOption)));
        }
        if (commandLine.nullSeparated && commandLine.filesFrom.isEmpty())
            return usageError(QStringLiteral("--null needs --files-from"));
        commandLine.files = operands;
        return commandLine;
    }
    if (windowOption) {
        return usageError(QStringLiteral("%1 is for the window and cannot be used with %2")
                              .arg(commandLine.newWindow ? QStringLiteral("--new-window")
                                                         : QStringLiteral("--add-folder"),
                                   action));
    }
    if (commandLine.action == CommandLineAction::Integrate ||
        commandLine.action == CommandLineAction::Unintegrate) {
        const bool other = !operands.isEmpty() || !commandLine.profile.isNull() ||
                           !commandLine.executable.isNull() || categoriesGiven ||
                           !commandLine.filesFrom.isEmpty() || commandLine.nullSeparated ||
                           commandLine.sortByName || commandLine.groupSeries ||
                           !commandLine.folders.isEmpty() || commandLine.skipRefused;
        if (other)
            return usageError(QStringLiteral("%1 takes no files and no other option").arg(action));
        return commandLine;
    }

    if (commandLine.action == CommandLineAction::Check) {
        const auto notWithCheck = [](const char *option) {
            return usageError(QStringLiteral("%1 cannot be used with --check").arg(option));
        };
        if (!commandLine.profile.isNull())
            return notWithCheck("--profile");
        if (!commandLine.executable.isNull())
            return notWithCheck("--exe");
        if (categoriesGiven)
            return notWithCheck("--categories");
        if (!commandLine.filesFrom.isEmpty())
            return notWithCheck("--files-from");
        if (commandLine.nullSeparated)
            return notWithCheck("--null");
        if (commandLine.sortByName)
            return notWithCheck("--sort");
        if (commandLine.groupSeries)
            return notWithCheck("--series");
        if (!commandLine.folders.isEmpty())
            return notWithCheck("--folder");
        if (!commandLine.batchFile.isEmpty())
            return notWithCheck("--batch");
        if (commandLine.settleSeconds)
            return notWithCheck("--settle");
        if (commandLine.skipRefused)
            return notWithCheck("--skip-refused");
        if (!checkValue.isEmpty())
            operands.prepend(checkValue);
        if (operands.size() > 1)
            return usageError(QStringLiteral("--check takes one settings file at most"));
        commandLine.settingsFile = operands.value(0);
        return commandLine;
    }

    if (commandLine.action == CommandLineAction::Print && !commandLine.executable.isNull())
        return usageError(
            QStringLiteral("--exe cannot be used with --print, which starts nothing"));
    // A batch names its profile.
    if (commandLine.action != CommandLineAction::Print && commandLine.profile.isNull() &&
        commandLine.batchFile.isEmpty())
        return usageError(QStringLiteral("%1 needs --profile").arg(action));
    if (commandLine.nullSeparated && commandLine.filesFrom.isEmpty())
        return usageError(QStringLiteral("--null needs --files-from"));
    if (operands.isEmpty() && commandLine.filesFrom.isEmpty() && commandLine.folders.isEmpty() &&
        commandLine.batchFile.isEmpty())
        return usageError(
            QStringLiteral("%1 needs files, named, with --files-from or with --batch").arg(action));
    if (categoriesGiven) {
        QString error;
        const std::optional<CategorySwitches> switches = parseCategories(categories, &error);
        if (!switches)
            return usageError(error);
        commandLine.categories = *switches;
    }
    commandLine.files = operands;
    return commandLine;
}

QStringList optionsTakingArguments(const QStringList &arguments)
{
    QStringList roles(arguments.size());
    if (!startsWithOption(arguments))
        return roles;
    // The command line is tokenised once: one look per argument would cost the
    // square of the arguments, and a window is started with thousands.
    bool check = false;
    QList<qsizetype> operands;
    for (const Token &token : tokenise(arguments)) {
        if (token.isOperand()) {
            operands.append(token.index);
            continue;
        }
        if (!token.option)
            break;
        check = check || token.option->option == Option::Check;
        if (token.valueInline)
            roles[token.index] = token.name;
        else if (token.valueIndex >= 0)
            roles[token.valueIndex] = token.name;
    }
    // The operands of --check name the settings file; anywhere else, files.
    if (check) {
        for (qsizetype index : std::as_const(operands)) {
            if (roles.at(index).isEmpty())
                roles[index] = QStringLiteral("--check");
        }
    }
    return roles;
}

QString usageText(const QStringList &settingsPlaces)
{
    QString places;
    for (const QString &place : settingsPlaces)
        places += QStringLiteral("  ") + place + QLatin1Char('\n');
    if (places.isEmpty())
        places = QStringLiteral("  (none)\n");

    return QStringLiteral(
               "Usage: dropvane [--new-window] [--profile P] [--series] [--add-folder]\n"
               "                [--files-from FILE [-0]] [--] [FILE]...\n"
               "       dropvane --batch BATCH [--settle SECONDS] [FILE]...\n"
               "       dropvane --print [--profile P] [OPTION]... [--] FILE...\n"
               "       dropvane --dry-run --profile P [--exe PATH] [OPTION]... [--] FILE...\n"
               "       dropvane --run --profile P [--exe PATH] [OPTION]... [--] FILE...\n"
               "       dropvane --check [SETTINGS]\n"
               "       dropvane --integrate | --unintegrate\n"
               "       dropvane -- FILE...\n"
               "       dropvane --help | --version\n"
               "\n"
               "Hands a batch of files to a program of your choice in one go. Each FILE\n"
               "becomes a row of the file list; more can be dropped onto the window. A FILE\n"
               "may be a file:// URI; other addresses are refused.\n"
               "\n"
               "A start while a window of the same user and settings is open hands its\n"
               "files to that window and exits with 0 (starts of the same moment, as a file\n"
               "manager makes one per file, become one batch, in the order they began):\n"
               "  --new-window        open a window of its own instead\n"
               "  --profile P         choose the profile P in the window\n"
               "  --series            group numbered series in the window\n"
               "  --add-folder        ask for a folder to add at once\n"
               "  --integrate         write the context-menu entries of Dolphin, Nemo, Thunar\n"
               "                      and Nautilus (on Windows: a Send To shortcut and an\n"
               "                      Explorer verb), one per profile, for the current user,\n"
               "                      and say where\n"
               "  --unintegrate       remove them again\n"
               "\n"
               "Without a window (no display needed):\n"
               "  --print             print the command lines, one per line, as hosted mode\n"
               "                      prints them; nothing is written, deleted or started\n"
               "  --dry-run           show what --run would do: the way, the program, its\n"
               "                      arguments, the session file, the number of lines and\n"
               "                      the lines; nothing is written, deleted or started\n"
               "  --run               hand the files over as OK does: write a session file and\n"
               "                      start the program on it, or, for an NA profile, start\n"
               "                      it with the lines as arguments (the standard-output way\n"
               "                      of hosted mode is --print)\n"
               "  --check [SETTINGS]  report the mistakes in a settings file (by default the\n"
               "                      one in use), one a line as \"path:line: text\", or\n"
               "                      \"path: no problems\"\n"
               "\n"
               "  --profile P         the profile: its name, its label as the selector shows\n"
               "                      it (01.name), or its number in the selector (for\n"
               "                      --print the first one when not given)\n"
               "  --exe PATH          the program to start; by default the newest one\n"
               "                      remembered for the profile\n"
               "  --categories LIST   the switches of every file: any of dis, fun, vec and ten,\n"
               "                      separated by commas (default: dis,fun)\n"
               "  --files-from FILE   more file names from FILE, one a line (\"-\": standard\n"
               "                      input), after the FILE arguments; empty lines are\n"
               "                      passed over\n"
               "  -0, --null          the names in the --files-from list end in a NUL byte\n"
               "                      instead of a line feed\n"
               "  --folder DIR        the files in DIR and its subfolders that a declared\n"
               "                      type claims, in natural order, after the others (may\n"
               "                      repeat; what is passed over is named on standard error)\n"
               "  --sort name         the rows in natural order of their names (2 before 10)\n"
               "  --series            numbered files of one folder (res_0001.vtu ...) as one\n"
               "                      row each series: templates with ~first~, ~last~,\n"
               "                      ~start~, ~end~, ~count~ or ~pattern~ give one line for\n"
               "                      it, the others a line per file as without --series\n"
               "  --batch BATCH       the rows of a batch file saved with Save Batch..., before\n"
               "                      any FILE, with its profile unless --profile names\n"
               "                      another, and its program when it is remembered for the\n"
               "                      profile (else name one with --exe); a series takes the\n"
               "                      files that match its pattern now. Alone, it opens the\n"
               "                      window on the batch\n"
               "  --settle SECONDS    hold back a series' newest file when it changed less\n"
               "                      than SECONDS ago, as still being written (default 10;\n"
               "                      0: never)\n"
               "  --skip-refused      leave out the files whose lines cannot be passed on (a\n"
               "                      line break, or a quote character that the template\n"
               "                      puts around the name), each named on standard error,\n"
               "                      and hand over the rest; without it one such file\n"
               "                      refuses the batch\n"
               "  --                  end of the options: every later argument is a file\n"
               "  -h, --help          show this help and exit\n"
               "  --version           show the version and exit\n"
               "\n"
               "These options count only when the first argument is one of them; otherwise\n"
               "every argument is a file name for the window. A first argument that starts\n"
               "with \"-\" and is no option is refused: give a file called --x as ./--x or\n"
               "after --. Options of the toolkit are not taken either: set them in the\n"
               "environment instead (QT_QPA_PLATFORM, QT_SCALE_FACTOR and the like). A\n"
               "value follows its option as the next argument or after \"=\"\n"
               "(--profile=2). File types are guessed from the names as in the window.\n"
               "\n"
               "Keys of the window:\n") +
           windowKeysText() +
           QStringLiteral("\n"
                          "Settings: the first of these files that can be read "
                          "($DROPVANE_SETTINGS\n"
                          "first, when set):\n") +
           places +
           QStringLiteral(
               "\n"
               "Exit status:\n"
               "  0   the window was closed, the files were handed over or printed (also to\n"
               "      a window that was open; with --skip-refused, the rest of them), or\n"
               "      --check found nothing\n"
               "  1   --check found problems; the window cannot open for want of a display\n"
               "      (neither DISPLAY nor WAYLAND_DISPLAY is set); this text could not be\n"
               "      written; or --integrate could not change every file\n"
               "  2   wrong usage, or a --files-from list, the batch file or the file to\n"
               "      --check cannot be read\n"
               "  3   no settings file could be used, or it has no such profile\n"
               "  4   the hand-off was refused, for the reasons OK refuses it (nothing to\n"
               "      hand over, no program, a line that cannot be passed on, the session\n"
               "      file cannot be written); with --skip-refused, every file was left out\n"
               "  5   the program could not be started\n"
               "  6   the lines could not be written to standard output\n"
               "  10  Cancel was pressed\n");
}

QString versionText()
{
    return QStringLiteral("Dropvane ") + dropvaneVersion;
}
