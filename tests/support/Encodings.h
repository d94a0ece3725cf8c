#pragma once

// Documents as other programs save them: in Latin-1, or in UTF-16 with a
// byte-order mark, from text written in UTF-8.

#include <QByteArray>
#include <QString>
#include <QSysInfo>

inline QByteArray inLatin1(const QByteArray &utf8)
{
    return QString::fromUtf8(utf8).toLatin1();
}

inline QByteArray inUtf16(const QByteArray &utf8, QSysInfo::Endian order = QSysInfo::LittleEndian)
{
    const QString text = QChar(QChar::ByteOrderMark) + QString::fromUtf8(utf8);
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += order == QSysInfo::LittleEndian ? low : high;
        bytes += order == QSysInfo::LittleEndian ? high : low;
    }
    return bytes;
}
