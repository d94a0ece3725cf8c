#pragma once

#include "settings/Settings.h"
#include "settings/SettingsCheck.h"
#include "settings/SettingsLookup.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The settings file as every part of the tool reads it: looked for, its bytes
// read once and made into one element tree, which is read as settings and
// checked for mistakes.
struct LoadedSettings
{
    QString path; // the file read; empty when none could be
    // Every place passed over with its reason, and what was read instead or
    // where else it was looked for (see SettingsLookup); empty when the first
    // place worth reading was read.
    QString lookupReport;
    Settings settings; // what it declares; what came before the fault, when not well-formed
    QList<SettingsIssue> issues; // the mistakes the check found, in document order

    bool found() const { return !path.isEmpty(); }
    bool wellFormed() const { return settings.error.isEmpty(); }
};

// Looks for the settings file as search says, and reads the first one found.
LoadedSettings loadSettingsFile(const SettingsSearch &search);

// Reads one settings document, the bytes of the file at path.
LoadedSettings readSettingsDocument(const QString &path, const QByteArray &document);

// What the window tells of a settings file that is not well-formed: where the
// reading stopped and why. Empty for a well-formed one.
QString damagedSettingsReport(const LoadedSettings &loaded);

// What the selector says when the settings declare no profile: that no settings
// file was found (settingsPath empty), or that this one declares none.
QString noProfilesText(const QString &settingsPath);

// Why a run without a window refuses a settings file that is not well-formed,
// as "path:line: text". Empty for a well-formed one.
QString damagedSettingsRefusal(const LoadedSettings &loaded);

// The line --check ends with for a settings file that is not well-formed, as
// "path:line: text". Empty for a well-formed one.
QString damagedSettingsCheckLine(const LoadedSettings &loaded);
