#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A start of the window handed to the window that is open already: file
// managers start the program once per file, and those starts make one batch.

struct StartRequest
{
    QString instanceKey;  // the user folder and settings lookup it was made for
    qint64 startedAt = 0; // when the process began, in nanoseconds (see Platform::processStartedAt)
    qint64 processId = 0; // orders starts of the same moment: the system numbers them in turn
    QStringList files;    // absolute paths, in order
    QString profile;      // --profile; null when not given
    bool groupSeries = false;
    bool addFolderDialog = false;
};

// The key of a window: the same user folder and the same places the settings
// file is looked for in give the same key, so only starts that would open the
// same window merge.
QString startInstanceKey(const QString &sessionDir, const QStringList &settingsPlaces);

// The message that carries a request: a fixed header, then tagged fields, each
// with its length. At most requestBytes long.
QByteArray encodeStartRequest(const StartRequest &request);

// A message read back. Anything that is not a well-formed request of this
// program (another header, a field cut short, an unknown tag, text that is not
// UTF-8, a file that is no absolute path, more than the limits) gives nothing.
std::optional<StartRequest> decodeStartRequest(const QByteArray &message);

namespace StartLimit {
constexpr qsizetype requestBytes = 256 * 1024 * 1024;
constexpr qsizetype files = 2000000;
} // namespace StartLimit

// The order a batch of requests is added in: by the time each start began (the
// order the user's file manager started them), then by process number (the
// clock may tell starts of one moment no apart), then in the order they arrived.
QList<StartRequest> inStartOrder(QList<StartRequest> requests);

// What the status line says once starts have merged: "37 files from 37 starts".
QString mergedStartsText(qsizetype files, qsizetype starts);
