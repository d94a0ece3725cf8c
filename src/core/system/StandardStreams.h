#pragma once

#include "system/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

// The seams to the process's standard output and standard error.

// The process's standard output, one line at a time.
class StandardOutput
{
public:
    virtual ~StandardOutput() = default;
    // Writes text and a line feed, and flushes. A line that does not get out
    // whole (a full disk, a closed stream) shows in error().
    virtual void writeLine(const QString &text) = 0;
    // Writes each text and a line feed, flushing once at the end: a long batch
    // goes out in large writes instead of one per line.
    virtual void writeLines(const QStringList &texts)
    {
        for (const QString &text : texts)
            writeLine(text);
    }
    // Writes lines already encoded in the system's 8-bit encoding, each ended by
    // a line feed (as SessionFile::content() makes them), and flushes.
    virtual void writeBytes(const QByteArray &lines) = 0;
    // Why the first write that failed could not go out (a full disk, a closed
    // stream), in the system's words; empty while every line went out.
    virtual QString error() const { return QString(); }

    static StandardOutput &system();
    // The same on another open C stream, in the system's 8-bit encoding.
    static std::unique_ptr<StandardOutput> onStream(std::FILE *stream);
};

// What the program tells on standard error, as one line: "dropvane: " and the
// text, then a line feed.
QString programMessage(const QString &text);

// The process's standard error, for what a run without a window has to tell.
class StandardError
{
public:
    virtual ~StandardError() = default;
    // Writes the text as it is (with its line feeds), and flushes.
    virtual void write(const QString &text) = 0;

    static StandardError &system();
};
