// Drop benchmark: N files dropped onto the shown window, timed from the drop
// event to the first paint of the new rows, and the window's destruction.
//
//   drop_bench [N ...]        (default: 1000 10000), on the offscreen platform
#include "Dropvane.h"
#include "FileGrid.h"
#include "bench_support.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> counts;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        counts.append(argument.toInt());
    if (counts.isEmpty())
        counts = {1000, 10000};

    for (int count : counts) {
        TestEnvironment environment;
        environment.useSettings(benchSettings());
        FakeSystem system;
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(QUrl::fromLocalFile(benchFileName(i)));
        QMimeData data;
        data.setUrls(urls);

        auto *window = new Dropvane;
        window->show();
        waitForPaint(window);

        QElapsedTimer clock;
        clock.start();
        // As from a file manager: the drag enters, then drops.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        const qint64 added = clock.elapsed();
        auto *grid = window->findChild<QGridLayout *>("MF_QGL_FileList");
        waitForPaint(fileGridWidget(grid, 1, NameColumn));
        const qint64 painted = clock.elapsed();

        clock.restart();
        delete window;
        const qint64 closed = clock.elapsed();
        std::printf("drop %6d files: rows added %6lld ms, painted %6lld ms, window deleted %5lld "
                    "ms, peak %.0f MB\n",
                    count, static_cast<long long>(added), static_cast<long long>(painted),
                    static_cast<long long>(closed), peakMegabytes());
        std::fflush(stdout);
    }
    return 0;
}
