#include "CommandAssembly.h"

#include "settings/SettingsFormat.h"

#include <QHash>

namespace {
// A template taken apart once: runs of text, and the places where the file's
// values go. Text that a value brings in is never looked at for placeholders.
enum class Slot { Text, File, Dir, Number };
struct Part
{
    Slot slot;
    QString text;        // for Slot::Text
    bool quoted = false; // for a value: the template has it between double quotes
};
using CompiledTemplate = QList<Part>;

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
    // A value after an odd number of the template's double quotes is inside one
    // quoted text.
    bool inQuotes = false;
    for (Part &part : parts) {
        if (part.slot == Slot::Text)
            inQuotes ^= part.text.count(QLatin1Char('"')) % 2 == 1;
        else
            part.quoted = inQuotes;
    }
    return parts;
}

QString render(const CompiledTemplate &parts, const QString &filePath, const QString &folderPath,
               const QString &number)
{
    qsizetype length = 0;
    for (const Part &part : parts) {
        switch (part.slot) {
        case Slot::Text:
            length += part.text.size();
            break;
        case Slot::File:
            length += filePath.size();
            break;
        case Slot::Dir:
            length += folderPath.size();
            break;
        case Slot::Number:
            length += number.size();
            break;
        }
    }
    QString line;
    line.reserve(length);
    for (const Part &part : parts) {
        switch (part.slot) {
        case Slot::Text:
            line += part.text;
            break;
        case Slot::File:
            line += filePath;
            break;
        case Slot::Dir:
            line += folderPath;
            break;
        case Slot::Number:
            line += number;
            break;
        }
    }
    return line;
}
} // namespace

namespace {
// The switch that governs a tag: the first keyword it contains decides alone.
enum class Category { None, Dis, Fun, Vec, Ten };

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
};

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
            for (auto it = lineOf.cbegin(); it != lineOf.cend(); ++it)
                templates.append({categoryOf(it.key()), compile(it.value(), interfaceText)});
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
    CompiledTypes compiled(profile);
    QStringList lines;
    for (int i = 0; i < files.size(); ++i) {
        const FileSnapshot &file = files.at(i);
        if (!file.include)
            continue;
        const QList<TypeTemplate> &type = compiled.of(file.typeName);
        const QString number = QString::number(i);
        for (const TypeTemplate &line : type) {
            if (!allows(line.category, file))
                continue;
            lines.append(render(line.parts, file.filePath, file.folderPath, number));
            if (sources)
                sources->append(i);
        }
    }
    return lines;
}

QuotingProblem quotingProblem(const ExecutableProfile &profile, const QList<FileSnapshot> &files)
{
    CompiledTypes compiled(profile);
    const QChar quote = QLatin1Char('"');
    for (int i = 0; i < files.size(); ++i) {
        const FileSnapshot &file = files.at(i);
        // Only the names hold the quote character, in the few files that do.
        if (!file.include || (!file.filePath.contains(quote) && !file.folderPath.contains(quote)))
            continue;
        for (const TypeTemplate &line : compiled.of(file.typeName)) {
            if (!allows(line.category, file))
                continue;
            for (const Part &part : line.parts) {
                if (!part.quoted)
                    continue;
                if (part.slot == Slot::File && file.filePath.contains(quote))
                    return {i, QStringLiteral("its name holds \", the quote character its command "
                                              "template puts around it")};
                if (part.slot == Slot::Dir && file.folderPath.contains(quote))
                    return {i, QStringLiteral("its folder's path holds \", the quote character "
                                              "its command template puts around it")};
            }
        }
    }
    return {};
}

bool profileHasCommandsFor(const ExecutableProfile &profile, const QString &typeName)
{
    return !profile.typeCommands.value(typeName).isEmpty();
}
