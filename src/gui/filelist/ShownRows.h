#pragma once

#include <QObject>
#include <QWidget>

class QScrollArea;

// The whole height of a long list, as the scroll area scrolls it. It holds the
// widget of the rows that have widgets, placed where those rows stand.
class RowsSpace : public QWidget
{
public:
    using QWidget::QWidget;

    // As wide as the widest rows shown so far, as tall as every row together.
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return QSize(m_size.width(), 0); }
    void setContentSize(const QSize &size);

private:
    QSize m_size{0, 0};
};

// Which rows of a long list have widgets: those in view, and a few around them
// so that a small scroll shows no gap before they follow. Every row is as tall
// as the others, so a row's place follows from its number: scrolling costs as
// much with a hundred rows as with a hundred thousand.
//
// Rows are numbered from 0 below the header. The header is the first grid row
// of the rows' widget and stays at the top of the view (see RowsScrollArea); the
// widget sits in the space so that its second grid row is where the first row
// shown belongs.
class ShownRows : public QObject
{
    Q_OBJECT

public:
    // rows: the widget whose grid holds the header and the rows shown; it is
    // placed in space, which the area scrolls.
    ShownRows(QScrollArea *area, RowsSpace *space, QWidget *rows, QObject *parent);

    // The heights of the header row and of every other row, spacing included.
    void setHeights(int header, int row);
    bool hasHeights() const { return m_row > 0; }
    int rowHeight() const { return m_row; }

    // The rows the list has (files and the placeholder row).
    void setRowCount(int rows);
    int rowCount() const { return m_count; }

    // The rows that have widgets: from first, count of them.
    int first() const { return m_first; }
    int count() const { return m_shown; }
    bool isShown(int row) const { return row >= m_first && row < m_first + m_shown; }

    // The first and the last row wholly in view below the header (last < first
    // when none is).
    int firstInView() const;
    int lastInView() const;

    // Scrolls as little as it takes to have the row in full view.
    void ensureVisible(int row);
    // Scrolls to the row the view would show at the top, and so on with a
    // screenful of rows.
    int rowsPerView() const;

    // Works out the rows to show again (after a scroll or a resize) and moves
    // the rows' widget to them; changed() tells when they differ.
    void update();

signals:
    // Other rows are to have widgets: first() and count() say which.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 virtualHeight() const;
    int spaceHeight() const;
    qint64 virtualTop() const;
    void place();

    QScrollArea *m_area;
    RowsSpace *m_space;
    QWidget *m_rows;
    int m_header = 0; // the header row and the spacing below it
    int m_row = 0;    // a row and the spacing below it
    int m_count = 0;
    int m_first = 0;
    int m_shown = 0;
    int m_widest = 0; // the rows' width never shrinks while they are in view
    bool m_placing = false;
};
