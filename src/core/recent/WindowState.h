#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSettings;

// What the window remembers between runs, per user and per settings file: the
// profile last chosen and where the window stood; and for every settings file,
// whether series are grouped. It lives in a small state file beside Recent.xml
// (an INI file), apart from Recent.xml, whose format stays as it is.
struct RememberedWindow
{
    QString profileLabel; // "NN.name"; empty: none remembered
    QRect geometry;       // the window's contents; null: none remembered
    bool grouping = false;
};

class WindowStateStore
{
public:
    // stateFile: the state file; settingsPath: the settings file in use, which
    // keys what is remembered (empty: only what holds for every settings file).
    WindowStateStore(const QString &stateFile, const QString &settingsPath);

    // The state file in the per-user folder: "Dropvane.ini".
    static QString pathIn(const QString &sessionDir);

    // What is remembered for the settings file. A state file that cannot be read
    // or is damaged remembers nothing, and problem says so (one line). The file is
    // read only as a regular file, and its open never waits.
    RememberedWindow read(QString *problem) const;
    // Whether series are grouped as files come in; false when nothing (readable)
    // says so.
    bool grouping() const;

    // Each stores one choice, as one regular file in the per-user folder: a link,
    // FIFO, device or folder in its place is left as it is and the choice is not
    // remembered this time. They return why, for the user in one line, the first
    // time a run meets the trouble with that file, and empty text otherwise.
    QString rememberProfile(const QString &label);
    QString rememberGeometry(const QRect &geometry);
    QString rememberGrouping(bool on);

    // Any other value the window keeps under key: for the settings file, or for
    // every settings file. Invalid when nothing (readable) holds it.
    QVariant value(const QString &key, bool perSettingsFile) const;
    QString rememberValue(const QString &key, const QVariant &value, bool perSettingsFile);

private:
    QString group() const;
    bool readBytes(QByteArray *bytes, QString *why) const;
    QString change(const std::function<void(QSettings &)> &edit);
    QString changed(const std::function<void(QSettings &)> &edit);

    QString m_stateFile;
    QString m_settingsPath;
};

// The selector row to start on: the remembered label's, when it still labels
// the same row (labels holds every row's label), else the first. Hosted mode
// always works with the first profile.
int rememberedProfileRow(const QStringList &labels, const QString &remembered, bool hostedMode);
