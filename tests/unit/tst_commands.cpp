#include "HandOffBuilders.h"
#include "handoff/CommandAssembly.h"
#include "handoff/SessionFile.h"
#include "rows/SeriesRows.h"

#include <QTest>

using Templates = QMap<QString, QString>;

namespace {

ExecutableProfile profileWith(const Templates &templates, const QString &interfaceText = "scn")
{
    return profileOf("Keldra", {"Scene"}, templates, QString(), QStringList(),
                     interfaceText.isNull() ? Templates() : Templates{{"Scene", interfaceText}});
}

// The files as one series row, made as grouping makes it.
FileSnapshot seriesRow(const QStringList &paths, const QString &switches = "dis,fun",
                       bool include = true)
{
    QList<FileSnapshot> files;
    for (const QString &path : paths)
        files.append(fileRow(path, "Scene", switches, include));
    const QList<FileSnapshot> grouped = groupedRows(files);
    if (grouped.size() != 1 || !grouped.first().series)
        qFatal("not one series");
    return grouped.first();
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void assemble_data();
    void assemble();
    void bytesThatCannotBeBuiltPieceByPiece_data();
    void bytesThatCannotBeBuiltPieceByPiece();
    void quoteCharacterInAName_data();
    void quoteCharacterInAName();
    void quoteCharacterInTheBatchsHeadOrTail_data();
    void quoteCharacterInTheBatchsHeadOrTail();
    void quoteCharacterInASeries_data();
    void quoteCharacterInASeries();
};

void TestCommands::assemble_data()
{
    QTest::addColumn<ExecutableProfile>("profile");
    QTest::addColumn<QList<FileSnapshot>>("files");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("sources");

    const ExecutableProfile example =
        profileWith({{"dis_view", "view ~int~ ~dir~ ~num~"}, {"open", "open ~file~"}});
    QTest::newRow("the documented example")
        << example
        << QList<FileSnapshot>{fileRow("C:/data/a.sca", "Scene", "fun"),
                               fileRow("C:/data/b.sca", "Scene")}
        << QStringList{"open C:/data/a.sca", "view scn C:/data 1", "open C:/data/b.sca"}
        << QList<int>{0, 1, 1};

    QTest::newRow("names beyond ASCII")
        << profileWith({{"open", "open \u00bb~file~\u00ab ~num~"}})
        << QList<FileSnapshot>{fileRow(QString::fromUtf8("/d/\u00e9t\u00e9/\U0001F39E.sca"),
                                       "Scene"),
                               fileRow("/d/plain.sca", "Scene")}
        << QStringList{QString::fromUtf8("open \u00bb/d/\u00e9t\u00e9/\U0001F39E.sca\u00ab 0"),
                       QString::fromUtf8("open \u00bb/d/plain.sca\u00ab 1")}
        << QList<int>{0, 1};

    QTest::newRow("tags in ascending order, capitals first")
        << profileWith({{"b", "2"}, {"a", "1"}, {"Z", "0"}})
        << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene")} << QStringList{"0", "1", "2"}
        << QList<int>{0, 0, 0};

    const ExecutableProfile categories = profileWith({{"1_fun_dis", "fun and dis"},
                                                      {"2_Dis", "capital Dis"},
                                                      {"3_vector", "vec"},
                                                      {"4_tensor", "ten"},
                                                      {"5_plain", "plain"}});
    QTest::newRow("categories: dis decides before fun")
        << categories << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene", "fun,vec")}
        << QStringList{"capital Dis", "vec", "plain"} << QList<int>{0, 0, 0};
    QTest::newRow("categories: all on")
        << categories << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene", "dis,vec,ten")}
        << QStringList{"fun and dis", "capital Dis", "vec", "ten", "plain"}
        << QList<int>{0, 0, 0, 0, 0};

    QTest::newRow("excluded file adds nothing but keeps its number")
        << profileWith({{"open", "~num~ ~file~"}})
        << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene", "dis,fun", false),
                               fileRow("/d/b.sca", "Scene"), fileRow("/d/b.sca", "Scene")}
        << QStringList{"1 /d/b.sca", "2 /d/b.sca"} << QList<int>{1, 2};

    QTest::newRow("missing interface and missing type")
        << profileWith({{"open", "[~int~] ~file~"}}, QString())
        << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene"), fileRow("/d/b.txt", "Text")}
        << QStringList{"[] /d/a.sca"} << QList<int>{0};

    QTest::newRow("paths holding placeholder text stay as they are")
        << profileWith({{"open", "~file~|~dir~|~num~"}})
        << QList<FileSnapshot>{fileRow("/x~num~/shot~dir~~int~.exr", "Scene")}
        << QStringList{"/x~num~/shot~dir~~int~.exr|/x~num~|0"} << QList<int>{0};

    QTest::newRow("placeholders in the interface text are expanded")
        << profileWith({{"open", "~int~"}}, "open ~file~ in ~dir~")
        << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene")} << QStringList{"open /d/a.sca in /d"}
        << QList<int>{0};

    QTest::newRow("every placeholder is replaced, not only the first")
        << profileWith({{"a", "~int~ ~int~|~file~ ~file~|~dir~ ~dir~|~num~ ~num~ end"}})
        << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene")}
        << QStringList{"scn scn|/d/a.sca /d/a.sca|/d /d|0 0 end"} << QList<int>{0};

    QTest::newRow("no placeholders, empty template")
        << profileWith({{"a", "plain text"}, {"b", ""}})
        << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene")} << QStringList{"plain text", ""}
        << QList<int>{0, 0};
    QTest::newRow("placeholder formed only around a replaced one is not new")
        << profileWith({{"a", "~num~file~"}}) << QList<FileSnapshot>{fileRow("/d/a.sca", "Scene")}
        << QStringList{"~num/d/a.sca"} << QList<int>{0};

    // Series rows: today's placeholders give what separate rows would.
    const QStringList gappy{"/d/r_1.sca", "/d/r_4.sca", "/d/r_2.sca"};
    QTest::newRow("series, today's placeholders: a line per file, in number order")
        << profileWith({{"a", "~num~ ~file~ ~dir~"}, {"b_dis", "dis ~num~"}})
        << QList<FileSnapshot>{seriesRow(gappy), fileRow("/d/b.sca", "Scene")}
        << QStringList{"0 /d/r_1.sca /d", "dis 0", "1 /d/r_2.sca /d", "dis 1",
                       "2 /d/r_4.sca /d", "dis 2", "3 /d/b.sca /d",   "dis 3"}
        << QList<int>{0, 0, 0, 0, 0, 0, 1, 1};
    QTest::newRow("series, switches of the row leave out a line for every file")
        << profileWith({{"a", "~file~"}, {"b_vec", "vec ~num~"}})
        << QList<FileSnapshot>{seriesRow(gappy, "dis")}
        << QStringList{"/d/r_1.sca", "/d/r_2.sca", "/d/r_4.sca"} << QList<int>{0, 0, 0};
    QTest::newRow("excluded series keeps its files' numbers")
        << profileWith({{"a", "~num~ ~file~"}})
        << QList<FileSnapshot>{seriesRow(gappy, "dis,fun", false), fileRow("/d/b.sca", "Scene")}
        << QStringList{"3 /d/b.sca"} << QList<int>{1};

    // Series placeholders: one line for the row.
    const QString everything = "~pattern~|~first~|~last~|~start~|~end~|~count~|~num~|~file~|~dir~";
    QTest::newRow("series placeholders: one line for a series")
        << profileWith({{"a", everything}})
        << QList<FileSnapshot>{fileRow("/d/b.sca", "Scene"),
                               seriesRow({"/d/res_0010.sca", "/d/res_0008.sca", "/d/res_0012.sca"})}
        << QStringList{"/d/b.sca|/d/b.sca|/d/b.sca|||1|0|/d/b.sca|/d",
                       "/d/res_####.sca|/d/res_0008.sca|/d/res_0012.sca|0008|0012|3|1|"
                       "/d/res_0008.sca|/d"}
        << QList<int>{0, 1};
    QTest::newRow("series placeholders: a single file with a number stands for itself")
        << profileWith({{"a", everything}})
        << QList<FileSnapshot>{fileRow("/d/shot.1001.sca", "Scene")}
        << QStringList{"/d/shot.1001.sca|/d/shot.1001.sca|/d/shot.1001.sca|1001|1001|1|0|"
                       "/d/shot.1001.sca|/d"}
        << QList<int>{0};
    QTest::newRow("series and per-file templates in one type")
        << profileWith({{"a", "open ~file~"}, {"b", "range ~start~-~end~ of ~count~"}})
        << QList<FileSnapshot>{seriesRow(gappy), fileRow("/d/b.sca", "Scene")}
        << QStringList{"open /d/r_1.sca", "range 1-4 of 3", "open /d/r_2.sca",
                       "open /d/r_4.sca", "open /d/b.sca",  "range - of 1"}
        << QList<int>{0, 0, 0, 0, 1, 1};
    QTest::newRow("a series' values are data")
        << profileWith({{"a", "~pattern~ ~first~"}})
        << QList<FileSnapshot>{seriesRow({"/d/~count~1.sca", "/d/~count~2.sca"})}
        << QStringList{"/d/~count~#.sca /d/~count~1.sca"} << QList<int>{0};
}

void TestCommands::assemble()
{
    QFETCH(ExecutableProfile, profile);
    QFETCH(QList<FileSnapshot>, files);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, sources);

    QList<int> lineSources;
    QCOMPARE(assembleCommandLines(profile, files, &lineSources), lines);
    QCOMPARE(lineSources, sources);
    // Built straight into bytes, the same lines as the session file holds them;
    // where the system encoding lacks a character (a Windows code page), neither
    // way carries them.
    const AssembledBatch bytes = assembleBatch(profile, files, QString(), true);
    const SessionFile::Content content = SessionFile::content(lines);
    QCOMPARE(bytes.bytesComplete, content.badLine < 0);
    QCOMPARE(bytes.bytes, content.bytes);
    QCOMPARE(bytes.lineCount, bytes.bytesComplete ? lines.size() : 0);
    QVERIFY(bytes.lines.isEmpty());
}

// A piece that cannot go into the file as it is leaves the bytes incomplete, so
// that the lines themselves are judged; a pair of surrogates that a template's
// text and a name split between them, too (the whole line would take it).
void TestCommands::bytesThatCannotBeBuiltPieceByPiece_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("path");
    QTest::newRow("a line break in the name") << "open ~file~"
                                              << "/d/two\nlines.sca";
    QTest::newRow("a carriage return in the template") << "open\r~file~"
                                                       << "/d/a.sca";
    QTest::newRow("half a pair at the end of a name")
        << "open ~file~" << QString("/d/a") + QChar(0xD83C);
    QTest::newRow("a pair split between the template and the name")
        << QString("open ") + QChar(0xD83C) + "~file~" << QString(QChar(0xDF9E)) + "/a.sca";
}

void TestCommands::bytesThatCannotBeBuiltPieceByPiece()
{
    QFETCH(QString, line);
    QFETCH(QString, path);
    const ExecutableProfile profile = profileWith({{"a", line}});
    const QList<FileSnapshot> files{fileRow("/d/first.sca", "Scene"), fileRow(path, "Scene")};
    const AssembledBatch bytes = assembleBatch(profile, files, QString(), true);
    QVERIFY(!bytes.bytesComplete);
    QVERIFY(bytes.bytes.isEmpty());
}

void TestCommands::quoteCharacterInAName_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem"); // empty: passed on

    const QString name = "its name holds \", the quote character its command template puts "
                         "around it";
    const QString folder = "its folder's path holds \", the quote character its command "
                           "template puts around it";
    const QString nameSingle = QString(name).replace('"', '\'');
    const QString folderSingle = QString(folder).replace("holds \"", "holds '");
    QTest::newRow("a quoted name with a quote") << "open \"~file~\""
                                                << "/w/shot\" \"evil.txt" << name;
    QTest::newRow("a quoted name without one") << "open \"~file~\""
                                               << "/w/it's.txt" << QString();
    QTest::newRow("an unquoted name with a quote: as written") << "open ~file~"
                                                               << "/w/shot\".txt" << QString();
    QTest::newRow("quoted inside a longer text") << "run \"-f ~file~ -x\""
                                                 << "/w/a\"b.txt" << name;
    QTest::newRow("after a closed quoted text: not quoted") << "run \"x\" ~file~"
                                                            << "/w/a\"b.txt" << QString();
    QTest::newRow("a quoted folder with a quote") << "cd \"~dir~\""
                                                  << "/w/a\"b/c.txt" << folder;
    QTest::newRow("quotes from the interface text count") << "open ~int~"
                                                          << "/w/a\"b.txt" << name;
    QTest::newRow("a quoted folder and name") << "open \"~dir~/~file~\""
                                              << "/w/a\"b.txt" << name;
    // A concat list's file '~file~': a ' would end the name there.
    QTest::newRow("a single-quoted name with a single quote") << "file '~file~'"
                                                              << "/w/it's frame.png" << nameSingle;
    QTest::newRow("a single-quoted name with a double quote: as written")
        << "file '~file~'"
        << "/w/say \"hi\".png" << QString();
    QTest::newRow("after a closed single-quoted text: not quoted") << "run 'x' ~file~"
                                                                   << "/w/it's.txt" << QString();
    QTest::newRow("a single-quoted folder with a single quote") << "cd '~dir~'"
                                                                << "/w/it's/c.txt" << folderSingle;
    QTest::newRow("a single quote inside double quotes is a plain character")
        << "echo \"it's ~file~\""
        << "/w/a\"b.txt" << name;
    QTest::newRow("an apostrophe before a double-quoted name: a \" still ends it")
        << "echo don't \"~file~\""
        << "/w/a\"b.txt" << name;
    QTest::newRow("inside single quotes a ' in the name still ends it")
        << "echo 'say \" ~file~'"
        << "/w/it's.txt" << nameSingle;
}

void TestCommands::quoteCharacterInAName()
{
    QFETCH(QString, line);
    QFETCH(QString, path);
    QFETCH(QString, problem);

    const ExecutableProfile profile = profileWith({{"a", line}}, "\"~file~\"");
    const QuotingProblem found =
        quotingProblem(profile, {fileRow("/w/plain.txt", "Scene"), fileRow(path, "Scene")});
    QCOMPARE(found.file, problem.isEmpty() ? -1 : 1);
    QCOMPARE(found.problem, problem);
    // A file left out gives no line to break.
    QCOMPARE(quotingProblem(profile, {fileRow(path, "Scene", "dis,fun", false)}).file, -1);
}

void TestCommands::quoteCharacterInASeries_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("refused");

    QTest::newRow("the pattern, quoted") << "a"
                                         << "load \"~pattern~\"" << true;
    QTest::newRow("the last file, quoted") << "a"
                                           << "load \"~last~\"" << true;
    QTest::newRow("the count, quoted: no name in it") << "a"
                                                      << "n \"~count~\"" << false;
    // A category switched off for the row gives no line, so nothing to break.
    QTest::newRow("a template switched off") << "b_vec"
                                             << "load \"~file~\"" << false;
    QTest::newRow("a template switched on") << "b_dis"
                                            << "load \"~file~\"" << true;
}

void TestCommands::quoteCharacterInASeries()
{
    QFETCH(QString, tag);
    QFETCH(QString, line);
    QFETCH(bool, refused);
    const ExecutableProfile profile = profileWith({{tag, line}});
    const FileSnapshot row = seriesRow({"/w/a\"b_1.vtu", "/w/a\"b_2.vtu", "/w/a\"b_3.vtu"});
    QCOMPARE(quotingProblem(profile, {fileRow("/w/plain.txt", "Scene"), row}).file,
             refused ? 1 : -1);
}

void TestCommands::quoteCharacterInTheBatchsHeadOrTail_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("file"); // the row refused; -1: none
    QTest::addColumn<QString>("problem");

    const QString name = "its name holds ', the quote character a HEAD or TAIL line puts around it";
    const QStringList plain{"/w/a.txt", "/w/b.txt", "/w/c.txt"};
    QTest::newRow("the first file, single-quoted")
        << "first='~first~'" << QStringList{"/w/it's.txt", "/w/b.txt"} << 0 << name;
    QTest::newRow("the last file, single-quoted")
        << "last='~last~'" << QStringList{"/w/a.txt", "/w/b.txt", "/w/it's.txt"} << 2 << name;
    QTest::newRow("the first one's folder, double-quoted")
        << "cd \"~dir~\"" << QStringList{"/w/say \"hi\"/a.txt", "/w/b.txt"} << 0
        << "its folder's path holds \", the quote character a HEAD or TAIL line puts around it";
    QTest::newRow("a file between them is not in the line")
        << "span '~first~' '~last~'" << QStringList{"/w/a.txt", "/w/it's.txt", "/w/c.txt"} << -1
        << QString();
    QTest::newRow("unquoted: as written")
        << "first=~first~" << QStringList{"/w/it's.txt"} << -1 << QString();
    QTest::newRow("no quote in the names") << "span '~first~' '~last~'" << plain << -1 << QString();
}

void TestCommands::quoteCharacterInTheBatchsHeadOrTail()
{
    QFETCH(QString, head);
    QFETCH(QStringList, paths);
    QFETCH(int, file);
    QFETCH(QString, problem);

    ExecutableProfile profile = profileWith({{"a", "~num~"}});
    profile.headCommands = {{"a", head}};
    QList<FileSnapshot> rows;
    for (const QString &path : paths)
        rows.append(fileRow(path, "Scene"));
    const QuotingProblem found = quotingProblem(profile, rows);
    QCOMPARE(found.file, file);
    QCOMPARE(found.problem, problem);
    // In a TAIL alike.
    std::swap(profile.headCommands, profile.tailCommands);
    QCOMPARE(quotingProblem(profile, rows).file, file);
    // A first file left out is no longer the first.
    if (file == 0 && paths.size() > 1) {
        rows[0].include = false;
        QCOMPARE(quotingProblem(profile, rows).file, -1);
    }
}

QTEST_APPLESS_MAIN(TestCommands)
#include "tst_commands.moc"
