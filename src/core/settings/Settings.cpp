#include "Settings.h"

#include "xml/XmlTree.h"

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
    const int general = xml.firstBelow(xml.root(), QStringLiteral("GENERAL"));
    for (int entry : xml.allBelow(general, QStringLiteral("ENTRY"))) {
        const QString name = xml.attribute(entry, QStringLiteral("name"));
        QString extensions = xml.attribute(entry, QStringLiteral("extention"));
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
    profile.name = xml.attribute(exe, QStringLiteral("name"));

    const int interfaces = xml.firstBelow(exe, QStringLiteral("INTERFACES"));
    for (int entry : xml.allBelow(interfaces, QStringLiteral("ENTRY"))) {
        profile.interfaces.insert(xml.attribute(entry, QStringLiteral("name")),
                                  xml.attribute(entry, QStringLiteral("interface")));
    }

    const int fileCommands = xml.firstBelow(exe, QStringLiteral("FILECMD"));
    profile.fileExt = xml.attribute(fileCommands, QStringLiteral("fileExt"));
    for (int type : xml.allBelow(fileCommands, QStringLiteral("TYPE"))) {
        QMap<QString, QString> templates;
        for (int entry : xml.allBelow(type, QStringLiteral("ENTRY"))) {
            templates.insert(xml.attribute(entry, QStringLiteral("tag")),
                             xml.attribute(entry, QStringLiteral("line")));
        }
        // One TYPE may serve several file types; a later TYPE replaces, not merges.
        const QStringList typeNames =
            xml.attribute(type, QStringLiteral("interface")).split(QLatin1Char(';'));
        for (const QString &typeName : typeNames)
            profile.typeCommands.insert(typeName, templates);
    }

    const int command = xml.firstBelow(exe, QStringLiteral("CMD"));
    for (int argument : xml.allBelow(command, QStringLiteral("ARG")))
        profile.arguments.append(xml.attribute(argument, QStringLiteral("line")));
    return profile;
}

Settings parseSettings(const QByteArray &document)
{
    const XmlTree xml = XmlTree::parse(document);
    Settings settings;
    readFileTypes(xml, settings);
    for (int exe : xml.allBelow(xml.root(), QStringLiteral("EXE")))
        settings.profiles.append(readProfile(xml, exe));
    settings.error = xml.errorString();
    settings.errorLine = xml.errorLine();
    settings.errorColumn = xml.errorColumn();
    return settings;
}
