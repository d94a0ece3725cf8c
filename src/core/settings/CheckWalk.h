#pragma once

#include "settings/CheckWording.h"
#include "settings/SettingsCheck.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class XmlTree;

// The settings check as one walk over the element tree, in document order,
// working out for each element what the settings reader makes of it (the
// reader looks below elements at any depth, so a place is a matter of
// ancestors, not of parents). Everything is looked up in hashes, so a document
// of many profiles costs time in proportion to its size.
//
// The walk itself (CheckWalk.cpp) gives each element its roles and keeps the
// open profiles and containers; what is checked in an element of each role is
// in CheckElements.cpp.
class CheckWalk
{
public:
    explicit CheckWalk(const XmlTree &xml) : m_xml(xml) {}

    QList<SettingsIssue> run();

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
        OnceRole = 1u << 11,      // a FILECMD's first HEAD or TAIL
        OnceEntryRole = 1u << 12, // an ENTRY inside one
        EnvironmentRole = 1u << 13,
    };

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
        QHash<QString, qint64> variableLines; // ENV names given so far
    };
    // A container the reader takes: an EXE's first INTERFACES, FILECMD or CMD,
    // or a TYPE inside such a FILECMD.
    struct Region
    {
        int end = 0;
        int profile = -1;                 // the innermost EXE that reads it
        QList<int> profiles;              // every EXE that reads it
        QHash<QString, qint64> firstLine; // names given in it so far
        int head = -1;                    // a FILECMD's first HEAD and TAIL
        int tail = -1;
        QString name;     // a HEAD or TAIL: which
        QString manifest; // a FILECMD: its manifest attribute
    };
    struct PatternOwner
    {
        QString type;
        qint64 line = 0;
    };
    struct KnownAttributes
    {
        QString label; // the element as the format names it
        QStringList known;
    };

    // The walk (CheckWalk.cpp).
    void declareFileTypes();
    unsigned rolesOf(int element) const;
    void enter(int element, unsigned roles);
    void enterProfile(int element);
    void takeContainer(int element, QList<int> &pending, int Profile::*slot, QList<Region> &open);
    void closeUntil(int element);
    void closeProfile(const Profile &profile);
    void checkCatchAllPatterns();
    QString profilePlace(int profile) const { return m_profiles.at(profile).place; }
    QString subject(int element, unsigned roles) const;

    // The checks of one element (CheckElements.cpp).
    void checkElement(int element, unsigned roles);
    void checkUnread(int element);
    const KnownAttributes &knownAttributes(unsigned roles);
    void checkAttributes(int element, unsigned roles);
    QStringList checkUnknownAttributes(int element, const KnownAttributes &attributes,
                                       const std::function<const QString &()> &place);
    void checkMissingAttributes(int element, unsigned roles, const QStringList &meant,
                                const std::function<const QString &()> &place);
    void checkFileType(int element);
    void checkPattern(const QString &place, const QString &type, const QString &pattern,
                      qint64 line);
    void checkInterfaceEntry(int element);
    void checkType(int element);
    void checkCommandEntry(int element);
    void checkArgument(int element);
    void checkWorkDir(int element);
    void checkEnvironment(int element);
    void checkFileCommands(int element);
    void checkOnceEntry(int element);
    void checkLineMixes(int type);
    void checkManifestUse(const QString &subject, const QString &text, const QString &manifest,
                          qint64 line);
    void checkTypeName(const QString &place, const QString &what, const QString &name, qint64 line);

    void add(qint64 line, const QString &text) { m_issues.append({line, text}); }
    void add(qint64 line, const QStringList &texts)
    {
        for (const QString &text : texts)
            add(line, text);
    }
    QString attribute(int element, const QString &name) const;
    bool hasAttribute(int element, const QString &name) const;
    qint64 attributeLine(int element, const QString &name) const;

    const XmlTree &m_xml;
    QList<SettingsIssue> m_issues;

    int m_general = -1;
    QSet<QString> m_declared;
    TypeSuggester m_typeSuggester;
    QHash<QString, qint64> m_typeLines;
    QHash<QString, qint64> m_profileLines;
    QHash<QString, PatternOwner> m_patternOwners;       // expression -> its last type
    QHash<QString, QString> m_expressionErrors;         // expression -> why it is invalid
    QHash<unsigned, KnownAttributes> m_knownAttributes; // by roles

    QList<Profile> m_profiles; // every EXE, in document order
    QList<int> m_openProfiles;
    // The open EXEs still without an INTERFACES, FILECMD or CMD, innermost last.
    QList<int> m_needInterfaces, m_needFileCommands, m_needCommands;
    QList<Region> m_interfaces, m_fileCommands, m_typeRegions, m_commands, m_onceRegions; // open
    int m_quietUntil = 0; // elements inside one already reported are not again
};
