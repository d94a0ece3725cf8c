#pragma once

// Stand-ins for the system behind the window's seams: message boxes and file
// dialogs answer at once, process exits and starts are recorded.

#include "FileDialogs.h"
#include "MappedDrives.h"
#include "MessageBoxes.h"
#include "ProcessExit.h"
#include "ProcessStarter.h"
#include "StandardOutput.h"

#include <QMessageBox>
#include <QQueue>
#include <QStringList>

struct ShownMessage
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    bool hasParent;
};

class AnsweringMessageBoxes : public MessageBoxes
{
public:
    int exec(QMessageBox &box) override
    {
        shown.append({box.windowTitle(), box.text(), box.icon(), box.parentWidget() != nullptr});
        return QMessageBox::Ok;
    }
    QList<ShownMessage> shown;
};

class AnsweringFileDialogs : public FileDialogs
{
public:
    QString getOpenFileName(const OpenFileRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QQueue<QString> answers; // empty text answers as a cancelled dialog
    QList<OpenFileRequest> requests;
};

class RecordingExit : public ProcessExit
{
public:
    void exit(int code) override { codes.append(code); }
    QList<int> codes;
};

class RecordingStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts.append({program, arguments});
        return result;
    }
    QList<QPair<QString, QStringList>> starts;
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
    void writeLine(const QString &text) override { lines.append(text); }
    QStringList lines;
};

// Installs every stand-in for as long as it lives.
class FakeSystem
{
public:
    AnsweringMessageBoxes messageBoxes;
    AnsweringFileDialogs fileDialogs;
    RecordingExit exits;
    RecordingStarter starter;
    CapturedOutput output;
    InjectedDrives drives;

private:
    ScopedSeam<MessageBoxes> m_messageBoxes{&messageBoxes};
    ScopedSeam<FileDialogs> m_fileDialogs{&fileDialogs};
    ScopedSeam<ProcessExit> m_exits{&exits};
    ScopedSeam<ProcessStarter> m_starter{&starter};
    ScopedSeam<StandardOutput> m_output{&output};
    ScopedSeam<MappedDrives> m_drives{&drives};
};
