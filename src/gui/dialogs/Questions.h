#pragma once

#include "system/Seam.h"

#include <QString>
#include <QStringList>

class QWidget;

// The seam to the questions the window asks: a text and a row of buttons.
// Returns once the user has answered.
class Questions
{
public:
    virtual ~Questions() = default;
    // The index in buttons of the one pressed. The first is the default (Enter);
    // the last is the way out, which Escape and closing the box also give.
    virtual int ask(QWidget *parent, const QString &title, const QString &text,
                    const QStringList &buttons) = 0;

    static Questions &system();
};
