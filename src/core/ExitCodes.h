#pragma once

// The exit codes of the tool; --help, the man page and the README list them.
namespace ExitCode {

// The window was closed, or the files were handed over.
constexpr int success = 0;
// The text for --help or --version could not be written.
constexpr int helpNotWritten = 1;
// The command lines could not be written to standard output (hosted mode).
constexpr int outputFailed = 6;
// Cancel was pressed.
constexpr int cancelled = 10;

} // namespace ExitCode
