#include "SeriesManifest.h"

#include "settings/SettingsFormat.h"

#include <QFile>
#include <QFileInfo>

using namespace SettingsFormat;

namespace {
// The first line of each file this tool writes: how one it wrote is told from
// one it did not. (VisIt's list has no room for a remark.)
const QByteArray seriesMark = "{\n  \"file-series-version\" : \"1.0\",\n"
                              "  \"generator\" : \"Dropvane\",\n";
const QByteArray pvdMark = "<?xml version=\"1.0\"?>\n<!-- Written by Dropvane -->\n";

QString nameIn(const QString &path, const QString &folder)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (!folder.isEmpty() && slash >= 0 && path.left(slash) == folder)
        return path.mid(slash + 1);
    return path;
}

bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f;
    });
}

QString jsonString(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c.unicode() < 0x20) {
            quoted += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

QString xmlAttribute(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\t':
            escaped += QLatin1String("&#9;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString timeOf(const BatchFile &file, int index)
{
    return file.step.isEmpty() ? QString::number(index) : file.step;
}

// Files of one step share a time; the parts of a step follow each other.
int partsPerStep(const QList<BatchFile> &files)
{
    if (files.isEmpty() || files.first().part.isEmpty())
        return 1;
    int parts = 1;
    while (parts < files.size() && files.at(parts).step == files.first().step)
        ++parts;
    return parts;
}
} // namespace

namespace SeriesManifest {

bool known(const QString &format)
{
    return manifestFormats.contains(format);
}

QString extension(const QString &format, const QList<BatchFile> &files)
{
    if (format != seriesManifest)
        return format;
    const QString name = files.isEmpty() ? QString() : QFileInfo(files.first().path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1) + QStringLiteral(".series") : seriesManifest;
}

QString besideData(const QString &format, const QList<BatchFile> &files)
{
    if (files.isEmpty())
        return QString();
    const QFileInfo first(files.first().path);
    QString base = first.fileName();
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot > 0)
        base.truncate(dot);
    // The step's digits and what joins them to the name go ("res_0001" is "res").
    while (!base.isEmpty() && (base.back().isDigit() || base.back() == u'_' ||
                               base.back() == u'-' || base.back() == u'.'))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("series");
    return first.path() + u'/' + base + u'.' + extension(format, files);
}

Text text(const QString &format, const QList<BatchFile> &files, const QString &folder)
{
    Text result;
    QString out;
    if (format == seriesManifest) {
        out = QString::fromUtf8(seriesMark) + QStringLiteral("  \"files\" : [\n");
        for (int i = 0; i < files.size(); ++i) {
            out += QStringLiteral("    { \"name\" : %1, \"time\" : %2 }%3\n")
                       .arg(jsonString(nameIn(files.at(i).path, folder)), timeOf(files.at(i), i),
                            i + 1 < files.size() ? QStringLiteral(",") : QString());
        }
        out += QStringLiteral("  ]\n}\n");
        result.bytes = out.toUtf8();
        return result;
    }
    if (format == pvdManifest) {
        out = QString::fromUtf8(pvdMark) +
              QStringLiteral("<VTKFile type=\"Collection\" version=\"0.1\">\n  <Collection>\n");
        for (int i = 0; i < files.size(); ++i) {
            const BatchFile &file = files.at(i);
            const QString name = nameIn(file.path, folder);
            if (hasControl(name)) {
                result.problem = QStringLiteral("its name holds a control character, which an XML "
                                                "file cannot carry");
                result.file = i;
                return result;
            }
            out += QStringLiteral("    <DataSet timestep=\"%1\" part=\"%2\" file=\"%3\"/>\n")
                       .arg(timeOf(file, i), file.part.isEmpty() ? QStringLiteral("0") : file.part,
                            xmlAttribute(name));
        }
        out += QStringLiteral("  </Collection>\n</VTKFile>\n");
        result.bytes = out.toUtf8();
        return result;
    }
    // VisIt's list: one name a line, the number of parts of a step first.
    const int parts = partsPerStep(files);
    if (parts > 1)
        result.bytes += "!NBLOCKS " + QByteArray::number(parts) + '\n';
    for (int i = 0; i < files.size(); ++i) {
        const QString name = nameIn(files.at(i).path, folder);
        const QByteArray encoded = QFile::encodeName(name);
        if (name.contains(u'\n') || name.contains(u'\r') || QFile::decodeName(encoded) != name) {
            result.bytes.clear();
            result.problem =
                name.contains(u'\n') || name.contains(u'\r')
                    ? QStringLiteral("its name holds a line break, which would split it in two "
                                     "names")
                    : QStringLiteral("its name holds characters that the system encoding cannot "
                                     "represent");
            result.file = i;
            return result;
        }
        result.bytes += encoded + '\n';
    }
    return result;
}

bool writtenHere(const QString &path, const QString &format)
{
    const QByteArray &mark = format == seriesManifest ? seriesMark
                             : format == pvdManifest  ? pvdMark
                                                      : QByteArray();
    const QFileInfo info(path);
    if (mark.isEmpty() || info.isSymLink() || !info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(mark.size()) == mark;
}

} // namespace SeriesManifest
