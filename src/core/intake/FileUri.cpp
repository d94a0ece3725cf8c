#include "FileUri.h"

#include <QStringDecoder>

namespace {

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":".
qsizetype schemeLength(const QString &text)
{
    if (text.isEmpty() || !(text.at(0).isLetter() && text.at(0).unicode() < 0x80))
        return -1;
    qsizetype i = 1;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool ascii = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!ascii)
            break;
    }
    return i < text.size() && text.at(i) == QLatin1Char(':') ? i : -1;
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The bytes that text with percent escapes stands for; false at a "%" that two
// hex digits do not follow. Characters beyond ASCII (an IRI) stand for their
// UTF-8.
bool percentDecoded(QStringView text, QByteArray *bytes)
{
    bytes->reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            if (c.unicode() < 0x80)
                bytes->append(char(c.unicode()));
            else
                bytes->append(text.sliced(i, 1).toUtf8());
            continue;
        }
        const int high = i + 2 < text.size() ? hexValue(text.at(i + 1).unicode()) : -1;
        const int low = i + 2 < text.size() ? hexValue(text.at(i + 2).unicode()) : -1;
        if (high < 0 || low < 0)
            return false;
        bytes->append(char(high * 16 + low));
        i += 2;
    }
    return true;
}

IntakeName refused(const QString &shown, const QString &problem)
{
    return {QString(), shown, problem};
}

} // namespace

bool isUriText(const QString &text)
{
    const qsizetype length = schemeLength(text);
    if (length < 2)
        return false;
    if (text.left(length).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return true;
    return QStringView(text).sliced(length + 1).startsWith(QLatin1String("//"));
}

IntakeName fileUriName(const QString &uri)
{
    const QString shownUri = shownText(uri);
    const qsizetype length = schemeLength(uri);
    const QString scheme = length > 0 ? uri.left(length).toLower() : QString();
    if (scheme != QLatin1String("file")) {
        return refused(shownUri, scheme.isEmpty()
                                     ? QStringLiteral("it is not a file URI")
                                     : QStringLiteral("only local files can be added, and a "
                                                      "\"%1:\" address names none")
                                           .arg(shownText(scheme)));
    }
    QStringView rest = QStringView(uri).sliced(length + 1);
    if (rest.contains(QLatin1Char('?')) || rest.contains(QLatin1Char('#'))) {
        return refused(shownUri, QStringLiteral("a file URI holding \"?\" or \"#\" names no "
                                                "file (in a name they are written %3F and %23)"));
    }
    QString host;
    if (rest.startsWith(QLatin1String("//"))) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        host = (slash < 0 ? rest : rest.first(slash)).toString();
        rest = slash < 0 ? QStringView() : rest.sliced(slash);
    }
    QByteArray hostBytes;
    const bool hostDecoded = percentDecoded(host, &hostBytes);
    const QString hostText = QString::fromUtf8(hostBytes);
    QByteArray bytes;
    if (!hostDecoded || !percentDecoded(rest, &bytes)) {
        return refused(shownUri, QStringLiteral("it is not a well-formed file URI (a \"%\" that "
                                                "two hex digits do not follow)"));
    }
    const QString shown =
        (host.isEmpty() ? QString() : QStringLiteral("//") + shownText(hostText)) +
        shownBytes(bytes, QStringConverter::Utf8);
    if (!hostText.isEmpty() && hostText.compare(QLatin1String("localhost"), Qt::CaseInsensitive)) {
        return refused(shown, QStringLiteral("it names a file on the machine \"%1\"; only local "
                                             "files can be added")
                                  .arg(shownText(hostText)));
    }
    if (!bytes.startsWith('/'))
        return refused(shownUri, QStringLiteral("a file URI needs an absolute path"));
    if (bytes.contains('\0'))
        return refused(shown, QStringLiteral("it holds a NUL byte, which no file name can hold"));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString path = decoder.decode(bytes);
    if (decoder.hasError()) {
        return refused(shown, invalidNameProblem());
    }
    // "file:///C:/data/a.txt" is the drive path "C:/data/a.txt".
    if (path.size() >= 3 && path.at(2) == QLatin1Char(':') && path.at(1).isLetter() &&
        path.at(1).unicode() < 0x80)
        path.remove(0, 1);
    return {path, shown, QString()};
}

IntakeName fileNameOrUri(const QString &text)
{
    if (isUriText(text))
        return fileUriName(text);
    return {text, shownText(text), QString()};
}
