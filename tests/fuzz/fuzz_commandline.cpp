// Feeds arbitrary arguments to the command-line parser: it must never crash, a
// usage error always says what is wrong, and only a usage error does; the
// window's files are the arguments as documented.
//
// Input: the arguments, each ended by a NUL byte, as UTF-8.
#include "headless/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray &argument : input.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    const CommandLine commandLine = parseCommandLine(arguments);
    const bool usageError = commandLine.action == CommandLineAction::UsageError;
    if (usageError == commandLine.error.isEmpty())
        __builtin_trap();
    // Without options the window opens every argument as a file, but a first
    // "--", which only ends the options.
    const QString first = arguments.value(0);
    const bool plainFiles = first == QLatin1String("-") || first == QLatin1String("--") ||
                            !first.startsWith(QLatin1Char('-'));
    const QStringList files = first == QLatin1String("--") ? arguments.mid(1) : arguments;
    if (commandLine.action == CommandLineAction::OpenFiles && plainFiles &&
        commandLine.files != files)
        __builtin_trap();
    // What an argument is to the options: the same tokens as the parse.
    const QStringList roles = optionsTakingArguments(arguments);
    if (roles.size() != arguments.size())
        __builtin_trap();
    for (const QString &option : roles) {
        if (commandLine.action == CommandLineAction::OpenFiles && plainFiles && !option.isEmpty())
            __builtin_trap();
    }
    return 0;
}
