#include "WindowState.h"

#include "system/BoundedRead.h"
#include "system/Platform.h"
#include "system/Reason.h"
#include "system/UserFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>

namespace {
const QString profileKey = QStringLiteral("profile");
const QString geometryKey = QStringLiteral("geometry");
const QString pathKey = QStringLiteral("settingsFile");
const QString groupingKey = QStringLiteral("series/group");

// Far above what a few remembered choices take.
constexpr qint64 stateBytes = 1024 * 1024;
constexpr int lockTimeoutMs = 2000;

// The state files whose trouble the user has been told of: once a run is enough.
QSet<QString> &toldOf()
{
    static QSet<QString> paths;
    return paths;
}

// The INI text as QSettings reads and writes it, on a private copy: QSettings
// itself never opens the state file, which it would read however it blocks and
// write through a link. The copy is made in the state file's folder, or where
// that cannot be written (a read-only folder: state is still read), in the
// system's temporary folder.
class IniCopy
{
public:
    explicit IniCopy(const QString &stateFile) : m_folder(QFileInfo(stateFile).absolutePath()) {}
    ~IniCopy()
    {
        if (m_made)
            QFile::remove(m_path);
    }
    IniCopy(const IniCopy &) = delete;
    IniCopy &operator=(const IniCopy &) = delete;

    bool make(const QByteArray &bytes, bool inFolderOnly)
    {
        if (makeIn(m_folder, bytes))
            return true;
        if (inFolderOnly || m_made)
            return false;
        return makeIn(QDir::tempPath(), bytes);
    }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    // A plain file, made anew and closed: a temporary file object would keep it
    // open, and Windows then lets QSettings put no file in its place.
    bool makeIn(const QString &folder, const QByteArray &bytes)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QFile file(folder + QStringLiteral("/.Dropvane.ini-") +
                       QString::number(QRandomGenerator::global()->generate(), 36));
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                m_error = file.errorString();
                if (!QFileInfo::exists(file.fileName()))
                    return false;
                continue;
            }
            m_path = file.fileName();
            m_made = true;
            const bool written = file.write(bytes) == bytes.size() && file.flush();
            m_error = file.errorString();
            return written;
        }
        return false;
    }

    QString m_folder;
    QString m_path;
    QString m_error;
    bool m_made = false;
};

} // namespace

WindowStateStore::WindowStateStore(const QString &stateFile, const QString &settingsPath)
    : m_stateFile(stateFile), m_settingsPath(QDir::cleanPath(settingsPath))
{}

QString WindowStateStore::pathIn(const QString &sessionDir)
{
    return QDir(sessionDir).filePath(QStringLiteral("Dropvane.ini"));
}

// One group per settings file: a hash of its path, which holds the path too
// for a reader of the file.
QString WindowStateStore::group() const
{
    return QStringLiteral("settings-") +
           QString::fromLatin1(
               QCryptographicHash::hash(m_settingsPath.toUtf8(), QCryptographicHash::Sha1)
                   .toHex()
                   .left(16));
}

bool WindowStateStore::readBytes(QByteArray *bytes, QString *why) const
{
    const Platform::Entry entry = Platform::entryAt(m_stateFile);
    if (entry.kind == Platform::EntryKind::None)
        return true;
    QString error;
    if (!UserFile::read(m_stateFile, stateBytes, bytes, &error)) {
        // A FIFO or device in its place is refused without waiting on it.
        if (!QFileInfo(m_stateFile).isFile()) {
            *why = QStringLiteral("it is not a file");
            return false;
        }
        // The reason as part of a sentence: "permission denied".
        if (error.endsWith(QLatin1Char('.')))
            error.chop(1);
        *why = QStringLiteral("it cannot be read: ") + error.left(1).toLower() + error.mid(1);
        return false;
    }
    return true;
}

RememberedWindow WindowStateStore::read(QString *problem) const
{
    RememberedWindow remembered;
    const auto damaged = [&](const QString &why) {
        if (problem)
            *problem = QStringLiteral("the remembered window state in %1 is ignored: %2")
                           .arg(QDir::toNativeSeparators(m_stateFile), reasonClause(why));
        return RememberedWindow();
    };
    QByteArray bytes;
    QString why;
    if (!readBytes(&bytes, &why))
        return damaged(why);
    if (bytes.isEmpty())
        return remembered;
    IniCopy copy(m_stateFile);
    if (!copy.make(bytes, false))
        return damaged(QStringLiteral("no copy of it could be made to read: ") +
                       copy.errorString());
    const QSettings settings(copy.path(), QSettings::IniFormat);
    const QVariant profile = settings.value(group() + QLatin1Char('/') + profileKey);
    const QVariant geometry = settings.value(group() + QLatin1Char('/') + geometryKey);
    remembered.grouping = settings.value(groupingKey).toBool();
    if (settings.status() != QSettings::NoError)
        return damaged(settings.status() == QSettings::AccessError
                           ? QStringLiteral("it cannot be read")
                           : QStringLiteral("it is damaged"));
    if ((profile.isValid() && profile.typeId() != QMetaType::QString) ||
        (geometry.isValid() && (!geometry.canConvert<QRect>() || geometry.toRect().isEmpty())))
        return damaged(QStringLiteral("it is damaged"));
    remembered.profileLabel = profile.toString();
    remembered.geometry = geometry.toRect();
    return remembered;
}

bool WindowStateStore::grouping() const
{
    QByteArray bytes;
    QString why;
    if (!readBytes(&bytes, &why) || bytes.isEmpty())
        return false;
    IniCopy copy(m_stateFile);
    if (!copy.make(bytes, false))
        return false;
    return QSettings(copy.path(), QSettings::IniFormat).value(groupingKey).toBool();
}

QVariant WindowStateStore::value(const QString &key, bool perSettingsFile) const
{
    QByteArray bytes;
    QString why;
    if (!readBytes(&bytes, &why) || bytes.isEmpty())
        return QVariant();
    IniCopy copy(m_stateFile);
    if (!copy.make(bytes, false))
        return QVariant();
    return QSettings(copy.path(), QSettings::IniFormat)
        .value(perSettingsFile ? group() + QLatin1Char('/') + key : key);
}

QString WindowStateStore::rememberValue(const QString &key, const QVariant &value,
                                        bool perSettingsFile)
{
    return change([&](QSettings &settings) {
        if (perSettingsFile) {
            settings.setValue(group() + QLatin1Char('/') + pathKey, m_settingsPath);
            settings.setValue(group() + QLatin1Char('/') + key, value);
        } else {
            settings.setValue(key, value);
        }
    });
}

QString WindowStateStore::change(const std::function<void(QSettings &)> &edit)
{
    const QString problem = changed(edit);
    if (problem.isEmpty() || toldOf().contains(m_stateFile))
        return QString();
    toldOf().insert(m_stateFile);
    return QStringLiteral("the window's state is not remembered this time: ") + problem;
}

QString WindowStateStore::changed(const std::function<void(QSettings &)> &edit)
{
    const QString shown = QDir::toNativeSeparators(m_stateFile);
    QString problem = UserFile::writeRefusal(m_stateFile);
    if (!problem.isEmpty())
        return shown + QStringLiteral(": ") + problem;
    // Two windows that store their state at once: each change is made to the
    // file as it is, one after the other.
    const QString lockPath = m_stateFile + QStringLiteral(".lock");
    problem = UserFile::lockInTheWay(lockPath);
    if (!problem.isEmpty())
        return problem;
    QLockFile lock(lockPath);
    if (!lock.tryLock(lockTimeoutMs))
        return lockFailure(lockPath, lock.error() == QLockFile::LockFailedError, lockTimeoutMs);
    QByteArray bytes;
    QString why;
    // A file that cannot be read is written anew: it remembered nothing anyway.
    readBytes(&bytes, &why);
    IniCopy copy(m_stateFile);
    if (!copy.make(bytes, true))
        return QStringLiteral("cannot write in %1: %2")
            .arg(QDir::toNativeSeparators(QFileInfo(m_stateFile).absolutePath()),
                 reasonClause(copy.errorString()));
    {
        QSettings settings(copy.path(), QSettings::IniFormat);
        edit(settings);
        settings.sync();
        // A damaged file is written anew with what it could be read to hold.
        if (settings.status() == QSettings::AccessError)
            return QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(copy.path()));
    }
    QByteArray updated;
    if (!readRegularFile(copy.path(), stateBytes, &updated, &why, false))
        return why;
    const WholeFileSave saved = UserFile::save(m_stateFile, updated);
    if (!saved.saved)
        return shown + QStringLiteral(": ") + saved.error;
    return QString();
}

QString WindowStateStore::rememberProfile(const QString &label)
{
    return change([&](QSettings &settings) {
        settings.setValue(group() + QLatin1Char('/') + pathKey, m_settingsPath);
        settings.setValue(group() + QLatin1Char('/') + profileKey, label);
    });
}

QString WindowStateStore::rememberGeometry(const QRect &geometry)
{
    return change([&](QSettings &settings) {
        settings.setValue(group() + QLatin1Char('/') + pathKey, m_settingsPath);
        settings.setValue(group() + QLatin1Char('/') + geometryKey, geometry);
    });
}

QString WindowStateStore::rememberGrouping(bool on)
{
    return change([&](QSettings &settings) { settings.setValue(groupingKey, on); });
}

int rememberedProfileRow(const QStringList &labels, const QString &remembered, bool hostedMode)
{
    if (hostedMode || remembered.isEmpty())
        return 0;
    return qMax(0, int(labels.indexOf(remembered)));
}
