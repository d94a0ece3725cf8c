#pragma once

#include "system/Seam.h"

#include <QString>
#include <QStringList>

class QWidget;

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

    static FileDialogs &system();
};
