#include "WindowFit.h"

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
    void fit()
    {
        const QScreen *screen = m_window->screen();
        if (!screen)
            return;
        const QSize available = screen->availableGeometry().size();
        const QSize fitted =
            m_window->size().boundedTo(available).expandedTo(m_window->minimumSize());
        if (fitted != m_window->size())
            m_window->resize(fitted);
    }

    QWidget *m_window;
};
} // namespace

void fitToScreenOnFirstShow(QWidget *window)
{
    new FirstShowFit(window);
}
