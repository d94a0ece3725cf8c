#include "CommandLine.h"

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
    return QStringLiteral(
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
        "a file name (give a file called --help as ./--help).\n"
        "\n"
        "Settings: the first of $DROPVANE_SETTINGS, xml/Setting.xml beside the\n"
        "program, dropvane/Setting.xml in the user's and then the system's\n"
        "configuration folders, and the installed sample.\n"
        "\n"
        "Exit status: 0 when the window is closed or the files were handed over,\n"
        "10 on Cancel.\n");
}

QString versionText()
{
    return QStringLiteral("Dropvane ") + dropvaneVersion;
}
