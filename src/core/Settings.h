#pragma once

#include "ExecutableProfile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the settings file declares: the file types and the executable profiles.
struct Settings
{
    QStringList fileTypeNames;            // in document order, duplicates kept
    QStringList fileDialogFilters;        // parallel to fileTypeNames
    QMap<QString, QString> patternToType; // regular expression -> file type name
    QList<ExecutableProfile> profiles;    // in document order
};

// Reads a settings document. A document that is not well-formed yields what was
// read before the fault; missing attributes read as empty text.
Settings parseSettings(const QByteArray &document);

// The regular expression for one file-name pattern of the settings file:
// "." matches itself, "*" any run of characters, "?" at most one character.
// Every other character keeps its regular-expression meaning.
QString patternToRegularExpression(const QString &pattern);

// The first candidate path naming an existing file, or empty text. Empty
// candidates are passed over.
QString firstExistingFile(const QStringList &candidates);
