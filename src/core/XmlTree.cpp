#include "XmlTree.h"

#include "XmlText.h"

#include <QXmlStreamReader>

XmlTree XmlTree::parse(const QByteArray &data)
{
    XmlTree tree;
    // Decoded here rather than by the reader: given bytes, it drops the whole
    // document at the first bad byte, and it knows no fallback encoding. Given
    // text, it ignores the declared encoding.
    const DecodedXml decoded = decodeXmlDocument(data);
    QXmlStreamReader reader(decoded.text);
    // Names are compared as written, prefixes and all.
    reader.setNamespaceProcessing(false);

    QList<int> open; // indices of the elements not yet closed
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (open.size() >= maxDepth) {
                reader.raiseError(QStringLiteral("elements nested deeper than %1").arg(maxDepth));
                break;
            }
            open.append(int(tree.m_elements.size()));
            tree.m_elements.append(
                Element{reader.qualifiedName().toString(), reader.attributes(), 0});
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            tree.m_elements[open.takeLast()].end = int(tree.m_elements.size());
        }
    }
    // A fault met on purpose (the depth) comes before any the reader would meet.
    const bool cutByDecoding =
        !decoded.complete &&
        (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError);
    if (cutByDecoding) {
        const qsizetype lastBreak = decoded.text.lastIndexOf(QLatin1Char('\n'));
        tree.m_error = QStringLiteral("bytes that are not valid %1").arg(decoded.encoding);
        tree.m_errorLine = decoded.text.count(QLatin1Char('\n')) + 1;
        tree.m_errorColumn = decoded.text.size() - lastBreak;
    } else if (reader.hasError()) {
        tree.m_error = reader.errorString();
        tree.m_errorLine = reader.lineNumber();
        tree.m_errorColumn = reader.columnNumber();
    }
    // Elements cut off by an error end where the reading stopped.
    for (int index : open)
        tree.m_elements[index].end = int(tree.m_elements.size());
    return tree;
}

int XmlTree::firstFrom(int begin, int end, const QString &name) const
{
    for (int i = begin; i < end; ++i) {
        if (m_elements[i].name == name)
            return i;
    }
    return -1;
}

int XmlTree::firstBelow(int element, const QString &name) const
{
    if (element < 0)
        return -1;
    return firstFrom(element + 1, m_elements[element].end, name);
}

QList<int> XmlTree::allBelow(int element, const QString &name) const
{
    QList<int> found;
    if (element < 0)
        return found;
    for (int i = element + 1; i < m_elements[element].end; ++i) {
        if (m_elements[i].name == name)
            found.append(i);
    }
    return found;
}

QString XmlTree::attribute(int element, const QString &name) const
{
    if (element < 0)
        return QString();
    return m_elements[element].attributes.value(name).toString();
}
