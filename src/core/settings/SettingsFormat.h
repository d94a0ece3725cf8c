#pragma once

#include <QString>
#include <QStringList>

// The names of the settings file's format, written once: the reader, the check,
// the command assembly and the command line spell them from here. Matching is
// exact and case-sensitive throughout.
namespace SettingsFormat {

// Elements: GENERAL holds the file types (ENTRY); each EXE is a profile, with its
// INTERFACES (ENTRY), its FILECMD (TYPE, which holds ENTRY), its CMD (ARG) and
// the ENV entries of the program's environment.
inline const QString generalElement = QStringLiteral("GENERAL");
inline const QString entryElement = QStringLiteral("ENTRY");
inline const QString exeElement = QStringLiteral("EXE");
inline const QString interfacesElement = QStringLiteral("INTERFACES");
inline const QString fileCommandsElement = QStringLiteral("FILECMD");
inline const QString typeElement = QStringLiteral("TYPE");
inline const QString commandsElement = QStringLiteral("CMD");
inline const QString argumentElement = QStringLiteral("ARG");
inline const QString environmentElement = QStringLiteral("ENV");
// Inside FILECMD: lines given once per hand-off, before the first file's lines
// and after the last one's (their ENTRY elements as a TYPE's).
inline const QString headElement = QStringLiteral("HEAD");
inline const QString tailElement = QStringLiteral("TAIL");

// Attributes. "extention" is spelt as the format has always spelt it.
inline const QString nameAttribute = QStringLiteral("name");
inline const QString extentionAttribute = QStringLiteral("extention");
inline const QString interfaceAttribute = QStringLiteral("interface");
inline const QString fileExtAttribute = QStringLiteral("fileExt");
inline const QString tagAttribute = QStringLiteral("tag");
inline const QString lineAttribute = QStringLiteral("line");
inline const QString workDirAttribute = QStringLiteral("workDir");
inline const QString valueAttribute = QStringLiteral("value");
inline const QString unsetAttribute = QStringLiteral("unset");
// The unset value that removes a variable.
inline const QString unsetOn = QStringLiteral("1");
// FILECMD: the format of the series file written for the batch, and where.
inline const QString manifestAttribute = QStringLiteral("manifest");
inline const QString manifestPlaceAttribute = QStringLiteral("manifestPlace");
inline const QString seriesManifest = QStringLiteral("series");
inline const QString pvdManifest = QStringLiteral("pvd");
inline const QString visitManifest = QStringLiteral("visit");
inline const QStringList manifestFormats{seriesManifest, pvdManifest, visitManifest};
// The manifestPlace that puts the series file beside the data.
inline const QString manifestBesideData = QStringLiteral("data");

// The fileExt that hands the lines over as arguments instead of a session file.
inline const QString noSessionFile = QStringLiteral("NA");

// The placeholders of templates, in the order they are replaced.
inline const QString interfacePlaceholder = QStringLiteral("~int~");
inline const QString filePlaceholder = QStringLiteral("~file~");
inline const QString folderPlaceholder = QStringLiteral("~dir~");
inline const QString numberPlaceholder = QStringLiteral("~num~");
// A template that holds any of these gives one line for a whole series row.
inline const QString firstPlaceholder = QStringLiteral("~first~");
inline const QString lastPlaceholder = QStringLiteral("~last~");
inline const QString startPlaceholder = QStringLiteral("~start~");
inline const QString endPlaceholder = QStringLiteral("~end~");
inline const QString countPlaceholder = QStringLiteral("~count~");
inline const QString patternPlaceholder = QStringLiteral("~pattern~");
inline const QString framesPlaceholder = QStringLiteral("~frames~");
inline const QString missingPlaceholder = QStringLiteral("~missing~");
inline const QString printfPlaceholder = QStringLiteral("~printf~");
inline const QString globPlaceholder = QStringLiteral("~glob~");
inline const QString partsPlaceholder = QStringLiteral("~parts~");
inline const QStringList seriesPlaceholders{
    firstPlaceholder,  lastPlaceholder,    startPlaceholder,  endPlaceholder,
    countPlaceholder,  patternPlaceholder, framesPlaceholder, missingPlaceholder,
    printfPlaceholder, globPlaceholder,    partsPlaceholder};
// The path of the batch's series file (FILECMD "manifest"); in any line.
inline const QString manifestPlaceholder = QStringLiteral("~manifest~");
inline const QStringList placeholders =
    QStringList{interfacePlaceholder, filePlaceholder, folderPlaceholder, numberPlaceholder} +
    seriesPlaceholders + QStringList{manifestPlaceholder};
// What HEAD and TAIL lines know: the batch, not one file.
inline const QStringList batchPlaceholders{countPlaceholder, firstPlaceholder, lastPlaceholder,
                                           folderPlaceholder, manifestPlaceholder};

// Every element name the format declares: what a misspelt one is held against.
inline const QStringList elementNames{generalElement,    entryElement,        exeElement,
                                      interfacesElement, fileCommandsElement, typeElement,
                                      commandsElement,   argumentElement,     headElement,
                                      tailElement,       environmentElement};

// The category keywords: a tag that holds one yields its line only when that
// switch is on for the file; the first found, in this order, decides alone.
inline const QString disKeyword = QStringLiteral("dis");
inline const QString funKeyword = QStringLiteral("fun");
inline const QString vecKeyword = QStringLiteral("vec");
inline const QString tenKeyword = QStringLiteral("ten");
inline const QStringList categoryKeywords{disKeyword, funKeyword, vecKeyword, tenKeyword};

} // namespace SettingsFormat
