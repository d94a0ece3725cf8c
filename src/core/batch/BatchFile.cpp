#include "BatchFile.h"

#include "batch/SettleRule.h"
#include "series/NaturalOrder.h"
#include "system/BoundedRead.h"
#include "xml/XmlTree.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace BatchFormat;

namespace {

// Where the run of digits stands in a pattern: its last run of "#".
struct PatternRun
{
    QString prefix;
    QString suffix;
    int width = 0; // how many "#"; 0: the pattern has none
};

PatternRun patternRun(const QString &pattern)
{
    PatternRun run;
    const qsizetype last = pattern.lastIndexOf(u'#');
    if (last < 0)
        return run;
    qsizetype first = last;
    while (first > 0 && pattern.at(first - 1) == u'#')
        --first;
    run.prefix = pattern.left(first);
    run.suffix = pattern.mid(last + 1);
    run.width = int(last - first + 1);
    return run;
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringView withoutLeadingZeros(QStringView digits)
{
    qsizetype start = 0;
    while (start + 1 < digits.size() && digits.at(start) == u'0')
        ++start;
    return digits.mid(start);
}

// A character XML 1.0 cannot carry, even escaped.
bool xmlCannotCarry(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return true;
        if (c == 0xfffe || c == 0xffff)
            return true;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return true;
        }
    }
    return false;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The numbers of a series as ranges of consecutive values, as written.
QStringList stepRanges(const QStringList &numbers)
{
    QStringList ranges;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= numbers.size(); ++i) {
        const bool consecutive =
            i < numbers.size() &&
            compareNumbers(addNumbers(numbers.at(i - 1), u"1"), numbers.at(i)) == 0;
        if (consecutive)
            continue;
        ranges.append(start == i - 1 ? numbers.at(start)
                                     : numbers.at(start) + u'-' + numbers.at(i - 1));
        start = i;
    }
    return ranges;
}

struct StepRange
{
    QString first;
    QString last;
};

// Ranges as written back; a piece that is no range of numbers is passed over.
QList<StepRange> parseStepRanges(const QStringList &ranges)
{
    QList<StepRange> parsed;
    for (const QString &range : ranges) {
        const qsizetype dash = range.indexOf(u'-');
        const QString first = dash < 0 ? range : range.left(dash);
        const QString last = dash < 0 ? range : range.mid(dash + 1);
        if (allDigits(first) && allDigits(last) && compareNumbers(first, last) <= 0)
            parsed.append({first, last});
    }
    std::sort(parsed.begin(), parsed.end(), [](const StepRange &a, const StepRange &b) {
        return compareNumbers(a.first, b.first) < 0;
    });
    return parsed;
}

// Numbers as ranges for a message: "3-7, 12", the first few and how many more.
QString shownRanges(const QList<StepRange> &ranges)
{
    constexpr int shown = 5;
    QStringList texts;
    for (int i = 0; i < ranges.size() && i < shown; ++i) {
        const QString first = withoutLeadingZeros(ranges.at(i).first).toString();
        const QString last = withoutLeadingZeros(ranges.at(i).last).toString();
        texts.append(first == last ? first : first + u'-' + last);
    }
    QString text = texts.join(QStringLiteral(", "));
    if (ranges.size() > shown)
        text += QStringLiteral(" and %1 more").arg(ranges.size() - shown);
    return text;
}

// How many numbers the ranges hold, in decimal.
QString countOf(const QList<StepRange> &ranges)
{
    QString count = QStringLiteral("0");
    for (const StepRange &range : ranges)
        count = addNumbers(count, addNumbers(subtractNumbers(range.last, range.first), u"1"));
    return count;
}

QString stepsWord(const QString &count)
{
    return count == u"1" ? QStringLiteral("1 step") : count + QStringLiteral(" steps");
}

// The numbers of now that the saved ranges lack, and the numbers of the saved
// ranges that now lacks, each as ranges.
void compareSteps(const QStringList &now, const QList<StepRange> &saved, QList<StepRange> *added,
                  QList<StepRange> *gone)
{
    // Both in ascending order: one walk over each.
    qsizetype n = 0;
    for (const StepRange &range : saved) {
        QString next = range.first; // the lowest number of range not yet accounted for
        while (n < now.size() && compareNumbers(now.at(n), range.first) < 0) {
            added->append({now.at(n), now.at(n)});
            ++n;
        }
        while (n < now.size() && compareNumbers(now.at(n), range.last) <= 0) {
            if (compareNumbers(now.at(n), next) > 0)
                gone->append({next, subtractNumbers(now.at(n), u"1")});
            next = addNumbers(now.at(n), u"1");
            ++n;
        }
        if (compareNumbers(next, range.last) <= 0)
            gone->append({next, range.last});
    }
    for (; n < now.size(); ++n)
        added->append({now.at(n), now.at(n)});
    // Consecutive added numbers read as one range.
    QList<StepRange> merged;
    for (const StepRange &range : std::as_const(*added)) {
        if (!merged.isEmpty() &&
            compareNumbers(addNumbers(merged.last().last, u"1"), range.first) == 0)
            merged.last().last = range.last;
        else
            merged.append(range);
    }
    *added = merged;
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QList<BatchRow> batchRowsOf(const QList<FileSnapshot> &rows)
{
    QList<BatchRow> batch;
    batch.reserve(rows.size());
    for (const FileSnapshot &row : rows) {
        BatchRow kept;
        kept.typeName = row.typeName;
        kept.include = row.include;
        kept.dis = row.dis;
        kept.fun = row.fun;
        kept.vec = row.vec;
        kept.ten = row.ten;
        if (row.series && row.series->isSeries()) {
            const FileGroup &group = *row.series;
            kept.folder = group.folder;
            if (kept.folder.size() > 1 && kept.folder.endsWith(u'/'))
                kept.folder.chop(1);
            kept.pattern = groupPatternName(group);
            kept.steps = stepRanges(group.numbers);
        } else {
            kept.path = row.filePath;
        }
        batch.append(std::move(kept));
    }
    return batch;
}

QByteArray batchDocument(const Batch &batch, QString *error)
{
    const auto carries = [&](const QString &text, const QString &what) {
        if (!xmlCannotCarry(text))
            return true;
        *error = QStringLiteral("%1 holds a character that a batch file cannot carry (a control "
                                "character)")
                     .arg(what);
        return false;
    };
    if (!carries(batch.settingsFile, QStringLiteral("the settings file's name")) ||
        !carries(batch.profile, QStringLiteral("the profile's name")) ||
        !carries(batch.executable, QStringLiteral("the executable's name")))
        return QByteArray();

    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(rootElement);
    xml.writeAttribute(versionAttribute, version);
    xml.writeAttribute(settingsAttribute, batch.settingsFile);
    xml.writeAttribute(profileAttribute, batch.profile);
    xml.writeAttribute(exeAttribute, batch.executable);
    for (const BatchRow &row : batch.rows) {
        const QString shown = row.isSeries() ? row.folder + u'/' + row.pattern : row.path;
        if (!carries(shown, shownPath(shown)) ||
            !carries(row.typeName, QStringLiteral("the type of %1").arg(shownPath(shown))))
            return QByteArray();
        if (row.isSeries()) {
            xml.writeStartElement(seriesElement);
            xml.writeAttribute(folderAttribute, row.folder);
            xml.writeAttribute(patternAttribute, row.pattern);
            if (!row.axes.isEmpty())
                xml.writeAttribute(axesAttribute, row.axes);
            xml.writeAttribute(stepsAttribute, row.steps.join(u','));
        } else {
            xml.writeStartElement(fileElement);
            xml.writeAttribute(pathAttribute, row.path);
        }
        xml.writeAttribute(typeAttribute, row.typeName);
        xml.writeAttribute(includeAttribute, flag(row.include));
        const bool switches[] = {row.dis, row.fun, row.vec, row.ten};
        for (int i = 0; i < 4; ++i)
            xml.writeAttribute(switchAttributes.at(i), flag(switches[i]));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return document;
}

std::optional<Batch> parseBatch(const QByteArray &document, QString *error)
{
    const XmlTree xml = XmlTree::parse(document);
    if (!xml.errorString().isEmpty()) {
        *error = QStringLiteral("it is damaged: it is not well-formed XML (%1)").arg(xml.fault());
        return std::nullopt;
    }
    const int root = xml.root();
    if (root < 0 || xml.name(root) != rootElement) {
        *error = root < 0 ? QStringLiteral("it is not a Dropvane batch file (it is empty)")
                          : QStringLiteral("it is not a Dropvane batch file (its root element is "
                                           "%1, not %2)")
                                .arg(xml.name(root), rootElement);
        return std::nullopt;
    }
    const QString written = xml.attribute(root, versionAttribute);
    if (written != version) {
        *error =
            written.isEmpty()
                ? QStringLiteral("it is damaged: %1 has no %2").arg(rootElement, versionAttribute)
                : QStringLiteral("it was written by another version of Dropvane (batch "
                                 "version %1; this one reads version %2)")
                      .arg(written, version);
        return std::nullopt;
    }

    Batch batch;
    batch.settingsFile = xml.attribute(root, settingsAttribute);
    batch.profile = xml.attribute(root, profileAttribute);
    batch.executable = xml.attribute(root, exeAttribute);
    // Rows in document order, files and series mixed.
    for (int element = root + 1; element < xml.subtreeEnd(root); ++element) {
        const QString &name = xml.name(element);
        const bool series = name == seriesElement;
        if (!series && name != fileElement)
            continue;
        const auto damaged = [&](const QString &why) {
            *error = QStringLiteral("it is damaged: the %1 at line %2 %3")
                         .arg(name)
                         .arg(xml.line(element))
                         .arg(why);
        };
        BatchRow row;
        if (series) {
            row.folder = xml.attribute(element, folderAttribute);
            row.pattern = xml.attribute(element, patternAttribute);
            row.axes = xml.attribute(element, axesAttribute);
            const QString steps = xml.attribute(element, stepsAttribute);
            row.steps = steps.isEmpty() ? QStringList() : steps.split(u',');
            if (row.folder.isEmpty() || QDir::isRelativePath(row.folder)) {
                damaged(QStringLiteral("has no absolute %1").arg(folderAttribute));
                return std::nullopt;
            }
            if (patternRun(row.pattern).width == 0 || row.pattern.contains(u'/')) {
                damaged(QStringLiteral("has no %1 with a run of \"#\" for its numbers")
                            .arg(patternAttribute));
                return std::nullopt;
            }
        } else {
            row.path = xml.attribute(element, pathAttribute);
            if (row.path.isEmpty() || QDir::isRelativePath(row.path)) {
                damaged(QStringLiteral("has no absolute %1").arg(pathAttribute));
                return std::nullopt;
            }
        }
        row.typeName = xml.attribute(element, typeAttribute);
        // A switch not written keeps a new row's state.
        const auto on = [&](const QString &attribute, bool otherwise) {
            return xml.hasAttribute(element, attribute)
                       ? xml.attribute(element, attribute) == QLatin1String("1")
                       : otherwise;
        };
        row.include = on(includeAttribute, true);
        row.dis = on(switchAttributes.at(0), true);
        row.fun = on(switchAttributes.at(1), true);
        row.vec = on(switchAttributes.at(2), false);
        row.ten = on(switchAttributes.at(3), false);
        batch.rows.append(std::move(row));
    }
    return batch;
}

std::optional<Batch> readBatchFile(const QString &path, QString *error)
{
    QByteArray document;
    QString why;
    std::optional<Batch> batch;
    if (readRegularFile(path, ReadLimit::documentBytes, &document, &why))
        batch = parseBatch(document, &why);
    if (!batch)
        *error = QStringLiteral("Can't open the batch %1: %2").arg(shownPath(path), why);
    return batch;
}

WholeFileSave saveBatchFile(const QString &path, const Batch &batch)
{
    QString error;
    const QByteArray document = batchDocument(batch, &error);
    if (!error.isEmpty()) {
        WholeFileSave refused;
        refused.error = error;
        return refused;
    }
    return saveWholeFile(path, document);
}

QString withBatchExtension(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

FileGroup seriesOnDisk(const QString &folder, const QString &pattern)
{
    const PatternRun run = patternRun(pattern);
    FileGroup group;
    group.folder = folder.endsWith(u'/') ? folder : folder + u'/';
    group.prefix = run.prefix;
    group.suffix = run.suffix;
    if (run.width == 0)
        return group;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList numbers;
    for (const QString &name : names) {
        if (name.size() <= run.prefix.size() + run.suffix.size() || !name.startsWith(run.prefix) ||
            !name.endsWith(run.suffix))
            continue;
        const QStringView digits = QStringView(name).mid(
            run.prefix.size(), name.size() - run.prefix.size() - run.suffix.size());
        if (!allDigits(digits))
            continue;
        // "%0nd" writes n digits, or more without a leading zero.
        if (digits.size() < run.width || (digits.size() > run.width && digits.at(0) == u'0'))
            continue;
        numbers.append(digits.toString());
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const QString &a, const QString &b) { return compareNumbers(a, b) < 0; });
    // One "#" stands for numbers of any length: padded to 1 only when all are one digit.
    const bool padded =
        run.width > 1 || std::all_of(numbers.cbegin(), numbers.cend(),
                                     [](const QString &n) { return n.size() == 1; });
    group.width = padded ? run.width : 0;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        group.members.append(int(i));
    group.numbers = numbers;
    recountMissing(group);
    return group;
}

OpenedBatch openBatch(const Batch &batch, const Settings &settings, const QString &settingsPath)
{
    OpenedBatch opened;
    opened.executable = batch.executable;
    for (int i = 0; i < settings.profiles.size(); ++i) {
        if (settings.profiles.at(i).name == batch.profile) {
            opened.profile = i;
            break;
        }
    }
    if (!batch.settingsFile.isEmpty() && !settingsPath.isEmpty() &&
        QDir::cleanPath(batch.settingsFile) != QDir::cleanPath(settingsPath)) {
        opened.told.append(QStringLiteral("The batch was made with the settings %1; %2 is in use "
                                          "now.")
                               .arg(shownPath(batch.settingsFile), shownPath(settingsPath)));
    }
    if (opened.profile < 0) {
        opened.told.append(
            QStringLiteral("The settings have no profile \"%1\" now, the batch's profile.")
                .arg(batch.profile));
    }

    QStringList unknownTypes;
    QStringList goneFiles;
    for (const BatchRow &row : batch.rows) {
        FileSnapshot snapshot;
        snapshot.include = row.include;
        snapshot.dis = row.dis;
        snapshot.fun = row.fun;
        snapshot.vec = row.vec;
        snapshot.ten = row.ten;
        snapshot.typeName = row.typeName;
        if (!settings.fileTypeNames.contains(row.typeName)) {
            if (!unknownTypes.contains(row.typeName))
                unknownTypes.append(row.typeName);
            snapshot.typeName = settings.fileTypeNames.value(0);
        }
        if (!row.isSeries()) {
            snapshot.filePath = QDir::fromNativeSeparators(row.path);
            snapshot.folderPath = QFileInfo(snapshot.filePath).absolutePath();
            if (!QFileInfo::exists(snapshot.filePath))
                goneFiles.append(shownPath(snapshot.filePath));
            opened.rows.append(std::move(snapshot));
            continue;
        }

        FileGroup group = seriesOnDisk(QDir::fromNativeSeparators(row.folder), row.pattern);
        const QString shownSeries = shownPath(group.folder + row.pattern);
        QList<StepRange> added;
        QList<StepRange> gone;
        compareSteps(group.numbers, parseStepRanges(row.steps), &added, &gone);
        QStringList changes;
        if (!added.isEmpty())
            changes.append(QStringLiteral("%1 added since (%2)")
                               .arg(stepsWord(countOf(added)), shownRanges(added)));
        if (!gone.isEmpty())
            changes.append(
                QStringLiteral("%1 gone (%2)").arg(stepsWord(countOf(gone)), shownRanges(gone)));
        if (group.members.isEmpty()) {
            opened.told.append(QStringLiteral("%1: no file matches it now; the row is left out.")
                                   .arg(shownSeries));
            continue;
        }
        if (!changes.isEmpty())
            opened.told.append(shownSeries + QStringLiteral(": ") +
                               changes.join(QStringLiteral("; ")) + QLatin1Char('.'));
        snapshot.filePath = group.path(0);
        snapshot.folderPath = QFileInfo(snapshot.filePath).absolutePath();
        if (group.isSeries())
            snapshot.series = std::make_shared<const FileGroup>(std::move(group));
        opened.rows.append(std::move(snapshot));
    }
    if (!goneFiles.isEmpty()) {
        constexpr int named = 5;
        QString names = goneFiles.mid(0, named).join(QStringLiteral(", "));
        if (goneFiles.size() > named)
            names += QStringLiteral(" and %1 more").arg(goneFiles.size() - named);
        opened.told.append(goneFiles.size() == 1
                               ? QStringLiteral("A file of the batch is gone: %1.").arg(names)
                               : QStringLiteral("%1 files of the batch are gone: %2.")
                                     .arg(goneFiles.size())
                                     .arg(names));
    }
    for (const QString &type : std::as_const(unknownTypes)) {
        opened.told.append(
            QStringLiteral("The settings have no file type \"%1\" now; its rows take the first "
                           "type, \"%2\".")
                .arg(type, settings.fileTypeNames.value(0)));
    }
    return opened;
}
