#include "WindowFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {
class FirstShowFit : public QObject
{
public:
    explicit FirstShowFit(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sent after the layout has set the minimum size and before the window
        // reaches the screen.
        if (watched == m_window && event->type() == QEvent::Show) {
            fit();
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    void fit() { growToFit(m_window); }

    QWidget *m_window;
};

class FocusFromTheStart : public QObject
{
public:
    explicit FocusFromTheStart(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate) {
            m_window->removeEventFilter(this);
            // After the activation has given the focus its widget.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_window->setAttribute(Qt::WA_KeyboardFocusChange);
                    if (QWidget *focus = m_window->focusWidget())
                        focus->update();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
};
} // namespace

void showFocusFromTheStart(QWidget *window)
{
    new FocusFromTheStart(window);
}

void growToFit(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // As large as the contents would like (a long file list asks for a few dozen
    // rows), within the screen and not below the minimum. Rows are laid out level
    // by level through posted requests; settle those first, so that the size
    // asked for is current.
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize available = screen->availableGeometry().size();
    const QSize fitted = window->size()
                             .expandedTo(window->sizeHint())
                             .boundedTo(available)
                             .expandedTo(window->minimumSize());
    if (fitted != window->size())
        window->resize(fitted);
}

void fitToScreenOnFirstShow(QWidget *window)
{
    new FirstShowFit(window);
}
