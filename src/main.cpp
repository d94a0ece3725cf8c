#include "CommandLine.h"
#include "Dropvane.h"
#include "HeadlessRun.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = parseCommandLine(rawArguments);
    if (commandLine.action != CommandLineAction::OpenFiles) {
        // Runs without a window under a core application object, which needs no
        // display; it sees the program name alone.
        int coreArgc = 1;
        QCoreApplication app(coreArgc, argv);
        return runHeadless(commandLine,
                           headlessContextOfThisProcess(QCoreApplication::applicationDirPath()));
    }

    QApplication app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("dropvane"));
    Dropvane window;

    // Decoded in the system's encoding, so that non-ASCII file names survive.
    const QStringList paths = QCoreApplication::arguments().mid(1);
    if (!paths.isEmpty()) {
        window.showFileListPage();
        for (const QString &path : paths)
            window.addFileRow(path);
        window.addFileRow(QStringLiteral("Browse.."));
    }

    window.show();
    return app.exec();
}
