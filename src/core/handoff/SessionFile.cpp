#include "SessionFile.h"

#include "system/FileError.h"
#include "system/Platform.h"
#include "system/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>

namespace SessionFile {

namespace {
// Clearing is done under this lock, so that two instances never judge and remove
// one entry at the same time: between one's look at an old file and its removal,
// the other could remove that file and create its own fresh one under the name.
QString clearingLockPath(const QString &sessionDir)
{
    return QDir::fromNativeSeparators(sessionDir) + QStringLiteral("/tmpSesFile.lock");
}

constexpr int clearingLockTimeoutMs = 2000;

// The folder as the session files' paths begin, ending in "/". Joined to the
// name, not cleaned: the name is one component and stays in the folder.
QString folderOfPaths(const QString &sessionDir)
{
    QString folder = QDir::fromNativeSeparators(sessionDir);
    while (folder.endsWith(QLatin1String("//")))
        folder.chop(1);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The file a batch is written to before it takes its session-file name: a plain
// file under a name no reader looks for, closed before the rename (Windows
// renames no file that is still open), removed unless it was renamed.
class PartFile
{
public:
    explicit PartFile(const QString &folder) : m_folder(folder) {}
    ~PartFile()
    {
        if (m_remove)
            QFile::remove(m_file.fileName());
    }
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    bool open()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString tag = QString::number(QRandomGenerator::global()->generate(), 36);
            m_file.setFileName(m_folder + QStringLiteral("tmpSesFile-") + tag +
                               QStringLiteral(".part"));
            // The program started is the user's: no one else need read it.
            if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                m_remove = true;
                return true;
            }
            if (!QFileInfo::exists(m_file.fileName()))
                return false;
        }
        return false;
    }
    QFile &file() { return m_file; }
    void keep() { m_remove = false; }

private:
    QString m_folder;
    QFile m_file;
    bool m_remove = false;
};

// The temporaries that writes left when their process was killed (SIGKILL, the
// out-of-memory killer, a power cut), older than clearedAfter by now: a younger
// one may be another instance's write under way. Folders are left alone.
QStringList oldPartFiles(const QString &sessionDir, const QDateTime &now)
{
    const QDir folder(sessionDir);
    QStringList old;
    const QStringList names =
        folder.entryList({QStringLiteral("tmpSesFile-*.part")},
                         QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        const QDateTime modified = Platform::entryModified(path);
        if (modified.isValid() && modified.secsTo(now) > std::chrono::seconds(clearedAfter).count())
            old.append(path);
    }
    return old;
}

// The name of a session file, without its folder.
QString sessionFileName(int number, const QString &fileExt)
{
    return QStringLiteral("tmpSesFile%1.").arg(number, 4, 10, QLatin1Char('0')) + fileExt;
}
} // namespace

QString extensionProblem(const QString &fileExt)
{
    for (const QChar c : fileExt) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("it holds \"%1\", a folder separator").arg(c);
        if (c.category() == QChar::Other_Control) {
            return QStringLiteral("it holds a control character (U+%1)")
                .arg(
                    QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
    }
    if (fileExt.contains(QLatin1String("..")))
        return QStringLiteral("it holds \"..\", which names the folder above");
    return QString();
}

QString path(const QString &sessionDir, int number, const QString &fileExt)
{
    if (!extensionProblem(fileExt).isEmpty())
        return QString();
    return folderOfPaths(sessionDir) + sessionFileName(number, fileExt);
}

Folder::Folder(const QString &sessionDir, const QString &fileExt)
    : m_sessionDir(sessionDir), m_fileExt(fileExt)
{
    if (!extensionProblem(fileExt).isEmpty())
        return;
    // Made from one name by changing its digits: cheaper than a thousand arg()s.
    const QString first = sessionFileName(0, fileExt);
    QStringList names;
    names.reserve(maxFiles);
    for (int number = 0; number < maxFiles; ++number) {
        QString name = first;
        // The four digits before ".", fileExt.
        QChar *digits = name.data() + name.size() - fileExt.size() - 5;
        for (int place = 3, rest = number; place >= 0; --place, rest /= 10)
            digits[place] = QLatin1Char(char('0' + rest % 10));
        names.append(name);
    }
    const QList<Platform::EntryState> states =
        Platform::folderEntries(folderOfPaths(sessionDir), names);
    m_entries.reserve(maxFiles);
    for (const Platform::EntryState &state : states)
        m_entries.append({state.modified, state.isFolder});
}

bool Folder::taken(int number) const
{
    return number >= 0 && number < m_entries.size() && m_entries.at(number).modified.isValid();
}

bool Folder::clearable(int number, const QDateTime &now) const
{
    if (!taken(number) || m_entries.at(number).isFolder)
        return false;
    // A time in the future (a clock set back) counts as young.
    return m_entries.at(number).modified.secsTo(now) > std::chrono::seconds(clearedAfter).count();
}

void Folder::removed(int number)
{
    if (taken(number))
        m_entries[number] = Entry();
}

QString clearOld(Folder &folder, const QDateTime &now)
{
    bool anyOld = false;
    for (int number = 0; number < maxFiles && !anyOld; ++number)
        anyOld = folder.clearable(number, now);
    if (!anyOld)
        anyOld = !oldPartFiles(folder.sessionDir(), now).isEmpty();
    // Nothing to clear: no lock, and no write to the disk that taking it costs.
    if (!anyOld)
        return QString();
    // Without the lock nothing is cleared: the names stay taken and the new file
    // takes the next free one. An entry no instance can hold is not waited for.
    const QString lockPath = clearingLockPath(folder.sessionDir());
    QString problem = UserFile::lockInTheWay(lockPath);
    if (!problem.isEmpty())
        return problem;
    QLockFile lock(lockPath);
    if (!lock.tryLock(clearingLockTimeoutMs))
        return lockFailure(lockPath, lock.error() == QLockFile::LockFailedError,
                           clearingLockTimeoutMs);
    // Ages are judged by the clock that stamps the folder's files, read from the
    // lock file just made: a clock of this process ahead of it (stepped forward,
    // or another machine's on a shared home) would make another instance's file
    // of a moment ago look old. Where it cannot be read, nothing is cleared.
    const QDateTime folderNow = Platform::entryModified(lock.fileName());
    if (!folderNow.isValid())
        return QStringLiteral("the time of the lock file %1 cannot be read")
            .arg(QDir::toNativeSeparators(lockPath));
    // Judged again under the lock: since the listing, another instance may have
    // cleared a name and taken it with its own fresh file.
    folder = Folder(folder.sessionDir(), folder.fileExt());
    for (int number = 0; number < maxFiles; ++number) {
        // A link itself, not its target.
        if (folder.clearable(number, folderNow) &&
            QFile::remove(path(folder.sessionDir(), number, folder.fileExt())))
            folder.removed(number);
    }
    for (const QString &part : oldPartFiles(folder.sessionDir(), folderNow))
        QFile::remove(part);
    return QString();
}

QString clearOld(const QString &sessionDir, const QString &fileExt, const QDateTime &now)
{
    Folder folder(sessionDir, fileExt);
    return clearOld(folder, now);
}

int firstFree(const Folder &folder)
{
    for (int number = 0; folder.usable() && number < maxFiles; ++number) {
        if (!folder.taken(number))
            return number;
    }
    return -1;
}

int firstFree(const QString &sessionDir, const QString &fileExt)
{
    return firstFree(Folder(sessionDir, fileExt));
}

int firstFreeAfterClearing(const Folder &folder, const QDateTime &now)
{
    if (!folder.usable())
        return -1;
    // Clearing removes entries from the folder: only where it may write there.
    const QFileInfo info(folder.sessionDir());
    const bool clearable = !info.exists() || info.isWritable();
    for (int number = 0; number < maxFiles; ++number) {
        if (!folder.taken(number) || (clearable && folder.clearable(number, now)))
            return number;
    }
    return -1;
}

int firstFreeAfterClearing(const QString &sessionDir, const QString &fileExt, const QDateTime &now)
{
    return firstFreeAfterClearing(Folder(sessionDir, fileExt), now);
}

Content content(const QStringList &lines)
{
    // Stateless: a high surrogate at the end of a line is an error, not half of a
    // pair that the next line completes.
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    // Windows' code pages put "?" or a look-alike in place of a character they
    // lack and report nothing: only reading the bytes back shows it.
    const bool readBack = !Platform::systemEncoderReportsLosses();
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QString decoded; // reused from line to line

    // Room for ASCII lines as they are, and for the encoder's worst case of the
    // longest: the buffer then grows only for other characters.
    qsizetype total = 0;
    qsizetype longest = 0;
    for (const QString &line : lines) {
        total += line.size() + 1;
        longest = qMax(longest, line.size());
    }
    Content result;
    result.bytes.reserve(total + encoder.requiredSpace(longest));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Encoded in place, at the end of the buffer.
        const qsizetype start = result.bytes.size();
        result.bytes.resize(start + encoder.requiredSpace(line.size()));
        char *end = result.bytes.data() + start;
        QStringView rest(line);
        if (!readBack) {
            // UTF-8 writes ASCII as it is: the ASCII start of a line (often all of
            // it) is copied, then searched for line breaks as bytes.
            const char16_t *chars = rest.utf16();
            qsizetype ascii = 0;
            while (ascii < rest.size() && chars[ascii] < 0x80) {
                end[ascii] = char(chars[ascii]);
                ++ascii;
            }
            if (std::memchr(end, '\n', size_t(ascii)) || std::memchr(end, '\r', size_t(ascii)))
                return {QByteArray(), i, QStringLiteral("it holds a line break")};
            end += ascii;
            rest = rest.sliced(ascii);
        }
        bool lost = false;
        if (!rest.isEmpty()) {
            if (rest.contains(QLatin1Char('\n')) || rest.contains(QLatin1Char('\r')))
                return {QByteArray(), i, QStringLiteral("it holds a line break")};
            end = encoder.appendToBuffer(end, rest);
            lost = encoder.hasError();
        }
        result.bytes.truncate(end - result.bytes.constData());
        if (readBack && !lost) {
            const QByteArrayView encoded = QByteArrayView(result.bytes).sliced(start);
            decoded.resize(decoder.requiredSpace(encoded.size()));
            const QChar *decodedEnd = decoder.appendToBuffer(decoded.data(), encoded);
            lost = QStringView(decoded.constData(), decodedEnd) != line;
        }
        if (lost) {
            return {
                QByteArray(), i,
                QStringLiteral("it holds characters that the system encoding cannot represent")};
        }
        result.bytes += '\n';
    }
    return result;
}

PieceEncoder::PieceEncoder()
    : m_encoder(QStringConverter::System, QStringConverter::Flag::Stateless),
      m_decoder(QStringConverter::System, QStringConverter::Flag::Stateless),
      m_readBack(!Platform::systemEncoderReportsLosses())
{}

bool PieceEncoder::append(QByteArray &bytes, QStringView piece)
{
    const qsizetype start = bytes.size();
    if (!m_readBack) {
        // ASCII goes in as it is; one test per character tells it from the rest
        // and from the control characters, line breaks among them.
        const char16_t *chars = piece.utf16();
        const qsizetype size = piece.size();
        bytes.resize(start + size); // the buffer grows by more than asked
        char *out = bytes.data() + start;
        qsizetype i = 0;
        while (i < size && char16_t(chars[i] - 0x0e) < 0x80 - 0x0e) {
            out[i] = char(chars[i]);
            ++i;
        }
        if (i == size)
            return true;
        bytes.truncate(start);
    }
    if (piece.contains(u'\n') || piece.contains(u'\r'))
        return false;
    bytes.resize(start + m_encoder.requiredSpace(piece.size()));
    char *end = m_encoder.appendToBuffer(bytes.data() + start, piece);
    bool lost = m_encoder.hasError();
    bytes.truncate(end - bytes.constData());
    if (m_readBack && !lost) {
        const QByteArrayView encoded = QByteArrayView(bytes).sliced(start);
        m_decoded.resize(m_decoder.requiredSpace(encoded.size()));
        const QChar *decodedEnd = m_decoder.appendToBuffer(m_decoded.data(), encoded);
        lost = QStringView(m_decoded.constData(), decodedEnd) != piece;
    }
    if (lost) {
        // The encoder's error stays with it: a fresh one for what comes next.
        m_encoder = QStringEncoder(QStringConverter::System, QStringConverter::Flag::Stateless);
        bytes.truncate(start);
        return false;
    }
    return true;
}

Result write(const Folder &folder, const QByteArray &content)
{
    const QString problem = extensionProblem(folder.fileExt());
    if (!problem.isEmpty())
        return {Result::Failed, QString(), problem};
    const int first = firstFree(folder);
    if (first < 0)
        return {Result::AllNamesTaken, QString(), QString()};
    // The name a failure is reported under: the one the file would have taken.
    const QString firstName = path(folder.sessionDir(), first, folder.fileExt());

    // Written under a name no reader looks for, and given its session-file name
    // only once complete: a run ended part-way leaves no half batch behind that
    // name.
    PartFile part(folderOfPaths(folder.sessionDir()));
    QFile &file = part.file();
    if (!part.open())
        return {Result::Failed, firstName, file.errorString()};
    {
        const Platform::RemovedOnInterrupt removedOnInterrupt(file.fileName());
        errno = 0;
        if (file.write(content) != content.size() || !file.flush())
            return {Result::Failed, firstName, writeFailure(file, errno)};
        file.close();
        if (file.error() != QFileDevice::NoError)
            return {Result::Failed, firstName, file.errorString()};

        for (int number = first; number < maxFiles; ++number) {
            if (folder.taken(number))
                continue;
            const QString name = path(folder.sessionDir(), number, folder.fileExt());
            QString error;
            // A name taken since the listing (by another instance of the tool), or
            // held by a link, is passed over: neither is ever replaced.
            switch (Platform::renameWithoutReplacing(file.fileName(), name, &error)) {
            case Platform::Renamed::Done:
                part.keep();
                return {Result::Written, QFileInfo(name).absoluteFilePath(), QString()};
            case Platform::Renamed::NameTaken:
                continue;
            case Platform::Renamed::Failed:
                return {Result::Failed, name, error};
            }
        }
    }
    return {Result::AllNamesTaken, QString(), QString()};
}

Result writeFile(const QString &path, const QByteArray &content, bool mayReplace)
{
    const QFileInfo target(path);
    const bool there = target.exists() || target.isSymLink();
    if (there && (!mayReplace || target.isSymLink() || !target.isFile()))
        return {Result::AllNamesTaken, path, QString()};
    PartFile part(folderOfPaths(target.path()));
    QFile &file = part.file();
    if (!part.open())
        return {Result::Failed, path, file.errorString()};
    const Platform::RemovedOnInterrupt removedOnInterrupt(file.fileName());
    errno = 0;
    if (file.write(content) != content.size() || !file.flush())
        return {Result::Failed, path, writeFailure(file, errno)};
    file.close();
    if (file.error() != QFileDevice::NoError)
        return {Result::Failed, path, file.errorString()};
    // The old one goes only once the new one is complete.
    if (there && !QFile::remove(path))
        return {Result::Failed, path, QStringLiteral("the old file could not be removed")};
    QString error;
    switch (Platform::renameWithoutReplacing(file.fileName(), path, &error)) {
    case Platform::Renamed::Done:
        part.keep();
        return {Result::Written, target.absoluteFilePath(), QString()};
    case Platform::Renamed::NameTaken:
        return {Result::AllNamesTaken, path, QString()};
    case Platform::Renamed::Failed:
        break;
    }
    return {Result::Failed, path, error};
}

Result write(const QString &sessionDir, const QString &fileExt, const QByteArray &content)
{
    return write(Folder(sessionDir, fileExt), content);
}

} // namespace SessionFile
