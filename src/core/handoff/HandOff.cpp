#include "HandOff.h"

#include "handoff/SeriesManifest.h"
#include "handoff/SessionFile.h"
#include "intake/IntakeNames.h"
#include "settings/SettingsFormat.h"
#include "system/ExitCodes.h"
#include "system/FileError.h"
#include "system/Platform.h"
#include "system/Process.h"
#include "system/Reason.h"
#include "system/StandardStreams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
using SettingsFormat::noSessionFile;

// What was worked out up to the refusal stays, so that a preview can list the lines.
HandOffPlan refused(HandOffPlan plan, const HandOffWarning &warning)
{
    plan.outcome = HandOffPlan::Outcome::Refused;
    plan.warning = warning;
    return plan;
}

HandOffPlan refused(HandOffPlan plan, const QString &title, const QString &text, int row = -1)
{
    return refused(std::move(plan), HandOffWarning{title, text, Qt::PlainText, row});
}

// A row whose lines cannot be passed on, and why; row -1: a HEAD or TAIL line,
// which names the batch's first or last file.
HandOffWarning rowRefusal(const QList<FileSnapshot> &rows, int row, const QString &problem)
{
    const QString about = row >= 0
                              ? shownText(rows.at(row).filePath)
                              : QStringLiteral("the batch (%1 or %2)")
                                    .arg(SettingsFormat::headElement, SettingsFormat::tailElement);
    return {QStringLiteral("Can't Hand Over Files"),
            QStringLiteral("The command line for ") + about +
                QStringLiteral(" can't be passed on: ") + problem + QLatin1Char('.'),
            Qt::PlainText, row};
}

// Why the included rows gave no line at all, for the user.
QString whyNoLines(const ExecutableProfile &profile, const QList<FileSnapshot> &rows)
{
    QStringList withoutCommands;
    bool anyIncluded = false;
    for (const FileSnapshot &row : rows) {
        if (!row.include)
            continue;
        anyIncluded = true;
        if (!profileHasCommandsFor(profile, row.typeName) &&
            !withoutCommands.contains(row.typeName))
            withoutCommands.append(row.typeName);
    }
    const QString start =
        QStringLiteral("Profile \"%1\" gives no command line for this list: ").arg(profile.name);
    if (!anyIncluded)
        return start + QStringLiteral("no file is included.");
    if (!withoutCommands.isEmpty()) {
        return start + QStringLiteral("it has no command for the type of the included files (%1).")
                           .arg(withoutCommands.join(QStringLiteral(", ")));
    }
    return start + QStringLiteral("the included files' Dis, Fun, Vec and Ten switches leave out "
                                  "every command.");
}

// Why a program could not be started, as far as the file tells.
QString startFailureReason(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("there is no such file");
    if (file.isDir())
        return QStringLiteral("it is a folder");
    if (!file.isExecutable())
        return QStringLiteral("the file is not executable");
    const QString content = Platform::unrunnableContent(path);
    return content.isEmpty() ? QStringLiteral("the system did not start it") : content;
}

HandOffResult start(const HandOffPlan &plan, const QStringList &arguments)
{
    HandOffResult result;
    result.startTried = true;
    if (Seam<ProcessStarter>::current().startDetached(plan.program, arguments, plan.place)) {
        result.status = HandOffResult::Status::Started;
        return result;
    }
    result.warning = {QStringLiteral("Can't Start Executable"),
                      QStringLiteral("Can't start %1: %2.")
                          .arg(plan.executable, reasonClause(startFailureReason(plan.executable))),
                      Qt::PlainText, -1};
    return result;
}
} // namespace

HandOffWarning allSessionFilesTaken()
{
    return {QString(),
            QStringLiteral("<span style=\"font-size:10pt; color:#aa0000\">Error : Can't create "
                           "temp Session File <br/></span>"),
            Qt::RichText, -1};
}

QString shellQuoted(const QString &word)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_@%+=:,./-]+\\z"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

int workingProfileIndex(const QList<ExecutableProfile> &profiles, int selected, bool hostedMode)
{
    const int index = hostedMode ? 0 : selected;
    return index >= 0 && index < profiles.size() ? index : -1;
}

std::optional<ExecutableProfile> requestProfile(const QList<ExecutableProfile> &profiles,
                                                int selected, bool hostedMode)
{
    const int index = workingProfileIndex(profiles, selected, hostedMode);
    if (index >= 0)
        return profiles.at(index);
    return hostedMode ? std::optional<ExecutableProfile>(ExecutableProfile()) : std::nullopt;
}

std::optional<HandOffWarning> hostedProfileRefusal(const QList<ExecutableProfile> &profiles,
                                                   bool hostedMode)
{
    if (!hostedMode || profiles.isEmpty() ||
        profiles.first().name.contains(QLatin1String("Keldra")))
        return std::nullopt;
    return HandOffWarning{QStringLiteral("Problem Finding Keldra Settings"),
                          QStringLiteral("Can't find Keldra setting in the Settings.xml, please "
                                         "check installation"),
                          Qt::PlainText, -1};
}

QString hostedProfileProblem(const QString &settingsPath, const QList<ExecutableProfile> &profiles,
                             bool hostedMode)
{
    if (!hostedProfileRefusal(profiles, hostedMode))
        return QString();
    return QStringLiteral("hosted mode uses the first profile of %1, \"%2\", but its name does "
                          "not contain \"Keldra\": put the host's profile first")
        .arg(QDir::toNativeSeparators(settingsPath), profiles.first().name);
}

// Why a profile's session-file extension cannot be used, for the user.
static QString extensionProblemOf(const ExecutableProfile &profile)
{
    const QString problem = SessionFile::extensionProblem(profile.fileExt);
    if (problem.isEmpty())
        return problem;
    return QStringLiteral("Profile \"%1\": the session file extension \"%2\" cannot be used: "
                          "%3.")
        .arg(profile.name, profile.fileExt, reasonClause(problem));
}

QString unusableSessionExtensions(const QList<ExecutableProfile> &profiles)
{
    QStringList problems;
    for (const ExecutableProfile &profile : profiles) {
        if (profile.fileExt == noSessionFile)
            continue;
        const QString problem = extensionProblemOf(profile);
        if (!problem.isEmpty())
            problems.append(problem);
    }
    return problems.join(QLatin1Char('\n'));
}

QString unusableExtensionsReport(const QString &settingsPath,
                                 const QList<ExecutableProfile> &profiles)
{
    const QString unusable = unusableSessionExtensions(profiles);
    if (unusable.isEmpty())
        return unusable;
    return settingsPath + QStringLiteral("\n\n") + unusable +
           QStringLiteral("\n\nOK refuses these profiles until the extension is corrected.");
}

StartPlace profileStartPlace(const ExecutableProfile &profile, const QString &folder)
{
    const QString &dir = SettingsFormat::folderPlaceholder;
    StartPlace place;
    if (!profile.workDir.isEmpty()) {
        QString path = profile.workDir;
        path.replace(dir, folder);
        if (!path.isEmpty())
            place.workingFolder =
                QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    }
    for (EnvironmentChange change : profile.environment) {
        change.value.replace(dir, folder);
        place.environment.append(change);
    }
    return place;
}

QString startPlaceProblem(const ExecutableProfile &profile, const StartPlace &place)
{
    for (const EnvironmentChange &change : place.environment) {
        if (change.name.isEmpty() || change.name.contains(QLatin1Char('='))) {
            return QStringLiteral("Profile \"%1\" sets the variable \"%2\", but a variable's name "
                                  "%3. Correct %4 in its %5.")
                .arg(profile.name, change.name,
                     change.name.isEmpty() ? QStringLiteral("cannot be empty")
                                           : QStringLiteral("cannot hold \"=\""),
                     SettingsFormat::nameAttribute, SettingsFormat::environmentElement);
        }
    }
    if (place.workingFolder.isEmpty())
        return QString();
    const QFileInfo folder(place.workingFolder);
    if (!folder.exists()) {
        return QStringLiteral("The working folder %1 of profile \"%2\" does not exist.")
            .arg(QDir::toNativeSeparators(place.workingFolder), profile.name);
    }
    if (!folder.isDir()) {
        return QStringLiteral("The working folder %1 of profile \"%2\" is not a folder.")
            .arg(QDir::toNativeSeparators(place.workingFolder), profile.name);
    }
    return QString();
}

QStringList HandOffPlan::argumentsFor(const QString &sessionFile) const
{
    QStringList withFile = arguments;
    withFile.replaceInStrings(SettingsFormat::filePlaceholder, sessionFile);
    return withManifest(withFile);
}

QStringList HandOffPlan::withManifest(const QStringList &profileArguments) const
{
    QStringList replaced = profileArguments;
    if (!manifestFormat.isEmpty())
        replaced.replaceInStrings(SettingsFormat::manifestPlaceholder, manifestFile);
    return replaced;
}

namespace {
// Where the batch's series file goes and what it says; a refusal when it cannot
// be written at all. The lines are made again to name it.
std::optional<HandOffWarning> planManifest(HandOffPlan &plan, const HandOffRequest &request)
{
    const ExecutableProfile &profile = *request.profile;
    plan.manifestFormat = profile.manifest;
    const QString &format = plan.manifestFormat;
    QString path;
    if (profile.manifestPlace == SettingsFormat::manifestBesideData) {
        const QString beside = SeriesManifest::besideData(format, plan.files);
        const QFileInfo info(beside);
        const QFileInfo folder(info.path());
        QString why;
        if (!folder.isDir() || !folder.isWritable())
            why = QStringLiteral("its folder is not writable");
        else if ((info.exists() || info.isSymLink()) &&
                 !SeriesManifest::writtenHere(beside, format))
            why = QStringLiteral("a file of that name is there, which Dropvane did not write");
        if (why.isEmpty()) {
            path = beside;
            plan.manifestBesideData = true;
        } else {
            plan.notes.append(QStringLiteral("the series file cannot go beside the data as %1 "
                                             "(%2); it is written in the per-user folder instead")
                                  .arg(QDir::toNativeSeparators(beside), why));
        }
    }
    if (path.isEmpty()) {
        const QString extension = SeriesManifest::extension(format, plan.files);
        const QString problem = SessionFile::extensionProblem(extension);
        if (!problem.isEmpty()) {
            return HandOffWarning{QStringLiteral("Can't Write Series File"),
                                  QStringLiteral("The series file of extension \"%1\" cannot be "
                                                 "written: %2.")
                                      .arg(extension, problem),
                                  Qt::PlainText, -1};
        }
        const int number = SessionFile::firstFreeAfterClearing(request.sessionDir, extension);
        if (number < 0)
            return allSessionFilesTaken();
        path =
            QFileInfo(SessionFile::path(request.sessionDir, number, extension)).absoluteFilePath();
    }
    plan.manifestFile = path;
    const SeriesManifest::Text text = SeriesManifest::text(
        format, plan.files, plan.manifestBesideData ? QFileInfo(path).path() : QString());
    if (text.file >= 0) {
        return HandOffWarning{QStringLiteral("Can't Write Series File"),
                              QStringLiteral("The series file can't list ") +
                                  shownText(plan.files.at(text.file).path) + QStringLiteral(": ") +
                                  text.problem + QLatin1Char('.'),
                              Qt::PlainText, -1};
    }
    plan.manifestBytes = text.bytes;
    AssembledBatch batch = assembleBatch(profile, request.rows, path);
    plan.lines = std::move(batch.lines);
    plan.lineRows = std::move(batch.sources);
    return std::nullopt;
}
} // namespace

HandOffPlan planHandOff(const HandOffRequest &request)
{
    if (!request.profile || request.rows.isEmpty())
        return HandOffPlan();
    const ExecutableProfile &profile = *request.profile;

    HandOffPlan plan;
    plan.outcome = HandOffPlan::Outcome::Ready;
    const bool direct = profile.fileExt == noSessionFile && !request.printOnly;
    // Straight into bytes where nothing needs the lines as texts (a series file
    // has them made again to name it); a line that cannot go as it is takes the
    // long way, which tells which and why.
    const bool asBytes = request.bytesOnly && !direct && !SeriesManifest::known(profile.manifest);
    AssembledBatch batch = assembleBatch(profile, request.rows, QString(), asBytes);
    if (asBytes && !batch.bytesComplete)
        batch = assembleBatch(profile, request.rows);
    const bool built = batch.bytesComplete;
    const qsizetype lineCount = built ? batch.lineCount : batch.lines.size();
    plan.lines = std::move(batch.lines);
    plan.lineRows = std::move(batch.sources);
    plan.files = std::move(batch.files);
    for (int row : std::as_const(batch.hiddenGaps))
        plan.notes.append(hiddenGapsText(request.rows.at(row)));
    plan.profile = profile;
    plan.rows = request.rows;
    if (SeriesManifest::known(profile.manifest) && lineCount > 0) {
        plan.sessionDir = request.sessionDir;
        if (const std::optional<HandOffWarning> refusal = planManifest(plan, request))
            return refused(plan, *refusal);
    }
    plan.fileExt = profile.fileExt;
    const bool printed = request.hostedMode || request.printOnly;
    plan.way = direct    ? HandOffWay::Arguments
               : printed ? HandOffWay::StandardOutput
                         : HandOffWay::SessionFile;
    if (plan.way != HandOffWay::StandardOutput) {
        plan.executable = QFileInfo(request.executable).absoluteFilePath();
        plan.program = Platform::programText(plan.executable);
    }

    // The Browse item, or nothing: starting "Browse.." from the current folder
    // would run whatever program bears that name there.
    if (plan.way != HandOffWay::StandardOutput && request.executable.isEmpty()) {
        return refused(plan, QStringLiteral("No Executable Chosen"),
                       QStringLiteral("No executable is chosen for profile \"%1\". Choose one "
                                      "with Browse.. in its row.")
                           .arg(profile.name));
    }
    // Only Recent.xml gives a relative path (Browse.. and --exe give absolute ones):
    // made absolute, it would start whatever program bears that name in the
    // current folder.
    if (plan.way != HandOffWay::StandardOutput && QDir::isRelativePath(request.executable)) {
        return refused(plan, QStringLiteral("Can't Start Executable"),
                       QStringLiteral("The executable \"%1\" remembered for profile \"%2\" is not "
                                      "an absolute path, so it would be looked for in the current "
                                      "folder. Choose it again with Browse.. in its row (or name "
                                      "it with --exe).")
                           .arg(QDir::toNativeSeparators(request.executable), profile.name));
    }
    // A program started on nothing would only be confused; the host expects its
    // empty output, though.
    if (!printed && lineCount == 0)
        return refused(plan, QStringLiteral("Nothing to Hand Over"),
                       whyNoLines(profile, request.rows));

    const QuotingProblem quoting = quotingProblem(profile, request.rows);
    if (quoting.file >= 0)
        return refused(plan, rowRefusal(request.rows, quoting.file, quoting.problem));

    // Where the program runs, and with what: the folder of the first file that
    // gives a line stands for "~dir~".
    if (!printed || direct) {
        const auto first = std::find_if(plan.lineRows.cbegin(), plan.lineRows.cend(),
                                        [](int row) { return row >= 0; });
        const QString folder =
            first == plan.lineRows.cend() ? QString() : request.rows.at(*first).folderPath;
        plan.place = profileStartPlace(profile, folder);
        const QString placeProblem = startPlaceProblem(profile, plan.place);
        if (!placeProblem.isEmpty())
            return refused(plan, QStringLiteral("Can't Start Executable"), placeProblem);
    }

    if (direct) {
        plan.arguments = plan.withManifest(profile.arguments) + plan.lines;
        const QString tooLong = Platform::argumentsProblem(plan.program, plan.arguments);
        if (!tooLong.isEmpty()) {
            return refused(plan, QStringLiteral("Too Many Arguments"),
                           QStringLiteral("The command lines are too long to pass as arguments: ") +
                               tooLong +
                               QStringLiteral(".\nChoose a profile that writes a session file."));
        }
        return plan;
    }

    // The extension is part of a file name in the per-user folder: one that could
    // climb out of it would have an old file elsewhere deleted and overwritten.
    // Printed lines name no file: the extension does not matter then.
    const QString badExtension =
        plan.way == HandOffWay::SessionFile ? extensionProblemOf(profile) : QString();
    if (!badExtension.isEmpty()) {
        return refused(plan, QStringLiteral("Unusable Session File Extension"),
                       badExtension + QStringLiteral(" Correct %1 in its %2.")
                                          .arg(SettingsFormat::fileExtAttribute,
                                               SettingsFormat::fileCommandsElement));
    }

    // One command per line: a line that would not come out as one is refused, with
    // the file it came from, before anything is written or started.
    if (built) {
        plan.bytes = std::move(batch.bytes);
    } else {
        SessionFile::Content content = SessionFile::content(plan.lines);
        if (content.badLine >= 0) {
            return refused(
                plan, rowRefusal(request.rows, plan.lineRows.at(content.badLine), content.problem));
        }
        plan.bytes = std::move(content.bytes);
    }
    plan.sessionDir = request.sessionDir;
    if (plan.way == HandOffWay::SessionFile)
        plan.arguments = profile.arguments;
    if (request.printOnly)
        return plan;

    // The host's lines are printed: they need no free name (its old files still
    // go).
    if (plan.way != HandOffWay::SessionFile)
        return plan;
    const int number = SessionFile::firstFreeAfterClearing(plan.sessionDir, plan.fileExt);
    if (number < 0)
        return refused(plan, allSessionFilesTaken());
    plan.sessionFile =
        QFileInfo(SessionFile::path(plan.sessionDir, number, plan.fileExt)).absoluteFilePath();
    return plan;
}

QList<HandOffWarning> leaveOutRefusedRows(HandOffRequest &request)
{
    QList<HandOffWarning> leftOut;
    if (!request.profile)
        return leftOut;
    QList<FileSnapshot> &rows = request.rows;
    const auto leaveOut = [&](const HandOffWarning &warning) {
        leftOut.append(warning);
        rows[warning.row].include = false;
    };
    for (const QuotingProblem &quoting : quotingProblems(*request.profile, rows))
        leaveOut(rowRefusal(rows, quoting.file, quoting.problem));
    // Lines that cannot be carried as one line: all of one plan's found in one
    // pass, each search going on after the line found before.
    for (;;) {
        const HandOffPlan plan = planHandOff(request);
        const int refusedRow = plan.warning.row;
        if (plan.outcome != HandOffPlan::Outcome::Refused || refusedRow < 0 ||
            !rows.at(refusedRow).include)
            break;
        const qsizetype before = leftOut.size();
        for (qsizetype offset = 0; offset < plan.lines.size();) {
            const SessionFile::Content content = SessionFile::content(plan.lines.mid(offset));
            if (content.badLine < 0)
                break;
            const int row = plan.lineRows.at(offset + content.badLine);
            // A HEAD or TAIL line is the batch's: nothing to leave out for it.
            if (row >= 0 && rows.at(row).include)
                leaveOut(rowRefusal(rows, row, content.problem));
            offset += content.badLine + 1;
        }
        // Any other refusal of a row, found one plan at a time.
        if (leftOut.size() == before)
            leaveOut(plan.warning);
    }
    std::stable_sort(
        leftOut.begin(), leftOut.end(),
        [](const HandOffWarning &a, const HandOffWarning &b) { return a.row < b.row; });
    return leftOut;
}

namespace {
// Writes the series file; when it took another name than planned, the plan is
// made again to name it. A failure is told in result.
bool writeManifest(HandOffPlan &plan, HandOffResult &result)
{
    if (plan.manifestFormat.isEmpty())
        return true;
    SessionFile::Result written;
    if (plan.manifestBesideData) {
        written = SessionFile::writeFile(plan.manifestFile, plan.manifestBytes, true);
    } else {
        SessionFile::Folder folder(plan.sessionDir,
                                   SeriesManifest::extension(plan.manifestFormat, plan.files));
        const QString notCleared = SessionFile::clearOld(folder);
        if (!notCleared.isEmpty()) {
            Seam<StandardError>::current().write(programMessage(
                QStringLiteral("warning: old series files were not cleared: ") + notCleared));
        }
        written = SessionFile::write(folder, plan.manifestBytes);
    }
    if (written.status != SessionFile::Result::Written) {
        result.warning = {
            QStringLiteral("Can't Write Series File"),
            cantWriteText(written.path, written.status == SessionFile::Result::AllNamesTaken
                                            ? QStringLiteral("the name is taken")
                                            : written.error),
            Qt::PlainText, -1};
        return false;
    }
    result.manifestFile = written.path;
    if (written.path == plan.manifestFile)
        return true;
    plan.manifestFile = written.path;
    AssembledBatch batch = assembleBatch(plan.profile, plan.rows, written.path);
    plan.lines = std::move(batch.lines);
    if (plan.way == HandOffWay::Arguments)
        plan.arguments = plan.withManifest(plan.profile.arguments) + plan.lines;
    else
        plan.bytes = SessionFile::content(plan.lines).bytes;
    return true;
}

// A series file in the per-user folder that no program will read goes.
void dropManifest(const HandOffResult &result, const HandOffPlan &plan)
{
    if (!result.manifestFile.isEmpty() && !plan.manifestBesideData)
        QFile::remove(result.manifestFile);
}
} // namespace

HandOffResult executeHandOff(const HandOffPlan &planned)
{
    HandOffResult result;
    if (planned.outcome != HandOffPlan::Outcome::Ready)
        return result;
    HandOffPlan plan = planned;
    if (!writeManifest(plan, result))
        return result;
    const QString manifestFile = result.manifestFile;
    if (plan.way == HandOffWay::Arguments) {
        result = start(plan, plan.arguments);
        result.manifestFile = manifestFile;
        if (result.status != HandOffResult::Status::Started)
            dropManifest(result, plan);
        return result;
    }
    // One listing of the folder serves clearing, the check and the write. A name
    // free when planning may have been taken since, by another instance.
    SessionFile::Folder folder(plan.sessionDir, plan.fileExt);
    const QString notCleared = SessionFile::clearOld(folder);
    // The hand-off goes on with the next free name; the user may mend the cause.
    if (!notCleared.isEmpty()) {
        Seam<StandardError>::current().write(programMessage(
            QStringLiteral("warning: old session files were not cleared: ") + notCleared));
    }
    if (plan.way == HandOffWay::StandardOutput) {
        StandardOutput &output = Seam<StandardOutput>::current();
        output.writeBytes(plan.bytes);
        if (!output.error().isEmpty()) {
            // The host has part of the lines at best: it must not take them for all.
            result.warning = {QStringLiteral("Can't Write Standard Output"),
                              QStringLiteral("The command lines could not be written to standard "
                                             "output: ") +
                                  output.error() + QLatin1Char('.'),
                              Qt::PlainText, -1};
            result.exitCode = ExitCode::outputFailed;
            return result;
        }
        result.status = HandOffResult::Status::Printed;
        return result;
    }

    const SessionFile::Result written = SessionFile::write(folder, plan.bytes);
    if (written.status == SessionFile::Result::AllNamesTaken) {
        result.warning = allSessionFilesTaken();
        dropManifest(result, plan);
        return result;
    }
    if (written.status == SessionFile::Result::Failed) {
        result.warning = {QStringLiteral("Can't Write Session File"),
                          cantWriteText(written.path, written.error), Qt::PlainText, -1};
        dropManifest(result, plan);
        return result;
    }
    result = start(plan, plan.argumentsFor(written.path));
    result.manifestFile = manifestFile;
    if (result.status == HandOffResult::Status::Started) {
        result.sessionFile = written.path;
    } else {
        // No program will read it; left, it would hold its name for ten minutes.
        QFile::remove(written.path);
        dropManifest(result, plan);
    }
    return result;
}
