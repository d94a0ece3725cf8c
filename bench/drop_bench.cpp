// Drop benchmark: N files dropped onto the shown window and handed over at once
// with OK, against the floor of the same run: an empty window's start, from its
// construction to its first paint. Reports, from the drop event: the first
// paint of the new rows, OK done (the program's start answered by a stand-in),
// and, in a second window left to run, every row made; then the window's
// deletion and the peak memory.
//
//   drop_bench [N ...]        (default: 1000 10000), on the offscreen platform
#include "Dropvane.h"
#include "bench_support.h"
#include "filelist/FileGrid.h"
#include "filelist/FileRowBuilder.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <cstdio>

namespace {

double milliseconds(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// An empty window, from its construction to its first paint.
double emptyStart()
{
    QElapsedTimer clock;
    clock.start();
    Dropvane window;
    window.show();
    waitForPaint(&window);
    return milliseconds(clock);
}

void dropOnto(Dropvane &window, const QMimeData &data)
{
    // As from a file manager: the drag enters, then drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1"); // as the program runs
    QApplication app(argc, argv);
    QList<int> counts;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        counts.append(argument.toInt());
    if (counts.isEmpty())
        counts = {1000, 10000};

    for (int count : counts) {
        TestEnvironment environment;
        environment.useSettings(benchSettings());
        environment.writeRecent(
            "<DVN><EXE><ENTRY name=\"01.Keldra Session\" file=\"/bin/true\"/></EXE></DVN>");
        FakeSystem system;
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(QUrl::fromLocalFile(benchFileName(i)));
        QMimeData data;
        data.setUrls(urls);

        emptyStart(); // warms the caches
        const double floor = emptyStart();

        // Dropped, and handed over as soon as the rows show.
        double painted = 0;
        double handedOver = 0;
        {
            Dropvane window;
            window.show();
            waitForPaint(&window);
            QElapsedTimer clock;
            clock.start();
            dropOnto(window, data);
            auto *grid = window.findChild<QGridLayout *>("MF_QGL_FileList");
            waitForPaint(fileGridWidget(grid, 1, NameColumn));
            painted = milliseconds(clock);
            QTest::mouseClick(window.findChild<QPushButton *>("BF_QPB_AcceptButton"),
                              Qt::LeftButton);
            handedOver = milliseconds(clock);
            if (system.exits.codes != QList<int>{0} || system.starter.starts.size() != 1) {
                std::fprintf(stderr, "OK did not hand off\n");
                return 1;
            }
        }

        // Dropped, and left to make every row.
        auto *window = new Dropvane;
        window->show();
        waitForPaint(window);
        QElapsedTimer clock;
        clock.start();
        dropOnto(*window, data);
        const auto *builder = window->findChild<FileRowBuilder *>();
        while (!builder->isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const double built = milliseconds(clock);
        // As for a user: the rows shown are painted before the window goes.
        waitForPaint(window);
        clock.restart();
        delete window;
        const double deleted = milliseconds(clock);

        std::printf("drop %6d files: floor (an empty window's start) %6.1f ms\n"
                    "  rows painted    %7.1f ms (%5.1fx)\n"
                    "  OK done         %7.1f ms (%5.1fx; goal for 1,000 files: 10x)\n"
                    "  every row made  %7.1f ms (%5.1fx)\n"
                    "  window deleted  %7.1f ms, peak %.0f MB\n",
                    count, floor, painted, painted / floor, handedOver, handedOver / floor, built,
                    built / floor, deleted, peakMegabytes());
        std::fflush(stdout);
    }
    return 0;
}
