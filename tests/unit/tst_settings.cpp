#include "Encodings.h"
#include "settings/Settings.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsLookup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using TemplateMap = QMap<QString, QString>;
Q_DECLARE_METATYPE(SettingsSearch)

static QStringList profileNames(const Settings &settings)
{
    QStringList names;
    for (const ExecutableProfile &profile : settings.profiles)
        names.append(profile.name);
    return names;
}

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsTheDocumentedExample();
    void fileTypes_data();
    void fileTypes();
    void patternsKeepTheirExpressionMeaning_data();
    void patternsKeepTheirExpressionMeaning();
    void profiles();
    void whatAProfileTakes_data();
    void whatAProfileTakes();
    void documentsReadAsFarAsTheyGo_data();
    void documentsReadAsFarAsTheyGo();
    void lookupReport_data();
    void lookupReport();
    void settingsCandidates_data();
    void settingsCandidates();
    void installedCopyFindsItsSettings_data();
    void installedCopyFindsItsSettings();
    void settingsSource_data();
    void settingsSource();
    void unreadableSettingsAreToldAndPassedOver();
    void oneLoadReadsChecksAndReports();
};

void TestSettings::readsTheDocumentedExample()
{
    const Settings settings = parseSettings(R"(
        <ROOT>
          <GENERAL>
            <ENTRY name="Scene" extention="*.sca;*.scb"/>
            <ENTRY name="Any" extention="*.*"/>
          </GENERAL>
          <EXE name="Keldra">
            <INTERFACES><ENTRY name="Scene" interface="scn"/></INTERFACES>
            <FILECMD fileExt="txt">
              <TYPE interface="Scene;Any"><ENTRY tag="open" line="open ~file~"/></TYPE>
            </FILECMD>
            <CMD><ARG line="-s"/><ARG line="~file~"/></CMD>
          </EXE>
        </ROOT>)");

    QCOMPARE(settings.fileTypeNames, QStringList({"Scene", "Any"}));
    QCOMPARE(settings.fileDialogFilters, QStringList({"Scene (*.sca *.scb)", "Any (*.*)"}));
    QCOMPARE(settings.patternToType, (QMap<QString, QString>{
                                         {".*\\.sca", "Scene"},
                                         {".*\\.scb", "Scene"},
                                         {".*\\..*", "Any"},
                                     }));
    QCOMPARE(settings.profiles.size(), 1);
    const ExecutableProfile &keldra = settings.profiles.first();
    QCOMPARE(keldra.name, QString("Keldra"));
    QCOMPARE(keldra.interfaces, (QMap<QString, QString>{{"Scene", "scn"}}));
    const TemplateMap open{{"open", "open ~file~"}};
    QCOMPARE(keldra.typeCommands, (QMap<QString, TemplateMap>{{"Scene", open}, {"Any", open}}));
    QCOMPARE(keldra.fileExt, QString("txt"));
    QCOMPARE(keldra.arguments, QStringList({"-s", "~file~"}));
}

void TestSettings::fileTypes_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("patterns"); // expression=type, in key order

    QTest::newRow("trailing ; gives an empty pattern")
        << QByteArray(R"(<ENTRY name="Scene" extention="*.sca;*.scb;"/>)") << QStringList{"Scene"}
        << QStringList{"Scene (*.sca *.scb )"}
        << QStringList{"=Scene", ".*\\.sca=Scene", ".*\\.scb=Scene"};
    QTest::newRow("a pattern declared twice keeps the later type, both names stay")
        << QByteArray(R"(<ENTRY name="A" extention="*.x"/><ENTRY name="B" extention="*.x;*.y"/>)")
        << QStringList{"A", "B"} << QStringList{"A (*.x)", "B (*.x *.y)"}
        << QStringList{".*\\.x=B", ".*\\.y=B"};
    QTest::newRow("blanks around patterns are kept")
        << QByteArray(R"(<ENTRY name="T" extention="*.a; *.b"/>)") << QStringList{"T"}
        << QStringList{"T (*.a  *.b)"} << QStringList{" .*\\.b=T", ".*\\.a=T"};
    QTest::newRow("? matches at most one character, * any run")
        << QByteArray(R"(<ENTRY name="Q" extention="f?.*;*"/>)") << QStringList{"Q"}
        << QStringList{"Q (f?.* *)"} << QStringList{".*=Q", "f.?\\..*=Q"};
    QTest::newRow("missing attributes read as empty text")
        << QByteArray(R"(<ENTRY/>)") << QStringList{""} << QStringList{" ()"} << QStringList{"="};
    QTest::newRow("entries nested in other elements are found")
        << QByteArray(R"(<GROUP><ENTRY name="N" extention="*.n"/></GROUP>)") << QStringList{"N"}
        << QStringList{"N (*.n)"} << QStringList{".*\\.n=N"};
}

void TestSettings::fileTypes()
{
    QFETCH(QByteArray, general);
    QFETCH(QStringList, names);
    QFETCH(QStringList, filters);
    QFETCH(QStringList, patterns);

    const Settings settings = parseSettings("<R><GENERAL>" + general + "</GENERAL></R>");
    QCOMPARE(settings.fileTypeNames, names);
    QCOMPARE(settings.fileDialogFilters, filters);
    QStringList table;
    for (auto it = settings.patternToType.cbegin(); it != settings.patternToType.cend(); ++it)
        table.append(it.key() + "=" + it.value());
    QCOMPARE(table, patterns);
}

void TestSettings::patternsKeepTheirExpressionMeaning_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("matching");
    QTest::addColumn<QString>("notMatching");

    QTest::newRow("plus") << "*.c++"
                          << ".*\\.c++"
                          << "a.cccc"
                          << "a.+";
    QTest::newRow("brackets") << "*.[ch]"
                              << ".*\\.[ch]"
                              << "x.h"
                              << "x.[ch]";
    QTest::newRow("dollar") << "*.txt$"
                            << ".*\\.txt$"
                            << "a.txt"
                            << "a.txt.bak";
    QTest::newRow("parentheses") << "*.(a|b)"
                                 << ".*\\.(a|b)"
                                 << "x.b"
                                 << "x.c";
}

void TestSettings::patternsKeepTheirExpressionMeaning()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expression);
    QFETCH(QString, matching);
    QFETCH(QString, notMatching);

    QCOMPARE(patternToRegularExpression(pattern), expression);
    const QRegularExpression re(expression);
    QVERIFY(re.isValid());
    QVERIFY(re.match(matching).hasMatch());
    QVERIFY(!re.match(notMatching).hasMatch());
}

void TestSettings::profiles()
{
    const Settings settings = parseSettings(R"(
        <ROOT>
          <EXE name="Bare"/>
          <SECTION>
            <EXE name="Nested.Profile">
              <INTERFACES><ENTRY name="T" interface="first"/><ENTRY name="T" interface="second"/>
              </INTERFACES>
              <INTERFACES><ENTRY name="Ignored" interface="x"/></INTERFACES>
              <FILECMD fileExt="NA">
                <TYPE interface="A;B"><ENTRY tag="t" line="early"/></TYPE>
                <TYPE interface="B"><ENTRY tag="u" line="late"/><ENTRY tag="u" line="later"/></TYPE>
                <TYPE><ENTRY tag="v" line="untyped"/></TYPE>
              </FILECMD>
              <FILECMD fileExt="ignored"/>
              <CMD><GROUP><ARG line="deep"/></GROUP><ARG/></CMD>
            </EXE>
          </SECTION>
        </ROOT>)");

    QCOMPARE(settings.profiles.size(), 2);
    const ExecutableProfile &bare = settings.profiles.at(0);
    QCOMPARE(bare.name, QString("Bare"));
    QVERIFY(bare.interfaces.isEmpty());
    QVERIFY(bare.typeCommands.isEmpty());
    QVERIFY(bare.fileExt.isEmpty());
    QVERIFY(bare.arguments.isEmpty());

    const ExecutableProfile &nested = settings.profiles.at(1);
    QCOMPARE(nested.name, QString("Nested.Profile"));
    QCOMPARE(nested.interfaces, (QMap<QString, QString>{{"T", "second"}}));
    QCOMPARE(nested.fileExt, QString("NA"));
    QCOMPARE(nested.typeCommands, (QMap<QString, TemplateMap>{
                                      {"A", {{"t", "early"}}},
                                      {"B", {{"u", "later"}}}, // replaced whole, not merged
                                      {"", {{"v", "untyped"}}},
                                  }));
    QCOMPARE(nested.arguments, QStringList({"deep", ""}));
    QVERIFY(nested.workDir.isEmpty());
    QVERIFY(nested.environment.isEmpty());

    // The working folder and the environment, in document order; unset="1"
    // removes a variable (its value is not taken), anything else sets it.
    const ExecutableProfile placed = parseSettings(R"(
        <R><EXE name="P" workDir="~dir~/post">
          <ENV name="OUT" value="~dir~/out"/><GROUP><ENV name="DISPLAY" unset="1" value="x"/></GROUP>
          <ENV name="EMPTY"/><ENV name="KEPT" value="1" unset="yes"/>
        </EXE></R>)")
                                         .profiles.value(0);
    QCOMPARE(placed.workDir, QString("~dir~/post"));
    QCOMPARE(placed.environment, (QList<EnvironmentChange>{{"OUT", "~dir~/out", false},
                                                           {"DISPLAY", "", true},
                                                           {"EMPTY", "", false},
                                                           {"KEPT", "1", false}}));
}

using TypeCommands = QMap<QString, TemplateMap>;

void TestSettings::whatAProfileTakes_data()
{
    QTest::addColumn<QByteArray>("exe"); // the inside of one EXE
    QTest::addColumn<QString>("fileExt");
    QTest::addColumn<TypeCommands>("typeCommands");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("a TYPE without ENTRY leaves its types without templates")
        << QByteArray(
               R"(<FILECMD fileExt="txt"><TYPE interface="A"><ENTRY tag="t" line="x"/></TYPE>)"
               R"(<TYPE interface="A"/></FILECMD>)")
        << "txt" << TypeCommands{{"A", {}}} << QStringList();
    QTest::newRow("an ARG outside CMD is not read")
        << QByteArray(R"(<ARG line="before"/><CMD><ARG line="in"/></CMD><ARG line="after"/>)")
        << QString() << TypeCommands() << QStringList{"in"};
    QTest::newRow("no CMD: no arguments, whatever ARGs stand around")
        << QByteArray(R"(<FILECMD fileExt="txt"><ARG line="inside FILECMD"/></FILECMD>)") << "txt"
        << TypeCommands() << QStringList();
    QTest::newRow("fileExt as written, blanks too")
        << QByteArray(R"(<FILECMD fileExt=" NA "/>)") << " NA " << TypeCommands() << QStringList();
}

void TestSettings::whatAProfileTakes()
{
    QFETCH(QByteArray, exe);
    QFETCH(QString, fileExt);
    QFETCH(TypeCommands, typeCommands);
    QFETCH(QStringList, arguments);

    const Settings settings = parseSettings("<R><EXE name=\"P\">" + exe + "</EXE></R>");
    QVERIFY(settings.error.isEmpty());
    QCOMPARE(settings.profiles.size(), 1);
    QCOMPARE(settings.profiles.first().fileExt, fileExt);
    QCOMPARE(settings.profiles.first().typeCommands, typeCommands);
    QCOMPARE(settings.profiles.first().arguments, arguments);
}

void TestSettings::documentsReadAsFarAsTheyGo_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QString>("stoppedAt"); // line:column, empty when well-formed

    const QByteArray head = R"(<R><GENERAL><ENTRY name="A" extention="*.a"/>)";
    QTest::newRow("empty") << QByteArray() << QStringList() << QStringList() << "1:0";
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe<\x01>", 6) << QStringList() << QStringList()
                            << "1:1";
    QTest::newRow("truncated keeps what came before")
        << head + R"(<ENTRY name="B" extention="*.b"/></GENERAL><EXE name="P"><FILECMD fileE)"
        << QStringList{"A", "B"} << QStringList{"P"} << "1:116";
    QTest::newRow("broken element in the middle")
        << head + R"(<ENTRY name="B" <ENTRY name="C"/></GENERAL></R>)" << QStringList{"A"}
        << QStringList() << "1:62";
    QTest::newRow("broken on a later line")
        << QByteArray("<R>\n  <EXE name=\"P\"/>\n  <EXE name=\"Q\" <\n</R>") << QStringList()
        << QStringList{"P"} << "3:17";
    QTest::newRow("content after the root is ignored")
        << head + R"(</GENERAL><EXE name="P"/></R><EXE name="Q"/>)" << QStringList{"A"}
        << QStringList{"P"} << "1:89";
    QTest::newRow("no GENERAL and no EXE")
        << QByteArray("<R><OTHER/></R>") << QStringList() << QStringList() << QString();

    QByteArray deep = head + "</GENERAL>";
    for (int i = 0; i < 100000; ++i)
        deep += "<X>";
    deep += R"(<EXE name="TooDeep"/>)";
    QTest::newRow("deep nesting ends the reading")
        << deep << QStringList{"A"} << QStringList() << "1:823";

    // The encodings a file may come in; as a Windows editor saves it: line ends
    // CRLF, a closing comment.
    const QByteArray body = "<SETTINGS>\r\n"
                            "  <GENERAL><ENTRY name=\"Scène\" extention=\"*.sc\"/></GENERAL>\r\n"
                            "  <EXE name=\"Müller\"/>\r\n"
                            "  <EXE name=\"Zweite\"/>\r\n"
                            "</SETTINGS>\r\n"
                            "<!-- geändert -->\r\n";
    const QStringList names{"Scène"};
    const QStringList profiles{"Müller", "Zweite"};
    const auto declared = [](const char *encoding) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\r\n";
    };

    QTest::newRow("declared ISO-8859-1")
        << declared("ISO-8859-1") + inLatin1(body) << names << profiles << QString();
    QTest::newRow("declared ISO-8859-1 whose bytes are also UTF-8")
        << declared("ISO-8859-1") + "<R><EXE name=\"©\"/></R>" << QStringList() << QStringList{"Â©"}
        << QString();
    QTest::newRow("undeclared Latin-1 (\"ANSI\")")
        << inLatin1(body) << names << profiles << QString();
    QTest::newRow("UTF-8 without byte-order mark") << body << names << profiles << QString();
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF" + body << names << profiles << QString();
    QTest::newRow("UTF-16 with byte-order mark and CRLF")
        << inUtf16(declared("UTF-16") + body) << names << profiles << QString();
    QTest::newRow("invalid byte after two good entries")
        << declared("UTF-8") + "<R><EXE name=\"A\"/><EXE name=\"B\"/><EXE name=\"\xff\"/>"
                               "<EXE name=\"D\"/></R>"
        << QStringList() << QStringList{"A", "B"} << "2:45";
}

void TestSettings::documentsReadAsFarAsTheyGo()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, names);
    QFETCH(QStringList, profiles);

    const Settings settings = parseSettings(document);
    QCOMPARE(settings.fileTypeNames, names);
    QCOMPARE(profileNames(settings), profiles);
    // Where the reader stopped, for the warning; nothing for a well-formed one.
    QFETCH(QString, stoppedAt);
    QCOMPARE(settings.error.isEmpty(), stoppedAt.isEmpty());
    if (!stoppedAt.isEmpty())
        QCOMPARE(QString("%1:%2").arg(settings.errorLine).arg(settings.errorColumn), stoppedAt);
}

void TestSettings::settingsSource_data()
{
    QTest::addColumn<QStringList>("places"); // "!" in front: named by the user
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("problems"); // "path: reason"

    QTest::newRow("first readable file wins")
        << QStringList{"", "missing", "good", "other"} << "good" << QStringList();
    QTest::newRow("a named file that is missing is told")
        << QStringList{"!missing", "good"} << "good"
        << QStringList{"missing: The file does not exist."};
    QTest::newRow("a folder is passed over and told")
        << QStringList{"!folder", "folder", "good"} << "good"
        << QStringList{"folder: It is a folder, not a file.",
                       "folder: It is a folder, not a file."};
    QTest::newRow("nothing found") << QStringList{"missing", "folder"} << ""
                                   << QStringList{"folder: It is a folder, not a file."};
}

void TestSettings::settingsSource()
{
    QFETCH(QStringList, places);
    QFETCH(QString, read);
    QFETCH(QStringList, problems);

    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("folder")));
    for (const char *name : {"good", "other"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    QList<SettingsPlace> lookup;
    for (const QString &place : places) {
        const bool named = place.startsWith('!');
        const QString name = named ? place.mid(1) : place;
        lookup.append({name.isEmpty() ? QString() : dir.filePath(name), named});
    }

    const SettingsSource source = readSettingsSource(lookup);
    QCOMPARE(source.path, read.isEmpty() ? QString() : dir.filePath(read));
    QCOMPARE(source.content, read.toUtf8());
    QStringList told;
    for (const SettingsProblem &problem : source.problems)
        told.append(QDir(dir.path()).relativeFilePath(problem.path) + ": " + problem.reason);
    QCOMPARE(told, problems);
}

void TestSettings::unreadableSettingsAreToldAndPassedOver()
{
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked");
    QFile file(locked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    if (file.open(QIODevice::ReadOnly))
        QSKIP("This user reads files whatever their permissions (root).");

    const SettingsSource source = readSettingsSource({{locked, false}});
    QVERIFY(source.path.isEmpty());
    QCOMPARE(source.problems.size(), 1);
    QCOMPARE(source.problems.first().path, locked);
    QVERIFY2(source.problems.first().reason.contains("ermission"),
             qPrintable(source.problems.first().reason));
}

void TestSettings::settingsCandidates_data()
{
    QTest::addColumn<SettingsSearch>("search");
    QTest::addColumn<QStringList>("expected");

    const QStringList xdg{"/home/u/.config", "/etc/xdg"};
    QTest::newRow("all places, most specific first")
        << SettingsSearch{"/tmp/mine.xml", "D:/dev/src/xml//Setting.xml", "/opt/dv/bin", xdg}
        << QStringList{"/tmp/mine.xml",
                       "D:/dev/src/xml//Setting.xml",
                       "/opt/dv/bin/xml/Setting.xml",
                       "/home/u/.config/dropvane/Setting.xml",
                       "/etc/xdg/dropvane/Setting.xml",
                       "/opt/dv/share/dropvane/Setting.xml"};
    QTest::newRow("no variable, no developer folder: beside the program first")
        << SettingsSearch{QString(), QString(), "/usr/bin", xdg}
        << QStringList{"/usr/bin/xml/Setting.xml", "/home/u/.config/dropvane/Setting.xml",
                       "/etc/xdg/dropvane/Setting.xml", "/usr/share/dropvane/Setting.xml"};
    QTest::newRow("the installed sample follows the prefix")
        << SettingsSearch{QString(), QString(), "/tmp/unpacked/usr/bin", QStringList()}
        << QStringList{"/tmp/unpacked/usr/bin/xml/Setting.xml",
                       "/tmp/unpacked/usr/share/dropvane/Setting.xml"};
    QTest::newRow("configuration folders keep their order, empty ones are skipped")
        << SettingsSearch{QString(), QString(), QString(), {"/b", "", "/a/"}}
        << QStringList{"/b/dropvane/Setting.xml", "/a/dropvane/Setting.xml"};
}

void TestSettings::settingsCandidates()
{
    QFETCH(SettingsSearch, search);
    QFETCH(QStringList, expected);

    QCOMPARE(::settingsCandidates(search), expected);
}

void TestSettings::installedCopyFindsItsSettings_data()
{
    QTest::addColumn<QStringList>("present"); // below the temporary root
    QTest::addColumn<QString>("expected");

    QTest::newRow("only the installed sample")
        << QStringList{"usr/share/dropvane/Setting.xml"} << "usr/share/dropvane/Setting.xml";
    QTest::newRow("the system's copy before the sample")
        << QStringList{"usr/share/dropvane/Setting.xml", "etc/xdg/dropvane/Setting.xml"}
        << "etc/xdg/dropvane/Setting.xml";
    QTest::newRow("the user's copy before the system's")
        << QStringList{"etc/xdg/dropvane/Setting.xml", "home/.config/dropvane/Setting.xml"}
        << "home/.config/dropvane/Setting.xml";
    QTest::newRow("beside the program before any configuration folder")
        << QStringList{"home/.config/dropvane/Setting.xml", "usr/bin/xml/Setting.xml"}
        << "usr/bin/xml/Setting.xml";
    QTest::newRow("nothing anywhere") << QStringList() << QString();
}

void TestSettings::installedCopyFindsItsSettings()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString &relative : present) {
        const QString path = root.filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(root.filePath("usr/bin")));

    const SettingsSearch search{QString(),
                                QString(),
                                root.filePath("usr/bin"),
                                {root.filePath("home/.config"), root.filePath("etc/xdg")}};
    QList<SettingsPlace> places;
    for (const QString &candidate : ::settingsCandidates(search))
        places.append({candidate, false});
    QCOMPARE(readSettingsSource(places).path,
             expected.isEmpty() ? QString() : root.filePath(expected));
}

void TestSettings::lookupReport_data()
{
    QTest::addColumn<QString>("named");       // what DROPVANE_SETTINGS names, below the root
    QTest::addColumn<QStringList>("present"); // settings files below the root; "/" ends a folder
    QTest::addColumn<QString>("report");      // "@" stands for the root

    const QString others = "Also looked for:\n@/home/dropvane/Setting.xml\n"
                           "@/etc/dropvane/Setting.xml\n@/share/dropvane/Setting.xml";
    QTest::newRow("the first place is read: nothing to tell")
        << QString() << QStringList{"bin/xml/Setting.xml"} << QString();
    QTest::newRow("nothing anywhere: beside the program first, then every other place")
        << QString() << QStringList() << "Can't Open : @/bin/xml/Setting.xml\n\n" + others;
    QTest::newRow("the named file is missing: its reason, each place once")
        << "mine.xml" << QStringList()
        << "Can't Open : @/bin/xml/Setting.xml\n\nCan't Open : @/mine.xml\nThe file does not "
           "exist.\n\n" +
               others;
    QTest::newRow("the named file is missing, another is read")
        << "mine.xml" << QStringList{"etc/dropvane/Setting.xml"}
        << "Can't Open : @/mine.xml\nThe file does not exist.\n\n"
           "Read instead : @/etc/dropvane/Setting.xml";
    QTest::newRow("a folder where the file belongs")
        << QString() << QStringList{"bin/xml/Setting.xml/", "share/dropvane/Setting.xml"}
        << "Can't Open : @/bin/xml/Setting.xml\nIt is a folder, not a file.\n\n"
           "Read instead : @/share/dropvane/Setting.xml";
}

void TestSettings::lookupReport()
{
    QFETCH(QString, named);
    QFETCH(QStringList, present);
    QFETCH(QString, report);

    QTemporaryDir root;
    for (const QString &relative : present) {
        const QString path = root.filePath(relative);
        if (relative.endsWith('/')) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    const SettingsSearch search{named.isEmpty() ? QString() : root.filePath(named),
                                QString(),
                                root.filePath("bin"),
                                {root.filePath("home"), root.filePath("etc")}};
    QCOMPARE(lookUpSettings(search).report, QString(report).replace('@', root.path()));
}

// The load every mode makes: the file found, its settings, its check's findings,
// and the texts each mode tells of a file that is not well-formed.
void TestSettings::oneLoadReadsChecksAndReports()
{
    QTemporaryDir root;
    const QString path = root.filePath("Setting.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<R>\n<GENERAL><ENTRY name=\"A\" extention=\"*.a\"/></GENERAL>\n"
               "<EXE name=\"P\"><FILECMD fileExt=\"txt\"/></EXE>\n<EXE name=\"Q\"></R>\n");
    file.close();
    const SettingsSearch search{root.filePath("missing.xml"), path, QString(), {}};

    const LoadedSettings loaded = loadSettingsFile(search);
    QCOMPARE(loaded.path, path);
    QCOMPARE(loaded.lookupReport, "Can't Open : " + root.filePath("missing.xml") +
                                      "\nThe file does not exist.\n\nRead instead : " + path);
    QCOMPARE(loaded.settings.fileTypeNames, QStringList{"A"});
    QCOMPARE(profileNames(loaded.settings), (QStringList{"P", "Q"}));
    QCOMPARE(loaded.issues.size(), 1);
    QCOMPARE(loaded.issues.first().line, 3);
    QVERIFY(!loaded.wellFormed());
    // The reader's words end in a full stop; inside a sentence only one is kept.
    const QString fault = "Opening and ending tag mismatch";
    QCOMPARE(damagedSettingsReport(loaded), path + "\nline 4, column 18: " + fault +
                                                ".\n\nOnly what comes before that point was read.");
    QCOMPARE(damagedSettingsRefusal(loaded),
             path + ":4: the settings file is not well-formed (column 18: " + fault +
                 "); mend it first (dropvane --check lists its mistakes)");
    QCOMPARE(damagedSettingsCheckLine(loaded),
             path + ":4: the file is not well-formed XML (column 18: " + fault +
                 "); nothing after this point is read");

    // One document, read already: no lookup, nothing to tell when well-formed.
    const LoadedSettings sound = readSettingsDocument("named.xml", "<R><EXE name=\"P\"/></R>");
    QCOMPARE(sound.path, QString("named.xml"));
    QVERIFY(sound.lookupReport.isEmpty());
    QVERIFY(sound.wellFormed());
    QCOMPARE(damagedSettingsReport(sound), QString());
    QCOMPARE(damagedSettingsRefusal(sound), QString());
    QCOMPARE(damagedSettingsCheckLine(sound), QString());

    QVERIFY(!loadSettingsFile({root.filePath("missing.xml"), QString(), QString(), {}}).found());

    // What the selector says without profiles.
    QCOMPARE(noProfilesText(QString()),
             QString("No settings file was found, so there is no profile to choose."));
    QCOMPARE(noProfilesText("/etc/Setting.xml"),
             QDir::toNativeSeparators("/etc/Setting.xml") +
                 " declares no profile (no EXE element), so there is no program to hand the "
                 "files to.");
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
