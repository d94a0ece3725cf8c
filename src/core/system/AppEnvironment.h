#pragma once

#include <QString>
#include <QStringList>

// The environment variable whose presence, in exactly this spelling, puts the
// tool into hosted mode; its value does not matter.
inline const QString hostedModeVariable = QStringLiteral("KRT_APPLICATION");

bool isHostedMode(const QStringList &environmentNames);

// The window's title, which tells the mode: "Dropvane v0.3a[DM]", "[AM]" in
// hosted mode.
QString windowTitleText(const QString &version, bool hostedMode);

// The folder that holds the per-user folder: "USERPROFILE" when it names one,
// else the user's home folder, so that users never share one folder.
QString userProfileFolder();

// The per-user folder below a user profile folder, with a trailing "/".
QString sessionFolderOf(const QString &userProfile);

// Creates the folder when it is missing, in a parent folder that exists (never
// the parents themselves; an existing folder is left alone), and checks that
// files can be created in it. Empty text when all is well, else
// the reason why not.
QString ensureFolder(const QString &path);

// Why ensureFolder() would fail, judged without creating or writing anything:
// an entry in the way or a missing parent (see ensureFolder), or a folder to
// write in (the folder itself, or its parent) whose permissions refuse this user. Empty
// when it looks writable; a read-only file system shows only by trying.
QString folderProblemWithoutWriting(const QString &path);

// What the user is told when the per-user folder cannot be made or written
// (problem as ensureFolder() gives it).
QString userFolderReport(const QString &sessionDir, const QString &problem);

// Sets a variable of this process's environment for the toolkit's sake, unless
// the user set it already. Such a variable is the tool's own: the programs it
// starts get the environment without it (see ownVariables()).
void setOwnVariable(const char *name, const QByteArray &value);

// The variables that setOwnVariable() set.
QStringList ownVariables();
