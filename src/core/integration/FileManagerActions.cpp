#include "FileManagerActions.h"

#include "system/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

const QString appId = QStringLiteral("io.github.dropvane.dropvane");
// The first lines of every file Dropvane writes, by which --unintegrate knows
// its own.
const QString marker = QStringLiteral("Written by dropvane --integrate; dropvane --unintegrate "
                                      "removes it.");

// A string value of a desktop entry (or a Nemo action, the same key file).
QString keyFileValue(const QString &text)
{
    QString value;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            value += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            value += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            value += QLatin1String("\\r");
        else
            value += c;
    }
    if (value.startsWith(QLatin1Char(' ')))
        value.replace(0, 1, QLatin1String("\\s"));
    return value;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The entry's key in menus and file names: its number, which the label starts with.
QString entryKey(const MenuEntry &entry)
{
    const qsizetype dot = entry.label.indexOf(QLatin1Char('.'));
    return dot > 0 ? entry.label.left(dot) : entry.label;
}

QString nautilusScriptName(const MenuEntry &entry)
{
    // A name of one folder entry: no "/" and no control character.
    QString name = menuEntryText(entry);
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return name;
}

bool startsWithMarker(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(4096).contains(marker.toUtf8());
}

// A file written whole or not at all; a link is written where it leads.
bool writeWhole(const QString &path, const QByteArray &content, bool executable, QString *error)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    if (target.isEmpty()) {
        *error = QStringLiteral("it is a link that leads nowhere");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        *error = QStringLiteral("its folder cannot be made");
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        *error = file.errorString();
        return false;
    }
    if (executable) {
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner |
                                          QFileDevice::ExeUser);
    }
    return true;
}

// The first of name.bak, name.bak.1, ... that no file holds.
QString freeBackupName(const QString &path)
{
    QString backup = path + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++n)
        backup = path + QStringLiteral(".bak.") + QString::number(n);
    return backup;
}

struct ElementSpan
{
    qsizetype begin = 0; // the "<" of its start tag, after the blanks before it on its line
    qsizetype end = 0;   // after its end tag and the line break after it
};

} // namespace

QString desktopExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString quoted;
    for (const QChar c : argument) {
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                      c == QLatin1Char('\\')))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return quote ? QLatin1Char('"') + quoted + QLatin1Char('"') : quoted;
}

QString shellArgument(const QString &argument)
{
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./:=@+,");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || !plain.contains(c);
    if (!quote)
        return argument;
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QByteArray dolphinServiceMenu(const QString &programPath, const QList<MenuEntry> &entries)
{
    QStringList actions;
    for (const MenuEntry &entry : entries)
        actions.append(QStringLiteral("dropvane-") + entryKey(entry));
    QString text = QStringLiteral("# ") + marker +
                   QStringLiteral("\n[Desktop Entry]\nType=Service\nName=Dropvane\n"
                                  "MimeType=application/octet-stream;\nActions=") +
                   actions.join(QLatin1Char(';')) + QStringLiteral(";\nIcon=dropvane\n");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MenuEntry &entry = entries.at(i);
        const QString exec = desktopExecArgument(programPath) + QStringLiteral(" --profile ") +
                             desktopExecArgument(entry.profile) + QStringLiteral(" %U");
        text += QStringLiteral("\n[Desktop Action ") + actions.at(i) + QStringLiteral("]\nName=") +
                keyFileValue(menuEntryText(entry)) + QStringLiteral("\nIcon=dropvane\nExec=") +
                keyFileValue(exec) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QByteArray nemoAction(const QString &programPath, const MenuEntry &entry)
{
    // Nemo puts each URI in double quotes and splits the line as a shell would.
    const QString exec = shellArgument(programPath) + QStringLiteral(" --profile ") +
                         shellArgument(entry.profile) + QStringLiteral(" %U");
    return (QStringLiteral("# ") + marker + QStringLiteral("\n[Nemo Action]\nActive=true\nName=") +
            keyFileValue(menuEntryText(entry)).replace(QLatin1Char('%'), QLatin1String("%%")) +
            QStringLiteral("\nComment=") +
            keyFileValue(
                QStringLiteral("Add the selected files to Dropvane, profile %1").arg(entry.label))
                .replace(QLatin1Char('%'), QLatin1String("%%")) +
            QStringLiteral("\nExec=") + keyFileValue(exec) +
            QStringLiteral("\nIcon-Name=dropvane\nSelection=notnone\nExtensions=any;\n"
                           "Quote=double\n"))
        .toUtf8();
}

QByteArray nautilusScript(const QString &programPath, const MenuEntry &entry)
{
    // Nautilus gives the selected local files as the script's arguments.
    return (QStringLiteral("#!/bin/sh\n# ") + marker + QStringLiteral("\nexec ") +
            shellArgument(programPath) + QStringLiteral(" --profile ") +
            shellArgument(entry.profile) + QStringLiteral(" -- \"$@\"\n"))
        .toUtf8();
}

QString thunarActionsMerged(const QString &document, const QString &programPath,
                            const QList<MenuEntry> &entries, QString *error)
{
    const QString idPrefix = appId + QLatin1Char('-');
    QString merged = document;
    qsizetype closing = -1; // where </actions> starts
    if (document.trimmed().isEmpty()) {
        merged = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n");
        closing = merged.size();
        merged += QStringLiteral("</actions>\n");
    } else {
        // Each <action> whose unique-id is Dropvane's, as a span of the text.
        QList<ElementSpan> own;
        QXmlStreamReader reader(document);
        int depth = 0;
        qsizetype actionStart = -1;
        bool ownAction = false;
        bool inActions = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                ++depth;
                if (depth == 1)
                    inActions = reader.name() == QLatin1String("actions");
                if (depth == 2 && inActions && reader.name() == QLatin1String("action")) {
                    actionStart =
                        document.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
                    ownAction = false;
                }
                if (depth == 3 && actionStart >= 0 && reader.name() == QLatin1String("unique-id")) {
                    ownAction = reader.readElementText().trimmed().startsWith(idPrefix);
                    --depth;
                }
            } else if (reader.isEndElement()) {
                if (depth == 2 && actionStart >= 0) {
                    if (ownAction) {
                        ElementSpan span{actionStart, reader.characterOffset()};
                        // The whole lines it stands on.
                        while (span.begin > 0 && (document.at(span.begin - 1) == QLatin1Char(' ') ||
                                                  document.at(span.begin - 1) == QLatin1Char('\t')))
                            --span.begin;
                        if (span.end < document.size() &&
                            document.at(span.end) == QLatin1Char('\n'))
                            ++span.end;
                        own.append(span);
                    }
                    actionStart = -1;
                }
                if (depth == 1 && inActions)
                    closing = document.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
                --depth;
            }
        }
        if (reader.hasError()) {
            *error = QStringLiteral("it is not well-formed XML (line %1: %2)")
                         .arg(reader.lineNumber())
                         .arg(reader.errorString());
            return QString();
        }
        if (closing < 0) {
            *error = QStringLiteral("it holds no <actions> element");
            return QString();
        }
        for (qsizetype i = own.size() - 1; i >= 0; --i) {
            merged.remove(own.at(i).begin, own.at(i).end - own.at(i).begin);
            if (own.at(i).end <= closing)
                closing -= own.at(i).end - own.at(i).begin;
        }
        // "</actions>" on a line of its own gets the new entries before that line.
        while (closing > 0 && (merged.at(closing - 1) == QLatin1Char(' ') ||
                               merged.at(closing - 1) == QLatin1Char('\t')))
            --closing;
        if (closing > 0 && merged.at(closing - 1) != QLatin1Char('\n') && !entries.isEmpty()) {
            merged.insert(closing, QLatin1Char('\n'));
            ++closing;
        }
    }
    QString added;
    for (const MenuEntry &entry : entries) {
        const QString command = shellArgument(programPath) + QStringLiteral(" --profile ") +
                                shellArgument(entry.profile) + QStringLiteral(" %U");
        added += QStringLiteral("<action>\n\t<icon>dropvane</icon>\n\t<name>") +
                 xmlEscaped(menuEntryText(entry)) +
                 QStringLiteral("</name>\n\t<submenu></submenu>\n"
                                "\t<unique-id>") +
                 xmlEscaped(idPrefix + entryKey(entry)) +
                 QStringLiteral("</unique-id>\n\t<command>") + xmlEscaped(command) +
                 QStringLiteral("</command>\n\t<description>") +
                 xmlEscaped(QStringLiteral("Add the selected files to Dropvane, profile ") +
                            entry.label) +
                 QStringLiteral("</description>\n\t<range></range>\n\t<patterns>*</patterns>\n"
                                "\t<directories/>\n\t<audio-files/>\n\t<image-files/>\n"
                                "\t<other-files/>\n\t<text-files/>\n\t<video-files/>\n"
                                "</action>\n");
    }
    merged.insert(closing, added);
    return merged;
}

IntegrationReport integrateFileManagers(const IntegrationPlaces &places, const QString &programPath,
                                        const QList<MenuEntry> &entries, bool remove)
{
    IntegrationReport report;
    if (places.dataHome.isEmpty() || places.configHome.isEmpty())
        return report;
    const auto wrote = [&](const QString &what, const QString &path) {
        report.done.append(
            QStringLiteral("%1: wrote %2").arg(what, QDir::toNativeSeparators(path)));
    };
    const auto removed = [&](const QString &what, const QString &path) {
        report.done.append(
            QStringLiteral("%1: removed %2").arg(what, QDir::toNativeSeparators(path)));
    };
    const auto problem = [&](const QString &path, const QString &why) {
        report.problems.append(
            QStringLiteral("can't change %1: %2").arg(QDir::toNativeSeparators(path), why));
    };
    const auto write = [&](const QString &what, const QString &path, const QByteArray &content,
                           bool executable) {
        QString error;
        if (writeWhole(path, content, executable, &error))
            wrote(what, path);
        else
            problem(path, error);
    };
    // The files an earlier run wrote in folder, known by their first lines.
    const auto removeOwn = [&](const QString &what, const QString &folder,
                               const QStringList &filters) {
        const QFileInfoList found = QDir(folder).entryInfoList(filters, QDir::Files | QDir::Hidden);
        for (const QFileInfo &file : found) {
            if (!startsWithMarker(file.filePath()))
                continue;
            if (QFile::remove(file.filePath()))
                removed(what, file.filePath());
            else
                problem(file.filePath(), QStringLiteral("it cannot be removed"));
        }
    };

    // Dolphin: one service menu with an action per profile.
    const QString dolphinFolder = places.dataHome + QStringLiteral("/kio/servicemenus");
    const QString dolphin = dolphinFolder + QLatin1Char('/') + appId + QStringLiteral(".desktop");
    removeOwn(QStringLiteral("Dolphin"), dolphinFolder, {appId + QStringLiteral(".desktop")});
    if (!remove && !entries.isEmpty())
        write(QStringLiteral("Dolphin"), dolphin, dolphinServiceMenu(programPath, entries), true);

    // Nemo: an action file per profile.
    const QString nemoFolder = places.dataHome + QStringLiteral("/nemo/actions");
    removeOwn(QStringLiteral("Nemo"), nemoFolder, {appId + QStringLiteral("-*.nemo_action")});
    if (!remove) {
        for (const MenuEntry &entry : entries) {
            write(QStringLiteral("Nemo"),
                  nemoFolder + QLatin1Char('/') + appId + QLatin1Char('-') + entryKey(entry) +
                      QStringLiteral(".nemo_action"),
                  nemoAction(programPath, entry), false);
        }
    }

    // Nautilus: a script per profile, named as its menu shows it.
    const QString nautilusFolder = places.dataHome + QStringLiteral("/nautilus/scripts");
    removeOwn(QStringLiteral("Nautilus"), nautilusFolder, {QStringLiteral("Hand to *")});
    if (!remove) {
        for (const MenuEntry &entry : entries) {
            const QString path = nautilusFolder + QLatin1Char('/') + nautilusScriptName(entry);
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                problem(path, QStringLiteral("a script of that name is there already"));
            else
                write(QStringLiteral("Nautilus"), path, nautilusScript(programPath, entry), true);
        }
    }

    // Thunar: entries of its own file of custom actions, which holds the user's too.
    const QString thunar = places.configHome + QStringLiteral("/Thunar/uca.xml");
    QByteArray bytes;
    bool exists = QFileInfo::exists(thunar);
    if (exists) {
        QFile file(thunar);
        if (!file.open(QIODevice::ReadOnly)) {
            problem(thunar, file.errorString());
            return report;
        }
        bytes = file.readAll();
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString document = decoder.decode(bytes);
    if (decoder.hasError()) {
        problem(thunar, QStringLiteral("it is not UTF-8"));
        return report;
    }
    if (!exists && (remove || entries.isEmpty()))
        return report;
    QString error;
    const QString merged =
        thunarActionsMerged(document, programPath, remove ? QList<MenuEntry>() : entries, &error);
    if (merged.isNull()) {
        problem(thunar, error);
        return report;
    }
    if (merged == document)
        return report;
    if (exists) {
        const QString backup = freeBackupName(thunar);
        if (!QFile::copy(thunar, backup)) {
            problem(thunar, QStringLiteral("no backup could be made as %1").arg(backup));
            return report;
        }
        report.done.append(QStringLiteral("Thunar: kept the file as it was in %1")
                               .arg(QDir::toNativeSeparators(backup)));
    }
    if (writeWhole(thunar, merged.toUtf8(), false, &error))
        report.done.append(QStringLiteral("Thunar: %1 %2")
                               .arg(remove ? QStringLiteral("removed Dropvane's actions from")
                                           : QStringLiteral("wrote Dropvane's actions into"),
                                    QDir::toNativeSeparators(thunar)));
    else
        problem(thunar, error);
    return report;
}
