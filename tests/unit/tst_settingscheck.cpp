#include "Encodings.h"
#include "settings/SettingsCheck.h"
#include "xml/XmlTree.h"

#include <QFile>
#include <QTest>

#include <initializer_list>

// A document of numbered lines: line n of the document is the n-th string.
static QByteArray lines(std::initializer_list<const char *> text)
{
    QByteArrayList joined;
    for (const char *line : text)
        joined.append(line);
    return joined.join('\n');
}

// Issues as "line: text", so that a failure shows both lists whole.
static QStringList reported(const QByteArray &document)
{
    QStringList shown;
    for (const SettingsIssue &issue : checkSettings(document))
        shown.append(QStringLiteral("%1: %2").arg(issue.line).arg(issue.text));
    return shown;
}

// Two file types, and a profile that uses them without a mistake.
static const char *const general =
    "<GENERAL><ENTRY name='Text' extention='*.txt'/><ENTRY name='Image' extention='*.png'/>"
    "</GENERAL>";
static const char *const direct =
    "<EXE name='D'><FILECMD fileExt='NA'><TYPE interface='Text'><ENTRY tag='a' line='~file~'/>"
    "</TYPE></FILECMD></EXE>";

class TestSettingsCheck : public QObject
{
    Q_OBJECT

private slots:
    void reportsMistakes_data();
    void reportsMistakes();
    void acceptsSoundDocuments_data();
    void acceptsSoundDocuments();
    void damagedDocuments_data();
    void damagedDocuments();
    void treeKnowsLinesAndAttributes();
    void entitiesBringInABoundedTextInAll_data();
    void entitiesBringInABoundedTextInAll();
};

void TestSettingsCheck::reportsMistakes_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("issues");

    // Types a profile names.
    QTest::newRow("TYPE names undeclared types, the close one suggested")
        << lines({"<S>", general, "<EXE name='Viewer'><FILECMD fileExt='NA'>",
                  "<TYPE interface='Text;Picture;image'><ENTRY tag='a' line='~file~'/></TYPE>",
                  "</FILECMD></EXE>", "</S>"})
        << QStringList{
               "4: profile \"Viewer\": TYPE names type \"Picture\", which GENERAL does not "
               "declare",
               "4: profile \"Viewer\": TYPE names type \"image\", which GENERAL does not declare "
               "(did you mean \"Image\"?)"};
    QTest::newRow("INTERFACES/ENTRY names an undeclared type")
        << lines({"<S>", general, "<EXE name='P'>",
                  "<INTERFACES><ENTRY name='Txt' interface='t'/></INTERFACES>",
                  "<FILECMD fileExt='NA'><TYPE interface='Text'><ENTRY tag='a' line='~file~'/>"
                  "</TYPE></FILECMD>",
                  "</EXE>", "</S>"})
        << QStringList{"4: profile \"P\": INTERFACES/ENTRY names type \"Txt\", which GENERAL does "
                       "not declare (did you mean \"Text\"?)"};

    // Attributes and elements the format does not know.
    QTest::newRow("misspelt attribute, not told missing as well")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='Image' extension='*.png'/>", "</GENERAL>",
                  "</S>"})
        << QStringList{"3: file type \"Image\" has attribute \"extension\", which is not read "
                       "(did you mean \"extention\"?)"};
    QTest::newRow("attribute in another case")
        << lines({"<S>", general,
                  "<EXE name='P'><FILECMD fileext='NA'><TYPE interface='Text'/></FILECMD></EXE>",
                  "</S>"})
        << QStringList{"3: profile \"P\": FILECMD has attribute \"fileext\", which is not read "
                       "(did you mean \"fileExt\"?)",
                       "3: profile \"P\": its lines go to a session file (fileExt \"\"), but no "
                       "ARG holds ~file~ to name it"};
    QTest::newRow("attributes nothing reads")
        << lines({"<S version='2'>", "<GENERAL kind='x'>",
                  "<ENTRY name='Text' extention='*.txt' icon='t.png'/>", "</GENERAL>",
                  "<EXE name='P' name2='Q'><FILECMD fileExt='NA'><TYPE interface='Text'>"
                  "<ENTRY tag='a' line='~file~' lines='x'/></TYPE></FILECMD></EXE>",
                  "</S>"})
        << QStringList{
               "1: root element \"S\" has attribute \"version\", which is not read (the root "
               "element takes no attributes)",
               "2: GENERAL has attribute \"kind\", which is not read (GENERAL takes no "
               "attributes)",
               "3: file type \"Text\" has attribute \"icon\", which is not read (GENERAL/ENTRY "
               "takes \"name\" and \"extention\")",
               "5: profile \"P\" has attribute \"name2\", which is not read (EXE takes \"name\" "
               "and \"workDir\")",
               "5: profile \"P\": tag \"a\" has attribute \"lines\", which is not read (TYPE/ENTRY "
               "takes \"tag\" and \"line\")"};
    // How far a name may be from a known one to be taken for it: a third of the
    // shorter, one edit at least and three at most.
    QTest::newRow("typos near and far")
        << lines({"<S>", "<GENERAL><ENTRY name='Text' extenzhun='*.txt'/></GENERAL>",
                  "<EXE name='P'><FILECMD fileExt='NA'><TYPE interface='Text'>",
                  "<ENTRY ta='a' lien='~file~'/>", "</TYPE></FILECMD></EXE>", "</S>"})
        << QStringList{"2: file type \"Text\" has attribute \"extenzhun\", which is not read "
                       "(did you mean \"extention\"?)",
                       "4: profile \"P\": TYPE/ENTRY has attribute \"ta\", which is not read "
                       "(did you mean \"tag\"?)",
                       "4: profile \"P\": TYPE/ENTRY has attribute \"lien\", which is not read "
                       "(TYPE/ENTRY takes \"tag\" and \"line\")",
                       "4: profile \"P\": TYPE/ENTRY has no \"line\", so it gives an empty line"};
    QTest::newRow("a pattern twice in one type is looked at once")
        << lines({"<S>", "<GENERAL><ENTRY name='Code' extention='*.c++;*.c++'/></GENERAL>", "</S>"})
        << QStringList{"2: file type \"Code\": pattern \"*.c++\" is read as an expression, in "
                       "which \"+\" repeats (for the literal, write \"*.c\\+\\+\")"};
    QTest::newRow("an attribute on its own line is told there")
        << lines({"<S>", general, "<EXE name='P'>", "<FILECMD", "  fileExt='NA'", "  filext='x'>",
                  "<TYPE interface='Text'/>", "</FILECMD></EXE>", "</S>"})
        << QStringList{"6: profile \"P\": FILECMD has attribute \"filext\", which is not read "
                       "(FILECMD takes \"fileExt\", \"manifest\" and \"manifestPlace\")"};
    QTest::newRow("elements that look like known ones")
        << lines({"<S>", "<GENERAL>", "<Entry name='Image' extention='*.png'/>",
                  "<ENTRY name='Text' extention='*.txt'/>", "</GENERAL>", "<Exe name='Old'/>",
                  "<EXE name='P'><FILECMD fileExt='txt'><TYPE interface='Text'/></FILECMD>",
                  "<CMD><ARGS line='~file~'/></CMD></EXE>", "</S>"})
        << QStringList{"3: element \"Entry\" is not read (did you mean \"ENTRY\"?)",
                       "6: element \"Exe\" is not read (did you mean \"EXE\"?)",
                       "7: profile \"P\": its lines go to a session file (fileExt \"txt\"), but no "
                       "ARG holds ~file~ to name it",
                       "8: profile \"P\": element \"ARGS\" is not read (did you mean \"ARG\"?)"};
    QTest::newRow("known elements where they are not read, told once")
        << lines({"<S>", general, "<GENERAL/>", "<EXE name='P'>", "<INTERFACES/>",
                  "<INTERFACES><ENTRY name='Text' interface='t'/></INTERFACES>",
                  "<ENTRY tag='a' line='x'/>",
                  "<FILECMD fileExt='NA'><TYPE interface='Text'/></FILECMD>",
                  "<TYPE interface='Image'><ENTRY tag='b' line='~file~'/></TYPE>", "<CMD/><CMD/>",
                  "</EXE>", "<ARG line='x'/>", "</S>"})
        << QStringList{"3: GENERAL is not read: only the first GENERAL (line 2) is",
                       "6: profile \"P\": INTERFACES is not read: only the first INTERFACES (line "
                       "5) is",
                       "7: profile \"P\": ENTRY outside GENERAL, INTERFACES, TYPE, HEAD and TAIL "
                       "is not read",
                       "9: profile \"P\": TYPE outside FILECMD is not read",
                       "10: profile \"P\": CMD is not read: only the first CMD (line 10) is",
                       "12: ARG outside CMD is not read"};
    QTest::newRow("the root is no GENERAL")
        << lines({"<GENERAL>", "<ENTRY name='Text' extention='*.txt'/>", "</GENERAL>"})
        << QStringList{"1: the root element is read as a container only, not as GENERAL",
                       "2: ENTRY outside GENERAL, INTERFACES, TYPE, HEAD and TAIL is not read"};

    // Patterns.
    QTest::newRow("invalid pattern")
        << lines({"<S>", "<GENERAL><ENTRY name='C' extention='*.[ch;*.h'/></GENERAL>", "</S>"})
        << QStringList{"2: file type \"C\": pattern \"*.[ch\" never matches: as an expression it "
                       "is invalid (missing terminating ] for character class)"};
    QTest::newRow("empty patterns")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='A' extention='*.a;'/>",
                  "<ENTRY name='B' extention=''/>", "<ENTRY name='C'/>", "</GENERAL>", "</S>"})
        << QStringList{"3: file type \"A\": a stray \";\" in \"*.a;\" makes an empty pattern, "
                       "which matches every file name before any other pattern",
                       "4: file type \"B\" has an empty \"extention\", which matches every file "
                       "name before any other pattern",
                       "5: file type \"C\" has no \"extention\", so its empty pattern matches "
                       "every file name before any other pattern"};
    QTest::newRow("a pattern in two types")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='Text' extention='*.txt'/>",
                  "<ENTRY name='Log' extention='*.log;*.txt'/>", "</GENERAL>", "</S>"})
        << QStringList{"4: file type \"Log\": pattern \"*.txt\" is also declared by file type "
                       "\"Text\" (line 3), which then never gets it"};
    QTest::newRow("\"*\" beside \"*.*\" of another type")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='All' extention='*'/>",
                  "<ENTRY name='Any' extention='*.*'/>", "</GENERAL>", "</S>"})
        << QStringList{"3: file type \"All\": pattern \"*\" is never used, since \"*.*\" of file "
                       "type \"Any\" (line 4) takes every name that no other pattern matches"};
    QTest::newRow("expression characters")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='Code' extention='*.c++'/>",
                  "<ENTRY name='Scene' extention='*.(sca|scb)'/>",
                  "<ENTRY name='Odd' extention='$x*;*.x{2}'/>", "</GENERAL>", "</S>"})
        << QStringList{
               "3: file type \"Code\": pattern \"*.c++\" is read as an expression, in which \"+\" "
               "repeats (for the literal, write \"*.c\\+\\+\")",
               "4: file type \"Scene\": pattern \"*.(sca|scb)\" is read as an expression, in "
               "which \"(\" and \")\" group and \"|\" separates alternatives (for the literal, "
               "write \"*.\\(sca\\|scb\\)\")",
               "5: file type \"Odd\": pattern \"$x*\" is read as an expression, in which \"$\" "
               "anchors (for the literal, write \"\\$x*\")",
               "5: file type \"Odd\": pattern \"*.x{2}\" is read as an expression, in which "
               "\"{}\" repeats (for the literal, write \"*.x\\{2}\")"};
    QTest::newRow("lists written as one pattern")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='Image' extention='*.png,*.jpg'/>",
                  "<ENTRY name='Text' extention='*.txt *.md;*.log'/>", "</GENERAL>", "</S>"})
        << QStringList{"3: file type \"Image\": pattern \"*.png,*.jpg\" is one pattern, which "
                       "only a name holding all of it matches; write one pattern each, "
                       "separated by \";\" (\"*.png;*.jpg\")",
                       "4: file type \"Text\": pattern \"*.txt *.md\" is one pattern, which only "
                       "a name holding all of it matches; write one pattern each, separated by "
                       "\";\" (\"*.txt;*.md\")"};
    QTest::newRow("expression syntax that means something else here")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='Notes' extention='^notes.*'/>",
                  "<ENTRY name='Image' extention='*.jpe?g'/>", "</GENERAL>", "</S>"})
        << QStringList{"3: file type \"Notes\": pattern \"^notes.*\" looks written as an "
                       "expression (\"s.*\" after \"^\"), but a pattern is found anywhere in a "
                       "name, with \"*\" for any characters, \"?\" for one character or none, "
                       "and \".\" for a dot",
                       "4: file type \"Image\": pattern \"*.jpe?g\" looks written as an "
                       "expression (\"e?\"), but a pattern is found anywhere in a name, with "
                       "\"*\" for any characters, \"?\" for one character or none, and \".\" "
                       "for a dot"};
    QTest::newRow("blanks and backslashes")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='Scene' extention='*.sca; *.scb'/>",
                  "<ENTRY name='Text' extention='*\\.txt;a\\*'/>", "</GENERAL>", "</S>"})
        << QStringList{
               "3: file type \"Scene\": pattern \" *.scb\" has a blank at its start, which file "
               "names must then hold too (did you mean \"*.scb\"?)",
               "4: file type \"Text\": pattern \"*\\.txt\" matches a backslash and any character "
               "where \"\\.\" stands, as \".\" is literal already (write \"*.txt\")",
               "4: file type \"Text\": in pattern \"a\\*\" a backslash does not make \"*\" "
               "literal: it becomes the expression \"a\\.*\""};

    // Names given twice.
    QTest::newRow("file type declared twice")
        << lines({"<S>", "<GENERAL>", "<ENTRY name='Text' extention='*.txt'/>",
                  "<ENTRY name='Text' extention='*.log'/>", "</GENERAL>", "</S>"})
        << QStringList{"4: file type \"Text\" is declared twice (first at line 3)"};
    QTest::newRow("profile name used twice")
        << lines({"<S>", general, direct, direct, "</S>"})
        << QStringList{"4: profile name \"D\" is used twice (first at line 3)"};
    QTest::newRow("names given twice within a profile")
        << lines({"<S>", general, "<EXE name='P'>",
                  "<INTERFACES><ENTRY name='Text' interface='a'/>",
                  "<ENTRY name='Text' interface='b'/></INTERFACES>", "<FILECMD fileExt='NA'>",
                  "<TYPE interface='Text;Text'><ENTRY tag='a' line='x'/>",
                  "<ENTRY tag='a' line='y'/></TYPE>", "<TYPE interface='Image;Text'/>",
                  "</FILECMD></EXE>", "</S>"})
        << QStringList{
               "5: profile \"P\": INTERFACES/ENTRY \"Text\" is given twice (first at line 4): "
               "only the later one is used",
               "8: profile \"P\": tag \"a\" is given twice in one TYPE (first at line 7): only the "
               "later line is used",
               "9: profile \"P\": TYPE names type \"Text\" again (first at line 7): only this "
               "TYPE's templates serve it"};

    // How the lines reach the program.
    QTest::newRow("session file that no ARG names")
        << lines({"<S>", general, "<EXE name='P'>",
                  "<FILECMD fileExt='txt'><TYPE interface='Text'/></FILECMD>",
                  "<CMD><ARG line='-s'/><ARG line='~file'/></CMD>", "</EXE>", "</S>"})
        << QStringList{"3: profile \"P\": its lines go to a session file (fileExt \"txt\"), but "
                       "no ARG holds ~file~ to name it"};
    QTest::newRow("~file~ with no session file")
        << lines({"<S>", general, "<EXE name='P'>", "<CMD><ARG line='~file~'/></CMD>",
                  "<FILECMD fileExt='NA'><TYPE interface='Text'/></FILECMD>", "</EXE>", "</S>"})
        << QStringList{"4: profile \"P\": ARG \"~file~\" is passed as it stands: with fileExt "
                       "\"NA\" no session file is written for ~file~ to name"};
    QTest::newRow("\"NA\" in small letters")
        << lines({"<S>", general, "<EXE name='P'>",
                  "<FILECMD fileExt='na'><TYPE interface='Text'/></FILECMD>", "</EXE>", "</S>"})
        << QStringList{
               "3: profile \"P\": its lines go to a session file (fileExt \"na\"), but no ARG "
               "holds ~file~ to name it",
               "4: profile \"P\": fileExt \"na\" is taken as an extension; only \"NA\" passes the "
               "lines as arguments"};
    QTest::newRow("profile without FILECMD")
        << lines({"<S>", general, "<EXE name='P'><CMD><ARG line='~file~'/></CMD></EXE>", "</S>"})
        << QStringList{"3: profile \"P\" has no FILECMD, so it gives no command lines"};
    QTest::newRow("missing attributes")
        << lines({"<S>", "<GENERAL><ENTRY extention='*.txt'/></GENERAL>", "<EXE>",
                  "<INTERFACES><ENTRY interface='x'/><ENTRY name=''/></INTERFACES>",
                  "<FILECMD><TYPE><ENTRY tag='a'/></TYPE></FILECMD>",
                  "<CMD><ARG line='~file~'/><ARG/></CMD>", "</EXE>", "</S>"})
        << QStringList{
               "2: GENERAL/ENTRY has no \"name\", so its file type has an empty name",
               "3: EXE has no \"name\", so its profile has an empty name",
               "4: profile \"\": INTERFACES/ENTRY has no \"name\", so it serves no file type",
               "4: profile \"\": INTERFACES/ENTRY has no \"interface\", so ~int~ stays empty",
               "5: profile \"\": FILECMD has no \"fileExt\", so the session file's name ends in "
               "\".\"",
               "5: profile \"\": TYPE has no \"interface\", so its templates serve no file type",
               "5: profile \"\": tag \"a\" has no \"line\", so it gives an empty line",
               "6: profile \"\": ARG has no \"line\", so the program gets an empty argument"};
    QTest::newRow("TYPE that serves no type")
        << lines({"<S>", general, "<EXE name='P'><FILECMD fileExt='NA'>", "<TYPE interface=';'/>",
                  "</FILECMD></EXE>", "</S>"})
        << QStringList{"4: profile \"P\": TYPE \"interface\" \";\" names no file type, so its "
                       "templates serve none"};

    // Templates.
    QTest::newRow("category keyword inside a word")
        << lines({"<S>", general, "<EXE name='P'><FILECMD fileExt='NA'><TYPE interface='Text'>",
                  "<ENTRY tag='listcontent' line='~file~'/>",
                  "<ENTRY tag='condiscrete_vec' line='~file~'/>", "</TYPE></FILECMD></EXE>",
                  "</S>"})
        << QStringList{
               "4: profile \"P\": tag \"listcontent\" holds \"ten\" only inside a word, "
               "yet the Ten switch governs its line",
               "5: profile \"P\": tag \"condiscrete_vec\" holds \"dis\" only inside a word, "
               "yet the Dis switch governs its line"};
    QTest::newRow("misspelt placeholders")
        << lines({"<S>", general, "<EXE name='P'>",
                  "<INTERFACES><ENTRY name='Text' interface='-in ~Int~'/></INTERFACES>",
                  "<FILECMD fileExt='txt'><TYPE interface='Text'>",
                  "<ENTRY tag='a' line='show ~files~ ~Num~ ~FILE~ ~directory~ ~folder~ ~files~'/>",
                  "</TYPE></FILECMD>",
                  "<CMD><ARG line='~file~'/><ARG line='-n ~dir~ ~nun~'/></CMD>", "</EXE>", "</S>"})
        << QStringList{
               "4: profile \"P\": the interface text of \"Text\" holds \"~Int~\", which is not a "
               "placeholder (did you mean \"~int~\"?)",
               "6: profile \"P\": the line of tag \"a\" holds \"~files~\", which is not a "
               "placeholder (did you mean \"~file~\"?)",
               "6: profile \"P\": the line of tag \"a\" holds \"~Num~\", which is not a "
               "placeholder (did you mean \"~num~\"?)",
               "6: profile \"P\": the line of tag \"a\" holds \"~FILE~\", which is not a "
               "placeholder (did you mean \"~file~\"?)",
               "6: profile \"P\": the line of tag \"a\" holds \"~directory~\", which is not a "
               "placeholder (did you mean \"~dir~\"?)",
               "6: profile \"P\": the line of tag \"a\" holds \"~folder~\", which is not a "
               "placeholder (they are ~int~, ~file~, ~dir~, ~num~, ~first~, ~last~, ~start~, "
               "~end~, ~count~, ~pattern~, ~frames~, ~missing~, ~printf~, ~glob~, ~parts~ and "
               "~manifest~)",
               "8: profile \"P\": ARG \"-n ~dir~ ~nun~\" holds \"~nun~\", which is not a "
               "placeholder (did you mean \"~num~\"?)",
               "8: profile \"P\": ARG \"-n ~dir~ ~nun~\" holds ~dir~, which is passed as written: "
               "only ~file~ is replaced in arguments"};
    QTest::newRow("series placeholders are known; misspelt ones are found")
        << lines({"<S>", general, "<EXE name='P'>",
                  "<FILECMD fileExt='txt'><TYPE interface='Text'>",
                  "<ENTRY tag='a' line='~pattern~ ~first~-~last~ ~start~ ~end~ ~count~ ~frist~ "
                  "~pattren~'/>",
                  "</TYPE></FILECMD>", "<CMD><ARG line='~file~ ~count~'/></CMD>", "</EXE>", "</S>"})
        << QStringList{
               "5: profile \"P\": the line of tag \"a\" holds \"~frist~\", which is not a "
               "placeholder (did you mean \"~first~\"?)",
               "5: profile \"P\": the line of tag \"a\" holds \"~pattren~\", which is not a "
               "placeholder (did you mean \"~pattern~\"?)",
               "7: profile \"P\": ARG \"~file~ ~count~\" holds ~count~, which is passed as "
               "written: only ~file~ is replaced in arguments"};
    QTest::newRow("working folder and environment")
        << lines({"<S>", "<EXE name='P' workDir='~file~/out' workdir='x'>", "<ENV name='A'/>",
                  "<ENV name='B' value='~num~' unset='yes'/>",
                  "<ENV name='A' unset='1' value='v'/>",
                  "<ENV value='1'/><ENV name='C=D' value='1' vlaue='2'/>", "</EXE>",
                  "<ENV name='E' value='1'/>", "</S>"})
        << QStringList{
               "2: profile \"P\" has attribute \"workdir\", which is not read (EXE takes "
               "\"name\" and \"workDir\")",
               "2: profile \"P\": workDir \"~file~/out\" holds ~file~, which stays as written: "
               "only ~dir~ stands for something there",
               "2: profile \"P\" has no FILECMD, so it gives no command lines",
               "3: profile \"P\": ENV \"A\" has no \"value\", so the variable is set to empty "
               "text (unset \"1\" removes it)",
               "4: profile \"P\": ENV \"B\": unset \"yes\" keeps the variable: only unset "
               "\"1\" removes it",
               "4: profile \"P\": ENV \"B\": value \"~num~\" holds ~num~, which stays as "
               "written: only ~dir~ stands for something there",
               "5: profile \"P\": ENV \"A\" is given twice (first at line 3): the later one is "
               "used",
               "5: profile \"P\": ENV \"A\": \"value\" is not used, since unset \"1\" removes "
               "the variable",
               "6: profile \"P\": ENV has no \"name\", so it names no variable and OK refuses "
               "the profile",
               "6: profile \"P\": ENV \"C=D\" has attribute \"vlaue\", which is not read (ENV "
               "takes \"name\", \"value\" and \"unset\")",
               "6: profile \"P\": ENV \"C=D\": a variable's name cannot hold \"=\", so OK "
               "refuses the profile",
               "8: ENV outside an EXE is not read"};
    QTest::newRow("HEAD and TAIL, the series file, lines that repeat for a series")
        << lines({"<S>", general, "<EXE name='P'><FILECMD fileExt='py' manifest='seires'>",
                  "<HEAD><ENTRY tag='a' line='~count~ ~file~ ~manifest~'/></HEAD>",
                  "<HEAD><ENTRY tag='b' line='x'/></HEAD>",
                  "<TYPE interface='Text'><ENTRY tag='a' line='import x'/>",
                  "<ENTRY tag='b' line='load ~pattern~'/></TYPE>", "</FILECMD><TAIL/>",
                  "<CMD><ARG line='~file~'/></CMD></EXE>", "</S>"})
        << QStringList{
               "3: profile \"P\": FILECMD \"manifest\" \"seires\" is no series file format, so "
               "none is written (did you mean \"series\"?)",
               "4: profile \"P\": the HEAD line of tag \"a\" holds ~manifest~, but its FILECMD "
               "names no series file to write (give \"manifest\" as \"series\", \"pvd\" or "
               "\"visit\"), so it stays empty",
               "4: profile \"P\": the HEAD line of tag \"a\" holds ~file~, which stays as "
               "written: a HEAD line knows ~count~, ~first~, ~last~, ~dir~ and ~manifest~",
               "5: profile \"P\": HEAD is not read: only the first HEAD of a FILECMD is",
               "6: profile \"P\": the line of tag \"a\" holds no placeholder, so it repeats for "
               "every file of a series row; HEAD or TAIL gives it once",
               "8: profile \"P\": TAIL outside FILECMD is not read"};
    QTest::newRow("UTF-16 with CRLF line ends")
        << inUtf16("<S>\r\n<GENERAL>\r\n<ENTRY name='Sc\xc3\xa8ne'\r\n extension='*.sc'/>\r\n"
                   "</GENERAL>\r\n</S>\r\n")
        << QStringList{"4: file type \"Sc\u00e8ne\" has attribute \"extension\", which is not read "
                       "(did you mean \"extention\"?)"};
}

void TestSettingsCheck::reportsMistakes()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, issues);
    QCOMPARE(reported(document), issues);
}

void TestSettingsCheck::acceptsSoundDocuments_data()
{
    QTest::addColumn<QByteArray>("document");

    QFile sample(QStringLiteral(DROPVANE_SAMPLE_SETTINGS));
    QVERIFY2(sample.open(QIODevice::ReadOnly), qPrintable(sample.fileName()));
    QTest::newRow("the bundled sample") << sample.readAll();
    QTest::newRow("the documented example") << lines(
        {"<ROOT>", "<GENERAL>", "<ENTRY name='Scene' extention='*.sca;*.scb'/>",
         "<ENTRY name='Any' extention='*.*'/>", "</GENERAL>", "<EXE name='Keldra'>",
         "<INTERFACES><ENTRY name='Scene' interface='scn'/></INTERFACES>",
         "<FILECMD fileExt='txt'>",
         "<TYPE interface='Scene;Any'><ENTRY tag='open' line='open ~file~'/></TYPE>", "</FILECMD>",
         "<CMD><ARG line='-s'/><ARG line='~file~'/></CMD>", "</EXE>", "</ROOT>"});
    // The reader looks through elements of other names, at any depth, so
    // wrappers work, a look-alike among them too when it holds its namesake.
    QTest::newRow("wrappers and remarks")
        << lines({"<S xmlns='urn:x'>", "<NOTE text='mine'/>",
                  "<PROFILES><EXE name='P'><FILECMD fileExt='txt'><GROUP><TYPE interface='Text'>",
                  "<ENTRY tag='a' line='~file~'/></TYPE></GROUP></FILECMD>",
                  "<CMD><ARGS><ARG line='~file~'/></ARGS></CMD></EXE></PROFILES>", "<SETTINGS>",
                  general, "</SETTINGS>", "</S>"});
    // Without GENERAL every type a profile names is taken as declared.
    QTest::newRow("no GENERAL") << lines(
        {"<S>", "<EXE name='P'><INTERFACES><ENTRY name='Text' interface='t'/></INTERFACES>",
         "<FILECMD fileExt='NA'><TYPE interface='Text;Image'><ENTRY tag='a' line='~file~'/>",
         "</TYPE></FILECMD></EXE>", "</S>"});
    QTest::newRow("HEAD, TAIL and a series file") << lines(
        {"<S>", general, "<EXE name='P'><FILECMD fileExt='py' manifest='pvd' manifestPlace='data'>",
         "<HEAD><ENTRY tag='a' line='import x # ~count~ ~first~ ~last~ ~dir~'/></HEAD>",
         "<TYPE interface='Text'><ENTRY tag='b' line='load ~manifest~ ~frames~'/></TYPE>",
         "<TAIL><ENTRY tag='z' line='Render()'/></TAIL></FILECMD>",
         "<CMD><ARG line='~file~'/><ARG line='~manifest~'/></CMD></EXE>", "</S>"});
    QTest::newRow("patterns written on purpose")
        << lines({"<S>", "<GENERAL>",
                  "<ENTRY name='C' extention='*.c\\+\\+;*.[ch];*.[+];*.txt$;^draft*;x?.*'/>",
                  "<ENTRY name='D' extention='*.gif$;readme.*;shot??.exr;a,b.txt'/>",
                  "<ENTRY name='Any' extention='*;*.*;*.*'/>", "</GENERAL>", "</S>"});
    QTest::newRow("a working folder and variables that are sound") << lines(
        {"<S>", general, "<EXE name='P' workDir='~dir~/post'><FILECMD fileExt='NA'>",
         "<TYPE interface='Text'><ENTRY tag='a' line='~file~'/></TYPE></FILECMD>",
         "<ENV name='OUT' value='~dir~/out'/><ENV name='DISPLAY' unset='1'/>",
         "<ENV name='EMPTY' value=''/><ENV name='KEEP' value='1' unset='0'/></EXE>", "</S>"});
    QTest::newRow("tags, placeholders and TYPE lists that are sound") << lines(
        {"<S>", general, "<EXE name='P'><FILECMD fileExt='NA'>", "<TYPE interface='Text;Image;'>",
         "<ENTRY tag='b_display' line='x~y~file~ ~~num~~ C:/PROGRA~1/~dir~'/>",
         "<ENTRY tag='function' line='~int~'/><ENTRY tag='2vec' line='~num~'/>",
         "<ENTRY tag='tensor' line='~file~'/><ENTRY tag='Display' line='~file~'/>",
         "</TYPE></FILECMD>", "<CMD><ARG line='--'/></CMD></EXE>", "</S>"});
}

void TestSettingsCheck::acceptsSoundDocuments()
{
    QFETCH(QByteArray, document);
    QCOMPARE(reported(document).join('\n'), QString());
}

void TestSettingsCheck::damagedDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("issues");

    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("not XML") << QByteArray("\x00\xff<<&;\x01", 7) << QStringList();
    // What was read before the fault is checked; the profile the fault cut off
    // is not told to lack what it may well have had.
    QTest::newRow("cut in a profile")
        << lines({"<S>", "<GENERAL><ENTRY name='Text' extention='*.txt;'/></GENERAL>",
                  "<EXE name='P'><FILECMD fileExt='txt'><TYPE interface='Txt'",
                  "><ENTRY tag='a' line='x & y'/>"})
        << QStringList{"2: file type \"Text\": a stray \";\" in \"*.txt;\" makes an empty pattern, "
                       "which matches every file name before any other pattern",
                       "3: profile \"P\": TYPE names type \"Txt\", which GENERAL does not declare "
                       "(did you mean \"Text\"?)"};
    QByteArray deep = QByteArray("<S>") + general + direct;
    for (int i = 0; i < XmlTree::maxDepth + 10; ++i)
        deep += "<W>";
    QTest::newRow("nested too deep") << deep << QStringList();
}

void TestSettingsCheck::damagedDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, issues);
    QCOMPARE(reported(document), issues);
}

// What the check reads from the tree besides names and values: lines, and the
// attributes of an element in the order written.
void TestSettingsCheck::treeKnowsLinesAndAttributes()
{
    const XmlTree tree =
        XmlTree::parse(lines({"<?xml version='1.0'?>", "<!-- a", "remark -->", "<R><E a='1'",
                              "   b='x", "y'", "   c='&amp;'/>", "<F/></R>"}));
    QCOMPARE(tree.size(), 3);
    QCOMPARE(tree.line(0), 4);
    QCOMPARE(tree.line(1), 4);
    QCOMPARE(tree.line(2), 8);
    QCOMPARE(tree.attributeCount(1), 3);
    QCOMPARE(tree.attributeName(1, 1), QString("b"));
    QCOMPARE(tree.attributeValue(1, 1), QString("x y")); // a line break in a value is a blank
    QCOMPARE(tree.attributeValue(1, 2), QString("&"));
    QCOMPARE(tree.attributeLine(1, 0), 4);
    QCOMPARE(tree.attributeLine(1, 1), 5);
    QCOMPARE(tree.attributeLine(1, 2), 7);
    QVERIFY(tree.hasAttribute(1, "c"));
    QVERIFY(!tree.hasAttribute(2, "c"));
    QCOMPARE(tree.subtreeEnd(0), 3);
}

void TestSettingsCheck::entitiesBringInABoundedTextInAll_data()
{
    QTest::addColumn<int>("entitySize");
    QTest::addColumn<int>("references");
    QTest::addColumn<bool>("read");

    // 1 KiB an entity: the bound is 4096 references of it.
    const int size = 1024;
    const int bound = int(XmlTree::maxEntityText / size);
    QTest::newRow("a few references") << 10 << 100 << true;
    QTest::newRow("at the bound") << size << bound << true;
    QTest::newRow("one reference past the bound") << size << bound + 1 << false;
    // A 124 KB file that would expand to 160 million characters.
    QTest::newRow("forty thousand references") << 4000 << 40000 << false;
}

void TestSettingsCheck::entitiesBringInABoundedTextInAll()
{
    QFETCH(int, entitySize);
    QFETCH(int, references);
    QFETCH(bool, read);

    // Half in an attribute, half in an element's text: both count.
    QByteArray references1;
    for (int i = 0; i < references / 2; ++i)
        references1 += "&e;";
    QByteArray references2;
    for (int i = references / 2; i < references; ++i)
        references2 += "&e;";
    const QByteArray document = "<!DOCTYPE R [<!ENTITY e \"" + QByteArray(entitySize, 'x') +
                                "\">]>\n<R><E a=\"" + references1 + "\">" + references2 +
                                "</E></R>";
    const XmlTree tree = XmlTree::parse(document);
    if (read) {
        QCOMPARE(tree.fault(), QString());
        QCOMPARE(tree.attribute(1, "a").size(), qsizetype(entitySize) * (references / 2));
    } else {
        QCOMPARE(tree.fault(),
                 QString("line 1: entities would bring in more than 4194304 characters"));
        QCOMPARE(tree.size(), 0);
    }
}

QTEST_APPLESS_MAIN(TestSettingsCheck)
#include "tst_settingscheck.moc"
