#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// What the window remembers between runs, per user and per settings file: the
// profile last chosen and where the window stood. It lives in a small state
// file beside Recent.xml (an INI file, which the window's other remembered
// choices share), apart from Recent.xml, whose format stays as it is.
struct RememberedWindow
{
    QString profileLabel; // "NN.name"; empty: none remembered
    QRect geometry;       // the window's contents; null: none remembered
};

class WindowStateStore
{
public:
    // stateFile: the state file; settingsPath: the settings file in use, which
    // keys what is remembered.
    WindowStateStore(const QString &stateFile, const QString &settingsPath);

    // What is remembered for the settings file. A state file that cannot be read
    // or is damaged remembers nothing, and problem says so (one line).
    RememberedWindow read(QString *problem) const;

    void rememberProfile(const QString &label);
    void rememberGeometry(const QRect &geometry);

private:
    QString group() const;

    QString m_stateFile;
    QString m_settingsPath;
};

// The selector row to start on: the remembered label's, when it still labels
// the same row (labels holds every row's label), else the first. Hosted mode
// always works with the first profile.
int rememberedProfileRow(const QStringList &labels, const QString &remembered, bool hostedMode);
