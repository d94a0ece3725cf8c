#include "CommandLine.h"

#include "ExitCodes.h"
#include "Version.h"

CommandLineAction commandLineAction(const QStringList &arguments)
{
    if (arguments.size() == 1) {
        if (arguments.first() == QLatin1String("--help"))
            return CommandLineAction::ShowHelp;
        if (arguments.first() == QLatin1String("--version"))
            return CommandLineAction::ShowVersion;
    }
    return CommandLineAction::OpenFiles;
}

QString usageText()
{
    const QString text = QStringLiteral(
        "Usage: dropvane [FILE]...\n"
        "       dropvane --help | --version\n"
        "\n"
        "Hands a batch of files to a program of your choice in one go. Each FILE\n"
        "becomes a row of the file list; more can be dropped onto the window.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Either option counts only as the sole argument; otherwise every argument is\n"
        "a file name (give a file called --help as ./--help), also one that looks\n"
        "like an option of the toolkit: set those in the environment instead\n"
        "(QT_QPA_PLATFORM, QT_SCALE_FACTOR and the like).\n"
        "\n"
        "Settings: the first of $DROPVANE_SETTINGS, xml/Setting.xml beside the\n"
        "program, dropvane/Setting.xml in the user's and then the system's\n"
        "configuration folders, and the installed sample.\n"
        "\n"
        "Exit status: %1 when the window is closed or the files were handed over,\n"
        "%2 when the command lines could not be written to standard output (hosted\n"
        "mode), %3 on Cancel, %4 when this text could not be written.\n");
    return text.arg(ExitCode::success)
        .arg(ExitCode::outputFailed)
        .arg(ExitCode::cancelled)
        .arg(ExitCode::helpNotWritten);
}

QString versionText()
{
    return QStringLiteral("Dropvane ") + dropvaneVersion;
}
