#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>

// A file name from fuzzer bytes: UTF-8, or UTF-16 code units as they come (lone
// surrogates included), so that names no file system would give are tried too.
inline QString nameFrom(const QByteArray &bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes);
    QString name(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(name.data(), bytes.constData(), size_t(name.size()) * 2);
    return name;
}
