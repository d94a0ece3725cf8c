#include "Dropvane.h"
#include "dialogs/Dialogs.h"
#include "filelist/BatchActions.h"
#include "filelist/WidgetPainting.h"
#include "headless/CommandLine.h"
#include "headless/HeadlessRun.h"
#include "intake/IntakeNames.h"
#include "recent/SelectorBoxes.h"
#include "settings/SettingsLookup.h"
#include "system/AppEnvironment.h"
#include "system/ExitCodes.h"
#include "system/Platform.h"
#include "system/StandardStreams.h"
#include "window/EndOnClose.h"
#include "window/StartMerging.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcessEnvironment>

int main(int argc, char *argv[])
{
    // Before anything opens a file that could take their numbers.
    Platform::reopenClosedStandardStreams();

    const QList<IntakeName> arguments = commandLineFiles(argc, argv);
    QStringList texts;
    QList<IntakeName> refused;
    for (const IntakeName &argument : arguments) {
        texts.append(argument.accepted() ? argument.path : argument.shown);
        if (!argument.accepted())
            refused.append(argument);
    }

    const CommandLine commandLine = parseCommandLine(texts);
    if (commandLine.action != CommandLineAction::OpenFiles &&
        commandLine.action != CommandLineAction::OpenBatch) {
        // Runs without a window under a core application object, which needs no
        // display; it sees the program name alone.
        int coreArgc = 1;
        QCoreApplication app(coreArgc, argv);
        if (!refused.isEmpty()) {
            // A name the system encoding cannot carry would name another file; an
            // option's value, another profile or program.
            const QString report = headlessRefusalReport(texts, arguments);
            Seam<StandardError>::current().write(programMessage(report));
            return ExitCode::usage;
        }
        return runHeadless(commandLine,
                           headlessContextOfThisProcess(QCoreApplication::applicationDirPath()));
    }

    // The window's files: every argument, or with the window's options their
    // operands; a first "--" only says that every later argument is a file. With
    // --batch, the files follow the batch's rows.
    const bool batch = commandLine.action == CommandLineAction::OpenBatch;
    if (batch && !refused.isEmpty()) {
        Seam<StandardError>::current().write(
            programMessage(headlessRefusalReport(texts, arguments)));
        return ExitCode::usage;
    }
    QStringList paths = batch ? commandLine.files : QStringList();
    refused.clear();
    const QString first = texts.value(0);
    const bool withOptions = first.startsWith(QLatin1Char('-')) && first != QLatin1String("-") &&
                             first != QLatin1String("--");
    bool optionsEnded = !withOptions;
    const QStringList roles = withOptions ? optionsTakingArguments(texts) : QStringList();
    for (qsizetype index = first == QLatin1String("--") ? 1 : 0; !batch && index < arguments.size();
         ++index) {
        const QString &text = texts.at(index);
        if (!optionsEnded) {
            if (text == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if ((text.startsWith(QLatin1Char('-')) && text != QLatin1String("-")) ||
                !roles.value(index).isEmpty())
                continue;
        }
        const IntakeName file = checkWindowArgument(arguments.at(index));
        if (file.accepted())
            paths.append(file.path);
        else
            refused.append(file);
    }
    if (!batch && !commandLine.filesFrom.isEmpty()) {
        // Read before the window opens: a list that cannot be read is wrong usage.
        int coreArgc = 1;
        QCoreApplication core(coreArgc, argv);
        QStringList listed;
        CommandLine lists = commandLine;
        lists.files.clear();
        if (!filesOfCommandLine(
                lists, headlessContextOfThisProcess(QCoreApplication::applicationDirPath()),
                &listed))
            return ExitCode::usage;
        for (const QString &name : std::as_const(listed)) {
            const IntakeName file = checkWindowArgument({name, shownText(name), QString()});
            if (file.accepted())
                paths.append(file.path);
            else
                refused.append(file);
        }
    }

    const QString noDisplay = Platform::missingDisplay();
    if (!noDisplay.isEmpty()) {
        Seam<StandardError>::current().write(programMessage(noDisplay));
        return ExitCode::noDisplay;
    }

    // The application object sees the program name alone: it would take file
    // names that look like its options ("-reverse", "--style a.txt") for options.
    // Those options stay available through the environment.
    skipSiblingSearchWhenPainting();
    static char fallbackName[] = "dropvane";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.dropvane.dropvane"));

    // A start while a window of the same user and settings is open hands its
    // files to that window. Hosted mode's lines belong to its host; a batch opens
    // a window of its own.
    StartRequest own;
    const QString sessionDir = sessionFolderOf(userProfileFolder());
    own.instanceKey = startInstanceKey(sessionDir, settingsCandidates(settingsSearchOfThisProcess(
                                                       QCoreApplication::applicationDirPath())));
    own.startedAt = Platform::processStartedAt();
    own.processId = QCoreApplication::applicationPid();
    for (const QString &path : std::as_const(paths))
        own.files.append(QFileInfo(path).absoluteFilePath());
    own.profile = commandLine.profile;
    own.groupSeries = commandLine.groupSeries;
    own.addFolderDialog = commandLine.addFolderDialog;
    StartChannel *channel = nullptr;
    // A start whose files may have been cut short says so in a window of its own.
    const QString cutShort = Platform::commandLineCutShort();
    if (!batch && !commandLine.newWindow && cutShort.isEmpty() &&
        !isHostedMode(QProcessEnvironment::systemEnvironment().keys())) {
        channel = new StartChannel(&app);
        const StartChannel::Outcome outcome = channel->handOverOrServe(own, sessionDir);
        if (outcome == StartChannel::Outcome::HandedOver) {
            if (!refused.isEmpty())
                Seam<StandardError>::current().write(programMessage(refusedNamesReport(refused)));
            return ExitCode::success;
        }
        if (outcome == StartChannel::Outcome::Alone) {
            delete channel;
            channel = nullptr;
        }
    }

    Dropvane window;
    endProcessWhenClosed(&window);
    if (batch) {
        window.findChild<BatchActions *>()->openBatchFile(
            QFileInfo(commandLine.batchFile).absoluteFilePath(),
            commandLine.settleSeconds.value_or(-1));
    }
    mergeStartsInto(&window, channel, own, paths);

    window.show();
    if (!cutShort.isEmpty())
        showWarning(&window, QStringLiteral("Command Line Cut Short"), cutShort);
    if (!refused.isEmpty())
        showWarning(&window, QStringLiteral("Can't Add Files"), refusedNamesReport(refused));
    return app.exec();
}
