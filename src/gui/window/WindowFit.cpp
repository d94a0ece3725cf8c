#include "window/WindowFit.h"

#include "system/ScreenPlace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {
const char contentFitName[] = "dropvane_contentFit";

void fitWindow(QWidget *window, const QSize &from);

// Fits the window to what it holds: at its first show, and when asked as rows
// come and go. It tells its own resizes from the others (the user's hand, the
// size taken back from the last run, the window system's), and keeps the last
// of those as the floor below which it never shrinks the window.
class ContentFit : public QObject
{
public:
    explicit ContentFit(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(contentFitName));
        m_handSize = window->size();
        window->installEventFilter(this);
    }

    static ContentFit *of(const QWidget *window)
    {
        // Named, as it has no meta-object of its own to be found by.
        return window ? static_cast<ContentFit *>(window->findChild<QObject *>(
                            QLatin1String(contentFitName), Qt::FindDirectChildrenOnly))
                      : nullptr;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        // A hidden window gets its size at the show, in a resize event sent just
        // before the show event; the fit follows, before the window reaches the
        // screen and after the layout has set the minimum size.
        if (event->type() == QEvent::Resize && !m_fitting)
            m_handSize = static_cast<QResizeEvent *>(event)->size();
        else if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            fit(false);
        }
        return false;
    }

    void fit(bool mayShrink)
    {
        m_fitting = true;
        fitWindow(m_window, mayShrink ? m_handSize : m_window->size());
        m_fitting = false;
    }

    QSize handSize() const { return m_handSize; }

private:
    QWidget *m_window;
    QSize m_handSize;
    bool m_fitting = false;
    bool m_shown = false;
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

namespace {
// As large as the contents would like (a long file list asks for a few dozen
// rows) and at least from, within the screen, frame and title bar included,
// and not below the minimum.
void fitWindow(QWidget *window, const QSize &from)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // Rows are laid out level by level through posted requests; settle those
    // first, so that the size asked for is current.
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect fitted =
        fitFrameInside(QRect(window->geometry().topLeft(), from), window->sizeHint(),
                       window->minimumSize(), windowFrame(window), screen->availableGeometry());
    if (fitted.size() != window->size())
        window->resize(fitted.size());
    // A window not yet shown is placed by the window system.
    if (window->isVisible() && fitted.topLeft() != window->geometry().topLeft())
        window->move(fitted.topLeft() - (window->geometry().topLeft() - window->pos()));
}
} // namespace

void growToFit(QWidget *window)
{
    if (ContentFit *fit = ContentFit::of(window))
        fit->fit(false);
    else
        fitWindow(window, window->size());
}

void fitToContents(QWidget *window)
{
    if (ContentFit *fit = ContentFit::of(window))
        fit->fit(true);
    else
        fitWindow(window, window->size());
}

QRect geometryToRemember(const QWidget *window)
{
    const ContentFit *fit = ContentFit::of(window);
    return fit ? QRect(window->geometry().topLeft(), fit->handSize()) : window->geometry();
}

void fitToScreenOnFirstShow(QWidget *window)
{
    if (!ContentFit::of(window))
        new ContentFit(window);
}
