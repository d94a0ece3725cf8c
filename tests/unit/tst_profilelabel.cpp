/*
 * Checks that a zero-based row index and a name turn into a label with a one-based number of at
 * least two digits, and that the label alone leads back to the index. One table feeds both
 * directions.
 */
#include "recent/ProfileLabel.h"

#include <QTest>

// Profile labels: "NN.name", and the row a label leads back to.
class TestProfileLabel : public QObject
{
    Q_OBJECT

private slots:
    void profileLabels_data();
    void profileLabels();
};

void TestProfileLabel::profileLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    QTest::newRow("first") << 0 << "Keldra"
                           << "01.Keldra";
    QTest::newRow("second") << 1 << "Other"
                            << "02.Other";
    QTest::newRow("ninety-ninth") << 98 << "P"
                                  << "99.P";
    // Two digits are a minimum width, not a fixed one: index 99 becomes 100, so the way back
    // cannot assume the dot is the third character.
    QTest::newRow("hundredth has three digits") << 99 << "P"
                                                << "100.P";
    QTest::newRow("dots in the name") << 4 << "a.b.c"
                                      << "05.a.b.c";
    QTest::newRow("empty name") << 2 << ""
                                << "03.";
    // The name must come out as it went in; filling it in with one QString::arg() and then calling
    // arg() again would replace its %1.
    QTest::newRow("placeholder-like name") << 0 << "%1 %2"
                                           << "01.%1 %2";
}

void TestProfileLabel::profileLabels()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, label);

    QCOMPARE(profileLabel(index, name), label);
    QCOMPARE(profileRowOfLabel(label), index);
}

QTEST_GUILESS_MAIN(TestProfileLabel)
#include "tst_profilelabel.moc"
