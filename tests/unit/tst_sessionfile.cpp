#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "handoff/SessionFile.h"
#include "system/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
// Any directory entry, a dangling link included.
bool hasEntry(const QString &path)
{
    // exists() follows a link and is false when the target is missing, so the link itself has to
    // be asked about too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Later than now by minutes, as a second OK would be.
QDateTime minutesFromNow(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(60 * minutes);
}

// Earlier than now by minutes, as an earlier OK's file is.
QDateTime minutesAgo(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes);
}

// Sets when the entry itself was last modified, a link's own time for a link.
bool setEntryTime(const QString &path, const QDateTime &time)
{
#ifdef Q_OS_WIN
    // Folders and links too, which QFile cannot open.
    const HANDLE handle = CreateFileW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
        FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // Windows counts in 100 ns steps since 1601.
    const quint64 ticks = quint64(time.toMSecsSinceEpoch() + 11644473600000LL) * 10000;
    // FILETIME takes the 64-bit count as two halves, the low 32 bits first.
    const FILETIME written{DWORD(ticks), DWORD(ticks >> 32)};
    // The null pointers leave the creation and access times as they are.
    const bool set = SetFileTime(handle, nullptr, nullptr, &written);
    CloseHandle(handle);
    return set;
#else
    // The first entry is the access time and the second the modification time; both are set to
    // whole seconds, which is enough for ages counted in minutes.
    const timespec times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    // Without AT_SYMLINK_NOFOLLOW the time would land on the link's target, and a dangling link
    // would fail.
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
#endif
}

#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
// The signal a user sends while the write is under way.
int signalWhileWriting = 0;
// Stands in as the handler for SIGXFSZ and passes on the signal the test row asks for. A handler
// is given just the signal's number, so the choice has to come from the global above.
extern "C" void sendSignal(int)
{
    raise(signalWhileWriting);
}
#endif
} // namespace

class TestSessionFile : public QObject
{
    Q_OBJECT

private slots:
    void names();
    void extensionsThatWouldLeaveTheFolder_data();
    void extensionsThatWouldLeaveTheFolder();
    void contentIsOneLinePerCommand();
    void linesThatCannotBeCarried_data();
    void linesThatCannotBeCarried();
    void clearingAndTheNextName_data();
    void clearingAndTheNextName();
    void oneListingAnswersAsLookUpsOfEachName();
    void nothingOldTakesNoLock();
    void aLockNoneCanHoldIsTold_data();
    void aLockNoneCanHoldIsTold();
    void agesGoByTheFolderClock_data();
    void agesGoByTheFolderClock();
    void whatChangedSinceTheListing();
    void aNameStillHeldMovesToTheNext();
    void anExistingFileIsNeverOverwritten();
    void allNamesTaken();
    void aFolderThatCannotTakeTheFile();
    void aFailedWriteSaysWhy();
    void aWriteEndedPartWayLeavesNoSessionFile_data();
    void aWriteEndedPartWayLeavesNoSessionFile();
};

// The text in the system's 8-bit encoding, asked of the system rather than of
// Qt; null when the encoding lacks one of its characters.
static QByteArray systemBytes(const QString &text)
{
#ifdef Q_OS_WIN
    // With UTF-8 as the code page, the conversion below would fail, as it accepts neither this
    // flag nor the report of substitutions. Empty text is kept out as well, since a length of 0 is
    // an error there; it ends up as an empty array that is not null.
    if (GetACP() != CP_UTF8 && !text.isEmpty()) {
        const auto wide = reinterpret_cast<const wchar_t *>(text.utf16());
        BOOL substituted = FALSE;
        // The first call measures and the second fills. Passing the length keeps a terminating
        // zero out of the result, and the flag stops a character from being quietly replaced by a
        // similar one, such as "ā" by "a".
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()),
                                             nullptr, 0, nullptr, &substituted);
        QByteArray bytes(size, Qt::Uninitialized);
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), bytes.data(),
                            size, nullptr, &substituted);
        // Callers tell failure from empty text by isNull(), so this must be a null array.
        return substituted ? QByteArray() : bytes;
    }
#endif
    // UTF-8: Qt's choice on Unix, and an option on Windows.
    return text.toUtf8();
}

void TestSessionFile::names()
{
    // The number is padded to four digits, and a separator is added when the folder comes without
    // one.
    QCOMPARE(SessionFile::path("/home/jo/.dvn/", 0, "txt"),
             QString("/home/jo/.dvn/tmpSesFile0000.txt"));
    QCOMPARE(SessionFile::path("/home/jo/.dvn", 999, "scr"),
             QString("/home/jo/.dvn/tmpSesFile0999.scr"));
    // An empty extension keeps the dot, so the name still differs from those of other extensions.
    QCOMPARE(SessionFile::path("/home/jo/.dvn/", 12, ""), QString("/home/jo/.dvn/tmpSesFile0012."));
    // Repeated slashes at the end shrink to one, but the ".." inside the folder's path is left as
    // given.
    QCOMPARE(SessionFile::path("/home/jo/../jo/.dvn//", 1, "tar.gz"),
             QString("/home/jo/../jo/.dvn/tmpSesFile0001.tar.gz"));
}

void TestSessionFile::extensionsThatWouldLeaveTheFolder_data()
{
    QTest::addColumn<QString>("fileExt");
    QTest::addColumn<bool>("refused");

    QTest::newRow("plain") << "txt" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dots between") << "tar.gz" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("ſcr") << false;
    // After the number this gives .dvn/tmpSesFile0000.x/../../important.txt, which resolves to
    // important.txt beside .dvn, the very file the test watches.
    QTest::newRow("climbing out") << "x/../../important.txt" << true;
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("backslash") << "a\\..\\b" << true;
    QTest::newRow("two dots alone") << ".." << true;
    QTest::newRow("two dots at the end") << "txt.." << true;
    QTest::newRow("line feed") << "t\nxt" << true;
    QTest::newRow("tab") << "t\tx" << true;
    QTest::newRow("delete") << "t\x7f" << true;
    // The character is added as a QChar because a lone 0x85 byte in the literal would not be valid
    // UTF-8.
    QTest::newRow("C1 control") << QString("t") + QChar(0x85) << true;
}

// Runs the check, the clearing and the write for accepted and refused extensions alike, then looks
// at the parent folder, where an extension that climbs out would leave its mark.
void TestSessionFile::extensionsThatWouldLeaveTheFolder()
{
    QFETCH(QString, fileExt);
    QFETCH(bool, refused);

    // The per-user folder is home/.dvn; a file beside it must never be touched.
    QTemporaryDir root;
    const QString home = root.filePath("home");
    const QString sessionDir = home + "/.dvn/";
    QVERIFY(QDir().mkpath(sessionDir));
    const QString important = home + "/important.txt";
    TestEnvironment::writeFile(important, "precious\n");

    // An empty problem means that the extension is accepted; the same text must come back later as
    // the error of write.
    const QString problem = SessionFile::extensionProblem(fileExt);
    QCOMPARE(!problem.isEmpty(), refused);
    // Clearing "old" files would remove whatever the path named.
    QVERIFY(setEntryTime(important, minutesAgo(24 * 60)));
    // The file beside the folder was made a day old first, so its age would not spare it if the
    // path led there.
    SessionFile::clearOld(sessionDir, fileExt);
    const SessionFile::Result result = SessionFile::write(sessionDir, fileExt, "lines\n");
    if (refused) {
        QVERIFY(SessionFile::path(sessionDir, 0, fileExt).isEmpty());
        QCOMPARE(SessionFile::firstFree(sessionDir, fileExt), -1);
        QCOMPARE(result.status, SessionFile::Result::Failed);
        QCOMPARE(result.error, problem);
        QVERIFY(result.path.isEmpty());
        // A refused extension must leave nothing behind, not even a temporary file or a lock.
        QVERIFY(QDir(sessionDir).isEmpty());
    } else {
        QCOMPARE(result.status, SessionFile::Result::Written);
        QCOMPARE(QFileInfo(result.path).absolutePath(), home + "/.dvn");
    }
    QCOMPARE(TestEnvironment::readFile(important), QByteArray("precious\n"));
    // Hidden is needed for .dvn to be listed where a leading dot hides a name. Comparing the whole
    // listing also catches a stray new file.
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({".dvn", "important.txt"}));
}

void TestSessionFile::contentIsOneLinePerCommand()
{
#ifdef Q_OS_WIN
    // "Gr\xfc\xdf" "e" in code page 1252.
    const QByteArray greeting = systemBytes("Grüße");
    QVERIFY2(!greeting.isNull(), "the system's code page lacks the characters of the fixture");
#else
    // The literal is split because a hex escape takes in as many hex digits as follow, and the "e"
    // would become part of \x9f.
    const QByteArray greeting("Gr\xc3\xbc\xc3\x9f"
                              "e");
#endif
    // An empty command stays as an empty line, and the last line ends in a line feed like the
    // others.
    QCOMPARE(SessionFile::content({"open \"/d/a b.sca\"", "", "Grüße"}).bytes,
             "open \"/d/a b.sca\"\n\n" + greeting + "\n");
    // No commands give no bytes at all, not a lone line feed.
    QCOMPARE(SessionFile::content({}).bytes, QByteArray());
    // Long lines of characters that take more bytes than ASCII, among short ones.
    const QStringList lines{"a", QString::fromUtf8("ü").repeated(5000), "",
                            QString::fromUtf8("ß").repeated(20000), "c"};
    // In UTF-8 the two long lines take 10000 and 40000 bytes, twice their count of characters, so
    // a buffer sized by characters would be too small.
    QCOMPARE(SessionFile::content(lines).bytes, systemBytes(lines.join('\n') + '\n'));
}

void TestSessionFile::linesThatCannotBeCarried_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("carried");
    QTest::newRow("plain") << "open /d/a.sca" << true;
    // Which characters a file name may hold is the system encoding's choice:
    // UTF-8 holds all three; Windows' code page 1252 only the first, and it
    // writes "?" for the snowman and "a" for the "ā".
    const QString accented = QString::fromUtf8("open /d/Müller.sca");
    const QString snowman = QString::fromUtf8("open /d/Müller ☃.sca");
    // The expected value is worked out on the machine that runs the test, so the row holds
    // whatever the system's encoding is.
    QTest::newRow("non-ASCII") << accented << !systemBytes(accented).isNull();
    QTest::newRow("non-ASCII beyond Latin-1") << snowman << !systemBytes(snowman).isNull();
    const QString lookalike = QString::fromUtf8("open /d/Tāne.sca");
    QTest::newRow("non-ASCII with a look-alike") << lookalike << !systemBytes(lookalike).isNull();
    // A line feed within a command would make two lines of it and break the rule of one line per
    // command.
    QTest::newRow("line feed") << "open /d/a\nb.sca" << false;
    QTest::newRow("carriage return") << "open /d/a\rb.sca" << false;
    QTest::newRow("line feed after a non-ASCII character")
        << QString::fromUtf8("open /d/Müller\nb.sca") << false;
    // Half of a surrogate pair stands for no character, so no encoding can carry it.
    QTest::newRow("unpaired surrogate at the end") << QString("open ") + QChar(0xd800) << false;
    QTest::newRow("unpaired surrogate inside") << QString("a") + QChar(0xdc00) + "b" << false;
}

void TestSessionFile::linesThatCannotBeCarried()
{
    QFETCH(QString, line);
    QFETCH(bool, carried);
    // The doubtful line stands at index 1 between two good ones. If it cannot be carried, badLine
    // names that index and the bytes are empty: the good lines are not handed over on their own.
    const SessionFile::Content content = SessionFile::content({"fine", line, "also fine"});
    QCOMPARE(content.badLine, carried ? -1 : 1);
    QCOMPARE(content.problem.isEmpty(), carried);
    QCOMPARE(content.bytes.isEmpty(), !carried);
}

// The last two columns belong together: the number written is the lowest one that is not in the
// list of those left.
void TestSessionFile::clearingAndTheNextName_data()
{
    // Entries of the session folder made just before: "file N", "dangling N" (a
    // link to nothing), "link N" (a link to a file elsewhere) or "folder N".
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("minutesLater"); // how long ago the entries were made
    QTest::addColumn<QList<int>>("left");  // the numbers still taken after clearing
    QTest::addColumn<int>("written");      // the number the new file takes

    QTest::newRow("an OK a moment ago: its file may still be read")
        << QStringList{"file 0"} << 0 << QList<int>{0} << 1;
    QTest::newRow("an OK nine minutes ago: still kept")
        << QStringList{"file 0"} << 9 << QList<int>{0} << 1;
    QTest::newRow("an OK eleven minutes ago: cleared, the name used again")
        << QStringList{"file 0", "file 1"} << 11 << QList<int>{} << 0;
    QTest::newRow("a dangling link holds its name")
        << QStringList{"dangling 0"} << 0 << QList<int>{0} << 1;
    QTest::newRow("an old dangling link is cleared")
        << QStringList{"dangling 0"} << 11 << QList<int>{} << 0;
    QTest::newRow("a young link holds its name")
        << QStringList{"link 0"} << 0 << QList<int>{0} << 1;
    QTest::newRow("an old link is cleared, not its target")
        << QStringList{"link 0"} << 11 << QList<int>{} << 0;
    // Both entries are eleven minutes old, but just the file goes; number 0 stays with the folder
    // and 1 becomes free.
    QTest::newRow("a folder is never cleared")
        << QStringList{"folder 0", "file 1"} << 11 << QList<int>{0} << 1;
    // Number 2 fills the gap rather than following the highest taken number, 3.
    QTest::newRow("the first free name among taken ones")
        << QStringList{"file 0", "dangling 1", "file 3"} << 0 << QList<int>{0, 1, 3} << 2;
}

void TestSessionFile::clearingAndTheNextName()
{
    QFETCH(QStringList, entries);
    QFETCH(int, minutesLater);
    QFETCH(QList<int>, left);
    QFETCH(int, written);

    QTemporaryDir root;
    const QString dir = root.filePath("session");
    QVERIFY(QDir().mkpath(dir));
    const QString target = root.filePath("elsewhere.txt");
    TestEnvironment::writeFile(target, "not a session file\n");
    for (const QString &entry : std::as_const(entries)) {
        // An entry such as "file 3" splits at the space into the kind and the number that goes
        // into the name.
        const QString kind = entry.section(' ', 0, 0);
        const QString name = SessionFile::path(dir, entry.section(' ', 1).toInt(), "txt");
        if (kind == "file")
            TestEnvironment::writeFile(name, "an earlier batch\n");
        else if (kind == "dangling")
            QVERIFY(QFile::link(root.filePath("nothing here"), name));
        else if (kind == "link")
            QVERIFY(QFile::link(target, name));
        else
            QVERIFY(QDir().mkpath(name + "/held"));
        // The age is set after the entry is made, since making it stamps the present time. For
        // links it is the link's own time that changes.
        if (minutesLater > 0)
            QVERIFY(setEntryTime(name, minutesAgo(minutesLater)));
    }

    SessionFile::clearOld(dir, "txt");
    QList<int> taken;
    // Ten numbers are enough here, as the table uses none above 3.
    for (int number = 0; number < 10; ++number) {
        if (hasEntry(SessionFile::path(dir, number, "txt")))
            taken.append(number);
    }
    QCOMPARE(taken, left);
    // Asked before the write, so that the forecast and the name really taken can be compared.
    QCOMPARE(SessionFile::firstFree(dir, "txt"), written);

    const SessionFile::Result result = SessionFile::write(dir, "txt", "this batch\n");
    QCOMPARE(result.status, SessionFile::Result::Written);
    QCOMPARE(result.path, QFileInfo(SessionFile::path(dir, written, "txt")).absoluteFilePath());
    QCOMPARE(TestEnvironment::readFile(result.path), QByteArray("this batch\n"));
    // What a link pointed to is neither written nor removed.
    QCOMPARE(TestEnvironment::readFile(target), QByteArray("not a session file\n"));
    // Opening a dangling link for writing would create its target, so the target's absence shows
    // that the write did not go through the link.
    QVERIFY(!hasEntry(root.filePath("nothing here")));
    // Clearing leaves no lock behind.
    QVERIFY(!hasEntry(dir + "/tmpSesFile.lock"));
}

// Fills a folder with entries that are easy to misjudge, then compares what one listing says of
// each number with a separate look-up of that name on disk.
void TestSessionFile::oneListingAnswersAsLookUpsOfEachName()
{
    QTemporaryDir root;
    const QString dir = root.filePath("session");
    QVERIFY(QDir().mkpath(dir));
    const QString target = root.filePath("elsewhere.txt");
    TestEnvironment::writeFile(target, "old\n");
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QVERIFY(setEntryTime(target, hourAgo));
    const auto name = [&dir](int number) { return SessionFile::path(dir, number, "txt"); };

    TestEnvironment::writeFile(name(0), "young\n");
    TestEnvironment::writeFile(name(1), "old\n");
    QVERIFY(setEntryTime(name(1), hourAgo));
    QVERIFY(QDir().mkpath(name(2)));
    QVERIFY(QFile::link(root.filePath("nothing here"), name(3)));
    // A young link to an old file is young: its own time counts.
    QVERIFY(QFile::link(target, name(5)));
#ifndef Q_OS_WIN
    QVERIFY(setEntryTime(name(2), hourAgo)); // an old folder
    QVERIFY(setEntryTime(name(3), hourAgo)); // an old dangling link
    // Differs from a session file in the case of its extension alone; whether it holds number 6 is
    // for the file system to say, and the listing must give the same answer.
    TestEnvironment::writeFile(dir + "/tmpSesFile0006.TXT", "another extension here\n");
#endif
    // This name and the next come close to the pattern, one with a further suffix and one with
    // five digits. Neither may count as number 7 or 8.
    TestEnvironment::writeFile(dir + "/tmpSesFile0007.txt.bak", "not a session file\n");
    TestEnvironment::writeFile(dir + "/tmpSesFile00008.txt", "not a session file\n");
    TestEnvironment::writeFile(name(999), "the last\n");

    // A QVERIFY that fails in here leaves the lambda and not the test, which is why the caller
    // asks currentTestFailed() afterwards.
    const auto compare = [&]() {
        const SessionFile::Folder folder(dir, "txt");
        QVERIFY(folder.usable());
        for (int number = 0; number < SessionFile::maxFiles; ++number) {
            const QString path = name(number);
            const QDateTime modified = Platform::entryModified(path);
            const QFileInfo entry(path);
            // isDir() follows links, so a link to a folder has to be told apart: a link may be
            // cleared by age, a real folder may not.
            const bool folderItself = entry.isDir() && !entry.isSymLink();
            QVERIFY2(folder.taken(number) == modified.isValid(), qPrintable(path));
            // The times lie on both sides of the limit: young entries turn clearable between 9 and
            // 11 minutes, and those made an hour old are so from the start.
            for (int minutes : {0, 9, 11, 90}) {
                const QDateTime now = minutesFromNow(minutes);
                const bool old = modified.isValid() && !folderItself &&
                                 modified.secsTo(now) > 60 * SessionFile::clearedAfter.count();
                QVERIFY2(folder.clearable(number, now) == old, qPrintable(path));
            }
        }
        // Numbers 0 to 3 are held by a file, an old file, a folder and a dangling link, so 4 is
        // free. After clearing it would be 1, as 0 is still young.
        QCOMPARE(SessionFile::firstFree(folder), 4);
        QCOMPARE(SessionFile::firstFreeAfterClearing(folder), 1);
    };
    compare();
    if (QTest::currentTestFailed())
        return;
#ifndef Q_OS_WIN
    // A folder that may be entered but not read (as root it may be read anyway).
    QVERIFY(QFile::setPermissions(dir, QFile::ExeOwner | QFile::WriteOwner));
    // Without read permission the names cannot be listed, though a known name can still be looked
    // up. The answers must be the same as before.
    compare();
    // The folder must be readable again for QTemporaryDir to remove it with its contents. This
    // line is reached even if the comparison failed, since that leaves the lambda alone.
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
#endif
}

// Uses the stale lock file as a witness: while it is there, no lock has been taken. The batch is
// first nine minutes old, then eleven.
void TestSessionFile::nothingOldTakesNoLock()
{
    // A lock file that an instance left when it crashed: taking the lock removes
    // it, as stale, and what takes the lock leaves none behind.
    QTemporaryDir dir;
    const QString lock = dir.filePath("tmpSesFile.lock");
    TestEnvironment::writeFile(lock, "");
    QVERIFY(setEntryTime(lock, QDateTime::currentDateTimeUtc().addSecs(-3600)));
    TestEnvironment::writeFile(SessionFile::path(dir.path(), 0, "txt"), "a batch\n");

    QVERIFY(setEntryTime(SessionFile::path(dir.path(), 0, "txt"), minutesAgo(9)));
    SessionFile::Folder folder(dir.path(), "txt");
    SessionFile::clearOld(folder);
    QVERIFY(hasEntry(lock));
    // Nothing was old enough, so both the lock file and the batch remain.
    QVERIFY(folder.taken(0));
    QVERIFY(setEntryTime(SessionFile::path(dir.path(), 0, "txt"), minutesAgo(11)));
    // The folder is listed again so that it sees the batch's new time.
    folder = SessionFile::Folder(dir.path(), "txt");
    SessionFile::clearOld(folder);
    QVERIFY(!hasEntry(lock));
    // The listing must be brought up to date by the clearing itself; the next line checks the same
    // on disk.
    QVERIFY(!folder.taken(0));
    QVERIFY(!hasEntry(SessionFile::path(dir.path(), 0, "txt")));
}

void TestSessionFile::aLockNoneCanHoldIsTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("a folder") << "folder"
                              << "is a folder; remove it";
#ifndef Q_OS_WIN
    QTest::newRow("a link to nothing") << "dangling"
                                       << "is a symbolic link (to ";
#endif
    QTest::newRow("held by another instance") << "held"
                                              << "another Dropvane has held";
}

void TestSessionFile::aLockNoneCanHoldIsTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString lock = dir.filePath("tmpSesFile.lock");
    // Creating the object takes no lock yet; that happens in the "held" case alone. It is declared
    // out here so that the lock lasts through the calls below.
    QLockFile other(lock);
    if (kind == "folder")
        QVERIFY(QDir().mkpath(lock));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.filePath("nothing"), lock));
    else
        QVERIFY(other.tryLock(0));
    const QString old = SessionFile::path(dir.path(), 0, "txt");
    TestEnvironment::writeFile(old, "an old batch\n");
    // The batch has to be old, because with nothing to clear no lock would be tried and no problem
    // told.
    QVERIFY(setEntryTime(old, minutesAgo(60)));

    const QString problem = SessionFile::clearOld(dir.path(), "txt");
    QVERIFY2(problem.contains(told), qPrintable(problem));
    // The message must name the lock's full path, so that the user can find what is in the way.
    QVERIFY(problem.contains(QDir::toNativeSeparators(lock)));
    // Nothing is cleared without the lock; the next name is taken.
    QVERIFY(hasEntry(old));
    // A blocked clearing does not stop the batch: number 0 is still taken, so the write goes to 1.
    QCOMPARE(SessionFile::write(dir.path(), "txt", "x\n").path,
             QFileInfo(SessionFile::path(dir.path(), 1, "txt")).absoluteFilePath());
}

void TestSessionFile::agesGoByTheFolderClock_data()
{
    QTest::addColumn<int>("age"); // minutes since the file was written, by the folder's clock
    QTest::addColumn<int>("clockAhead"); // how far this process's clock is ahead of it
    QTest::addColumn<bool>("cleared");

    // By this process's clock the file would seem 0 + 11 = 11 minutes old and be cleared, although
    // it was only just written.
    QTest::newRow("a file of a moment ago, a clock eleven minutes ahead") << 0 << 11 << false;
    QTest::newRow("a file of a moment ago, a clock a day ahead") << 0 << 24 * 60 << false;
    // The same trap with smaller numbers: 9 + 2 = 11 passes the limit, but the true age is 9.
    QTest::newRow("a file of nine minutes ago, a clock two ahead") << 9 << 2 << false;
    QTest::newRow("an old file, clocks alike") << 11 << 0 << true;
    QTest::newRow("an old file, a clock ahead") << 11 << 11 << true;
    // The clock behind makes it 20 - 5 = 15 minutes, which is over the limit by either clock.
    QTest::newRow("an old file, a clock behind, yet far enough") << 20 << -5 << true;
}

void TestSessionFile::agesGoByTheFolderClock()
{
    QFETCH(int, age);
    QFETCH(int, clockAhead);
    QFETCH(bool, cleared);

    // The folder's clock is this machine's; this process's runs ahead or behind.
    QTemporaryDir dir;
    const QString name = SessionFile::path(dir.path(), 0, "txt");
    TestEnvironment::writeFile(name, "another instance's batch\n");
    // An age of 0 keeps the time the file system gave the file when it was written.
    if (age > 0)
        QVERIFY(setEntryTime(name, minutesAgo(age)));
    // The last argument takes the place of this process's current time, so a wrong clock can be
    // tried without changing the machine's.
    SessionFile::clearOld(dir.path(), "txt", minutesFromNow(clockAhead));
    QCOMPARE(!hasEntry(name), cleared);
}

// Changes the folder behind the back of a listing already taken, once before the clearing and once
// before the write. Neither step may rely on the listing alone.
void TestSessionFile::whatChangedSinceTheListing()
{
    QTemporaryDir dir;
    const auto name = [&dir](int number) { return SessionFile::path(dir.path(), number, "txt"); };
    TestEnvironment::writeFile(name(0), "an old batch\n");
    QVERIFY(setEntryTime(name(0), QDateTime::currentDateTimeUtc().addSecs(-3600)));
    SessionFile::Folder folder(dir.path(), "txt");
    // Makes sure that the listing does hold the old file as clearable; otherwise the clearing
    // below would have nothing to get wrong.
    QVERIFY(folder.clearable(0, QDateTime::currentDateTimeUtc()));

    // Another instance cleared the old file and wrote its own under the name.
    QVERIFY(QFile::remove(name(0)));
    TestEnvironment::writeFile(name(0), "another instance's batch\n");
    // The listing still has the hour-old entry in mind, but the file now under that name is new
    // and must survive.
    SessionFile::clearOld(folder);
    QCOMPARE(TestEnvironment::readFile(name(0)), QByteArray("another instance's batch\n"));
    // Number 0 counts as taken again after the clearing, so 1 is next.
    QCOMPARE(SessionFile::firstFree(folder), 1);

    // And took the next name while this one wrote.
    TestEnvironment::writeFile(name(1), "another instance's batch\n");
    // By the listing 1 is free, but the disk says otherwise. The write has to notice this when it
    // claims the name and go on to 2.
    const SessionFile::Result result = SessionFile::write(folder, "this batch\n");
    QCOMPARE(result.status, SessionFile::Result::Written);
    QCOMPARE(result.path, QFileInfo(name(2)).absoluteFilePath());
    QCOMPARE(TestEnvironment::readFile(name(1)), QByteArray("another instance's batch\n"));
}

void TestSessionFile::aNameStillHeldMovesToTheNext()
{
    QTemporaryDir dir;
    // A name that cannot be removed: a folder with something in it.
    QVERIFY(QDir(dir.path()).mkpath("tmpSesFile0000.txt/held"));
    QFile other(dir.filePath("tmpSesFile0001.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    // As old as the .txt file, but clearing for "txt" must leave it alone.
    QFile otherExtension(dir.filePath("tmpSesFile0002.scr"));
    QVERIFY(otherExtension.open(QIODevice::WriteOnly));
    otherExtension.close();

    QVERIFY(setEntryTime(other.fileName(), minutesAgo(11)));
    QVERIFY(setEntryTime(otherExtension.fileName(), minutesAgo(11)));
    SessionFile::clearOld(dir.path(), "txt");
    QVERIFY(!other.exists());
    QVERIFY(otherExtension.exists());
    // Number 0 is held by the folder, and 1 has just been freed by the clearing.
    QCOMPARE(SessionFile::firstFree(dir.path(), "txt"), 1);
    const SessionFile::Result result = SessionFile::write(dir.path(), "txt", "line\n");
    QCOMPARE(result.path, dir.filePath("tmpSesFile0001.txt"));
}

void TestSessionFile::anExistingFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    QFile kept(dir.filePath("tmpSesFile0000.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("another instance\n");
    kept.close();

    const SessionFile::Result result = SessionFile::write(dir.path(), "txt", "mine\n");
    QCOMPARE(result.path, dir.filePath("tmpSesFile0001.txt"));
    QCOMPARE(TestEnvironment::readFile(kept.fileName()), QByteArray("another instance\n"));
#ifndef Q_OS_WIN
    // The lines may name private files: only the user may read them.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(result.path).permissions() & others, QFileDevice::Permissions());
#endif
}

void TestSessionFile::allNamesTaken()
{
    QTemporaryDir dir;
    // Folders with something in them fill all the numbers, because clearing cannot free them as it
    // would old files.
    for (int number = 0; number < SessionFile::maxFiles; ++number)
        QVERIFY(QDir(dir.path()).mkpath(SessionFile::path(dir.path(), number, "txt") + "/held"));
    SessionFile::clearOld(dir.path(), "txt");
    QCOMPARE(SessionFile::firstFree(dir.path(), "txt"), -1);
    // Running out of names has a status of its own, apart from Failed.
    QCOMPARE(SessionFile::write(dir.path(), "txt", "x\n").status,
             SessionFile::Result::AllNamesTaken);
    // Other extensions are not affected.
    QCOMPARE(SessionFile::firstFree(dir.path(), "scr"), 0);
}

void TestSessionFile::aFolderThatCannotTakeTheFile()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone");
    // The folder is not created for the caller. The result still carries the path that was tried,
    // so that a message can name it.
    const SessionFile::Result result = SessionFile::write(missing, "txt", "x\n");
    QCOMPARE(result.status, SessionFile::Result::Failed);
    QCOMPARE(result.path, missing + "/tmpSesFile0000.txt");
    QVERIFY(!result.error.isEmpty());
}

void TestSessionFile::aFailedWriteSaysWhy()
{
#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
    // As on a full disk: the write fails part-way.
    QTemporaryDir dir;
    // 2000 lines of 22 to 25 bytes make 48890 bytes, far above the limit of 1024, so the write
    // cannot finish.
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "open /data/shot_" + QByteArray::number(i) + ".exr\n";
    SessionFile::Result result;
    {
        // The limit has a block of its own so that it covers the write and not the checks after
        // it.
        FileSizeLimit limit(1024);
        QVERIFY(limit.isActive());
        result = SessionFile::write(dir.path(), "txt", lines);
    }
    QCOMPARE(result.status, SessionFile::Result::Failed);
    QCOMPARE(result.path, dir.filePath("tmpSesFile0000.txt"));
    // The system's own reason is passed on, here the text for a file that outgrew its limit.
    QCOMPARE(result.error, QString("File too large"));
    // Half a batch is no batch.
    QVERIFY(QDir(dir.path()).isEmpty());
#else
    QSKIP("needs a file-size limit to make a write fail");
#endif
}

void TestSessionFile::aWriteEndedPartWayLeavesNoSessionFile_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("temporaryFileLeft");
    // Handled: the partial file goes, with the code shells give such an end.
#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
    QTest::newRow("interrupt") << int(SIGINT) << 130 << false;
    QTest::newRow("termination") << int(SIGTERM) << 143 << false;
    // A closed ssh session while a script runs the tool, a quit key, a reader gone.
    QTest::newRow("hang-up") << int(SIGHUP) << 129 << false;
    QTest::newRow("quit") << int(SIGQUIT) << 131 << false;
    QTest::newRow("broken pipe") << int(SIGPIPE) << 141 << false;
    // Not handled (as SIGKILL): only the temporary name is left.
    QTest::newRow("file size exceeded") << int(SIGXFSZ) << -1 << true;
#endif
}

void TestSessionFile::aWriteEndedPartWayLeavesNoSessionFile()
{
#ifdef DROPVANE_HAS_FILE_SIZE_LIMIT
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    QFETCH(bool, temporaryFileLeft);
    QTemporaryDir dir;
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "open /data/shot_" + QByteArray::number(i) + ".exr\n";

    // The signal comes part-way through the write: where the file outgrows its
    // limit, in a child process that it may end.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FileSizeLimit limit(1024);
        signalWhileWriting = signalNumber;
        std::signal(SIGXFSZ, signalNumber == SIGXFSZ ? SIG_DFL : sendSignal);
        SessionFile::write(dir.path(), "txt", lines);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    if (exitCode >= 0) {
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), exitCode);
    } else {
        QVERIFY(WIFSIGNALED(status));
    }
    QVERIFY(!hasEntry(dir.filePath("tmpSesFile0000.txt")));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left.size(), temporaryFileLeft ? 1 : 0);
    // What is left is no session file: clearing and the next write pass it by.
    QCOMPARE(SessionFile::firstFree(dir.path(), "txt"), 0);
    QCOMPARE(SessionFile::write(dir.path(), "txt", "x\n").path, dir.filePath("tmpSesFile0000.txt"));
    if (temporaryFileLeft) {
        // Once old, it goes with the old session files; a young one (another
        // instance's write under way) stays.
        const QString part = dir.filePath(left.first());
        const QString young = dir.filePath("tmpSesFile-young.part");
        TestEnvironment::writeFile(young, "being written\n");
        QVERIFY(setEntryTime(part, minutesAgo(11)));
        QVERIFY(SessionFile::clearOld(dir.path(), "txt").isEmpty());
        QVERIFY(!hasEntry(part));
        QVERIFY(hasEntry(young));
        QVERIFY(hasEntry(dir.filePath("tmpSesFile0000.txt")));
    }
#else
    QSKIP("needs a file-size limit to end a write part-way");
#endif
}

QTEST_APPLESS_MAIN(TestSessionFile)
#include "tst_sessionfile.moc"
