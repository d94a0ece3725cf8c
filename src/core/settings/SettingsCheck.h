#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class XmlTree;

// A mistake in a settings file that the reader would silently obey: a type a
// profile names that no file type declares, a misspelt attribute, a pattern
// that can never match, and the like.
struct SettingsIssue
{
    qint64 line = 0; // 1-based line in the document; 0 when it has no place
    QString text;    // what is wrong, and how to mend it when that is clear; one line
};

// Checks a settings document, in document order. A document that is not
// well-formed is checked up to the fault (the fault itself is the reader's to
// report).
QList<SettingsIssue> checkSettings(const QByteArray &document);
// The same for a document already read into its tree.
QList<SettingsIssue> checkSettings(const XmlTree &xml);

// One problem as a line, as compilers write theirs: "path:line: text" (or
// "path: text" when it has no place).
QString settingsIssueLine(const QString &path, const SettingsIssue &issue);
