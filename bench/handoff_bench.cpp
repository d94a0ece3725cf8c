// Hand-off benchmark: OK with N files and five templates per type, session-file
// way, timed from the click to the process exit (the exit answered by a stand-in)
// with the program really started (/bin/true) through the tool's own starter,
// against the floor measured in the same process and run: a plain loop writing
// the same bytes, plus the start of a child with posix_spawn. OK is clicked
// several times (each writes its own session file), interleaved with the floor;
// the medians are compared.
//
//   handoff_bench [N [ROUNDS]]     (defaults: 10000 files, 7 rounds), offscreen
#include "Dropvane.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// Records each start and hands it on to the real starter.
class TimedStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const StartPlace &place) override
    {
        lastArguments = arguments;
        return ProcessStarter::system().startDetached(program, arguments, place);
    }
    QStringList lastArguments;
};

qint64 plainLoopNanoseconds(const QString &sessionFile, const QString &copy)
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
    return clock.nsecsElapsed();
}

// The cheapest start of a child: no copy of the address space, nothing set up.
qint64 plainStartNanoseconds()
{
    char program[] = "/bin/true";
    char *arguments[] = {program, nullptr};
    pid_t child = 0;
    QElapsedTimer clock;
    clock.start();
    const int failed = posix_spawn(&child, program, nullptr, nullptr, arguments, environ);
    const qint64 took = clock.nsecsElapsed();
    if (failed == 0)
        waitpid(child, nullptr, 0);
    return failed == 0 ? took : -1;
}

double medianMs(QList<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return nanoseconds.at(nanoseconds.size() / 2) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;

    TestEnvironment environment;
    environment.useSettings(benchSettings());
    environment.writeRecent(
        "<DVN><EXE><ENTRY name=\"01.Keldra Session\" file=\"/bin/true\"/></EXE></DVN>");
    FakeSystem system;
    TimedStarter starter;
    ScopedSeam<ProcessStarter> realStart(&starter);
    Dropvane window;
    window.showFileListPage();
    for (int i = 0; i < count; ++i)
        window.addFileRow(benchFileName(i));
    window.addFileRow(QStringLiteral("Browse.."));
    window.show();
    waitForPaint(&window);

    auto *ok = window.findChild<QPushButton *>(QStringLiteral("BF_QPB_AcceptButton"));
    QList<qint64> handOffs, loops, starts, floors;
    qint64 bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(ok, Qt::LeftButton);
        handOffs.append(clock.nsecsElapsed());
        if (system.exits.codes.size() != round + 1 || system.exits.codes.last() != 0 ||
            starter.lastArguments.size() != 2) {
            std::fprintf(stderr, "OK did not hand off\n");
            return 1;
        }
        const QString session = starter.lastArguments.last();
        bytes = QFileInfo(session).size();
        loops.append(plainLoopNanoseconds(session, environment.sessionDir() + "copy.txt"));
        starts.append(plainStartNanoseconds());
        floors.append(loops.last() + starts.last());
        if (loops.last() < 0 || starts.last() < 0) {
            std::fprintf(stderr, "the floor could not be measured\n");
            return 1;
        }
    }
    // The children that OK started (its starter never waits for them).
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }

    std::fprintf(stderr, "rounds (OK, loop, start, ms):");
    for (int round = 0; round < rounds; ++round)
        std::fprintf(stderr, "  %.1f %.1f %.1f", handOffs.at(round) / 1e6, loops.at(round) / 1e6,
                     starts.at(round) / 1e6);
    std::fprintf(stderr, "\n");
    const double handOff = medianMs(handOffs);
    const double floor = medianMs(floors);
    std::printf("hand-off of %d files (%lld bytes), median of %d interleaved rounds:\n"
                "  OK to exit, with the start      %6.1f ms\n"
                "  floor: plain loop writing them  %6.1f ms\n"
                "  floor: a child's start (spawn)  %6.1f ms\n"
                "  floor: loop + start             %6.1f ms\n"
                "  ratio                           %6.1fx (goal: within 2x)\n",
                count, static_cast<long long>(bytes), rounds, handOff, medianMs(loops),
                medianMs(starts), floor, handOff / floor);
    return 0;
}
