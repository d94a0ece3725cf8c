#pragma once

#include "intake/IntakeNames.h"

#include <QString>

// File managers and launchers name files as URIs ("file:///data/a%20b.txt"): the
// desktop entry's %U, a Nemo or Thunar action, D-Bus Open, some drag sources.

// Whether text is written as a URI rather than as a path: "scheme://..." with a
// scheme of two characters or more (so that "C://data" stays a drive's path), or
// "file:" followed by anything.
bool isUriText(const QString &text);

// The local file a file URI names: the percent escapes decoded as UTF-8, the host
// empty or "localhost", "/C:/x" taken as the drive path "C:/x". Refused (problem
// set, shown naming it): another scheme, another host, a broken escape, bytes that
// are not UTF-8 or a NUL once decoded, a query or a fragment, no path at all.
IntakeName fileUriName(const QString &uri);

// A name given where a file's path goes: a URI as fileUriName() takes it, any
// other text as it is.
IntakeName fileNameOrUri(const QString &text);
