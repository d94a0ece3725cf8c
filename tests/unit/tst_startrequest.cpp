#include "instance/StartRequest.h"
#include "system/Platform.h"

#include <QTest>
#include <QtEndian>

namespace {

QByteArray field(char tag, const QByteArray &value)
{
    char length[4];
    qToBigEndian(quint32(value.size()), length);
    return QByteArray(1, tag) + QByteArray(length, 4) + value;
}

const QByteArray header = "dropvane-start-1\n";
const QByteArray keyAndTimes = field('k', "abc") + field('t', "100") + field('i', "7");

} // namespace

class TestStartRequest : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatItWrites();
    void dropsWhatIsNoRequest_data();
    void dropsWhatIsNoRequest();
    void startOrder();
    void keysAndWords();
};

void TestStartRequest::readsBackWhatItWrites()
{
    StartRequest request;
    request.instanceKey = startInstanceKey("/home/u/.dvn/", {"/etc/xdg/dropvane/Setting.xml"});
    // As the system tells it: a time the message carries.
    request.startedAt = Platform::processStartedAt();
    QVERIFY(request.startedAt > 0);
    request.processId = 4321;
    request.files = {"/data/a b.txt", QString::fromUtf8("/data/Müller\n☃.txt"), "C:/x/y.exr"};
    request.profile = "Image Viewer";
    request.groupSeries = true;
    const std::optional<StartRequest> back = decodeStartRequest(encodeStartRequest(request));
    QVERIFY(back);
    QCOMPARE(back->instanceKey, request.instanceKey);
    QCOMPARE(back->startedAt, request.startedAt);
    QCOMPARE(back->processId, request.processId);
    QCOMPARE(back->files, request.files);
    QCOMPARE(back->profile, request.profile);
    QVERIFY(back->groupSeries && !back->addFolderDialog);
    // No profile stays no profile; an empty one is a profile named so.
    request.profile = QString();
    QVERIFY(decodeStartRequest(encodeStartRequest(request))->profile.isNull());
}

void TestStartRequest::dropsWhatIsNoRequest_data()
{
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another header") << QByteArray("dropvane-start-2\n") + keyAndTimes;
    QTest::newRow("no key") << header + field('t', "1") + field('i', "1");
    QTest::newRow("no time") << header + field('k', "a") + field('i', "1");
    QTest::newRow("no process") << header + field('k', "a") + field('t', "1");
    QTest::newRow("a field cut short") << (header + keyAndTimes + field('f', "/a")).chopped(1);
    QTest::newRow("a length past the end") << header + keyAndTimes + "f\xff\xff\xff\xff/a";
    QTest::newRow("an unknown tag") << header + keyAndTimes + field('x', "");
    QTest::newRow("a relative file") << header + keyAndTimes + field('f', "a.txt");
    QTest::newRow("an empty file") << header + keyAndTimes + field('f', "");
    QTest::newRow("a file that is no UTF-8") << header + keyAndTimes + field('f', "/a\xff");
    QTest::newRow("a NUL in a file") << header + keyAndTimes + field('f', QByteArray("/a\0b", 4));
    QTest::newRow("a key twice") << header + keyAndTimes + field('k', "abc");
    QTest::newRow("a time that is no number")
        << header + field('k', "a") + field('t', "1x") + field('i', "1");
    QTest::newRow("a negative time")
        << header + field('k', "a") + field('t', "-1") + field('i', "1");
    QTest::newRow("a flag with a value") << header + keyAndTimes + field('s', "1");
    QTest::newRow("two profiles") << header + keyAndTimes + field('p', "a") + field('p', "b");
}

void TestStartRequest::dropsWhatIsNoRequest()
{
    QFETCH(QByteArray, message);
    QVERIFY(!decodeStartRequest(message));
    // The same fields in a well-formed message are taken.
    QVERIFY(decodeStartRequest(header + keyAndTimes + field('f', "/a")));
}

void TestStartRequest::startOrder()
{
    const auto request = [](qint64 startedAt, qint64 process, const QString &file) {
        StartRequest r;
        r.startedAt = startedAt;
        r.processId = process;
        r.files = {file};
        return r;
    };
    // Started at 10 ms steps, as the clock tells process starts: within one
    // step by process number; equal ones keep the order they came in.
    const QList<StartRequest> arrived{request(20, 5, "/c"), request(10, 9, "/b"),
                                      request(10, 3, "/a"), request(20, 5, "/d"),
                                      request(30, 1, "/e")};
    QStringList order;
    for (const StartRequest &r : inStartOrder(arrived))
        order += r.files;
    QCOMPARE(order, QStringList({"/a", "/b", "/c", "/d", "/e"}));
}

void TestStartRequest::keysAndWords()
{
    const QString key = startInstanceKey("/home/u/.dvn/", {"/a/Setting.xml"});
    QCOMPARE(key, startInstanceKey("/home/u/.dvn/", {"/a/Setting.xml"}));
    QVERIFY(key != startInstanceKey("/home/v/.dvn/", {"/a/Setting.xml"}));
    QVERIFY(key != startInstanceKey("/home/u/.dvn/", {"/b/Setting.xml"}));
    QCOMPARE(mergedStartsText(37, 37), QString("37 files from 37 starts"));
    QCOMPARE(mergedStartsText(1, 2), QString("1 file from 2 starts"));
}

QTEST_APPLESS_MAIN(TestStartRequest)
#include "tst_startrequest.moc"
