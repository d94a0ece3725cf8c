// List actions benchmark: the actions a user takes on a long file list, each
// driven through the window as a user drives it (its keys, or a click on the
// header's switch), timed from the key to the moment the list has settled
// (every row made, the rows deleted, the list painted), against the floor of
// the same run: an empty window's start, from its construction to its first
// paint. Each time is also given in processor time (the scaling check's: less
// disturbed by a busy machine).
//
// One window per size takes the actions in turn, its N files dropped in a
// shuffled order so that sorting has work to do. An action that took more than
// --skip-after milliseconds at one size is not run at the next (ten times the
// rows): a list action that grows with the square of the rows would take hours.
//
//   ops_bench [--skip-after MS] [--only TEXT] [N ...]   (default: 1000 10000 100000)
//
// on the offscreen platform; --only runs the actions whose name holds TEXT.
#include "Dropvane.h"
#include "bench_support.h"
#include "filelist/FileGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// The processor time the process has had: on a busy machine, less disturbed by
// the others' load than the time on the clock.
double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QGridLayout *fileGrid(Dropvane &window)
{
    return window.findChild<QGridLayout *>("MF_QGL_FileList");
}

// Until nothing waits to be deleted, and the list has painted what it now shows.
void settle(Dropvane &window)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    // Clear List shows the drop page instead.
    QWidget *rows = window.findChild<QWidget *>("MF_QW_FileListRows");
    if (!rows->isVisible())
        rows = window.centralWidget();
    rows->update();
    waitForPaint(rows);
}

void press(Dropvane &window, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && window.isAncestorOf(focus) ? focus : &window, Qt::Key(key), modifiers);
}

// The file rows the window holds: the title counts them, made or not.
QString listTitle(Dropvane &window)
{
    return window.findChild<QGroupBox *>("MF_QGB_MainList")->title();
}

struct Action
{
    const char *name;
    std::function<void(Dropvane &)> prepare; // untimed, before the action
    std::function<void(Dropvane &)> act;
    bool undoesPrevious = false; // skipped when the action before it was
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1"); // as the program runs
    QApplication app(argc, argv);
    QList<int> counts;
    double skipAfterMs = 5000;
    QString only;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--skip-after") && i + 1 < arguments.size())
            skipAfterMs = arguments.at(++i).toDouble();
        else if (arguments.at(i) == QLatin1String("--only") && i + 1 < arguments.size())
            only = arguments.at(++i);
        else
            counts.append(arguments.at(i).toInt());
    }
    if (counts.isEmpty())
        counts = {1000, 10000, 100000};

    // A folder whose files Add Folder brings into the long list.
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("added"));
    QDir().mkpath(folder);
    for (int i = 0; i < 100; ++i)
        QFile(folder + QStringLiteral("/added_%1.txt").arg(i, 3, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);

    FakeSystem *system = nullptr;
    const QList<Action> actions{
        {"Exclude all rows (Ctrl+Shift+A)", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Include all rows (Ctrl+A)", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_A, Qt::ControlModifier); }},
        {"the header's Dis switch off", nullptr,
         [](Dropvane &w) {
             QTest::mouseClick(fileGridWidget(fileGrid(w), 0, DisColumn), Qt::LeftButton);
         }},
        {"the header's Dis switch on", nullptr,
         [](Dropvane &w) {
             QTest::mouseClick(fileGridWidget(fileGrid(w), 0, DisColumn), Qt::LeftButton);
         },
         true},
        // Scrolling costs as much at any length: only the rows in view have widgets.
        {"Page Down in the list",
         [](Dropvane &w) { fileGridWidget(fileGrid(w), 1, NameColumn)->setFocus(); },
         [](Dropvane &w) { press(w, Qt::Key_PageDown, Qt::NoModifier); }},
        {"End, to the last row", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_End, Qt::NoModifier); }},
        {"Home, to the first row", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_Home, Qt::NoModifier); }},
        {"Alt+Down on row 1",
         [](Dropvane &w) { fileGridWidget(fileGrid(w), 1, NameColumn)->setFocus(); },
         [](Dropvane &w) { press(w, Qt::Key_Down, Qt::AltModifier); }},
        {"Sort by Name, shuffled (Ctrl+Shift+N)", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Remove excluded rows, one excluded",
         [](Dropvane &w) {
             QTest::mouseClick(fileGridWidget(fileGrid(w), 2, IncludeColumn), Qt::LeftButton);
         },
         [](Dropvane &w) { press(w, Qt::Key_Delete, Qt::ControlModifier); }},
        {"Add Folder, 100 files (Ctrl+Shift+O)",
         [&](Dropvane &) { system->fileDialogs.answers.enqueue(folder); },
         [](Dropvane &w) { press(w, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Group Series (Ctrl+G)", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_G, Qt::ControlModifier); }},
        {"Ungroup Series (Ctrl+Shift+G)", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Clear List (Ctrl+Shift+Delete)", nullptr,
         [](Dropvane &w) { press(w, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier); }},
    };

    QMap<QString, double> previous; // each action's time at the size before
    for (int count : counts) {
        TestEnvironment environment;
        environment.useSettings(benchSettings());
        environment.writeRecent(
            "<DVN><EXE><ENTRY name=\"01.Keldra Session\" file=\"/bin/true\"/></EXE></DVN>");
        FakeSystem fakes;
        system = &fakes;

        emptyStart(); // warms the caches
        const double floor = emptyStart();

        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(QUrl::fromLocalFile(benchFileName(i)));
        std::shuffle(urls.begin(), urls.end(), *QRandomGenerator::global());
        QMimeData data;
        data.setUrls(urls);

        Dropvane window;
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return 1;
        waitForPaint(&window);
        QElapsedTimer clock;
        clock.start();
        double processor = processorMilliseconds();
        dropOnto(window, data);
        settle(window);
        std::printf("%d rows: floor (an empty window's start) %.1f ms; rows made in %.0f ms "
                    "(processor %.0f ms)\n",
                    count, floor, milliseconds(clock), processorMilliseconds() - processor);
        std::fflush(stdout);

        bool previousSkipped = false;
        for (const Action &action : actions) {
            if (!only.isEmpty() && !QString::fromLatin1(action.name).contains(only))
                continue;
            const double before = previous.value(QString::fromLatin1(action.name), -1);
            const bool skip = before > skipAfterMs || (action.undoesPrevious && previousSkipped);
            previousSkipped = skip;
            if (skip) {
                if (before > skipAfterMs)
                    std::printf("  %-40s skipped: %.0f ms at a tenth of the rows\n", action.name,
                                before);
                else
                    std::printf("  %-40s skipped with the action before it\n", action.name);
                previous[QString::fromLatin1(action.name)] = qMax(before, skipAfterMs + 1) * 10;
                std::fflush(stdout);
                continue;
            }
            if (action.prepare) {
                action.prepare(window);
                settle(window);
            }
            clock.restart();
            processor = processorMilliseconds();
            action.act(window);
            settle(window);
            const double took = milliseconds(clock);
            processor = processorMilliseconds() - processor;
            previous[QString::fromLatin1(action.name)] = took;
            std::printf("  %-40s %9.1f ms (%7.1fx)  processor %9.1f ms   %s\n", action.name, took,
                        took / floor, processor, qPrintable(listTitle(window)));
            std::fflush(stdout);
        }
        std::printf("  peak memory so far %.0f MB\n", peakMegabytes());
        std::fflush(stdout);
    }
    return 0;
}
