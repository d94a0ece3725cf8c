#include "FileError.h"

#include <QFile>

QString writeFailure(const QFileDevice &file, int systemError)
{
    const QString reported = file.errorString();
    if (systemError == 0 || reported != QFile().errorString())
        return reported;
    return qt_error_string(systemError);
}
