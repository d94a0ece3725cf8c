#include "XmlTree.h"

#include "xml/XmlText.h"

#include <QXmlStreamReader>

#include <functional>

namespace {
// A line break as the reader counts it: "\r\n", a lone "\r" or a "\n".
bool isLineBreak(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    return c == QLatin1Char('\n') ||
           (c == QLatin1Char('\r') &&
            (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')));
}

// The lines of the attributes of the start tag text[begin, end), which begins on
// firstLine; read only after the reader has found the tag well-formed.
QList<qint64> attributeLines(const QString &text, qsizetype begin, qsizetype end, qint64 firstLine)
{
    QList<qint64> lines;
    qint64 line = firstLine;
    qsizetype i = begin + 1;
    auto skipBlanks = [&] {
        for (; i < end && text.at(i).isSpace(); ++i) {
            if (isLineBreak(text, i))
                ++line;
        }
    };
    while (i < end && !text.at(i).isSpace() && text.at(i) != QLatin1Char('/') &&
           text.at(i) != QLatin1Char('>'))
        ++i;
    for (;;) {
        skipBlanks();
        if (i >= end || text.at(i) == QLatin1Char('/') || text.at(i) == QLatin1Char('>'))
            break;
        lines.append(line);
        while (i < end && text.at(i) != QLatin1Char('='))
            ++i;
        ++i;
        skipBlanks();
        if (i >= end)
            break;
        const QChar quote = text.at(i++);
        for (; i < end && text.at(i) != quote; ++i) {
            if (isLineBreak(text, i))
                ++line;
        }
        ++i;
    }
    return lines;
}
// The names that text refers to as entities ("&name;"), each as often as it does;
// character references and the predefined entities are left out.
QList<QStringView> entityReferences(QStringView text)
{
    QList<QStringView> names;
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0;
         at = text.indexOf(QLatin1Char('&'), at + 1)) {
        const qsizetype end = text.indexOf(QLatin1Char(';'), at + 1);
        if (end < 0)
            break;
        const QStringView name = text.mid(at + 1, end - at - 1);
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')) &&
            !name.contains(QLatin1Char('&')))
            names.append(name);
    }
    return names;
}

// How many characters the entity references in text bring in, expanded, at most:
// found before any is expanded, so that the cost of a document that multiplies a
// few entities (one referring to another ten times, and so on) is known without
// paying it. Counts past limit stop early.
qsizetype entityText(const QXmlStreamEntityDeclarations &declarations, QStringView text,
                     qsizetype limit = XmlTree::maxEntityText)
{
    if (declarations.isEmpty())
        return 0;
    QHash<QStringView, QStringView> values;
    for (const QXmlStreamEntityDeclaration &declaration : declarations)
        values.insert(declaration.name(), declaration.value());
    QHash<QStringView, qsizetype> sizes; // -1: being counted (a loop)
    std::function<qsizetype(QStringView, int)> size = [&](QStringView name, int depth) {
        const auto known = sizes.constFind(name);
        if (known != sizes.cend())
            return *known < 0 ? limit + 1 : *known;
        const auto value = values.constFind(name);
        if (value == values.cend())
            return qsizetype(0);
        if (depth > XmlTree::maxDepth)
            return limit + 1;
        sizes.insert(name, -1);
        qsizetype total = value->size();
        for (QStringView inner : entityReferences(*value)) {
            total += size(inner, depth + 1);
            if (total > limit)
                break;
        }
        total = qMin(total, limit + 1);
        sizes.insert(name, total);
        return total;
    };
    qsizetype total = 0;
    for (QStringView name : entityReferences(text)) {
        total += size(name, 0);
        if (total > limit)
            return total;
    }
    return total;
}
} // namespace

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

    auto nameId = [&tree](QStringView name) {
        const QString key = name.toString();
        const auto found = tree.m_nameIds.constFind(key);
        if (found != tree.m_nameIds.cend())
            return *found;
        const int id = int(tree.m_names.size());
        tree.m_names.append(key);
        tree.m_nameIds.insert(key, id);
        return id;
    };

    QList<int> open;       // indices of the elements not yet closed
    qsizetype tagsEnd = 0; // where the last start tag ended in the text
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD &&
            entityText(reader.entityDeclarations(),
                       QStringView(decoded.text).mid(reader.characterOffset())) > maxEntityText) {
            reader.raiseError(QStringLiteral("entities would bring in more than %1 characters")
                                  .arg(maxEntityText));
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            if (open.size() >= maxDepth) {
                reader.raiseError(QStringLiteral("elements nested deeper than %1").arg(maxDepth));
                break;
            }
            open.append(int(tree.m_elements.size()));
            const QXmlStreamAttributes attributes = reader.attributes();
            Element element;
            element.name = nameId(reader.qualifiedName());
            element.firstAttribute = tree.m_attributes.size();
            element.attributeCount = int(attributes.size());
            element.line = reader.lineNumber();
            QList<qint64> lines;
            // The reader stands just past the tag, whose values hold no "<". The
            // search stops at the previous tag, so the whole document is looked
            // at once, however the reader counts text that entities bring in.
            const qsizetype end =
                qBound(tagsEnd, qsizetype(reader.characterOffset()), decoded.text.size());
            qsizetype begin = end - 1;
            while (begin >= tagsEnd && decoded.text.at(begin) != QLatin1Char('<'))
                --begin;
            if (begin >= tagsEnd) {
                qint64 breaks = 0;
                for (qsizetype i = begin; i < end; ++i) {
                    if (isLineBreak(decoded.text, i))
                        ++breaks;
                }
                element.line = qMax<qint64>(1, element.line - breaks);
                if (breaks > 0 && !attributes.isEmpty())
                    lines = attributeLines(decoded.text, begin, end, element.line);
            }
            tagsEnd = end;
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                const QXmlStreamAttribute &attribute = attributes.at(i);
                const QStringView value = attribute.value();
                // A count that disagrees with the reader's (which should not
                // happen) puts every attribute on the tag's line.
                tree.m_attributes.append(
                    {nameId(attribute.qualifiedName()), tree.m_values.size(), value.size(),
                     lines.size() == attributes.size() ? lines.at(i) : element.line});
                tree.m_values.append(value);
            }
            tree.m_elements.append(element);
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
    const int id = m_nameIds.value(name, -1);
    if (id < 0)
        return -1;
    for (int i = begin; i < end; ++i) {
        if (m_elements[i].name == id)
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
    const int id = m_nameIds.value(name, -1);
    if (element < 0 || id < 0)
        return found;
    for (int i = element + 1; i < m_elements[element].end; ++i) {
        if (m_elements[i].name == id)
            found.append(i);
    }
    return found;
}

int XmlTree::findAttribute(int element, const QString &name) const
{
    if (element < 0)
        return -1;
    const int id = m_nameIds.value(name, -1);
    if (id < 0)
        return -1;
    for (int i = 0; i < m_elements[element].attributeCount; ++i) {
        if (attributeAt(element, i).name == id)
            return i;
    }
    return -1;
}

QString XmlTree::attribute(int element, const QString &name) const
{
    const int index = findAttribute(element, name);
    return index < 0 ? QString() : attributeValue(element, index);
}

bool XmlTree::hasAttribute(int element, const QString &name) const
{
    return findAttribute(element, name) >= 0;
}

QString XmlTree::attributeValue(int element, int index) const
{
    const Attribute &attribute = attributeAt(element, index);
    return m_values.mid(attribute.valueStart, attribute.valueSize);
}
