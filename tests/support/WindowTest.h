#pragma once

// What every window test works in: a private environment with its settings and
// remembered executables, a folder for its files, the system's stand-ins, and
// the window made on them. Set up in init(), gone in cleanup().

#include "Dropvane.h"
#include "FakeSystem.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Settings of two profiles over two types: a session-file one whose templates
// hold every category keyword and quote the file, and an "NA" one.
inline const QByteArray sessionAndDirectXml = R"(<R>
  <GENERAL><ENTRY name="Scene" extention="*.sca"/><ENTRY name="Text" extention="*.txt"/></GENERAL>
  <EXE name="Keldra Session">
    <INTERFACES><ENTRY name="Scene" interface="scn"/></INTERFACES>
    <FILECMD fileExt="txt"><TYPE interface="Scene;Text">
      <ENTRY tag="a_open" line="open ~int~ &quot;~file~&quot;"/><ENTRY tag="b_dis" line="display ~num~"/>
      <ENTRY tag="c_vec" line="vector ~num~"/><ENTRY tag="d_ten" line="tensor ~num~"/>
    </TYPE></FILECMD>
    <CMD><ARG line="-s"/><ARG line="~file~"/></CMD>
  </EXE>
  <EXE name="Direct">
    <FILECMD fileExt="NA"><TYPE interface="Scene;Text"><ENTRY tag="file" line="~file~"/></TYPE></FILECMD>
    <CMD><ARG line="--"/><ARG line="~file~"/></CMD>
  </EXE>
</R>)";

// Settings whose first profile is named name, then the host's own ("Keldra").
inline QByteArray firstProfileNamed(const QByteArray &name)
{
    return R"(<R><GENERAL><ENTRY name="Scene" extention="*.sca"/></GENERAL>
  <EXE name=")" +
           name +
           R"("><FILECMD fileExt="txt"><TYPE interface="Scene"><ENTRY tag="a" line="~file~"/></TYPE></FILECMD></EXE>
  <EXE name="Keldra"><FILECMD fileExt="txt"><TYPE interface="Scene"><ENTRY tag="a" line="~file~"/></TYPE></FILECMD></EXE>
</R>)";
}

class WindowTest : public QObject
{
protected:
    // The world of one test: the settings file, when given, and Recent.xml, when
    // given, in a private environment; a folder for files; the stand-ins.
    void setUpWorld(const QByteArray &settings = QByteArray(),
                    const QByteArray &recent = QByteArray())
    {
        m_environment = std::make_unique<TestEnvironment>();
        if (!settings.isNull())
            m_environment->useSettings(settings);
        if (!recent.isNull())
            m_environment->writeRecent(recent);
        m_files = std::make_unique<QTemporaryDir>();
        m_system = std::make_unique<FakeSystem>();
    }

    void tearDownWorld()
    {
        m_window.reset();
        m_system.reset();
        m_files.reset();
        m_environment.reset();
    }

    QString file(const QString &name) const { return m_files->filePath(name); }

    // The window, made on the world as it is now (in hosted mode when asked), not
    // shown. It lives until the test ends, or until the next one is made.
    Dropvane &make(bool hosted = false)
    {
        m_window.reset();
        if (hosted)
            m_environment->env.set("KRT_APPLICATION", "1");
        m_window = std::make_unique<Dropvane>();
        return *m_window;
    }

    // The window with the files named (below the test's folder; "Browse.." as
    // itself) and the placeholder row after them, shown and active (so that its
    // keys work), in hosted mode when asked; every row made and shown unless
    // told to leave the rows made from the event loop.
    Dropvane &start(const QStringList &names, bool hosted = false, bool allRows = true)
    {
        Dropvane &window = make(hosted);
        if (!names.isEmpty()) {
            window.showFileListPage();
            for (const QString &name : names)
                window.addFileRow(name == "Browse.." ? name : file(name));
            window.addFileRow("Browse..");
        }
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window did not become active");
        QCoreApplication::processEvents();
        if (allRows)
            waitForRows(window);
        return window;
    }

    // Until the rows added are laid out and painted: rows added one by one past
    // the first screenful show from the event loop.
    static void waitForRows(Dropvane &window)
    {
        QCoreApplication::processEvents();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        Q_UNUSED(window);
    }

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<FakeSystem> m_system;
    std::unique_ptr<Dropvane> m_window;
};
