#include "CommandLine.h"
#include "Dropvane.h"
#include "ExitCodes.h"
#include "IntakeNames.h"
#include "MessageBoxes.h"
#include "Platform.h"

#include <QApplication>

#include <cstdio>

// Prints on standard output; false when the text could not be written.
static bool print(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
               size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

int main(int argc, char *argv[])
{
    // Before anything opens a file that could take their numbers.
    Platform::reopenClosedStandardStreams();

    const QList<IntakeName> arguments = Platform::commandLineFiles(argc, argv);
    QStringList paths;
    QList<IntakeName> refused;
    for (const IntakeName &argument : arguments) {
        if (argument.accepted())
            paths.append(argument.path);
        else
            refused.append(argument);
    }

    // Answered before the application object exists, so they need no display.
    switch (commandLineAction(refused.isEmpty() ? paths : QStringList())) {
    case CommandLineAction::ShowHelp:
        return print(usageText()) ? ExitCode::success : ExitCode::helpNotWritten;
    case CommandLineAction::ShowVersion:
        return print(versionText() + QLatin1Char('\n')) ? ExitCode::success
                                                        : ExitCode::helpNotWritten;
    case CommandLineAction::OpenFiles:
        break;
    }

    // The application object sees the program name alone: it would take file
    // names that look like its options ("-reverse", "--style a.txt") for options.
    // Those options stay available through the environment.
    static char fallbackName[] = "dropvane";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("dropvane"));
    Dropvane window;

    if (!paths.isEmpty()) {
        window.showFileListPage();
        for (const QString &path : std::as_const(paths))
            window.addFileRow(path);
        window.addFileRow(QStringLiteral("Browse.."));
    }

    window.show();
    if (!refused.isEmpty())
        showWarning(&window, QStringLiteral("Can't Add Files"), refusedNamesReport(refused));
    return app.exec();
}
