#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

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
