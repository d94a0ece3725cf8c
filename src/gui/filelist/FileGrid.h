#pragma once

#include "filelist/FileRowState.h"

#include <QSize>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFileInfo;
class QGridLayout;
class QPushButton;
class QWidget;

// The file list's grid: a header row, then one row per file, then the
// placeholder row when there is one, and a spacer last. Every row has the same
// seven columns.
enum FileColumn {
    IncludeColumn,
    NameColumn,
    TypeColumn,
    DisColumn,
    FunColumn,
    VecColumn,
    TenColumn,
    FileColumnCount
};

// Rows keep a fixed numbering: row r, column c is layout item 7r + c. A cell is
// reached by index, since a search by position walks the whole grid.
constexpr int fileGridIndex(int row, int column)
{
    return FileColumnCount * row + column;
}

// The widget in a cell, or null when the grid has no such cell.
QWidget *fileGridWidget(const QGridLayout *grid, int row, int column);

// Showing a widget in a visible container lays the container's grid out at once,
// so rows added one widget at a time cost the square of the rows. A batch turns
// the grid's layout off while rows are added (their widgets shown at once, in
// place), and lays the grid out once when it ends.
class RowBatch
{
public:
    explicit RowBatch(QWidget *rows);
    ~RowBatch();
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

private:
    QWidget *m_rows;
    bool m_wasEnabled;
};

// The switches of the header row: column 0 and the four categories.
struct FileGridHeader
{
    QCheckBox *include = nullptr;
    QCheckBox *categories[4] = {};
    int height = 0; // of the row, as its widgets ask
};

// Puts the header row (include switch, column titles, category switches) into
// grid row `row`, followed by the spacer.
FileGridHeader addFileGridHeader(QGridLayout *grid, QWidget *rows, int row);

// The sizes of a file row's widgets that every row shares, measured once: a
// widget measuring its own texts, thousands of times over, would dominate the
// time to make the rows.
struct FileGridRowSizes
{
    QSize typeBox;     // shows every type name
    QSize include;     // the include box, without text
    QSize switches[4]; // Dis, Fun, Vec, Ten
    int rowHeight = 0; // of a row: the tallest of its widgets
};

// Measures the sizes in the rows' widget, with its font and style.
FileGridRowSizes measureFileGridRow(QWidget *rows, const QStringList &typeNames);

// The widgets of a file row that the window connects.
struct FileGridRow
{
    QCheckBox *include = nullptr;
    QPushButton *button = nullptr;
    QComboBox *type = nullptr;
    QWidget *cells[FileColumnCount] = {}; // by column
};

// Shows a file's name on its row's button, cut short in the middle to the
// button's width, with its whole path in the tooltip.
void showFileGridName(QPushButton *button, const QString &name, const QString &toolTip);

// Puts the widgets of a file row into grid row `row`, followed by the spacer: a
// type box of typeNames, every widget of the sizes measured. The file list sets
// them from the row they show. In a visible grid they show at once.
FileGridRow addFileGridRow(QGridLayout *grid, QWidget *rows, int row, const QStringList &typeNames,
                           const FileGridRowSizes &sizes);

// Takes the grid's last item out. A widget leaves the grid now and is destroyed
// later: a row's widgets may go from within a click on one of them.
void removeLastFileGridItem(QGridLayout *grid);

// Marks a row's type box when the row's type has no command under the chosen
// profile (so the file adds no line), with toolTip saying so; unmarks it otherwise.
void markFileGridType(QComboBox *type, bool withoutCommands, const QString &toolTip);
