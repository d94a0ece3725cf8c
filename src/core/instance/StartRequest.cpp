#include "StartRequest.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace {

const QByteArray header = QByteArrayLiteral("dropvane-start-1\n");

enum Tag : char {
    KeyTag = 'k',
    StartedTag = 't',
    ProcessTag = 'i',
    FileTag = 'f',
    ProfileTag = 'p',
    SeriesTag = 's',
    FolderTag = 'a',
};

void appendField(QByteArray &message, char tag, const QByteArray &value)
{
    message.append(tag);
    char length[4];
    qToBigEndian(quint32(value.size()), length);
    message.append(length, 4);
    message.append(value);
}

bool utf8Text(const QByteArray &bytes, QString *text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    *text = decoder.decode(bytes);
    return !decoder.hasError() && !bytes.contains('\0');
}

// "/..." or, on Windows, "C:/..." and "//server/...".
bool absolutePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return true;
    return path.size() >= 3 && path.at(0).isLetter() && path.at(0).unicode() < 0x80 &&
           path.at(1) == QLatin1Char(':') &&
           (path.at(2) == QLatin1Char('/') || path.at(2) == QLatin1Char('\\'));
}

} // namespace

QString startInstanceKey(const QString &sessionDir, const QStringList &settingsPlaces)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(sessionDir.toUtf8());
    for (const QString &place : settingsPlaces) {
        hash.addData(QByteArrayView("\n", 1));
        hash.addData(place.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex().left(24));
}

QByteArray encodeStartRequest(const StartRequest &request)
{
    QByteArray message = header;
    appendField(message, KeyTag, request.instanceKey.toUtf8());
    appendField(message, StartedTag, QByteArray::number(request.startedAt));
    appendField(message, ProcessTag, QByteArray::number(request.processId));
    if (!request.profile.isNull())
        appendField(message, ProfileTag, request.profile.toUtf8());
    if (request.groupSeries)
        appendField(message, SeriesTag, {});
    if (request.addFolderDialog)
        appendField(message, FolderTag, {});
    for (const QString &file : request.files)
        appendField(message, FileTag, file.toUtf8());
    return message;
}

std::optional<StartRequest> decodeStartRequest(const QByteArray &message)
{
    if (message.size() > StartLimit::requestBytes || !message.startsWith(header))
        return std::nullopt;
    StartRequest request;
    bool keyGiven = false;
    bool startedGiven = false;
    bool processGiven = false;
    qsizetype at = header.size();
    while (at < message.size()) {
        if (message.size() - at < 5)
            return std::nullopt;
        const char tag = message.at(at);
        const quint32 length = qFromBigEndian<quint32>(message.constData() + at + 1);
        at += 5;
        if (length > quint64(message.size() - at))
            return std::nullopt;
        const QByteArray value = message.mid(at, length);
        at += length;
        QString text;
        if (!utf8Text(value, &text))
            return std::nullopt;
        switch (tag) {
        case KeyTag:
            if (keyGiven || text.isEmpty())
                return std::nullopt;
            request.instanceKey = text;
            keyGiven = true;
            break;
        case StartedTag: {
            bool ok = false;
            request.startedAt = value.toLongLong(&ok);
            if (startedGiven || !ok || request.startedAt < 0)
                return std::nullopt;
            startedGiven = true;
            break;
        }
        case ProcessTag: {
            bool ok = false;
            request.processId = value.toLongLong(&ok);
            if (processGiven || !ok || request.processId < 0)
                return std::nullopt;
            processGiven = true;
            break;
        }
        case ProfileTag:
            if (!request.profile.isNull())
                return std::nullopt;
            request.profile = text.isNull() ? QString(QLatin1String("")) : text;
            break;
        case SeriesTag:
        case FolderTag:
            if (!value.isEmpty())
                return std::nullopt;
            (tag == SeriesTag ? request.groupSeries : request.addFolderDialog) = true;
            break;
        case FileTag:
            if (!absolutePath(text) || request.files.size() >= StartLimit::files)
                return std::nullopt;
            request.files.append(text);
            break;
        default:
            return std::nullopt;
        }
    }
    if (!keyGiven || !startedGiven || !processGiven)
        return std::nullopt;
    return request;
}

QList<StartRequest> inStartOrder(QList<StartRequest> requests)
{
    std::stable_sort(requests.begin(), requests.end(),
                     [](const StartRequest &a, const StartRequest &b) {
                         return a.startedAt != b.startedAt ? a.startedAt < b.startedAt
                                                           : a.processId < b.processId;
                     });
    return requests;
}

QString mergedStartsText(qsizetype files, qsizetype starts)
{
    return QStringLiteral("%1 %2 from %3 starts")
        .arg(files)
        .arg(files == 1 ? QStringLiteral("file") : QStringLiteral("files"))
        .arg(starts);
}
