#include "window/EndOnClose.h"

#include "system/Process.h"

#include <QEvent>
#include <QWidget>

namespace {
class EndOnClose : public QObject
{
public:
    explicit EndOnClose(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window has no say of its own: every close is taken.
        if (watched == m_window && event->type() == QEvent::Close) {
            event->accept();
            Seam<ProcessExit>::current().exit(0);
            return true;
        }
        return false;
    }

private:
    QWidget *m_window;
};
} // namespace

void endProcessWhenClosed(QWidget *window)
{
    new EndOnClose(window);
}
