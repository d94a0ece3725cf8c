#include "intake/FolderWalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool claimsData(const QString &name)
{
    return name.endsWith(".dat");
}

// Builds a tree from lines such as "d r/sub", "f r/sub/a.dat", "l r/up .." (a
// symbolic link and its target as written), "p r/pipe" (a named pipe) and
// "x r/sub" (take away every permission of it). False when one cannot be made.
bool makeTree(const QString &root, const QStringList &lines)
{
    for (const QString &line : lines) {
        const QStringList parts = line.split(' ');
        const QString path = root + '/' + parts.at(1);
        const char kind = parts.at(0).at(0).toLatin1();
        bool made = false;
        if (kind == 'd') {
            made = QDir().mkpath(path);
        } else if (kind == 'f') {
            QFile file(path);
            made = file.open(QIODevice::WriteOnly);
#ifdef Q_OS_UNIX
        } else if (kind == 'l') {
            made = ::symlink(QFile::encodeName(parts.at(2)).constData(),
                             QFile::encodeName(path).constData()) == 0;
        } else if (kind == 'p') {
            made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        } else if (kind == 'x') {
            made = ::chmod(QFile::encodeName(path).constData(), 0) == 0;
#endif
        }
        if (!made) {
            qWarning() << "cannot make" << line;
            return false;
        }
    }
    return true;
}

// Gives the folders that makeTree() locked their permissions back, so that the
// tree can be removed.
void unlockTree(const QString &root, const QStringList &lines)
{
#ifdef Q_OS_UNIX
    for (const QString &line : lines) {
        if (line.startsWith("x "))
            ::chmod(QFile::encodeName(root + '/' + line.mid(2)).constData(), 0700);
    }
#else
    Q_UNUSED(root);
    Q_UNUSED(lines);
#endif
}

QString relative(const QString &root, const QString &path)
{
    return path == root ? QStringLiteral(".") : path.mid(root.size() + 1);
}

QString reasonName(PassedOver::Reason reason)
{
    switch (reason) {
    case PassedOver::NoFolder:
        return "no folder";
    case PassedOver::Unreadable:
        return "unreadable";
    case PassedOver::Loop:
        return "loop";
    case PassedOver::WalkedBefore:
        return "walked before";
    case PassedOver::BrokenLink:
        return "broken link";
    case PassedOver::NotAFile:
        return "not a file";
    case PassedOver::Limit:
        return "limit";
    case PassedOver::Undecodable:
        return "undecodable";
    }
    return QString();
}

} // namespace

class TestFolderWalk : public QObject
{
    Q_OBJECT

private slots:
    void walk_data();
    void walk();
    void limitStopsTheWalk_data();
    void limitStopsTheWalk();
    void textsNameWhatWasPassedOver();
    void namesThatAreNoTextAreNamed();
};

void TestFolderWalk::walk_data()
{
    QTest::addColumn<QString>(
        "needs"); // "links", "pipes" or "no root": rows some systems cannot run
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("claimed");
    QTest::addColumn<int>("unclaimed");
    QTest::addColumn<QStringList>("passedOver");

    QTest::newRow("natural order, folder by folder")
        << QString()
        << QStringList{"d r/sub/deeper", "d r/sub2",      "f r/b10.dat",    "f r/b9.dat",
                       "f r/a.txt",      "f r/sub/z.dat", "f r/sub/c1.dat", "f r/sub/deeper/x.dat",
                       "f r/sub2/c.dat", "f r/sub2/d.DAT"}
        << QStringList{"r/b9.dat",    "r/b10.dat",          "r/sub/c1.dat",
                       "r/sub/z.dat", "r/sub/deeper/x.dat", "r/sub2/c.dat"}
        << 2 << QStringList();
    QTest::newRow("hidden entries left out")
        << QString() << QStringList{"d r/.git", "f r/.git/x.dat", "f r/.h.dat", "f r/v.dat"}
        << QStringList{"r/v.dat"} << 0 << QStringList();
    QTest::newRow("empty folder") << QString() << QStringList{"d r"} << QStringList() << 0
                                  << QStringList();
    QTest::newRow("no such folder")
        << QString() << QStringList{"f s.dat"} << QStringList() << 0 << QStringList{"no folder r"};
    QTest::newRow("a file, not a folder")
        << QString() << QStringList{"f r"} << QStringList() << 0 << QStringList{"no folder r"};

    QTest::newRow("link loop") << "links"
                               << QStringList{"d r/sub", "f r/sub/a.dat", "l r/sub/up ..",
                                              "l r/self ."}
                               << QStringList{"r/sub/a.dat"} << 0
                               << QStringList{"loop r/self -> r", "loop r/sub/up -> r"};
    // The real folder is walked under its own name, though the link sorts first.
    QTest::newRow("link to a folder walked already")
        << "links" << QStringList{"d r/real", "f r/real/a.dat", "l r/alias real"}
        << QStringList{"r/real/a.dat"} << 0 << QStringList{"walked before r/alias -> r/real"};
    QTest::newRow("link to a folder outside")
        << "links" << QStringList{"d out", "f out/o.dat", "d r", "l r/lnk ../out"}
        << QStringList{"r/lnk/o.dat"} << 0 << QStringList();
    QTest::newRow("links to files")
        << "links"
        << QStringList{"d r/sub", "f r/sub/c1.dat", "l r/f.dat sub/c1.dat", "l r/g.txt sub/c1.dat"}
        << QStringList{"r/f.dat", "r/sub/c1.dat"} << 1 << QStringList();
    QTest::newRow("dangling link") << "links" << QStringList{"d r", "l r/dead.dat nowhere"}
                                   << QStringList() << 0 << QStringList{"broken link r/dead.dat"};
    QTest::newRow("named pipe") << "pipes" << QStringList{"d r", "p r/pipe.dat"} << QStringList()
                                << 0 << QStringList{"not a file r/pipe.dat"};
    QTest::newRow("unreadable folder")
        << "no root" << QStringList{"d r/locked", "f r/locked/x.dat", "f r/a.dat", "x r/locked"}
        << QStringList{"r/a.dat"} << 0 << QStringList{"unreadable r/locked"};
    QTest::newRow("unreadable folder to walk")
        << "no root" << QStringList{"d r", "f r/a.dat", "x r"} << QStringList() << 0
        << QStringList{"unreadable r"};
}

void TestFolderWalk::walk()
{
    QFETCH(QString, needs);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, claimed);
    QFETCH(int, unclaimed);
    QFETCH(QStringList, passedOver);

#ifdef Q_OS_UNIX
    if (needs == "no root" && ::geteuid() == 0) {
        // Root reads every folder: the row runs again in a child as a user who
        // does not.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty() || !::getpwnam("nobody") || !::getgrnam("nogroup"))
            QSKIP("root reads every folder, and no other user is at hand");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", "/tmp");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(setpriv, {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                              QCoreApplication::applicationFilePath(),
                              QString("walk:") + QTest::currentDataTag()});
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        const QByteArray output = child.readAll();
        if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
            output.contains(" passed, 0 failed, 0 skipped"))
            return;
        if (output.contains("setpriv:"))
            QSKIP(qPrintable("root reads every folder, and no other user could run it: " +
                             QString::fromLocal8Bit(output.trimmed())));
        QFAIL(output.constData());
    }
#else
    if (!needs.isEmpty())
        QSKIP("needs symbolic links, named pipes or permissions");
#endif

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString root = temporary.path();
    const auto unlock = qScopeGuard([&] { unlockTree(root, tree); });
    QVERIFY(makeTree(root, tree));

    const FolderWalk walk = walkFolder(root + "/r", claimsData);
    QStringList gotClaimed;
    for (const QString &path : walk.claimed)
        gotClaimed.append(relative(root, path));
    QStringList gotPassedOver;
    for (const PassedOver &item : walk.passedOver) {
        QString line = reasonName(item.reason) + ' ' + relative(root, item.path);
        if (!item.other.isEmpty())
            line += " -> " + relative(root, item.other);
        gotPassedOver.append(line);
    }
    QCOMPARE(gotClaimed, claimed);
    QCOMPARE(walk.unclaimed, unclaimed);
    QCOMPARE(gotPassedOver, passedOver);
    QVERIFY(!walk.stopped);
}

void TestFolderWalk::limitStopsTheWalk_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("filesSeen");

    // A folder holding a folder of five files: six entries.
    QTest::newRow("below") << 3 << true << 2;
    QTest::newRow("one short") << 5 << true << 4;
    QTest::newRow("exactly") << 6 << false << 5;
    QTest::newRow("above") << 100 << false << 5;
}

void TestFolderWalk::limitStopsTheWalk()
{
    QFETCH(int, limit);
    QFETCH(bool, stopped);
    QFETCH(int, filesSeen);

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString root = temporary.path();
    QVERIFY(
        makeTree(root, {"d a", "f a/1.dat", "f a/2.dat", "f a/3.dat", "f a/4.txt", "f a/5.txt"}));

    const FolderWalk walk = walkFolder(root, claimsData, limit);
    QCOMPARE(walk.stopped, stopped);
    // Which files of the folder come first depends on the system.
    QCOMPARE(int(walk.claimed.size()) + walk.unclaimed, filesSeen);
    QCOMPARE(walk.passedOver.isEmpty(), !stopped);
    if (stopped) {
        QCOMPARE(walk.passedOver.last().reason, PassedOver::Limit);
        QCOMPARE(walk.passedOver.last().path, root);
    }
}

void TestFolderWalk::textsNameWhatWasPassedOver()
{
    QCOMPARE(passedOverText({PassedOver::Loop, "/d/r/up", "/d/r"}),
             "/d/r/up: a link back to /d/r, not followed");
    QCOMPARE(passedOverText({PassedOver::Limit, "/d", "1000000"}),
             "/d: stopped after 1000000 files and folders; the rest was not read");
}

// Names whose bytes the file-name encoding cannot carry, which Qt's listing
// leaves out: a file and a folder (with what is in it) are named, with their
// bytes shown as \xFF, instead of missing without a word.
void TestFolderWalk::namesThatAreNoTextAreNamed()
{
#ifdef Q_OS_WIN
    QSKIP("names are UTF-16 here, and always text");
#else
    QTemporaryDir temporary;
    const QByteArray root = QFile::encodeName(temporary.path());
    QVERIFY(makeTree(temporary.path(), {"d r", "f r/a.dat"}));
    const QList<QByteArray> files{"/r/bad\xFF.dat", "/r/.hidden\xFF.dat", "/r/sub\xFE/x.dat"};
    // Qt cannot remove what it cannot name.
    const auto remove = qScopeGuard([&] {
        for (const QByteArray &name : files)
            ::unlink((root + name).constData());
        ::rmdir((root + "/r/sub\xFE").constData());
    });
    QCOMPARE(::mkdir((root + "/r/sub\xFE").constData(), 0700), 0);
    for (const QByteArray &name : files)
        QCOMPARE(::close(::open((root + name).constData(), O_CREAT | O_WRONLY, 0600)), 0);
    if (QFile::encodeName(QFile::decodeName("bad\xFF")) == "bad\xFF")
        QSKIP("every byte is text in this system's encoding of file names");

    const FolderWalk walk = walkFolder(temporary.path() + "/r", claimsData);
    const QString r = temporary.path() + "/r/";
    QCOMPARE(walk.claimed, QStringList{r + "a.dat"});
    QStringList texts;
    for (const PassedOver &item : walk.passedOver)
        texts.append(passedOverText(item));
    QCOMPARE(texts, (QStringList{r + "bad\\xFF.dat: the name is not valid in the system's "
                                     "encoding of file names, so the program would get another "
                                     "name",
                                 r + "sub\\xFE: a folder whose name is not valid in the system's "
                                     "encoding of file names; nothing in it was added"}));
#endif
}

QTEST_GUILESS_MAIN(TestFolderWalk)
#include "tst_folderwalk.moc"
