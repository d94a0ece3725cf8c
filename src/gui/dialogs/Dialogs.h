#pragma once

#include "system/Seam.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct HandOffPreview;
class QWidget;

// The seams to the window's dialogs: message boxes, file dialogs and the
// preview. Each returns once the user has closed it.

// Modal warnings: the warning icon, the text, one OK button.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual void warning(QWidget *parent, const QString &title, const QString &text,
                         Qt::TextFormat format) = 0;

    static MessageBoxes &system();
};

// Shows a warning through whatever stands behind the seam. Texts are plain unless
// told otherwise, so that a file name is never read as markup.
inline void showWarning(QWidget *parent, const QString &title, const QString &text,
                        Qt::TextFormat format = Qt::PlainText)
{
    Seam<MessageBoxes>::current().warning(parent, title, text, format);
}

// What an open-file dialog is asked for.
struct OpenFileRequest
{
    QWidget *parent = nullptr;
    QString caption;
    QString directory;
    QString filter;
    QString selectedFilter;
};

// What a save-file dialog is asked for.
struct SaveFileRequest
{
    QWidget *parent = nullptr;
    QString caption;
    QString suggestedPath; // the folder it opens in and the name it offers
    QString filter;
};

// Asks the user for existing files, or for a file to write; empty when the
// dialog is cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // One file.
    virtual QString getOpenFileName(const OpenFileRequest &request) = 0;
    // Any number of files, in the order the dialog gives them.
    virtual QStringList getOpenFileNames(const OpenFileRequest &request) = 0;
    // A file to write.
    virtual QString getSaveFileName(const SaveFileRequest &request) = 0;
    // A folder (the request's filter is not used).
    virtual QString getExistingDirectory(const OpenFileRequest &request) = 0;

    static FileDialogs &system();
};

// Shows what OK would do, in a modal dialog.
class PreviewDialogs
{
public:
    virtual ~PreviewDialogs() = default;
    virtual void show(QWidget *parent, const HandOffPreview &preview) = 0;

    static PreviewDialogs &system();
};
