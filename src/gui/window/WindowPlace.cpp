#include "window/WindowPlace.h"

#include "system/ScreenPlace.h"
#include "system/Seam.h"
#include "system/StandardStreams.h"
#include "window/WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

QString windowStateFile(const QString &sessionDir)
{
    return WindowStateStore::pathIn(sessionDir);
}

void tellNotRemembered(QWidget *window, const QString &problem)
{
    if (problem.isEmpty())
        return;
    Seam<StandardError>::current().write(programMessage(problem));
    // As long as the status line says what a drop passed over.
    constexpr int shownMs = 15000;
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window))
        mainWindow->statusBar()->showMessage(problem, shownMs);
}

WindowPlace::WindowPlace(QWidget *window, const QString &sessionDir, const QString &settingsPath)
    : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("windowPlace"));
    if (settingsPath.isEmpty())
        return;
    m_store = std::make_unique<WindowStateStore>(windowStateFile(sessionDir), settingsPath);
    QString problem;
    m_remembered = m_store->read(&problem);
    m_written = m_remembered.geometry;
    if (!problem.isEmpty())
        Seam<StandardError>::current().write(programMessage(problem));
    m_timer.setSingleShot(true);
    m_timer.setInterval(400);
    connect(&m_timer, &QTimer::timeout, this, &WindowPlace::remember);
    window->installEventFilter(this);
}

WindowPlace::~WindowPlace() = default;

void WindowPlace::rememberProfile(const QString &label)
{
    if (m_store)
        tellNotRemembered(m_window, m_store->rememberProfile(label));
}

void WindowPlace::restore()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    if (!m_remembered.geometry.isNull() &&
        fitsOnAScreen(m_remembered.geometry, windowFrame(m_window), screens))
        m_window->setGeometry(m_remembered.geometry);
}

void WindowPlace::rememberNow()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        remember();
    }
}

// A window that only grew with its rows keeps the size the user gave it: the
// file already holds that, and is not written again.
void WindowPlace::remember()
{
    const QRect geometry = geometryToRemember(m_window);
    if (geometry == m_written)
        return;
    const QString problem = m_store->rememberGeometry(geometry);
    if (problem.isEmpty())
        m_written = geometry;
    tellNotRemembered(m_window, problem);
}

bool WindowPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && m_window->isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_timer.start();
    return false;
}
