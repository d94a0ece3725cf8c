#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QGridLayout;
class QScrollArea;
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
class FileListKeys : public QObject
{
public:
    // before: the widget the Tab key comes from into the list; after: the one it
    // goes on to (may be null).
    FileListKeys(QGridLayout *grid, QWidget *before, QWidget *after, QObject *parent);

    // Takes the row's widgets in hand; call for every row as it is added.
    void watchRow(int row);
    // Called before a key moves past the last row there is, so that rows still
    // to be made can be made first.
    void setBeforeLeavingRows(std::function<void()> makeRows) { m_makeRows = std::move(makeRows); }
    // Called for Alt+Up (-1) and Alt+Down (1) in a row: a type box takes them
    // for itself before the window's shortcut sees them.
    void setMoveRow(std::function<void(int)> moveRow) { m_moveRow = std::move(moveRow); }
    // Around a change that renumbers or removes rows: the current row lets go of
    // the Tab key first, and afterwards the row at its number (or the last) takes it.
    void beginChange();
    void endChange();
    // Makes a row the one the Tab key goes through (after a row moved).
    void makeRowCurrent(int row);
    // The row the Tab key goes through.
    int currentRow() const { return m_currentRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCurrent(int row);
    void moveFocus(int row, int column);
    int rowCount() const;
    bool locate(const QWidget *widget, int *row, int *column) const;
    void indexCells();
    static QScrollArea *scrollArea(QWidget *widget);

    QPointer<QGridLayout> m_grid;        // goes before its widgets when the window closes
    QHash<const QWidget *, int> m_cells; // widget -> layout item index
    std::function<void()> m_makeRows;
    std::function<void(int)> m_moveRow;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_after;
    int m_currentRow = -1;
    int m_rowBeforeChange = -1;
};
