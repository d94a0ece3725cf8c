#pragma once

#include "Seam.h"

#include <QString>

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

// Asks the user for one existing file, or for a file to write; empty text when
// the dialog is cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    virtual QString getOpenFileName(const OpenFileRequest &request) = 0;
    virtual QString getSaveFileName(const SaveFileRequest &request) = 0;

    static FileDialogs &system();
};
