#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

// Every selector row has three widgets: radio button, executable box, remove button.
constexpr int selectorColumns = 3;

// The widget of a selector row by its column, or null. Rows are added in order
// and never removed, so row r, column c is item 3r + c: found by index, since a
// search by position walks the whole grid, and with many profiles that adds up.
QWidget *selectorWidget(const QGridLayout *grid, int row, int column);

// The widgets of one row of the executable selector.
struct SelectorRow
{
    QRadioButton *radio = nullptr;
    QComboBox *executables = nullptr; // recent executables, then the Browse item
    QPushButton *remove = nullptr;
};

// Puts the row of profile `index` into the selector grid: a radio button with the
// profile's label (cut short on screen when long), an executable box holding only
// browseItem, and a remove button. The first row starts checked and usable; the
// others start with their box and button disabled.
SelectorRow addSelectorRow(QGridLayout *grid, int index, const QString &label,
                           const QString &browseItem);

// Makes the selector as tall as its rows, up to a few of them; more scroll.
void fitSelectorToRows(QScrollArea *area, int rows);
