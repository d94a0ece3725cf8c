#include "IntakeNames.h"

#include "system/Platform.h"

#include "FileUri.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace {
const QString notValid =
    QStringLiteral("the name is not valid in the system's encoding of file names, so the "
                   "program would get another name");

QString escaped(uchar byte)
{
    return QStringLiteral("\\x%1").arg(
        QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}
} // namespace

QString invalidNameProblem()
{
    return notValid;
}

QString shownBytes(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    // Most names are text as they are: decoded in one go, they read the same.
    {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        const QString whole = decoder.decode(bytes);
        const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
        if (!decoder.hasError() && std::none_of(whole.cbegin(), whole.cend(), control))
            return whole;
    }
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The shortest run from here that decodes alone, as one character; a
        // byte that starts none is shown as itself.
        QString piece;
        qsizetype length = 1;
        for (; length <= 4 && i + length <= bytes.size(); ++length) {
            QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
            piece = decoder.decode(QByteArrayView(bytes).sliced(i, length));
            if (!decoder.hasError() && !piece.isEmpty())
                break;
            piece.clear();
        }
        if (piece.isEmpty()) {
            shown += escaped(uchar(bytes.at(i)));
            ++i;
            continue;
        }
        for (const QChar c : std::as_const(piece)) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                shown += escaped(uchar(c.unicode()));
            else
                shown += c;
        }
        i += length;
    }
    return shown;
}

QString shownText(const QString &text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::none_of(text.cbegin(), text.cend(), control))
        return text;
    QString shown;
    for (const QChar c : text)
        shown += control(c) ? escaped(uchar(c.unicode())) : QString(c);
    return shown;
}

IntakeName checkArgumentName(const QByteArray &argument)
{
    IntakeName name;
    name.path = QFile::decodeName(argument);
    name.shown = shownBytes(argument);
    if (QFile::encodeName(name.path) != argument)
        name.problem = notValid;
    return name;
}

IntakeName checkWindowArgument(IntakeName argument)
{
    if (argument.accepted() && isUriText(argument.path))
        return fileUriName(argument.path);
    if (argument.accepted() && argument.path.isEmpty()) {
        argument.shown = QStringLiteral("\"\"");
        argument.problem = QStringLiteral(
            "an empty argument names no file; it would stand for the current folder");
    }
    return argument;
}

IntakeName checkDroppedUrl(const QUrl &url)
{
    // As the source wrote it: escapes kept, so that bytes that are no UTF-8 show.
    return fileUriName(url.toString(QUrl::FullyEncoded));
}

QString refusedNamesReport(const QList<IntakeName> &refused)
{
    QStringList lines;
    for (const IntakeName &name : refused)
        lines.append(name.shown + QStringLiteral(": ") + name.problem + QLatin1Char('.'));
    return QStringLiteral("These files were not added:\n\n") + lines.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nRename them, or add them by dropping or browsing once they have "
                          "names the system can show.");
}

QList<IntakeName> commandLineFiles(int argc, char *argv[])
{
    const Platform::SystemArguments arguments = Platform::commandLineArguments(argc, argv);
    QList<IntakeName> names;
    for (const QByteArray &bytes : arguments.bytes)
        names.append(checkArgumentName(bytes));
    for (const QString &text : arguments.texts)
        names.append({text, text, QString()});
    return names;
}
