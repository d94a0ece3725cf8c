#include "selector/PathComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

PathComboBox::PathComboBox(QWidget *parent) : QComboBox(parent)
{
    // The size is worked out here rather than by the box's size policies: setting
    // those makes every box build its drop-down list and start a timer at once,
    // which costs a thousand profiles a second before the window shows.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { describeItems(first, last); });
    connect(this, &QComboBox::currentIndexChanged, this, &PathComboBox::describeCurrent);
}

QSize PathComboBox::sizeHint() const
{
    if (!m_sizeHint.isValid()) {
        // Room for shownCharacters characters and an icon, as a box that adjusts
        // to its minimum contents length with icon asks for.
        const QFontMetrics metrics = fontMetrics();
        const QSize icon = iconSize();
        QSize contents(shownCharacters * metrics.horizontalAdvance(QLatin1Char('X')) +
                           icon.width() + 4,
                       qMax(qMax(metrics.height(), 14) + 2, icon.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        m_sizeHint = style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    }
    return m_sizeHint;
}

QSize PathComboBox::minimumSizeHint() const
{
    return sizeHint();
}

void PathComboBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_sizeHint = QSize();
        updateGeometry();
    }
    QComboBox::changeEvent(event);
}

void PathComboBox::describeItems(int first, int last)
{
    for (int i = first; i <= last; ++i)
        setItemData(i, plainToolTip(itemText(i)), Qt::ToolTipRole);
}

void PathComboBox::describeCurrent()
{
    setToolTip(currentIndex() < 0 ? QString() : plainToolTip(currentText()));
}

void PathComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText =
        fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
