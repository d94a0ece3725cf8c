#include "WindowTest.h"
#include "actions/ActionTable.h"
#include "filelist/FileGrid.h"
#include "headless/CommandLine.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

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
    void keysInAnOpenListStayInIt_data();
    void keysInAnOpenListStayInIt();
    void enterPressesTheFocusedButton();
    void focusShowsFromTheStart();
    void tabGoesThroughOneRowThenOn();
    void everyStopShowsItsFocus();
    void arrowsMoveBetweenRows();
    void includeAndExcludeAll();
    void everyActionHasTheKeysOfTheTable_data();
    void everyActionHasTheKeysOfTheTable();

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
    QWidget *selector(int row, int column) const
    {
        return m_window->findChild<QGridLayout *>("MF_QGL_ExeLists")
            ->itemAtPosition(row, column)
            ->widget();
    }
    // Keys as the window system delivers them: to an open list when there is
    // one, after the window's shortcuts had their turn.
    void press(int key)
    {
        QTest::keyClick(m_window->windowHandle(), Qt::Key(key));
        QCoreApplication::processEvents();
    }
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
        << two << false << 1 << int(TypeColumn) << int(Qt::Key_Return) << QList<int>() << 0;
    QTest::newRow("keypad Enter from a switch")
        << two << true << 1 << int(DisColumn) << (int(Qt::Key_Enter) | int(Qt::KeypadModifier))
        << QList<int>{0} << 1;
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
    type(key & ~Qt::KeyboardModifierMask, Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(m_system->exits.codes, exits);
    QCOMPARE(m_system->starter.starts.size(), starts);
    // The keys are on the buttons' tooltips.
    QVERIFY(button("BF_QPB_AcceptButton")->toolTip().contains("Enter"));
    QVERIFY(button("BF_QPB_CancelButton")->toolTip().contains("Escape"));
}

void TestKeyboard::keysInAnOpenListStayInIt_data()
{
    QTest::addColumn<bool>("typeBox"); // else the executable box
    QTest::addColumn<int>("key");      // pressed in the open list
    QTest::addColumn<int>("moved");    // how far the box's choice moved

    QTest::newRow("type box, Return picks") << true << int(Qt::Key_Return) << 1;
    QTest::newRow("type box, Enter picks") << true << int(Qt::Key_Enter) << 1;
    QTest::newRow("type box, Space picks") << true << int(Qt::Key_Space) << 1;
    QTest::newRow("type box, Escape closes the list") << true << int(Qt::Key_Escape) << 0;
    QTest::newRow("executable box, Return picks") << false << int(Qt::Key_Return) << 1;
    QTest::newRow("executable box, Escape closes the list") << false << int(Qt::Key_Escape) << 0;
}

void TestKeyboard::keysInAnOpenListStayInIt()
{
    QFETCH(bool, typeBox);
    QFETCH(int, key);
    QFETCH(int, moved);

    m_environment->writeRecent(
        TestEnvironment::recentXml({{"01.Keldra", "/opt/viewer"}, {"01.Keldra", "/opt/other"}}));
    WindowTest::start({"a.txt", "b.png"});
    auto *box = qobject_cast<QComboBox *>(typeBox ? cell(1, TypeColumn) : selector(0, 1));
    QVERIFY(box);
    box->setFocus();
    const int before = box->currentIndex();

    // Space opens the list, Down highlights the next item, the key acts on the list.
    press(Qt::Key_Space);
    QTRY_VERIFY(box->view()->isVisible());
    press(Qt::Key_Down);
    press(key);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentIndex(), before + moved);
    // Nothing handed over, nothing cancelled: the window stays.
    QCOMPARE(m_system->exits.codes, QList<int>());
    QVERIFY(m_system->starter.starts.isEmpty());
    QVERIFY(m_window->isVisible());

    // Closed, the box lets Enter press OK again, and Escape Cancel.
    QCOMPARE(QApplication::focusWidget(), box);
    press(Qt::Key_Return);
    QCOMPARE(m_system->exits.codes, QList<int>{0});
    QCOMPARE(m_system->starter.starts.size(), 1);
    press(Qt::Key_Escape);
    QCOMPARE(m_system->exits.codes, (QList<int>{0, 10}));
}

void TestKeyboard::enterPressesTheFocusedButton()
{
    // The remove button forgets the executable shown, and hands nothing over.
    start({"a.txt"});
    auto *remove = qobject_cast<QPushButton *>(selector(0, 2));
    QVERIFY(remove && remove->isEnabled());
    remove->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(m_system->exits.codes, QList<int>());
    QVERIFY(!m_environment->readRecent().contains("/opt/viewer"));
    // A row's name is a button too: it asks for the file to put in its place.
    cell(1, NameColumn)->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(m_system->fileDialogs.requests.size(), 1);
    QCOMPARE(m_system->exits.codes, QList<int>());

    // "Add files..." on the drop page asks for files.
    cleanup();
    init();
    start({});
    QCOMPARE(QApplication::focusWidget(), button("MP01_QPB_AddFiles"));
    press(Qt::Key_Enter);
    QCOMPARE(m_system->fileDialogs.manyRequests.size(), 1);
    QCOMPARE(m_system->exits.codes, QList<int>());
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
    // Boxes set from the header take no Tab stop of their own.
    auto *dis = qobject_cast<QCheckBox *>(cell(0, DisColumn));
    dis->setChecked(false);
    dis->setChecked(true);
    button("BF_QPB_CancelButton")->setFocus();

    // From Cancel into the first row, as its columns stand: the include box,
    // name, type, then the switches...
    const QList<int> order{IncludeColumn, NameColumn, TypeColumn, DisColumn,
                           FunColumn,     VecColumn,  TenColumn};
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

void TestKeyboard::everyStopShowsItsFocus()
{
    start({"a.txt", "b.png"});
    QWidget *ok = button("BF_QPB_AcceptButton");
    QCOMPARE(QApplication::focusWidget(), ok);
    const auto round = [this, ok](int key) {
        QList<QWidget *> stops;
        for (int i = 0; i < 40; ++i) {
            type(key);
            if (QApplication::focusWidget() == ok)
                return stops;
            stops.append(QApplication::focusWidget());
        }
        return QList<QWidget *>{nullptr};
    };
    const QList<QWidget *> forth = round(Qt::Key_Tab);
    QList<QWidget *> back = round(Qt::Key_Backtab);
    std::reverse(back.begin(), back.end());
    // Tab and Shift+Tab visit the same stops.
    QCOMPARE(back, forth);

    // Cancel, the current row as its columns stand, the chosen profile, its
    // executable box and remove button, and the settings status line: each a
    // control that draws its focus (no scroll area, no bare container).
    QList<QWidget *> expected{button("BF_QPB_CancelButton")};
    for (int column :
         {IncludeColumn, NameColumn, TypeColumn, DisColumn, FunColumn, VecColumn, TenColumn})
        expected.append(cell(1, column));
    expected << selector(0, 0) << selector(0, 1) << selector(0, 2);
    QCOMPARE(forth.mid(0, expected.size()), expected);
    for (QWidget *stop : forth) {
        QVERIFY2(stop && stop->isVisible(), stop ? stop->metaObject()->className() : "none");
        QVERIFY2(qobject_cast<QAbstractButton *>(stop) || qobject_cast<QComboBox *>(stop),
                 stop->metaObject()->className());
    }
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
    QCOMPARE(QApplication::focusWidget(), cell(2, DisColumn));
    type(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), cell(2, TypeColumn));
    type(Qt::Key_Left);
    type(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), cell(2, IncludeColumn));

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

void TestKeyboard::everyActionHasTheKeysOfTheTable_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    for (const WindowAction &action : windowActions()) {
        if (!action.objectName.isEmpty())
            QTest::newRow(qPrintable(action.objectName))
                << action.objectName << action.text << action.keys;
    }
}

// The window's actions are the table's, with its keys; --help lists the same.
void TestKeyboard::everyActionHasTheKeysOfTheTable()
{
    QFETCH(QString, objectName);
    QFETCH(QString, text);
    QFETCH(QString, keys);
    start({"a.txt", "b.png"});
    auto *action = m_window->findChild<QAction *>(objectName);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    if (keys.isEmpty()) { // an action of the context menu alone
        QVERIFY(action->shortcut().isEmpty());
        return;
    }
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    QVERIFY(!sequence.isEmpty());
    QCOMPARE(action->shortcut(), sequence);
    QSignalSpy triggered(action, &QAction::triggered);
    // Keys typed in a row reach it, as typed anywhere in the window.
    cell(1, NameColumn)->setFocus();
    QTest::keySequence(QApplication::focusWidget(), sequence);
    QCOMPARE(triggered.count(), 1);
    QVERIFY(usageText({}).contains("  " + keys.leftJustified(18) + " "));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
