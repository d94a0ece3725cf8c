#include "HandOff.h"

#include "handoff/SessionFile.h"
#include "intake/IntakeNames.h"
#include "settings/SettingsFormat.h"
#include "system/ExitCodes.h"
#include "system/Platform.h"
#include "system/Process.h"
#include "system/StandardStreams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
    return QStringLiteral("the system did not start it");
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
                          .arg(plan.executable, startFailureReason(plan.executable)),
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

// Why a profile's session-file extension cannot be used, for the user.
static QString extensionProblemOf(const ExecutableProfile &profile)
{
    const QString problem = SessionFile::extensionProblem(profile.fileExt);
    if (problem.isEmpty())
        return problem;
    return QStringLiteral("Profile \"%1\": the session file extension \"%2\" cannot be used: "
                          "%3.")
        .arg(profile.name, profile.fileExt, problem);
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
    return withFile;
}

HandOffPlan planHandOff(const HandOffRequest &request)
{
    if (!request.profile || request.rows.isEmpty())
        return HandOffPlan();
    const ExecutableProfile &profile = *request.profile;

    HandOffPlan plan;
    plan.outcome = HandOffPlan::Outcome::Ready;
    plan.lines = assembleCommandLines(profile, request.rows, &plan.lineRows);
    plan.fileExt = profile.fileExt;
    const bool direct = profile.fileExt == noSessionFile && !request.printOnly;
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
    if (!printed && plan.lines.isEmpty())
        return refused(plan, QStringLiteral("Nothing to Hand Over"),
                       whyNoLines(profile, request.rows));

    const QuotingProblem quoting = quotingProblem(profile, request.rows);
    if (quoting.file >= 0) {
        return refused(plan, QStringLiteral("Can't Hand Over Files"),
                       QStringLiteral("The command line for ") +
                           shownText(request.rows.at(quoting.file).filePath) +
                           QStringLiteral(" can't be passed on: ") + quoting.problem +
                           QLatin1Char('.'),
                       quoting.file);
    }

    // Where the program runs, and with what: the folder of the first file that
    // gives a line stands for "~dir~".
    if (!printed || direct) {
        const QString folder =
            plan.lineRows.isEmpty() ? QString() : request.rows.at(plan.lineRows.first()).folderPath;
        plan.place = profileStartPlace(profile, folder);
        const QString placeProblem = startPlaceProblem(profile, plan.place);
        if (!placeProblem.isEmpty())
            return refused(plan, QStringLiteral("Can't Start Executable"), placeProblem);
    }

    if (direct) {
        plan.arguments = profile.arguments + plan.lines;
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
    const SessionFile::Content content = SessionFile::content(plan.lines);
    if (content.badLine >= 0) {
        const int row = plan.lineRows.at(content.badLine);
        return refused(
            plan, QStringLiteral("Can't Hand Over Files"),
            QStringLiteral("The command line for ") + shownText(request.rows.at(row).filePath) +
                QStringLiteral(" can't be passed on: ") + content.problem + QLatin1Char('.'),
            row);
    }
    plan.bytes = content.bytes;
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

HandOffResult executeHandOff(const HandOffPlan &plan)
{
    HandOffResult result;
    if (plan.outcome != HandOffPlan::Outcome::Ready)
        return result;
    if (plan.way == HandOffWay::Arguments)
        return start(plan, plan.arguments);

    // One listing of the folder serves clearing, the check and the write. A name
    // free when planning may have been taken since, by another instance.
    SessionFile::Folder folder(plan.sessionDir, plan.fileExt);
    const QString notCleared = SessionFile::clearOld(folder);
    // The hand-off goes on with the next free name; the user may mend the cause.
    if (!notCleared.isEmpty()) {
        Seam<StandardError>::current().write(
            QStringLiteral("dropvane: warning: old session files were not cleared: ") + notCleared +
            QLatin1Char('\n'));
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
        return result;
    }
    if (written.status == SessionFile::Result::Failed) {
        result.warning = {QStringLiteral("Can't Write Session File"),
                          QStringLiteral("Can't write : ") + written.path + QLatin1Char('\n') +
                              written.error,
                          Qt::PlainText, -1};
        return result;
    }
    result = start(plan, plan.argumentsFor(written.path));
    if (result.status == HandOffResult::Status::Started) {
        result.sessionFile = written.path;
    } else {
        // No program will read it; left, it would hold its name for ten minutes.
        QFile::remove(written.path);
    }
    return result;
}
