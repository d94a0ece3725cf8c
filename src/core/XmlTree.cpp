#include "XmlTree.h"

#include <QXmlStreamReader>

XmlTree XmlTree::parse(const QByteArray &data)
{
    XmlTree tree;
    QXmlStreamReader reader(data);
    // Names are compared as written, prefixes and all.
    reader.setNamespaceProcessing(false);

    QList<int> open; // indices of the elements not yet closed
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (open.size() >= maxDepth) {
                reader.raiseError(
                    QStringLiteral("Elements are nested more than %1 deep.").arg(maxDepth));
                break;
            }
            open.append(int(tree.m_elements.size()));
            tree.m_elements.append(
                Element{reader.qualifiedName().toString(), reader.attributes(), 0});
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            tree.m_elements[open.takeLast()].end = int(tree.m_elements.size());
        }
    }
    if (reader.hasError()) {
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
