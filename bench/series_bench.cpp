// Series, order and folders against the plain listing of the same folder: a
// folder of N files (N/100 - 1 series of 100 time steps, and 100 single files)
// is listed with QDir::entryList (the floor), walked with walkFolder, its paths
// (in shuffled order, as a file manager hands them over) put in natural order,
// and grouped into series; as many names of steps x parts are grouped; the
// viewer's series file is made for all of them in
// each format; and as many names of 1,000 runs of digits each are grouped, as a
// ratio to the finder on the short names. Each figure is the median of 5 runs.
//
//   series_bench [N ...]        (default: 10000)
#include "handoff/SeriesManifest.h"
#include "intake/FolderWalk.h"
#include "series/NaturalOrder.h"
#include "series/NumberedSeries.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Letters only, so that single files have no digits to group by.
QString letters(int number)
{
    QString text;
    do {
        text.prepend(QChar(u'a' + number % 26));
        number /= 26;
    } while (number > 0);
    return text;
}

bool makeFolder(const QString &folder, int count)
{
    const int series = std::max(count / 100 - 1, 0);
    QStringList names;
    for (int s = 0; s < series; ++s) {
        for (int step = 1; step <= 100; ++step)
            names.append(
                QString("case_%1_res_%2.vtu").arg(letters(s)).arg(step, 4, 10, QChar('0')));
    }
    for (int single = 0; names.size() < count; ++single)
        names.append(QString("note_%1.dat").arg(letters(single)));
    for (const QString &name : std::as_const(names)) {
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double medianMilliseconds(const std::function<void()> &step)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        step();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        counts.append(argument.toInt());
    if (counts.isEmpty())
        counts = {10000};

    for (int count : std::as_const(counts)) {
        QTemporaryDir temporary;
        if (!temporary.isValid() || !makeFolder(temporary.path(), count)) {
            std::fprintf(stderr, "cannot make %d files in %s\n", count,
                         qPrintable(QDir::tempPath()));
            return 1;
        }
        const QDir folder(temporary.path());
        QStringList paths;
        for (const QString &name : folder.entryList(QDir::Files, QDir::Unsorted))
            paths.append(folder.filePath(name));
        QRandomGenerator shuffle(25);
        std::shuffle(paths.begin(), paths.end(), shuffle);
        const auto claims = [](const QString &name) {
            return name.endsWith(".vtu") || name.endsWith(".dat");
        };

        // Keeps the work from being optimized away.
        volatile int sink = 0;
        const double floor = medianMilliseconds(
            [&] { sink = sink + int(folder.entryList(QDir::Files, QDir::Unsorted).size()); });
        const double listedByName =
            medianMilliseconds([&] { sink = sink + int(folder.entryList(QDir::Files).size()); });
        const double walked = medianMilliseconds(
            [&] { sink = sink + int(walkFolder(folder.path(), claims).claimed.size()); });
        const double sorted =
            medianMilliseconds([&] { sink = sink + int(naturalOrder(paths).size()); });
        int groups = 0;
        const double grouped = medianMilliseconds([&] {
            groups = int(findNumberedSeries(paths).size());
            sink = sink + groups;
        });

        // The finder on as many names of 1,000 runs of digits each: each name is
        // looked at in a bounded number of places, so its time grows with the
        // length alone. Against the finder on the short names above.
        // 10,000 of them, against 10,000 short ones.
        const int named = std::min(count, 10000);
        QStringList longPaths;
        longPaths.reserve(named);
        const QString runs = QString("7_").repeated(999);
        for (int i = 0; i < named; ++i)
            longPaths.append(QString("/d/%1%2_res_%3.vtu")
                                 .arg(runs, letters(i / 100))
                                 .arg(i % 100, 4, 10, QChar('0')));
        const QStringList shortPaths = paths.mid(0, named);
        const double groupedShort =
            medianMilliseconds([&] { sink = sink + int(findNumberedSeries(shortPaths).size()); });
        const double groupedLong =
            medianMilliseconds([&] { sink = sink + int(findNumberedSeries(longPaths).size()); });
        // As many names of steps x parts (100 steps of 10 parts each), in the
        // shuffled order.
        QStringList gridPaths;
        gridPaths.reserve(count);
        for (int i = 0; i < count; ++i)
            gridPaths.append(QString("/d/case_%1/mesh.dt%2_r%3.vtu")
                                 .arg(letters(i / 1000))
                                 .arg(i % 1000 / 10)
                                 .arg(i % 10));
        std::shuffle(gridPaths.begin(), gridPaths.end(), shuffle);
        int grids = 0;
        const double groupedGrid = medianMilliseconds([&] {
            grids = int(findNumberedSeries(gridPaths).size());
            sink = sink + grids;
        });
        // The viewer's series file for every file of the folder, in each format.
        QList<BatchFile> batch;
        for (const QString &path : std::as_const(paths))
            batch.append({path, QString::number(batch.size()), QString()});
        double manifests[3];
        const QStringList formats{"series", "pvd", "visit"};
        for (int f = 0; f < 3; ++f) {
            manifests[f] = medianMilliseconds([&] {
                sink = sink + int(SeriesManifest::text(formats[f], batch, QString()).bytes.size());
            });
        }

        std::printf("%d files (%d groups)\n", count, groups);
        const auto line = [&](const char *step, double milliseconds) {
            std::printf("  %-40s %9.1f ms  %6.1fx\n", step, milliseconds, milliseconds / floor);
        };
        line("QDir::entryList, unsorted (the floor)", floor);
        line("QDir::entryList, sorted by name", listedByName);
        line("walkFolder", walked);
        line("natural order of the paths", sorted);
        line("grouping into series", grouped);
        line("walk, order and grouping together", walked + sorted + grouped);
        line(qPrintable(QString("grouping steps x parts (%1 series)").arg(grids)), groupedGrid);
        line("series file (.series JSON)", manifests[0]);
        line("series file (.pvd)", manifests[1]);
        line("series file (.visit)", manifests[2]);
        std::printf("  %-40s %9.1f ms  %6.1fx the finder on as many short names (%.1f ms)\n",
                    qPrintable(QString("grouping %1 names of 1,000 runs each").arg(named)),
                    groupedLong, groupedLong / groupedShort, groupedShort);
    }
    return 0;
}
