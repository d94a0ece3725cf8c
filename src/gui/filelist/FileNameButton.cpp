#include "filelist/FileNameButton.h"

#include "handoff/FileListSummary.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void FileNameButton::setName(const QString &name, const QString &path)
{
    m_name = name;
    m_path = path;
    showToolTip();
}

void FileNameButton::setMissing(bool missing)
{
    if (missing == m_missing)
        return;
    m_missing = missing;
    showToolTip();
    // Tinted as it paints: a palette of its own per row would cost every row a
    // polish, thousands of times over when a long list names files to come.
    update();
}

void FileNameButton::setMark(const QString &toolTip)
{
    if (toolTip == m_mark)
        return;
    m_mark = toolTip;
    showToolTip();
    update();
}

void FileNameButton::showToolTip()
{
    setToolTip(!m_mark.isEmpty() ? m_path + QLatin1Char('\n') + m_mark
               : m_missing       ? missingFileToolTip(m_path)
                                 : m_path);
}

QString FileNameButton::shownName() const
{
    return fontMetrics().elidedText(m_name, Qt::ElideMiddle, textWidth());
}

int FileNameButton::textWidth() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return contents.width() - 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
}

void FileNameButton::paintEvent(QPaintEvent *event)
{
    const bool tinted = m_missing || !m_mark.isEmpty();
    if (m_name.isEmpty() && !tinted) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (tinted) {
        // The warning tint of a type box without a command.
        option.palette.setColor(QPalette::Button, QColor(255, 170, 0));
        option.palette.setColor(QPalette::ButtonText, Qt::black);
    }
    // A "&" shows as itself, not as a shortcut mark.
    option.text = shownName().replace(QLatin1Char('&'), QLatin1String("&&"));
    painter.drawControl(QStyle::CE_PushButton, option);
}
