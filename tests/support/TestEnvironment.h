#pragma once

// A private user folder and settings file for one window test, and environment
// variables set for as long as it lives.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    void set(const QByteArray &name, const QByteArray &value)
    {
        remember(name);
        qputenv(name.constData(), value);
    }
    void unset(const QByteArray &name)
    {
        remember(name);
        qunsetenv(name.constData());
    }

private:
    void remember(const QByteArray &name)
    {
        // A null value marks a variable that was not set.
        m_saved.append({name, qEnvironmentVariableIsSet(name.constData())
                                  ? qgetenv(name.constData())
                                  : QByteArray()});
    }
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

class TestEnvironment
{
public:
    TestEnvironment()
    {
        // The home folder is there; the tool makes only its own folder in it.
        QDir().mkpath(profileDir());
        env.set("USERPROFILE", QFile::encodeName(profileDir()));
        env.unset("KRT_APPLICATION");
        env.unset("DROPVANE_SETTINGS");
        useOwnConfigDirs();
    }

    ~TestEnvironment() { removeFromConfigDirs(); }

    QString userConfigDir() const { return configDir(0, "config"); }
    QString systemConfigDir() const { return configDir(1, "xdg"); }

    QString profileDir() const { return m_root.filePath("profile"); }
    QString sessionDir() const { return profileDir() + "/.dvn/"; }
    QString recentFile() const { return sessionDir() + "Recent.xml"; }

    // Writes a settings file with one profile per name and points the tool at it.
    void useProfiles(const QStringList &names)
    {
        QByteArray xml = "<R><GENERAL><ENTRY name=\"Any\" extention=\"*.*\"/></GENERAL>";
        for (const QString &name : names)
            xml += "<EXE name=\"" + name.toUtf8() + "\"><FILECMD fileExt=\"txt\"/></EXE>";
        xml += "</R>";
        useSettings(xml);
    }

    void useSettings(const QByteArray &xml)
    {
        const QString path = m_root.filePath("Setting.xml");
        writeFile(path, xml);
        env.set("DROPVANE_SETTINGS", QFile::encodeName(path));
    }

    void writeRecent(const QByteArray &xml)
    {
        QDir().mkpath(sessionDir());
        writeFile(recentFile(), xml);
    }

    QByteArray readRecent() const { return readFile(recentFile()); }

    // A file a test needs; a test that cannot read or write one stops at once, as
    // its checks would mean nothing.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return file.readAll();
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
            !file.flush())
            qFatal("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
    }

    // A Recent.xml remembering each (label, path) pair, in this order.
    static QByteArray recentXml(const QList<QPair<QString, QString>> &entries)
    {
        QByteArray xml = "<DVN><EXE>";
        for (const auto &entry : entries)
            xml += "<ENTRY name=\"" + entry.first.toHtmlEscaped().toUtf8() + "\" file=\"" +
                   entry.second.toHtmlEscaped().toUtf8() + "\"/>";
        return xml + "</EXE></DVN>";
    }

    ScopedEnvironment env;

private:
    // Windows names the configuration folders itself, whatever the environment
    // says: the user's local application data, then ProgramData. Elsewhere they
    // are this test's own.
    QString configDir(int index, const char *name) const
    {
#ifdef Q_OS_WIN
        Q_UNUSED(name);
        return QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)
            .value(index);
#else
        Q_UNUSED(index);
        return m_root.filePath(name);
#endif
    }

    // The machine's own configuration folders must not supply settings.
    void useOwnConfigDirs()
    {
#ifdef Q_OS_WIN
        for (const QString &folder : {userConfigDir(), systemConfigDir()}) {
            if (QFileInfo::exists(folder + "/dropvane/Setting.xml"))
                qFatal("%s/dropvane/Setting.xml would take part in every test; move it away",
                       qPrintable(QDir::toNativeSeparators(folder)));
        }
#else
        env.set("XDG_CONFIG_HOME", QFile::encodeName(userConfigDir()));
        env.set("XDG_CONFIG_DIRS", QFile::encodeName(systemConfigDir()));
#endif
    }

    // What a test put into the system's configuration folders goes with it.
    void removeFromConfigDirs()
    {
#ifdef Q_OS_WIN
        for (const QString &folder : {userConfigDir(), systemConfigDir()}) {
            QFile::remove(folder + "/dropvane/Setting.xml");
            QDir(folder).rmdir("dropvane");
        }
#endif
    }

    QTemporaryDir m_root;
};
