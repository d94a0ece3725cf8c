#include "filelist/FileGrid.h"

#include "filelist/FileNameButton.h"
#include "filelist/RowCheckBox.h"
#include "filelist/TypeComboBox.h"
#include "intake/FilePaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSet>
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

FileGridRow addFileGridRow(QGridLayout *grid, QWidget *rows, int row,
                           const FileGridRowContent &content)
{
    // Made in the order of the Tab key within a row: the include box, the name,
    // the type, then the switches. Rows are reached with the arrow keys (see
    // FileListKeys), so they take the focus only when clicked until one becomes
    // the current row.
    FileGridRow widgets;
    widgets.include = new RowCheckBox(QString(), content.sizes.include, rows);
    widgets.include->setChecked(content.include);

    widgets.button = new FileNameButton(rows);
    showFileGridName(widgets.button, content.buttonText, content.toolTip);
    widgets.button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto *type = new TypeComboBox(content.sizes.typeBox, rows);
    type->insertItems(0, content.typeNames);
    if (content.typeIndex >= 0)
        type->setCurrentIndex(content.typeIndex);
    type->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    widgets.type = type;

    if (!content.withoutCommands.isEmpty())
        markFileGridType(type, true, content.withoutCommands);

    widgets.cells[IncludeColumn] = widgets.include;
    widgets.cells[NameColumn] = widgets.button;
    widgets.cells[TypeColumn] = type;
    for (int category = 0; category < 4; ++category) {
        auto *box = new RowCheckBox(categoryText(category), content.sizes.switches[category], rows);
        box->setChecked(content.switches[category]);
        widgets.cells[DisColumn + category] = box;
    }
    for (int column = 1; column < FileColumnCount && !content.include; ++column)
        widgets.cells[column]->setEnabled(false);
    // Shown here rather than from the event loop, where each would lay the whole
    // grid out again (see RowBatch).
    const bool shown = rows->isVisible() && !content.hidden;
    for (int column = 0; column < FileColumnCount; ++column) {
        QWidget *cell = widgets.cells[column];
        cell->setFocusPolicy(Qt::ClickFocus);
        if (content.hidden)
            cell->hide();
        grid->addWidget(cell, row, column);
        if (shown)
            cell->show();
    }
    setColumnStretches(grid);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Expanding), row + 1, 0,
                  1, 1, Qt::AlignCenter);
    return widgets;
}

void removeFileGridPlaceholderRow(QGridLayout *grid, int row)
{
    removeLastFileGridItem(grid); // the spacer
    for (int column = 0; column < FileColumnCount; ++column)
        removeLastFileGridItem(grid);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Expanding), row, 0, 1, 1,
                  Qt::AlignCenter);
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

void setFileGridColumn(QGridLayout *grid, int column, bool state)
{
    // From row 1 down to the last row with widgets; the spacer is the last item.
    for (int index = fileGridIndex(1, column); index < grid->count() - 1;
         index += FileColumnCount) {
        if (auto *box = qobject_cast<QCheckBox *>(grid->itemAt(index)->widget()))
            box->setChecked(state);
    }
}

void enableFileGridRowsByInclude(QGridLayout *grid)
{
    // The last grid row is the spacer's; every row above it down to row 1 has widgets.
    for (int row = 1; row < grid->rowCount() - 1; ++row) {
        const auto *include = qobject_cast<QCheckBox *>(fileGridWidget(grid, row, IncludeColumn));
        if (!include)
            continue;
        for (int column = 1; column < grid->columnCount(); ++column) {
            if (QWidget *widget = fileGridWidget(grid, row, column))
                widget->setEnabled(include->isChecked());
        }
    }
}

namespace {

// Deletes the given children of parent from the event loop. A child leaving its
// parent is looked for in the parent's list of children, and the list closes up
// behind it: deleting most rows one by one would cost the square of the rows.
// With the others moved to the end first (in their order, and so their stacking),
// each child deleted is the first in the list, which leaves it at no cost.
void deleteChildrenLater(QWidget *parent, const QSet<QObject *> &doomed, bool mostGo)
{
    const QObjectList children = parent->children();
    if (mostGo) {
        for (QObject *child : children) {
            if (doomed.contains(child))
                continue;
            if (child->isWidgetType()) {
                static_cast<QWidget *>(child)->raise();
            } else {
                // A layout or other helper: to the end of the list as well.
                child->setParent(nullptr);
                child->setParent(parent);
            }
        }
    }
    for (QObject *child : children) {
        if (doomed.contains(child))
            child->deleteLater();
    }
}

} // namespace

QList<QPushButton *> keepFileGridRows(QGridLayout *grid, int fileRows, bool hasPlaceholder,
                                      const QList<int> &kept, bool keepPlaceholder,
                                      QList<QPushButton *> *dropped)
{
    // Taken out from the end, where the grid has nothing to shift.
    QList<QWidget *> cells;
    while (grid->count() > FileColumnCount) {
        QLayoutItem *item = grid->takeAt(grid->count() - 1);
        if (QWidget *widget = item->widget())
            cells.prepend(widget);
        delete item;
    }
    const auto cell = [&cells](int position, int column) {
        return cells.at(fileGridIndex(position, column));
    };
    QList<bool> keep(fileRows + (hasPlaceholder ? 1 : 0), false);
    QList<QPushButton *> buttons;
    int row = 1;
    const auto put = [&](int position) {
        keep[position] = true;
        for (int column = 0; column < FileColumnCount; ++column) {
            QWidget *widget = cell(position, column);
            // Taken out above: without the mark of having been laid out, the grid
            // does not search itself for the widget before adding it again.
            widget->setAttribute(Qt::WA_LaidOut, false);
            grid->addWidget(widget, row, column);
        }
        buttons.append(qobject_cast<QPushButton *>(cell(position, NameColumn)));
        ++row;
    };
    for (int position : kept)
        put(position);
    if (hasPlaceholder && keepPlaceholder)
        put(fileRows);
    QSet<QObject *> doomed;
    for (int position = 0; position < keep.size(); ++position) {
        if (keep.at(position))
            continue;
        if (dropped)
            dropped->append(qobject_cast<QPushButton *>(cell(position, NameColumn)));
        for (int column = 0; column < FileColumnCount; ++column) {
            QWidget *widget = cell(position, column);
            widget->hide();
            doomed.insert(widget);
        }
    }
    deleteChildrenLater(grid->parentWidget(), doomed,
                        buttons.size() < keep.size() - buttons.size());
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Expanding), row, 0, 1, 1,
                  Qt::AlignCenter);
    return buttons;
}

void markFileGridTypes(QGridLayout *grid, const FileListSummary &summary,
                       const QList<FileSnapshot> &rows, const QString &profileName)
{
    for (int i = 0; i < rows.size(); ++i) {
        auto *type = qobject_cast<QComboBox *>(fileGridWidget(grid, i + 1, TypeColumn));
        if (!type)
            continue;
        const bool without = summary.withoutCommands.value(i);
        markFileGridType(type, without,
                         without ? withoutCommandsToolTip(profileName, rows.at(i).typeName)
                                 : QString());
    }
}

void markFileGridNames(QGridLayout *grid, const QList<bool> &missing)
{
    for (int i = 0; i < missing.size(); ++i) {
        if (auto *name = dynamic_cast<FileNameButton *>(fileGridWidget(grid, i + 1, NameColumn)))
            name->setMissing(missing.at(i));
    }
}

void markFileGridNames(QGridLayout *grid, const RowMarks &marks, int rows)
{
    for (int i = 0; i < rows && i < marks.marked.size(); ++i) {
        auto *name = dynamic_cast<FileNameButton *>(fileGridWidget(grid, i + 1, NameColumn));
        if (!name)
            continue;
        // A file of its own keeps the plain missing mark; a series says what.
        const QString &toolTip = marks.toolTips.at(i);
        name->setMissing(marks.marked.at(i) && toolTip.isEmpty());
        name->setMark(toolTip);
    }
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

FileSnapshot readFileGridRow(const QGridLayout *grid, int row, const QStringList &typeNames,
                             const QFileInfo &file, bool evenHidden)
{
    FileSnapshot snapshot = readFileGridRowSwitches(grid, row, typeNames, evenHidden);
    FilePaths paths = absoluteFilePaths(file);
    snapshot.filePath = std::move(paths.file);
    snapshot.folderPath = std::move(paths.folder);
    return snapshot;
}

FileSnapshot readFileGridRowSwitches(const QGridLayout *grid, int row, const QStringList &typeNames,
                                     bool evenHidden)
{
    FileSnapshot snapshot;
    const int columns = grid->columnCount();
    for (int column = 0; column < columns; ++column) {
        QLayoutItem *item = grid->itemAt(fileGridIndex(row, column));
        // A hidden widget counts as an empty cell.
        if (!item || (item->isEmpty() && !(evenHidden && item->widget())))
            continue;
        const auto *box = qobject_cast<const QCheckBox *>(item->widget());
        switch (column) {
        case IncludeColumn:
            snapshot.include = snapshot.include && box && box->isChecked();
            break;
        case TypeColumn:
            // Every type box lists typeNames; reading the name from there spares each
            // box a lookup in its own item model.
            if (const auto *type = qobject_cast<const QComboBox *>(item->widget()))
                snapshot.typeName = typeNames.value(type->currentIndex());
            break;
        case DisColumn:
            snapshot.dis = box && box->isChecked();
            break;
        case FunColumn:
            snapshot.fun = box && box->isChecked();
            break;
        case VecColumn:
            snapshot.vec = box && box->isChecked();
            break;
        case TenColumn:
            snapshot.ten = box && box->isChecked();
            break;
        default:
            break;
        }
    }
    return snapshot;
}
