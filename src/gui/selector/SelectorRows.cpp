#include "selector/SelectorRows.h"

#include "Images.h"
#include "selector/PathComboBox.h"
#include "selector/SelectorScrollArea.h"

#include <QGridLayout>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <array>

namespace {
// Room for a profile label, in characters; longer ones are cut short.
constexpr int shownLabelCharacters = 32;

int labelRoom(const QFontMetrics &metrics)
{
    return metrics.averageCharWidth() * shownLabelCharacters;
}
} // namespace

QWidget *selectorWidget(const QGridLayout *grid, int row, int column)
{
    if (row < 0 || column < 0 || column >= selectorColumns)
        return nullptr;
    QLayoutItem *item = grid->itemAt(selectorColumns * row + column);
    return item ? item->widget() : nullptr;
}

SelectorRow addSelectorRow(QGridLayout *grid, const QString &browseItem)
{
    const int index = grid->count() / selectorColumns;
    // Made as children of the rows' widget: a widget made on its own and then
    // put there takes on the window's font afterwards, which costs time.
    QWidget *parent = grid->parentWidget();
    SelectorRow row;
    row.radio = new QRadioButton(parent);
    row.radio->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The selector checks the radio button of the current profile itself: the
    // rows show different profiles as they scroll, and the current one may show
    // in none of them.
    row.radio->setAutoExclusive(false);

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
    row.executables->setEnabled(false);
    row.remove->setEnabled(false);
    return row;
}

void showLabel(QRadioButton *radio, const QString &label)
{
    // A "&" shows as itself, not as a shortcut mark.
    const QFontMetrics metrics = radio->fontMetrics();
    const QString shown = metrics.elidedText(label, Qt::ElideRight, labelRoom(metrics));
    radio->setText(QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
    radio->setToolTip(shown != label ? plainToolTip(label) : QString());
}

int widestLabelWidth(const QRadioButton *radio, const QStringList &names)
{
    // Measuring each label whole would cost 100,000 profiles a good part of a
    // second; the sum of its characters' widths is near enough for a column that
    // must not change its width as the rows scroll.
    const QFontMetrics metrics = radio->fontMetrics();
    const int room = labelRoom(metrics);
    std::array<int, 128> ascii;
    ascii.fill(-1);
    QHash<QChar, int> others;
    const auto advance = [&](QChar c) {
        if (c.unicode() < ascii.size()) {
            int &width = ascii[c.unicode()];
            if (width < 0)
                width = metrics.horizontalAdvance(c);
            return width;
        }
        auto found = others.find(c);
        if (found == others.end())
            found = others.insert(c, metrics.horizontalAdvance(c));
        return found.value();
    };
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = qMax(digit, advance(QLatin1Char(c)));
    // "NN." in front: at least two digits, as many as the last number has.
    const int digits = qMax(2, int(QString::number(names.size()).size()));
    const int number = digits * digit + advance(QLatin1Char('.'));
    int widest = 0;
    for (const QString &name : names) {
        int width = number;
        for (const QChar c : name) {
            width += advance(c);
            if (width >= room)
                return room;
        }
        widest = qMax(widest, width);
    }
    return widest;
}

void keepRoomForLabel(QRadioButton *radio, int labelWidth)
{
    QStyleOptionButton option;
    option.initFrom(radio);
    const QSize text(labelWidth, radio->fontMetrics().height());
    radio->setMinimumWidth(
        radio->style()->sizeFromContents(QStyle::CT_RadioButton, &option, text, radio).width());
}

void fitSelectorToRows(SelectorScrollArea *area, int shownRows, int profiles)
{
    area->setRows(profiles, shownRows);
    if (shownRows == 0) {
        area->setFixedHeight(0);
        return;
    }
    // Only the rows in view are measured: every row is as tall as the others.
    QWidget *content = area->widget();
    content->ensurePolished();
    area->setFixedHeight(content->sizeHint().height());
    const int scrollBar = profiles > shownRows ? area->rowsBar()->sizeHint().width() : 0;
    area->setMinimumWidth(content->minimumSizeHint().width() + scrollBar);
}
