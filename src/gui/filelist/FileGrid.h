#pragma once

#include "handoff/CommandAssembly.h"
#include "handoff/FileListSummary.h"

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
    bool isValid() const { return typeBox.isValid(); }
};

// Measures the sizes in the rows' widget, with its font and style.
FileGridRowSizes measureFileGridRow(QWidget *rows, const QStringList &typeNames);

// What goes into a new file row.
struct FileGridRowContent
{
    QString buttonText; // shown as written, cut short in the middle when long
    QString toolTip;
    QStringList typeNames;  // the items of the type box
    int typeIndex = -1;     // the one shown; -1 leaves the box's own choice
    FileGridRowSizes sizes; // shared by every row
    bool include = true;
    bool switches[4] = {true, true, false, false}; // Dis, Fun, Vec, Ten
    QString withoutCommands; // the type box's mark (see markFileGridType); empty: none
    bool hidden = false;     // the widgets are made hidden, to be shown later
};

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

// Puts a file row into grid row `row`, followed by the spacer, its switches set
// and its type marked as the content says (an excluded row greyed). In a visible
// grid its widgets show at once (unless made hidden), in their final state.
FileGridRow addFileGridRow(QGridLayout *grid, QWidget *rows, int row,
                           const FileGridRowContent &content);

// Takes the placeholder row out of grid row `row`; the spacer follows the rows
// above it.
void removeFileGridPlaceholderRow(QGridLayout *grid, int row);

// Takes the grid's last item out. A widget leaves the grid now and is destroyed
// later: the placeholder row is replaced from within the click on its own button.
void removeLastFileGridItem(QGridLayout *grid);

// Checks or clears the check box of a column in every row below the header.
void setFileGridColumn(QGridLayout *grid, int column, bool state);

// Enables each row below the header when its include box is checked, and
// disables it when not; the include box itself stays usable.
void enableFileGridRowsByInclude(QGridLayout *grid);

// Keeps the file rows at the given positions (0-based among the fileRows file
// rows under the header), in that order, as rows 1, 2 and on; deletes the
// others, and the placeholder row too unless keepPlaceholder. The placeholder
// row (when it stays) and the spacer follow. Returns the kept rows' buttons,
// the placeholder's last, in their new order; dropped receives the buttons of
// the rows deleted (later, from the event loop).
QList<QPushButton *> keepFileGridRows(QGridLayout *grid, int fileRows, bool hasPlaceholder,
                                      const QList<int> &kept, bool keepPlaceholder,
                                      QList<QPushButton *> *dropped = nullptr);

// Marks a row's type box when the row's type has no command under the chosen
// profile (so the file adds no line), with toolTip saying so; unmarks it otherwise.
void markFileGridType(QComboBox *type, bool withoutCommands, const QString &toolTip);

// Marks every file row's type box as the summary says (see markFileGridType).
void markFileGridTypes(QGridLayout *grid, const FileListSummary &summary,
                       const QList<FileSnapshot> &rows, const QString &profileName);

// Marks the name of each file row whose file does not exist (missing, by row
// below the header), and unmarks the others.
void markFileGridNames(QGridLayout *grid, const QList<bool> &missing);
// The same with the marks a series row gets (see rowMarks).
void markFileGridNames(QGridLayout *grid, const RowMarks &marks, int rows);

// What a file row says about its file: its switches and the type it shows,
// read by the type box's position in typeNames.
// A widget that is hidden counts as an empty cell, as OK reads the rows; with
// evenHidden, rows still being laid out are read all the same.
FileSnapshot readFileGridRow(const QGridLayout *grid, int row, const QStringList &typeNames,
                             const QFileInfo &file, bool evenHidden = false);
// The same without the file's paths: what counts and marks need.
FileSnapshot readFileGridRowSwitches(const QGridLayout *grid, int row, const QStringList &typeNames,
                                     bool evenHidden = false);
