#include "WindowState.h"

#include "system/Reason.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString profileKey = QStringLiteral("profile");
const QString geometryKey = QStringLiteral("geometry");
const QString pathKey = QStringLiteral("settingsFile");
} // namespace

WindowStateStore::WindowStateStore(const QString &stateFile, const QString &settingsPath)
    : m_stateFile(stateFile), m_settingsPath(QDir::cleanPath(settingsPath))
{}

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

RememberedWindow WindowStateStore::read(QString *problem) const
{
    RememberedWindow remembered;
    const QFileInfo file(m_stateFile);
    if (!file.exists())
        return remembered;
    const auto damaged = [&](const QString &why) {
        if (problem)
            *problem = QStringLiteral("the remembered window state in %1 is ignored: %2")
                           .arg(QDir::toNativeSeparators(m_stateFile), reasonClause(why));
        return RememberedWindow();
    };
    if (!file.isFile())
        return damaged(QStringLiteral("it is not a file"));
    if (!file.isReadable())
        return damaged(QStringLiteral("it cannot be read"));
    const QSettings settings(m_stateFile, QSettings::IniFormat);
    const QVariant profile = settings.value(group() + QLatin1Char('/') + profileKey);
    const QVariant geometry = settings.value(group() + QLatin1Char('/') + geometryKey);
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

void WindowStateStore::rememberProfile(const QString &label)
{
    QSettings settings(m_stateFile, QSettings::IniFormat);
    settings.setValue(group() + QLatin1Char('/') + pathKey, m_settingsPath);
    settings.setValue(group() + QLatin1Char('/') + profileKey, label);
}

void WindowStateStore::rememberGeometry(const QRect &geometry)
{
    QSettings settings(m_stateFile, QSettings::IniFormat);
    settings.setValue(group() + QLatin1Char('/') + pathKey, m_settingsPath);
    settings.setValue(group() + QLatin1Char('/') + geometryKey, geometry);
}

int rememberedProfileRow(const QStringList &labels, const QString &remembered, bool hostedMode)
{
    if (hostedMode || remembered.isEmpty())
        return 0;
    return qMax(0, int(labels.indexOf(remembered)));
}
