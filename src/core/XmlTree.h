#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

// A read-only element tree with the lookups the tool's XML files need: the first
// or every element of a name at any depth below another one, in document order.
//
// Like a DOM reader, it keeps whatever it read before a syntax error or a byte
// that is not valid in the document's encoding. Elements nested deeper than
// maxDepth are treated as such an error: real files are a few levels deep, and a
// hostile nesting would otherwise cost time quadratic in depth.
class XmlTree
{
public:
    static constexpr int maxDepth = 256;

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

private:
    int firstFrom(int begin, int end, const QString &name) const;

    struct Element
    {
        QString name;
        QXmlStreamAttributes attributes;
        int end = 0; // one past the last element of the subtree (pre-order)
    };

    QList<Element> m_elements; // pre-order, so a subtree is a contiguous range
    QString m_error;
    qint64 m_errorLine = 0;
    qint64 m_errorColumn = 0;
};
