#include "RowsScrollArea.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>

RowsScrollArea::RowsScrollArea(QWidget *parent) : QScrollArea(parent) {}

bool RowsScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The rows were laid out anew: the sizes asked for follow them.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

int RowsScrollArea::rowsWidth() const
{
    const QWidget *rows = widget();
    int width = (rows ? rows->minimumSizeHint().width() : 0) +
                verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    if (const QScreen *screen = this->screen())
        width = qMin(width, screen->availableGeometry().width() * 9 / 10);
    return width;
}

QSize RowsScrollArea::minimumSizeHint() const
{
    return QSize(rowsWidth(), QScrollArea::minimumSizeHint().height());
}

QSize RowsScrollArea::sizeHint() const
{
    const QWidget *rows = widget();
    const int lines = 24 * fontMetrics().height();
    const int height = rows ? qMin(rows->sizeHint().height(), lines) : lines / 3;
    return QSize(rowsWidth(), height + 2 * frameWidth());
}
