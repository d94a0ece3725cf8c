#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// Which selector row the remembered executables of a key fill. Keys are profile
// labels ("NN.Name") written when the executable was chosen; profiles may have
// been inserted, moved or renamed since, or another settings file may be in use.
//
// A key fills the row of the profile called Name (of several, the one at row NN
// if it is among them, else the first), whatever its number now. A key whose
// name no profile bears fills row NN, so that a renamed profile keeps its
// executables, but only while that row's profile has no key of its own name:
// then it is another profile's, and its program must not be offered there.

// Every key's row; -1 for a key that fills none (it stays stored all the same).
QHash<QString, int> recentKeyRows(const QStringList &keys, const QStringList &profileNames);

// The keys that fill a row, in ascending order.
QStringList recentKeysOfRow(const QMap<QString, QStringList> &recent, int row,
                            const QStringList &profileNames);

// Every row's executables in the order its box shows them (see below); rows
// that no key fills are left out.
QHash<int, QStringList> recentExecutablesByRow(const QMap<QString, QStringList> &recent,
                                               const QStringList &profileNames);

// The executables a row offers, in the order its box shows them: the keys that
// fill it from the last to the first, each newest first. The first one is the
// one shown, and the one a run without a window uses.
QStringList recentExecutablesOfRow(const QMap<QString, QStringList> &recent, int row,
                                   const QStringList &profileNames);
