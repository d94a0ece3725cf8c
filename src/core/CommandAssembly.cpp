#include "CommandAssembly.h"

namespace {
// A run of an expanded line: template text, in which placeholders are still
// replaced, or data brought in by a replacement, which is never looked at again.
struct Piece
{
    QString text;
    bool data;
};

void substitute(QList<Piece> &pieces, const QString &placeholder, const QString &value)
{
    QList<Piece> result;
    for (const Piece &piece : pieces) {
        if (piece.data || !piece.text.contains(placeholder)) {
            result.append(piece);
            continue;
        }
        const QStringList parts = piece.text.split(placeholder);
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                result.append({value, true});
            if (!parts.at(i).isEmpty())
                result.append({parts.at(i), false});
        }
    }
    pieces = result;
}
} // namespace

QString expandTemplate(const QString &line, const QString &interfaceText, const QString &filePath,
                       const QString &folderPath, const QString &number)
{
    QString withInterface = line;
    withInterface.replace(QLatin1String("~int~"), interfaceText);
    QList<Piece> pieces{{withInterface, false}};
    substitute(pieces, QStringLiteral("~file~"), filePath);
    substitute(pieces, QStringLiteral("~dir~"), folderPath);
    substitute(pieces, QStringLiteral("~num~"), number);
    QString expanded;
    for (const Piece &piece : pieces)
        expanded += piece.text;
    return expanded;
}

bool categoryAllows(const QString &tag, const FileSnapshot &file)
{
    if (tag.contains(QLatin1String("dis")))
        return file.dis;
    if (tag.contains(QLatin1String("fun")))
        return file.fun;
    if (tag.contains(QLatin1String("vec")))
        return file.vec;
    if (tag.contains(QLatin1String("ten")))
        return file.ten;
    return true;
}

QStringList assembleCommandLines(const ExecutableProfile &profile, const QList<FileSnapshot> &files,
                                 QList<int> *sources)
{
    QStringList lines;
    for (int i = 0; i < files.size(); ++i) {
        const FileSnapshot &file = files.at(i);
        if (!file.include)
            continue;
        const auto templates = profile.typeCommands.constFind(file.typeName);
        if (templates == profile.typeCommands.cend())
            continue;
        const QString interfaceText = profile.interfaces.value(file.typeName);
        const QString number = QString::number(i);
        for (auto it = templates->cbegin(); it != templates->cend(); ++it) {
            if (!categoryAllows(it.key(), file))
                continue;
            lines.append(
                expandTemplate(it.value(), interfaceText, file.filePath, file.folderPath, number));
            if (sources)
                sources->append(i);
        }
    }
    return lines;
}
