#include "filelist/ContextRow.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QWidget>

ContextRow::ContextRow(QWidget *list, QGridLayout *grid) : QObject(list), m_grid(grid)
{
    list->installEventFilter(this);
}

int ContextRow::take()
{
    const int row = m_row;
    m_row = -1;
    return row;
}

bool ContextRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        m_row = -1;
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        // The widget under the pointer, or its ancestor that is a cell of the grid.
        QWidget *rows = m_grid->parentWidget();
        for (QWidget *widget = rows ? rows->childAt(rows->mapFromGlobal(menu->globalPos()))
                                    : nullptr;
             widget && widget != rows; widget = widget->parentWidget()) {
            const int index = m_grid->indexOf(widget);
            if (index >= 0) {
                int row = 0, column = 0, rows = 0, columns = 0;
                m_grid->getItemPosition(index, &row, &column, &rows, &columns);
                m_row = row;
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
