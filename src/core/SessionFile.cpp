#include "SessionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace SessionFile {

QString path(const QString &sessionDir, int number, const QString &fileExt)
{
    return QDir::cleanPath(sessionDir +
                           QStringLiteral("/tmpSesFile%1.").arg(number, 4, 10, QLatin1Char('0')) +
                           fileExt);
}

void clearOld(const QString &sessionDir, const QString &fileExt)
{
    for (int number = 0; number < maxFiles; ++number) {
        const QString name = path(sessionDir, number, fileExt);
        if (QFile::exists(name))
            QFile::remove(name);
    }
}

int firstFree(const QString &sessionDir, const QString &fileExt)
{
    for (int number = 0; number < maxFiles; ++number) {
        if (!QFile::exists(path(sessionDir, number, fileExt)))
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
    for (int number = firstFree(sessionDir, fileExt); number >= 0 && number < maxFiles; ++number) {
        const QString name = path(sessionDir, number, fileExt);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Taken since we looked: by another instance of the tool.
            if (QFile::exists(name))
                continue;
            return {Result::Failed, name, file.errorString()};
        }
        if (file.write(content) != content.size() || !file.flush()) {
            const QString error = file.errorString();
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
