#pragma once

#include <QPixmap>
#include <QString>

// The picture at `path` for a screen of the given device pixel ratio: on dense
// screens the "@2x" copy beside it (same base name, "@2x" before the suffix)
// when there is one, marked with ratio 2 so it keeps its logical size.
QPixmap pixmapForRatio(const QString &path, qreal ratio);
