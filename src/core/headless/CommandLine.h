#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for. Options count only when the first argument is
// one of them (see parseCommandLine); any other argument list is file names for
// the window, so a file called "--help" can still be given as "./--help".
enum class CommandLineAction {
    OpenFiles,   // the window, with every argument as a file
    OpenBatch,   // the window, with the rows of the batch file (--batch alone)
    ShowHelp,    // --help
    ShowVersion, // --version
    Print,       // --print: the command lines on standard output
    DryRun,      // --dry-run: what --run would do, as text
    Run,         // --run: the hand-off without a window
    Check,       // --check: the settings file's mistakes
    Integrate,   // --integrate: the file managers' context-menu entries written
    Unintegrate, // --unintegrate: those entries removed
    UsageError,  // error says what is wrong
};

// The four category switches a row starts with.
struct CategorySwitches
{
    bool dis = true;
    bool fun = true;
    bool vec = false;
    bool ten = false;

    bool operator==(const CategorySwitches &other) const
    {
        return dis == other.dis && fun == other.fun && vec == other.vec && ten == other.ten;
    }
};

// "dis,fun": category names separated by commas, in any letter case; blanks
// around a name and empty items are passed over, so "" switches all four off.
// Null, with error set, for a name that is not a category.
std::optional<CategorySwitches> parseCategories(const QString &list, QString *error = nullptr);

struct CommandLine
{
    CommandLineAction action = CommandLineAction::OpenFiles;
    // OpenFiles: every argument. Print, DryRun, Run: the FILE arguments, in order.
    QStringList files;
    QString settingsFile; // Check: the file to check; empty: the one in use
    QString profile;      // --profile; null when not given
    QString executable;   // --exe; null when not given
    CategorySwitches categories;
    QStringList filesFrom; // every --files-from, in order; "-" standard input
    bool nullSeparated = false;
    QStringList folders;      // --folder, in order
    bool sortByName = false;  // --sort name
    bool groupSeries = false; // --series
    QString batchFile;        // --batch; empty when not given
    // --settle: a series' newest step changed less than this many seconds ago
    // is held back; null when not given (the default then holds).
    std::optional<int> settleSeconds;
    bool skipRefused = false; // --skip-refused
    // The window's own options. OpenFiles with any of these, or with --profile,
    // --series or --files-from: files holds the FILE operands.
    bool newWindow = false;       // --new-window: no hand-over to an open window
    bool addFolderDialog = false; // --add-folder: the window asks for a folder at once
    QString error;                // UsageError: one line, without the program's name
};

// `arguments` excludes the program name. Options that the window takes
// (--new-window, --profile, --series, --add-folder, --files-from, --null) open the
// window; the others need --print, --dry-run or --run. When the first argument is
// one of the options (as "--name" or "--name=value"), every argument up to "--" that starts
// with "-" (but is not "-" itself) is an option, wherever it stands, and the
// others are files; a value is the rest after "=" or else the next argument,
// whatever it is. Every --files-from counts, in order; --profile, --exe and
// --categories may be given once. --help and --version are answered where they
// stand, even after other options.
CommandLine parseCommandLine(const QStringList &arguments);

// What each argument is to the options that parseCommandLine() finds: the
// option it is the value of ("--profile"; "--check" also for the file that
// follows --check as an operand), or empty text for a file name or an option.
QStringList optionsTakingArguments(const QStringList &arguments);

// The help text; settingsPlaces are the files the settings are looked for in,
// in order.
QString usageText(const QStringList &settingsPlaces);
QString versionText(); // "Dropvane <version>"
