#pragma once

#include "settings/ExecutableProfile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class XmlTree;

// What the settings file declares: the file types and the executable profiles.
struct Settings
{
    QStringList fileTypeNames;            // in document order, duplicates kept
    QStringList fileDialogFilters;        // parallel to fileTypeNames
    QMap<QString, QString> patternToType; // regular expression -> file type name
    QList<ExecutableProfile> profiles;    // in document order
    // Why a document that is not well-formed was read only in part, and where;
    // empty for a well-formed one.
    QString error;
    qint64 errorLine = 0;
    qint64 errorColumn = 0;
};

// Reads a settings document. A document that is not well-formed yields what was
// read before the fault; missing attributes read as empty text.
Settings parseSettings(const QByteArray &document);
// The same for a document already read into its tree.
Settings readSettings(const XmlTree &xml);

// The regular expression for one file-name pattern of the settings file:
// "." matches itself, "*" any run of characters, "?" at most one character.
// Every other character keeps its regular-expression meaning.
QString patternToRegularExpression(const QString &pattern);
