/*
 * Checks which picture file is picked for a screen's pixel ratio and how the pixmap is tagged with
 * it. The table test passes its ratios explicitly to the free function. The window test takes the
 * ratio from the running application, so it needs the scale that main sets.
 */
#include "Images.h"
#include "WindowTest.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// Runs with a scale factor of 2, as on a high-density screen.
class TestHighDensity : public WindowTest
{
    Q_OBJECT

private slots:
    // Each test writes the settings it needs.
    void init() { setUpWorld(); }
    void cleanup() { tearDownWorld(); }

    void pixmapForRatio_data();
    void pixmapForRatio();
    void dropPagePictureIsSharpAtScaleTwo();
};

void TestHighDensity::pixmapForRatio_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("pixmapRatio");

    const QString crest = ":/files/images/Dropvane.png";
    QTest::newRow("plain screen") << crest << 1.0 << QSize(207, 255) << 1.0;
    QTest::newRow("dense screen") << crest << 2.0 << QSize(414, 510) << 2.0;
    // Logical size stays 207 x 255: 414 / 2.0 and 510 / 2.0.
    QTest::newRow("in between: the larger one, scaled down")
        << crest << 1.5 << QSize(414, 510) << 2.0;
    QTest::newRow("no @2x copy: the plain one")
        << ":/files/images/unCheck.ico" << 2.0 << QSize(256, 256) << 1.0;
}

void TestHighDensity::pixmapForRatio()
{
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    QFETCH(qreal, pixmapRatio);

    // The leading :: is needed: this test slot has the same name and would hide the free function.
    const QPixmap pixmap = ::pixmapForRatio(path, ratio);
    QCOMPARE(pixmap.size(), pixels);
    QCOMPARE(pixmap.devicePixelRatio(), pixmapRatio);
}

void TestHighDensity::dropPagePictureIsSharpAtScaleTwo()
{
    m_environment->useProfiles({"Keldra"});
    Dropvane &window = make();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Confirms the scale took effect; otherwise the crest checks below would fail for an unrelated
    // reason.
    QCOMPARE(window.devicePixelRatioF(), 2.0);
    const auto *crest = window.findChild<QLabel *>("MP01_QL_Crest");
    QCOMPARE(crest->pixmap().size(), QSize(414, 510));
    QCOMPARE(crest->pixmap().devicePixelRatio(), 2.0);
    // Same logical size as on a plain screen, so the layout does not change.
    QCOMPARE(crest->sizeHint(), QSize(207, 255) + QSize(10, 10));
}

int main(int argc, char *argv[])
{
    // Must come before QApplication is constructed, which reads the variable; QTEST_MAIN would
    // leave no place for it.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdensity.moc"
