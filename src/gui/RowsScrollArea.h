#pragma once

#include <QScrollArea>

// A scroll area for rows of widgets that scroll up and down. It is as wide as
// the rows, so that no column is cut off (up to most of the screen; past that it
// scrolls sideways too), and asks for as much height as the rows take, up to a
// few dozen lines. Unlike a plain scroll area it follows the rows as they are
// added, instead of keeping the size they had when first asked.
class RowsScrollArea : public QScrollArea
{
public:
    explicit RowsScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rowsWidth() const;
};
