#include "CheckWalk.h"

#include "settings/SettingsFormat.h"
#include "xml/XmlTree.h"

#include <algorithm>

using namespace SettingsFormat;

QList<SettingsIssue> CheckWalk::run()
{
    const int count = m_xml.size();
    if (count == 0)
        return {};
    declareFileTypes();
    for (int i = 0; i < count; ++i) {
        closeUntil(i);
        const unsigned roles = rolesOf(i);
        if (roles == 0) {
            checkUnread(i);
            continue;
        }
        enter(i, roles);
        checkElement(i, roles);
    }
    closeUntil(count);
    checkCatchAllPatterns();

    std::stable_sort(
        m_issues.begin(), m_issues.end(),
        [](const SettingsIssue &a, const SettingsIssue &b) { return a.line < b.line; });
    return m_issues;
}

// The file types first: profiles may come before GENERAL.
void CheckWalk::declareFileTypes()
{
    for (int i = 1; i < m_xml.size(); ++i) {
        if (m_xml.name(i) == generalElement) {
            m_general = i;
            break;
        }
    }
    QStringList typeNames;
    if (m_general >= 0) {
        for (int i = m_general + 1; i < m_xml.subtreeEnd(m_general); ++i) {
            if (m_xml.name(i) != entryElement)
                continue;
            const QString name = attribute(i, nameAttribute);
            if (!m_declared.contains(name)) {
                m_declared.insert(name);
                typeNames.append(name);
            }
        }
    }
    m_typeSuggester.setTypes(typeNames);
}

// What the reader makes of an element where it stands; 0: nothing, it is not read.
unsigned CheckWalk::rolesOf(int element) const
{
    const QString &name = m_xml.name(element);
    unsigned roles = 0;
    if (element == 0)
        roles |= RootRole;
    if (element == m_general)
        roles |= GeneralRole;
    if (name == entryElement) {
        if (m_general >= 0 && element > m_general && element < m_xml.subtreeEnd(m_general))
            roles |= FileTypeRole;
        if (!m_interfaces.isEmpty())
            roles |= InterfaceEntryRole;
        if (!m_typeRegions.isEmpty())
            roles |= CommandEntryRole;
        if (!m_onceRegions.isEmpty())
            roles |= OnceEntryRole;
    } else if (name == exeElement && element > 0) {
        roles |= ExeRole;
    } else if (name == interfacesElement && !m_needInterfaces.isEmpty()) {
        roles |= InterfacesRole;
    } else if (name == fileCommandsElement && !m_needFileCommands.isEmpty()) {
        roles |= FileCommandsRole;
    } else if (name == typeElement && !m_fileCommands.isEmpty()) {
        roles |= TypeRole;
    } else if ((name == headElement || name == tailElement) && !m_fileCommands.isEmpty() &&
               (name == headElement ? m_fileCommands.last().head : m_fileCommands.last().tail) <
                   0) {
        roles |= OnceRole;
    } else if (name == commandsElement && !m_needCommands.isEmpty()) {
        roles |= CommandsRole;
    } else if (name == argumentElement && !m_commands.isEmpty()) {
        roles |= ArgumentRole;
    } else if (name == environmentElement && !m_openProfiles.isEmpty()) {
        roles |= EnvironmentRole;
    }
    return roles;
}

// Opens what the element begins: a profile, a container of one.
void CheckWalk::enter(int element, unsigned roles)
{
    // The root's name plays no part, so a known one there is a mistake; what it
    // holds is read all the same.
    const QString &name = m_xml.name(element);
    if ((roles & RootRole) && elementNames.contains(name))
        add(m_xml.line(element),
            QStringLiteral("the root element is read as a container only, not as %1").arg(name));
    if (roles & ExeRole)
        enterProfile(element);
    if (roles & InterfacesRole)
        takeContainer(element, m_needInterfaces, &Profile::interfaces, m_interfaces);
    if (roles & FileCommandsRole) {
        const QString fileExt = attribute(element, fileExtAttribute);
        for (int profile : std::as_const(m_needFileCommands))
            m_profiles[profile].fileExt = fileExt;
        takeContainer(element, m_needFileCommands, &Profile::fileCommands, m_fileCommands);
        m_fileCommands.last().manifest = attribute(element, manifestAttribute);
    }
    if (roles & TypeRole) {
        Region region;
        region.end = m_xml.subtreeEnd(element);
        region.profile = m_fileCommands.last().profile;
        region.manifest = m_fileCommands.last().manifest;
        m_typeRegions.append(region);
    }
    if (roles & CommandsRole)
        takeContainer(element, m_needCommands, &Profile::commands, m_commands);
    if (roles & OnceRole) {
        Region &commands = m_fileCommands.last();
        (name == headElement ? commands.head : commands.tail) = element;
        Region region;
        region.end = m_xml.subtreeEnd(element);
        region.profile = commands.profile;
        region.name = name;
        region.manifest = commands.manifest;
        m_onceRegions.append(region);
    }
}

void CheckWalk::enterProfile(int element)
{
    Profile profile;
    profile.element = element;
    const QString profileName = attribute(element, nameAttribute);
    profile.place = QStringLiteral("profile %1").arg(quoted(profileName));
    const auto firstLine = m_profileLines.constFind(profileName);
    if (firstLine == m_profileLines.cend())
        m_profileLines.insert(profileName, m_xml.line(element));
    else
        add(m_xml.line(element), QStringLiteral("profile name %1 is used twice (first at line %2)")
                                     .arg(quoted(profileName))
                                     .arg(*firstLine));
    m_profiles.append(profile);
    const int index = int(m_profiles.size() - 1);
    m_openProfiles.append(index);
    m_needInterfaces.append(index);
    m_needFileCommands.append(index);
    m_needCommands.append(index);
}

// An EXE's first INTERFACES, FILECMD or CMD: the element becomes that container
// for every open EXE still without one (only nesting makes that more than one).
void CheckWalk::takeContainer(int element, QList<int> &pending, int Profile::*slot,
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

void CheckWalk::closeUntil(int element)
{
    auto closeRegions = [element](QList<Region> &regions) {
        while (!regions.isEmpty() && regions.last().end <= element)
            regions.removeLast();
    };
    closeRegions(m_typeRegions);
    closeRegions(m_onceRegions);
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
void CheckWalk::closeProfile(const Profile &profile)
{
    // A profile cut off by a fault in the document lacks what the fault hid.
    if (!m_xml.errorString().isEmpty() && m_xml.subtreeEnd(profile.element) == m_xml.size())
        return;
    const qint64 line = m_xml.line(profile.element);
    if (profile.fileCommands < 0) {
        add(line, QStringLiteral("%1 has no %2, so it gives no command lines")
                      .arg(profile.place, fileCommandsElement));
        return;
    }
    if (profile.fileExt == noSessionFile) {
        if (profile.fileArgumentLine > 0)
            add(profile.fileArgumentLine,
                QStringLiteral("%1: %2 %3 is passed as it stands: with %4 %5 no session file is "
                               "written for %6 to name")
                    .arg(profile.place, argumentElement, quoted(profile.fileArgument),
                         fileExtAttribute, quoted(noSessionFile), filePlaceholder));
        return;
    }
    if (profile.fileExt.trimmed().compare(noSessionFile, Qt::CaseInsensitive) == 0)
        add(attributeLine(profile.fileCommands, fileExtAttribute),
            QStringLiteral("%1: %2 %3 is taken as an extension; only %4 passes the lines as "
                           "arguments")
                .arg(profile.place, fileExtAttribute, quoted(profile.fileExt),
                     quoted(noSessionFile)));
    if (profile.fileArgumentLine == 0)
        add(line, QStringLiteral("%1: its lines go to a session file (%2 %3), but no %4 holds %5 "
                                 "to name it")
                      .arg(profile.place, fileExtAttribute, quoted(profile.fileExt),
                           argumentElement, filePlaceholder));
}

// "*" is never used when "*.*" is declared too: that one answers for every name
// no other pattern matches, with or without a dot.
void CheckWalk::checkCatchAllPatterns()
{
    const auto anyName = m_patternOwners.constFind(QStringLiteral(".*"));
    const auto anyNameWithDot = m_patternOwners.constFind(QStringLiteral(".*\\..*"));
    if (anyName != m_patternOwners.cend() && anyNameWithDot != m_patternOwners.cend() &&
        anyName->type != anyNameWithDot->type)
        add(anyName->line,
            QStringLiteral("file type %1: pattern \"*\" is never used, since \"*.*\" of file type "
                           "%2 (line %3) takes every name that no other pattern matches")
                .arg(quoted(anyName->type), quoted(anyNameWithDot->type))
                .arg(anyNameWithDot->line));
}

// How messages name an element the reader takes: "file type \"Image\"",
// "profile \"Viewer\": tag \"a_open\"" and the like.
QString CheckWalk::subject(int element, unsigned roles) const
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
        return generalElement;
    if (roles & FileTypeRole)
        return named(elementPath(generalElement, entryElement), nameAttribute,
                     QStringLiteral("file type"));
    if (roles & ExeRole)
        return m_profiles.last().place;
    if (roles & InterfacesRole)
        return inProfile(m_interfaces, interfacesElement);
    if (roles & InterfaceEntryRole) {
        const QString label = elementPath(interfacesElement, entryElement);
        return inProfile(m_interfaces, named(label, nameAttribute, label));
    }
    if (roles & FileCommandsRole)
        return inProfile(m_fileCommands, fileCommandsElement);
    if (roles & TypeRole)
        return inProfile(m_typeRegions, typeElement);
    if (roles & CommandEntryRole)
        return inProfile(m_typeRegions, named(elementPath(typeElement, entryElement), tagAttribute,
                                              QStringLiteral("tag")));
    if (roles & CommandsRole)
        return inProfile(m_commands, commandsElement);
    if (roles & EnvironmentRole)
        return QStringLiteral("%1: %2").arg(
            profilePlace(m_openProfiles.last()),
            named(environmentElement, nameAttribute, environmentElement));
    if (roles & OnceRole)
        return inProfile(m_onceRegions, m_xml.name(element));
    if (roles & OnceEntryRole)
        return inProfile(m_onceRegions, named(elementPath(m_onceRegions.last().name, entryElement),
                                              tagAttribute, QStringLiteral("tag")));
    return inProfile(m_commands, argumentElement);
}

QString CheckWalk::attribute(int element, const QString &name) const
{
    return m_xml.attribute(element, name);
}

bool CheckWalk::hasAttribute(int element, const QString &name) const
{
    return m_xml.hasAttribute(element, name);
}

qint64 CheckWalk::attributeLine(int element, const QString &name) const
{
    for (int i = 0; i < m_xml.attributeCount(element); ++i) {
        if (m_xml.attributeName(element, i) == name)
            return m_xml.attributeLine(element, i);
    }
    return m_xml.line(element);
}
