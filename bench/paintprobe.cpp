// paintprobe: times a Qt program's first paint from outside, with no hook in the
// program itself. Build the "paintprobe" target, then start any Qt Widgets
// program with
//
//   LD_PRELOAD=/path/to/libpaintprobe.so PAINTPROBE_T0_NS=<CLOCK_MONOTONIC ns> program
//
// where PAINTPROBE_T0_NS is the moment the harness started the process. When the
// first paint pass of a window has finished, the probe prints one line to stderr
//
//   paintprobe: shown_ms=12.3 painted_ms=45.6 imageformats=ico libjpeg=no
//
// (times since PAINTPROBE_T0_NS; the image plugins and whether libjpeg were
// loaded by then) and closes every window, so the program ends as when the user
// closes it. PAINTPROBE_KEEP=1 leaves the windows open.
//
// A window with a list that scrolls is then scrolled to the end of its longest
// list, as a user would to reach the last row, and a second line tells when
// that has painted:
//
//   paintprobe: built_ms=123.4
//
// PAINTPROBE_TRIGGER=<action> then triggers the window's action of that object
// name (or text), lets the window handle what that posted, and tells how long
// that took before it closes the window:
//
//   paintprobe: triggered_ms=123.4

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

double millisecondsSinceStart()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    const qint64 startNs = qEnvironmentVariable("PAINTPROBE_T0_NS").toLongLong();
    return startNs > 0 ? double(nowNs - startNs) / 1e6 : -1.0;
}

// What the process has mapped: the image plugins, and libjpeg.
QString loadedImageLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QStringLiteral("imageformats=? libjpeg=?");
    const QString text = QString::fromLocal8Bit(maps.readAll());
    QSet<QString> plugins;
    const QRegularExpression plugin(QStringLiteral("imageformats/libq(\\w+)\\.so"));
    for (auto it = plugin.globalMatch(text); it.hasNext();)
        plugins.insert(it.next().captured(1));
    QStringList sorted(plugins.cbegin(), plugins.cend());
    sorted.sort();
    return QStringLiteral("imageformats=%1 libjpeg=%2")
        .arg(sorted.isEmpty() ? QStringLiteral("none") : sorted.join(QLatin1Char(',')),
             text.contains(QStringLiteral("libjpeg")) ? QStringLiteral("yes")
                                                      : QStringLiteral("no"));
}

class PaintProbe : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done || !watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Show && m_shownMs < 0 &&
            static_cast<QWidget *>(watched)->isWindow())
            m_shownMs = millisecondsSinceStart();
        if (event->type() == QEvent::Paint) {
            m_done = true;
            // The whole paint pass runs before the event loop turns again.
            QTimer::singleShot(0, this,
                               m_scrolled ? &PaintProbe::reportScrolled : &PaintProbe::report);
        }
        return false;
    }

private:
    void report()
    {
        const double paintedMs = millisecondsSinceStart();
        std::fprintf(stderr, "paintprobe: shown_ms=%.1f painted_ms=%.1f %s\n", m_shownMs, paintedMs,
                     qPrintable(loadedImageLibraries()));
        std::fflush(stderr);
        if (QScrollBar *bar = longestList(); bar && bar->maximum() > 0) {
            bar->setValue(bar->maximum());
            m_scrolled = true;
            m_done = false;
            return;
        }
        triggerThenClose();
    }

    void reportScrolled()
    {
        std::fprintf(stderr, "paintprobe: built_ms=%.1f\n", millisecondsSinceStart());
        std::fflush(stderr);
        m_done = true;
        triggerThenClose();
    }

    // The vertical scroll bar that scrolls the most, or null.
    static QScrollBar *longestList()
    {
        QScrollBar *longest = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (auto *area : window->findChildren<QAbstractScrollArea *>()) {
                QScrollBar *bar = area->verticalScrollBar();
                if (area->isVisible() && (!longest || bar->maximum() > longest->maximum()))
                    longest = bar;
            }
        }
        return longest;
    }

    // The action asked for, timed until the window has handled what it posted.
    void triggerThenClose()
    {
        const QString wanted = qEnvironmentVariable("PAINTPROBE_TRIGGER");
        QAction *action = wanted.isEmpty() ? nullptr : findAction(wanted);
        if (!action) {
            if (!wanted.isEmpty())
                std::fprintf(stderr, "paintprobe: no action %s\n", qPrintable(wanted));
            close();
            return;
        }
        QElapsedTimer timer;
        timer.start();
        action->trigger();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::fprintf(stderr, "paintprobe: triggered_ms=%.1f\n", double(timer.nsecsElapsed()) / 1e6);
        std::fflush(stderr);
        close();
    }

    static QAction *findAction(const QString &name)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (QAction *action : window->findChildren<QAction *>()) {
                if (action->objectName() == name || action->text().remove(QLatin1Char('&')) == name)
                    return action;
            }
        }
        return nullptr;
    }

    static void close()
    {
        if (qEnvironmentVariableIntValue("PAINTPROBE_KEEP") == 0)
            QApplication::closeAllWindows();
    }

    bool m_done = false;
    bool m_scrolled = false; // the longest list was scrolled to its end
    double m_shownMs = -1.0;
};

void installProbe()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    qApp->installEventFilter(new PaintProbe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
