#include "RecentExecutables.h"

#include "ProfileLabel.h"
#include "XmlTree.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

RecentExecutableMap parseRecentExecutables(const QByteArray &document)
{
    const XmlTree xml = XmlTree::parse(document);
    const int exe = xml.firstBelow(xml.first(QStringLiteral("DVN")), QStringLiteral("EXE"));
    RecentExecutableMap recent;
    for (int entry : xml.allBelow(exe, QStringLiteral("ENTRY"))) {
        recent[xml.attribute(entry, QStringLiteral("name"))].append(
            xml.attribute(entry, QStringLiteral("file")));
    }
    return recent;
}

QByteArray serializeRecentExecutables(const RecentExecutableMap &recent)
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartElement(QStringLiteral("DVN"));
    writer.writeStartElement(QStringLiteral("EXE"));
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        for (const QString &file : it.value()) {
            writer.writeEmptyElement(QStringLiteral("ENTRY"));
            writer.writeAttribute(QStringLiteral("name"), it.key());
            writer.writeAttribute(QStringLiteral("file"), file);
        }
    }
    writer.writeEndElement();
    writer.writeEndElement();
    // Without a declaration the writer still opens with a line break.
    if (document.startsWith('\n'))
        document.remove(0, 1);
    document.append('\n');
    return document;
}

bool writeRecentExecutables(const QString &path, const RecentExecutableMap &recent)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray document = serializeRecentExecutables(recent);
    // Flush before commit: this Qt's commit() does not notice a failed final flush
    // and would put a truncated file in place of the old one.
    if (file.write(document) != document.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QStringList labelsOfRow(const RecentExecutableMap &recent, int row)
{
    QStringList labels;
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        if (profileRowOfLabel(it.key()) == row)
            labels.append(it.key());
    }
    return labels;
}

bool removeShownExecutable(RecentExecutableMap &recent, const QString &currentLabel,
                           const QStringList &shown, int position)
{
    if (position < 0 || position >= shown.size())
        return false;
    auto current = recent.find(currentLabel);
    if (current != recent.end() && *current == shown) {
        current->removeAt(position);
        return true;
    }
    QStringList labels = labelsOfRow(recent, profileRowOfLabel(currentLabel));
    labels.removeAll(currentLabel);
    labels.prepend(currentLabel);
    for (const QString &label : labels) {
        auto it = recent.find(label);
        if (it != recent.end() && it->removeOne(shown.at(position)))
            return true;
    }
    return false;
}
