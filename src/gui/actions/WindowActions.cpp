#include "actions/WindowActions.h"

#include "actions/ActionTable.h"
#include "filelist/BatchActions.h"
#include "filelist/ListEdits.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

namespace {

using Command = void (ListEdits::*)();

// Who carries each action of the table out; the drop page's button for it.
struct Receiver
{
    Command command = nullptr; // null: Preview, unless it is a menu
    const char *button = nullptr;
    bool recentBatches = false; // the submenu of the recent batches
};

const QHash<QString, Receiver> &receivers()
{
    static const QHash<QString, Receiver> table{
        {QStringLiteral("actionAddFiles"), {&ListEdits::addFiles, "MP01_QPB_AddFiles"}},
        {QStringLiteral("actionIncludeAllRows"), {&ListEdits::includeAllRows}},
        {QStringLiteral("actionExcludeAllRows"), {&ListEdits::excludeAllRows}},
        {QStringLiteral("actionRemoveExcludedRows"), {&ListEdits::removeExcludedRows}},
        {QStringLiteral("actionClearList"), {&ListEdits::clearList}},
        {QStringLiteral("actionAddFolder"), {&ListEdits::addFolder, "MP01_QPB_AddFolder"}},
        {QStringLiteral("actionSortByName"), {&ListEdits::sortByName}},
        {QStringLiteral("actionMoveRowUp"), {&ListEdits::moveCurrentRowUp}},
        {QStringLiteral("actionMoveRowDown"), {&ListEdits::moveCurrentRowDown}},
        {QStringLiteral("actionGroupSeries"), {&ListEdits::groupSeries}},
        {QStringLiteral("actionUngroupSeries"), {&ListEdits::ungroupSeries}},
        {QStringLiteral("actionFlipStepsAndParts"), {&ListEdits::flipStepsAndParts}},
        {QStringLiteral("actionSaveBatch"), {&ListEdits::saveBatch}},
        {QStringLiteral("actionOpenBatch"), {&ListEdits::openBatch}},
        {QStringLiteral("actionRecentBatches"), {nullptr, nullptr, true}},
        {QStringLiteral("actionPreview"), {}},
    };
    return table;
}

} // namespace

void addWindowActions(QMainWindow *window, QWidget *fileList, QPushButton *ok, ListEdits *edits,
                      std::function<void()> preview)
{
    for (const WindowAction &row : windowActions()) {
        if (row.objectName.isEmpty())
            continue;
        const auto found = receivers().constFind(row.objectName);
        Q_ASSERT_X(found != receivers().cend(), "addWindowActions", "an action without receiver");
        if (found == receivers().cend())
            continue;
        // A submenu is its menu's own action.
        if (found->recentBatches) {
            if (edits->batches())
                fileList->addAction(edits->batches()->recentMenu()->menuAction());
            continue;
        }
        auto *action = new QAction(row.text, window);
        action->setObjectName(row.objectName);
        action->setShortcut(QKeySequence::fromString(row.keys, QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        if (found->command)
            QObject::connect(action, &QAction::triggered, edits, found->command);
        else
            QObject::connect(action, &QAction::triggered, window, preview);
        // Its keys work anywhere in the window; its menu is where it belongs.
        window->addAction(action);
        if (row.place == WindowAction::FileList)
            fileList->addAction(action);
        else if (row.place == WindowAction::AcceptButton)
            ok->addAction(action);
        if (found->button) {
            if (auto *button = window->findChild<QPushButton *>(QLatin1String(found->button)))
                QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
        }
    }
    fileList->setContextMenuPolicy(Qt::ActionsContextMenu);
    ok->setContextMenuPolicy(Qt::ActionsContextMenu);
}
