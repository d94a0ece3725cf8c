#include "CommandLine.h"
#include "Dropvane.h"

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
    // Answered before the application object exists, so they need no display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    switch (commandLineAction(rawArguments)) {
    case CommandLineAction::ShowHelp:
        return print(usageText()) ? 0 : 1;
    case CommandLineAction::ShowVersion:
        return print(versionText() + QLatin1Char('\n')) ? 0 : 1;
    case CommandLineAction::OpenFiles:
        break;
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
