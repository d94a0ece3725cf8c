#pragma once

#include "system/Seam.h"

struct HandOffPreview;
class QWidget;

// Shows what OK would do, in a modal dialog; returns once the user has closed it.
class PreviewDialogs
{
public:
    virtual ~PreviewDialogs() = default;
    virtual void show(QWidget *parent, const HandOffPreview &preview) = 0;

    static PreviewDialogs &system();
};
