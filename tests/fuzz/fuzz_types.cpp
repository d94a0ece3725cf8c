// Feeds arbitrary patterns and names to type detection: it must never crash or
// hang, it answers a declared type or "Automatic", and where a key is matched as
// wildcards it answers as the expression engine does.
//
// Input: a flags byte, then patterns one a line up to a NUL byte, then names one
// a line. Flag bit 0 takes the patterns as the settings write them ("*.png"),
// else as expressions; bit 1 reads the names as UTF-16 (so that unpaired
// surrogates come in too).
#include "FuzzNames.h"
#include "settings/FileTypeDetector.h"
#include "settings/Settings.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const bool globs = data[0] & 1;
    const bool utf16 = data[0] & 2;
    const qsizetype end = input.indexOf('\0');
    if (end < 0)
        return 0;
    QMap<QString, QString> table;
    const QList<QByteArray> patterns = input.left(end).split('\n');
    for (qsizetype i = 0; i < patterns.size() && i < 16; ++i) {
        const QString pattern = QString::fromUtf8(patterns.at(i));
        table.insert(globs ? patternToRegularExpression(pattern) : pattern,
                     QStringLiteral("T%1").arg(i));
    }
    const FileTypeDetector detector(table);
    const QList<QByteArray> names = input.mid(end + 1).split('\n');
    for (qsizetype n = 0; n < names.size() && n < 16; ++n) {
        const QString name = nameFrom(names.at(n), utf16);
        const QString type = detector.detect(name);
        if (type != QLatin1String("Automatic") && !table.values().contains(type))
            __builtin_trap();
        // One key at a time against the engine, where the detector matches it itself.
        if (name.contains(QLatin1Char('/')) || !QStringView(name).isValidUtf16() ||
            name.size() > 200)
            continue;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (FileTypeDetector::plainText(it.key()) || !FileTypeDetector::wildcards(it.key()))
                continue;
            const QRegularExpression engine(
                QStringLiteral("(*LIMIT_MATCH=%1)").arg(FileTypeDetector::matchStepLimit) +
                    it.key(),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch match = engine.match(name);
            if (!match.isValid() || it.key() == QLatin1String(".*") ||
                it.key() == QLatin1String(".*\\..*"))
                continue;
            const FileTypeDetector alone(QMap<QString, QString>{{it.key(), QStringLiteral("T")}});
            if ((alone.detect(name) == QLatin1String("T")) != match.hasMatch())
                __builtin_trap();
        }
    }
    return 0;
}
