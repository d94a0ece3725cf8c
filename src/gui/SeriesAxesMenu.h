#pragma once

#include <QObject>

#include <functional>

class QGridLayout;
class QWidget;

// The file list's context menu item that swaps the steps and parts of a series
// row (mesh.dt#_r#.vtu): it acts on the row the menu was opened on, or, from
// the keyboard, on the row the keyboard is on (currentRow). flip gets the grid
// row. It installs itself on the list.
void addSeriesAxesMenu(QWidget *list, QGridLayout *grid, std::function<int()> currentRow,
                       std::function<void(int)> flip);
