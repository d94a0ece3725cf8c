#include "selector/SelectorRows.h"

#include "Images.h"
#include "selector/PathComboBox.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// Room for a profile label, in characters; longer ones are cut short.
constexpr int shownLabelCharacters = 32;
// Selector rows shown at once; more scroll.
constexpr int shownSelectorRows = 8;
} // namespace

QWidget *selectorWidget(const QGridLayout *grid, int row, int column)
{
    if (row < 0 || column < 0 || column >= selectorColumns)
        return nullptr;
    QLayoutItem *item = grid->itemAt(selectorColumns * row + column);
    return item ? item->widget() : nullptr;
}

SelectorRow addSelectorRow(QGridLayout *grid, int index, const QString &label,
                           const QString &browseItem)
{
    // Made as children of the rows' widget: a widget made on its own and then
    // put there takes on the window's font afterwards, which costs a thousand
    // profiles most of a second.
    QWidget *parent = grid->parentWidget();
    SelectorRow row;
    row.radio = new QRadioButton(parent);
    // Long labels are cut short on screen only: the whole label stays the key of
    // the recent executables. A "&" shows as itself, not as a shortcut mark.
    const QFontMetrics metrics = row.radio->fontMetrics();
    const QString shown = metrics.elidedText(label, Qt::ElideRight,
                                             metrics.averageCharWidth() * shownLabelCharacters);
    row.radio->setText(QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
    if (shown != label)
        row.radio->setToolTip(plainToolTip(label));
    row.radio->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (index == 0)
        row.radio->setChecked(true);

    row.executables = new PathComboBox(parent);
    row.executables->insertItem(0, browseItem);
    row.executables->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    row.remove = new QPushButton(parent);
    row.remove->setMinimumSize(30, 25);
    row.remove->setMaximumSize(30, 25);
    row.remove->setIcon(removeIcon());
    row.remove->setIconSize(QSize(20, 20));
    row.remove->setToolTip(QObject::tr("Forget this executable"));

    grid->addWidget(row.radio, index, 0);
    grid->addWidget(row.executables, index, 1);
    grid->addWidget(row.remove, index, 2);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 0);
    if (index != 0) {
        row.executables->setEnabled(false);
        row.remove->setEnabled(false);
    }
    return row;
}

void fitSelectorToRows(QScrollArea *area, int rows)
{
    if (rows == 0) {
        area->setFixedHeight(0);
        return;
    }
    QWidget *content = area->widget();
    content->ensurePolished();
    const int height = content->sizeHint().height();
    const auto *grid = qobject_cast<const QGridLayout *>(content->layout());
    const int spacing = grid ? grid->verticalSpacing() : 0;
    const int shown = qMin(rows, shownSelectorRows);
    // Every row is as tall as the others.
    area->setFixedHeight((height + spacing) * shown / rows - spacing);
    const int scrollBar = rows > shown ? area->verticalScrollBar()->sizeHint().width() : 0;
    area->setMinimumWidth(content->minimumSizeHint().width() + scrollBar);
}
