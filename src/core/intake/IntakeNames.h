#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>

class QUrl;

// A file name as it came in from outside (the command line, a drop), checked that
// the tool can name that very file with it. A name whose bytes are not valid in
// the encoding of file names decodes to replacement characters: handed on, it
// would name no file at all, or another one.
struct IntakeName
{
    QString path;    // the name as the tool uses it; only meaningful when accepted
    QString shown;   // the name for a message: bytes that are not text as \xFF
    QString problem; // why the name is refused; empty when it is accepted

    bool accepted() const { return problem.isEmpty(); }
};

// A command-line argument, given as the bytes the system passed: decoded as file
// names are, it must encode back to the same bytes.
IntakeName checkArgumentName(const QByteArray &argument);

// An argument the window is to add as a file, already checked as above: an
// empty one (a script's unset variable) is refused too, since it would stand for
// the current folder.
IntakeName checkWindowArgument(IntakeName argument);

// A dropped URL: the percent-decoded bytes of its path must be what its local
// file name encodes to (file URLs carry UTF-8, which is also the file-name
// encoding wherever names are bytes). An accepted name's path is the URL's local
// file; a URL that names no local file gives an empty path.
IntakeName checkDroppedUrl(const QUrl &url);

// What the user is told about names that were refused, one a line with why.
QString refusedNamesReport(const QList<IntakeName> &refused);

// Bytes for a message: valid text in encoding as it reads; every other byte, and
// each ASCII control character, written as \xNN.
QString shownBytes(const QByteArray &bytes,
                   QStringConverter::Encoding encoding = QStringConverter::System);

// Text for a message: each ASCII control character (a line break, say) written as
// \xNN, as shownBytes() writes it, so that a name shows on one line as it is.
QString shownText(const QString &text);
