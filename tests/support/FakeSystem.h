#pragma once

// Stand-ins for the system behind the window's seams: message boxes, file
// dialogs and the preview answer at once, and the core stand-ins record the rest.

#include "CoreFakes.h"
#include "dialogs/Dialogs.h"
#include "dialogs/Questions.h"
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

struct AskedQuestion
{
    QString title;
    QString text;
    QStringList buttons;
};

// Answers with the queued button indices; with none queued, as Escape does (the
// last button).
class AnsweringQuestions : public Questions
{
public:
    int ask(QWidget *, const QString &title, const QString &text,
            const QStringList &buttons) override
    {
        asked.append({title, text, buttons});
        return answers.isEmpty() ? int(buttons.size()) - 1 : answers.dequeue();
    }
    QQueue<int> answers;
    QList<AskedQuestion> asked;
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
    AnsweringQuestions questions;

private:
    ScopedSeam<MessageBoxes> m_messageBoxes{&messageBoxes};
    ScopedSeam<FileDialogs> m_fileDialogs{&fileDialogs};
    ScopedSeam<PreviewDialogs> m_previews{&previews};
    ScopedSeam<Questions> m_questions{&questions};
};
