#pragma once

#include <QString>

// "NN.name": the 1-based profile number with at least two digits, a dot and the
// profile name. It names a selector row and keys the recent executables.
QString profileLabel(int index, const QString &name);

// The 0-based row a label leads back to: the number before the first "." minus
// one. A label without a number gives -1.
int profileRowOfLabel(const QString &label);

// The profile that --profile names among these names: an exact name first, then
// its label ("01.name"), then its number in the selector. -1 when none fits; a
// null wanted gives the first, when there is one.
int profileIndexOf(const QStringList &names, const QString &wanted);
