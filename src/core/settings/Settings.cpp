#include "Settings.h"

#include "settings/SettingsFormat.h"
#include "xml/XmlTree.h"

using namespace SettingsFormat;

QString patternToRegularExpression(const QString &pattern)
{
    QString expression = pattern;
    expression.replace(QLatin1String("."), QLatin1String("\\."));
    expression.replace(QLatin1String("*"), QLatin1String(".*"));
    expression.replace(QLatin1String("?"), QLatin1String(".?"));
    return expression;
}

static void readFileTypes(const XmlTree &xml, Settings &settings)
{
    const int general = xml.firstBelow(xml.root(), generalElement);
    for (int entry : xml.allBelow(general, entryElement)) {
        const QString name = xml.attribute(entry, nameAttribute);
        QString extensions = xml.attribute(entry, extentionAttribute);
        settings.fileTypeNames.append(name);
        const QStringList patterns = extensions.split(QLatin1Char(';'));
        extensions.replace(QLatin1Char(';'), QLatin1Char(' '));
        settings.fileDialogFilters.append(QStringLiteral("%1 (%2)").arg(name, extensions));
        for (const QString &pattern : patterns)
            settings.patternToType.insert(patternToRegularExpression(pattern), name);
    }
}

static ExecutableProfile readProfile(const XmlTree &xml, int exe)
{
    ExecutableProfile profile;
    profile.name = xml.attribute(exe, nameAttribute);
    profile.workDir = xml.attribute(exe, workDirAttribute);

    const int interfaces = xml.firstBelow(exe, interfacesElement);
    for (int entry : xml.allBelow(interfaces, entryElement)) {
        profile.interfaces.insert(xml.attribute(entry, nameAttribute),
                                  xml.attribute(entry, interfaceAttribute));
    }

    const int fileCommands = xml.firstBelow(exe, fileCommandsElement);
    profile.fileExt = xml.attribute(fileCommands, fileExtAttribute);
    profile.manifest = xml.attribute(fileCommands, manifestAttribute);
    profile.manifestPlace = xml.attribute(fileCommands, manifestPlaceAttribute);
    const auto readOnce = [&](const QString &element, QMap<QString, QString> &templates) {
        const int once = xml.firstBelow(fileCommands, element);
        for (int entry : xml.allBelow(once, entryElement))
            templates.insert(xml.attribute(entry, tagAttribute),
                             xml.attribute(entry, lineAttribute));
    };
    readOnce(headElement, profile.headCommands);
    readOnce(tailElement, profile.tailCommands);
    for (int type : xml.allBelow(fileCommands, typeElement)) {
        QMap<QString, QString> templates;
        for (int entry : xml.allBelow(type, entryElement)) {
            templates.insert(xml.attribute(entry, tagAttribute),
                             xml.attribute(entry, lineAttribute));
        }
        // One TYPE may serve several file types; a later TYPE replaces, not merges.
        const QStringList typeNames =
            xml.attribute(type, interfaceAttribute).split(QLatin1Char(';'));
        for (const QString &typeName : typeNames)
            profile.typeCommands.insert(typeName, templates);
    }

    const int command = xml.firstBelow(exe, commandsElement);
    for (int argument : xml.allBelow(command, argumentElement))
        profile.arguments.append(xml.attribute(argument, lineAttribute));

    for (int variable : xml.allBelow(exe, environmentElement)) {
        EnvironmentChange change;
        change.name = xml.attribute(variable, nameAttribute);
        change.unset = xml.attribute(variable, unsetAttribute) == unsetOn;
        if (!change.unset)
            change.value = xml.attribute(variable, valueAttribute);
        profile.environment.append(change);
    }
    return profile;
}

Settings readSettings(const XmlTree &xml)
{
    Settings settings;
    readFileTypes(xml, settings);
    for (int exe : xml.allBelow(xml.root(), exeElement))
        settings.profiles.append(readProfile(xml, exe));
    settings.error = xml.errorString();
    settings.errorLine = xml.errorLine();
    settings.errorColumn = xml.errorColumn();
    return settings;
}

Settings parseSettings(const QByteArray &document)
{
    return readSettings(XmlTree::parse(document));
}
