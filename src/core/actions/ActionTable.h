#pragma once

#include <QList>
#include <QString>

// The window's actions and keys, written once: the window makes its actions
// from this table (object name, text, keys), and --help and the manual page
// list the same keys.
struct WindowAction
{
    enum Place {
        FileList,     // in the file list's context menu
        AcceptButton, // in the menu of OK's button
        Window,       // keys of the window alone, no menu entry (Enter, Escape)
    };
    QString objectName; // "actionAddFiles"; empty for keys without an action
    QString text;       // the menu entry
    QString keys;       // portable text, as QKeySequence::fromString reads it
    QString help;       // what the keys do, for --help
    Place place;
};

const QList<WindowAction> &windowActions();

// The keys of the window, one a line ("  Ctrl+O              add files ..."),
// for --help.
QString windowKeysText();
