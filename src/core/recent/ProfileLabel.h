#pragma once

#include <QString>

// "NN.name": the 1-based profile number with at least two digits, a dot and the
// profile name. It names a selector row and keys the recent executables.
QString profileLabel(int index, const QString &name);

// The 0-based row a label leads back to: the number before the first "." minus
// one. A label without a number gives -1.
int profileRowOfLabel(const QString &label);
