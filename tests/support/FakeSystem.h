#pragma once

// Stand-ins for the system behind the window's seams: message boxes, file
// dialogs and the preview answer at once, and the core stand-ins record the rest.

#include "CoreFakes.h"
#include "dialogs/Dialogs.h"
#include "handoff/HandOffPreview.h"

#include <QQueue>

struct ShownMessage
{
    QString title;
    QString text;
    Qt::TextFormat format;
    bool hasParent;
};

class AnsweringMessageBoxes : public MessageBoxes
{
public:
    void warning(QWidget *parent, const QString &title, const QString &text,
                 Qt::TextFormat format) override
    {
        shown.append({title, text, format, parent != nullptr});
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
    // Takes its answer from the same queue: the names of one answer are
    // separated by "|".
    QStringList getOpenFileNames(const OpenFileRequest &request) override
    {
        requests.append(request);
        manyRequests.append(request);
        const QString answer = answers.isEmpty() ? QString() : answers.dequeue();
        return answer.isEmpty() ? QStringList() : answer.split('|');
    }
    QString getSaveFileName(const SaveFileRequest &request) override
    {
        saveRequests.append(request);
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QString getExistingDirectory(const OpenFileRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QQueue<QString> answers; // empty text answers as a cancelled dialog
    QList<OpenFileRequest> requests;
    QList<OpenFileRequest> manyRequests; // those that asked for several files
    QList<SaveFileRequest> saveRequests;
};

// Records what each preview would have shown, and closes it at once.
class RecordingPreviewDialogs : public PreviewDialogs
{
public:
    void show(QWidget *parent, const HandOffPreview &preview) override
    {
        shown.append(preview);
        parents.append(parent);
    }
    QList<HandOffPreview> shown;
    QList<QWidget *> parents;
};

// Installs every stand-in for as long as it lives.
class FakeSystem : public FakeCoreSystem
{
public:
    AnsweringMessageBoxes messageBoxes;
    AnsweringFileDialogs fileDialogs;
    RecordingPreviewDialogs previews;

private:
    ScopedSeam<MessageBoxes> m_messageBoxes{&messageBoxes};
    ScopedSeam<FileDialogs> m_fileDialogs{&fileDialogs};
    ScopedSeam<PreviewDialogs> m_previews{&previews};
};
