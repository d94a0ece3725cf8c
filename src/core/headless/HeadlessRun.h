#pragma once

#include "handoff/CommandAssembly.h"
#include "headless/CommandLine.h"
#include "intake/IntakeNames.h"
#include "integration/FileManagerActions.h"
#include "settings/Settings.h"
#include "settings/SettingsLookup.h"
#include "system/BoundedRead.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// What a run without a window goes on, besides its command line.
struct HeadlessContext
{
    SettingsSearch settingsSearch;       // where the settings file is looked for
    QString sessionDir;                  // the per-user folder: Recent.xml, session files
    QString currentDir;                  // relative file names and --exe are resolved here
    QIODevice *standardInput = nullptr;  // "--files-from -"; none reads as empty
    IntegrationPlaces integrationPlaces; // where --integrate writes
    QString programPath;                 // the program the file managers' entries start
};

// The context of this process: its settings search, per-user folder, current
// folder and standard input. Needs the application object (for appDir).
HeadlessContext headlessContextOfThisProcess(const QString &appDir);

// Carries out every action but OpenFiles (--help, --version, --print, --dry-run,
// --run, --check, a usage error) with no window and no display, and returns the
// exit code (see ExitCodes.h). Lines go to StandardOutput, messages to
// StandardError, the program's start to ProcessStarter. Recent.xml is only read;
// only --run writes, and only what OK writes: the session file (and the per-user
// folder when it is missing).
int runHeadless(const CommandLine &commandLine, const HeadlessContext &context);

// The files a command line names: the FILE arguments, then each --files-from
// list in order, as given (relative names stay relative). False, with the
// reason told on standard error, when a list cannot be read.
bool filesOfCommandLine(const CommandLine &commandLine, const HeadlessContext &context,
                        QStringList *files);

// The rows a run makes of its files, as the window would add them: in order,
// included, the type guessed from the name (a guess that names no declared type
// gives the first type, as a new row's type box shows), the switches given, the
// paths made absolute against currentDir. A pattern whose search was cut short
// (see FileTypeDetector) is told on standard error, once.
QList<FileSnapshot> headlessRows(const QStringList &paths, const Settings &settings,
                                 const CategorySwitches &switches, const QString &currentDir);

// The names of a --files-from list: split at line feeds (a CR before one goes
// with it) or at NUL bytes, empty ones passed over. A list that is valid UTF-8 is
// read as UTF-8, a byte order mark in front dropped; any other in the system's
// 8-bit encoding. On a name that the encoding cannot read, error names its place
// and the result is empty; likewise past maxNames names.
QStringList namesOfList(const QByteArray &list, bool nullSeparated, QString *error,
                        qsizetype maxNames = ReadLimit::listNames);

// What a run without a window is told of the arguments (as checked on the way
// in; texts as they were parsed) that are not valid in the system's encoding: an
// option's value by its option (it would name another profile, program or
// settings file), then the file names among them as the window reports them.
QString headlessRefusalReport(const QStringList &texts, const QList<IntakeName> &arguments);
