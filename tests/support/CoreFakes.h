#pragma once

// Stand-ins for the system behind the core library's seams: process exits and
// starts are recorded, standard output and standard error are captured, mapped
// drives are given.

#include "system/MappedDrives.h"
#include "system/Process.h"
#include "system/StandardStreams.h"

#include <QList>
#include <QPair>
#include <QStringList>

class RecordingExit : public ProcessExit
{
public:
    void exit(int code) override { codes.append(code); }
    QList<int> codes;
};

class RecordingStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const StartPlace &place) override
    {
        starts.append({program, arguments});
        places.append(place);
        return result;
    }
    QList<QPair<QString, QStringList>> starts;
    QList<StartPlace> places; // parallel to starts
    bool result = true;
};

class InjectedDrives : public MappedDrives
{
public:
    DriveMap read() override { return drives; }
    DriveMap drives;
};

class CapturedOutput : public StandardOutput
{
public:
    void writeLine(const QString &text) override
    {
        if (failure.isEmpty())
            lines.append(text);
    }
    // Taken back apart into lines, so that a test reads them alike.
    void writeBytes(const QByteArray &bytes) override
    {
        QStringList texts = QString::fromLocal8Bit(bytes).split('\n');
        if (texts.last().isEmpty())
            texts.removeLast();
        for (const QString &text : std::as_const(texts))
            writeLine(text);
    }
    QString error() const override { return failure; }
    QStringList lines;
    QString failure; // set: every write fails for this reason
};

class CapturedError : public StandardError
{
public:
    void write(const QString &text) override { this->text += text; }
    QString text;
};

// Installs the core stand-ins for as long as it lives.
class FakeCoreSystem
{
public:
    RecordingExit exits;
    RecordingStarter starter;
    CapturedOutput output;
    CapturedError standardError;
    InjectedDrives drives;

private:
    ScopedSeam<ProcessExit> m_exits{&exits};
    ScopedSeam<ProcessStarter> m_starter{&starter};
    ScopedSeam<StandardOutput> m_output{&output};
    ScopedSeam<StandardError> m_standardError{&standardError};
    ScopedSeam<MappedDrives> m_drives{&drives};
};
