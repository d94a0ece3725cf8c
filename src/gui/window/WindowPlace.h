#pragma once

#include "recent/WindowState.h"

#include <QObject>
#include <QRect>
#include <QTimer>

#include <memory>

class QWidget;

// The state file in the per-user folder, beside Recent.xml, so that each user
// folder (and each test's) has its own.
QString windowStateFile(const QString &sessionDir);

// Tells why a choice could not be remembered (what the state file's store
// returned; it says so once a run), on standard error and in the window's
// status line. Nothing for empty text.
void tellNotRemembered(QWidget *window, const QString &problem);

// What the window remembers per settings file (the profile last chosen, where
// it stood, with the size the user gave it rather than the one it grew to for
// a long list), read once at start. The place is taken back where the window fits
// a screen there is now, and written once the window has come to rest after a
// move or a resize, not at every step. Installs itself on the window, whose
// child it becomes.
class WindowPlace : public QObject
{
public:
    // Without a settings file nothing is remembered.
    WindowPlace(QWidget *window, const QString &sessionDir, const QString &settingsPath);
    ~WindowPlace() override;

    // The profile label remembered; empty: none.
    QString rememberedProfile() const { return m_remembered.profileLabel; }
    void rememberProfile(const QString &label);
    // Moves the window to the place remembered, when it fits a screen.
    void restore();
    // A place not written yet is written now, before the process ends.
    void rememberNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remember();

    QWidget *m_window;
    std::unique_ptr<WindowStateStore> m_store; // null without a settings file
    RememberedWindow m_remembered;
    QTimer m_timer;
    QRect m_written; // the place and size the file holds, as far as this window knows
};
