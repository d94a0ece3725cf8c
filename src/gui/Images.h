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
