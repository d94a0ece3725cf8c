#include "ScrollAreaWidth.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

ScrollAreaWidth::ScrollAreaWidth(QScrollArea *area)
    : QObject(area), m_area(area), m_rows(area->widget())
{
    m_rows->installEventFilter(this);
    update();
}

bool ScrollAreaWidth::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rows && event->type() == QEvent::LayoutRequest)
        update();
    return QObject::eventFilter(watched, event);
}

void ScrollAreaWidth::update()
{
    int width = m_rows->minimumSizeHint().width() +
                m_area->verticalScrollBar()->sizeHint().width() + 2 * m_area->frameWidth();
    if (const QScreen *screen = m_area->screen())
        width = qMin(width, screen->availableGeometry().width() * 9 / 10);
    m_area->setMinimumWidth(width);
}
