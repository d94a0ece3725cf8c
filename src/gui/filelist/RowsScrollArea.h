#pragma once

#include <QPointer>
#include <QScrollArea>

class QGridLayout;

// A scroll area for rows of widgets that scroll up and down. It is as wide as
// the rows and a vertical scroll bar beside them, so that no column is cut off or
// covered (up to most of the screen; past that it scrolls sideways too), and asks
// for as much height as the rows take, up to a few dozen rows. Unlike a plain
// scroll area it follows the rows as they are added, instead of keeping the size
// they had when first asked. The first row of a grid can be kept in view as a
// header while the other rows scroll under it.
class RowsScrollArea : public QScrollArea
{
public:
    explicit RowsScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Keeps the widgets of the grid's first row at the top of the view.
    void keepFirstRowInView(QGridLayout *grid);
    // The height of a row, spacing included, when the rows' widget is taller
    // than the rows that have widgets (see ShownRows).
    void setRowHeight(int height) { m_rowHeight = height; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowsWidth() const;
    void placeHeaderLater();
    void placeHeader();

    QPointer<QGridLayout> m_headerGrid;
    QWidget *m_headerBackground = nullptr;
    bool m_placingPending = false;
    int m_rowHeight = 0;
};
