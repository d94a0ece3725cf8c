#pragma once

#include "settings/ExecutableProfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// "NN.name": the 1-based profile number with at least two digits, a dot and the
// profile name. It names a selector row and keys the recent executables.
QString profileLabel(int index, const QString &name);

// The 0-based row a label leads back to: the number before the first "." minus
// one. A label without a number gives -1.
int profileRowOfLabel(const QString &label);

// Every profile's label, in profile order.
QStringList profileLabels(const QList<ExecutableProfile> &profiles);

// The profile a name means, as a run names it and the window remembers it: an
// exact name first, then its label as the selector and the messages show it
// ("01.name"), then a number in the selector. -1 when none fits; a null name
// means the first profile.
int profileIndex(const QList<ExecutableProfile> &profiles, const QString &wanted);

// The profiles' labels in quotes, for a message that a name fits none.
QString profileList(const QList<ExecutableProfile> &profiles);
