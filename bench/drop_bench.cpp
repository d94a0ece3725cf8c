// Drop benchmark: N files dropped onto the shown window and handed over at once
// with OK, against the floor of the same run: an empty window's start, from its
// construction to its first paint. Reports, from the drop event: the paint of
// row 1, OK clicked at that moment and done (the program's start answered by a
// stand-in), and, in a second window left to run, every row made; then the
// window's deletion and the peak memory.
//
//   drop_bench [N ...]        (default: 1000 10000), on the offscreen platform
#include "Dropvane.h"
#include "bench_support.h"
#include "filelist/FileGrid.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <functional>

namespace {

// Calls back at each paint of the widgets it watches.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> painted) : m_painted(std::move(painted)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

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

        // Dropped, and handed over as soon as row 1 paints: the time is taken at
        // that paint, not after the slices of rows that the event loop makes
        // next, and OK is clicked then.
        double painted = -1;
        double handedOver = -1;
        {
            Dropvane window;
            window.show();
            waitForPaint(&window);
            QElapsedTimer clock;
            clock.start();
            dropOnto(window, data);
            auto *grid = window.findChild<QGridLayout *>("MF_QGL_FileList");
            auto *ok = window.findChild<QPushButton *>("BF_QPB_AcceptButton");
            PaintWatch watch([&] {
                if (painted >= 0)
                    return;
                painted = milliseconds(clock);
                QMetaObject::invokeMethod(
                    ok,
                    [&] {
                        QTest::mouseClick(ok, Qt::LeftButton);
                        handedOver = milliseconds(clock);
                    },
                    Qt::QueuedConnection);
            });
            fileGridWidget(grid, 1, NameColumn)->installEventFilter(&watch);
            while (handedOver < 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (system.exits.codes != QList<int>{0} || system.starter.starts.size() != 1) {
                std::fprintf(stderr, "OK did not hand off\n");
                return 1;
            }
        }

        // Dropped, and scrolled to the end: every row usable.
        auto *window = new Dropvane;
        window->show();
        waitForPaint(window);
        QElapsedTimer clock;
        clock.start();
        dropOnto(*window, data);
        auto *area = window->findChild<QScrollArea *>("MF_QSA_FileList");
        QCoreApplication::processEvents();
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        waitForPaint(window->findChild<QWidget *>("MF_QW_FileListRows"));
        const double built = milliseconds(clock);
        clock.restart();
        delete window;
        const double deleted = milliseconds(clock);

        std::printf("drop %6d files: floor (an empty window's start) %6.1f ms\n"
                    "  row 1 painted   %7.1f ms (%5.1fx)\n"
                    "  OK then, done   %7.1f ms (%5.1fx; goal for 1,000 files: 5x)\n"
                    "  at the end      %7.1f ms (%5.1fx)\n"
                    "  window deleted  %7.1f ms, peak %.0f MB\n",
                    count, floor, painted, painted / floor, handedOver, handedOver / floor, built,
                    built / floor, deleted, peakMegabytes());
        std::fflush(stdout);
    }
    return 0;
}
