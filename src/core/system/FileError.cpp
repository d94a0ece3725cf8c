#include "FileError.h"

#include "system/Reason.h"
#include "system/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

QString writeFailure(const QFileDevice &file, int systemError)
{
    const QString reported = file.errorString();
    if (systemError == 0 || reported != QFile().errorString())
        return reported;
    return qt_error_string(systemError);
}

WholeFileSave saveWholeFile(const QString &path, const QByteArray &content)
{
    WholeFileSave result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    // Flush before commit: this Qt's commit() does not notice a failed final flush
    // and would put a truncated file in place of the old one.
    errno = 0;
    if (file.write(content) != content.size() || !file.flush()) {
        result.error = writeFailure(file, errno);
        file.cancelWriting();
        return result;
    }
    result.saved = file.commit();
    if (!result.saved) {
        result.error = file.errorString();
        result.mayPass = true;
    }
    return result;
}

QString lockFailure(const QString &path, bool held, int waitedMs)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (held) {
        return QStringLiteral("another Dropvane has held the lock file %1 for more than %2 s; if "
                              "none is running, remove that file")
            .arg(shown, QString::number(waitedMs / 1000.0));
    }
    const QString inTheWay = UserFile::lockInTheWay(path);
    if (!inTheWay.isEmpty())
        return inTheWay;
    QFile probe(path);
    QString reason = QStringLiteral("the system gave no reason");
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        reason = probe.errorString();
    else
        probe.remove();
    return QStringLiteral("cannot create the lock file %1: %2").arg(shown, reasonClause(reason));
}

QString cantWriteText(const QString &path, const QString &reason)
{
    return QStringLiteral("Can't write : %1\n%2").arg(path, reason);
}
