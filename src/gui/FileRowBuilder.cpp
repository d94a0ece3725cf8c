#include "FileRowBuilder.h"

#include "FileGrid.h"

#include <QFileInfo>
#include <QTimer>

namespace {
// The shortest slice: long enough that a slice's fixed costs do not dominate,
// short enough that the window answers at once.
constexpr qint64 shortestSliceMs = 30;
// How much longer than the other work between two slices a slice makes rows.
constexpr qint64 sliceToOther = 2;
} // namespace

FileSnapshot queuedFileSnapshot(const QueuedFileRow &row, const QStringList &typeNames,
                                const QFileInfo &file)
{
    FileSnapshot snapshot;
    snapshot.filePath = file.absoluteFilePath();
    snapshot.folderPath = file.absolutePath();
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
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &FileRowBuilder::makeSlice);
}

void FileRowBuilder::append(const QueuedFileRow &row)
{
    m_rows.append(row);
    scheduleSlice();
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
    if (m_rows.isEmpty()) {
        m_batchMade = 0;
        emit finished();
    }
}

void FileRowBuilder::makeAll()
{
    if (m_rows.isEmpty())
        return;
    {
        const RowBatch batch(m_container);
        while (!m_rows.isEmpty())
            makeFirst();
    }
    emit progressed(m_batchMade, m_batchMade);
    m_batchMade = 0;
    emit finished();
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
        return;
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

    const int waiting = int(m_rows.size());
    emit progressed(m_batchMade, m_batchMade + waiting);
    if (waiting == 0) {
        m_batchMade = 0;
        emit finished();
        return;
    }
    scheduleSlice();
}

void FileRowBuilder::makeFirst()
{
    const QueuedFileRow row = m_rows.takeFirst();
    ++m_batchMade;
    m_makeRow(row);
}
