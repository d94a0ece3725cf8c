#include "SessionFile.h"

#include "FileError.h"
#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>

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

// Any entry, a dangling symbolic link included.
bool isTaken(const QString &name)
{
    return Platform::entryModified(name).isValid();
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
    // Joined, not cleaned: the name is one component and stays in the folder.
    QString folder = QDir::fromNativeSeparators(sessionDir);
    while (folder.endsWith(QLatin1String("//")))
        folder.chop(1);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("tmpSesFile%1.").arg(number, 4, 10, QLatin1Char('0')) + fileExt;
}

void clearOld(const QString &sessionDir, const QString &fileExt, const QDateTime &now)
{
    if (!extensionProblem(fileExt).isEmpty())
        return;
    QLockFile lock(clearingLockPath(sessionDir));
    // Without the lock nothing is cleared: the names stay taken and the new file
    // takes the next free one.
    if (!lock.tryLock(clearingLockTimeoutMs))
        return;
    const qint64 oldAfter = std::chrono::seconds(clearedAfter).count();
    for (int number = 0; number < maxFiles; ++number) {
        const QString name = path(sessionDir, number, fileExt);
        const QDateTime modified = Platform::entryModified(name);
        // A time in the future (a clock set back) counts as young.
        if (modified.isValid() && modified.secsTo(now) > oldAfter)
            QFile::remove(name); // a link itself, not its target; never a folder
    }
}

int firstFree(const QString &sessionDir, const QString &fileExt)
{
    if (!extensionProblem(fileExt).isEmpty())
        return -1;
    for (int number = 0; number < maxFiles; ++number) {
        if (!isTaken(path(sessionDir, number, fileExt)))
            return number;
    }
    return -1;
}

int firstFreeAfterClearing(const QString &sessionDir, const QString &fileExt, const QDateTime &now)
{
    if (!extensionProblem(fileExt).isEmpty())
        return -1;
    // Clearing removes entries from the folder: only where it may write there.
    const QFileInfo folder(sessionDir);
    const bool clearable = !folder.exists() || folder.isWritable();
    const qint64 oldAfter = std::chrono::seconds(clearedAfter).count();
    for (int number = 0; number < maxFiles; ++number) {
        const QString name = path(sessionDir, number, fileExt);
        if (!isTaken(name))
            return number;
        const QFileInfo entry(name);
        const QDateTime modified = Platform::entryModified(name);
        const bool folderThere = entry.isDir() && !entry.isSymLink();
        if (clearable && !folderThere && modified.isValid() && modified.secsTo(now) > oldAfter)
            return number;
    }
    return -1;
}

Content content(const QStringList &lines)
{
    // Stateless: a high surrogate at the end of a line is an error, not half of a
    // pair that the next line completes.
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QString decoded; // reused from line to line
    Content result;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
            return {QByteArray(), i, QStringLiteral("it holds a line break")};
        }
        const qsizetype start = result.bytes.size();
        result.bytes += encoder.encode(line);
        // Windows' code pages put "?" or a look-alike in place of a character they
        // lack and report nothing: only reading the bytes back shows it.
        const QByteArrayView encoded = QByteArrayView(result.bytes).sliced(start);
        decoded.resize(decoder.requiredSpace(encoded.size()));
        const QChar *decodedEnd = decoder.appendToBuffer(decoded.data(), encoded);
        if (encoder.hasError() || QStringView(decoded.constData(), decodedEnd) != line) {
            return {
                QByteArray(), i,
                QStringLiteral("it holds characters that the system encoding cannot represent")};
        }
        result.bytes += '\n';
    }
    return result;
}

Result write(const QString &sessionDir, const QString &fileExt, const QByteArray &content)
{
    const QString problem = extensionProblem(fileExt);
    if (!problem.isEmpty())
        return {Result::Failed, QString(), problem};
    for (int number = firstFree(sessionDir, fileExt); number >= 0 && number < maxFiles; ++number) {
        const QString name = path(sessionDir, number, fileExt);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Taken since we looked (by another instance of the tool), or held by
            // a link, which is never followed.
            if (isTaken(name))
                continue;
            return {Result::Failed, name, file.errorString()};
        }
        errno = 0;
        if (file.write(content) != content.size() || !file.flush()) {
            const QString error = writeFailure(file, errno);
            file.close();
            file.remove();
            return {Result::Failed, name, error};
        }
        file.close();
        if (file.error() != QFileDevice::NoError) {
            const QString error = file.errorString();
            file.remove();
            return {Result::Failed, name, error};
        }
        return {Result::Written, QFileInfo(name).absoluteFilePath(), QString()};
    }
    return {Result::AllNamesTaken, QString(), QString()};
}

} // namespace SessionFile
