#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Only a sole "--help" or "--version" is an
// option; any other argument list is file names, so a file called "--help" can
// still be given as "./--help".
enum class CommandLineAction { OpenFiles, ShowHelp, ShowVersion };

// `arguments` excludes the program name.
CommandLineAction commandLineAction(const QStringList &arguments);

QString usageText();
QString versionText(); // "Dropvane <version>"
