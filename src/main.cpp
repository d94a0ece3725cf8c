#include "Dropvane.h"
#include "dialogs/Dialogs.h"
#include "filelist/WidgetPainting.h"
#include "headless/CommandLine.h"
#include "headless/HeadlessRun.h"
#include "intake/IntakeNames.h"
#include "recent/SelectorBoxes.h"
#include "system/ExitCodes.h"
#include "system/Platform.h"
#include "system/StandardStreams.h"
#include "window/EndOnClose.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    // Before anything opens a file that could take their numbers.
    Platform::reopenClosedStandardStreams();

    const QList<IntakeName> arguments = Platform::commandLineFiles(argc, argv);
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

    // Every argument is a file for the window; a first "--" only says that every
    // later argument is a file. With --batch, the files follow the batch's rows.
    const bool batch = commandLine.action == CommandLineAction::OpenBatch;
    if (batch && !refused.isEmpty()) {
        Seam<StandardError>::current().write(QStringLiteral("dropvane: ") +
                                             headlessRefusalReport(texts, arguments) +
                                             QLatin1Char('\n'));
        return ExitCode::usage;
    }
    QStringList paths = batch ? commandLine.files : QStringList();
    refused.clear();
    const bool firstEndsOptions = texts.value(0) == QLatin1String("--");
    for (qsizetype index = firstEndsOptions ? 1 : 0; !batch && index < arguments.size(); ++index) {
        const IntakeName file = checkWindowArgument(arguments.at(index));
        if (file.accepted())
            paths.append(file.path);
        else
            refused.append(file);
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
    QGuiApplication::setDesktopFileName(QStringLiteral("dropvane"));
    Dropvane window;
    endProcessWhenClosed(&window);

    if (batch)
        window.openBatchFile(QFileInfo(commandLine.batchFile).absoluteFilePath(),
                             commandLine.settleSeconds.value_or(-1));
    if (!paths.isEmpty()) {
        window.showFileListPage();
        for (const QString &path : std::as_const(paths))
            window.addFileRow(path);
        window.addFileRow(browseItem);
    }

    window.show();
    if (!refused.isEmpty())
        showWarning(&window, QStringLiteral("Can't Add Files"), refusedNamesReport(refused));
    return app.exec();
}
