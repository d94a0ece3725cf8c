#pragma once

#include "system/MenuEntries.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The entries of the file managers' context menus that hand the selection to
// Dropvane, one a profile: written for the current user by --integrate, removed
// by --unintegrate. Each starts the window with that profile chosen and hands it
// the selection as URIs (%U) or as proper shell arguments, never as a quoted %F.

// An argument quoted for the Exec key of a desktop entry (the freedesktop
// rules: reserved characters in double quotes, "%" doubled), not yet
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

// Writes every entry (replacing the ones an earlier run wrote), or, with entries
// empty and remove set, removes them all.
IntegrationReport integrateFileManagers(const IntegrationPlaces &places, const QString &programPath,
                                        const QList<MenuEntry> &entries, bool remove);
