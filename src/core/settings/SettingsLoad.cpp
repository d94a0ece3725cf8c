#include "SettingsLoad.h"

#include "settings/SettingsFormat.h"
#include "system/Reason.h"
#include "xml/XmlTree.h"

#include <QDir>

LoadedSettings loadSettingsFile(const SettingsSearch &search)
{
    const SettingsLookup lookup = lookUpSettings(search);
    LoadedSettings loaded;
    if (!lookup.source.path.isEmpty())
        loaded = readSettingsDocument(lookup.source.path, lookup.source.content);
    loaded.lookupReport = lookup.report;
    return loaded;
}

LoadedSettings readSettingsDocument(const QString &path, const QByteArray &document)
{
    const XmlTree xml = XmlTree::parse(document);
    LoadedSettings loaded;
    loaded.path = path;
    loaded.settings = readSettings(xml);
    loaded.issues = checkSettings(xml);
    return loaded;
}

QString damagedSettingsReport(const LoadedSettings &loaded)
{
    if (loaded.wellFormed())
        return QString();
    return QStringLiteral("%1\nline %2, column %3: %4\n\n"
                          "Only what comes before that point was read.")
        .arg(loaded.path, QString::number(loaded.settings.errorLine),
             QString::number(loaded.settings.errorColumn), loaded.settings.error);
}

QString noProfilesText(const QString &settingsPath)
{
    if (settingsPath.isEmpty())
        return QStringLiteral("No settings file was found, so there is no profile to choose.");
    return QStringLiteral("%1 declares no profile (no %2 element), so there is no program to "
                          "hand the files to.")
        .arg(QDir::toNativeSeparators(settingsPath), SettingsFormat::exeElement);
}

QString damagedSettingsRefusal(const LoadedSettings &loaded)
{
    if (loaded.wellFormed())
        return QString();
    // The window shows what was read before a fault and lets the user look; a
    // run without one would hand over a batch of half the settings unseen.
    return QStringLiteral("%1:%2: the settings file is not well-formed (column %3: %4); "
                          "mend it first (dropvane --check lists its mistakes)")
        .arg(loaded.path, QString::number(loaded.settings.errorLine),
             QString::number(loaded.settings.errorColumn), reasonClause(loaded.settings.error));
}

QString damagedSettingsCheckLine(const LoadedSettings &loaded)
{
    if (loaded.wellFormed())
        return QString();
    // The check stops at a fault in the XML; the fault itself is the reader's.
    return QStringLiteral("%1:%2: the file is not well-formed XML (column %3: %4); "
                          "nothing after this point is read")
        .arg(loaded.path, QString::number(loaded.settings.errorLine),
             QString::number(loaded.settings.errorColumn), reasonClause(loaded.settings.error));
}
