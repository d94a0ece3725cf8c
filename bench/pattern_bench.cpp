// Type detection with a pattern that backtracks without end when unbounded:
// "*a*a*a*a*a*a*a*a*b" against N names of 250 characters that it does not match,
// beside the same names against extension patterns alone.
//
//   pattern_bench [N ...]        (default: 500 10000)
#include "settings/FileTypeDetector.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

FileTypeDetector detectorFor(const QStringList &patterns)
{
    QMap<QString, QString> table;
    for (const QString &pattern : patterns)
        table.insert(patternToRegularExpression(pattern), pattern);
    return FileTypeDetector(table);
}

double millisecondsFor(const FileTypeDetector &detector, const QStringList &names)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString &name : names)
        detector.detect(name);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        counts.append(argument.toInt());
    if (counts.isEmpty())
        counts = {500, 10000};

    const QStringList extensions{"*.png", "*.txt", "*.sca", "*.exr"};
    const FileTypeDetector plain = detectorFor(extensions);
    const FileTypeDetector slow = detectorFor(QStringList(extensions) << "*a*a*a*a*a*a*a*a*b");
    std::printf("%8s  %16s  %16s\n", "names", "extensions only", "with the pattern");
    for (int count : std::as_const(counts)) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QString(i % 50, 'c') + 'b' + QString(249 - i % 50, 'a'));
        std::printf("%8d  %13.1f ms  %13.1f ms\n", count, millisecondsFor(plain, names),
                    millisecondsFor(slow, names));
    }
    return 0;
}
