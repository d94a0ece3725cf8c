#pragma once

#include "system/Seam.h"

#include <QString>
#include <QtGlobal>

class QWidget;

// Modal warnings: the warning icon, the text, one OK button. Returns once the
// user has closed the box.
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
