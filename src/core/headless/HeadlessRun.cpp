#include "HeadlessRun.h"

#include "batch/BatchFile.h"
#include "batch/SettleRule.h"
#include "handoff/FileListSummary.h"
#include "handoff/HandOff.h"
#include "handoff/HandOffPreview.h"
#include "intake/FilePaths.h"
#include "intake/FileUri.h"
#include "intake/FolderWalk.h"
#include "integration/FileManagerActions.h"
#include "recent/ProfileLabel.h"
#include "recent/RecentExecutables.h"
#include "recent/RecentRows.h"
#include "rows/SeriesRows.h"
#include "settings/FileTypeDetector.h"
#include "settings/SettingsFormat.h"
#include "settings/SettingsLoad.h"
#include "system/AppEnvironment.h"
#include "system/BoundedRead.h"
#include "system/ExitCodes.h"
#include "system/FileError.h"
#include "system/Platform.h"
#include "system/Reason.h"
#include "system/StandardStreams.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A message on standard error, after the program's name.
void tell(const QString &text)
{
    Seam<StandardError>::current().write(programMessage(text));
}

int usageError(const QString &error)
{
    Seam<StandardError>::current().write(
        programMessage(error) + QStringLiteral("Try 'dropvane --help' for more information.\n"));
    return ExitCode::usage;
}

// Whether standard output took what was written; when not, tells why.
bool wentOut(const StandardOutput &output)
{
    const QString error = output.error();
    if (error.isEmpty())
        return true;
    tell(QStringLiteral("can't write to standard output: ") + error);
    return false;
}

// Writes the lines, and tells why when standard output took them not.
bool writeOut(const QStringList &lines)
{
    StandardOutput &output = Seam<StandardOutput>::current();
    output.writeLines(lines);
    return wentOut(output);
}

// The same for lines already encoded, each ended by a line feed.
bool writeOut(const QByteArray &lines)
{
    StandardOutput &output = Seam<StandardOutput>::current();
    output.writeBytes(lines);
    return wentOut(output);
}

// A warning as one message: its text without markup, which says what and why
// in one sentence (the title of its window would only repeat it).
QString warningText(const HandOffWarning &warning)
{
    QString text = warning.text;
    if (warning.format == Qt::RichText) {
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        text.remove(tag);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        text = text.trimmed();
    }
    return text;
}

int refuse(const HandOffWarning &warning)
{
    tell(warningText(warning));
    return ExitCode::refused;
}

int refuse(const QString &title, const QString &text)
{
    return refuse(HandOffWarning{title, text, Qt::PlainText, -1});
}

// The settings as the window finds them; a lookup that read another file than
// the first worth reading is told, as the window warns of it. Null (with the
// reason told) when there is none to go on.
std::optional<LoadedSettings> loadSettings(const HeadlessContext &context)
{
    LoadedSettings loaded = loadSettingsFile(context.settingsSearch);
    if (!loaded.found()) {
        tell(QStringLiteral("no settings file could be read.\n") + loaded.lookupReport);
        return std::nullopt;
    }
    if (!loaded.lookupReport.isEmpty())
        tell(QStringLiteral("warning: ") + loaded.lookupReport);
    if (!loaded.wellFormed()) {
        tell(damagedSettingsRefusal(loaded));
        return std::nullopt;
    }
    return loaded;
}

} // namespace

bool filesOfCommandLine(const CommandLine &commandLine, const HeadlessContext &context,
                        QStringList *files)
{
    *files = commandLine.files;
    for (const QString &filesFrom : commandLine.filesFrom) {
        QByteArray list;
        QString error;
        const bool fromInput = filesFrom == QLatin1String("-");
        const QString shown = fromInput ? QStringLiteral("standard input") : filesFrom;
        if (fromInput) {
            if (context.standardInput)
                readStreamToEnd(*context.standardInput, ReadLimit::listBytes, &list, &error);
        } else {
            readRegularFile(QDir(context.currentDir).absoluteFilePath(filesFrom),
                            ReadLimit::listBytes, &list, &error);
        }
        if (error.isEmpty()) {
            const QStringList names = namesOfList(list, commandLine.nullSeparated, &error);
            if (error.isEmpty()) {
                if (files->isEmpty())
                    *files = names;
                else
                    *files += names;
                continue;
            }
        }
        tell(QStringLiteral("can't read the file list %1: %2").arg(shown, reasonClause(error)));
        return false;
    }
    // A mistyped folder would otherwise give fewer files, or none, and no word.
    for (const QString &folder : commandLine.folders) {
        const QFileInfo info(QDir(context.currentDir).absoluteFilePath(folder));
        if (info.isDir())
            continue;
        tell(QStringLiteral("--folder %1: %2")
                 .arg(folder, !info.exists() && !info.isSymLink() ? QStringLiteral("no such folder")
                              : info.isSymLink() && !info.exists()
                                  ? QStringLiteral("it is a link to nothing")
                              : info.isFile() ? QStringLiteral("it is a file, not a folder")
                                              : QStringLiteral("it is not a folder")));
        return false;
    }
    return true;
}

namespace {

// The files of the --folder folders that a declared type claims; what a walk
// passed over is named on standard error.
QStringList folderFiles(const QStringList &folders, const Settings &settings,
                        const QString &currentDir)
{
    if (folders.isEmpty())
        return {};
    const FileTypeDetector detector(settings.patternToType);
    const FolderFiles found = walkFolders(
        folders,
        [&](const QString &name) { return typeClaims(detector, settings.fileTypeNames, name); },
        currentDir);
    for (const QString &passedOver : found.passedOver)
        tell(passedOver);
    return found.claimed;
}

// Recent.xml read and closed at once; a run never creates or writes it.
// wanted: the program a batch names, started only when the user chose it for
// the profile before (a batch from elsewhere must not start a program of its
// choosing); empty: the newest one remembered.
int newestExecutable(const HeadlessContext &context, const Settings &settings, int profile,
                     QString *executable, const QString &wanted = QString())
{
    const QString path = recentExecutablesPath(context.sessionDir);
    RecentExecutableMap recent;
    if (QFileInfo::exists(path)) {
        const RecentExecutablesFile read = RecentExecutablesStore(path).read();
        recent = read.recent;
        const QString &fault = read.fault;
        // What was lost may be the profile's own entry, and a row filled from
        // another key would start another program.
        if (!fault.isEmpty()) {
            return refuse(QStringLiteral("Damaged Recent XML file"),
                          QStringLiteral("%1 could not be read in full (%2). Name the program "
                                         "with --exe.")
                              .arg(QDir::toNativeSeparators(path), reasonClause(fault)));
        }
    }
    QStringList names;
    for (const ExecutableProfile &each : settings.profiles)
        names.append(each.name);
    const QStringList remembered = recentExecutablesOfRow(recent, profile, names);
    if (!wanted.isEmpty()) {
        if (!remembered.contains(wanted)) {
            return refuse(
                QStringLiteral("Can't Start Executable"),
                QStringLiteral("The batch names the program %1, which is not remembered "
                               "for profile \"%2\": a batch file does not choose a "
                               "program by itself. Name it with --exe.")
                    .arg(QDir::toNativeSeparators(wanted), settings.profiles.at(profile).name));
        }
        *executable = wanted;
        return ExitCode::success;
    }
    *executable = remembered.value(0);
    if (executable->isEmpty()) {
        return refuse(QStringLiteral("No Executable Chosen"),
                      QStringLiteral("No executable is remembered for profile \"%1\". Name one "
                                     "with --exe.")
                          .arg(settings.profiles.at(profile).name));
    }
    return ExitCode::success;
}

int showText(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    Seam<StandardOutput>::current().writeLines(lines);
    return Seam<StandardOutput>::current().error().isEmpty() ? ExitCode::success
                                                             : ExitCode::helpNotWritten;
}

int check(const CommandLine &commandLine, const HeadlessContext &context)
{
    LoadedSettings loaded;
    if (commandLine.settingsFile.isEmpty()) {
        loaded = loadSettingsFile(context.settingsSearch);
        if (!loaded.found()) {
            tell(QStringLiteral("no settings file could be read.\n") + loaded.lookupReport);
            // As for the other runs: nothing wrong with the command line.
            return ExitCode::settingsNotFound;
        }
        if (!loaded.lookupReport.isEmpty())
            tell(QStringLiteral("warning: ") + loaded.lookupReport);
    } else {
        const QString &path = commandLine.settingsFile;
        QByteArray document;
        QString error;
        if (!readRegularFile(QDir(context.currentDir).absoluteFilePath(path),
                             ReadLimit::documentBytes, &document, &error)) {
            tell(QStringLiteral("can't read %1: %2").arg(path, reasonClause(error)));
            return ExitCode::usage;
        }
        loaded = readSettingsDocument(path, document);
    }

    QStringList lines;
    for (const SettingsIssue &issue : std::as_const(loaded.issues))
        lines.append(settingsIssueLine(loaded.path, issue));
    if (!loaded.wellFormed())
        lines.append(damagedSettingsCheckLine(loaded));
    // Said even when all is well, so that the user sees which file was checked.
    const bool problems = !lines.isEmpty();
    if (!problems)
        lines.append(loaded.path + QStringLiteral(": no problems"));
    if (!writeOut(lines))
        return ExitCode::outputFailed;
    return problems ? ExitCode::problemsFound : ExitCode::success;
}

// What a run without files is told: it has nothing to hand over.
HandOffWarning nothingToHandOver()
{
    return {QStringLiteral("Nothing to Hand Over"), QStringLiteral("The file list is empty."),
            Qt::PlainText, -1};
}

int userFolderRefusal(const QString &sessionDir, const QString &problem)
{
    return refuse(QStringLiteral("Can't Write User Folder"), cantWriteText(sessionDir, problem));
}

// Carries out a ready plan as OK does (--run).
int run(const HandOffPlan &plan)
{
    if (plan.way == HandOffWay::SessionFile ||
        (!plan.manifestFormat.isEmpty() && !plan.manifestBesideData)) {
        const QString problem = ensureFolder(plan.sessionDir);
        if (!problem.isEmpty())
            return userFolderRefusal(plan.sessionDir, problem);
    }
    const HandOffResult result = executeHandOff(plan);
    if (result.status != HandOffResult::Status::Failed)
        return ExitCode::success;
    tell(warningText(result.warning));
    return result.startTried ? ExitCode::startFailed : ExitCode::refused;
}

int handOff(const CommandLine &commandLine, const HeadlessContext &context)
{
    const std::optional<LoadedSettings> loaded = loadSettings(context);
    if (!loaded)
        return ExitCode::settingsNotFound;
    const Settings &settings = loaded->settings;

    // A batch gives the first rows, and the profile and program unless named.
    std::optional<OpenedBatch> batch;
    QString batchProfile;
    if (!commandLine.batchFile.isEmpty()) {
        QString error;
        const std::optional<Batch> read =
            readBatchFile(QDir(context.currentDir).absoluteFilePath(commandLine.batchFile), &error);
        if (!read) {
            tell(error);
            return ExitCode::usage;
        }
        batchProfile = read->profile;
        batch = openBatch(*read, settings, loaded->path);
        for (const QString &told : std::as_const(batch->told))
            tell(QStringLiteral("warning: ") + told);
    }
    if (batch && commandLine.profile.isNull() && batch->profile < 0) {
        tell(QStringLiteral("no profile \"%1\" in %2, the batch's profile; %3. Name one with "
                            "--profile.")
                 .arg(batchProfile, loaded->path, profileList(settings.profiles)));
        return ExitCode::settingsNotFound;
    }
    const int profile = batch && commandLine.profile.isNull()
                            ? batch->profile
                            : profileIndex(settings.profiles, commandLine.profile);
    if (profile < 0) {
        tell(commandLine.profile.isNull()
                 ? QStringLiteral("%1 declares no profile").arg(loaded->path)
                 : QStringLiteral("no profile \"%1\" in %2; %3")
                       .arg(commandLine.profile, loaded->path, profileList(settings.profiles)));
        return ExitCode::settingsNotFound;
    }

    QStringList files;
    if (!filesOfCommandLine(commandLine, context, &files))
        return ExitCode::usage;
    // A file manager's action may give file URIs; other addresses name no file.
    QList<IntakeName> refusedNames;
    for (QString &file : files) {
        if (!isUriText(file))
            continue;
        const IntakeName name = fileUriName(file);
        if (name.accepted())
            file = name.path;
        else
            refusedNames.append(name);
    }
    if (!refusedNames.isEmpty()) {
        tell(refusedNamesReport(refusedNames));
        return ExitCode::usage;
    }
    HandOffRequest request;
    files += folderFiles(commandLine.folders, settings, context.currentDir);
    request.rows = headlessRows(files, settings, commandLine.categories, context.currentDir);
    if (batch)
        request.rows = batch->rows + request.rows;
    if (commandLine.sortByName)
        request.rows = sortedRows(request.rows);
    if (commandLine.groupSeries)
        request.rows = groupedRows(request.rows);
    // Wherever series were made: their newest step may still be being written.
    const SettledRows settled =
        settledRows(request.rows, commandLine.settleSeconds.value_or(defaultSettleSeconds),
                    QDateTime::currentDateTime());
    request.rows = settled.rows;
    for (const QString &told : settled.told)
        tell(told);
    // Freed before the lines are made, which then reuse its memory.
    files = QStringList();
    // Not refused (the program may make them), but nobody is surprised.
    QStringList named;
    int missing = 0;
    FileExistence existence;
    for (const FileSnapshot &row : std::as_const(request.rows))
        missing += missingFilesOf(row, named, missingFilesNamed, &existence);
    if (missing > 0)
        tell(QStringLiteral("warning: ") + missingFilesText(named, missing));
    request.profile = settings.profiles.at(profile);
    request.sessionDir = context.sessionDir;
    const bool print = commandLine.action == CommandLineAction::Print;
    // Printed as hosted mode prints them, whatever the profile's own way.
    request.printOnly = print;
    // Only the preview of --dry-run lists the lines.
    request.bytesOnly = commandLine.action != CommandLineAction::DryRun;
    if (!print && !commandLine.executable.isNull()) {
        request.executable =
            QFileInfo(QDir(context.currentDir), commandLine.executable).absoluteFilePath();
    } else if (!print) {
        const QString wanted = batch ? batch->executable : QString();
        const int found = newestExecutable(context, settings, profile, &request.executable, wanted);
        if (found != ExitCode::success)
            return found;
    }

    // The rows the plan refuses go, each told; the others keep their numbers.
    if (commandLine.skipRefused) {
        const QList<HandOffWarning> leftOut = leaveOutRefusedRows(request);
        for (const HandOffWarning &warning : leftOut)
            tell(QStringLiteral("left out: ") + warningText(warning));
        const bool anyLeft = std::any_of(request.rows.cbegin(), request.rows.cend(),
                                         [](const FileSnapshot &row) { return row.include; });
        if (!leftOut.isEmpty() && !anyLeft) {
            return refuse(QStringLiteral("Nothing to Hand Over"),
                          QStringLiteral("Every file was left out: none is left to hand over."));
        }
    }

    // What OK would do, as the preview shows it.
    if (commandLine.action == CommandLineAction::DryRun) {
        const HandOffPreview preview =
            previewHandOff(request, profileLabel(profile, request.profile->name));
        if (preview.outcome == HandOffPlan::Outcome::Refused)
            return refuse(preview.warning);
        if (preview.outcome == HandOffPlan::Outcome::Nothing)
            return refuse(nothingToHandOver());
        for (const QString &note : preview.notes)
            tell(QStringLiteral("warning: ") + note);
        // What --run would refuse, found without writing.
        if (preview.way == HandOffWay::SessionFile) {
            const QString problem = folderProblemWithoutWriting(request.sessionDir);
            if (!problem.isEmpty())
                return userFolderRefusal(request.sessionDir, problem);
        }
        return writeOut(previewText(preview)) ? ExitCode::success : ExitCode::outputFailed;
    }

    const HandOffPlan plan = planHandOff(request);
    if (plan.outcome == HandOffPlan::Outcome::Refused)
        return refuse(plan.warning);
    if (plan.outcome == HandOffPlan::Outcome::Nothing)
        return print ? ExitCode::success : refuse(nothingToHandOver());
    for (const QString &note : plan.notes)
        tell(QStringLiteral("warning: ") + note);
    // The bytes that planning encoded and checked, not the lines once more.
    if (print)
        return writeOut(plan.bytes) ? ExitCode::success : ExitCode::outputFailed;
    return run(plan);
}

// The extensions the file types claim by a plain "*.ext" pattern (".png"); a
// pattern that claims every name (Any's "*.*") gives none.
QStringList claimedExtensions(const Settings &settings)
{
    static const QRegularExpression plain(QStringLiteral("\\A\\*(\\.[A-Za-z0-9_+-]+)\\z"));
    QStringList extensions;
    // "Image (*.png *.jpg)": the patterns as the settings give them.
    for (const QString &filter : settings.fileDialogFilters) {
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const QString patterns = filter.mid(open + 1).chopped(1);
        for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = plain.match(pattern.trimmed());
            const QString extension = match.captured(1).toLower();
            if (match.hasMatch() && !extensions.contains(extension))
                extensions.append(extension);
        }
    }
    return extensions;
}

// --integrate, --unintegrate: the file managers' entries, one per profile of the
// settings in use, said file by file.
int integrate(const CommandLine &commandLine, const HeadlessContext &context)
{
    const bool remove = commandLine.action == CommandLineAction::Unintegrate;
    QList<MenuEntry> entries;
    QStringList extensions;
    if (!remove) {
        const std::optional<LoadedSettings> loaded = loadSettings(context);
        if (!loaded)
            return ExitCode::settingsNotFound;
        const QList<ExecutableProfile> &profiles = loaded->settings.profiles;
        if (profiles.isEmpty()) {
            tell(QStringLiteral("%1 declares no profile").arg(loaded->path));
            return ExitCode::settingsNotFound;
        }
        for (int i = 0; i < profiles.size(); ++i)
            entries.append({profileLabel(i, profiles.at(i).name), profiles.at(i).name});
        extensions = claimedExtensions(loaded->settings);
    }
    IntegrationReport report =
        integrateFileManagers(context.integrationPlaces, context.programPath, entries, remove);
    const IntegrationReport shell =
        Platform::integrateShell(context.programPath, entries, extensions, remove);
    report.done += shell.done;
    report.problems += shell.problems;
    if (report.done.isEmpty() && report.problems.isEmpty())
        report.done.append(remove
                               ? QStringLiteral("nothing to remove: no entry of Dropvane's found")
                               : QStringLiteral("nothing written"));
    if (!writeOut(report.done))
        return ExitCode::outputFailed;
    for (const QString &problem : std::as_const(report.problems))
        tell(problem);
    return report.problems.isEmpty() ? ExitCode::success : ExitCode::notIntegrated;
}

} // namespace

HeadlessContext headlessContextOfThisProcess(const QString &appDir)
{
    static QFile input;
    if (!input.isOpen()) {
        Platform::readStandardInputAsBytes();
        // By its descriptor (0): read through the C library's stream, the end of a
        // pipe counts as a read error on Windows (under Wine at least).
        input.open(0, QIODevice::ReadOnly);
    }
    return {settingsSearchOfThisProcess(appDir),
            sessionFolderOf(userProfileFolder()),
            QDir::currentPath(),
            &input,
            Platform::fileManagerPlaces(),
            QCoreApplication::applicationFilePath()};
}

int runHeadless(const CommandLine &commandLine, const HeadlessContext &context)
{
    switch (commandLine.action) {
    case CommandLineAction::OpenFiles:
    case CommandLineAction::OpenBatch:
        return usageError(QStringLiteral("no action given"));
    case CommandLineAction::UsageError:
        return usageError(commandLine.error);
    case CommandLineAction::ShowHelp: {
        // The places that can hold the settings for this copy: an installed one
        // keeps no "xml" folder beside it in its bin folder.
        QStringList places = settingsCandidates(context.settingsSearch);
        const QString beside = settingsBesideExecutable(context.settingsSearch.appDir);
        if (!context.settingsSearch.appDir.isEmpty() &&
            !QFileInfo(QFileInfo(beside).path()).isDir())
            places.removeAll(beside);
        return showText(usageText(places));
    }
    case CommandLineAction::ShowVersion:
        return showText(versionText() + QLatin1Char('\n'));
    case CommandLineAction::Check:
        return check(commandLine, context);
    case CommandLineAction::Integrate:
    case CommandLineAction::Unintegrate:
        return integrate(commandLine, context);
    case CommandLineAction::Print:
    case CommandLineAction::DryRun:
    case CommandLineAction::Run:
        return handOff(commandLine, context);
    }
    return ExitCode::usage;
}

QList<FileSnapshot> headlessRows(const QStringList &paths, const Settings &settings,
                                 const CategorySwitches &switches, const QString &currentDir)
{
    const FileTypeDetector detector(settings.patternToType);
    QList<FileSnapshot> rows;
    rows.reserve(paths.size());
    for (const QString &path : paths) {
        FileSnapshot row;
        const QString detected = detector.detect(path);
        row.typeName =
            settings.fileTypeNames.value(newRowTypeIndex(settings.fileTypeNames, detected));
        row.dis = switches.dis;
        row.fun = switches.fun;
        row.vec = switches.vec;
        row.ten = switches.ten;
        FilePaths paths = absoluteFilePaths(path, currentDir);
        row.filePath = std::move(paths.file);
        row.folderPath = std::move(paths.folder);
        rows.append(std::move(row));
    }
    // As the window warns: the files such a pattern was meant for got another
    // type, and so other commands.
    for (const QString &pattern : detector.patternsOverBound()) {
        tell(QStringLiteral("warning: the file-name pattern \"%1\" takes too long to match some "
                            "names, so it was taken as not matching them; check their types and "
                            "simplify the pattern (fewer \"*\" in a row)")
                 .arg(pattern));
    }
    return rows;
}

namespace {

// The names of a list in one encoding. badEncoding tells a name that the
// encoding cannot read apart from the other faults.
QStringList namesIn(QByteArrayView list, bool nullSeparated, QStringConverter::Encoding encoding,
                    qsizetype maxNames, QString *error, bool *badEncoding)
{
    const char separator = nullSeparated ? '\0' : '\n';
    // A byte order mark inside the list belongs to a name.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    QStringList names;
    names.reserve(std::min(list.count(separator) + 1, maxNames));
    qsizetype start = 0;
    int number = 0;
    while (start < list.size()) {
        qsizetype end = list.indexOf(separator, start);
        if (end < 0)
            end = list.size();
        ++number;
        // Lines may end in CR LF, as Windows writes them.
        qsizetype stop = end;
        if (!nullSeparated && stop > start && list.at(stop - 1) == '\r')
            --stop;
        if (stop > start) {
            const QByteArrayView bytes = list.sliced(start, stop - start);
            if (!nullSeparated && bytes.contains('\0')) {
                *error = QStringLiteral("line %1 holds a NUL byte (a NUL-separated list needs "
                                        "--null)")
                             .arg(number);
                return {};
            }
            const QString name = decoder.decode(bytes);
            if (decoder.hasError()) {
                *badEncoding = true;
                *error = QStringLiteral("%1 %2 is not valid in the system's encoding")
                             .arg(nullSeparated ? QStringLiteral("name") : QStringLiteral("line"))
                             .arg(number);
                return {};
            }
            if (names.size() == maxNames) {
                *error = QStringLiteral("it holds more than %1 names").arg(maxNames);
                return {};
            }
            names.append(name);
        }
        start = end + 1;
    }
    return names;
}

} // namespace

QStringList namesOfList(const QByteArray &list, bool nullSeparated, QString *error,
                        qsizetype maxNames)
{
    // What PowerShell's ">" writes: UTF-16, in either byte order, after its mark.
    // Read as the same names in UTF-8, where a separator is the same byte.
    const bool littleEndian = list.startsWith("\xFF\xFE");
    if (littleEndian || list.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(list).sliced(2));
        if (decoder.hasError()) {
            *error = QStringLiteral("the list is UTF-16 but not valid as such: save it as UTF-8");
            return {};
        }
        bool badEncoding = false;
        return namesIn(text.toUtf8(), nullSeparated, QStringConverter::Utf8, maxNames, error,
                       &badEncoding);
    }
    // What editors and shells write today, whatever the system's code page; a
    // byte order mark in front is no part of the first name.
    const QByteArrayView utf8 =
        list.startsWith("\xEF\xBB\xBF") ? QByteArrayView(list).sliced(3) : QByteArrayView(list);
    bool badEncoding = false;
    QStringList names =
        namesIn(utf8, nullSeparated, QStringConverter::Utf8, maxNames, error, &badEncoding);
    if (!badEncoding)
        return names;
    // An older list, in the code page.
    error->clear();
    return namesIn(list, nullSeparated, QStringConverter::System, maxNames, error, &badEncoding);
}

QString headlessRefusalReport(const QStringList &texts, const QList<IntakeName> &arguments)
{
    QStringList values;
    QList<IntakeName> files;
    const QStringList roles = optionsTakingArguments(texts);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const IntakeName &argument = arguments.at(i);
        if (argument.accepted())
            continue;
        const QString option = roles.value(i);
        if (option.isEmpty())
            files.append(argument);
        else
            values.append(QStringLiteral("the value of %1, %2, is not valid in the system's "
                                         "encoding of file names, so it would name another")
                              .arg(option, argument.shown));
    }
    if (!files.isEmpty())
        values.append(refusedNamesReport(files));
    return values.join(QLatin1Char('\n'));
}
