#include "Encodings.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "recent/RecentExecutables.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

Q_DECLARE_METATYPE(RecentChange)

class TestRecentExecutables : public QObject
{
    Q_OBJECT

private slots:
    void writesTheStoreFormat();
    void readsEntriesInDocumentOrder();
    void damagedDocuments_data();
    void damagedDocuments();
    void encodings_data();
    void encodings();
    void roundTripKeepsUnusualPaths();
    void pathsXmlCannotCarryAreLeftOut();
    void failedWriteLeavesTheOldFile();
    void loadingTheFile();
    void changes_data();
    void changes();
    void removeShown_data();
    void removeShown();
    void twoInstancesOnOneFile();
    void damagedFileIsKeptNeverReplacingABackup();
    void pipesAreNeverOpened();
    void aBackupThatCannotBeMadeStopsTheSave();
    void aLockHeldElsewhereIsNamed();
    void whatTheUserIsToldOfADamagedFile_data();
    void whatTheUserIsToldOfADamagedFile();
};

void TestRecentExecutables::writesTheStoreFormat()
{
    QCOMPARE(serializeRecentExecutables({}), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));

    const RecentExecutableMap recent{
        {"02.Other", {"/opt/b"}},
        {"01.Keldra", {"/opt/new", "/opt/old"}},
        {"03.Empty", {}},
    };
    QCOMPARE(serializeRecentExecutables(recent),
             QByteArray("<DVN>\n"
                        "    <EXE>\n"
                        "        <ENTRY name=\"01.Keldra\" file=\"/opt/new\"/>\n"
                        "        <ENTRY name=\"01.Keldra\" file=\"/opt/old\"/>\n"
                        "        <ENTRY name=\"02.Other\" file=\"/opt/b\"/>\n"
                        "    </EXE>\n"
                        "</DVN>\n"));
}

void TestRecentExecutables::readsEntriesInDocumentOrder()
{
    // The first DVN anywhere, its first EXE, every ENTRY below that at any depth.
    const RecentExecutableMap recent = parseRecentExecutables(R"(
        <OUTER>
          <DVN>
            <EXE>
              <ENTRY name="01.A" file="/x"/>
              <GROUP><ENTRY name="01.A" file="/x"/></GROUP>
              <ENTRY name="09.Gone" file="/y"/>
              <ENTRY file="/nameless"/>
            </EXE>
            <EXE><ENTRY name="01.A" file="/second-exe"/></EXE>
          </DVN>
          <DVN><EXE><ENTRY name="01.A" file="/second-dvn"/></EXE></DVN>
        </OUTER>)");

    QCOMPARE(recent, (RecentExecutableMap{
                         {"01.A", {"/x", "/x"}},
                         {"09.Gone", {"/y"}},
                         {"", {"/nameless"}},
                     }));
}

void TestRecentExecutables::damagedDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("bare ampersand keeps the entries before it")
        << QByteArray(
               R"(<DVN><EXE><ENTRY name="01.A" file="/a"/><ENTRY name="01.A" file="/b & c"/>)"
               R"(<ENTRY name="01.A" file="/d"/></EXE></DVN>)")
        << QStringList{"/a"};
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << QStringList();
    QTest::newRow("truncated keeps the entries before the fault")
        << QByteArray(R"(<DVN><EXE><ENTRY name="01.A" file="/a"/><ENTRY name="01.A" fi)")
        << QStringList{"/a"};
    QByteArray deep = R"(<DVN><EXE><ENTRY name="01.A" file="/a"/>)";
    for (int i = 0; i < 100000; ++i)
        deep += "<X>";
    deep += R"(<ENTRY name="01.A" file="/deep"/>)";
    QTest::newRow("deep nesting ends the reading") << deep << QStringList{"/a"};
}

void TestRecentExecutables::damagedDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, files);

    QString fault;
    QCOMPARE(parseRecentExecutables(document, &fault).value("01.A"), files);
    QVERIFY(!fault.isEmpty());
}

// The entries of "01.A" after the prolog, each line ended by end.
static QByteArray recentDocument(const QStringList &files, const char *end = "\n")
{
    QString text = "<DVN>" + QString(end) + "<EXE>" + end;
    for (const QString &file : files)
        text += "<ENTRY name=\"01.A\" file=\"" + file + "\"/>" + end;
    text += "</EXE>" + QString(end) + "</DVN>" + end;
    return text.toUtf8();
}

void TestRecentExecutables::encodings_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("whole");

    const QStringList muller{"C:/Programme/Müller/k.exe", "/opt/Æsir/bin"};
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"%1\"?>\n";
    const auto declared = [&](const char *encoding) {
        return QByteArray(declaration).replace("%1", encoding);
    };

    QTest::newRow("declared ISO-8859-1")
        << declared("ISO-8859-1") + inLatin1(recentDocument(muller)) << muller << true;
    QTest::newRow("declared ISO-8859-1 whose bytes are also UTF-8")
        << declared("ISO-8859-1") + recentDocument({"/opt/©"}) << QStringList{"/opt/Â©"} << true;
    QTest::newRow("declared windows-1252")
        << declared("windows-1252") + QByteArray("<DVN><EXE><ENTRY name=\"01.A\" file=\"/\x80\"/>"
                                                 "</EXE></DVN>")
        << QStringList{"/€"} << true;
    QTest::newRow("undeclared Latin-1, as the older writer left it")
        << inLatin1(recentDocument(muller)) << muller << true;
    QTest::newRow("undeclared, not UTF-8: windows-1252")
        << QByteArray("<DVN><EXE><ENTRY name=\"01.A\" file=\"/\x80\xe9\x81\"/></EXE></DVN>")
        << QStringList{"/€é\u0081"} << true;
    QTest::newRow("UTF-8 without byte-order mark") << recentDocument(muller) << muller << true;
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF" + recentDocument(muller) << muller << true;
    QTest::newRow("UTF-16 with byte-order mark and CRLF")
        << inUtf16(declared("UTF-16") + recentDocument(muller, "\r\n"), QSysInfo::LittleEndian)
        << muller << true;
    QTest::newRow("UTF-16 big-endian with byte-order mark")
        << inUtf16(recentDocument(muller), QSysInfo::BigEndian) << muller << true;
    QTest::newRow("declared UTF-16 but written in 8 bits")
        << declared("UTF-16") + recentDocument(muller) << muller << true;
    QTest::newRow("declared encoding unknown: as undeclared")
        << declared("x-no-such") + inLatin1(recentDocument(muller)) << muller << true;
    QTest::newRow("invalid byte after two good entries, declared UTF-8")
        << declared("UTF-8") +
               recentDocument({"/a", "/b", "/bad %1 byte", "/d"}).replace("%1", "\xff")
        << QStringList{"/a", "/b"} << false;
    QTest::newRow("invalid byte after two good entries, UTF-8 byte-order mark")
        << "\xEF\xBB\xBF" +
               recentDocument({"/a", "/b", "/bad %1 byte", "/d"}).replace("%1", "\xc3(")
        << QStringList{"/a", "/b"} << false;
}

void TestRecentExecutables::encodings()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, files);
    QFETCH(bool, whole);

    QString fault;
    QCOMPARE(parseRecentExecutables(document, &fault).value("01.A"), files);
    QCOMPARE(fault.isEmpty(), whole);
}

void TestRecentExecutables::roundTripKeepsUnusualPaths()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    RecentExecutableMap recent{
        {"01.Keldra",
         {"/opt/Kéldra Ω/bin/k", "C:\\Program Files\\k.exe", "/tab\tline\nfeed\rreturn", "/𝄞"}},
        {"02.名前", {"/tmp/a \"quoted\" & <angled> 'path'"}},
    };
    QVERIFY(writeRecentExecutables(path, recent).saved);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    RecentExecutableMap loaded = parseRecentExecutables(file.readAll());
    QCOMPARE(loaded, recent);

    loaded["01.Keldra"].prepend("/usr/local/bin/ñ");
#ifdef Q_OS_WIN
    // Windows replaces no file that is open elsewhere (tst_windows shows what a
    // save does then).
    file.close();
#endif
    QVERIFY(writeRecentExecutables(path, loaded).saved);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(parseRecentExecutables(file.readAll()), loaded);
}

void TestRecentExecutables::failedWriteLeavesTheOldFile()
{
#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    const RecentExecutableMap old{{"01.Keldra", {"/opt/k"}}};
    QVERIFY(writeRecentExecutables(path, old).saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    RecentExecutableMap large = old;
    for (int i = 0; i < 200; ++i)
        large["01.Keldra"].append(QString("/opt/tool-%1").arg(i));
    RecentExecutablesWrite written;
    {
        FileSizeLimit limit(1024);
        QVERIFY(limit.isActive());
        written = writeRecentExecutables(path, large);
    }

    QVERIFY(!written.saved);
    QVERIFY2(written.error.contains("too large"), qPrintable(written.error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Recent.xml"});
#else
    QSKIP("needs a file-size limit to make a write fail");
#endif
}

void TestRecentExecutables::pathsXmlCannotCarryAreLeftOut()
{
    // Written as they are, the writer drops the control character (another path)
    // and breaks every element after an unpaired surrogate.
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    const QString control = QString("/opt/a") + QChar(0x1) + "b";
    const QString surrogate = QString("/opt/c") + QChar(0xD800);
    const QString nonCharacter = QString("/opt/") + QChar(0xFFFF);
    const RecentExecutableMap recent{
        {"01.A", {"/opt/first", control, surrogate, "/opt/last"}},
        {"02.B", {nonCharacter, "/opt/b"}},
    };

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(R"(left out "/opt/aU\+0001b": XML cannot carry)"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(R"(left out "/opt/cU\+D800")"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(R"(left out "/opt/U\+FFFF")"));
    const RecentExecutablesWrite written = writeRecentExecutables(path, recent);

    QVERIFY(written.saved);
    QCOMPARE(written.leftOut, (QStringList{control, surrogate, nonCharacter}));
    QString fault;
    QCOMPARE(parseRecentExecutables(TestEnvironment::readFile(path), &fault),
             (RecentExecutableMap{{"01.A", {"/opt/first", "/opt/last"}}, {"02.B", {"/opt/b"}}}));
    QVERIFY(fault.isEmpty());
}

void TestRecentExecutables::loadingTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");

    // A missing file is created with the empty structure.
    RecentExecutablesFile store = loadRecentExecutablesFile(path);
    QVERIFY(store.recent.isEmpty());
    QVERIFY(store.fault.isEmpty());
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("<DVN>\n    <EXE/>\n</DVN>\n"));

    // Nothing to lose in a blank file.
    TestEnvironment::writeFile(path, " \r\n");
    QVERIFY(loadRecentExecutablesFile(path).fault.isEmpty());

    TestEnvironment::writeFile(
        path, "<DVN><EXE>\n<ENTRY name=\"01.A\" file=\"/a\"/>\n<ENTRY name=\"01.A\" file=\"&\"/>");
    store = loadRecentExecutablesFile(path);
    QCOMPARE(store.recent, (RecentExecutableMap{{"01.A", {"/a"}}}));
    QVERIFY2(store.fault.startsWith("line 3: "), qPrintable(store.fault));

    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    store = loadRecentExecutablesFile(path);
    QVERIFY(store.recent.isEmpty());
    QVERIFY(!store.fault.isEmpty());
}

void TestRecentExecutables::changes_data()
{
    QTest::addColumn<RecentExecutableMap>("recent");
    QTest::addColumn<RecentChange>("change");
    QTest::addColumn<RecentExecutableMap>("expected");

    const RecentExecutableMap two{{"01.A", {"/a", "/b", "/a"}}, {"02.B", {"/b"}}};
    QTest::newRow("add: in front")
        << two << RecentChange{RecentChange::Add, "02.B", "/new", 0}
        << RecentExecutableMap{{"01.A", {"/a", "/b", "/a"}}, {"02.B", {"/new", "/b"}}};
    QTest::newRow("add: a new label")
        << two << RecentChange{RecentChange::Add, "03.C", "/c", 0}
        << RecentExecutableMap{{"01.A", {"/a", "/b", "/a"}}, {"02.B", {"/b"}}, {"03.C", {"/c"}}};
    QTest::newRow("add: already listed, nothing moves")
        << two << RecentChange{RecentChange::Add, "01.A", "/b", 0} << two;
    QTest::newRow("remove: the second of equal paths")
        << two << RecentChange{RecentChange::Remove, "01.A", "/a", 1}
        << RecentExecutableMap{{"01.A", {"/a", "/b"}}, {"02.B", {"/b"}}};
    QTest::newRow("remove: fewer copies than meant, the last goes")
        << two << RecentChange{RecentChange::Remove, "01.A", "/b", 3}
        << RecentExecutableMap{{"01.A", {"/a", "/a"}}, {"02.B", {"/b"}}};
    QTest::newRow("remove: gone already (another instance)")
        << two << RecentChange{RecentChange::Remove, "02.B", "/x", 0} << two;
    QTest::newRow("remove: the last entry leaves an empty list")
        << two << RecentChange{RecentChange::Remove, "02.B", "/b", 0}
        << RecentExecutableMap{{"01.A", {"/a", "/b", "/a"}}, {"02.B", {}}};
}

void TestRecentExecutables::changes()
{
    QFETCH(RecentExecutableMap, recent);
    QFETCH(RecentChange, change);
    QFETCH(RecentExecutableMap, expected);

    QCOMPARE(applyRecentChange(recent, change), expected);
}

void TestRecentExecutables::removeShown_data()
{
    QTest::addColumn<RecentExecutableMap>("recent");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("position");
    QTest::addColumn<RecentExecutableMap>("expected");

    QTest::newRow("one label: by position, even among equal paths")
        << RecentExecutableMap{{"01.A", {"/a", "/b", "/a"}}} << QStringList{"/a", "/b", "/a"} << 2
        << RecentExecutableMap{{"01.A", {"/a", "/b"}}};
    QTest::newRow("last entry leaves an empty list under the label")
        << RecentExecutableMap{{"01.A", {"/a"}}} << QStringList{"/a"} << 0
        << RecentExecutableMap{{"01.A", {}}};
    // A renamed profile's row, without a label of its own yet, shows the labels of
    // its number.
    QTest::newRow("row shared by older labels: from the one it came from")
        << RecentExecutableMap{{"01.Old", {"/old"}}, {"01.Zed", {"/z"}}}
        << QStringList{"/z", "/old"} << 1
        << RecentExecutableMap{{"01.Old", {}}, {"01.Zed", {"/z"}}};
    QTest::newRow("row shared: the entry at the position")
        << RecentExecutableMap{{"01.Old", {"/same", "/x"}}, {"01.Zed", {"/same"}}}
        << QStringList{"/same", "/same", "/x"} << 1
        << RecentExecutableMap{{"01.Old", {"/x"}}, {"01.Zed", {"/same"}}};
    QTest::newRow("a box that differs: by text, the current label's copy")
        << RecentExecutableMap{{"01.A", {"/same"}}} << QStringList{"/x", "/same"} << 1
        << RecentExecutableMap{{"01.A", {}}};
    QTest::newRow("the Browse item shown, past the executables: nothing to remove")
        << RecentExecutableMap{{"01.A", {"/a"}}} << QStringList{"/a"} << 1
        << RecentExecutableMap{{"01.A", {"/a"}}};
    QTest::newRow("other rows are never touched")
        << RecentExecutableMap{{"01.A", {"/a", "/b"}}, {"02.B", {"/shown"}}}
        << QStringList{"/shown"} << 0
        << RecentExecutableMap{{"01.A", {"/a", "/b"}}, {"02.B", {"/shown"}}};
}

void TestRecentExecutables::removeShown()
{
    QFETCH(RecentExecutableMap, recent);
    QFETCH(QStringList, shown);
    QFETCH(int, position);
    QFETCH(RecentExecutableMap, expected);

    const std::optional<RecentChange> change =
        removalOfShown(recent, "01.A", 0, {"A", "B"}, shown, position);
    QCOMPARE(change.has_value(), recent != expected);
    if (change)
        QCOMPARE(applyRecentChange(recent, *change), expected);
}

void TestRecentExecutables::twoInstancesOnOneFile()
{
    // Each instance read the file at its start; each change goes to the file as
    // it is now, so neither writes back what it read over the other's changes.
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    TestEnvironment::writeFile(
        path, serializeRecentExecutables({{"01.K", {"/opt/old"}}, {"02.V", {"/opt/v"}}}));
    RecentExecutablesStore first(path);
    RecentExecutablesStore second(path);
    QCOMPARE(first.load().recent.value("01.K"), QStringList{"/opt/old"});
    QCOMPARE(second.load().recent.value("01.K"), QStringList{"/opt/old"});

    RecentExecutablesUpdate update = first.apply({RecentChange::Add, "01.K", "/opt/a", 0});
    QVERIFY2(update.saved, qPrintable(update.error));
    update = second.apply({RecentChange::Add, "01.K", "/opt/b", 0});
    QVERIFY2(update.saved, qPrintable(update.error));
    // The caller's map follows the file: both additions are there.
    QCOMPARE(update.recent.value("01.K"), QStringList({"/opt/b", "/opt/a", "/opt/old"}));

    update = first.apply({RecentChange::Remove, "02.V", "/opt/v", 0});
    QVERIFY(update.saved);
    update = second.apply({RecentChange::Add, "01.K", "/opt/c", 0});
    QVERIFY(update.saved);
    // A label without entries has none in the file either.
    const RecentExecutableMap expected{{"01.K", {"/opt/c", "/opt/b", "/opt/a", "/opt/old"}}};
    QCOMPARE(update.recent, expected);
    QCOMPARE(parseRecentExecutables(TestEnvironment::readFile(path)), expected);
    // Nothing is left beside the file: no lock, no backup of a sound file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Recent.xml"});
}

void TestRecentExecutables::damagedFileIsKeptNeverReplacingABackup()
{
    // Two instances start on a damaged file, beside an older backup.
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    const QByteArray damaged = R"(<DVN><EXE><ENTRY name="01.A" file="/a"/><ENTRY name="01.A" fi)";
    TestEnvironment::writeFile(path, damaged);
    TestEnvironment::writeFile(path + ".bak", "an older backup");
    RecentExecutablesStore first(path);
    RecentExecutablesStore second(path);
    QVERIFY(!first.load().fault.isEmpty());
    QVERIFY(!second.load().fault.isEmpty());
    QCOMPARE(first.nextBackupPath(), path + ".bak.1");

    RecentExecutablesUpdate update = first.apply({RecentChange::Add, "01.A", "/new", 0});
    QVERIFY2(update.saved, qPrintable(update.error));
    QCOMPARE(update.keptAs, QStringList{path + ".bak.1"});
    // The second instance read the same damaged bytes: they are kept already.
    update = second.apply({RecentChange::Add, "01.A", "/other", 0});
    QVERIFY2(update.saved, qPrintable(update.error));
    QVERIFY(update.keptAs.isEmpty());
    update = first.apply({RecentChange::Remove, "01.A", "/a", 0});
    QVERIFY(update.saved);

    QCOMPARE(TestEnvironment::readFile(path + ".bak"), QByteArray("an older backup"));
    QCOMPARE(TestEnvironment::readFile(path + ".bak.1"), damaged);
    QCOMPARE(parseRecentExecutables(TestEnvironment::readFile(path)),
             (RecentExecutableMap{{"01.A", {"/other", "/new"}}}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList({"Recent.xml", "Recent.xml.bak", "Recent.xml.bak.1"}));

    // A file damaged since (a hand edit) is kept too, under the next number.
    const QByteArray edited = TestEnvironment::readFile(path) + "<oops";
    TestEnvironment::writeFile(path, edited);
    update = second.apply({RecentChange::Add, "01.A", "/third", 0});
    QVERIFY(update.saved);
    QCOMPARE(update.keptAs, QStringList{path + ".bak.2"});
    QCOMPARE(TestEnvironment::readFile(path + ".bak.2"), edited);
}

void TestRecentExecutables::pipesAreNeverOpened()
{
#ifndef Q_OS_UNIX
    QSKIP("Pipes in the file system are a Unix matter");
#else
    // Opening one would wait for a writer that never comes, holding the lock.
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    RecentExecutablesStore store(path);
    QCOMPARE(store.load().fault, QString("It is not a regular file."));

    // A backup that is a pipe is passed over as a backup of other bytes.
    QVERIFY(QFile::remove(path));
    const QByteArray damaged = R"(<DVN><EXE><ENTRY name="01.A" fi)";
    TestEnvironment::writeFile(path, damaged);
    QCOMPARE(::mkfifo(QFile::encodeName(path + ".bak").constData(), 0600), 0);
    QVERIFY(!store.load().fault.isEmpty());
    const RecentExecutablesUpdate update = store.apply({RecentChange::Add, "01.A", "/new", 0});
    QVERIFY2(update.saved, qPrintable(update.error));
    QCOMPARE(update.keptAs, QStringList{path + ".bak.1"});
    QCOMPARE(TestEnvironment::readFile(path + ".bak.1"), damaged);
#endif
}

void TestRecentExecutables::aBackupThatCannotBeMadeStopsTheSave()
{
#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    QByteArray damaged = "<DVN><EXE>";
    for (int i = 0; i < 100; ++i)
        damaged += "<ENTRY name=\"01.A\" file=\"/opt/tool-" + QByteArray::number(i) + "\"/>";
    damaged += "<ENTRY name=\"01.A\" fi";
    TestEnvironment::writeFile(path, damaged);
    RecentExecutablesStore store(path);
    QVERIFY(!store.load().fault.isEmpty());

    RecentExecutablesUpdate update;
    {
        FileSizeLimit limit(1024);
        QVERIFY(limit.isActive());
        update = store.apply({RecentChange::Add, "01.A", "/new", 0});
    }
    QVERIFY(!update.saved);
    QVERIFY2(update.error.contains("Recent.xml.bak: File too large"), qPrintable(update.error));
    QCOMPARE(TestEnvironment::readFile(path), damaged);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Recent.xml"});

    // Once it can be made, the next change keeps it.
    update = store.apply({RecentChange::Add, "01.A", "/new", 0});
    QVERIFY2(update.saved, qPrintable(update.error));
    QCOMPARE(TestEnvironment::readFile(path + ".bak"), damaged);
#else
    QSKIP("needs a file-size limit to make a write fail");
#endif
}

void TestRecentExecutables::aLockHeldElsewhereIsNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Recent.xml");
    RecentExecutablesStore store(path);
    store.load();
    const QByteArray before = TestEnvironment::readFile(path);
    QLockFile other(store.lockPath());
    QVERIFY(other.tryLock(0));

    store.setLockTimeout(100);
    const RecentExecutablesUpdate update = store.apply({RecentChange::Add, "01.A", "/new", 0});
    QVERIFY(!update.saved);
    QVERIFY2(update.error.contains(QDir::toNativeSeparators(path + ".lock")),
             qPrintable(update.error));
    QCOMPARE(TestEnvironment::readFile(path), before);

    other.unlock();
    QVERIFY(store.apply({RecentChange::Add, "01.A", "/new", 0}).saved);

    // What no instance can hold is told at once, for what it is.
    QVERIFY(QDir().mkpath(store.lockPath()));
    QVERIFY2(
        store.apply({RecentChange::Add, "01.A", "/b", 0}).error.endsWith("is a folder; remove it"),
        qPrintable(store.apply({RecentChange::Add, "01.A", "/b", 0}).error));
#ifndef Q_OS_WIN
    QVERIFY(QDir().rmdir(store.lockPath()));
    QVERIFY(QFile::link(dir.filePath("nothing"), store.lockPath()));
    const QString error = store.apply({RecentChange::Add, "01.A", "/b", 0}).error;
    QVERIFY2(error.contains("is a symbolic link (to " + dir.filePath("nothing") + ")"),
             qPrintable(error));
#endif
}

void TestRecentExecutables::whatTheUserIsToldOfADamagedFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("shown");
    // Whether the reason closes with a full stop or not, the sentence has one.
    QTest::newRow("the reader's words") << "line 3: Premature end of document."
                                        << "line 3: Premature end of document";
    QTest::newRow("ours") << "It is not a regular file."
                          << "It is not a regular file";
    QTest::newRow("the system's") << "Permission denied"
                                  << "Permission denied";
    QTest::newRow("an ellipsis stays") << "stopped at ..."
                                       << "stopped at ...";
}

void TestRecentExecutables::whatTheUserIsToldOfADamagedFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, shown);
    const QString path = recentExecutablesPath("/home/jo/.dvn/");
    QCOMPARE(path, QString("/home/jo/.dvn/Recent.xml"));
    QCOMPARE(damagedRecentReport("/home/jo/.dvn//Recent.xml", fault, path + ".bak.1"),
             QDir::toNativeSeparators("/home/jo/.dvn/Recent.xml") + " could not be read in full (" +
                 shown +
                 ").\n\nThe "
                 "executables read before that point are listed. Before the list is saved "
                 "again, the file will be kept as " +
                 QDir::toNativeSeparators("/home/jo/.dvn/Recent.xml.bak.1") + ".");
}

QTEST_GUILESS_MAIN(TestRecentExecutables)
#include "tst_recentexecutables.moc"
