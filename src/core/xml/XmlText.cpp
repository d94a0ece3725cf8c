#include "XmlText.h"

#include <QRegularExpression>
#include <QStringConverter>

#include <optional>

namespace {

// windows-1252 at 0x80..0x9F; the five bytes it leaves undefined keep their
// Latin-1 (C1) meaning, as in the web's and Windows' own decoders.
const char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray &data)
{
    QString text(data.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : data) {
        const auto value = uchar(byte);
        *out++ =
            QChar(value >= 0x80 && value < 0xA0 ? windows1252High[value - 0x80] : char16_t(value));
    }
    return text;
}

bool isWindows1252Name(const QString &name)
{
    static const QRegularExpression names(QStringLiteral("^(windows-1252|cp-?1252|x-cp1252)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return names.match(name).hasMatch();
}

// The encoding named in the XML declaration at the start of bytes read as ASCII,
// or empty text when there is none.
QString declaredEncoding(const QByteArray &data)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?\bencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)"));
    // A declaration is short; a longer head is no declaration worth reading.
    const qsizetype end = data.indexOf('>');
    const QString head = QString::fromLatin1(data.left(end < 0 ? 512 : qMin(end + 1, 1024)));
    return declaration.match(head).captured(2);
}

// Decodes up to the first fault. A decoder replaces a bad byte and goes on; the
// text after it would name other files or profiles than the file does, so the
// reading stops there, as it does at any other fault in the document.
DecodedXml decodeUpToFault(const QByteArray &data, const QString &name)
{
    DecodedXml decoded;
    decoded.encoding = name;
    QStringDecoder whole(name.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    decoded.text = whole.decode(data);
    if (!whole.hasError())
        return decoded;

    decoded.complete = false;
    decoded.text.clear();
    QStringDecoder stepwise(name.toLatin1().constData());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QString piece = stepwise.decode(QByteArrayView(data).sliced(i, 1));
        if (stepwise.hasError())
            break;
        decoded.text += piece;
    }
    return decoded;
}

} // namespace

// How the bytes of a file become text:
// 1. A byte-order mark (UTF-8, UTF-16, UTF-32), or the first "<" written as
//    UTF-16 or UTF-32, decides the encoding; a declaration cannot overrule it.
// 2. Otherwise the encoding the XML declaration names, if this Qt knows it
//    (windows-1252 always). A declared UTF-16 or UTF-32 that the bytes plainly
//    are not, and a name no decoder knows, are passed over.
// 3. Otherwise UTF-8 when the bytes are valid UTF-8, and windows-1252 when they
//    are not: older versions of the tool wrote the store in the local 8-bit code
//    page without a declaration, and Windows editors save "ANSI" files that way.
//    windows-1252 reads Latin-1 text alike and adds the typographic characters.
// In the encodings of steps 1 and 2 a byte sequence that is not valid ends the
// text: what came before it is kept, as with any other fault in the document.
DecodedXml decodeXmlDocument(const QByteArray &data)
{
    // Without a byte-order mark, plain "<" gives no answer here.
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(data, char16_t('<'));
    if (marked) {
        return decodeUpToFault(data,
                               QString::fromLatin1(QStringConverter::nameForEncoding(*marked)));
    }

    DecodedXml decoded;
    const QString declared = declaredEncoding(data);
    if (isWindows1252Name(declared)) {
        decoded.encoding = QStringLiteral("windows-1252");
        decoded.text = decodeWindows1252(data);
        return decoded;
    }
    const bool wideDeclared = declared.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive) ||
                              declared.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive) ||
                              declared.startsWith(QLatin1String("UCS"), Qt::CaseInsensitive);
    if (!declared.isEmpty() && !wideDeclared &&
        QStringDecoder(declared.toLatin1().constData()).isValid()) {
        return decodeUpToFault(data, declared);
    }

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    decoded.text = utf8.decode(data);
    if (!utf8.hasError()) {
        decoded.encoding = QStringLiteral("UTF-8");
    } else {
        decoded.encoding = QStringLiteral("windows-1252");
        decoded.text = decodeWindows1252(data);
    }
    return decoded;
}

bool isXmlText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20) {
            if (c != 0x9 && c != 0xA && c != 0xD)
                return false;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}
