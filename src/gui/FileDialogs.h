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

// Asks the user for one existing file; empty text when the dialog is cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    virtual QString getOpenFileName(const OpenFileRequest &request) = 0;

    static FileDialogs &system();
};
