#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Profile label -> executable paths, newest first.
using RecentExecutableMap = QMap<QString, QStringList>;

// The store's file in the per-user folder: "Recent.xml".
QString recentExecutablesPath(const QString &sessionDir);

// Reads the store: every ENTRY of the first EXE of the first DVN, in document
// order. A document that is not well-formed yields what was read before the fault;
// fault, when given, then says why and where (it is emptied otherwise).
RecentExecutableMap parseRecentExecutables(const QByteArray &document, QString *fault = nullptr);

// The store's text: keys in ascending order, each list in its order, UTF-8,
// indented by four blanks. An empty map gives the empty structure. An entry whose
// label or path XML 1.0 cannot carry is left out (and listed in leftOut): written,
// it would read back as another path. Null when the XML writer failed.
QByteArray serializeRecentExecutables(const RecentExecutableMap &recent,
                                      QStringList *leftOut = nullptr);

// What reading the store's file found.
struct RecentExecutablesFile
{
    RecentExecutableMap recent;
    // Why part of an existing file was not read, for the user; empty when nothing
    // was lost. A file holding nothing but blanks counts as read whole.
    QString fault;
};

// What the user is told of a store's file at path that could not be read in
// full: why, and where the file will be kept before it is first saved over.
QString damagedRecentReport(const QString &path, const QString &fault, const QString &backupPath);

// Reads the store at path. A missing file is created holding the empty structure.
RecentExecutablesFile loadRecentExecutablesFile(const QString &path);

// How a write went.
struct RecentExecutablesWrite
{
    bool saved = false;
    QString error;       // why not, for the user
    QStringList leftOut; // entries XML cannot carry, not written (see above)
    // The new file was written but could not take the old one's place, which
    // another program may hold open for a moment (Windows): worth trying again.
    bool mayPass = false;
};

// Replaces the file with the map's content. The old file stays whole unless the
// new one was written completely. Left-out entries are also reported on standard
// error.
RecentExecutablesWrite writeRecentExecutables(const QString &path,
                                              const RecentExecutableMap &recent);

// One change the user makes to the store in a selector row.
struct RecentChange
{
    enum Kind { Add, Remove };
    Kind kind = Add;
    QString label; // the profile label the change is made under
    QString path;
    // Remove: which of several equal paths under label goes (0: the first).
    int occurrence = 0;
};

// The map with one change made. Add puts the path at the front of the label's
// list unless the list already holds it. Remove takes the occurrence-th copy of
// the path out of the label's list, the last copy when there are fewer, nothing
// when there is none. Every other entry stays as it is.
RecentExecutableMap applyRecentChange(RecentExecutableMap recent, const RecentChange &change);

// The change that remembers an executable chosen in a selector row under the
// row's current label: none when that label's list holds it already. (A path
// that a row shows from an older label of the profile is thus kept under the
// current label too.)
std::optional<RecentChange> rememberExecutable(const RecentExecutableMap &recent,
                                               const QString &label, const QString &path);

// The change that takes out of the store the executable a selector row shows at
// position, where shown holds the row's executables in box order. A box that
// shows the row's labels as recentExecutablesOfRow() does leads to the very
// entry; otherwise the shown path is taken by its text from the current label's
// list first, then from the row's other labels. None when no list holds it.
std::optional<RecentChange> removalOfShown(const RecentExecutableMap &recent,
                                           const QString &currentLabel, int row,
                                           const QStringList &profileNames,
                                           const QStringList &shown, int position);

// How applying a change to the store's file went.
struct RecentExecutablesUpdate
{
    bool saved = false;
    RecentExecutableMap recent; // what the file holds now, when saved
    QString error;              // why not, for the user
    QStringList leftOut;        // entries XML cannot carry, not written
    QStringList keptAs;         // copies of a damaged file kept before the save
};

// The store's file as several instances of the tool share it. Every change is
// made to the file as it is at that moment, under a lock file beside it: read
// again, this one change made, written whole. An instance thus never writes back
// the entries it read at start over the changes another made since.
class RecentExecutablesStore
{
public:
    RecentExecutablesStore() = default;
    explicit RecentExecutablesStore(const QString &path);

    QString path() const { return m_path; }
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }
    // How long a change waits for another instance to finish its own.
    void setLockTimeout(int milliseconds) { m_lockTimeoutMs = milliseconds; }

    // Reads the file as it is, creating nothing and keeping nothing: what a run
    // without a window reads. A file holding nothing but blanks counts as read
    // whole; when document is given, it receives the bytes read.
    RecentExecutablesFile read(QByteArray *document = nullptr) const;

    // Creates the file with the empty structure when it is missing, then reads
    // it. When it cannot be read whole, its bytes are kept to be put aside before
    // the first change is saved.
    RecentExecutablesFile load();

    // Where the next copy of a damaged file goes: path + ".bak", or when that is
    // taken the first free of ".bak.1", ".bak.2" and so on.
    QString nextBackupPath() const;

    // Makes the change to the file as it is now, and returns what the file then
    // holds. Bytes that could not be read whole (at load, or now) are first kept
    // under the next backup name, unless a backup already holds them; no backup
    // is ever replaced. A file that another program holds for a moment is tried
    // again for about a second before the change is given up.
    RecentExecutablesUpdate apply(const RecentChange &change);

private:
    QString m_path;
    int m_lockTimeoutMs = 3000;
    QByteArray m_unreadAtLoad; // the damaged file as this instance read it
    bool m_keepUnreadAtLoad = false;
};
