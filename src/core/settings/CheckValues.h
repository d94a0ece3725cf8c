#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The settings check's look at single values, apart from where they stand in
// the document: a file-name pattern, a template or argument, a tag. Each gives
// the messages it has, in the order they are told, each whole (place first).

// What is amiss with one file-name pattern of a file type at place, whose
// expression is expression: invalidReason, when not empty, says why the
// expression is invalid (then nothing else is told); else blanks around it, a
// backslash that does not do what it seems to, and characters that the
// expression reads otherwise than a file name would.
QStringList patternProblems(const QString &place, const QString &pattern, const QString &expression,
                            const QString &invalidReason);

// The placeholders in a template line, an interface text or (argument) an
// argument: a "~word~" that is none of the four is a misspelling, since it is
// left as written; in an argument only ~file~ is replaced. subject() names the
// value, and is only asked when there is something to tell.
QStringList templateProblems(const std::function<QString()> &subject, const QString &text,
                             bool argument);

// A tag that holds a category keyword only inside a longer word, most likely
// there by chance, though the switch follows it all the same; empty when not.
QString tagProblem(const QString &place, const QString &tag);
