#include "system/BoundedRead.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// A stream that never ends, as /dev/zero on standard input.
class EndlessStream : public QIODevice
{
public:
    EndlessStream() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 read_total = 0;

protected:
    qint64 readData(char *data, qint64 size) override
    {
        std::fill(data, data + size, '\0');
        read_total += size;
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

class TestBoundedRead : public QObject
{
    Q_OBJECT

private slots:
    void regularFiles_data();
    void regularFiles();
    void whatIsNoRegularFileIsNotOpened_data();
    void whatIsNoRegularFileIsNotOpened();
    void streams_data();
    void streams();
    void anEndlessStreamStopsPastTheLimit();
};

void TestBoundedRead::regularFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("under the limit") << QByteArray("<R/>") << true;
    QTest::newRow("at the limit") << QByteArray(16, 'x') << true;
    QTest::newRow("one byte past the limit") << QByteArray(17, 'x') << false;
}

void TestBoundedRead::regularFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);

    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QByteArray bytes = "old";
    QString error;
    QCOMPARE(readRegularFile(file.fileName(), 16, &bytes, &error), read);
    if (read) {
        QCOMPARE(bytes, content);
        QVERIFY(error.isEmpty());
    } else {
        QCOMPARE(bytes, QByteArray("old"));
        QCOMPARE(error, QString("It is larger than 16 bytes."));
    }
}

void TestBoundedRead::whatIsNoRegularFileIsNotOpened_data()
{
    QTest::addColumn<QString>("path"); // "D/": in a fresh folder
    QTest::addColumn<QString>("error");

    QTest::newRow("a folder") << "D/"
                              << "It is a folder, not a file.";
#ifdef Q_OS_UNIX
    // Opening a pipe blocks until someone writes to it; reading the device never ends.
    QTest::newRow("a pipe") << "D/fifo"
                            << "It is not a regular file.";
    QTest::newRow("an endless device") << "/dev/zero"
                                       << "It is not a regular file.";
    QTest::newRow("a link to an endless device") << "D/zero"
                                                 << "It is not a regular file.";
#endif
}

void TestBoundedRead::whatIsNoRegularFileIsNotOpened()
{
    QFETCH(QString, path);
    QFETCH(QString, error);

    QTemporaryDir dir;
#ifdef Q_OS_UNIX
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", dir.filePath("zero")));
#endif
    path.replace("D/", dir.path() + "/");
    QByteArray bytes;
    QString why;
    QVERIFY(!readRegularFile(path, ReadLimit::documentBytes, &bytes, &why));
    QCOMPARE(why, error);
    QVERIFY(bytes.isEmpty());
}

void TestBoundedRead::streams_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");

    QTest::newRow("empty") << QByteArray() << qint64(16) << true;
    QTest::newRow("at the limit") << QByteArray(16, 'x') << qint64(16) << true;
    QTest::newRow("one byte past the limit") << QByteArray(17, 'x') << qint64(16) << false;
    // Read in pieces: the limit counts them all.
    QTest::newRow("many pieces") << QByteArray(300000, 'x') << qint64(300000) << true;
    QTest::newRow("many pieces, one byte too many")
        << QByteArray(300001, 'x') << qint64(300000) << false;
}

void TestBoundedRead::streams()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, limit);
    QFETCH(bool, read);

    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QByteArray bytes;
    QString error;
    QCOMPARE(readStreamToEnd(buffer, limit, &bytes, &error), read);
    QCOMPARE(bytes, read ? content : QByteArray());
    QCOMPARE(error.isEmpty(), read);
}

void TestBoundedRead::anEndlessStreamStopsPastTheLimit()
{
    EndlessStream stream;
    QByteArray bytes;
    QString error;
    QVERIFY(!readStreamToEnd(stream, 3 * 1024 * 1024, &bytes, &error));
    QCOMPARE(error, QString("It is larger than 3 MB."));
    QVERIFY(stream.read_total <= 3 * 1024 * 1024 + 64 * 1024);
}

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "tst_boundedread.moc"
