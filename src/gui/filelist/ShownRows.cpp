#include "filelist/ShownRows.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {
// Rows made beyond each edge of the view.
constexpr int marginRows = 3;
// The room at the end of the list, below the last row.
constexpr int endRoom = 10;
// Past this height the space is as tall as this, and a pixel of the scroll bar
// stands for more than a pixel of rows: widgets can be no taller.
constexpr int tallestSpace = QWIDGETSIZE_MAX / 2;
} // namespace

void RowsSpace::setContentSize(const QSize &size)
{
    if (size == m_size)
        return;
    m_size = size;
    setMinimumWidth(size.width());
    setFixedHeight(size.height());
    updateGeometry();
}

ShownRows::ShownRows(QScrollArea *area, RowsSpace *space, QWidget *rows, QObject *parent)
    : QObject(parent), m_area(area), m_space(space), m_rows(rows)
{
    setObjectName(QStringLiteral("shownRows"));
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ShownRows::update);
    area->viewport()->installEventFilter(this);
    rows->installEventFilter(this);
    space->installEventFilter(this);
}

void ShownRows::setHeights(int header, int row)
{
    m_header = header;
    m_row = qMax(1, row);
    setRowCount(m_count);
}

void ShownRows::setRowCount(int rows)
{
    m_count = qMax(0, rows);
    m_space->setContentSize(QSize(m_widest, spaceHeight()));
    update();
}

qint64 ShownRows::virtualHeight() const
{
    return qint64(m_header) + qint64(m_count) * m_row + endRoom;
}

int ShownRows::spaceHeight() const
{
    return int(std::min<qint64>(virtualHeight(), tallestSpace));
}

// Where the top of the view is among the rows, in their own pixels.
qint64 ShownRows::virtualTop() const
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    const qint64 value = bar->value();
    const qint64 view = m_area->viewport()->height();
    const qint64 scrolled = spaceHeight() - view;
    const qint64 virtualScrolled = virtualHeight() - view;
    if (scrolled <= 0 || virtualScrolled <= scrolled)
        return value;
    return value * virtualScrolled / scrolled;
}

int ShownRows::rowsPerView() const
{
    const int view = m_area->viewport()->height() - m_header;
    return m_row > 0 ? qMax(1, view / m_row) : 1;
}

void ShownRows::update()
{
    int first = 0;
    int shown = m_count;
    if (m_row > 0) {
        const qint64 top = virtualTop();
        first = int(std::clamp<qint64>(top / m_row - marginRows, 0, m_count));
        const int inView = m_area->viewport()->height() / m_row + 1;
        shown = qMin(m_count - first, inView + 2 * marginRows);
    }
    const bool differ = first != m_first || shown != m_shown;
    m_first = first;
    m_shown = shown;
    if (differ)
        emit changed();
    place();
}

int ShownRows::firstInView() const
{
    if (m_row <= 0)
        return 0;
    // Row r's top is at m_header + r * m_row; the header covers the view's top.
    const qint64 top = virtualTop();
    return int(qMin<qint64>(m_count - 1, (top + m_row - 1) / m_row));
}

int ShownRows::lastInView() const
{
    if (m_row <= 0)
        return m_count - 1;
    const qint64 bottom = virtualTop() + m_area->viewport()->height();
    return int(qMin<qint64>(m_count - 1, (bottom - m_header) / m_row - 1));
}

void ShownRows::ensureVisible(int row)
{
    if (m_row <= 0 || row < 0 || row >= m_count)
        return;
    QScrollBar *bar = m_area->verticalScrollBar();
    const qint64 view = m_area->viewport()->height();
    const qint64 top = virtualTop();
    const qint64 rowTop = qint64(m_header) + qint64(row) * m_row;
    qint64 wanted = top;
    // Below the header, which covers the top of the view.
    if (rowTop < top + m_header)
        wanted = rowTop - m_header;
    else if (rowTop + m_row > top + view)
        wanted = rowTop + m_row - view;
    if (wanted == top)
        return;
    const qint64 scrolled = spaceHeight() - view;
    const qint64 virtualScrolled = virtualHeight() - view;
    qint64 value = wanted;
    if (scrolled > 0 && virtualScrolled > scrolled)
        value = (wanted * scrolled + virtualScrolled - 1) / virtualScrolled;
    // The scroll bar's range follows the space's height once the area heard of it.
    if (bar->maximum() < value)
        bar->setRange(0, int(qMax<qint64>(0, scrolled)));
    bar->setValue(int(std::clamp<qint64>(value, 0, bar->maximum())));
    update();
}

// The rows' widget as wide as the view and the widest rows shown so far, as tall
// as its rows, where its first row shown belongs.
void ShownRows::place()
{
    if (m_placing)
        return;
    m_placing = true;
    const QSize hint = m_rows->sizeHint();
    m_widest = qMax(m_widest, hint.width());
    if (m_count == 0)
        m_widest = hint.width();
    m_space->setContentSize(QSize(m_widest, spaceHeight()));
    const qint64 shift = qint64(m_first) * m_row - virtualTop();
    const int y = int(m_area->verticalScrollBar()->value() + shift);
    const QRect wanted(0, m_row > 0 ? y : 0, qMax(m_space->width(), m_widest), hint.height());
    if (m_rows->geometry() != wanted)
        m_rows->setGeometry(wanted);
    m_placing = false;
}

bool ShownRows::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // After the rows' grid is laid out anew: its size follows.
        if (watched == m_rows)
            QMetaObject::invokeMethod(this, &ShownRows::place, Qt::QueuedConnection);
        break;
    case QEvent::Resize:
        if (watched == m_area->viewport())
            update();
        else if (watched == m_space)
            place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
