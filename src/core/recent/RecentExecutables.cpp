#include "RecentExecutables.h"

#include "recent/ProfileLabel.h"
#include "recent/RecentRows.h"
#include "system/BoundedRead.h"
#include "system/FileError.h"
#include "system/Reason.h"
#include "system/UserFiles.h"
#include "xml/XmlText.h"
#include "xml/XmlTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>

QString recentExecutablesPath(const QString &sessionDir)
{
    return QDir(sessionDir).filePath(QStringLiteral("Recent.xml"));
}

QString damagedRecentReport(const QString &path, const QString &fault, const QString &backupPath)
{
    // The paths as the user knows them.
    const auto shown = [](const QString &file) {
        return QDir::toNativeSeparators(QDir::cleanPath(file));
    };
    return QStringLiteral("%1 could not be read in full (%2).\n\nThe executables read before "
                          "that point are listed. Before the list is saved again, the file will "
                          "be kept as %3.")
        .arg(shown(path), reasonClause(fault), shown(backupPath));
}

namespace {
// The names of Recent.xml: DVN/EXE holds one ENTRY per executable, its profile
// label in "name", its path in "file".
const QString rootElement = QStringLiteral("DVN");
const QString listElement = QStringLiteral("EXE");
const QString entryElement = QStringLiteral("ENTRY");
const QString labelAttribute = QStringLiteral("name");
const QString fileAttribute = QStringLiteral("file");
} // namespace

RecentExecutableMap parseRecentExecutables(const QByteArray &document, QString *fault)
{
    const XmlTree xml = XmlTree::parse(document);
    const int exe = xml.firstBelow(xml.first(rootElement), listElement);
    RecentExecutableMap recent;
    for (int entry : xml.allBelow(exe, entryElement)) {
        recent[xml.attribute(entry, labelAttribute)].append(xml.attribute(entry, fileAttribute));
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
    writer.writeStartElement(rootElement);
    writer.writeStartElement(listElement);
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        for (const QString &file : it.value()) {
            if (!isXmlText(it.key()) || !isXmlText(file)) {
                if (leftOut)
                    leftOut->append(file);
                continue;
            }
            writer.writeEmptyElement(entryElement);
            writer.writeAttribute(labelAttribute, it.key());
            writer.writeAttribute(fileAttribute, file);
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

namespace {

// A save that meets a file held open elsewhere tries this often, pausing between
// tries: about a second in all.
constexpr int saveTries = 5;
constexpr int pauseBetweenTriesMs = 250;
// Backups are numbered up to this; more means something else is wrong.
constexpr int maxBackups = 1000;

bool hasEntry(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The file's bytes, read and closed at once: an open file would keep another
// instance on Windows from putting its new file in place.
bool readWhole(const QString &path, QByteArray *bytes, QString *error)
{
    return UserFile::read(path, ReadLimit::documentBytes, bytes, error);
}

QString backupPath(const QString &path, int number)
{
    return path + (number == 0 ? QStringLiteral(".bak") : QStringLiteral(".bak.%1").arg(number));
}

// Keeps bytes under the first free backup name, unless some backup already holds
// exactly them. Never writes over a file. keptAs gets the name written, if any.
bool keepAside(const QString &path, const QByteArray &bytes, QString *keptAs, QString *error)
{
    for (int number = 0; number < maxBackups; ++number) {
        const QString candidate = backupPath(path, number);
        if (hasEntry(candidate)) {
            QByteArray held;
            QString ignored;
            if (readWhole(candidate, &held, &ignored) && held == bytes)
                return true;
            continue;
        }
        QFile backup(candidate);
        if (!backup.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (hasEntry(candidate))
                continue;
            *error =
                QStringLiteral("cannot keep the old file as %1: %2")
                    .arg(QDir::toNativeSeparators(candidate), reasonClause(backup.errorString()));
            return false;
        }
        errno = 0;
        if (backup.write(bytes) != bytes.size() || !backup.flush()) {
            *error = QStringLiteral("cannot keep the old file as %1: %2")
                         .arg(QDir::toNativeSeparators(candidate),
                              reasonClause(writeFailure(backup, errno)));
            backup.close();
            backup.remove();
            return false;
        }
        backup.close();
        *keptAs = candidate;
        return true;
    }
    *error =
        QStringLiteral("cannot keep the old file: %1 backups of it exist already").arg(maxBackups);
    return false;
}

// The text with each character XML cannot carry written as U+XXXX, for a message.
QString withCodePoints(const QString &text)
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

} // namespace

RecentExecutablesFile loadRecentExecutablesFile(const QString &path)
{
    return RecentExecutablesStore(path).load();
}

RecentExecutablesWrite writeRecentExecutables(const QString &path,
                                              const RecentExecutableMap &recent)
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

    const WholeFileSave saved = UserFile::save(path, document);
    result.saved = saved.saved;
    result.error = saved.error;
    result.mayPass = saved.mayPass;
    return result;
}

RecentExecutableMap applyRecentChange(RecentExecutableMap recent, const RecentChange &change)
{
    if (change.kind == RecentChange::Add) {
        QStringList &list = recent[change.label];
        if (!list.contains(change.path))
            list.prepend(change.path);
        return recent;
    }
    const auto it = recent.find(change.label);
    if (it == recent.end())
        return recent;
    qsizetype found = -1;
    int seen = 0;
    for (qsizetype i = 0; i < it->size(); ++i) {
        if (it->at(i) != change.path)
            continue;
        found = i;
        if (seen++ == change.occurrence)
            break;
    }
    if (found >= 0)
        it->removeAt(found);
    return recent;
}

std::optional<RecentChange> rememberExecutable(const RecentExecutableMap &recent,
                                               const QString &label, const QString &path)
{
    if (recent.value(label).contains(path))
        return std::nullopt;
    return RecentChange{RecentChange::Add, label, path, 0};
}

std::optional<RecentChange> removalOfShown(const RecentExecutableMap &recent,
                                           const QString &currentLabel, int row,
                                           const QStringList &profileNames,
                                           const QStringList &shown, int position)
{
    if (position < 0 || position >= shown.size())
        return std::nullopt;
    const QString &path = shown.at(position);
    const QStringList labels = recentKeysOfRow(recent, row, profileNames);

    if (shown == recentExecutablesOfRow(recent, row, profileNames)) {
        int start = 0;
        for (auto label = labels.crbegin(); label != labels.crend(); ++label) {
            const QStringList &list = recent[*label];
            if (position < start + list.size()) {
                const int occurrence = int(list.mid(0, position - start).count(path));
                return RecentChange{RecentChange::Remove, *label, path, occurrence};
            }
            start += int(list.size());
        }
    }
    QStringList byPreference = labels;
    byPreference.removeAll(currentLabel);
    byPreference.prepend(currentLabel);
    for (const QString &label : std::as_const(byPreference)) {
        if (recent.value(label).contains(path))
            return RecentChange{RecentChange::Remove, label, path, 0};
    }
    return std::nullopt;
}

RecentExecutablesStore::RecentExecutablesStore(const QString &path) : m_path(path) {}

RecentExecutablesFile RecentExecutablesStore::load()
{
    RecentExecutablesFile store;
    if (!hasEntry(m_path)) {
        // Made under the lock: another instance may be making it, and saving its
        // first entry into it, at the same time.
        QLockFile lock(lockPath());
        if (UserFile::lockInTheWay(lockPath()).isEmpty() && lock.tryLock(m_lockTimeoutMs) &&
            !hasEntry(m_path))
            writeRecentExecutables(m_path, store.recent);
        if (!hasEntry(m_path))
            return store;
    }
    // A file that cannot be read at all is not kept aside: apply() reads it
    // again first, as saving over it would replace entries that were never read.
    QByteArray document;
    store = read(&document);
    if (!store.fault.isEmpty() && !document.isEmpty()) {
        m_unreadAtLoad = document;
        m_keepUnreadAtLoad = true;
    }
    return store;
}

RecentExecutablesFile RecentExecutablesStore::read(QByteArray *document) const
{
    RecentExecutablesFile store;
    QByteArray bytes;
    if (!readWhole(m_path, &bytes, &store.fault))
        return store;
    QString fault;
    store.recent = parseRecentExecutables(bytes, &fault);
    if (!bytes.trimmed().isEmpty())
        store.fault = fault;
    if (document)
        *document = bytes;
    return store;
}

QString RecentExecutablesStore::nextBackupPath() const
{
    for (int number = 0; number < maxBackups; ++number) {
        if (!hasEntry(backupPath(m_path, number)))
            return backupPath(m_path, number);
    }
    return backupPath(m_path, maxBackups);
}

RecentExecutablesUpdate RecentExecutablesStore::apply(const RecentChange &change)
{
    RecentExecutablesUpdate update;
    // Neither the file nor its lock is written where something else holds the
    // name; that is told at once, not after a wait.
    update.error = UserFile::writeRefusal(m_path);
    if (update.error.isEmpty())
        update.error = UserFile::lockInTheWay(lockPath());
    if (!update.error.isEmpty())
        return update;
    QLockFile lock(lockPath());
    if (!lock.tryLock(m_lockTimeoutMs)) {
        update.error =
            lockFailure(lockPath(), lock.error() == QLockFile::LockFailedError, m_lockTimeoutMs);
        return update;
    }

    for (int attempt = 1;; ++attempt) {
        bool mayPass = false;
        RecentExecutableMap recent;
        QByteArray current;
        bool readable = true;
        if (hasEntry(m_path)) {
            QString error;
            readable = readWhole(m_path, &current, &error);
            if (!readable) {
                update.error = error;
                mayPass = true;
            }
        }
        if (readable) {
            QString fault;
            recent = parseRecentExecutables(current, &fault);
            // What cannot be read now or could not be read at start is kept aside.
            QList<QByteArray> unread;
            if (m_keepUnreadAtLoad)
                unread.append(m_unreadAtLoad);
            if (!fault.isEmpty() && !current.trimmed().isEmpty() && !unread.contains(current))
                unread.append(current);
            for (const QByteArray &bytes : std::as_const(unread)) {
                QString keptAs;
                if (!keepAside(m_path, bytes, &keptAs, &update.error))
                    return update;
                if (!keptAs.isEmpty())
                    update.keptAs.append(keptAs);
            }
            m_keepUnreadAtLoad = false;

            recent = applyRecentChange(recent, change);
            const RecentExecutablesWrite written = writeRecentExecutables(m_path, recent);
            update.leftOut = written.leftOut;
            if (written.saved) {
                update.saved = true;
                update.error.clear();
                update.recent = recent;
                return update;
            }
            update.error = written.error;
            mayPass = written.mayPass;
        }
        if (!mayPass || attempt == saveTries)
            return update;
        QThread::msleep(pauseBetweenTriesMs);
    }
}
