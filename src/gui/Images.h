#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The icons of the resource collection. They are read with their format named
// up front: left to guess, the image reader loads every image plugin there is
// (gif, jpeg and their libraries) just to ask each one about a PNG inside.

// The remove buttons' icon, decoded once and shared by every button.
const QIcon &removeIcon();

// The images of an ICO file up to maxSide pixels square; an empty icon when the
// file cannot be read.
QIcon readIcoFile(const QString &path, int maxSide);

// The square application icon of the desktop entry, at every size it is drawn
// in: the icon theme's "dropvane" where one is installed, else the copy in the
// resources.
QIcon applicationIcon();

// The picture at `path` for a screen of the given device pixel ratio: on dense
// screens the "@2x" copy beside it (same base name, "@2x" before the suffix)
// when there is one, marked with ratio 2 so it keeps its logical size.
QPixmap pixmapForRatio(const QString &path, qreal ratio);
