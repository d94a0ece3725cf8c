#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QGridLayout;
class QWidget;

// The file list by keyboard. Tab goes through the current row (the include box,
// the name, the type, then the switches) and on out of the list; the arrow keys move between rows
// and columns, Page Up and Page Down by a screenful, Home and End to the first and last row. Every
// other row takes the focus only when clicked, so that a long list never stands between the user
// and OK.
//
// One filter on the application sees the keys and focus changes of every row:
// a filter per widget would cost memory per row and see each of its events.
// Widgets are found by a table from widget to cell, never by walking the grid.
//
// Only the rows in view have widgets (see ShownRows): the keys move among the
// rows of the list, numbered from the header's 0, and bring a row into view
// before its widgets take the focus.
class FileListKeys : public QObject
{
public:
    // before: the widget the Tab key comes from into the list; after: the one it
    // goes on to (may be null).
    FileListKeys(QGridLayout *grid, QWidget *before, QWidget *after, QObject *parent);

    // Which rows have widgets: the list's rows (the header's included), the row
    // below the header that grid row 1 shows, how many grid rows show rows, and
    // how to bring a row into view; the rows a screenful holds, and the first and
    // last row wholly in view.
    struct RowView
    {
        std::function<int()> count;
        std::function<int()> first;
        std::function<int()> shown;
        std::function<void(int)> show;
        std::function<int()> perView;
        std::function<int()> firstInView;
        std::function<int()> lastInView;
    };
    void setRowView(RowView view) { m_view = std::move(view); }
    // Takes a grid row's widgets in hand; call for every grid row as it is added.
    void watchRow(int gridRow);
    // Called for Alt+Up (-1) and Alt+Down (1) in a row: a type box takes them
    // for itself before the window's shortcut sees them.
    void setMoveRow(std::function<void(int)> moveRow) { m_moveRow = std::move(moveRow); }
    // Around a change of the rows the widgets show (a scroll, rows renumbered or
    // removed): afterwards the row at the current number (or the last) is current
    // again, or the nearest shown one, and takes the focus if the list had it.
    void beginRebind();
    void endRebind();
    // Makes a row of the list the one the Tab key goes through, when it shows.
    void makeRowCurrent(int row);
    // The row of the list the Tab key goes through.
    int currentRow() const { return m_currentRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCurrent(int gridRow);
    void moveFocus(int row, int column);
    int gridRows() const;
    int rowCount() const;
    int gridRowOf(int row) const;
    int rowOfGridRow(int gridRow) const;
    bool locate(const QWidget *widget, int *gridRow, int *column) const;

    QPointer<QGridLayout> m_grid;        // goes before its widgets when the window closes
    QHash<const QWidget *, int> m_cells; // widget -> layout item index
    RowView m_view;
    std::function<void(int)> m_moveRow;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_after;
    int m_currentRow = -1;     // of the list
    int m_currentGridRow = -1; // the grid row whose widgets the Tab key goes through
    int m_focusColumn = -1;    // the column the focus was in before a rebind, or -1
};
