#include "filelist/FileListKeys.h"

#include "filelist/FileGrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollArea>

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

int FileListKeys::rowCount() const
{
    // Every item but the spacer belongs to a row of seven.
    return (m_grid->count() - 1) / FileColumnCount;
}

void FileListKeys::watchRow(int row)
{
    for (int column = 0; column < FileColumnCount; ++column) {
        if (QWidget *widget = fileGridWidget(m_grid, row, column))
            m_cells.insert(widget, fileGridIndex(row, column));
    }
    // The first file row rather than the header, once there is one.
    if (m_currentRow < 0 || (m_currentRow == 0 && row == 1))
        makeCurrent(row);
}

void FileListKeys::beginChange()
{
    m_rowBeforeChange = m_currentRow;
    makeCurrent(-1);
}

// After rows were renumbered or removed: the table follows the grid again.
void FileListKeys::indexCells()
{
    m_cells.clear();
    const int cells = rowCount() * FileColumnCount;
    m_cells.reserve(cells);
    for (int index = 0; index < cells; ++index) {
        if (QWidget *widget = m_grid->itemAt(index)->widget())
            m_cells.insert(widget, index);
    }
}

void FileListKeys::makeRowCurrent(int row)
{
    if (row >= 0 && row < rowCount())
        makeCurrent(row);
}

void FileListKeys::endChange()
{
    indexCells();
    const int row = qMin(m_rowBeforeChange, rowCount() - 1);
    m_rowBeforeChange = -1;
    if (row >= 0)
        makeCurrent(row);
}

bool FileListKeys::locate(const QWidget *widget, int *row, int *column) const
{
    const int index = m_cells.value(widget, -1);
    // A widget deleted with its row may have left its address to a new one elsewhere.
    if (index < 0 || index >= m_grid->count() || m_grid->itemAt(index)->widget() != widget)
        return false;
    *row = index / FileColumnCount;
    *column = index % FileColumnCount;
    return true;
}

void FileListKeys::makeCurrent(int row)
{
    if (row == m_currentRow)
        return;
    if (m_currentRow >= 0 && m_currentRow < rowCount()) {
        for (int column = 0; column < FileColumnCount; ++column) {
            if (QWidget *widget = fileGridWidget(m_grid, m_currentRow, column))
                widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus
                                                                            : Qt::ClickFocus);
        }
    }
    m_currentRow = row;
    if (row < 0)
        return;
    QWidget *previous = m_before;
    for (int column : tabColumns) {
        QWidget *widget = fileGridWidget(m_grid, row, column);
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
    // Past the rows there are, or onto rows still hidden while others are made.
    const QWidget *there = fileGridWidget(m_grid, qBound(0, row, rowCount() - 1), column);
    if (m_makeRows && (row >= rowCount() - 1 || (there && there->isHidden())))
        m_makeRows();
    row = qBound(0, row, rowCount() - 1);
    QWidget *target = fileGridWidget(m_grid, row, column);
    // A greyed cell (an excluded row) or a title: the row's include box is there.
    if (!target || !target->isEnabled() || target->focusPolicy() == Qt::NoFocus)
        target = fileGridWidget(m_grid, row, IncludeColumn);
    if (!target)
        return;
    makeCurrent(row);
    target->setFocus(Qt::OtherFocusReason);
    // Keeps the row in view as the focus moves through a long list.
    if (QScrollArea *area = scrollArea(target))
        area->ensureWidgetVisible(target);
}

QScrollArea *FileListKeys::scrollArea(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            return area;
    }
    return nullptr;
}

bool FileListKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here: all but two kinds leave at once.
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress)
        return false;
    if (!watched->isWidgetType() || !m_grid)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    int row = 0;
    int column = 0;
    if (!locate(widget, &row, &column))
        return false;
    if (event->type() == QEvent::FocusIn) {
        makeCurrent(row);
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
    const QScrollArea *area = scrollArea(widget);
    const int page = area && widget->height() > 0
                         ? qMax(1, area->viewport()->height() / (widget->height() + 6) - 1)
                         : 10;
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
            QWidget *target = fileGridWidget(m_grid, row, *next);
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
