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

// The names given on the command line after the program name, in order, each
// checked that it names the file the user gave (text the system hands as
// Unicode names it already).
QList<IntakeName> commandLineFiles(int argc, char *argv[]);

// An argument the window is to add as a file, already checked as above: a file
// URI is the file it names (see FileUri.h), another URI is refused, and so is an
// empty argument (a script's unset variable), which would stand for the current
// folder.
IntakeName checkWindowArgument(IntakeName argument);

// A dropped URL, as fileUriName() takes it: a URL that names no local file is
// refused by name.
IntakeName checkDroppedUrl(const QUrl &url);

// Why a name whose bytes are not text in the file-name encoding is refused.
QString invalidNameProblem();

// What the user is told about names that were refused, one a line with why.
QString refusedNamesReport(const QList<IntakeName> &refused);

// Bytes for a message: valid text in encoding as it reads; every other byte, and
// each ASCII control character, written as \xNN.
QString shownBytes(const QByteArray &bytes,
                   QStringConverter::Encoding encoding = QStringConverter::System);

// Text for a message: each ASCII control character (a line break, say) written as
// \xNN, as shownBytes() writes it, so that a name shows on one line as it is.
QString shownText(const QString &text);
