#include "handoff/CommandAssembly.h"

#include <QTest>

using Templates = QMap<QString, QString>;

namespace {

FileSnapshot file(const QString &path, const QString &type, bool dis = true, bool fun = true,
                  bool vec = false, bool ten = false, bool include = true)
{
    FileSnapshot snapshot;
    snapshot.include = include;
    snapshot.typeName = type;
    snapshot.dis = dis;
    snapshot.fun = fun;
    snapshot.vec = vec;
    snapshot.ten = ten;
    snapshot.filePath = path;
    snapshot.folderPath = path.left(path.lastIndexOf('/'));
    return snapshot;
}

ExecutableProfile profileWith(const Templates &templates, const QString &interfaceText = "scn")
{
    ExecutableProfile profile;
    profile.name = "Keldra";
    if (!interfaceText.isNull())
        profile.interfaces.insert("Scene", interfaceText);
    profile.typeCommands.insert("Scene", templates);
    return profile;
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void assemble_data();
    void assemble();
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
        << QList<FileSnapshot>{file("C:/data/a.sca", "Scene", false),
                               file("C:/data/b.sca", "Scene", true)}
        << QStringList{"open C:/data/a.sca", "view scn C:/data 1", "open C:/data/b.sca"}
        << QList<int>{0, 1, 1};

    QTest::newRow("tags in ascending order, capitals first")
        << profileWith({{"b", "2"}, {"a", "1"}, {"Z", "0"}})
        << QList<FileSnapshot>{file("/d/a.sca", "Scene")} << QStringList{"0", "1", "2"}
        << QList<int>{0, 0, 0};

    const ExecutableProfile categories = profileWith({{"1_fun_dis", "fun and dis"},
                                                      {"2_Dis", "capital Dis"},
                                                      {"3_vector", "vec"},
                                                      {"4_tensor", "ten"},
                                                      {"5_plain", "plain"}});
    QTest::newRow("categories: dis decides before fun")
        << categories << QList<FileSnapshot>{file("/d/a.sca", "Scene", false, true, true, false)}
        << QStringList{"capital Dis", "vec", "plain"} << QList<int>{0, 0, 0};
    QTest::newRow("categories: all on")
        << categories << QList<FileSnapshot>{file("/d/a.sca", "Scene", true, false, true, true)}
        << QStringList{"fun and dis", "capital Dis", "vec", "ten", "plain"}
        << QList<int>{0, 0, 0, 0, 0};

    QTest::newRow("excluded file adds nothing but keeps its number")
        << profileWith({{"open", "~num~ ~file~"}})
        << QList<FileSnapshot>{file("/d/a.sca", "Scene", true, true, false, false, false),
                               file("/d/b.sca", "Scene"), file("/d/b.sca", "Scene")}
        << QStringList{"1 /d/b.sca", "2 /d/b.sca"} << QList<int>{1, 2};

    QTest::newRow("missing interface and missing type")
        << profileWith({{"open", "[~int~] ~file~"}}, QString())
        << QList<FileSnapshot>{file("/d/a.sca", "Scene"), file("/d/b.txt", "Text")}
        << QStringList{"[] /d/a.sca"} << QList<int>{0};

    QTest::newRow("paths holding placeholder text stay as they are")
        << profileWith({{"open", "~file~|~dir~|~num~"}})
        << QList<FileSnapshot>{file("/x~num~/shot~dir~~int~.exr", "Scene")}
        << QStringList{"/x~num~/shot~dir~~int~.exr|/x~num~|0"} << QList<int>{0};

    QTest::newRow("placeholders in the interface text are expanded")
        << profileWith({{"open", "~int~"}}, "open ~file~ in ~dir~")
        << QList<FileSnapshot>{file("/d/a.sca", "Scene")} << QStringList{"open /d/a.sca in /d"}
        << QList<int>{0};

    QTest::newRow("every placeholder is replaced, not only the first")
        << profileWith({{"a", "~int~ ~int~|~file~ ~file~|~dir~ ~dir~|~num~ ~num~ end"}})
        << QList<FileSnapshot>{file("/d/a.sca", "Scene")}
        << QStringList{"scn scn|/d/a.sca /d/a.sca|/d /d|0 0 end"} << QList<int>{0};

    QTest::newRow("no placeholders, empty template")
        << profileWith({{"a", "plain text"}, {"b", ""}})
        << QList<FileSnapshot>{file("/d/a.sca", "Scene")} << QStringList{"plain text", ""}
        << QList<int>{0, 0};
    QTest::newRow("placeholder formed only around a replaced one is not new")
        << profileWith({{"a", "~num~file~"}}) << QList<FileSnapshot>{file("/d/a.sca", "Scene")}
        << QStringList{"~num/d/a.sca"} << QList<int>{0};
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
}

QTEST_APPLESS_MAIN(TestCommands)
#include "tst_commands.moc"
