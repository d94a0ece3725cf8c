#include "CommandAssembly.h"

#include "handoff/SessionFile.h"
#include "settings/SettingsFormat.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {
// A template taken apart once: runs of text, and the places where the file's
// values go. Text that a value brings in is never looked at for placeholders.
enum class Slot {
    Text,
    File,
    Dir,
    Number,
    First,
    Last,
    Start,
    End,
    Count,
    Pattern,
    Frames,
    Missing,
    Printf,
    Glob,
    Parts,
    Manifest,
};
struct Part
{
    Slot slot;
    QString text; // for Slot::Text
    // For a value: the quote characters that may end the quoted text the template
    // puts it in ('"', '\'', both or none).
    QString quotes = {};
};
using CompiledTemplate = QList<Part>;

void markQuoted(CompiledTemplate &parts);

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
    split(parts, SettingsFormat::framesPlaceholder, Slot::Frames);
    split(parts, SettingsFormat::missingPlaceholder, Slot::Missing);
    split(parts, SettingsFormat::printfPlaceholder, Slot::Printf);
    split(parts, SettingsFormat::globPlaceholder, Slot::Glob);
    split(parts, SettingsFormat::partsPlaceholder, Slot::Parts);
    split(parts, SettingsFormat::manifestPlaceholder, Slot::Manifest);
    markQuoted(parts);
    return parts;
}

// A HEAD or TAIL line knows the batch alone: its count, first and last file, the
// first one's folder and the series file.
CompiledTemplate compileOnce(const QString &line)
{
    CompiledTemplate parts{{Slot::Text, line}};
    split(parts, SettingsFormat::folderPlaceholder, Slot::Dir);
    split(parts, SettingsFormat::firstPlaceholder, Slot::First);
    split(parts, SettingsFormat::lastPlaceholder, Slot::Last);
    split(parts, SettingsFormat::countPlaceholder, Slot::Count);
    split(parts, SettingsFormat::manifestPlaceholder, Slot::Manifest);
    markQuoted(parts);
    return parts;
}

void markQuoted(CompiledTemplate &parts)
{
    // A value after an odd number of the template's double quotes is inside one
    // quoted text. Single quotes are read as a shell, a concat list or a script
    // reads them: inside double quotes a ' is a plain character, and inside
    // single quotes only the next ' ends the text.
    bool inDouble = false;
    bool inSingle = false;
    for (Part &part : parts) {
        if (part.slot != Slot::Text) {
            part.quotes.clear();
            if (inDouble)
                part.quotes += QLatin1Char('"');
            if (inSingle)
                part.quotes += QLatin1Char('\'');
            continue;
        }
        for (const QChar c : std::as_const(part.text)) {
            if (c == QLatin1Char('\'') && !(inDouble && !inSingle))
                inSingle = !inSingle;
            else if (c == QLatin1Char('"'))
                inDouble = !inDouble;
        }
    }
}

bool hasSeriesSlot(const CompiledTemplate &parts)
{
    return std::any_of(parts.cbegin(), parts.cend(), [](const Part &part) {
        return part.slot != Slot::Text && part.slot != Slot::File && part.slot != Slot::Dir &&
               part.slot != Slot::Number && part.slot != Slot::Manifest;
    });
}

// What the slots of a line stand for.
struct LineValues
{
    const QString &filePath;
    const QString &folderPath;
    const QString &number;
    const SeriesValues *series; // only for templates with series slots
    const QString &manifest;
};

const QString &valueOf(Slot slot, const LineValues &values, const QString &count)
{
    static const QString none;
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
    case Slot::Frames:
        return values.series->frames;
    case Slot::Missing:
        return values.series->missing;
    case Slot::Printf:
        return values.series->printfPattern;
    case Slot::Glob:
        return values.series->globPattern;
    case Slot::Parts:
        return values.series->parts;
    case Slot::Manifest:
        return values.manifest;
    case Slot::Text:
        break;
    }
    return none; // not reached: text parts carry their own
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
    bool range;       // hands over a range (~start~, ~end~)
    bool gaps;        // names the gaps or the series file (~frames~, ~missing~, ~manifest~)
};

bool hasSlot(const CompiledTemplate &parts, std::initializer_list<Slot> wanted)
{
    return std::any_of(parts.cbegin(), parts.cend(), [&](const Part &part) {
        return std::find(wanted.begin(), wanted.end(), part.slot) != wanted.end();
    });
}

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
                const bool range = hasSlot(parts, {Slot::Start, Slot::End});
                const bool gaps = hasSlot(parts, {Slot::Frames, Slot::Missing, Slot::Manifest});
                templates.append(
                    {categoryOf(it.key()), std::move(parts), wholeSeries, range, gaps});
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

QStringList assembleCommandLines(const ExecutableProfile &profile, const QList<FileSnapshot> &files,
                                 QList<int> *sources)
{
    AssembledBatch batch = assembleBatch(profile, files);
    if (sources)
        *sources = std::move(batch.sources);
    return batch.lines;
}

namespace {
// Whether a series row with gaps gets a range (~start~, ~end~) and neither its
// gaps (~frames~, ~missing~) nor the series file.
bool hidesGaps(const QList<TypeTemplate> &type, const FileSnapshot &row)
{
    if (!row.include || !row.series || row.series->missing.isEmpty())
        return false;
    bool range = false;
    bool gaps = false;
    for (const TypeTemplate &line : type) {
        if (allows(line.category, row)) {
            range = range || line.range;
            gaps = gaps || line.gaps;
        }
    }
    return range && !gaps;
}

// A series file named anywhere carries the gaps.
bool namesManifest(const ExecutableProfile &profile)
{
    const auto names = [](const auto &texts) {
        return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) {
            return text.contains(SettingsFormat::manifestPlaceholder);
        });
    };
    return SettingsFormat::manifestFormats.contains(profile.manifest) &&
           (names(profile.headCommands) || names(profile.tailCommands) || names(profile.arguments));
}

// The files a row hands over, with their step numbers.
QList<BatchFile> handedFiles(const FileSnapshot &row)
{
    QList<BatchFile> handed;
    if (!row.series) {
        const FileGroup single = findNumberedSeries({row.filePath}).constFirst();
        handed.append({row.filePath, stepValue(single.numbers.first()), QString()});
        return handed;
    }
    const FileGroup &group = *row.series;
    handed.reserve(group.members.size());
    for (int member = 0; member < group.members.size(); ++member)
        handed.append({group.path(member), stepValue(group.numbers.at(member)),
                       group.hasParts() ? stepValue(group.partNumbers.at(member)) : QString()});
    return handed;
}

// The HEAD or TAIL lines, in tag order, whatever the switches.
void appendOnce(const QMap<QString, QString> &templates, const LineValues &values,
                QStringList &lines, QList<int> &sources)
{
    for (const QString &line : templates)
        lines.append(render(compileOnce(line), values));
    sources.append(QList<int>(templates.size(), -1));
}

// A line's pieces encoded after the bytes before it, and its line feed; false,
// with nothing appended, when a piece cannot go in as it is.
bool appendEncoded(QByteArray &bytes, SessionFile::PieceEncoder &encoder,
                   const CompiledTemplate &parts, const LineValues &values)
{
    const qsizetype start = bytes.size();
    const QString count = values.series ? QString::number(values.series->count) : QString();
    for (const Part &part : parts) {
        if (!encoder.append(bytes, part.slot == Slot::Text
                                       ? QStringView(part.text)
                                       : QStringView(valueOf(part.slot, values, count)))) {
            bytes.truncate(start);
            return false;
        }
    }
    bytes += '\n';
    return true;
}
} // namespace

AssembledBatch assembleBatch(const ExecutableProfile &profile, const QList<FileSnapshot> &files,
                             const QString &manifestPath, bool bytesOnly)
{
    CompiledTypes compiled(profile);
    AssembledBatch batch;
    QStringList &lines = batch.lines;
    SessionFile::PieceEncoder encoder;
    int lineCount = 0;
    // The bytes alone need the files only for a HEAD or TAIL line (a series file
    // asks for the lines): each single file's step is a search for its number.
    const bool wantFiles =
        !bytesOnly || !profile.headCommands.isEmpty() || !profile.tailCommands.isEmpty();
    // Rows are numbered by the files before them, excluded ones too.
    int nextNumber = 0;
    QString firstFolder; // of the first file handed over
    bool anyHanded = false;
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
        const int linesBefore = lineCount;
        const int members = file.fileCount();
        for (int member = 0; member < members; ++member) {
            const QString number = QString::number(firstNumber + member);
            const QString memberPath =
                file.series && member > 0 ? file.series->path(member) : file.filePath;
            for (const TypeTemplate &line : type) {
                if (!allows(line.category, file) || (line.wholeSeries && member > 0))
                    continue;
                const LineValues values{memberPath, file.folderPath, number,
                                        series ? &*series : nullptr, manifestPath};
                ++lineCount;
                if (!bytesOnly) {
                    lines.append(render(line.parts, values));
                    batch.sources.append(i);
                } else if (!appendEncoded(batch.bytes, encoder, line.parts, values)) {
                    return AssembledBatch();
                }
            }
        }
        if (lineCount > linesBefore) {
            // The first row's bytes tell how many the others need, about: one
            // buffer of that size, rather than one grown again and again.
            if (!anyHanded && bytesOnly)
                batch.bytes.reserve(batch.bytes.size() * (files.size() - i) * 9 / 8 +
                                    batch.bytes.size());
            if (!anyHanded)
                firstFolder = file.folderPath;
            anyHanded = true;
            if (wantFiles)
                batch.files.append(handedFiles(file));
        }
        if (hidesGaps(type, file))
            batch.hiddenGaps.append(i);
    }
    if (namesManifest(profile))
        batch.hiddenGaps.clear();
    batch.lineCount = lineCount;
    batch.bytesComplete = bytesOnly;
    if (lineCount == 0 || (profile.headCommands.isEmpty() && profile.tailCommands.isEmpty()))
        return batch;

    SeriesValues whole;
    whole.first = batch.files.first().path;
    whole.last = batch.files.last().path;
    whole.count = int(batch.files.size());
    const LineValues values{whole.first, firstFolder, QString(), &whole, manifestPath};
    QStringList head;
    QList<int> headSources;
    appendOnce(profile.headCommands, values, head, headSources);
    if (bytesOnly) {
        QStringList tail;
        QList<int> tailSources;
        appendOnce(profile.tailCommands, values, tail, tailSources);
        QByteArray headBytes;
        for (const QString &line : std::as_const(head)) {
            if (!appendEncoded(headBytes, encoder, {{Slot::Text, line}}, values))
                return AssembledBatch();
        }
        for (const QString &line : std::as_const(tail)) {
            if (!appendEncoded(batch.bytes, encoder, {{Slot::Text, line}}, values))
                return AssembledBatch();
        }
        batch.bytes.prepend(headBytes);
        batch.lineCount += int(head.size() + tail.size());
        return batch;
    }
    appendOnce(profile.tailCommands, values, lines, batch.sources);
    batch.lines = head + lines;
    batch.sources = headSources + batch.sources;
    return batch;
}

namespace {
// A HEAD or TAIL line names the batch's first and last file and the first one's
// folder: the rows they come from, when a quote around one would end at a quote
// in it (and the row has no such problem already).
QList<QuotingProblem> batchQuotingProblems(const ExecutableProfile &profile,
                                           const QList<FileSnapshot> &files,
                                           CompiledTypes &compiled,
                                           const QList<QuotingProblem> &known)
{
    QList<QuotingProblem> problems;
    if (profile.headCommands.isEmpty() && profile.tailCommands.isEmpty())
        return problems;
    // The rows of the first and last file handed over: included, with a line.
    int first = -1;
    int last = -1;
    for (int i = 0; i < files.size(); ++i) {
        const FileSnapshot &file = files.at(i);
        const QList<TypeTemplate> &type = compiled.of(file.typeName);
        if (file.include && std::any_of(type.cbegin(), type.cend(), [&](const TypeTemplate &line) {
                return allows(line.category, file);
            })) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return problems;
    const FileSnapshot &lastRow = files.at(last);
    const QString firstPath = files.at(first).filePath;
    const QString lastPath =
        lastRow.series ? lastRow.series->path(lastRow.fileCount() - 1) : lastRow.filePath;
    const QString folder = QFileInfo(firstPath).path();
    const auto add = [&](int row, const QString &problem) {
        const auto same = [row](const QuotingProblem &each) { return each.file == row; };
        if (std::none_of(known.cbegin(), known.cend(), same) &&
            std::none_of(problems.cbegin(), problems.cend(), same))
            problems.append({row, problem});
    };
    for (const QMap<QString, QString> *templates : {&profile.headCommands, &profile.tailCommands}) {
        for (const QString &line : *templates) {
            for (const Part &part : compileOnce(line)) {
                for (const QChar quote : part.quotes) {
                    if (part.slot == Slot::First && firstPath.contains(quote))
                        add(first, QStringLiteral("its name holds %1, the quote character a %2 "
                                                  "or %3 line puts around it")
                                       .arg(quote, SettingsFormat::headElement,
                                            SettingsFormat::tailElement));
                    if (part.slot == Slot::Last && lastPath.contains(quote))
                        add(last, QStringLiteral("its name holds %1, the quote character a %2 "
                                                 "or %3 line puts around it")
                                      .arg(quote, SettingsFormat::headElement,
                                           SettingsFormat::tailElement));
                    if (part.slot == Slot::Dir && folder.contains(quote))
                        add(first, QStringLiteral("its folder's path holds %1, the quote "
                                                  "character a %2 or %3 line puts around it")
                                       .arg(quote, SettingsFormat::headElement,
                                            SettingsFormat::tailElement));
                }
            }
        }
    }
    std::sort(problems.begin(), problems.end(),
              [](const QuotingProblem &a, const QuotingProblem &b) { return a.file < b.file; });
    return problems;
}
} // namespace

QuotingProblem quotingProblem(const ExecutableProfile &profile, const QList<FileSnapshot> &files)
{
    const QList<QuotingProblem> problems = quotingProblems(profile, files, 1);
    return problems.isEmpty() ? QuotingProblem() : problems.first();
}

QList<QuotingProblem> quotingProblems(const ExecutableProfile &profile,
                                      const QList<FileSnapshot> &files, int most)
{
    CompiledTypes compiled(profile);
    const auto holdsQuote = [](const QString &path) {
        return path.contains(QLatin1Char('"')) || path.contains(QLatin1Char('\''));
    };
    QList<QuotingProblem> problems;
    for (int i = 0; i < files.size() && problems.size() != most; ++i) {
        const FileSnapshot &file = files.at(i);
        // A series' pattern writes "#" for each digit: one in its name reads as a digit.
        const bool hash = file.series && file.filePath.contains(u'#');
        // Only the names hold a quote character, in the few files that do.
        if (!file.include || (!hash && !holdsQuote(file.filePath) && !holdsQuote(file.folderPath)))
            continue;
        const auto problemOf = [&]() -> QString {
            for (const TypeTemplate &line : compiled.of(file.typeName)) {
                if (!allows(line.category, file))
                    continue;
                for (const Part &part : line.parts) {
                    if (hash && part.slot == Slot::Pattern)
                        return QStringLiteral("its name holds #, which %1 writes for each digit "
                                              "of the number (%2 or %3 names the series "
                                              "unambiguously)")
                            .arg(SettingsFormat::patternPlaceholder,
                                 SettingsFormat::printfPlaceholder,
                                 SettingsFormat::globPlaceholder);
                    if (part.quotes.isEmpty())
                        continue;
                    // A series' first and last names and its pattern are the
                    // file's name but for the number.
                    const bool name = part.slot == Slot::File || part.slot == Slot::First ||
                                      part.slot == Slot::Last || part.slot == Slot::Pattern ||
                                      part.slot == Slot::Printf || part.slot == Slot::Glob;
                    for (const QChar quote : part.quotes) {
                        if (name && file.filePath.contains(quote))
                            return QStringLiteral("its name holds %1, the quote character its "
                                                  "command template puts around it")
                                .arg(quote);
                        if (part.slot == Slot::Dir && file.folderPath.contains(quote))
                            return QStringLiteral("its folder's path holds %1, the quote "
                                                  "character its command template puts around "
                                                  "it")
                                .arg(quote);
                    }
                }
            }
            return QString();
        };
        const QString problem = problemOf();
        if (!problem.isEmpty())
            problems.append({i, problem});
    }
    if (problems.size() != most)
        problems += batchQuotingProblems(profile, files, compiled, problems);
    return problems;
}

// A type the profile does not know and one with an empty set of templates both give false.
bool profileHasCommandsFor(const ExecutableProfile &profile, const QString &typeName)
{
    return !profile.typeCommands.value(typeName).isEmpty();
}

QString hiddenGapsText(const FileSnapshot &row)
{
    if (!row.series)
        return QString();
    const FileGroup &group = *row.series;
    QString gaps = rangesText(group.missing.mid(0, missingRangesShown));
    if (group.missing.size() > missingRangesShown)
        gaps += QStringLiteral(" and %1 more gaps").arg(group.missing.size() - missingRangesShown);
    return QStringLiteral("%1: the program gets the range %2-%3, which hides the gaps %4 (not on "
                          "disk or excluded); %5 or %6 names them")
        .arg(group.folder + groupRowText(group), stepValue(group.numbers.first()),
             stepValue(group.numbers.last()), gaps, SettingsFormat::framesPlaceholder,
             SettingsFormat::missingPlaceholder);
}

QList<int> rowsWithHiddenGaps(const ExecutableProfile &profile, const QList<FileSnapshot> &rows)
{
    QList<int> hiding;
    if (namesManifest(profile))
        return hiding;
    CompiledTypes compiled(profile);
    for (int i = 0; i < rows.size(); ++i) {
        const FileSnapshot &row = rows.at(i);
        if (row.series && !row.series->missing.isEmpty() &&
            hidesGaps(compiled.of(row.typeName), row))
            hiding.append(i);
    }
    return hiding;
}
