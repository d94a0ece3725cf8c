#pragma once

// Shared by the in-process benchmarks: a private user folder and settings file,
// the system's seams answered by stand-ins, a clock, the floor of an empty
// window's start and a drop onto the window.

#include "Dropvane.h"
#include "FakeSystem.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QMimeData>
#include <QWidget>

#include <sys/resource.h>

// Settings with a few file types and one profile with five templates per type.
inline QByteArray benchSettings()
{
    return R"(<R><GENERAL>
        <ENTRY name="Image" extention="*.png;*.jpg;*.exr"/>
        <ENTRY name="Text" extention="*.txt;*.csv"/>
        <ENTRY name="Scene" extention="*.sca;*.scb"/>
        <ENTRY name="Any" extention="*.*"/>
      </GENERAL>
      <EXE name="Keldra Session">
        <INTERFACES><ENTRY name="Text" interface="txt"/><ENTRY name="Scene" interface="scn"/></INTERFACES>
        <FILECMD fileExt="txt"><TYPE interface="Image;Text;Scene;Any">
          <ENTRY tag="a_open" line="open ~int~ &quot;~file~&quot;"/>
          <ENTRY tag="b_display" line="display ~num~ &quot;~file~&quot;"/>
          <ENTRY tag="c_function" line="functions ~num~ &quot;~dir~&quot;"/>
          <ENTRY tag="d_plain" line="select ~num~"/>
          <ENTRY tag="e_close" line="close ~num~ ~int~"/>
        </TYPE></FILECMD>
        <CMD><ARG line="-s"/><ARG line="~file~"/></CMD>
      </EXE></R>)";
}

inline QString benchFileName(int i)
{
    static const char *const extensions[] = {"png", "txt", "sca", "exr", "bin"};
    return QStringLiteral("/data/shots/seq%1/file%2.%3")
        .arg(i / 100)
        .arg(i, 5, 10, QLatin1Char('0'))
        .arg(QLatin1String(extensions[i % 5]));
}

// Runs the event loop until the widget has been painted once.
inline void waitForPaint(QWidget *widget)
{
    struct Watcher : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watcher;
    widget->installEventFilter(&watcher);
    while (!watcher.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    widget->removeEventFilter(&watcher);
}

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

inline double milliseconds(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// The floor of the window benchmarks: an empty window, from its construction to
// its first paint.
inline double emptyStart()
{
    QElapsedTimer clock;
    clock.start();
    Dropvane window;
    window.show();
    waitForPaint(&window);
    return milliseconds(clock);
}

// As from a file manager: the drag enters, then drops.
inline void dropOnto(Dropvane &window, const QMimeData &data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}
