#pragma once

#include <QObject>

class QScrollArea;

// Keeps a vertically scrolling area as wide as the rows in it, so that no column
// is cut off, but never wider than most of the screen; past that it scrolls
// sideways too. The width follows the rows whenever they are laid out anew.
class ScrollAreaWidth : public QObject
{
public:
    explicit ScrollAreaWidth(QScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    QScrollArea *m_area;
    // Kept apart from m_area->widget(): while the area is being destroyed, its
    // rows still send events, and the area can no longer be asked for them.
    QWidget *m_rows;
};
