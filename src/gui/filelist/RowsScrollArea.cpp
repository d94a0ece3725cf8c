#include "filelist/RowsScrollArea.h"

#include <QEvent>
#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace {
// Hides the rows that scroll under the header. It paints its background itself
// instead of being opaque, so that the toolkit always paints the header's
// cells over it (see WidgetPainting.h).
class HeaderBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    }
};
} // namespace

RowsScrollArea::RowsScrollArea(QWidget *parent) : QScrollArea(parent) {}

bool RowsScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    const QWidget *headerRows = m_headerGrid ? m_headerGrid->parentWidget() : nullptr;
    if (watched == widget() || (watched == headerRows && headerRows != widget())) {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            // The rows were laid out anew: the sizes asked for follow them.
            updateGeometry();
            placeHeaderLater();
            break;
        case QEvent::Resize:
        case QEvent::Show:
            placeHeaderLater();
            break;
        case QEvent::Move:
            // The rows that have widgets moved within the list (see ShownRows).
            if (watched == headerRows)
                placeHeader();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

int RowsScrollArea::rowsWidth() const
{
    const QWidget *rows = widget();
    // Room for the vertical scroll bar whether it shows or not: when it comes, it
    // takes its own room instead of covering the last column.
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
    // A row of widgets is taller than a line of text, by how much depends on the
    // style: with a grid, the cap counts its rows (on average, header included).
    int rowHeight = qMax(fontMetrics().height(), m_rowHeight);
    if (m_rowHeight <= 0 && rows && m_headerGrid && m_headerGrid->rowCount() > 0)
        rowHeight = qMax(rowHeight, rows->sizeHint().height() / m_headerGrid->rowCount());
    const int lines = 24 * rowHeight;
    const int height = rows ? qMin(rows->sizeHint().height(), lines) : lines / 3;
    return QSize(rowsWidth(), height + 2 * frameWidth());
}

void RowsScrollArea::keepFirstRowInView(QGridLayout *grid)
{
    m_headerGrid = grid;
    QWidget *rows = grid->parentWidget();
    if (rows && rows != widget())
        rows->installEventFilter(this);
    if (!m_headerBackground && rows) {
        m_headerBackground = new HeaderBackground(rows);
        m_headerBackground->setBackgroundRole(rows->backgroundRole());
    }
    placeHeaderLater();
}

void RowsScrollArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    placeHeader();
}

// After the layout has put the header where it would be without scrolling.
void RowsScrollArea::placeHeaderLater()
{
    if (!m_headerGrid || m_placingPending)
        return;
    m_placingPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placingPending = false;
            placeHeader();
        },
        Qt::QueuedConnection);
}

void RowsScrollArea::placeHeader()
{
    QWidget *rows = m_headerGrid ? m_headerGrid->parentWidget() : nullptr;
    if (!rows || !m_headerBackground || m_headerGrid->count() == 0)
        return;
    // The rows are moved up by as much as they are scrolled; the header comes down
    // by as much, from where the layout put it.
    const int offset = -rows->mapTo(viewport(), QPoint(0, 0)).y();
    QRect band;
    QList<QWidget *> header;
    for (int column = 0; column < m_headerGrid->columnCount(); ++column) {
        QLayoutItem *item = m_headerGrid->itemAt(column);
        QWidget *cell = item ? item->widget() : nullptr;
        int row = 0;
        int at = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        m_headerGrid->getItemPosition(column, &row, &at, &rowSpan, &columnSpan);
        if (!cell || row != 0)
            continue;
        const QRect place =
            QStyle::alignedRect(layoutDirection(), item->alignment() | Qt::AlignVCenter,
                                cell->size(), m_headerGrid->cellRect(0, at));
        cell->move(place.x(), place.y() + offset);
        band |= QRect(0, m_headerGrid->cellRect(0, at).top(), rows->width(),
                      m_headerGrid->cellRect(0, at).height());
        header.append(cell);
    }
    if (header.isEmpty())
        return;
    const int margin = m_headerGrid->verticalSpacing() / 2 + 1;
    m_headerBackground->setGeometry(0, offset, rows->width(), band.bottom() + margin + 1);
    m_headerBackground->raise();
    for (QWidget *cell : std::as_const(header))
        cell->raise();
}
