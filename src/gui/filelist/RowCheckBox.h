#pragma once

#include <QButtonGroup>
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
    {
        // A box cleared outside a button group looks through all its siblings for
        // an exclusive partner, and every row's widgets share one parent: a column
        // switched off would cost the square of the rows. A group of its own, not
        // exclusive, answers at once (a group of the row's boxes would take the
        // Tab stop from all but the focused one).
        auto *alone = new QButtonGroup(this);
        alone->setExclusive(false);
        alone->addButton(this);
    }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

private:
    QSize m_size;
};
