#pragma once

#include "Seam.h"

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

// Asks the user for existing files; empty when the dialog is cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // One file.
    virtual QString getOpenFileName(const OpenFileRequest &request) = 0;
    // Any number of files, in the order the dialog gives them.
    virtual QStringList getOpenFileNames(const OpenFileRequest &request) = 0;

    static FileDialogs &system();
};
