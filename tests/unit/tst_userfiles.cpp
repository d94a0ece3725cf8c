#include "handoff/SessionFile.h"
#include "recent/RecentExecutables.h"
#include "recent/WindowState.h"
#include "system/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

// Every file the tool writes in the per-user folder, with something else in its
// place: nothing is written through it, nothing waits on it, and it stays as it
// was.
class TestUserFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingWrittenInTheirPlace_data();
    void nothingWrittenInTheirPlace();
    void regularFilesAreWritten();
};

namespace {
const QByteArray outsideText = "outside\n";

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An hour ago, so that clearing takes the lock to remove it.
void makeOld(const QString &path)
{
#ifndef Q_OS_WIN
    const time_t old = time(nullptr) - 3600;
    const timespec times[2] = {{old, 0}, {old, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
#else
    Q_UNUSED(path);
#endif
}

// Writes the file named (as the tool names it in the per-user folder sessionDir)
// the way the tool writes it; returns what the user was told, or, for names the
// tool passes over, where it wrote instead.
QString writeAsTheToolDoes(const QString &name, const QString &sessionDir)
{
    const QString recent = recentExecutablesPath(sessionDir);
    if (name.startsWith("Dropvane.ini")) {
        WindowStateStore store(WindowStateStore::pathIn(sessionDir), "/a/Setting.xml");
        // Read first, as the window does; neither read waits.
        store.read(nullptr);
        store.grouping();
        const QString first = store.rememberGeometry(QRect(10, 20, 300, 200));
        // Told once a run.
        return store.rememberGrouping(true).isEmpty() ? first : QString("told twice");
    }
    if (name.startsWith("Recent.xml.bak")) {
        // A damaged store is kept aside before it is saved over.
        write(recent, "<DVN><EXE><ENTRY name=\"01.A\" file=\"/a\"/>");
        RecentExecutablesStore store(recent);
        store.load();
        const RecentExecutablesUpdate update = store.apply({RecentChange::Add, "01.A", "/b", 0});
        return update.saved ? "kept as " + QFileInfo(update.keptAs.value(0)).fileName()
                            : update.error;
    }
    if (name.startsWith("Recent.xml")) {
        RecentExecutablesStore store(recent);
        store.setLockTimeout(200);
        store.load();
        return store.apply({RecentChange::Add, "01.A", "/b", 0}).error;
    }
    if (name == "tmpSesFile.lock") {
        const QString old = SessionFile::path(sessionDir, 5, "txt");
        write(old, "old\n");
        makeOld(old);
        return SessionFile::clearOld(sessionDir, "txt");
    }
    const SessionFile::Result result = SessionFile::write(sessionDir, "txt", "line\n");
    return result.status == SessionFile::Result::Written
               ? "wrote " + QFileInfo(result.path).fileName()
               : result.error;
}
} // namespace

void TestUserFiles::init()
{
#ifndef Q_OS_WIN
    // A write that waits on a FIFO fails the test instead of hanging it.
    alarm(20);
#endif
}

void TestUserFiles::cleanup()
{
#ifndef Q_OS_WIN
    alarm(0);
#endif
}

void TestUserFiles::nothingWrittenInTheirPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told"); // what the user is told, or where the tool wrote

    struct Name
    {
        const char *name;
        const char *told;
    };
    const Name names[] = {
        {"Dropvane.ini", "the window's state is not remembered this time: /"},
        {"Dropvane.ini.lock", "the window's state is not remembered this time: the lock file "},
        {"Recent.xml", ""},
        {"Recent.xml.lock", "the lock file "},
        {"Recent.xml.bak", "kept as Recent.xml.bak.1"},
        {"tmpSesFile.lock", "the lock file "},
        {"tmpSesFile0000.txt", "wrote tmpSesFile0001.txt"},
    };
    for (const Name &name : names) {
        for (const char *kind : {"link to a file", "link to a device", "FIFO", "folder"}) {
            QTest::addRow("%s, %s", name.name, kind)
                << QString(name.name) << QString(kind) << QString(name.told);
        }
    }
}

void TestUserFiles::nothingWrittenInTheirPlace()
{
#ifdef Q_OS_WIN
    QSKIP("links, FIFOs and devices are made with POSIX calls here");
#else
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, told);

    QTemporaryDir root;
    const QString sessionDir = root.filePath("home/.dvn") + "/";
    const QString outside = root.filePath("outside");
    QVERIFY(QDir().mkpath(sessionDir) && QDir().mkpath(outside));
    const QString path = sessionDir + name;
    const QByteArray entry = QFile::encodeName(path);
    QString target;
    if (kind == "link to a file") {
        target = outside + "/file";
        QVERIFY(write(target, outsideText));
    } else if (kind == "link to a device") {
        // The same kind of node as /dev/null, made here so that nothing the
        // system relies on is at stake.
        target = outside + "/null";
        if (mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable("no device node can be made here: " + qt_error_string(errno)));
    } else if (kind == "FIFO") {
        QCOMPARE(mkfifo(entry.constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    if (!target.isEmpty())
        QCOMPARE(symlink(QFile::encodeName(target).constData(), entry.constData()), 0);
    struct stat before;
    QCOMPARE(lstat(entry.constData(), &before), 0);

    const QString said = writeAsTheToolDoes(name, sessionDir);
    if (told.isEmpty()) {
        QVERIFY2(said.startsWith("It is "), qPrintable(said));
    } else {
        QVERIFY2(said.startsWith(told), qPrintable(said));
    }
    QVERIFY(!said.contains('\n'));

    // The entry, and what a link points to, as they were; no temporary beside the
    // target.
    struct stat after;
    QCOMPARE(lstat(entry.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    if (kind == "link to a file")
        QCOMPARE(bytesOf(target), outsideText);
    if (kind == "link to a device") {
        struct stat device;
        QCOMPARE(lstat(QFile::encodeName(target).constData(), &device), 0);
        QVERIFY(S_ISCHR(device.st_mode));
    }
    QCOMPARE(QDir(outside)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             target.isEmpty() ? 0 : 1);
    if (kind == "folder")
        QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
#endif
}

// The same writes with nothing in the way store what they should, and leave no
// temporary behind.
void TestUserFiles::regularFilesAreWritten()
{
    QTemporaryDir root;
    const QString sessionDir = root.filePath(".dvn") + "/";
    QVERIFY(QDir().mkpath(sessionDir));
    // A damaged state file remembered nothing: it is written anew.
    QVERIFY(write(WindowStateStore::pathIn(sessionDir), "[broken\ngeometry=@Rect(\n"));
    QCOMPARE(writeAsTheToolDoes("Dropvane.ini", sessionDir), QString());
    WindowStateStore store(WindowStateStore::pathIn(sessionDir), "/a/Setting.xml");
    QString problem;
    QCOMPARE(store.read(&problem).geometry, QRect(10, 20, 300, 200));
    QVERIFY(store.read(&problem).grouping);
    QVERIFY(problem.isEmpty());
    QCOMPARE(writeAsTheToolDoes("Recent.xml", sessionDir), QString());
    QCOMPARE(RecentExecutablesStore(recentExecutablesPath(sessionDir)).load().recent.value("01.A"),
             QStringList{"/b"});
    QCOMPARE(writeAsTheToolDoes("tmpSesFile0000.txt", sessionDir),
             QString("wrote tmpSesFile0000.txt"));
    QCOMPARE(QDir(sessionDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Dropvane.ini", "Recent.xml", "tmpSesFile0000.txt"}));
}

QTEST_GUILESS_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
