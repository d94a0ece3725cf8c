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
    // The window opens every argument as a file, but a first "--", which only
    // ends the options.
    const QStringList files =
        arguments.value(0) == QLatin1String("--") ? arguments.mid(1) : arguments;
    if (commandLine.action == CommandLineAction::OpenFiles && commandLine.files != files)
        __builtin_trap();
    // What an argument is to the options: the same tokens as the parse.
    for (qsizetype i = 0; i < std::min<qsizetype>(arguments.size(), 64); ++i) {
        const QString option = optionTakingArgument(arguments, i);
        if (commandLine.action == CommandLineAction::OpenFiles && !option.isEmpty())
            __builtin_trap();
    }
    return 0;
}
