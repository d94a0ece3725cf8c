/*
 * Turns the rows of a file list into finished command lines by filling the text templates a
 * profile holds for each file type. A template is first cut into parts, fixed text and slots, and
 * filling it only joins those parts with one file's values. assembleCommandLines drives this: it
 * numbers the rows, compiles a type's templates when the first included row of that type comes up,
 * and renders them for each member of the row. The compiled templates last for one call, so
 * nothing carries over to the next.
 */
#include "CommandAssembly.h"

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
    QString text; // for Slot::Text
};
using CompiledTemplate = QList<Part>;

// Cuts text parts at the placeholder and passes slots already found through untouched, so the
// calls can follow one another on the same list. From "a~file~b~num~" the call for File makes "a",
// File, "b~num~", and the later call for Number turns the last part into "b", Number.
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
            // The pieces have one placeholder between each two, so a slot goes before every piece
            // but the first. Text that is just the placeholder splits into two empty pieces and
            // leaves only the slot.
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
    return parts;
}

// Tests by exclusion: a value added to Slot counts as a series slot until it is listed here.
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

// Returns a reference to avoid a copy, so the result lasts only as long as the values and the
// caller's count. First, Last, Start, End and Pattern read through values.series, which must not
// be null when a template holds one of them.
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
    // The lengths are added up first, so the line gets its room once instead of growing part by
    // part.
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

// A keyword counts anywhere in the tag, and in its exact case: "often" holds "ten" and so depends
// on that switch.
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
} // namespace

QStringList assembleCommandLines(const ExecutableProfile &profile, const QList<FileSnapshot> &files,
                                 QList<int> *sources)
{
    // Each type's templates are taken apart once, not once per file.
    QHash<QString, QList<TypeTemplate>> compiled;
    QStringList lines;
    // Rows are numbered by the files before them, excluded ones too.
    int nextNumber = 0;
    for (int i = 0; i < files.size(); ++i) {
        const FileSnapshot &file = files.at(i);
        // Rows of one, three and one files start at 0, 1 and 4, whether or not the middle row is
        // included.
        const int firstNumber = nextNumber;
        nextNumber += file.fileCount();
        if (!file.include)
            continue;
        auto type = compiled.find(file.typeName);
        if (type == compiled.end()) {
            QList<TypeTemplate> templates;
            const QString interfaceText = profile.interfaces.value(file.typeName);
            // A named copy, so that both iterators below belong to the same map. QMap walks its
            // keys in ascending order, which gives the lines their tag order.
            const QMap<QString, QString> lineOf = profile.typeCommands.value(file.typeName);
            for (auto it = lineOf.cbegin(); it != lineOf.cend(); ++it) {
                CompiledTemplate parts = compile(it.value(), interfaceText);
                // Must be asked before parts is moved from in the next statement.
                const bool wholeSeries = hasSeriesSlot(parts);
                templates.append({categoryOf(it.key()), std::move(parts), wholeSeries});
            }
            // A type without commands is stored too, with an empty list, so its rows add no line
            // and it is not looked up in the profile again. The iterator serves this row only,
            // since a later insert may rehash the table.
            type = compiled.insert(file.typeName, templates);
        }
        // A single file's series values are worked out only for a template that asks.
        std::optional<SeriesValues> series;
        if (file.series) {
            series = seriesValues(*file.series);
        } else if (std::any_of(type->cbegin(), type->cend(),
                               [](const TypeTemplate &line) { return line.wholeSeries; })) {
            series = seriesValues(findNumberedSeries({file.filePath}).constFirst());
        }
        const int members = file.fileCount();
        // For a row of three files starting at 4, a plain template gives lines numbered 4, 5 and
        // 6, while a series template gives one line numbered 4, placed among the first member's
        // lines.
        for (int member = 0; member < members; ++member) {
            const QString number = QString::number(firstNumber + member);
            const QString memberPath =
                file.series && member > 0 ? file.series->path(member) : file.filePath;
            for (const TypeTemplate &line : std::as_const(*type)) {
                if (!allows(line.category, file) || (line.wholeSeries && member > 0))
                    continue;
                // Holds references to memberPath and number, so it must not outlive this pass of
                // the loop. The series pointer is null only when no template of this type has a
                // series slot.
                const LineValues values{memberPath, file.folderPath, number,
                                        series ? &*series : nullptr};
                lines.append(render(line.parts, values));
                // Grows in step with lines and takes the row's index, not the file's number. It is
                // not cleared first, so the caller must pass an empty list for the indices to
                // match.
                if (sources)
                    sources->append(i);
            }
        }
    }
    return lines;
}

// A type the profile does not know and one with an empty set of templates both give false.
bool profileHasCommandsFor(const ExecutableProfile &profile, const QString &typeName)
{
    return !profile.typeCommands.value(typeName).isEmpty();
}
