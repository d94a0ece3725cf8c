#include "SettingsCheck.h"

#include "settings/Settings.h"
#include "settings/SettingsFormat.h"
#include "xml/XmlTree.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

// The check walks the element tree once, in document order, and works out for
// each element what the settings reader makes of it (the reader looks below
// elements at any depth, so a place is a matter of ancestors, not of parents).
// Everything is looked up in hashes, so a document of many profiles costs time in
// proportion to its size.

namespace {

using namespace SettingsFormat;

const QString &entryName = entryElement;
const QString &generalName = generalElement;
const QString &exeName = exeElement;
const QString &interfacesName = interfacesElement;
const QString &fileCommandsName = fileCommandsElement;
const QString &typeName = typeElement;
const QString &commandsName = commandsElement;
const QString &argumentName = argumentElement;
const QString &directWay = noSessionFile;

// What the reader makes of an element; an element may be several at once.
enum Role : unsigned {
    RootRole = 1u << 0,
    GeneralRole = 1u << 1,
    FileTypeRole = 1u << 2,
    ExeRole = 1u << 3,
    InterfacesRole = 1u << 4,
    InterfaceEntryRole = 1u << 5,
    FileCommandsRole = 1u << 6,
    TypeRole = 1u << 7,
    CommandEntryRole = 1u << 8,
    CommandsRole = 1u << 9,
    ArgumentRole = 1u << 10,
};

struct RoleAttributes
{
    Role role;
    const char *label; // how the element is named in messages
    QStringList attributes;
};

const QList<RoleAttributes> &attributesByRole()
{
    static const QList<RoleAttributes> roles{
        {RootRole, "the root element", {}},
        {GeneralRole, "GENERAL", {}},
        {FileTypeRole, "GENERAL/ENTRY", {nameAttribute, extentionAttribute}},
        {ExeRole, "EXE", {nameAttribute}},
        {InterfacesRole, "INTERFACES", {}},
        {InterfaceEntryRole, "INTERFACES/ENTRY", {nameAttribute, interfaceAttribute}},
        {FileCommandsRole, "FILECMD", {fileExtAttribute}},
        {TypeRole, "TYPE", {interfaceAttribute}},
        {CommandEntryRole, "TYPE/ENTRY", {tagAttribute, lineAttribute}},
        {CommandsRole, "CMD", {}},
        {ArgumentRole, "CMD/ARG", {lineAttribute}},
    };
    return roles;
}

const QStringList &elementNames()
{
    static const QStringList names{generalName,      entryName, exeName,      interfacesName,
                                   fileCommandsName, typeName,  commandsName, argumentName};
    return names;
}

// A value as a message shows it: quoted, on one line, and not too long to read.
QString quoted(const QString &value)
{
    constexpr int longest = 80;
    QString shown = value;
    if (shown.size() > longest) {
        qsizetype kept = longest - 3;
        if (shown.at(kept - 1).isHighSurrogate())
            --kept;
        shown = shown.left(kept) + QLatin1String("...");
    }
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    shown.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// "a", "a and b", "a, b and c"
QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") +
           items.last();
}

// How far apart two names may be and still be taken for one another.
int allowedDistance(qsizetype shorter)
{
    return int(qBound(qsizetype(1), shorter / 3, qsizetype(3)));
}

// Edit distance regardless of case, or limit + 1 when it is larger.
int distance(const QString &a, const QString &b, int limit)
{
    std::vector<int> previous(size_t(b.size() + 1)), current(size_t(b.size() + 1));
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        int rowBest = current[0];
        const QChar x = a.at(i - 1).toCaseFolded();
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution =
                previous[size_t(j - 1)] + (x == b.at(j - 1).toCaseFolded() ? 0 : 1);
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
            rowBest = std::min(rowBest, current[size_t(j)]);
        }
        if (rowBest > limit)
            return limit + 1;
        std::swap(previous, current);
    }
    return std::min(previous[size_t(b.size())], limit + 1);
}

// The candidate that a mistyped word most likely meant: the closest by edit
// distance regardless of case, when it is close at all; else empty. Each
// comparison spends from budget, when one is given.
QString closestOf(const QString &word, const QStringList &candidates, qint64 *budget = nullptr)
{
    constexpr qsizetype longest = 64;
    if (word.size() > longest)
        return QString();
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QString &candidate : candidates) {
        if (candidate.size() > longest || candidate == word)
            continue;
        const int limit = allowedDistance(qMin(word.size(), candidate.size()));
        if (qAbs(word.size() - candidate.size()) > limit)
            continue;
        if (budget) {
            if (*budget <= 0)
                break;
            *budget -= qint64(word.size() + 1) * (candidate.size() + 1);
        }
        const int d = distance(word, candidate, limit);
        if (d <= limit && d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// Suggestions among the declared file types, which may be many, for names that
// may be many too: each name is looked at once, and the work as a whole is
// bounded, so that a document full of distinct unknown names stays linear.
class TypeSuggester
{
public:
    void setTypes(const QStringList &types) { m_types = types; }
    QString closest(const QString &name)
    {
        const auto cached = m_cache.constFind(name);
        if (cached != m_cache.cend())
            return *cached;
        const QString best = closestOf(name, m_types, &m_budget);
        if (m_cache.size() < maxCached)
            m_cache.insert(name, best);
        return best;
    }

private:
    static constexpr int maxCached = 10000;
    QStringList m_types;
    QHash<QString, QString> m_cache;
    qint64 m_budget = 50'000'000; // cells of the distance tables, all names together
};

QString didYouMean(const QString &suggestion)
{
    return QStringLiteral(" (did you mean %1?)").arg(quoted(suggestion));
}

// What a file-name pattern's characters do once it is an expression, beyond "*"
// and "?": a backslash before ".", "*" or "?", and the characters that are not
// plain in a file name (a class in brackets reads as it does in file names).
struct PatternReading
{
    QStringList meanings; // "\"+\" repeats", in order of first appearance
    QString literal;      // the pattern with those characters escaped
    QChar escapedSpecial; // ".", "*" or "?" after a backslash, or null
};

PatternReading readPattern(const QString &pattern)
{
    static const QRegularExpression quantifier(QStringLiteral(R"(\G\{\d+(,\d*)?\})"));
    PatternReading reading;
    QSet<QChar> seen;
    auto flag = [&](QChar c, const QString &meaning) {
        const QChar kind = c == QLatin1Char(')') ? QLatin1Char('(') : c;
        if (!seen.contains(kind)) {
            seen.insert(kind);
            reading.meanings.append(meaning);
        }
        reading.literal += QLatin1Char('\\');
    };
    const qsizetype size = pattern.size();
    bool inClass = false;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            reading.literal += c;
            if (i + 1 < size) {
                const QChar next = pattern.at(++i);
                if (reading.escapedSpecial.isNull() && QStringView(u".*?").contains(next))
                    reading.escapedSpecial = next;
                reading.literal += next;
            }
            continue;
        }
        if (inClass) {
            if (c == QLatin1Char(']'))
                inClass = false;
            reading.literal += c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            inClass = true;
            reading.literal += c;
            // A "]" first in the class, after an optional "^", is one of its members.
            if (i + 1 < size && pattern.at(i + 1) == QLatin1Char('^'))
                reading.literal += pattern.at(++i);
            if (i + 1 < size && pattern.at(i + 1) == QLatin1Char(']'))
                reading.literal += pattern.at(++i);
            continue;
        }
        if (c == QLatin1Char('+'))
            flag(c, QStringLiteral("\"+\" repeats"));
        else if (c == QLatin1Char('{') && quantifier.match(pattern, i).hasMatch())
            flag(c, QStringLiteral("\"{}\" repeats"));
        else if (c == QLatin1Char('(') || c == QLatin1Char(')'))
            flag(c, QStringLiteral("\"(\" and \")\" group"));
        else if (c == QLatin1Char('|'))
            flag(c, QStringLiteral("\"|\" separates alternatives"));
        // An anchor where it is plainly meant, at an end, is left alone.
        else if (c == QLatin1Char('^') && i > 0)
            flag(c, QStringLiteral("\"^\" anchors"));
        else if (c == QLatin1Char('$') && i + 1 < size)
            flag(c, QStringLiteral("\"$\" anchors"));
        reading.literal += c;
    }
    return reading;
}

// The placeholder that a misspelt "~word~" most likely meant.
QString placeholderFor(const QString &word)
{
    static const QStringList names{QStringLiteral("int"), QStringLiteral("file"),
                                   QStringLiteral("dir"), QStringLiteral("num")};
    const QString folded = word.toCaseFolded();
    for (const QString &name : names) {
        if (folded.startsWith(name) || (folded.size() >= 2 && name.startsWith(folded)))
            return QLatin1Char('~') + name + QLatin1Char('~');
    }
    const QString close = closestOf(folded, names);
    return close.isEmpty() ? QString() : QLatin1Char('~') + close + QLatin1Char('~');
}

class Checker
{
public:
    explicit Checker(const XmlTree &xml) : m_xml(xml) {}

    QList<SettingsIssue> run();

private:
    struct Profile
    {
        int element = -1;
        QString place; // "profile \"Name\""
        int interfaces = -1;
        int fileCommands = -1;
        int commands = -1;
        QString fileExt;
        qint64 fileArgumentLine = 0; // the first ARG that holds ~file~
        QString fileArgument;
    };
    // A container the reader takes: an EXE's first INTERFACES, FILECMD or CMD,
    // or a TYPE inside such a FILECMD.
    struct Region
    {
        int end = 0;
        int profile = -1;                 // the innermost EXE that reads it
        QList<int> profiles;              // every EXE that reads it
        QHash<QString, qint64> firstLine; // names given in it so far
    };
    struct PatternOwner
    {
        QString type;
        qint64 line = 0;
    };

    void add(qint64 line, const QString &text) { m_issues.append({line, text}); }
    void closeUntil(int element);
    void closeProfile(const Profile &profile);
    QString profilePlace(int profile) const { return m_profiles.at(profile).place; }
    QString subject(int element, unsigned roles) const;

    void checkUnread(int element);
    void checkAttributes(int element, unsigned roles);
    void checkFileType(int element);
    void checkPattern(const QString &place, const QString &type, const QString &pattern,
                      qint64 line);
    void checkInterfaceEntry(int element);
    void checkType(int element);
    void checkCommandEntry(int element);
    void checkArgument(int element);
    void checkTypeName(const QString &place, const QString &what, const QString &name, qint64 line);
    void checkTemplate(const std::function<QString()> &subject, const QString &text, qint64 line,
                       bool argument);
    void checkTag(const QString &place, const QString &tag, qint64 line);
    void takeContainer(int element, QList<int> &pending, int Profile::*slot, QList<Region> &open);

    QString attribute(int element, const QString &name) const
    {
        return m_xml.attribute(element, name);
    }
    bool hasAttribute(int element, const QString &name) const
    {
        return m_xml.hasAttribute(element, name);
    }
    qint64 attributeLine(int element, const QString &name) const;

    const XmlTree &m_xml;
    QList<SettingsIssue> m_issues;

    int m_general = -1;
    QSet<QString> m_declared;
    TypeSuggester m_typeSuggester;
    QHash<QString, qint64> m_typeLines;
    QHash<QString, qint64> m_profileLines;
    QHash<QString, PatternOwner> m_patternOwners; // expression -> its last type
    QHash<QString, QString> m_expressionErrors;   // expression -> why it is invalid
    struct KnownAttributes
    {
        QString label; // the element as the format names it
        QStringList known;
    };
    QHash<unsigned, KnownAttributes> m_knownAttributes; // by roles

    QList<Profile> m_profiles; // every EXE, in document order
    QList<int> m_openProfiles;
    // The open EXEs still without an INTERFACES, FILECMD or CMD, innermost last.
    QList<int> m_needInterfaces, m_needFileCommands, m_needCommands;
    QList<Region> m_interfaces, m_fileCommands, m_typeRegions, m_commands; // open ones
    int m_quietUntil = 0; // elements inside one already reported are not again
};

qint64 Checker::attributeLine(int element, const QString &name) const
{
    for (int i = 0; i < m_xml.attributeCount(element); ++i) {
        if (m_xml.attributeName(element, i) == name)
            return m_xml.attributeLine(element, i);
    }
    return m_xml.line(element);
}

// How messages name an element the reader takes: "file type \"Image\"",
// "profile \"Viewer\": tag \"a_open\"" and the like.
QString Checker::subject(int element, unsigned roles) const
{
    auto named = [&](const QString &label, const QString &attributeName, const QString &kind) {
        const QString value = attribute(element, attributeName);
        return value.isEmpty() ? label : QStringLiteral("%1 %2").arg(kind, quoted(value));
    };
    auto inProfile = [&](const QList<Region> &regions, const QString &what) {
        return QStringLiteral("%1: %2").arg(profilePlace(regions.last().profile), what);
    };
    if (roles & RootRole)
        return QStringLiteral("root element %1").arg(quoted(m_xml.name(element)));
    if (roles & GeneralRole)
        return generalName;
    if (roles & FileTypeRole)
        return named(QStringLiteral("GENERAL/ENTRY"), nameAttribute, QStringLiteral("file type"));
    if (roles & ExeRole)
        return m_profiles.last().place;
    if (roles & InterfacesRole)
        return inProfile(m_interfaces, interfacesName);
    if (roles & InterfaceEntryRole)
        return inProfile(m_interfaces, named(QStringLiteral("INTERFACES/ENTRY"), nameAttribute,
                                             QStringLiteral("INTERFACES/ENTRY")));
    if (roles & FileCommandsRole)
        return inProfile(m_fileCommands, fileCommandsName);
    if (roles & TypeRole)
        return inProfile(m_typeRegions, typeName);
    if (roles & CommandEntryRole)
        return inProfile(m_typeRegions,
                         named(QStringLiteral("TYPE/ENTRY"), tagAttribute, QStringLiteral("tag")));
    if (roles & CommandsRole)
        return inProfile(m_commands, commandsName);
    return inProfile(m_commands, argumentName);
}

void Checker::closeUntil(int element)
{
    auto closeRegions = [element](QList<Region> &regions) {
        while (!regions.isEmpty() && regions.last().end <= element)
            regions.removeLast();
    };
    closeRegions(m_typeRegions);
    closeRegions(m_fileCommands);
    closeRegions(m_interfaces);
    closeRegions(m_commands);
    auto closeNeeds = [this, element](QList<int> &needs) {
        while (!needs.isEmpty() && m_xml.subtreeEnd(m_profiles.at(needs.last()).element) <= element)
            needs.removeLast();
    };
    closeNeeds(m_needInterfaces);
    closeNeeds(m_needFileCommands);
    closeNeeds(m_needCommands);
    while (!m_openProfiles.isEmpty() &&
           m_xml.subtreeEnd(m_profiles.at(m_openProfiles.last()).element) <= element)
        closeProfile(m_profiles.at(m_openProfiles.takeLast()));
}

// What can only be told once a whole EXE has been read.
void Checker::closeProfile(const Profile &profile)
{
    // A profile cut off by a fault in the document lacks what the fault hid.
    if (!m_xml.errorString().isEmpty() && m_xml.subtreeEnd(profile.element) == m_xml.size())
        return;
    const qint64 line = m_xml.line(profile.element);
    if (profile.fileCommands < 0) {
        add(line,
            QStringLiteral("%1 has no FILECMD, so it gives no command lines").arg(profile.place));
        return;
    }
    if (profile.fileExt == directWay) {
        if (profile.fileArgumentLine > 0)
            add(profile.fileArgumentLine,
                QStringLiteral("%1: ARG %2 is passed as it stands: with fileExt \"NA\" no "
                               "session file is written for ~file~ to name")
                    .arg(profile.place, quoted(profile.fileArgument)));
        return;
    }
    if (profile.fileExt.trimmed().compare(directWay, Qt::CaseInsensitive) == 0)
        add(attributeLine(profile.fileCommands, fileExtAttribute),
            QStringLiteral("%1: fileExt %2 is taken as an extension; only \"NA\" passes the "
                           "lines as arguments")
                .arg(profile.place, quoted(profile.fileExt)));
    if (profile.fileArgumentLine == 0)
        add(line, QStringLiteral("%1: its lines go to a session file (fileExt %2), but no ARG "
                                 "holds ~file~ to name it")
                      .arg(profile.place, quoted(profile.fileExt)));
}

// An element that the reader passes over: a known name in the wrong place, or a
// name that looks like a known one. Other names are wrappers, which the reader
// looks through, or remarks, and both are fine.
void Checker::checkUnread(int element)
{
    if (element < m_quietUntil)
        return;
    const QString &name = m_xml.name(element);
    const int profile = m_openProfiles.isEmpty() ? -1 : m_openProfiles.last();
    const QString context = profile < 0 ? QString() : profilePlace(profile) + QLatin1String(": ");
    QString text;
    if (name == generalName) {
        text = QStringLiteral("%1GENERAL is not read: only the first GENERAL (line %2) is")
                   .arg(context)
                   .arg(m_xml.line(m_general));
    } else if (name == interfacesName || name == fileCommandsName || name == commandsName) {
        const int first = profile < 0                ? -1
                          : name == interfacesName   ? m_profiles.at(profile).interfaces
                          : name == fileCommandsName ? m_profiles.at(profile).fileCommands
                                                     : m_profiles.at(profile).commands;
        text = first < 0 ? QStringLiteral("%1 outside an EXE is not read").arg(name)
                         : QStringLiteral("%1%2 is not read: only the first %2 (line %3) is")
                               .arg(context, name)
                               .arg(m_xml.line(first));
    } else if (name == typeName) {
        text = context + QLatin1String("TYPE outside FILECMD is not read");
    } else if (name == entryName) {
        text = context + QLatin1String("ENTRY outside GENERAL, INTERFACES and TYPE is not read");
    } else if (name == argumentName) {
        text = context + QLatin1String("ARG outside CMD is not read");
    } else if (name != exeName) {
        const QString meant = closestOf(name, elementNames());
        if (meant.isEmpty())
            return;
        // A wrapper around the elements it resembles works: the reader looks
        // through it.
        for (int i = element + 1; i < m_xml.subtreeEnd(element); ++i) {
            if (m_xml.name(i) == meant)
                return;
        }
        text = QStringLiteral("%1element %2 is not read%3")
                   .arg(context, quoted(name), didYouMean(meant));
    }
    if (text.isEmpty())
        return;
    add(m_xml.line(element), text);
    m_quietUntil = m_xml.subtreeEnd(element);
}

void Checker::checkAttributes(int element, unsigned roles)
{
    auto attributes = m_knownAttributes.constFind(roles);
    if (attributes == m_knownAttributes.cend()) {
        KnownAttributes made;
        for (const RoleAttributes &role : attributesByRole()) {
            if (!(roles & role.role))
                continue;
            if (made.label.isEmpty())
                made.label = QLatin1String(role.label);
            for (const QString &name : role.attributes) {
                if (!made.known.contains(name))
                    made.known.append(name);
            }
        }
        attributes = m_knownAttributes.insert(roles, made);
    }
    const QStringList &known = attributes->known;
    const int count = m_xml.attributeCount(element);
    auto present = [&](const QString &name) {
        for (int i = 0; i < count; ++i) {
            if (m_xml.attributeName(element, i) == name)
                return true;
        }
        return false;
    };
    // Built only when there is something to tell: most elements are sound.
    QString built;
    auto place = [&]() -> const QString & {
        if (built.isEmpty())
            built = subject(element, roles);
        return built;
    };

    // Misspelt attributes, and the known ones they stand for, which are then
    // not reported missing as well.
    QStringList meant;
    for (int i = 0; i < count; ++i) {
        const QString &name = m_xml.attributeName(element, i);
        if (known.contains(name) || name == QLatin1String("xmlns") ||
            name.startsWith(QLatin1String("xmlns:")) || name.startsWith(QLatin1String("xml:")))
            continue;
        QStringList absent;
        for (const QString &k : known) {
            if (!present(k))
                absent.append(k);
        }
        const QString suggestion = closestOf(name, absent);
        QString hint;
        if (!suggestion.isEmpty()) {
            meant.append(suggestion);
            hint = didYouMean(suggestion);
        } else if (known.isEmpty()) {
            hint = QStringLiteral(" (%1 takes no attributes)").arg(attributes->label);
        } else {
            QStringList names;
            for (const QString &k : known)
                names.append(quoted(k));
            hint = QStringLiteral(" (%1 takes %2)").arg(attributes->label, listed(names));
        }
        add(m_xml.attributeLine(element, i),
            QStringLiteral("%1 has attribute %2, which is not read%3")
                .arg(place(), quoted(name), hint));
    }

    // Missing attributes that change what the reader does. A TYPE/ENTRY without
    // a tag is fine: its tag is empty.
    auto missing = [&](Role role, const QString &name) {
        return (roles & role) && !present(name) && !meant.contains(name);
    };
    const qint64 line = m_xml.line(element);
    if (missing(FileTypeRole, nameAttribute))
        add(line,
            QStringLiteral("%1 has no \"name\", so its file type has an empty name").arg(place()));
    if (missing(FileTypeRole, extentionAttribute))
        add(line, QStringLiteral("%1 has no \"extention\", so its empty pattern matches every file "
                                 "name before any other pattern")
                      .arg(place()));
    if (missing(ExeRole, nameAttribute))
        add(line, QStringLiteral("EXE has no \"name\", so its profile has an empty name"));
    if (missing(InterfaceEntryRole, nameAttribute))
        add(line, QStringLiteral("%1 has no \"name\", so it serves no file type").arg(place()));
    if (missing(InterfaceEntryRole, interfaceAttribute))
        add(line, QStringLiteral("%1 has no \"interface\", so ~int~ stays empty").arg(place()));
    if (missing(FileCommandsRole, fileExtAttribute))
        add(line, QStringLiteral("%1 has no \"fileExt\", so the session file's name ends in \".\"")
                      .arg(place()));
    if (missing(TypeRole, interfaceAttribute))
        add(line, QStringLiteral("%1 has no \"interface\", so its templates serve no file type")
                      .arg(place()));
    if (missing(CommandEntryRole, lineAttribute))
        add(line, QStringLiteral("%1 has no \"line\", so it gives an empty line").arg(place()));
    if (missing(ArgumentRole, lineAttribute))
        add(line, QStringLiteral("%1 has no \"line\", so the program gets an empty argument")
                      .arg(place()));
}

void Checker::checkFileType(int element)
{
    const QString name = attribute(element, nameAttribute);
    const QString place = subject(element, FileTypeRole);
    const qint64 line = m_xml.line(element);
    const auto firstLine = m_typeLines.constFind(name);
    if (firstLine == m_typeLines.cend())
        m_typeLines.insert(name, line);
    else
        add(line, QStringLiteral("file type %1 is declared twice (first at line %2)")
                      .arg(quoted(name))
                      .arg(*firstLine));

    if (!hasAttribute(element, extentionAttribute))
        return; // told with the attributes
    const QString extensions = attribute(element, extentionAttribute);
    const qint64 patternsLine = attributeLine(element, extentionAttribute);
    const QStringList patterns = extensions.split(QLatin1Char(';'));
    if (extensions.isEmpty()) {
        add(patternsLine, QStringLiteral("%1 has an empty \"extention\", which matches every file "
                                         "name before any other pattern")
                              .arg(place));
    } else if (patterns.contains(QString())) {
        add(patternsLine, QStringLiteral("%1: a stray \";\" in %2 makes an empty pattern, which "
                                         "matches every file name before any other pattern")
                              .arg(place, quoted(extensions)));
    }
    QSet<QString> own;
    for (const QString &pattern : patterns) {
        if (pattern.isEmpty() || own.contains(pattern))
            continue;
        own.insert(pattern);
        checkPattern(place, name, pattern, patternsLine);
    }
}

void Checker::checkPattern(const QString &place, const QString &type, const QString &pattern,
                           qint64 line)
{
    const QString expression = patternToRegularExpression(pattern);
    const auto owner = m_patternOwners.constFind(expression);
    if (owner != m_patternOwners.cend() && owner->type != type)
        add(line, QStringLiteral("%1: pattern %2 is also declared by file type %3 (line %4), "
                                 "which then never gets it")
                      .arg(place, quoted(pattern), quoted(owner->type))
                      .arg(owner->line));
    m_patternOwners.insert(expression, {type, line});

    auto error = m_expressionErrors.constFind(expression);
    if (error == m_expressionErrors.cend()) {
        const QRegularExpression compiled(expression);
        error = m_expressionErrors.insert(expression,
                                          compiled.isValid() ? QString() : compiled.errorString());
    }
    if (!error->isEmpty()) {
        add(line, QStringLiteral("%1: pattern %2 never matches: as an expression it is invalid "
                                 "(%3)")
                      .arg(place, quoted(pattern), *error));
        return;
    }

    const QString trimmed = pattern.trimmed();
    if (trimmed != pattern) {
        const bool atStart = pattern.front().isSpace();
        const bool atEnd = pattern.back().isSpace();
        const QString where = atStart && atEnd ? QStringLiteral("blanks around it")
                              : atStart        ? QStringLiteral("a blank at its start")
                                               : QStringLiteral("a blank at its end");
        add(line, QStringLiteral("%1: pattern %2 has %3, which file names must then hold too%4")
                      .arg(place, quoted(pattern), where,
                           trimmed.isEmpty() ? QString() : didYouMean(trimmed)));
    }

    const PatternReading reading = readPattern(pattern);
    if (reading.escapedSpecial == QLatin1Char('.')) {
        QString plain = pattern;
        plain.replace(QLatin1String("\\."), QLatin1String("."));
        add(line, QStringLiteral("%1: pattern %2 matches a backslash and any character where "
                                 "\"\\.\" stands, as \".\" is literal already (write %3)")
                      .arg(place, quoted(pattern), quoted(plain)));
    } else if (!reading.escapedSpecial.isNull()) {
        add(line,
            QStringLiteral("%1: in pattern %2 a backslash does not make \"%3\" literal: it "
                           "becomes the expression %4")
                .arg(place, quoted(pattern), QString(reading.escapedSpecial), quoted(expression)));
    }
    if (!reading.meanings.isEmpty())
        add(line,
            QStringLiteral("%1: pattern %2 is read as an expression, in which %3 (for the "
                           "literal, write %4)")
                .arg(place, quoted(pattern), listed(reading.meanings), quoted(reading.literal)));
}

void Checker::checkTypeName(const QString &place, const QString &what, const QString &name,
                            qint64 line)
{
    if (m_general < 0 || m_declared.contains(name))
        return;
    const QString meant = m_typeSuggester.closest(name);
    add(line, QStringLiteral("%1: %2 names type %3, which GENERAL does not declare%4")
                  .arg(place, what, quoted(name), meant.isEmpty() ? QString() : didYouMean(meant)));
}

void Checker::checkInterfaceEntry(int element)
{
    if (!hasAttribute(element, nameAttribute))
        return; // told with the attributes
    Region &region = m_interfaces.last();
    const QString place = profilePlace(region.profile);
    const QString type = attribute(element, nameAttribute);
    const qint64 line = attributeLine(element, nameAttribute);
    checkTypeName(place, QStringLiteral("INTERFACES/ENTRY"), type, line);
    const auto firstLine = region.firstLine.constFind(type);
    if (firstLine == region.firstLine.cend())
        region.firstLine.insert(type, line);
    else
        add(line, QStringLiteral("%1: INTERFACES/ENTRY %2 is given twice (first at line %3): "
                                 "only the later one is used")
                      .arg(place, quoted(type))
                      .arg(*firstLine));
    checkTemplate(
        [&] { return QStringLiteral("%1: the interface text of %2").arg(place, quoted(type)); },
        attribute(element, interfaceAttribute), attributeLine(element, interfaceAttribute), false);
}

void Checker::checkType(int element)
{
    if (!hasAttribute(element, interfaceAttribute))
        return; // told with the attributes
    Region &commands = m_fileCommands.last();
    const QString place = profilePlace(commands.profile);
    const QString served = attribute(element, interfaceAttribute);
    const qint64 line = attributeLine(element, interfaceAttribute);
    QSet<QString> own;
    for (const QString &type : served.split(QLatin1Char(';'))) {
        // An empty piece serves nothing, and costs nothing either.
        if (own.contains(type) || (type.isEmpty() && !m_declared.contains(type)))
            continue;
        own.insert(type);
        checkTypeName(place, typeName, type, line);
        const auto firstLine = commands.firstLine.constFind(type);
        if (firstLine == commands.firstLine.cend())
            commands.firstLine.insert(type, line);
        else
            add(line, QStringLiteral("%1: TYPE names type %2 again (first at line %3): only this "
                                     "TYPE's templates serve it")
                          .arg(place, quoted(type))
                          .arg(*firstLine));
    }
    if (own.isEmpty())
        add(line, QStringLiteral("%1: TYPE \"interface\" %2 names no file type, so its templates "
                                 "serve none")
                      .arg(place, quoted(served)));
}

void Checker::checkCommandEntry(int element)
{
    Region &type = m_typeRegions.last();
    const QString tag = attribute(element, tagAttribute);
    const qint64 tagLine = attributeLine(element, tagAttribute);
    const QString place = profilePlace(type.profile);
    const auto firstLine = type.firstLine.constFind(tag);
    if (firstLine == type.firstLine.cend())
        type.firstLine.insert(tag, tagLine);
    else
        add(tagLine, QStringLiteral("%1: tag %2 is given twice in one TYPE (first at line %3): "
                                    "only the later line is used")
                         .arg(place, quoted(tag))
                         .arg(*firstLine));
    checkTag(place, tag, tagLine);
    checkTemplate([&] { return QStringLiteral("%1: the line of tag %2").arg(place, quoted(tag)); },
                  attribute(element, lineAttribute), attributeLine(element, lineAttribute), false);
}

void Checker::checkArgument(int element)
{
    const QString argument = attribute(element, lineAttribute);
    const qint64 line = attributeLine(element, lineAttribute);
    const QString place = profilePlace(m_commands.last().profile);
    checkTemplate([&] { return QStringLiteral("%1: ARG %2").arg(place, quoted(argument)); },
                  argument, line, true);
    if (!argument.contains(filePlaceholder))
        return;
    for (const Region &commands : std::as_const(m_commands)) {
        for (int index : commands.profiles) {
            Profile &profile = m_profiles[index];
            if (profile.fileArgumentLine == 0) {
                profile.fileArgumentLine = line;
                profile.fileArgument = argument;
            }
        }
    }
}

// Placeholders in a template line, an interface text or an argument: a "~word~"
// that is none of the four is a misspelling, since it is left as written.
void Checker::checkTemplate(const std::function<QString()> &subject, const QString &text,
                            qint64 line, bool argument)
{
    auto placeholderAt = [&](qsizetype i) {
        const QStringView rest = QStringView(text).mid(i);
        return std::find_if(placeholders.cbegin(), placeholders.cend(),
                            [&](const QString &p) { return rest.startsWith(p); });
    };
    auto isWordCharacter = [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    };
    QStringList misspelt;
    QStringList unreplaced; // in an argument, which only ~file~ is replaced in
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i) != QLatin1Char('~'))
            continue;
        const auto known = placeholderAt(i);
        if (known != placeholders.cend()) {
            if (argument && *known != filePlaceholder && !unreplaced.contains(*known))
                unreplaced.append(*known);
            i += known->size() - 1;
            continue;
        }
        qsizetype end = i + 1;
        if (end >= size || !isWordCharacter(text.at(end)) || text.at(end).isDigit() ||
            text.at(end) == QLatin1Char('_'))
            continue;
        while (end < size && isWordCharacter(text.at(end)))
            ++end;
        // A closing "~" that opens a real placeholder belongs to that one.
        if (end >= size || text.at(end) != QLatin1Char('~') ||
            placeholderAt(end) != placeholders.cend())
            continue;
        const QString word = text.mid(i, end - i + 1);
        if (!misspelt.contains(word)) {
            misspelt.append(word);
            const QString meant = placeholderFor(text.mid(i + 1, end - i - 1));
            add(line, QStringLiteral("%1 holds %2, which is not a placeholder%3")
                          .arg(subject(), quoted(word),
                               meant.isEmpty()
                                   ? QStringLiteral(" (they are ~int~, ~file~, ~dir~ and ~num~)")
                                   : didYouMean(meant)));
        }
        i = end - 1;
    }
    if (!unreplaced.isEmpty())
        add(line, QStringLiteral("%1 holds %2, which %3 as written: only ~file~ is replaced in "
                                 "arguments")
                      .arg(subject(), listed(unreplaced),
                           unreplaced.size() == 1 ? QStringLiteral("is passed")
                                                  : QStringLiteral("are passed")));
}

// The category switch follows the first keyword a tag contains, wherever it
// stands; one found only inside a longer word is most likely there by chance.
void Checker::checkTag(const QString &place, const QString &tag, qint64 line)
{
    static const QList<std::pair<QString, QString>> keywords{
        {QStringLiteral("dis"), QStringLiteral("Dis")},
        {QStringLiteral("fun"), QStringLiteral("Fun")},
        {QStringLiteral("vec"), QStringLiteral("Vec")},
        {QStringLiteral("ten"), QStringLiteral("Ten")},
    };
    for (const auto &[keyword, box] : keywords) {
        qsizetype at = tag.indexOf(keyword);
        if (at < 0)
            continue;
        for (; at >= 0; at = tag.indexOf(keyword, at + 1)) {
            if (at == 0 || !tag.at(at - 1).isLetter())
                return;
        }
        add(line, QStringLiteral("%1: tag %2 holds \"%3\" only inside a word, yet the %4 switch "
                                 "governs its line")
                      .arg(place, quoted(tag), keyword, box));
        return;
    }
}

// An EXE's first INTERFACES, FILECMD or CMD: the element becomes that container
// for every open EXE still without one (only nesting makes that more than one).
void Checker::takeContainer(int element, QList<int> &pending, int Profile::*slot,
                            QList<Region> &open)
{
    Region region;
    region.end = m_xml.subtreeEnd(element);
    region.profile = pending.last();
    region.profiles = pending;
    for (int profile : std::as_const(pending))
        m_profiles[profile].*slot = element;
    pending.clear();
    open.append(region);
}

QList<SettingsIssue> Checker::run()
{
    const int count = m_xml.size();
    if (count == 0)
        return {};

    // The file types first: profiles may come before GENERAL.
    for (int i = 1; i < count; ++i) {
        if (m_xml.name(i) == generalName) {
            m_general = i;
            break;
        }
    }
    QStringList typeNames;
    if (m_general >= 0) {
        for (int i = m_general + 1; i < m_xml.subtreeEnd(m_general); ++i) {
            if (m_xml.name(i) != entryName)
                continue;
            const QString name = attribute(i, nameAttribute);
            if (!m_declared.contains(name)) {
                m_declared.insert(name);
                typeNames.append(name);
            }
        }
    }
    m_typeSuggester.setTypes(typeNames);

    for (int i = 0; i < count; ++i) {
        closeUntil(i);
        const QString &name = m_xml.name(i);
        unsigned roles = 0;
        if (i == 0)
            roles |= RootRole;
        if (i == m_general)
            roles |= GeneralRole;
        if (name == entryName) {
            if (m_general >= 0 && i > m_general && i < m_xml.subtreeEnd(m_general))
                roles |= FileTypeRole;
            if (!m_interfaces.isEmpty())
                roles |= InterfaceEntryRole;
            if (!m_typeRegions.isEmpty())
                roles |= CommandEntryRole;
        } else if (name == exeName && i > 0) {
            roles |= ExeRole;
        } else if (name == interfacesName && !m_needInterfaces.isEmpty()) {
            roles |= InterfacesRole;
        } else if (name == fileCommandsName && !m_needFileCommands.isEmpty()) {
            roles |= FileCommandsRole;
        } else if (name == typeName && !m_fileCommands.isEmpty()) {
            roles |= TypeRole;
        } else if (name == commandsName && !m_needCommands.isEmpty()) {
            roles |= CommandsRole;
        } else if (name == argumentName && !m_commands.isEmpty()) {
            roles |= ArgumentRole;
        }
        if (roles == 0) {
            checkUnread(i);
            continue;
        }

        // The root's name plays no part, so a known one there is a mistake; what
        // it holds is read all the same.
        if ((roles & RootRole) && elementNames().contains(name))
            add(m_xml.line(i),
                QStringLiteral("the root element is read as a container only, not as %1")
                    .arg(name));
        if (roles & ExeRole) {
            Profile profile;
            profile.element = i;
            const QString profileName = attribute(i, nameAttribute);
            profile.place = QStringLiteral("profile %1").arg(quoted(profileName));
            const auto firstLine = m_profileLines.constFind(profileName);
            if (firstLine == m_profileLines.cend())
                m_profileLines.insert(profileName, m_xml.line(i));
            else
                add(m_xml.line(i),
                    QStringLiteral("profile name %1 is used twice (first at line %2)")
                        .arg(quoted(profileName))
                        .arg(*firstLine));
            m_profiles.append(profile);
            const int index = int(m_profiles.size() - 1);
            m_openProfiles.append(index);
            m_needInterfaces.append(index);
            m_needFileCommands.append(index);
            m_needCommands.append(index);
        }
        if (roles & InterfacesRole)
            takeContainer(i, m_needInterfaces, &Profile::interfaces, m_interfaces);
        if (roles & FileCommandsRole) {
            const QString fileExt = attribute(i, fileExtAttribute);
            for (int profile : std::as_const(m_needFileCommands))
                m_profiles[profile].fileExt = fileExt;
            takeContainer(i, m_needFileCommands, &Profile::fileCommands, m_fileCommands);
        }
        if (roles & TypeRole) {
            Region region;
            region.end = m_xml.subtreeEnd(i);
            region.profile = m_fileCommands.last().profile;
            m_typeRegions.append(region);
        }
        if (roles & CommandsRole)
            takeContainer(i, m_needCommands, &Profile::commands, m_commands);

        checkAttributes(i, roles);
        if (roles & FileTypeRole)
            checkFileType(i);
        if (roles & InterfaceEntryRole)
            checkInterfaceEntry(i);
        if (roles & TypeRole)
            checkType(i);
        if (roles & CommandEntryRole)
            checkCommandEntry(i);
        if (roles & ArgumentRole)
            checkArgument(i);
    }
    closeUntil(count);

    // "*" is never used when "*.*" is declared too: that one answers for every
    // name no other pattern matches, with or without a dot.
    const auto anyName = m_patternOwners.constFind(QStringLiteral(".*"));
    const auto anyNameWithDot = m_patternOwners.constFind(QStringLiteral(".*\\..*"));
    if (anyName != m_patternOwners.cend() && anyNameWithDot != m_patternOwners.cend() &&
        anyName->type != anyNameWithDot->type)
        add(anyName->line,
            QStringLiteral("file type %1: pattern \"*\" is never used, since \"*.*\" of file type "
                           "%2 (line %3) takes every name that no other pattern matches")
                .arg(quoted(anyName->type), quoted(anyNameWithDot->type))
                .arg(anyNameWithDot->line));

    std::stable_sort(
        m_issues.begin(), m_issues.end(),
        [](const SettingsIssue &a, const SettingsIssue &b) { return a.line < b.line; });
    return m_issues;
}

} // namespace

QList<SettingsIssue> checkSettings(const QByteArray &document)
{
    const XmlTree xml = XmlTree::parse(document);
    return Checker(xml).run();
}

QString settingsIssueLine(const QString &path, const SettingsIssue &issue)
{
    return issue.line > 0
               ? QStringLiteral("%1:%2: %3").arg(path, QString::number(issue.line), issue.text)
               : QStringLiteral("%1: %2").arg(path, issue.text);
}
