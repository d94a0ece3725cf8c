#pragma once

#include <QString>
#include <QStringList>

// The records that the file managers' menu entries and the system's own (a
// Windows Send To shortcut and verbs) are made from and report with; the entries
// themselves are written by integration/FileManagerActions and the platform.

// One menu entry: "Hand to 01.Image Viewer".
struct MenuEntry
{
    QString label;   // "01.Image Viewer", as the selector shows it
    QString profile; // the profile's name, as --profile takes it
};

// What an entry says in a menu.
inline QString menuEntryText(const MenuEntry &entry)
{
    return QStringLiteral("Hand to ") + entry.label;
}

// Where the entries go for the current user (see Platform::fileManagerPlaces);
// empty where no such file managers are.
struct IntegrationPlaces
{
    QString dataHome;   // $XDG_DATA_HOME, ~/.local/share
    QString configHome; // $XDG_CONFIG_HOME, ~/.config
};

// What --integrate or --unintegrate did: one line per file written or removed,
// naming it, and one per file it could not change, with the reason.
struct IntegrationReport
{
    QStringList done;
    QStringList problems;
};
