#pragma once

#include "handoff/CommandAssembly.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// What a file row says before its widgets exist: enough for OK, the preview and
// the counts to treat it as any other row.
struct QueuedFileRow
{
    QString path; // empty for the placeholder row
    int typeIndex = -1;
    bool include = true;
    bool switches[4] = {true, true, false, false}; // Dis, Fun, Vec, Ten

    bool isPlaceholder() const { return path.isEmpty(); }
};

class QFileInfo;

// What a waiting row says about its file, as a made row's widgets would; without
// a file, the paths are left out.
FileSnapshot queuedFileSnapshot(const QueuedFileRow &row, const QStringList &typeNames,
                                const QFileInfo *file);

// Makes the widgets of file rows from the event loop, a slice at a time, so that
// a window with ten thousand files shows its first screen at once and stays
// usable while the others are made. The rows wait here, in order, after the rows
// already made; every slice makes the next ones through makeRow, hidden, and
// once none is left they all show at once.
//
// Showing them one by one would cost the square of the rows: the toolkit looks
// for the widget under the mouse among all the rows' widgets at each one shown.
// A slice makes rows for at least twice the time that the rest took since the
// last one (laying the grown grid out, painting): that work grows with the rows
// made, and the slices grow with it, so the whole stays linear in the rows.
class FileRowBuilder : public QObject
{
    Q_OBJECT
    // For tools that watch from outside (a benchmark): no row is waiting.
    Q_PROPERTY(bool idle READ isEmpty)

public:
    // Makes a row's widgets in the grid, hidden when told.
    using MakeRow = std::function<void(const QueuedFileRow &, bool hidden)>;

    // rows: the widget that holds the grid the rows go into.
    FileRowBuilder(QWidget *rows, MakeRow makeRow, QObject *parent);

    // Queues a row after the others; the first slice starts from the event loop.
    void append(const QueuedFileRow &row);

    // Makes a row at once, before any that waits: hidden while the rows show,
    // until showMade().
    void makeNow(const QueuedFileRow &row);
    // Shows the rows made so far in one pass.
    void showMade();

    // No row waits, and every row made shows.
    bool isEmpty() const { return m_rows.isEmpty() && !m_hidden; }
    // Rows made but not shown yet are in the grid (until every row is made).
    bool hasHiddenRows() const { return m_hidden; }
    // The rows waiting to be made.
    int size() const { return int(m_rows.size()); }
    const QueuedFileRow &at(int i) const { return m_rows.at(i); }

    // The file rows waiting (the placeholder row not counted).
    int fileRowCount() const;

    // Sets the include box (column 0) or a category switch (columns 3 to 6 of
    // the grid) of every waiting row.
    void setColumn(int column, bool state);

    // Keeps the waiting file rows at the given positions (into the waiting rows,
    // in that order), and the placeholder row unless told otherwise.
    void keep(const QList<int> &kept, bool keepPlaceholder);

    // Makes every waiting row now, and shows the rows.
    void makeAll();

signals:
    // After a slice: the rows made so far of this batch, and the batch's rows.
    void progressed(int made, int total);
    // Every waiting row is made, and shows.
    void finished();
    // Rows made hidden show now.
    void shown();

private:
    void scheduleSlice();
    void makeSlice();
    void makeFirst();
    void finish();

    QWidget *m_container;
    MakeRow m_makeRow;
    QList<QueuedFileRow> m_rows; // waiting, in order
    int m_batchMade = 0;         // rows made since the queue was last empty
    bool m_hidden = false;       // rows made and not shown yet
    QTimer m_slice;              // a zero timer: it waits for the window's own events
    QElapsedTimer m_sinceSlice;
    qint64 m_layoutMs = 0; // the last slice's time past making rows: laying the grid out
};
