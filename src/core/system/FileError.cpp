#include "FileError.h"

#include <QFile>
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
