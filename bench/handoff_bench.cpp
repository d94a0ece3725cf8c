// Hand-off benchmark: OK with N files and five templates per type, session-file
// way, timed from the click to the process exit (the exit and the program start
// answered by stand-ins), beside the floor: the same bytes written with a plain
// loop, and the start of a real detached child.
//
//   handoff_bench [N]        (default: 10000), on the offscreen platform
#include "Dropvane.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

qint64 plainLoopMicroseconds(const QString &sessionFile, const QString &copy)
{
    QFile source(sessionFile);
    if (!source.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = source.readAll().split('\n');
    QElapsedTimer clock;
    clock.start();
    std::FILE *out = std::fopen(QFile::encodeName(copy).constData(), "wb");
    for (int i = 0; i + 1 < lines.size(); ++i) {
        std::fwrite(lines.at(i).constData(), 1, size_t(lines.at(i).size()), out);
        std::fputc('\n', out);
    }
    std::fclose(out);
    return clock.nsecsElapsed() / 1000;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    TestEnvironment environment;
    environment.useSettings(benchSettings());
    environment.writeRecent(
        "<DVN><EXE><ENTRY name=\"01.Keldra Session\" file=\"/bin/true\"/></EXE></DVN>");
    FakeSystem system;
    Dropvane window;
    window.showFileListPage();
    for (int i = 0; i < count; ++i)
        window.addFileRow(benchFileName(i));
    window.addFileRow(QStringLiteral("Browse.."));
    window.show();
    waitForPaint(&window);

    auto *ok = window.findChild<QPushButton *>(QStringLiteral("BF_QPB_AcceptButton"));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(ok, Qt::LeftButton);
    const qint64 handOff = clock.nsecsElapsed() / 1000;
    if (system.exits.codes != QList<int>{0} || system.starter.starts.size() != 1) {
        std::fprintf(stderr, "OK did not hand off\n");
        return 1;
    }

    const QString session = system.starter.starts.first().second.last();
    const qint64 floor = plainLoopMicroseconds(session, environment.sessionDir() + "copy.txt");
    clock.restart();
    QProcess::startDetached(QStringLiteral("/bin/true"), {});
    const qint64 childStart = clock.nsecsElapsed() / 1000;

    // The stand-in start takes no time; a real one takes what a child's start takes.
    const double total = (handOff + childStart) / 1000.0;
    const double goal = (2.0 * floor + childStart) / 1000.0;
    std::printf("hand-off of %d files (%lld bytes):\n"
                "  OK to exit, without the start  %6.1f ms\n"
                "  child start                    %6.1f ms\n"
                "  OK to exit, with the start     %6.1f ms\n"
                "  floor: plain loop writing them %6.1f ms\n"
                "  goal: 2 x loop + start         %6.1f ms (%s)\n",
                count, static_cast<long long>(QFileInfo(session).size()), handOff / 1000.0,
                childStart / 1000.0, total, floor / 1000.0, goal, total <= goal ? "met" : "missed");
    return 0;
}
