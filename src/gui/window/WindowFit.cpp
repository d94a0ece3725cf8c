#include "window/WindowFit.h"

#include "system/ScreenPlace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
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

QMargins windowFrame(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    if (outer != inner)
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // Not known before the window system has framed the window: room for a
    // title bar and borders as the style draws them.
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, title + border, border, border);
}

void growToFit(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // As large as the contents would like (a long file list asks for a few dozen
    // rows), within the screen, frame and title bar included, and not below the
    // minimum. Rows are laid out level by level through posted requests; settle
    // those first, so that the size asked for is current.
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect fitted =
        fitFrameInside(window->geometry(), window->sizeHint(), window->minimumSize(),
                       windowFrame(window), screen->availableGeometry());
    if (fitted.size() != window->size())
        window->resize(fitted.size());
    // A window not yet shown is placed by the window system.
    if (window->isVisible() && fitted.topLeft() != window->geometry().topLeft())
        window->move(fitted.topLeft() - (window->geometry().topLeft() - window->pos()));
}

void fitToScreenOnFirstShow(QWidget *window)
{
    new FirstShowFit(window);
}
