/*
 * Checks the arithmetic that keeps a window's frame, not just its contents, within the usable part
 * of a screen. One table covers growing, moving and limiting a window on a single screen; the
 * other asks whether a window lies wholly on one of two screens side by side. Geometries are given
 * without the frame, so the margins are added on top.
 */
#include "system/ScreenPlace.h"

#include <QTest>

// A 1366 x 768 screen with a 32 px panel at the top; a frame with a 24 px title bar.
namespace {
const QRect screen(0, 32, 1366, 736);
const QMargins frame(1, 24, 1, 1);
} // namespace

class TestScreenPlace : public QObject
{
    Q_OBJECT

private slots:
    void fitFrameInside_data();
    void fitFrameInside();
    void fitsOnAScreen_data();
    void fitsOnAScreen();
};

void TestScreenPlace::fitFrameInside_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");

    QTest::newRow("fits: grows to what it wants, stays")
        << QRect(100, 100, 400, 300) << QSize(500, 400) << QSize(200, 200)
        << QRect(100, 100, 500, 400);
    QTest::newRow("never shrinks below its size by itself")
        << QRect(100, 100, 600, 500) << QSize(500, 400) << QSize(200, 200)
        << QRect(100, 100, 600, 500);
    // The height left is 736 less 24 for the title bar and 1 for the bottom border, 711; x moves
    // to 1 to show the left border.
    QTest::newRow("forty rows: the title bar and the border count")
        << QRect(0, 56, 700, 300) << QSize(700, 768) << QSize(300, 300)
        << QRect(1, 56, 700, 736 - 25);
    QTest::newRow("moved in from the right and the bottom")
        << QRect(1200, 600, 400, 300) << QSize(400, 300) << QSize(200, 200)
        << QRect(1366 - 401, 768 - 301, 400, 300);
    // The top of the contents cannot be above 32 + 24 = 56.
    QTest::newRow("moved in from above the panel")
        << QRect(-50, 0, 400, 300) << QSize(400, 300) << QSize(200, 200) << QRect(1, 56, 400, 300);
    QTest::newRow("the minimum wins, the title bar stays in reach")
        << QRect(0, 56, 300, 300) << QSize(300, 300) << QSize(1500, 900) << QRect(1, 56, 1500, 900);
}

void TestScreenPlace::fitFrameInside()
{
    QFETCH(QRect, geometry);
    QFETCH(QSize, wanted);
    QFETCH(QSize, minimum);
    QFETCH(QRect, fitted);

    // The leading :: reaches the free function; without it the name would find this slot.
    QCOMPARE(::fitFrameInside(geometry, wanted, minimum, frame, screen), fitted);
}

void TestScreenPlace::fitsOnAScreen_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("fits");

    QTest::newRow("inside the first") << QRect(100, 100, 400, 300) << true;
    QTest::newRow("inside the second") << QRect(1500, 100, 400, 300) << true;
    // The frame starts at 40 - 24 = 16, above the panel's lower edge at 32.
    QTest::newRow("its title bar under the panel") << QRect(100, 40, 400, 300) << false;
    QTest::newRow("across both") << QRect(1200, 100, 400, 300) << false;
    QTest::newRow("on a screen no longer there") << QRect(3000, 100, 400, 300) << false;
}

void TestScreenPlace::fitsOnAScreen()
{
    QFETCH(QRect, geometry);
    QFETCH(bool, fits);

    QCOMPARE(::fitsOnAScreen(geometry, frame, {screen, QRect(1366, 0, 1920, 1080)}), fits);
}

QTEST_GUILESS_MAIN(TestScreenPlace)
#include "tst_screenplace.moc"
