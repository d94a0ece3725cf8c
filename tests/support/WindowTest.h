#pragma once

// What a window test works in: a private environment with its settings and
// remembered executables, a folder for its files, the system's stand-ins, and
// the window started on them. Set up in init(), gone in cleanup().

#include "Dropvane.h"
#include "FakeSystem.h"
#include "FileRowBuilder.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class WindowTest : public QObject
{
protected:
    void setUpWorld(const QByteArray &settings, const QByteArray &recent = QByteArray())
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_environment->useSettings(settings);
        if (!recent.isNull())
            m_environment->writeRecent(recent);
        m_files = std::make_unique<QTemporaryDir>();
        m_system = std::make_unique<FakeSystem>();
    }

    void tearDownWorld()
    {
        m_system.reset();
        m_files.reset();
        m_environment.reset();
    }

    QString file(const QString &name) const { return m_files->filePath(name); }

    // The window with the files named and the placeholder row after them, shown
    // and active (so that its keys work), in hosted mode when asked; every row
    // made and shown unless told to leave the rows made from the event loop.
    std::unique_ptr<Dropvane> start(const QStringList &names, bool hosted = false,
                                    bool allRows = true)
    {
        if (hosted)
            m_environment->env.set("KRT_APPLICATION", "1");
        auto window = std::make_unique<Dropvane>();
        if (!names.isEmpty()) {
            window->showFileListPage();
            for (const QString &name : names)
                window->addFileRow(file(name));
            window->addFileRow("Browse..");
        }
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the window did not become active");
        QCoreApplication::processEvents();
        if (allRows)
            waitForRows(*window);
        return window;
    }

    // Until every row of a long list is made and shows.
    static void waitForRows(Dropvane &window)
    {
        const auto *builder = window.findChild<FileRowBuilder *>();
        QDeadlineTimer deadline(60000);
        while (builder && !builder->isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (builder && !builder->isEmpty())
            qFatal("the rows were not made within a minute");
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<FakeSystem> m_system;
};
