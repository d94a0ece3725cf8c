#include "HandOffPreview.h"

#include "settings/SettingsFormat.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <algorithm>

namespace {
// What a row's lines are listed under: its file, or for a series its pattern,
// range, count and gaps.
QString rowShown(const FileSnapshot &row)
{
    return row.series ? row.series->folder + groupRowText(*row.series) : row.filePath;
}

void groupLines(HandOffPreview &preview, const HandOffRequest &request, const QList<int> &lineRows)
{
    for (int line = 0; line < lineRows.size(); ++line) {
        const int row = lineRows.at(line);
        if (preview.groups.isEmpty() || preview.groups.last().row != row) {
            // Lines of no row are the batch's HEAD (before any row's) or TAIL.
            const QString shown = row >= 0 && row < request.rows.size()
                                      ? rowShown(request.rows.at(row))
                                  : preview.groups.isEmpty() ? SettingsFormat::headElement
                                                             : SettingsFormat::tailElement;
            preview.groups.append({row, shown, line, 0});
        }
        ++preview.groups.last().lineCount;
    }
}

qint64 argumentBytes(const QStringList &arguments)
{
    qint64 bytes = 0;
    for (const QString &argument : arguments)
        bytes += QFile::encodeName(argument).size();
    return bytes;
}

} // namespace

HandOffPreview previewHandOff(const HandOffRequest &request, const QString &profileLabel,
                              const std::optional<HandOffWarning> &refusal)
{
    HandOffPreview preview;
    preview.profileLabel = profileLabel;
    preview.rows = int(request.rows.size());
    for (const FileSnapshot &row : request.rows)
        preview.rowsIncluded += row.include ? 1 : 0;
    if (refusal) {
        preview.outcome = HandOffPlan::Outcome::Refused;
        preview.warning = *refusal;
        return preview;
    }

    const HandOffPlan plan = planHandOff(request);
    preview.lines = plan.lines;
    groupLines(preview, request, plan.lineRows);
    if (plan.outcome == HandOffPlan::Outcome::Nothing) {
        preview.warning = {
            QStringLiteral("Nothing to Hand Over"),
            request.profile ? QStringLiteral("The file list is empty: OK does nothing.")
                            : QStringLiteral("The settings declare no profile: OK does nothing."),
            Qt::PlainText, -1};
        return preview;
    }
    preview.outcome = plan.outcome;
    preview.warning = plan.warning;
    preview.notes = plan.notes;
    if (plan.outcome != HandOffPlan::Outcome::Ready)
        return preview;
    if (!plan.manifestFormat.isEmpty()) {
        preview.manifestFile = plan.manifestFile;
        preview.manifestText = plan.manifestFormat == SettingsFormat::visitManifest
                                   ? QString::fromLocal8Bit(plan.manifestBytes)
                                   : QString::fromUtf8(plan.manifestBytes);
    }

    preview.way = plan.way;
    preview.sessionFile = plan.sessionFile;
    preview.place = plan.place;
    preview.program = plan.program;
    switch (plan.way) {
    case HandOffWay::SessionFile:
        preview.arguments = plan.argumentsFor(preview.sessionFile);
        preview.ownArguments = int(preview.arguments.size());
        preview.bytes = plan.bytes.size();
        break;
    case HandOffWay::Arguments:
        preview.arguments = plan.arguments;
        preview.ownArguments = int(plan.arguments.size() - plan.lines.size());
        preview.bytes = argumentBytes(plan.lines);
        break;
    case HandOffWay::StandardOutput:
        preview.bytes = plan.bytes.size();
        break;
    }
    return preview;
}

QString previewWorkingFolderText(const HandOffPreview &preview)
{
    return preview.place.workingFolder.isEmpty()
               ? QStringLiteral("Dropvane's own (the profile sets none)")
               : QDir::toNativeSeparators(preview.place.workingFolder);
}

QStringList previewEnvironmentText(const HandOffPreview &preview)
{
    QStringList text;
    for (const EnvironmentChange &change : preview.place.environment) {
        text.append(change.unset ? QStringLiteral("unset ") + shellQuoted(change.name)
                                 : change.name + QLatin1Char('=') + shellQuoted(change.value));
    }
    return text;
}

QString previewNotesText(const HandOffPreview &preview)
{
    QStringList text = preview.notes;
    if (!preview.manifestFile.isEmpty()) {
        constexpr int linesShown = 12;
        QStringList lines = preview.manifestText.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        text.append(QStringLiteral("Series file %1:").arg(visibleText(preview.manifestFile)));
        for (const QString &line : lines.mid(0, linesShown))
            text.append(QStringLiteral("    ") + visibleText(line));
        if (lines.size() > linesShown)
            text.append(QStringLiteral("    ... and %1 more lines").arg(lines.size() - linesShown));
    }
    return text.join(QLatin1Char('\n'));
}

QString handOffWayText(HandOffWay way)
{
    switch (way) {
    case HandOffWay::SessionFile:
        return QStringLiteral("Session file: the lines go into a file that the arguments name");
    case HandOffWay::Arguments:
        return QStringLiteral("Arguments (%1): each line is one argument, after the profile's own")
            .arg(SettingsFormat::noSessionFile);
    case HandOffWay::StandardOutput:
        return QStringLiteral("Standard output: the lines are printed for the host; nothing is "
                              "started");
    }
    return QString();
}

QString previewCountsText(const HandOffPreview &preview)
{
    QString text =
        QStringLiteral("%1 %2, %3 included; %4 %5")
            .arg(preview.rows)
            .arg(preview.rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
            .arg(preview.rowsIncluded)
            .arg(preview.lines.size())
            .arg(preview.lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    if (preview.outcome == HandOffPlan::Outcome::Ready) {
        text += QStringLiteral(", %1 %2")
                    .arg(preview.bytes)
                    .arg(preview.bytes == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"));
    }
    return text;
}

QString previewArgumentsText(const HandOffPreview &preview)
{
    QStringList quoted;
    for (int i = 0; i < preview.ownArguments && i < preview.arguments.size(); ++i)
        quoted.append(shellQuoted(preview.arguments.at(i)));
    return quoted.join(QLatin1Char(' '));
}

QString visibleText(const QString &text)
{
    const auto isControl = [](QChar character) {
        return character.unicode() < 0x20 || character.unicode() == 0x7f;
    };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar character : text) {
        if (!isControl(character)) {
            shown += character;
            continue;
        }
        // Marked with brackets that no file name is likely to hold; the system's
        // fonts seldom draw the control pictures.
        const char16_t code = character.unicode();
        shown += QChar(0x27e8);
        shown += code == '\n'   ? QStringLiteral("LF")
                 : code == '\r' ? QStringLiteral("CR")
                 : code == '\t'
                     ? QStringLiteral("TAB")
                     : QStringLiteral("%1").arg(int(code), 2, 16, QLatin1Char('0')).toUpper();
        shown += QChar(0x27e9);
    }
    return shown;
}

QString linesText(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    return text;
}

QByteArray linesFileContent(const QStringList &lines)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(linesText(lines));
}

QStringList previewText(const HandOffPreview &preview)
{
    QStringList arguments;
    for (const QString &argument : preview.arguments)
        arguments.append(shellQuoted(argument));
    QString way;
    switch (preview.way) {
    case HandOffWay::SessionFile:
        way = QStringLiteral("session file");
        break;
    case HandOffWay::Arguments:
        way = QStringLiteral("arguments");
        break;
    case HandOffWay::StandardOutput:
        way = QStringLiteral("standard output");
        break;
    }

    QStringList text;
    text.reserve(preview.lines.size() + 5);
    text.append(QStringLiteral("way: ") + way);
    text.append(QStringLiteral("program: ") + preview.program);
    text.append(QStringLiteral("arguments: ") + arguments.join(QLatin1Char(' ')));
    text.append(QStringLiteral("session file: ") +
                (preview.sessionFile.isEmpty() ? QStringLiteral("none") : preview.sessionFile));
    if (!preview.place.workingFolder.isEmpty())
        text.append(QStringLiteral("working folder: ") + previewWorkingFolderText(preview));
    for (const QString &change : previewEnvironmentText(preview))
        text.append(QStringLiteral("environment: ") + change);
    if (!preview.manifestFile.isEmpty())
        text.append(QStringLiteral("series file: ") + preview.manifestFile);
    text.append(QStringLiteral("lines: ") + QString::number(preview.lines.size()));
    text.append(preview.lines);
    if (!preview.manifestFile.isEmpty()) {
        QStringList manifest = preview.manifestText.split(QLatin1Char('\n'));
        if (manifest.last().isEmpty())
            manifest.removeLast();
        text.append(QStringLiteral("series file lines: ") + QString::number(manifest.size()));
        text.append(manifest);
    }
    return text;
}
