#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The entries of the file managers' context menus that hand the selection to
// Dropvane, one a profile: written for the current user by --integrate, removed
// by --unintegrate. Each starts the window with that profile chosen and hands it
// the selection as URIs (%U) or as proper shell arguments, never as a quoted %F.

// One menu entry: "Hand to 01.Image Viewer".
struct MenuEntry
{
    QString label;   // "01.Image Viewer", as the selector shows it
    QString profile; // the profile's name, as --profile takes it
};

// What an entry says in a menu.
QString menuEntryText(const MenuEntry &entry);

// An argument quoted for the Exec key of a desktop entry (desktop entry
// specification: reserved characters in double quotes, "%" doubled), not yet
// escaped as a string value.
QString desktopExecArgument(const QString &argument);

// An argument quoted for a POSIX shell (and GLib's g_shell_parse_argv).
QString shellArgument(const QString &argument);

// The contents of each file, for the program at programPath.
QByteArray dolphinServiceMenu(const QString &programPath, const QList<MenuEntry> &entries);
QByteArray nemoAction(const QString &programPath, const MenuEntry &entry);
QByteArray nautilusScript(const QString &programPath, const MenuEntry &entry);

// The actions of Thunar's uca.xml with Dropvane's own entries replaced by these
// (none: removed). Every other byte of the file stays as it is. An empty
// document gives a new file. Null, with error set, for a file that is not
// well-formed or holds no <actions> element: it is left alone.
QString thunarActionsMerged(const QString &document, const QString &programPath,
                            const QList<MenuEntry> &entries, QString *error);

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

// Writes every entry (replacing the ones an earlier run wrote), or, with entries
// empty and remove set, removes them all.
IntegrationReport integrateFileManagers(const IntegrationPlaces &places, const QString &programPath,
                                        const QList<MenuEntry> &entries, bool remove);
