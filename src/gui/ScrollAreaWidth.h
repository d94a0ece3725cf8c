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
};
