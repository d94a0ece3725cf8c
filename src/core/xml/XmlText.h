#pragma once

#include <QByteArray>
#include <QString>

// The text of an XML file, decoded from its bytes.
struct DecodedXml
{
    QString text;     // up to the first byte that is not valid in encoding
    QString encoding; // the encoding the bytes were read in
    bool complete = true;
};

// Decodes the bytes of an XML file. A byte-order mark decides first, then a
// declared encoding, then UTF-8; bytes that are neither fall back to windows-1252
// (see the definition for the whole rule). The text keeps its XML declaration.
DecodedXml decodeXmlDocument(const QByteArray &data);

// Whether XML 1.0 can carry text: no control characters other than tab, line feed
// and carriage return, no unpaired surrogates, no U+FFFE or U+FFFF.
bool isXmlText(const QString &text);
