#include "BatchActions.h"

#include "Dialogs.h"
#include "batch/BatchFile.h"
#include "batch/RecentBatches.h"
#include "batch/SettleRule.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

BatchActions::BatchActions(QWidget *window, BatchWindow hooks, const QString &stateFile,
                           const QString &settingsPath, int settleSeconds)
    : QObject(window), m_window(window), m_hooks(std::move(hooks)), m_stateFile(stateFile),
      m_settingsPath(settingsPath), m_settleSeconds(settleSeconds)
{
    m_save = new QAction(tr("Save Batch..."), this);
    m_save->setShortcut(QKeySequence::Save);
    m_save->setShortcutContext(Qt::WindowShortcut);
    connect(m_save, &QAction::triggered, this, &BatchActions::saveBatch);
    m_open = new QAction(tr("Open Batch..."), this);
    connect(m_open, &QAction::triggered, this, &BatchActions::openBatch);
    m_recentMenu = new QMenu(tr("Recent Batches"), window);
    m_recent = m_recentMenu->menuAction();
    connect(m_recentMenu, &QMenu::aboutToShow, this, &BatchActions::fillRecentMenu);
    // Disabled when there is none, so that the menu never opens empty.
    m_recent->setEnabled(!m_settingsPath.isEmpty() &&
                         !RecentBatches(m_stateFile, m_settingsPath).read().isEmpty());
    window->addAction(m_save);
}

void BatchActions::addActionsTo(QWidget *widget)
{
    widget->addAction(m_save);
    widget->addAction(m_open);
    widget->addAction(m_recent);
}

void BatchActions::warn(const QString &title, const QString &text)
{
    showWarning(m_window, title, text);
}

void BatchActions::rememberRecent(const QString &path)
{
    m_lastBatch = path;
    if (m_settingsPath.isEmpty())
        return;
    m_recent->setEnabled(!RecentBatches(m_stateFile, m_settingsPath).remember(path).isEmpty());
}

void BatchActions::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList paths = m_settingsPath.isEmpty()
                                  ? QStringList()
                                  : RecentBatches(m_stateFile, m_settingsPath).read();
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
    const QList<FileSnapshot> rows = m_hooks.rows();
    if (rows.isEmpty()) {
        warn(tr("Nothing to Save"), tr("The file list is empty: there is no batch to save."));
        return;
    }
    const QString suggested = m_lastBatch.isEmpty()
                                  ? QDir(m_hooks.startFolder())
                                        .filePath(QStringLiteral("batch.") + BatchFormat::extension)
                                  : m_lastBatch;
    QString path = Seam<FileDialogs>::current().getSaveFileName(
        {m_window, tr("Save Batch As.."), suggested, BatchFormat::fileFilter});
    if (path.isEmpty())
        return;
    path = withBatchExtension(path);

    Batch batch;
    batch.settingsFile = m_settingsPath;
    const Settings settings = m_hooks.settings();
    const int profile = m_hooks.profile();
    if (profile >= 0 && profile < settings.profiles.size())
        batch.profile = settings.profiles.at(profile).name;
    batch.executable = m_hooks.executable();
    batch.rows = batchRowsOf(rows);
    const WholeFileSave saved = saveBatchFile(path, batch);
    if (!saved.saved) {
        warn(tr("Can't Save Batch"), QStringLiteral("Can't write : %1\n%2")
                                         .arg(QDir::toNativeSeparators(path), saved.error));
        return;
    }
    rememberRecent(path);
    m_hooks.tell(tr("Batch saved: %1").arg(QDir::toNativeSeparators(path)));
}

void BatchActions::openBatch()
{
    const QString start =
        m_lastBatch.isEmpty() ? m_hooks.startFolder() : QFileInfo(m_lastBatch).absolutePath();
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
        warn(tr("Can't Open Batch"), error);
        return false;
    }
    const Settings settings = m_hooks.settings();
    const OpenedBatch opened = ::openBatch(*batch, settings, m_settingsPath);
    // As wherever series are made: a newest step still being written waits,
    // excluded, for the user.
    const SettledRows settled =
        settledRows(opened.rows, settleSeconds < 0 ? m_settleSeconds : settleSeconds,
                    QDateTime::currentDateTime(), HeldBack::Excluded);
    m_hooks.replaceRows(settled.rows);
    const QString notChosen = m_hooks.choose(opened.profile, opened.executable);
    rememberRecent(QFileInfo(path).absoluteFilePath());

    // What changed since is news, not a fault: the status line tells it.
    QStringList told = opened.told + settled.told;
    if (!notChosen.isEmpty())
        told.append(notChosen);
    m_hooks.tell(tr("Batch opened: %1").arg(QDir::toNativeSeparators(path)) +
                 (told.isEmpty() ? QString() : QStringLiteral(". ") + told.join(QLatin1Char(' '))));
    return true;
}
