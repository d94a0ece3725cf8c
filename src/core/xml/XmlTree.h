#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A read-only element tree with the lookups the tool's XML files need: the first
// or every element of a name at any depth below another one, in document order.
//
// Like a DOM reader, it keeps whatever it read before a syntax error or a byte
// that is not valid in the document's encoding. Elements nested deeper than
// maxDepth are treated as such an error: real files are a few levels deep, and a
// hostile nesting would otherwise cost time quadratic in depth.
//
// Entities declared in the document may bring in text; the reader bounds each
// one, and maxEntityText bounds all their references together: one entity
// referenced forty thousand times would otherwise fill the memory. A document
// past it is not read beyond its DOCTYPE, as at a syntax error there.
class XmlTree
{
public:
    static constexpr int maxDepth = 256;
    // Characters that all entity references of a document may bring in.
    static constexpr qsizetype maxEntityText = 4 * 1024 * 1024;

    // Decodes data as decodeXmlDocument() does, then reads it.
    static XmlTree parse(const QByteArray &data);

    // Why the reading stopped before the end, and where; empty when the whole
    // document was read.
    QString errorString() const { return m_error; }
    qint64 errorLine() const { return m_errorLine; }
    qint64 errorColumn() const { return m_errorColumn; }
    // The same in one text: "line L: why".
    QString fault() const
    {
        return m_error.isEmpty() ? QString()
                                 : QStringLiteral("line %1: %2").arg(m_errorLine).arg(m_error);
    }

    // The document element, or -1 when the document has none.
    int root() const { return m_elements.isEmpty() ? -1 : 0; }

    // The first element called name in the whole document, or -1.
    int first(const QString &name) const
    {
        return m_elements.isEmpty() ? -1 : firstFrom(0, int(m_elements.size()), name);
    }
    // The first element called name strictly below element, or -1.
    int firstBelow(int element, const QString &name) const;
    // Every element called name strictly below element, in document order.
    QList<int> allBelow(int element, const QString &name) const;
    // The attribute's value; empty when the attribute or the element is missing.
    QString attribute(int element, const QString &name) const;

    // The elements in document order (pre-order), 0 being the document element:
    // an element's subtree is the range [element, subtreeEnd(element)).
    int size() const { return int(m_elements.size()); }
    const QString &name(int element) const { return m_names[m_elements[element].name]; }
    int subtreeEnd(int element) const { return m_elements[element].end; }
    // The 1-based line of the element's start tag (its "<").
    qint64 line(int element) const { return m_elements[element].line; }
    // The element's attributes, in the order written, by index.
    int attributeCount(int element) const { return m_elements[element].attributeCount; }
    const QString &attributeName(int element, int index) const
    {
        return m_names[attributeAt(element, index).name];
    }
    QString attributeValue(int element, int index) const;
    qint64 attributeLine(int element, int index) const { return attributeAt(element, index).line; }
    bool hasAttribute(int element, const QString &name) const;

private:
    int firstFrom(int begin, int end, const QString &name) const;
    int findAttribute(int element, const QString &name) const;

    // Names are kept once each and values in one text: a settings file of many
    // profiles holds millions of attributes, most with the same few names.
    struct Element
    {
        int name = 0;                 // index in m_names
        int end = 0;                  // one past the last element of the subtree (pre-order)
        qsizetype firstAttribute = 0; // index in m_attributes
        int attributeCount = 0;
        qint64 line = 0;
    };
    struct Attribute
    {
        int name = 0;             // index in m_names
        qsizetype valueStart = 0; // in m_values
        qsizetype valueSize = 0;
        qint64 line = 0;
    };
    const Attribute &attributeAt(int element, int index) const
    {
        return m_attributes[m_elements[element].firstAttribute + index];
    }

    QList<Element> m_elements; // pre-order, so a subtree is a contiguous range
    QList<Attribute> m_attributes;
    QString m_values;
    QStringList m_names;
    QHash<QString, int> m_nameIds;
    QString m_error;
    qint64 m_errorLine = 0;
    qint64 m_errorColumn = 0;
};
