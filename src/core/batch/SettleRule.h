#pragma once

#include "handoff/CommandAssembly.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A running simulation writes its newest step while the batch is made: a step
// changed only a moment ago may still be half written. The newest file of a
// series row (its last step) changed less than settleSeconds ago is held back
// from the row; 0 holds nothing back.
constexpr int defaultSettleSeconds = 10;
// The state file's key of the window's setting.
inline const QString settleSecondsKey = QStringLiteral("series/settleSeconds");

struct SettledRows
{
    QList<FileSnapshot> rows;
    // One line per step held back: "res_0101.vtu is still being written: left out".
    QStringList told;
};

// What becomes of a step held back: left out of the rows (a run without a
// window), or kept as an excluded row of its own right after its series, for
// the user to include once it is written (the window).
enum class HeldBack { LeftOut, Excluded };

// The rows with each series' last step held back when it changed less than
// settleSeconds before now (a time ahead of now by as much counts too: a shared
// folder's clock may run ahead). A series of two then becomes a row of its first
// file. Rows of one file are not looked at.
SettledRows settledRows(const QList<FileSnapshot> &rows, int settleSeconds, const QDateTime &now,
                        HeldBack heldBack = HeldBack::LeftOut);

// "--settle SECONDS" and the state file's value: a whole number of seconds from
// 0 up to a day. Null for any other text.
std::optional<int> parseSettleSeconds(const QString &text);

// The numbers between the first and the last that no member has, worked out
// again from the group's numbers (which are in number order).
void recountMissing(FileGroup &group);

// The window's setting in its state file (settleSecondsKey); the default when
// it is not there or is no whole number of seconds up to a day.
int settleSecondsOf(const QString &stateFile);
