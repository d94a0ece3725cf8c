#pragma once

#include <QComboBox>
#include <QSize>
#include <QWheelEvent>

// The type box of a file row. Every row offers the same types, so all boxes take
// one size, measured once for the window; a plain combo box would measure its
// texts itself, and its size settings build a drop-down list at once. With
// thousands of rows both dominate the time to show them.
class TypeComboBox : public QComboBox
{
public:
    TypeComboBox(const QSize &size, QWidget *parent) : QComboBox(parent), m_size(size) {}

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    // The wheel scrolls the list: passing over a row must not change its type.
    // A box the user is on takes the wheel, as any box does.
    void wheelEvent(QWheelEvent *event) override
    {
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }

private:
    QSize m_size;
};
