#pragma once

#include <QScrollArea>

class QScrollBar;

// The scroll area of the executable selector. Its rows widget holds only the
// rows in view and is as tall as the area; which profiles those rows show is
// told by a scroll bar of its own, counted in rows: a rows widget tall enough for
// every profile would pass the toolkit's limit on a layout's height (about
// 17,000 rows). The wheel and Page Up / Page Down over the rows move that bar.
class SelectorScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit SelectorScrollArea(QWidget *parent = nullptr);

    // Its value is the first profile shown.
    QScrollBar *rowsBar() const { return m_rows; }
    // Profiles in all, and how many of them show at once; the bar shows when
    // not all of them do.
    void setRows(int count, int shown);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeRowsBar();

    QScrollBar *m_rows;
};
