#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Numbered series: two or more files in one folder whose names differ only in
// one run of decimal digits at the same place (res_0001.vtu ... res_0100.vtu,
// shot.1001.exr ..., step1.dat ... step12.dat).
//
// What counts:
// - Digits are the ASCII digits 0-9; other scripts' digits are plain text.
//   Numbers have any length and are compared by their digits, never converted.
//   "-" before a run is text, not a sign: a-1.dat and a-2.dat are 1 and 2.
// - A run inside an extension that has letters (.mp4, .c4d) is part of the type
//   and never varies: a.mp3 and a.mp4 are two files, not a series. An extension
//   of digits alone (out.001) is a number.
// - Padding: numbers written with a leading zero are padded to their length,
//   and a series holds one padding. A series whose numbers all have the same
//   length is padded to it (1001 ... 1100 is "####"); numbers longer than the
//   padding join it (f_0999, f_1000, f_10000: "%04d" writes 10000 so). Numbers of
//   differing lengths with no leading zero are unpadded (width 0).
// - The same number in two writings (a01.x and a1.x, different files) goes to
//   two series, one for each padding, each needing two files of its own; so
//   a01.x and a1.x alone are two single files. A series never holds a number
//   twice: a path given twice joins once, the repeat stays a file of its own.
// - Decimal steps: a number with one "." between digits, at the same place in
//   every member (Result-0.0005.vtk, Result-0.001.vtk; t_1.25.vtu, t_2.5.vtu),
//   is one value when the members differ in the digits before the "." or in how
//   many follow it; they are ordered by value. Names whose digits before the "."
//   are the same and whose fractions are as long (frame1.0001.png ...) stay a
//   series of the digits after it, and shot.1001.exr has no digit before its ".".
// - A restart family of Exodus files (sim.e, sim.e-s.001, sim.e-s.002 ...) is
//   one series with the file without "-s." first, as number 0.
// - Time x part: files whose names differ in the last two runs of digits and
//   fill more than half of the grid those make, two steps at least having more
//   than one part (mesh.dt5_r0.vtu, mesh.dt5_r1.vtu, mesh.dt6_r0.vtu ...), are
//   one series of steps and parts; two runs joined by "." are a decimal. The part is the run
//   after "r", "rank", "proc", "p" or "part" (a word ending there), else the run
//   with fewer values, else the left one.
// - Digits varying at two places otherwise: the rightmost place that varies decides, as
//   step and frame numbers come last (cam2_0001.exr ... cam2_0100.exr is one
//   series on the last run). Files left over try the places further left. So
//   x1_y1, x1_y2, x2_y1, x3_y1 (no grid) are the series x1_y# and x#_y1, while
//   a1_b1 and a2_b2, which differ at both places, are two single files.

// Numbers from first to last, without leading zeros; equal for one number.
struct NumberRange
{
    QString first;
    QString last;
    bool operator==(const NumberRange &other) const
    {
        return first == other.first && last == other.last;
    }
};

// A series, or one file that is no member of any.
struct FileGroup
{
    // Indices into the input: a series' members in number order.
    QList<int> members;
    // The digit run of each member as written, parallel to members. A single
    // file: the last digit run of its name outside a lettered extension, or
    // one empty string when the name has none.
    QStringList numbers;
    // folder + prefix + numbers[i] + suffix is the path of member i.
    QString folder; // the path up to and including its last "/"
    QString prefix;
    QString suffix;
    // A padded series: the digits of its numbers ("####" for 4). An unpadded
    // series: 0. A single file: 0.
    int width = 0;
    // The numbers between the first and the last that no member has, as
    // ranges in ascending order, and how many numbers they hold (decimal).
    QList<NumberRange> missing;
    QString missingCount = QStringLiteral("0");
    // A series of decimal steps ("0.0005", "1.25"): numbers are the values as
    // written, in order of value; nothing is missing between them.
    bool decimal = false;
    // A series of time steps x parts (mesh.dt5_r0.vtu ...): numbers are the
    // steps, partNumbers the parts, members in step then part order, and middle
    // the text between the two runs; partFirst when the part's run comes first
    // in the name. Empty partNumbers: a series of one axis.
    QStringList partNumbers;
    QString middle;
    bool partFirst = false;
    int partWidth = 0;
    bool axesFlipped = false; // the user swapped the axes the finder chose
    // A restart family (sim.e, sim.e-s.001, sim.e-s.002): the name of the first
    // member, which has no number of its own (its number is "0").
    QString headName;

    bool isSeries() const { return members.size() > 1; }
    bool hasParts() const { return !partNumbers.isEmpty(); }
    QString path(int member) const
    {
        if (member == 0 && !headName.isEmpty())
            return folder + headName;
        if (!hasParts())
            return folder + prefix + numbers.at(member) + suffix;
        return partFirst
                   ? folder + prefix + partNumbers.at(member) + middle + numbers.at(member) + suffix
                   : folder + prefix + numbers.at(member) + middle + partNumbers.at(member) +
                         suffix;
    }
};

// The files in groups, each path in exactly one, the groups in the order of
// their first member in the input. Paths use "/" as separator; the folder is
// the text before the last one, compared exactly. Linear in the number and
// length of the names: one hash per place a run of digits is at, of the
// rightmost seriesPlacesLooked places of a name (in a name with more runs, a
// number further left is taken for text).
QList<FileGroup> findNumberedSeries(const QStringList &paths);
constexpr int seriesPlacesLooked = 16;
// The same where only files of one kind share a series (kinds parallel to
// paths: rows that differ in type or switches stay apart).
QList<FileGroup> findNumberedSeries(const QStringList &paths, const QStringList &kinds);

// The series' name with the digit run written as "#" repeated to the width; an
// unpadded series' run is one "#" (as "%01d" is "%d": at least one digit).
// A single file: its name.
QString groupPatternName(const FileGroup &group);

// What the group's row shows: for a series its pattern name, two spaces, the
// range of numbers and the count, as "res_####.vtu  1-100 (98 files, 2
// missing)" (numbers without leading zeros); for a single file its name.
QString groupRowText(const FileGroup &group);

// Lines for the row's tooltip: the folder, the first and the last file, and
// for a series with gaps the missing numbers as ranges ("3-7, 12"), the first
// missingRangesShown of them and then how many more.
QString groupToolTip(const FileGroup &group);
constexpr int missingRangesShown = 20;

// What a command template's series placeholders stand for in a group's row. A
// single file stands for itself: first = last = pattern = its path, count 1,
// start = end = its number (see FileGroup::numbers), possibly empty.
struct SeriesValues
{
    QString first;   // path of the first file
    QString last;    // path of the last file
    QString start;   // number of the first file as written in its name
    QString end;     // number of the last file as written in its name
    int count = 0;   // files in the group
    QString pattern; // path with the digit run as in groupPatternName()
    // The numbers of the files, ascending, without leading zeros, consecutive
    // ones as "first-last", runs separated by "," ("1-2,5,100"); a single file:
    // its number, or empty when its name has none.
    QString frames;
    // The numbers between the first and the last that no file has, in the same
    // form; empty when there are none.
    QString missing;
    // The path as a printf format ("res_%04d.vtu", "%d" unpadded, a "%" of the
    // path written "%%") and as a glob ("res_????.vtu", "*" unpadded, "?", "*"
    // and "[" of the path bracketed). A single file: its own path so written.
    QString printfPattern;
    QString globPattern;
    QString parts = QStringLiteral("1"); // files of one time step
};
SeriesValues seriesValues(const FileGroup &group);

// The series with its axes swapped (steps become parts): members reordered.
// Anything else is returned as it is.
FileGroup withAxesFlipped(const FileGroup &group);

// The distinct steps of a series in order (for one axis: its numbers).
QStringList seriesSteps(const FileGroup &group);

// Numbers as ranges: "first-last" or one number, joined by ","; empty for none.
QString rangesText(const QList<NumberRange> &ranges);
// The numbers (digits, ascending and distinct in value) as ranges of consecutive
// ones, without leading zeros.
QList<NumberRange> consecutiveRanges(const QStringList &numbers);

// A number as a step value: digits without leading zeros ("0" for zero); a
// decimal as written but for leading zeros before its ".".
QString stepValue(const QString &number);

// Decimal helpers on digit strings of any length (exposed for the tests).
// compareNumbers: by value, leading zeros ignored. The others take and give
// digits without leading zeros ("0" for zero); subtraction needs a >= b.
int compareNumbers(QStringView a, QStringView b);
// By value, for numbers with or without one ".".
int compareDecimals(QStringView a, QStringView b);
QString addNumbers(QStringView a, QStringView b);
QString subtractNumbers(QStringView a, QStringView b);
