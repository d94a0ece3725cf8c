#include "filelist/FileListKeys.h"

#include "filelist/FileGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include <QWidget>
#include <algorithm>
#include <iterator>
#include <limits>

namespace {
// The order of the Tab key within a row: as the columns stand, left to right.
constexpr int tabColumns[] = {IncludeColumn, NameColumn, TypeColumn, DisColumn,
                              FunColumn,     VecColumn,  TenColumn};
} // namespace

FileListKeys::FileListKeys(QGridLayout *grid, QWidget *before, QWidget *after, QObject *parent)
    : QObject(parent), m_grid(grid), m_before(before), m_after(after)
{
    QCoreApplication::instance()->installEventFilter(this);
}

// Every item but the spacer belongs to a grid row of seven.
int FileListKeys::gridRows() const
{
    return (m_grid->count() - 1) / FileColumnCount;
}

int FileListKeys::rowCount() const
{
    return m_view.count ? m_view.count() : gridRows();
}

// The grid row that shows a row of the list, or -1.
int FileListKeys::gridRowOf(int row) const
{
    if (row == 0 || !m_view.first)
        return row < gridRows() ? row : -1;
    const int gridRow = row - m_view.first();
    return gridRow >= 1 && gridRow <= m_view.shown() ? gridRow : -1;
}

int FileListKeys::rowOfGridRow(int gridRow) const
{
    return gridRow == 0 || !m_view.first ? gridRow : gridRow + m_view.first();
}

void FileListKeys::watchRow(int gridRow)
{
    for (int column = 0; column < FileColumnCount; ++column) {
        if (QWidget *widget = fileGridWidget(m_grid, gridRow, column))
            m_cells.insert(widget, fileGridIndex(gridRow, column));
    }
    // The first file row rather than the header, once there is one.
    if (m_currentRow < 0 || (m_currentRow == 0 && gridRow == 1)) {
        m_currentRow = rowOfGridRow(gridRow);
        makeCurrent(gridRow);
    }
}

void FileListKeys::beginRebind()
{
    m_focusColumn = -1;
    int gridRow = 0;
    int column = 0;
    if (locate(QApplication::focusWidget(), &gridRow, &column) && gridRow > 0)
        m_focusColumn = column;
}

void FileListKeys::endRebind()
{
    const int count = rowCount();
    if (count <= 0 || !m_view.first)
        return;
    int row = qBound(0, m_currentRow, count - 1);
    // A row scrolled out of view: the nearest in view, below the header.
    const int firstInView = m_view.firstInView();
    const int lastInView = m_view.lastInView();
    if (row > 0 && lastInView >= firstInView && (row < firstInView || row > lastInView) &&
        m_view.shown() > 0)
        row = qBound(firstInView, row, lastInView);
    m_currentRow = row;
    const int gridRow = gridRowOf(row);
    makeCurrent(gridRow);
    if (m_focusColumn >= 0 && gridRow > 0) {
        QWidget *target = fileGridWidget(m_grid, gridRow, m_focusColumn);
        if (!target || !target->isEnabled())
            target = fileGridWidget(m_grid, gridRow, IncludeColumn);
        if (target && QApplication::focusWidget() != target)
            target->setFocus(Qt::OtherFocusReason);
    }
    m_focusColumn = -1;
}

void FileListKeys::makeRowCurrent(int row)
{
    const int gridRow = gridRowOf(row);
    if (gridRow < 0)
        return;
    m_currentRow = row;
    makeCurrent(gridRow);
}

bool FileListKeys::locate(const QWidget *widget, int *gridRow, int *column) const
{
    const int index = m_cells.value(widget, -1);
    // A widget deleted with its row may have left its address to a new one elsewhere.
    if (index < 0 || index >= m_grid->count() || m_grid->itemAt(index)->widget() != widget)
        return false;
    *gridRow = index / FileColumnCount;
    *column = index % FileColumnCount;
    return true;
}

void FileListKeys::makeCurrent(int gridRow)
{
    if (gridRow == m_currentGridRow)
        return;
    if (m_currentGridRow >= 0 && m_currentGridRow < gridRows()) {
        for (int column = 0; column < FileColumnCount; ++column) {
            if (QWidget *widget = fileGridWidget(m_grid, m_currentGridRow, column))
                widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus
                                                                            : Qt::ClickFocus);
        }
    }
    m_currentGridRow = gridRow;
    if (gridRow < 0)
        return;
    QWidget *previous = m_before;
    for (int column : tabColumns) {
        QWidget *widget = fileGridWidget(m_grid, gridRow, column);
        if (!widget || widget->focusPolicy() == Qt::NoFocus)
            continue; // the header's titles
        widget->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    if (previous && m_after)
        QWidget::setTabOrder(previous, m_after);
}

void FileListKeys::moveFocus(int row, int column)
{
    row = qBound(0, row, rowCount() - 1);
    // Brought into view first: only the rows in view have widgets.
    if (row > 0 && m_view.show)
        m_view.show(row);
    const int gridRow = gridRowOf(row);
    if (gridRow < 0)
        return;
    QWidget *target = fileGridWidget(m_grid, gridRow, column);
    // A greyed cell (an excluded row) or a title: the row's include box is there.
    if (!target || !target->isEnabled() || target->focusPolicy() == Qt::NoFocus)
        target = fileGridWidget(m_grid, gridRow, IncludeColumn);
    if (!target)
        return;
    m_currentRow = row;
    makeCurrent(gridRow);
    target->setFocus(Qt::OtherFocusReason);
    // The header stays in view: the first row is seen from the top of the list.
    if (row <= 1 && m_view.show)
        m_view.show(1);
}

bool FileListKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here: all but two kinds leave at once.
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress)
        return false;
    if (!watched->isWidgetType() || !m_grid)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    int gridRow = 0;
    int column = 0;
    if (!locate(widget, &gridRow, &column))
        return false;
    const int row = rowOfGridRow(gridRow);
    if (event->type() == QEvent::FocusIn) {
        m_currentRow = row;
        makeCurrent(gridRow);
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (m_moveRow && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        // Taken here, once, rather than by the window's shortcut too.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        else
            m_moveRow(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // A screenful: the rows the list shows at once.
    const int page = m_view.perView ? qMax(1, m_view.perView() - 1) : 10;
    switch (key->key()) {
    case Qt::Key_Up:
        moveFocus(row - 1, column);
        return true;
    case Qt::Key_Down:
        moveFocus(row + 1, column);
        return true;
    case Qt::Key_PageUp:
        moveFocus(row - page, column);
        return true;
    case Qt::Key_PageDown:
        moveFocus(row + page, column);
        return true;
    case Qt::Key_Home:
        moveFocus(0, column);
        return true;
    case Qt::Key_End:
        moveFocus(std::numeric_limits<int>::max(), column);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Along the row in Tab order.
        const int *at = std::find(std::begin(tabColumns), std::end(tabColumns), column);
        const int step = key->key() == Qt::Key_Left ? -1 : 1;
        for (const int *next = at + step;
             next >= std::begin(tabColumns) && next < std::end(tabColumns); next += step) {
            QWidget *target = fileGridWidget(m_grid, gridRow, *next);
            if (target && target->isEnabled() && target->focusPolicy() != Qt::NoFocus) {
                target->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return true;
    }
    default:
        return false;
    }
}
