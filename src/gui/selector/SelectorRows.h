#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;
class SelectorScrollArea;
class QWidget;

// Every selector row has three widgets: radio button, executable box, remove button.
constexpr int selectorColumns = 3;
// Selector rows shown at once; more profiles scroll through them.
constexpr int shownSelectorRows = 8;

// The widget of a selector row by its column, or null. Rows are added in order
// and never removed, so row r, column c is item 3r + c: found by index, since a
// search by position walks the whole grid.
QWidget *selectorWidget(const QGridLayout *grid, int row, int column);

// The widgets of one row of the executable selector.
struct SelectorRow
{
    QRadioButton *radio = nullptr;
    QComboBox *executables = nullptr; // recent executables, then the Browse item
    QPushButton *remove = nullptr;
};

// Puts a row into the selector grid after the others: a radio button, an
// executable box holding only browseItem, and a remove button, the box and the
// button disabled. Which profile it shows is set with showLabel and the rest.
SelectorRow addSelectorRow(QGridLayout *grid, const QString &browseItem);

// Shows a profile label on a row's radio button, cut short on screen when long;
// the whole label stays the key of the recent executables.
void showLabel(QRadioButton *radio, const QString &label);

// The width of the widest label of the profiles named, as showLabel shows it
// (about: measured a character at a time, which is quick for any number).
int widestLabelWidth(const QRadioButton *radio, const QStringList &names);

// Makes a row's radio button wide enough for a label of that width, whichever
// label it shows.
void keepRoomForLabel(QRadioButton *radio, int labelWidth);

// Makes the selector as tall as the rows in view, which are as many as the
// profiles up to a few; more scroll.
void fitSelectorToRows(SelectorScrollArea *area, int shownRows, int profiles);
