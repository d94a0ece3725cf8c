#include "filelist/FileGrid.h"

#include "filelist/FileNameButton.h"
#include "filelist/RowCheckBox.h"
#include "filelist/TypeComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>

namespace {
// Made once: every row's boxes share the texts.
const QString &categoryText(int category)
{
    static const QString texts[] = {QStringLiteral("Dis"), QStringLiteral("Fun"),
                                    QStringLiteral("Vec"), QStringLiteral("Ten")};
    return texts[category];
}
// Characters of a file name a row asks room for; a wider window shows more.
constexpr int shownNameCharacters = 40;

void setColumnStretches(QGridLayout *grid)
{
    for (int column = 0; column < FileColumnCount; ++column)
        grid->setColumnStretch(column, column == NameColumn ? 1 : 0);
}
} // namespace

QWidget *fileGridWidget(const QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAt(fileGridIndex(row, column));
    return item ? item->widget() : nullptr;
}

RowBatch::RowBatch(QWidget *rows) : m_rows(rows), m_wasEnabled(rows->layout()->isEnabled())
{
    m_rows->layout()->setEnabled(false);
}

RowBatch::~RowBatch()
{
    QLayout *layout = m_rows->layout();
    layout->setEnabled(m_wasEnabled);
    if (!m_wasEnabled)
        return;
    // Before anything paints the new widgets where they were made.
    layout->invalidate();
    if (m_rows->isVisible())
        layout->activate();
}

FileGridHeader addFileGridHeader(QGridLayout *grid, QWidget *rows, int row)
{
    FileGridHeader header;
    header.include = new QCheckBox(rows);
    header.include->setChecked(true);
    QWidget *widgets[FileColumnCount] = {header.include, new QLabel(QObject::tr("File Name"), rows),
                                         new QLabel(QObject::tr("Type"), rows)};
    for (int category = 0; category < 4; ++category) {
        auto *box = new QCheckBox(categoryText(category), rows);
        // Dis and Fun start on, Vec and Ten off.
        box->setChecked(category < 2);
        header.categories[category] = box;
        widgets[DisColumn + category] = box;
    }
    for (int column = 0; column < FileColumnCount; ++column) {
        // Reached by the arrow keys like the file rows (see FileListKeys).
        if (widgets[column]->focusPolicy() != Qt::NoFocus)
            widgets[column]->setFocusPolicy(Qt::ClickFocus);
        grid->addWidget(widgets[column], row, column, Qt::AlignCenter);
    }
    setColumnStretches(grid);
    grid->addItem(new QSpacerItem(2, 10, QSizePolicy::Fixed, QSizePolicy::Preferred), row + 1, 0, 1,
                  1, Qt::AlignCenter);
    for (QWidget *widget : widgets)
        header.height = qMax(header.height, widget->sizeHint().height());
    return header;
}

FileGridRowSizes measureFileGridRow(QWidget *rows, const QStringList &typeNames)
{
    // As the widgets would measure themselves.
    FileGridRowSizes sizes;
    QComboBox type(rows);
    type.addItems(typeNames);
    sizes.typeBox = type.sizeHint();
    sizes.include = QCheckBox(rows).sizeHint();
    for (int category = 0; category < 4; ++category)
        sizes.switches[category] = QCheckBox(categoryText(category), rows).sizeHint();
    FileNameButton name(rows);
    name.setText(QStringLiteral("Browse.."));
    sizes.rowHeight = qMax(name.sizeHint().height(), sizes.typeBox.height());
    sizes.rowHeight = qMax(sizes.rowHeight, sizes.include.height());
    for (const QSize &size : sizes.switches)
        sizes.rowHeight = qMax(sizes.rowHeight, size.height());
    return sizes;
}

void showFileGridName(QPushButton *button, const QString &name, const QString &toolTip)
{
    QString shown = name;
    // Long names are measured cut short in the middle, so that the switches stay
    // in view.
    if (shown.size() > shownNameCharacters) {
        const QFontMetrics metrics = button->fontMetrics();
        shown = metrics.elidedText(shown, Qt::ElideMiddle,
                                   metrics.averageCharWidth() * shownNameCharacters);
    }
    // A "&" shows as itself, not as a shortcut mark.
    button->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    // What the width of the column shows of the name.
    if (auto *nameButton = dynamic_cast<FileNameButton *>(button))
        nameButton->setName(name, toolTip);
    else
        button->setToolTip(toolTip);
}

FileGridRow addFileGridRow(QGridLayout *grid, QWidget *rows, int row, const QStringList &typeNames,
                           const FileGridRowSizes &sizes)
{
    // Made in the order of the Tab key within a row: the include box, the name,
    // the type, then the switches. Rows are reached with the arrow keys (see
    // FileListKeys), so they take the focus only when clicked until one becomes
    // the current row.
    FileGridRow widgets;
    widgets.include = new RowCheckBox(QString(), sizes.include, rows);
    widgets.button = new FileNameButton(rows);
    widgets.button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *type = new TypeComboBox(sizes.typeBox, rows);
    type->insertItems(0, typeNames);
    type->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    widgets.type = type;

    widgets.cells[IncludeColumn] = widgets.include;
    widgets.cells[NameColumn] = widgets.button;
    widgets.cells[TypeColumn] = type;
    for (int category = 0; category < 4; ++category)
        widgets.cells[DisColumn + category] =
            new RowCheckBox(categoryText(category), sizes.switches[category], rows);
    // Shown here rather than from the event loop, where each would lay the whole
    // grid out again (see RowBatch).
    const bool shown = rows->isVisible();
    for (int column = 0; column < FileColumnCount; ++column) {
        QWidget *cell = widgets.cells[column];
        cell->setFocusPolicy(Qt::ClickFocus);
        grid->addWidget(cell, row, column);
        if (shown)
            cell->show();
    }
    setColumnStretches(grid);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Expanding), row + 1, 0,
                  1, 1, Qt::AlignCenter);
    return widgets;
}

void removeLastFileGridItem(QGridLayout *grid)
{
    QLayoutItem *item = grid->takeAt(grid->count() - 1);
    if (!item)
        return;
    if (QWidget *widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
    }
    delete item;
}

void markFileGridType(QComboBox *type, bool withoutCommands, const QString &toolTip)
{
    static const char *const marked = "withoutCommands";
    if (type->property(marked).toBool() == withoutCommands &&
        (!withoutCommands || type->toolTip() == toolTip))
        return;
    type->setProperty(marked, withoutCommands);
    if (withoutCommands) {
        // A warning tint, readable in light and dark themes alike.
        QPalette palette = type->palette();
        const QColor tint(255, 170, 0);
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base})
            palette.setColor(role, tint);
        palette.setColor(QPalette::ButtonText, Qt::black);
        palette.setColor(QPalette::Text, Qt::black);
        type->setPalette(palette);
        type->setToolTip(toolTip);
    } else {
        type->setPalette(QPalette());
        type->setToolTip(QString());
    }
}
