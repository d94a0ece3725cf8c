#include "filelist/BatchActions.h"

#include "batch/BatchFile.h"
#include "batch/RecentBatches.h"
#include "batch/SettleRule.h"
#include "dialogs/Dialogs.h"
#include "filelist/FileList.h"
#include "selector/ExecutableSelector.h"
#include "window/WindowPlace.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

namespace {
// How long the status line says what opening or saving a batch found.
constexpr int batchNewsShownMs = 30000;
} // namespace

BatchActions::BatchActions(FileList *list, ExecutableSelector *selector, const Context &context,
                           QMainWindow *window)
    : QObject(window), m_list(list), m_selector(selector), m_context(context), m_window(window)
{
    setObjectName(QStringLiteral("batchActions"));
    m_recentMenu = new QMenu(tr("Recent Batches"), window);
    m_recentMenu->setObjectName(QStringLiteral("recentBatchesMenu"));
    m_recentMenu->menuAction()->setObjectName(QStringLiteral("actionRecentBatches"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &BatchActions::fillRecentMenu);
    // Disabled when there is none, so that the menu never opens empty.
    m_recentMenu->menuAction()->setEnabled(
        !m_context.settingsPath.isEmpty() &&
        !RecentBatches(stateFile(), m_context.settingsPath).read().isEmpty());
}

QString BatchActions::stateFile() const
{
    return windowStateFile(m_context.sessionDir);
}

void BatchActions::rememberRecent(const QString &path)
{
    m_lastBatch = path;
    if (m_context.settingsPath.isEmpty())
        return;
    m_recentMenu->menuAction()->setEnabled(
        !RecentBatches(stateFile(), m_context.settingsPath).remember(path).isEmpty());
}

void BatchActions::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList paths = m_context.settingsPath.isEmpty()
                                  ? QStringList()
                                  : RecentBatches(stateFile(), m_context.settingsPath).read();
    for (const QString &path : paths) {
        // "&" would mark a mnemonic.
        QString text = QDir::toNativeSeparators(path);
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *item = m_recentMenu->addAction(text);
        connect(item, &QAction::triggered, this, [this, path] { openBatchFile(path); });
    }
    if (paths.isEmpty())
        m_recentMenu->addAction(tr("(none)"))->setEnabled(false);
}

void BatchActions::saveBatch()
{
    const QList<FileSnapshot> rows = m_list->rows();
    if (rows.isEmpty()) {
        showWarning(m_window, tr("Nothing to Save"),
                    tr("The file list is empty: there is no batch to save."));
        return;
    }
    const QString suggested =
        m_lastBatch.isEmpty()
            ? QDir(m_context.lastDir).filePath(QStringLiteral("batch.") + BatchFormat::extension)
            : m_lastBatch;
    QString path = Seam<FileDialogs>::current().getSaveFileName(
        {m_window, tr("Save Batch As.."), suggested, BatchFormat::fileFilter});
    if (path.isEmpty())
        return;
    path = withBatchExtension(path);

    Batch batch;
    batch.settingsFile = m_context.settingsPath;
    if (const ExecutableProfile *profile = m_selector->workingProfile())
        batch.profile = profile->name;
    batch.executable = m_selector->hasRows() ? m_selector->shownExecutable() : QString();
    batch.rows = batchRowsOf(rows);
    const WholeFileSave saved = saveBatchFile(path, batch);
    if (!saved.saved) {
        showWarning(m_window, tr("Can't Save Batch"),
                    QStringLiteral("Can't write : %1\n%2")
                        .arg(QDir::toNativeSeparators(path), saved.error));
        return;
    }
    rememberRecent(path);
    m_window->statusBar()->showMessage(tr("Batch saved: %1").arg(QDir::toNativeSeparators(path)),
                                       batchNewsShownMs);
}

void BatchActions::openBatch()
{
    const QString start =
        m_lastBatch.isEmpty() ? m_context.lastDir : QFileInfo(m_lastBatch).absolutePath();
    const QString path = Seam<FileDialogs>::current().getOpenFileName(
        {m_window, tr("Open Batch.."), start,
         BatchFormat::fileFilter + QStringLiteral(";;All files (*)"), QString()});
    if (!path.isEmpty())
        openBatchFile(path);
}

bool BatchActions::openBatchFile(const QString &path, int settleSeconds)
{
    QString error;
    const std::optional<Batch> batch = readBatchFile(path, &error);
    if (!batch) {
        showWarning(m_window, tr("Can't Open Batch"), error);
        // A recent batch that is gone or spoilt is offered no more.
        if (!m_context.settingsPath.isEmpty()) {
            m_recentMenu->menuAction()->setEnabled(
                !RecentBatches(stateFile(), m_context.settingsPath)
                     .forget(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
                     .isEmpty());
        }
        return false;
    }
    Settings settings;
    settings.fileTypeNames = m_context.fileTypeNames;
    settings.profiles = m_context.profiles;
    const OpenedBatch opened = ::openBatch(*batch, settings, m_context.settingsPath);
    // As wherever series are made: a newest step still being written waits,
    // excluded, for the user.
    const SettledRows settled =
        settledRows(opened.rows, settleSeconds < 0 ? settleSecondsOf(stateFile()) : settleSeconds,
                    QDateTime::currentDateTime(), HeldBack::Excluded);
    m_list->showList();
    m_list->replaceRows(settled.rows);
    const QString notChosen = m_selector->chooseForBatch(opened.profile, opened.executable);
    rememberRecent(QFileInfo(path).absoluteFilePath());

    // What changed since is news, not a fault: the status line tells it.
    QStringList told = opened.told + settled.told;
    if (!notChosen.isEmpty())
        told.append(notChosen);
    m_list->showWhenMade(
        tr("Batch opened: %1").arg(QDir::toNativeSeparators(path)) +
            (told.isEmpty() ? QString() : QStringLiteral(". ") + told.join(QLatin1Char(' '))),
        batchNewsShownMs);
    return true;
}
