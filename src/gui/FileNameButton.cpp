#include "FileNameButton.h"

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
    if (missing) {
        // The warning tint of a type box without a command.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Button, QColor(255, 170, 0));
        palette.setColor(QPalette::ButtonText, Qt::black);
        setPalette(palette);
    } else {
        setPalette(QPalette());
    }
    showToolTip();
}

void FileNameButton::showToolTip()
{
    setToolTip(m_missing ? missingFileToolTip(m_path) : m_path);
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
    if (m_name.isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // A "&" shows as itself, not as a shortcut mark.
    option.text = shownName().replace(QLatin1Char('&'), QLatin1String("&&"));
    painter.drawControl(QStyle::CE_PushButton, option);
}
