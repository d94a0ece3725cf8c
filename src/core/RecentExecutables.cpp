#include "RecentExecutables.h"

#include "ProfileLabel.h"
#include "XmlText.h"
#include "XmlTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cerrno>

RecentExecutableMap parseRecentExecutables(const QByteArray &document, QString *fault)
{
    const XmlTree xml = XmlTree::parse(document);
    const int exe = xml.firstBelow(xml.first(QStringLiteral("DVN")), QStringLiteral("EXE"));
    RecentExecutableMap recent;
    for (int entry : xml.allBelow(exe, QStringLiteral("ENTRY"))) {
        recent[xml.attribute(entry, QStringLiteral("name"))].append(
            xml.attribute(entry, QStringLiteral("file")));
    }
    if (fault)
        *fault = xml.fault();
    return recent;
}

QByteArray serializeRecentExecutables(const RecentExecutableMap &recent, QStringList *leftOut)
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartElement(QStringLiteral("DVN"));
    writer.writeStartElement(QStringLiteral("EXE"));
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        for (const QString &file : it.value()) {
            if (!isXmlText(it.key()) || !isXmlText(file)) {
                if (leftOut)
                    leftOut->append(file);
                continue;
            }
            writer.writeEmptyElement(QStringLiteral("ENTRY"));
            writer.writeAttribute(QStringLiteral("name"), it.key());
            writer.writeAttribute(QStringLiteral("file"), file);
        }
    }
    writer.writeEndElement();
    writer.writeEndElement();
    if (writer.hasError())
        return QByteArray();
    // Without a declaration the writer still opens with a line break.
    if (document.startsWith('\n'))
        document.remove(0, 1);
    document.append('\n');
    return document;
}

RecentExecutablesFile loadRecentExecutablesFile(const QString &path)
{
    RecentExecutablesFile store;
    if (!QFileInfo::exists(path)) {
        writeRecentExecutables(path, store.recent);
        return store;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Saving over it would replace entries that were never read.
        store.fault = file.errorString();
        return store;
    }
    const QByteArray document = file.readAll();
    QString fault;
    store.recent = parseRecentExecutables(document, &fault);
    if (!document.trimmed().isEmpty())
        store.fault = fault;
    return store;
}

// Why a write failed. This Qt reports a failed flush as "Unknown error"; the
// system's reason is then still in errno.
static QString writeError(const QFileDevice &file, int systemError)
{
    const QString reported = file.errorString();
    if (systemError == 0 || reported != QFile().errorString())
        return reported;
    return qt_error_string(systemError);
}

// The text with each character XML cannot carry written as U+XXXX, for a message.
static QString withCodePoints(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair) {
            shown += text.mid(i++, 2);
        } else if (isXmlText(QString(c))) {
            shown += c;
        } else {
            shown += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return shown;
}

// Copies the file at path to backupPath, replacing what is there; true when
// there is nothing to copy.
static bool copyToBackup(const QString &path, const QString &backupPath, QString *error)
{
    QFile original(path);
    if (!original.exists())
        return true;
    if (!original.open(QIODevice::ReadOnly)) {
        *error = original.errorString();
        return false;
    }
    const QByteArray content = original.readAll();
    QSaveFile backup(backupPath);
    errno = 0;
    if (!backup.open(QIODevice::WriteOnly) || backup.write(content) != content.size() ||
        !backup.flush()) {
        *error = writeError(backup, errno);
        backup.cancelWriting();
        return false;
    }
    if (!backup.commit()) {
        *error = backup.errorString();
        return false;
    }
    return true;
}

RecentExecutablesWrite writeRecentExecutables(const QString &path,
                                              const RecentExecutableMap &recent,
                                              const QString &backupPath)
{
    RecentExecutablesWrite result;
    const QByteArray document = serializeRecentExecutables(recent, &result.leftOut);
    for (const QString &file : std::as_const(result.leftOut)) {
        qWarning("%s: left out \"%s\": XML cannot carry its characters",
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(withCodePoints(file)));
    }
    if (document.isNull()) {
        result.error = QStringLiteral("the XML writer failed");
        return result;
    }

    QString backupError;
    if (!backupPath.isEmpty() && !copyToBackup(path, backupPath, &backupError)) {
        result.error = QStringLiteral("cannot keep the old file as %1: %2")
                           .arg(QDir::toNativeSeparators(backupPath), backupError);
        return result;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    // Flush before commit: this Qt's commit() does not notice a failed final flush
    // and would put a truncated file in place of the old one.
    errno = 0;
    if (file.write(document) != document.size() || !file.flush()) {
        result.error = writeError(file, errno);
        file.cancelWriting();
        return result;
    }
    result.saved = file.commit();
    if (!result.saved)
        result.error = file.errorString();
    return result;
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
