#include "system/Platform.h"
#include "system/StandardStreams.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

// Standard output tells why a line was lost; closed standard streams are held.
class TestStandardStreams : public QObject
{
    Q_OBJECT

private slots:
    void standardOutputTellsWhyALineWasLost_data();
    void standardOutputTellsWhyALineWasLost();
    void closedStandardStreamsAreHeld();
};

void TestStandardStreams::standardOutputTellsWhyALineWasLost_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("error"); // empty: every line got out

#ifdef Q_OS_UNIX
    QTest::newRow("a full disk") << "/dev/full"
                                 << "w"
                                 << "No space left on device";
    // What standard output is once a closed one has been held (see below).
    QTest::newRow("a stream open for reading only") << "/dev/null"
                                                    << "r"
                                                    << "Bad file descriptor";
    QTest::newRow("a sound stream") << "/dev/null"
                                    << "w" << QString();
#else
    QSKIP("needs /dev/full");
#endif
}

void TestStandardStreams::standardOutputTellsWhyALineWasLost()
{
    QFETCH(QString, file);
    QFETCH(QString, mode);
    QFETCH(QString, error);

    std::FILE *stream =
        std::fopen(QFile::encodeName(file).constData(), mode.toLatin1().constData());
    QVERIFY(stream);
    {
        const auto output = StandardOutput::onStream(stream);
        output->writeLine("open /data/a.sca");
        output->writeLine("open /data/b.sca");
        QCOMPARE(output->error(), error);
        // Lines already encoded, as --print writes them.
        const auto bytes = StandardOutput::onStream(stream);
        bytes->writeBytes("open /data/a.sca\nopen /data/b.sca\n");
        QCOMPARE(bytes->error(), error);
    }
    std::fclose(stream);
}

void TestStandardStreams::closedStandardStreamsAreHeld()
{
#ifdef Q_OS_UNIX
    // Standard error stands for all three: the test's own log goes to output.
    const int saved = dup(STDERR_FILENO);
    QVERIFY(saved >= 0);
    close(STDERR_FILENO);
    Platform::reopenClosedStandardStreams();
    const bool held = fcntl(STDERR_FILENO, F_GETFD) != -1;
    // A file opened now must not become standard error.
    QFile file(QDir::temp().filePath("dropvane-held-stream-probe"));
    const bool opened = file.open(QIODevice::WriteOnly);
    const int handle = file.handle();
    file.close();
    file.remove();
    errno = 0;
    const bool writable = write(STDERR_FILENO, "x", 1) == 1;
    const int writeError = errno;
    dup2(saved, STDERR_FILENO);
    close(saved);

    QVERIFY(held);
    QVERIFY(opened);
    QVERIFY(handle != STDERR_FILENO);
    // Writing still fails, as it did on the closed stream.
    QVERIFY(!writable);
    QCOMPARE(writeError, EBADF);
    // Open streams are left alone.
    QVERIFY(fcntl(STDOUT_FILENO, F_GETFL) != -1);
#else
    QSKIP("standard streams are file descriptors on POSIX systems only");
#endif
}

QTEST_GUILESS_MAIN(TestStandardStreams)
#include "tst_standardstreams.moc"
