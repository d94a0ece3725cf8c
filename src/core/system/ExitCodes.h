#pragma once

// The exit codes of the tool; --help, the man page and the README list them.
namespace ExitCode {

// The window was closed, the files were handed over or printed, or --check found
// nothing.
constexpr int success = 0;
// --check found problems in the settings file. (Also: the text for --help or
// --version could not be written.)
constexpr int problemsFound = 1;
constexpr int helpNotWritten = 1;
// The window cannot open: there is no display.
constexpr int noDisplay = 1;
// --integrate or --unintegrate could not change every file it meant to.
constexpr int notIntegrated = 1;
// The command line is wrong, or a file it names (a file list, the settings file
// to check) cannot be read.
constexpr int usage = 2;
// No settings file, or none that could be used, or no such profile in it.
constexpr int settingsNotFound = 3;
// The hand-off was refused, for the reasons OK refuses it.
constexpr int refused = 4;
// The program could not be started.
constexpr int startFailed = 5;
// The lines could not be written to standard output.
constexpr int outputFailed = 6;
// Cancel was pressed.
constexpr int cancelled = 10;

} // namespace ExitCode
