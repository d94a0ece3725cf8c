// What the settings check looks at in each element the reader takes, by its
// role (see CheckWalk.h for the walk that gives elements their roles).

#include "settings/CheckValues.h"
#include "settings/CheckWalk.h"
#include "settings/Settings.h"
#include "settings/SettingsFormat.h"
#include "xml/XmlTree.h"

#include <QRegularExpression>

using namespace SettingsFormat;

namespace {
struct RoleAttributes
{
    CheckWalk::Role role;
    QString label; // how the element is named in messages
    QStringList attributes;
};

const QList<RoleAttributes> &attributesByRole()
{
    static const QList<RoleAttributes> roles{
        {CheckWalk::RootRole, QStringLiteral("the root element"), {}},
        {CheckWalk::GeneralRole, generalElement, {}},
        {CheckWalk::FileTypeRole,
         elementPath(generalElement, entryElement),
         {nameAttribute, extentionAttribute}},
        {CheckWalk::ExeRole, exeElement, {nameAttribute, workDirAttribute}},
        {CheckWalk::InterfacesRole, interfacesElement, {}},
        {CheckWalk::InterfaceEntryRole,
         elementPath(interfacesElement, entryElement),
         {nameAttribute, interfaceAttribute}},
        {CheckWalk::FileCommandsRole,
         fileCommandsElement,
         {fileExtAttribute, manifestAttribute, manifestPlaceAttribute}},
        {CheckWalk::TypeRole, typeElement, {interfaceAttribute}},
        {CheckWalk::CommandEntryRole,
         elementPath(typeElement, entryElement),
         {tagAttribute, lineAttribute}},
        {CheckWalk::CommandsRole, commandsElement, {}},
        {CheckWalk::ArgumentRole, elementPath(commandsElement, argumentElement), {lineAttribute}},
        {CheckWalk::EnvironmentRole,
         environmentElement,
         {nameAttribute, valueAttribute, unsetAttribute}},
        {CheckWalk::OnceRole, headElement, {}},
        {CheckWalk::OnceEntryRole,
         elementPath(headElement, entryElement),
         {tagAttribute, lineAttribute}},
    };
    return roles;
}

} // namespace

void CheckWalk::checkElement(int element, unsigned roles)
{
    checkAttributes(element, roles);
    if (roles & FileTypeRole)
        checkFileType(element);
    if (roles & InterfaceEntryRole)
        checkInterfaceEntry(element);
    if (roles & TypeRole)
        checkType(element);
    if (roles & CommandEntryRole)
        checkCommandEntry(element);
    if (roles & ArgumentRole)
        checkArgument(element);
    if (roles & ExeRole)
        checkWorkDir(element);
    if (roles & EnvironmentRole)
        checkEnvironment(element);
    if (roles & FileCommandsRole)
        checkFileCommands(element);
    if (roles & OnceEntryRole)
        checkOnceEntry(element);
}

namespace {
// What a working folder or a variable's value is told of the placeholders in
// it: only "~dir~" stands for anything there.
QStringList placeProblems(const QString &place, const QString &text)
{
    QStringList problems;
    for (const QString &placeholder : placeholders) {
        if (placeholder != folderPlaceholder && text.contains(placeholder))
            problems.append(QStringLiteral("%1 holds %2, which stays as written: only %3 stands "
                                           "for something there")
                                .arg(place, placeholder, folderPlaceholder));
    }
    return problems;
}
} // namespace

// An element that the reader passes over: a known name in the wrong place, or a
// name that looks like a known one. Other names are wrappers, which the reader
// looks through, or remarks, and both are fine.
void CheckWalk::checkUnread(int element)
{
    if (element < m_quietUntil)
        return;
    const QString &name = m_xml.name(element);
    const int profile = m_openProfiles.isEmpty() ? -1 : m_openProfiles.last();
    const QString context = profile < 0 ? QString() : profilePlace(profile) + QLatin1String(": ");
    QString text;
    if (name == generalElement) {
        text = QStringLiteral("%1%2 is not read: only the first %2 (line %3) is")
                   .arg(context, generalElement)
                   .arg(m_xml.line(m_general));
    } else if (name == interfacesElement || name == fileCommandsElement ||
               name == commandsElement) {
        const int first = profile < 0                   ? -1
                          : name == interfacesElement   ? m_profiles.at(profile).interfaces
                          : name == fileCommandsElement ? m_profiles.at(profile).fileCommands
                                                        : m_profiles.at(profile).commands;
        text = first < 0 ? QStringLiteral("%1 outside an %2 is not read").arg(name, exeElement)
                         : QStringLiteral("%1%2 is not read: only the first %2 (line %3) is")
                               .arg(context, name)
                               .arg(m_xml.line(first));
    } else if (name == headElement || name == tailElement) {
        text = profile >= 0 && !m_fileCommands.isEmpty()
                   ? QStringLiteral("%1%2 is not read: only the first %2 of a %3 is")
                         .arg(context, name, fileCommandsElement)
                   : context +
                         QStringLiteral("%1 outside %2 is not read").arg(name, fileCommandsElement);
    } else if (name == typeElement) {
        text = context +
               QStringLiteral("%1 outside %2 is not read").arg(typeElement, fileCommandsElement);
    } else if (name == entryElement) {
        text = context + QStringLiteral("%1 outside %2, %3, %4, %5 and %6 is not read")
                             .arg(entryElement, generalElement, interfacesElement, typeElement,
                                  headElement, tailElement);
    } else if (name == argumentElement) {
        text = context +
               QStringLiteral("%1 outside %2 is not read").arg(argumentElement, commandsElement);
    } else if (name == environmentElement) {
        text = QStringLiteral("%1 outside an %2 is not read").arg(environmentElement, exeElement);
    } else if (name != exeElement) {
        const QString meant = closestOf(name, elementNames);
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

// The attributes the reader takes from an element of these roles, and how
// messages name the element.
const CheckWalk::KnownAttributes &CheckWalk::knownAttributes(unsigned roles)
{
    auto attributes = m_knownAttributes.constFind(roles);
    if (attributes == m_knownAttributes.cend()) {
        KnownAttributes made;
        for (const RoleAttributes &role : attributesByRole()) {
            if (!(roles & role.role))
                continue;
            if (made.label.isEmpty())
                made.label = role.label;
            for (const QString &name : role.attributes) {
                if (!made.known.contains(name))
                    made.known.append(name);
            }
        }
        attributes = m_knownAttributes.insert(roles, made);
    }
    return *attributes;
}

void CheckWalk::checkAttributes(int element, unsigned roles)
{
    // Built only when there is something to tell: most elements are sound.
    QString built;
    const auto place = [&]() -> const QString & {
        if (built.isEmpty())
            built = subject(element, roles);
        return built;
    };
    const QStringList meant = checkUnknownAttributes(element, knownAttributes(roles), place);
    checkMissingAttributes(element, roles, meant, place);
}

// Misspelt attributes; returns the known ones they stand for, which are then not
// reported missing as well.
QStringList CheckWalk::checkUnknownAttributes(int element, const KnownAttributes &attributes,
                                              const std::function<const QString &()> &place)
{
    const QStringList &known = attributes.known;
    QStringList meant;
    const int count = m_xml.attributeCount(element);
    for (int i = 0; i < count; ++i) {
        const QString &name = m_xml.attributeName(element, i);
        if (known.contains(name) || name == QLatin1String("xmlns") ||
            name.startsWith(QLatin1String("xmlns:")) || name.startsWith(QLatin1String("xml:")))
            continue;
        QStringList absent;
        for (const QString &k : known) {
            if (!m_xml.hasAttribute(element, k))
                absent.append(k);
        }
        const QString suggestion = closestOf(name, absent);
        QString hint;
        if (!suggestion.isEmpty()) {
            meant.append(suggestion);
            hint = didYouMean(suggestion);
        } else if (known.isEmpty()) {
            hint = QStringLiteral(" (%1 takes no attributes)").arg(attributes.label);
        } else {
            QStringList names;
            for (const QString &k : known)
                names.append(quoted(k));
            hint = QStringLiteral(" (%1 takes %2)").arg(attributes.label, listed(names));
        }
        add(m_xml.attributeLine(element, i),
            QStringLiteral("%1 has attribute %2, which is not read%3")
                .arg(place(), quoted(name), hint));
    }
    return meant;
}

// Missing attributes that change what the reader does. A TYPE/ENTRY without a
// tag is fine: its tag is empty.
void CheckWalk::checkMissingAttributes(int element, unsigned roles, const QStringList &meant,
                                       const std::function<const QString &()> &place)
{
    const qint64 line = m_xml.line(element);
    const auto missing = [&](Role role, const QString &name, const char *consequence) {
        if ((roles & role) && !m_xml.hasAttribute(element, name) && !meant.contains(name))
            add(line, QStringLiteral("%1 has no %2, so %3")
                          .arg(role == ExeRole ? exeElement : place(), quoted(name),
                               QString::fromUtf8(consequence)));
    };
    missing(FileTypeRole, nameAttribute, "its file type has an empty name");
    missing(FileTypeRole, extentionAttribute,
            "its empty pattern matches every file name before any other pattern");
    missing(ExeRole, nameAttribute, "its profile has an empty name");
    missing(InterfaceEntryRole, nameAttribute, "it serves no file type");
    if ((roles & InterfaceEntryRole) && !m_xml.hasAttribute(element, interfaceAttribute) &&
        !meant.contains(interfaceAttribute))
        add(line, QStringLiteral("%1 has no %2, so %3 stays empty")
                      .arg(place(), quoted(interfaceAttribute), interfacePlaceholder));
    missing(FileCommandsRole, fileExtAttribute, "the session file's name ends in \".\"");
    missing(TypeRole, interfaceAttribute, "its templates serve no file type");
    missing(CommandEntryRole, lineAttribute, "it gives an empty line");
    missing(ArgumentRole, lineAttribute, "the program gets an empty argument");
    missing(EnvironmentRole, nameAttribute, "it names no variable and OK refuses the profile");
}

void CheckWalk::checkFileType(int element)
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
        add(patternsLine, QStringLiteral("%1 has an empty %2, which matches every file name "
                                         "before any other pattern")
                              .arg(place, quoted(extentionAttribute)));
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

void CheckWalk::checkPattern(const QString &place, const QString &type, const QString &pattern,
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
    add(line, patternProblems(place, pattern, expression, *error));
}

void CheckWalk::checkTypeName(const QString &place, const QString &what, const QString &name,
                              qint64 line)
{
    if (m_general < 0 || m_declared.contains(name))
        return;
    const QString meant = m_typeSuggester.closest(name);
    add(line, QStringLiteral("%1: %2 names type %3, which %4 does not declare%5")
                  .arg(place, what, quoted(name), generalElement,
                       meant.isEmpty() ? QString() : didYouMean(meant)));
}

void CheckWalk::checkInterfaceEntry(int element)
{
    if (!hasAttribute(element, nameAttribute))
        return; // told with the attributes
    Region &region = m_interfaces.last();
    const QString place = profilePlace(region.profile);
    const QString type = attribute(element, nameAttribute);
    const qint64 line = attributeLine(element, nameAttribute);
    const QString label = elementPath(interfacesElement, entryElement);
    checkTypeName(place, label, type, line);
    const auto firstLine = region.firstLine.constFind(type);
    if (firstLine == region.firstLine.cend())
        region.firstLine.insert(type, line);
    else
        add(line, QStringLiteral("%1: %2 %3 is given twice (first at line %4): only the later one "
                                 "is used")
                      .arg(place, label, quoted(type))
                      .arg(*firstLine));
    add(attributeLine(element, interfaceAttribute),
        templateProblems(
            [&] { return QStringLiteral("%1: the interface text of %2").arg(place, quoted(type)); },
            attribute(element, interfaceAttribute), false));
}

void CheckWalk::checkType(int element)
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
        checkTypeName(place, typeElement, type, line);
        const auto firstLine = commands.firstLine.constFind(type);
        if (firstLine == commands.firstLine.cend())
            commands.firstLine.insert(type, line);
        else
            add(line, QStringLiteral("%1: %2 names type %3 again (first at line %4): only this "
                                     "%2's templates serve it")
                          .arg(place, typeElement, quoted(type))
                          .arg(*firstLine));
    }
    if (own.isEmpty())
        add(line, QStringLiteral("%1: %2 %3 %4 names no file type, so its templates serve none")
                      .arg(place, typeElement, quoted(interfaceAttribute), quoted(served)));
    checkLineMixes(element);
}

// A TYPE whose lines speak of whole series and also hold lines of no placeholder:
// those repeat for every file of a series row, which is seldom what was meant
// (an import, a render).
void CheckWalk::checkLineMixes(int type)
{
    QList<int> plain;
    bool series = false;
    for (int i = type + 1; i < m_xml.subtreeEnd(type); ++i) {
        if (m_xml.name(i) != entryElement)
            continue;
        const QString line = attribute(i, lineAttribute);
        if (std::any_of(seriesPlaceholders.cbegin(), seriesPlaceholders.cend(),
                        [&](const QString &p) { return line.contains(p); }))
            series = true;
        else if (std::none_of(placeholders.cbegin(), placeholders.cend(),
                              [&](const QString &p) { return line.contains(p); }))
            plain.append(i);
    }
    if (!series)
        return;
    const QString place = profilePlace(m_fileCommands.last().profile);
    for (int entry : std::as_const(plain))
        add(attributeLine(entry, lineAttribute),
            QStringLiteral("%1: the line of tag %2 holds no placeholder, so it repeats for every "
                           "file of a series row; %3 or %4 gives it once")
                .arg(place, quoted(attribute(entry, tagAttribute)), headElement, tailElement));
}

void CheckWalk::checkFileCommands(int element)
{
    const QString place = profilePlace(m_fileCommands.last().profile);
    const QString manifest = attribute(element, manifestAttribute);
    if (hasAttribute(element, manifestAttribute) && !manifestFormats.contains(manifest)) {
        const QString meant = closestOf(manifest, manifestFormats);
        add(attributeLine(element, manifestAttribute),
            QStringLiteral("%1: %2 %3 %4 is no series file format, so none is written%5")
                .arg(place, fileCommandsElement, quoted(manifestAttribute), quoted(manifest),
                     meant.isEmpty() ? QStringLiteral(" (they are %1)")
                                           .arg(listed({quoted(seriesManifest), quoted(pvdManifest),
                                                        quoted(visitManifest)}))
                                     : didYouMean(meant)));
    }
    if (hasAttribute(element, manifestPlaceAttribute) &&
        attribute(element, manifestPlaceAttribute) != manifestBesideData)
        add(attributeLine(element, manifestPlaceAttribute),
            QStringLiteral("%1: %2 %3 is not read: only %4 changes the place of the series file")
                .arg(place, quoted(manifestPlaceAttribute),
                     quoted(attribute(element, manifestPlaceAttribute)),
                     quoted(manifestBesideData)));
}

void CheckWalk::checkOnceEntry(int element)
{
    Region &once = m_onceRegions.last();
    const QString place = profilePlace(once.profile);
    const QString tag = attribute(element, tagAttribute);
    const qint64 tagLine = attributeLine(element, tagAttribute);
    const auto firstLine = once.firstLine.constFind(tag);
    if (firstLine == once.firstLine.cend())
        once.firstLine.insert(tag, tagLine);
    else
        add(tagLine, QStringLiteral("%1: tag %2 is given twice in one %3 (first at line %4): only "
                                    "the later line is used")
                         .arg(place, quoted(tag), once.name)
                         .arg(*firstLine));
    const QString text = attribute(element, lineAttribute);
    const qint64 line = attributeLine(element, lineAttribute);
    const auto subject = [&] {
        return QStringLiteral("%1: the %2 line of tag %3").arg(place, once.name, quoted(tag));
    };
    add(line, templateProblems(subject, text, false));
    checkManifestUse(subject(), text, once.manifest, line);
    QStringList unknown;
    for (const QString &placeholder : placeholders) {
        if (!batchPlaceholders.contains(placeholder) && text.contains(placeholder))
            unknown.append(placeholder);
    }
    if (!unknown.isEmpty())
        add(line, QStringLiteral("%1 holds %2, which %3 as written: a %4 line knows %5")
                      .arg(subject(), listed(unknown),
                           unknown.size() == 1 ? QStringLiteral("stays") : QStringLiteral("stay"),
                           once.name, listed(batchPlaceholders)));
}

void CheckWalk::checkCommandEntry(int element)
{
    Region &type = m_typeRegions.last();
    const QString tag = attribute(element, tagAttribute);
    const qint64 tagLine = attributeLine(element, tagAttribute);
    const QString place = profilePlace(type.profile);
    const auto firstLine = type.firstLine.constFind(tag);
    if (firstLine == type.firstLine.cend())
        type.firstLine.insert(tag, tagLine);
    else
        add(tagLine, QStringLiteral("%1: tag %2 is given twice in one %3 (first at line %4): only "
                                    "the later line is used")
                         .arg(place, quoted(tag), typeElement)
                         .arg(*firstLine));
    const QString keywordProblem = tagProblem(place, tag);
    if (!keywordProblem.isEmpty())
        add(tagLine, keywordProblem);
    add(attributeLine(element, lineAttribute),
        templateProblems(
            [&] { return QStringLiteral("%1: the line of tag %2").arg(place, quoted(tag)); },
            attribute(element, lineAttribute), false));
    checkManifestUse(QStringLiteral("%1: the line of tag %2").arg(place, quoted(tag)),
                     attribute(element, lineAttribute), type.manifest,
                     attributeLine(element, lineAttribute));
}

void CheckWalk::checkManifestUse(const QString &subject, const QString &text,
                                 const QString &manifest, qint64 line)
{
    if (text.contains(manifestPlaceholder) && !manifestFormats.contains(manifest))
        add(line,
            QStringLiteral("%1 holds %2, but its %3 names no series file to write (give "
                           "%4 as %5), so it stays empty")
                .arg(subject, manifestPlaceholder, fileCommandsElement, quoted(manifestAttribute),
                     QStringLiteral("%1, %2 or %3")
                         .arg(quoted(seriesManifest), quoted(pvdManifest), quoted(visitManifest))));
}

void CheckWalk::checkArgument(int element)
{
    const QString argument = attribute(element, lineAttribute);
    const qint64 line = attributeLine(element, lineAttribute);
    const QString place = profilePlace(m_commands.last().profile);
    add(line,
        templateProblems(
            [&] {
                return QStringLiteral("%1: %2 %3").arg(place, argumentElement, quoted(argument));
            },
            argument, true));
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

void CheckWalk::checkWorkDir(int element)
{
    if (!hasAttribute(element, workDirAttribute))
        return;
    const QString place = profilePlace(int(m_profiles.size() - 1));
    const qint64 line = attributeLine(element, workDirAttribute);
    const QString folder = attribute(element, workDirAttribute);
    if (folder.isEmpty())
        add(line, QStringLiteral("%1: %2 is empty, so the program starts in Dropvane's own folder")
                      .arg(place, quoted(workDirAttribute)));
    add(line,
        placeProblems(QStringLiteral("%1: %2 %3").arg(place, workDirAttribute, quoted(folder)),
                      folder));
}

void CheckWalk::checkEnvironment(int element)
{
    Profile &profile = m_profiles[m_openProfiles.last()];
    const QString place = subject(element, EnvironmentRole);
    const qint64 line = m_xml.line(element);
    const QString name = attribute(element, nameAttribute);
    if (hasAttribute(element, nameAttribute)) {
        const qint64 nameLine = attributeLine(element, nameAttribute);
        if (name.isEmpty() || name.contains(QLatin1Char('='))) {
            add(nameLine,
                QStringLiteral("%1: a variable's name cannot %2, so OK refuses the profile")
                    .arg(place, name.isEmpty() ? QStringLiteral("be empty")
                                               : QStringLiteral("hold \"=\"")));
        }
        const auto firstLine = profile.variableLines.constFind(name);
        if (firstLine == profile.variableLines.cend())
            profile.variableLines.insert(name, nameLine);
        else
            add(nameLine,
                QStringLiteral("%1 is given twice (first at line %2): the later one is used")
                    .arg(place)
                    .arg(*firstLine));
    }
    const bool unset = attribute(element, unsetAttribute) == unsetOn;
    if (hasAttribute(element, unsetAttribute) && !unset &&
        attribute(element, unsetAttribute) != QLatin1String("0")) {
        add(attributeLine(element, unsetAttribute),
            QStringLiteral("%1: %2 %3 keeps the variable: only %2 %4 removes it")
                .arg(place, unsetAttribute, quoted(attribute(element, unsetAttribute)),
                     quoted(unsetOn)));
    }
    if (unset && hasAttribute(element, valueAttribute)) {
        add(attributeLine(element, valueAttribute),
            QStringLiteral("%1: %2 is not used, since %3 %4 removes the variable")
                .arg(place, quoted(valueAttribute), unsetAttribute, quoted(unsetOn)));
    } else if (!unset && !hasAttribute(element, valueAttribute)) {
        add(line, QStringLiteral("%1 has no %2, so the variable is set to empty text (%3 %4 "
                                 "removes it)")
                      .arg(place, quoted(valueAttribute), unsetAttribute, quoted(unsetOn)));
    }
    if (!unset) {
        const QString value = attribute(element, valueAttribute);
        add(attributeLine(element, valueAttribute),
            placeProblems(QStringLiteral("%1: %2 %3").arg(place, valueAttribute, quoted(value)),
                          value));
    }
}
