#pragma once

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

// Guesses a file's type from its name with the settings file's pattern table
// (regular expression -> type name). The expressions are compiled once, here, so
// that adding thousands of rows costs one search per pattern and file, no more.
class FileTypeDetector
{
public:
    FileTypeDetector() = default;
    explicit FileTypeDetector(const QMap<QString, QString> &patternToType);

    // The type of the file the path names, judged by its last component alone:
    // the first pattern, in ascending key order, found anywhere in the name
    // regardless of case; else the catch-all type; else "Automatic".
    QString detect(const QString &path) const;

private:
    struct Pattern
    {
        QRegularExpression expression;
        QString typeName;
    };
    QList<Pattern> m_patterns; // in ascending key order, catch-alls left out
    QString m_catchAllType;    // empty: no catch-all pattern declared
    bool m_hasCatchAll = false;
};
