#include "SeriesAxesMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QWidget>

namespace {
// Remembers the row under the pointer when the list's menu opens.
class MenuRow : public QObject
{
public:
    MenuRow(QWidget *list, QGridLayout *grid) : QObject(list), m_grid(grid) {}
    int take()
    {
        const int row = m_row;
        m_row = -1;
        return row;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu) {
            m_row = -1;
            const auto *menu = static_cast<QContextMenuEvent *>(event);
            // The widget under the pointer, or the one of its ancestors in the grid.
            for (QWidget *widget = QApplication::widgetAt(menu->globalPos()); widget;
                 widget = widget->parentWidget()) {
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

private:
    QGridLayout *m_grid;
    int m_row = -1;
};
} // namespace

void addSeriesAxesMenu(QWidget *list, QGridLayout *grid, std::function<int()> currentRow,
                       std::function<void(int)> flip)
{
    auto *menuRow = new MenuRow(list, grid);
    list->installEventFilter(menuRow);
    auto *item = new QAction(QObject::tr("Flip Steps and Parts"), list);
    QObject::connect(item, &QAction::triggered, list, [menuRow, currentRow, flip] {
        const int row = menuRow->take();
        flip(row > 0 ? row : currentRow());
    });
    list->addAction(item);
}
