#include "FileGrid.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QByteArray settingsXml = R"(<R><GENERAL><ENTRY name="Text" extention="*.txt"/>
    <ENTRY name="Image" extention="*.png"/></GENERAL>
  <EXE name="Keldra"><FILECMD fileExt="txt"><TYPE interface="Text;Image">
    <ENTRY tag="a" line="~file~"/></TYPE></FILECMD><CMD><ARG line="~file~"/></CMD></EXE>
  <EXE name="Other"><FILECMD fileExt="txt"/></EXE></R>)";

} // namespace

// The window by keyboard alone.
class TestKeyboard : public WindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enterAndEscape_data();
    void enterAndEscape();
    void focusShowsFromTheStart();
    void tabGoesThroughOneRowThenOn();
    void arrowsMoveBetweenRows();
    void includeAndExcludeAll();

private:
    // The window with the files named, an executable shown for the first
    // profile unless told otherwise.
    Dropvane &start(const QStringList &names, bool remembered = true)
    {
        if (remembered)
            m_environment->writeRecent(TestEnvironment::recentXml({{"01.Keldra", "/opt/viewer"}}));
        return WindowTest::start(names);
    }
    QWidget *cell(int row, int column) const
    {
        return fileGridWidget(m_window->findChild<QGridLayout *>("MF_QGL_FileList"), row, column);
    }
    QPushButton *button(const char *name) const { return m_window->findChild<QPushButton *>(name); }
    // Types keys at whatever has the focus, as a user does.
    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : m_window.get(), Qt::Key(key), modifiers);
    }
};

void TestKeyboard::init()
{
    setUpWorld(settingsXml);
}

void TestKeyboard::cleanup()
{
    tearDownWorld();
}

void TestKeyboard::enterAndEscape_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("remembered"); // an executable shown: OK usable
    QTest::addColumn<int>("focusRow");    // -1: OK has the focus
    QTest::addColumn<int>("focusColumn");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("exits");
    QTest::addColumn<int>("starts");

    const QStringList two{"a.txt", "b.png"};
    QTest::newRow("Enter on OK") << two << true << -1 << 0 << int(Qt::Key_Return) << QList<int>{0}
                                 << 1;
    QTest::newRow("Enter from a type box")
        << two << true << 2 << int(TypeColumn) << int(Qt::Key_Enter) << QList<int>{0} << 1;
    QTest::newRow("Return from a switch")
        << two << true << 1 << int(DisColumn) << int(Qt::Key_Return) << QList<int>{0} << 1;
    QTest::newRow("Enter while OK is disabled does nothing")
        << two << false << 1 << int(NameColumn) << int(Qt::Key_Return) << QList<int>() << 0;
    QTest::newRow("Escape from a row: Cancel")
        << two << true << 1 << int(TypeColumn) << int(Qt::Key_Escape) << QList<int>{10} << 0;
    QTest::newRow("Escape on the drop page: Cancel")
        << QStringList() << true << -1 << 0 << int(Qt::Key_Escape) << QList<int>{10} << 0;
}

void TestKeyboard::enterAndEscape()
{
    QFETCH(QStringList, files);
    QFETCH(bool, remembered);
    QFETCH(int, focusRow);
    QFETCH(int, focusColumn);
    QFETCH(int, key);
    QFETCH(QList<int>, exits);
    QFETCH(int, starts);

    start(files, remembered);
    if (focusRow >= 0)
        cell(focusRow, focusColumn)->setFocus();
    else if (!files.isEmpty())
        button("BF_QPB_AcceptButton")->setFocus();
    type(key);
    QCOMPARE(m_system->exits.codes, exits);
    QCOMPARE(m_system->starter.starts.size(), starts);
    // The keys are on the buttons' tooltips.
    QVERIFY(button("BF_QPB_AcceptButton")->toolTip().contains("Enter"));
    QVERIFY(button("BF_QPB_CancelButton")->toolTip().contains("Escape"));
}

void TestKeyboard::focusShowsFromTheStart()
{
    Dropvane &window = start({"a.txt"});
    // OK has the focus, and the focus is drawn before any key was pressed.
    QCOMPARE(QApplication::focusWidget(), button("BF_QPB_AcceptButton"));
    QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));

    // On the drop page the way to add files has it.
    cleanup();
    init();
    start({});
    QCOMPARE(QApplication::focusWidget(), button("MP01_QPB_AddFiles"));
}

void TestKeyboard::tabGoesThroughOneRowThenOn()
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(QString("f%1.txt").arg(i));
    Dropvane &window = start(names);
    button("BF_QPB_CancelButton")->setFocus();

    // From Cancel into the first row: name, type, then the switches...
    const QList<int> order{NameColumn, TypeColumn, IncludeColumn, DisColumn,
                           FunColumn,  VecColumn,  TenColumn};
    for (int column : order) {
        type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cell(1, column));
    }
    // ...and on out of the list: forty rows are not forty stops.
    type(Qt::Key_Tab);
    const auto *selector = window.findChild<QGridLayout *>("MF_QGL_ExeLists");
    QCOMPARE(QApplication::focusWidget(), selector->itemAtPosition(0, 0)->widget());
    // Back again lands on the row's last switch.
    type(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), cell(1, TenColumn));
}

void TestKeyboard::arrowsMoveBetweenRows()
{
    start({"a.txt", "b.png", "c.txt"});
    auto *type2 = qobject_cast<QComboBox *>(cell(2, TypeColumn));
    const int typeIndex = type2->currentIndex();
    cell(1, TypeColumn)->setFocus();

    // Down and Up move along the column, and change no type box on the way.
    type(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), cell(2, TypeColumn));
    QCOMPARE(type2->currentIndex(), typeIndex);
    type(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), cell(2, IncludeColumn));
    type(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), cell(2, TypeColumn));

    // An excluded row is greyed: the arrows land on its include box.
    QTest::mouseClick(qobject_cast<QCheckBox *>(cell(3, IncludeColumn)), Qt::LeftButton);
    cell(2, TypeColumn)->setFocus();
    type(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), cell(3, IncludeColumn));
    // End goes to the last row, the placeholder, and Home to the header.
    type(Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), cell(4, IncludeColumn));
    type(Qt::Key_Home);
    QCOMPARE(QApplication::focusWidget(), cell(0, IncludeColumn));

    // Tab now goes through the row the arrows reached.
    cell(2, NameColumn)->setFocus();
    type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cell(2, TypeColumn));
}

void TestKeyboard::includeAndExcludeAll()
{
    start({"a.txt", "b.png", "c.txt"});
    const auto states = [this] {
        QString text;
        for (int row = 1; row <= 4; ++row) {
            text += qobject_cast<QCheckBox *>(cell(row, IncludeColumn))->isChecked() ? '1' : '0';
            text += cell(row, DisColumn)->isEnabled() ? 'e' : 'g';
        }
        return text;
    };
    cell(2, TypeColumn)->setFocus();
    type(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(states(), QString("0g0g0g0g"));
    type(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(states(), QString("1e1e1e1e"));
    // Once more changes nothing.
    type(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(states(), QString("1e1e1e1e"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
