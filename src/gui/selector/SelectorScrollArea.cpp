#include "selector/SelectorScrollArea.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

SelectorScrollArea::SelectorScrollArea(QWidget *parent)
    : QScrollArea(parent), m_rows(new QScrollBar(Qt::Vertical, this))
{
    m_rows->setObjectName(QStringLiteral("selectorRowsBar"));
    m_rows->setRange(0, 0);
    m_rows->setSingleStep(1);
    m_rows->hide();
    // The rows widget is never taller than the area: its own bar, in pixels,
    // would have nothing to scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SelectorScrollArea::setRows(int count, int shown)
{
    const bool scrolls = count > shown;
    m_rows->setRange(0, qMax(0, count - shown));
    m_rows->setPageStep(qMax(1, shown));
    m_rows->setVisible(scrolls);
    const int width = scrolls ? m_rows->sizeHint().width() : 0;
    if (layoutDirection() == Qt::RightToLeft)
        setViewportMargins(width, 0, 0, 0);
    else
        setViewportMargins(0, 0, width, 0);
    placeRowsBar();
}

void SelectorScrollArea::placeRowsBar()
{
    const QRect inside = contentsRect();
    const int width = m_rows->sizeHint().width();
    const QRect bar(inside.right() - width + 1, inside.top(), width, inside.height());
    m_rows->setGeometry(QStyle::visualRect(layoutDirection(), inside, bar));
}

void SelectorScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeRowsBar();
}

void SelectorScrollArea::wheelEvent(QWheelEvent *event)
{
    if (m_rows->maximum() > 0)
        QCoreApplication::sendEvent(m_rows, event);
    else
        event->ignore();
}

void SelectorScrollArea::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::MoveToPreviousPage))
        m_rows->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (event->matches(QKeySequence::MoveToNextPage))
        m_rows->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else
        QScrollArea::keyPressEvent(event);
}
