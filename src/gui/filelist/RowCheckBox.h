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

protected:
    // A row's boxes share a group, not exclusive, so that clearing one looks
    // among them for the checked one of its set, not among every row's widgets
    // (see addFileGridRow). A button taking the focus would have the group's
    // others leave the Tab chain, as for radio buttons: the rows keep theirs.
    void focusInEvent(QFocusEvent *event) override { QWidget::focusInEvent(event); }

private:
    QSize m_size;
};
