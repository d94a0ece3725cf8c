#pragma once

#include <QObject>

class QGridLayout;
class QWidget;

// The grid row under the pointer when the list's context menu opened, for the
// menu's items that act on one row. It installs itself on the list.
class ContextRow : public QObject
{
public:
    ContextRow(QWidget *list, QGridLayout *grid);
    // The row, once (0 or less: the menu was not opened on a row).
    int take();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGridLayout *m_grid;
    int m_row = -1;
};
