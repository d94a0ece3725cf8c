// Feeds arbitrary arguments to the command-line parser: it must never crash, a
// usage error always says what is wrong in one line, and only a usage error does.
//
// Input: the arguments, each ended by a NUL byte, as UTF-8.
#include "headless/CommandLine.h"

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
    // Without options the window takes every argument as a file.
    const QString first = arguments.value(0);
    const bool plainFiles = first == QLatin1String("-") || !first.startsWith(QLatin1Char('-'));
    if (commandLine.action == CommandLineAction::OpenFiles && plainFiles &&
        commandLine.files != arguments)
        __builtin_trap();
    return 0;
}
