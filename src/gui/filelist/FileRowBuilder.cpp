#include "filelist/FileRowBuilder.h"

#include "filelist/FileGrid.h"
#include "intake/FilePaths.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QTimer>
#include <QWidget>

namespace {
// The shortest slice: long enough that a slice's fixed costs do not dominate,
// short enough that the window answers at once.
constexpr qint64 shortestSliceMs = 30;
// How much longer than the other work between two slices a slice makes rows.
constexpr qint64 sliceToOther = 2;
} // namespace

FileSnapshot queuedFileSnapshot(const QueuedFileRow &row, const QStringList &typeNames,
                                const QFileInfo *file)
{
    FileSnapshot snapshot;
    if (file) {
        FilePaths paths = absoluteFilePaths(*file);
        snapshot.filePath = std::move(paths.file);
        snapshot.folderPath = std::move(paths.folder);
    }
    snapshot.include = row.include;
    snapshot.typeName = typeNames.value(row.typeIndex);
    snapshot.dis = row.switches[0];
    snapshot.fun = row.switches[1];
    snapshot.vec = row.switches[2];
    snapshot.ten = row.switches[3];
    return snapshot;
}

FileRowBuilder::FileRowBuilder(QWidget *rows, MakeRow makeRow, QObject *parent)
    : QObject(parent), m_container(rows), m_makeRow(std::move(makeRow))
{
    setObjectName(QStringLiteral("fileRowBuilder"));
    // A child, so that a test can hold the slices back while it sets a window up.
    m_slice.setParent(this);
    m_slice.setObjectName(QStringLiteral("rowSlices"));
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &FileRowBuilder::makeSlice);
}

void FileRowBuilder::append(const QueuedFileRow &row)
{
    m_rows.append(row);
    scheduleSlice();
}

void FileRowBuilder::makeNow(const QueuedFileRow &row)
{
    // Into rows not shown yet (a window before its start), widgets go as they are.
    const bool hidden = m_container->isVisible();
    if (hidden && !m_hidden) {
        m_hidden = true;
        // Unless the caller shows them sooner, they show once its batch is over.
        QMetaObject::invokeMethod(this, &FileRowBuilder::showMade, Qt::QueuedConnection);
    }
    m_makeRow(row, hidden);
}

int FileRowBuilder::fileRowCount() const
{
    return int(m_rows.size()) - (!m_rows.isEmpty() && m_rows.last().isPlaceholder() ? 1 : 0);
}

void FileRowBuilder::setColumn(int column, bool state)
{
    for (QueuedFileRow &row : m_rows) {
        if (column == IncludeColumn)
            row.include = state;
        else if (column >= DisColumn && column <= TenColumn)
            row.switches[column - DisColumn] = state;
    }
}

void FileRowBuilder::keep(const QList<int> &kept, bool keepPlaceholder)
{
    QList<QueuedFileRow> rows;
    rows.reserve(kept.size() + 1);
    for (int position : kept)
        rows.append(m_rows.at(position));
    if (keepPlaceholder && !m_rows.isEmpty() && m_rows.last().isPlaceholder())
        rows.append(m_rows.last());
    m_rows = rows;
    if (m_rows.isEmpty())
        finish();
}

void FileRowBuilder::makeAll()
{
    if (isEmpty())
        return;
    {
        const RowBatch batch(m_container);
        while (!m_rows.isEmpty())
            makeFirst();
    }
    finish();
}

void FileRowBuilder::finish()
{
    showMade();
    emit progressed(m_batchMade, m_batchMade);
    m_batchMade = 0;
    emit finished();
}

// Each widget is shown while the rows' container is hidden, and then the
// container, which shows them all in one pass.
void FileRowBuilder::showMade()
{
    if (m_hidden) {
        m_hidden = false;
        QWidget *focus = QApplication::focusWidget();
        const bool focusInside = focus && m_container->isAncestorOf(focus);
        const bool wasVisible = m_container->isVisible();
        if (wasVisible)
            m_container->hide();
        const QLayout *grid = m_container->layout();
        for (int index = 0; index < grid->count(); ++index) {
            QWidget *widget = grid->itemAt(index)->widget();
            if (widget && widget->isHidden())
                widget->show();
        }
        if (wasVisible)
            m_container->show();
        // Hiding the container gave the focus away.
        if (focusInside && focus->isVisible())
            focus->setFocus(Qt::OtherFocusReason);
        emit shown();
    }
}

void FileRowBuilder::scheduleSlice()
{
    if (m_slice.isActive())
        return;
    m_sinceSlice.start();
    // A timer rather than a posted call: the window's own work (its layout, its
    // paint, the user's input) goes first.
    m_slice.start();
}

void FileRowBuilder::makeSlice()
{
    if (m_rows.isEmpty())
        return; // made meanwhile
    const qint64 otherMs = m_sinceSlice.elapsed() + m_layoutMs;
    const qint64 budgetMs = qMax(shortestSliceMs, sliceToOther * otherMs);
    QElapsedTimer clock;
    clock.start();
    qint64 makingMs = 0;
    {
        const RowBatch batch(m_container);
        // A few rows between looks at the clock.
        do {
            for (int i = 0; i < 8 && !m_rows.isEmpty(); ++i)
                makeFirst();
            makingMs = clock.elapsed();
        } while (!m_rows.isEmpty() && makingMs < budgetMs);
    }
    m_layoutMs = clock.elapsed() - makingMs;

    if (m_rows.isEmpty()) {
        finish();
        return;
    }
    emit progressed(m_batchMade, m_batchMade + int(m_rows.size()));
    scheduleSlice();
}

void FileRowBuilder::makeFirst()
{
    const QueuedFileRow row = m_rows.takeFirst();
    ++m_batchMade;
    m_hidden = true;
    m_makeRow(row, true);
}
