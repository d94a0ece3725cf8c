// Type detection with a pattern that backtracks without end when unbounded:
// "*a*a*a*a*a*a*a*a*b" against N names of 250 characters that it does not match,
// beside the same names against extension patterns alone. Then 10,000 names
// against 1,000 patterns (extensions, then wildcards), each as a ratio to a plain
// suffix match of the same names against the same extensions, in the same run.
//
//   pattern_bench [N ...]        (default: 500 10000)
#include "settings/FileTypeDetector.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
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

// The floor: each name against the extensions with endsWith() until one fits.
double millisecondsForSuffixes(const QStringList &extensions, const QStringList &names)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype found = 0;
    for (const QString &name : names) {
        for (const QString &extension : extensions) {
            if (name.endsWith(extension, Qt::CaseInsensitive)) {
                ++found;
                break;
            }
        }
    }
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    if (found < 0)
        std::printf("?");
    return elapsed;
}

// The best of five runs, so that a pause of the machine does not count.
template <typename Run> double best(Run run)
{
    double fastest = run();
    for (int i = 1; i < 5; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

void manyPatterns()
{
    constexpr int patternCount = 1000;
    constexpr int nameCount = 10000;
    QStringList extensions;
    QStringList extensionPatterns;
    QStringList wildcardPatterns;
    for (int i = 0; i < patternCount; ++i) {
        extensions.append(QString(".p%1").arg(i));
        extensionPatterns.append(QString("*.p%1").arg(i));
        wildcardPatterns.append(QString("shot_*_v?.p%1").arg(i));
    }
    // Names of 40 characters; the extension of each is somewhere in the table.
    QStringList names;
    for (int i = 0; i < nameCount; ++i)
        names.append(QString("shot_%1_v2.p%2").arg(i, 26, 10, QChar('0')).arg(i % patternCount));
    const FileTypeDetector byExtension = detectorFor(extensionPatterns);
    const FileTypeDetector byWildcards = detectorFor(wildcardPatterns);
    const double floor = best([&] { return millisecondsForSuffixes(extensions, names); });
    const double plain = best([&] { return millisecondsFor(byExtension, names); });
    const double wild = best([&] { return millisecondsFor(byWildcards, names); });
    std::printf("\n%d names, %d patterns (best of 5)\n", nameCount, patternCount);
    std::printf("  plain suffix match (floor)  %9.1f ms\n", floor);
    std::printf("  extension patterns          %9.1f ms  %5.1fx\n", plain, plain / floor);
    std::printf("  wildcard patterns           %9.1f ms  %5.1fx\n", wild, wild / floor);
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
    manyPatterns();
    return 0;
}
