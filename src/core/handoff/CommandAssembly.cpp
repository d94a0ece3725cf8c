#include "CommandAssembly.h"

#include "handoff/SessionFile.h"
#include "settings/SettingsFormat.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {
// A template taken apart once: runs of text, and the places where the file's
// values go. Text that a value brings in is never looked at for placeholders.
enum class Slot { Text, File, Dir, Number, First, Last, Start, End, Count, Pattern };
struct Part
{
    Slot slot;
    QString text;        // for Slot::Text
    bool quoted = false; // for a value: the template has it between double quotes
};
using CompiledTemplate = QList<Part>;

void split(CompiledTemplate &parts, const QString &placeholder, Slot slot)
{
    CompiledTemplate result;
    for (const Part &part : std::as_const(parts)) {
        if (part.slot != Slot::Text || !part.text.contains(placeholder)) {
            result.append(part);
            continue;
        }
        const QStringList pieces = part.text.split(placeholder);
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                result.append({slot, QString()});
            if (!pieces.at(i).isEmpty())
                result.append({Slot::Text, pieces.at(i)});
        }
    }
    parts = result;
}

// "~int~" goes in as text first, so placeholders in the interface text count;
// then "~file~", "~dir~" and "~num~", in this order.
CompiledTemplate compile(const QString &line, const QString &interfaceText)
{
    QString withInterface = line;
    withInterface.replace(SettingsFormat::interfacePlaceholder, interfaceText);
    CompiledTemplate parts{{Slot::Text, withInterface}};
    split(parts, SettingsFormat::filePlaceholder, Slot::File);
    split(parts, SettingsFormat::folderPlaceholder, Slot::Dir);
    split(parts, SettingsFormat::numberPlaceholder, Slot::Number);
    split(parts, SettingsFormat::firstPlaceholder, Slot::First);
    split(parts, SettingsFormat::lastPlaceholder, Slot::Last);
    split(parts, SettingsFormat::startPlaceholder, Slot::Start);
    split(parts, SettingsFormat::endPlaceholder, Slot::End);
    split(parts, SettingsFormat::countPlaceholder, Slot::Count);
    split(parts, SettingsFormat::patternPlaceholder, Slot::Pattern);
    // A value after an odd number of the template's double quotes is inside one
    // quoted text.
    bool inQuotes = false;
    for (Part &part : parts) {
        if (part.slot == Slot::Text)
            inQuotes ^= part.text.count(QLatin1Char('"')) % 2 == 1;
        else
            part.quoted = inQuotes;
    }
    return parts;
}

bool hasSeriesSlot(const CompiledTemplate &parts)
{
    return std::any_of(parts.cbegin(), parts.cend(), [](const Part &part) {
        return part.slot != Slot::Text && part.slot != Slot::File && part.slot != Slot::Dir &&
               part.slot != Slot::Number;
    });
}

// What the slots of a line stand for.
struct LineValues
{
    const QString &filePath;
    const QString &folderPath;
    const QString &number;
    const SeriesValues *series; // only for templates with series slots
};

const QString &valueOf(Slot slot, const LineValues &values, const QString &count)
{
    switch (slot) {
    case Slot::File:
        return values.filePath;
    case Slot::Dir:
        return values.folderPath;
    case Slot::Number:
        return values.number;
    case Slot::First:
        return values.series->first;
    case Slot::Last:
        return values.series->last;
    case Slot::Start:
        return values.series->start;
    case Slot::End:
        return values.series->end;
    case Slot::Count:
        return count;
    case Slot::Pattern:
        return values.series->pattern;
    case Slot::Text:
        break;
    }
    return values.filePath; // not reached: text parts carry their own
}

QString render(const CompiledTemplate &parts, const LineValues &values)
{
    const QString count = values.series ? QString::number(values.series->count) : QString();
    qsizetype length = 0;
    for (const Part &part : parts)
        length +=
            part.slot == Slot::Text ? part.text.size() : valueOf(part.slot, values, count).size();
    QString line;
    line.reserve(length);
    for (const Part &part : parts)
        line += part.slot == Slot::Text ? part.text : valueOf(part.slot, values, count);
    return line;
}
} // namespace

namespace {
// The switch that governs a tag: the first keyword it contains decides alone.
enum class Category { None, Dis, Fun, Vec, Ten };

Category categoryOf(const QString &tag)
{
    if (tag.contains(SettingsFormat::disKeyword))
        return Category::Dis;
    if (tag.contains(SettingsFormat::funKeyword))
        return Category::Fun;
    if (tag.contains(SettingsFormat::vecKeyword))
        return Category::Vec;
    if (tag.contains(SettingsFormat::tenKeyword))
        return Category::Ten;
    return Category::None;
}

bool allows(Category category, const FileSnapshot &file)
{
    switch (category) {
    case Category::Dis:
        return file.dis;
    case Category::Fun:
        return file.fun;
    case Category::Vec:
        return file.vec;
    case Category::Ten:
        return file.ten;
    case Category::None:
        break;
    }
    return true;
}

struct TypeTemplate
{
    Category category;
    CompiledTemplate parts;
    bool wholeSeries; // one line for a series row
};

// Each type's templates, taken apart once, not once per file.
class CompiledTypes
{
public:
    explicit CompiledTypes(const ExecutableProfile &profile) : m_profile(profile) {}
    const QList<TypeTemplate> &of(const QString &typeName)
    {
        auto type = m_compiled.find(typeName);
        if (type == m_compiled.end()) {
            QList<TypeTemplate> templates;
            const QString interfaceText = m_profile.interfaces.value(typeName);
            const QMap<QString, QString> lineOf = m_profile.typeCommands.value(typeName);
            for (auto it = lineOf.cbegin(); it != lineOf.cend(); ++it) {
                CompiledTemplate parts = compile(it.value(), interfaceText);
                const bool wholeSeries = hasSeriesSlot(parts);
                templates.append({categoryOf(it.key()), std::move(parts), wholeSeries});
            }
            type = m_compiled.insert(typeName, templates);
        }
        return *type;
    }

private:
    const ExecutableProfile &m_profile;
    QHash<QString, QList<TypeTemplate>> m_compiled;
};
} // namespace

namespace {
// Every line of the batch in order, as the row it comes from, its template and
// the values of its slots.
template <typename Visit>
void forEachLine(const ExecutableProfile &profile, const QList<FileSnapshot> &files, Visit visit)
{
    CompiledTypes compiled(profile);
    // Rows are numbered by the files before them, excluded ones too.
    int nextNumber = 0;
    for (int i = 0; i < files.size(); ++i) {
        const FileSnapshot &file = files.at(i);
        const int firstNumber = nextNumber;
        nextNumber += file.fileCount();
        if (!file.include)
            continue;
        const QList<TypeTemplate> &type = compiled.of(file.typeName);
        // A single file's series values are worked out only for a template that asks.
        std::optional<SeriesValues> series;
        if (file.series) {
            series = seriesValues(*file.series);
        } else if (std::any_of(type.cbegin(), type.cend(),
                               [](const TypeTemplate &line) { return line.wholeSeries; })) {
            series = seriesValues(findNumberedSeries({file.filePath}).constFirst());
        }
        const int members = file.fileCount();
        for (int member = 0; member < members; ++member) {
            const QString number = QString::number(firstNumber + member);
            const QString memberPath =
                file.series && member > 0 ? file.series->path(member) : file.filePath;
            for (const TypeTemplate &line : type) {
                if (!allows(line.category, file) || (line.wholeSeries && member > 0))
                    continue;
                const LineValues values{memberPath, file.folderPath, number,
                                        series ? &*series : nullptr};
                if (!visit(i, line.parts, values))
                    return;
            }
        }
    }
}
} // namespace

QStringList assembleCommandLines(const ExecutableProfile &profile, const QList<FileSnapshot> &files,
                                 QList<int> *sources)
{
    QStringList lines;
    forEachLine(profile, files,
                [&](int file, const CompiledTemplate &parts, const LineValues &values) {
                    lines.append(render(parts, values));
                    if (sources)
                        sources->append(file);
                    return true;
                });
    return lines;
}

CommandBytes assembleCommandBytes(const ExecutableProfile &profile,
                                  const QList<FileSnapshot> &files)
{
    CommandBytes result;
    SessionFile::PieceEncoder encoder;
    bool complete = true;
    forEachLine(profile, files, [&](int, const CompiledTemplate &parts, const LineValues &values) {
        const QString count = values.series ? QString::number(values.series->count) : QString();
        for (const Part &part : parts) {
            const QString &piece =
                part.slot == Slot::Text ? part.text : valueOf(part.slot, values, count);
            if (!encoder.append(result.bytes, piece)) {
                complete = false;
                return false;
            }
        }
        result.bytes += '\n';
        ++result.lineCount;
        return true;
    });
    if (!complete)
        return CommandBytes();
    result.complete = true;
    return result;
}

QuotingProblem quotingProblem(const ExecutableProfile &profile, const QList<FileSnapshot> &files)
{
    CompiledTypes compiled(profile);
    const QChar quote = QLatin1Char('"');
    for (int i = 0; i < files.size(); ++i) {
        const FileSnapshot &file = files.at(i);
        // Only the names hold the quote character, in the few files that do.
        if (!file.include || (!file.filePath.contains(quote) && !file.folderPath.contains(quote)))
            continue;
        for (const TypeTemplate &line : compiled.of(file.typeName)) {
            if (!allows(line.category, file))
                continue;
            for (const Part &part : line.parts) {
                if (!part.quoted)
                    continue;
                // A series' first and last names and its pattern are the file's
                // name but for the number.
                const bool name = part.slot == Slot::File || part.slot == Slot::First ||
                                  part.slot == Slot::Last || part.slot == Slot::Pattern;
                if (name && file.filePath.contains(quote))
                    return {i, QStringLiteral("its name holds \", the quote character its command "
                                              "template puts around it")};
                if (part.slot == Slot::Dir && file.folderPath.contains(quote))
                    return {i, QStringLiteral("its folder's path holds \", the quote character "
                                              "its command template puts around it")};
            }
        }
    }
    return {};
}

bool profileHasCommandsFor(const ExecutableProfile &profile, const QString &typeName)
{
    return !profile.typeCommands.value(typeName).isEmpty();
}
