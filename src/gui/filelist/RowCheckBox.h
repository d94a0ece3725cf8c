#pragma once

#include <QCheckBox>
#include <QSize>

// The check boxes of the file rows. Each of a column shows the same text, so
// every box takes a size measured once for the window, instead of laying its
// text out itself: with thousands of rows that measuring adds up.
class RowCheckBox : public QCheckBox
{
public:
    RowCheckBox(const QString &text, const QSize &size, QWidget *parent)
        : QCheckBox(text, parent), m_size(size)
    {}

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

private:
    QSize m_size;
};
