// The chart editor window on a delivered database: proposals, the save and
// delete checks of the three panels, cancel, keys, printing the chart, and
// what closing does.
#include "accounts/modify_accounts.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "tests/support/message_recorder.h"
#include "tests/support/page_rows.h"
#include "tests/support/signed_in_window.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"

using accounts::ModifyAccounts;
using testing_support::documentTexts;
using testing_support::MessageRecorder;
using testing_support::openPreview;
using testing_support::TestDatabase;

namespace {

// A signed-in main window on a delivered database, rows arranged before the
// editor opens, the editor, and the boxes it shows.
class Chart {
public:
    // Each Chart has its own database and a main window signed in as user 1 in year 1. Rows are
    // inserted through the helpers before open(), so the editor finds them when it loads.
    Chart()
    {
        main = testing_support::signedInWindow(t.path(), {.user = 1, .fyId = 1});
        // The main window's account timer is stopped here, so a test can tell that closing the
        // editor starts it again.
        main->accTimer()->stop();
    }

    // Main type 101 "Land" (Non-Current Assets), with `depth` levels below:
    // 1 adds sub type 10101 "Freehold", 2 also account 10101001 "Cash".
    Chart& withChart(int depth)
    {
        mainType(101, "Land", 10);
        if (depth >= 1)
            subType(10101, "Freehold", 101);
        if (depth >= 2)
            account(10101001, "Cash", 10101);
        return *this;
    }
    void mainType(qlonglong code, const char* name, int nature)
    {
        // Stores a main type with the given code and nature number directly, without going through
        // the editor.
        t.db().exec("INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (?, ?, ?)",
                    {std::int64_t{code}, name, nature});
    }
    void subType(qlonglong code, const char* name, qlonglong mainType)
    {
        t.db().exec("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (?, ?, ?)",
                    {std::int64_t{code}, name, std::int64_t{mainType}});
    }
    void account(qlonglong code, const char* name, qlonglong subType)
    {
        // The main type is derived from the sub type's code: 10101 / 100 gives 101. A sub code
        // must therefore carry its main type in its leading digits.
        t.db().exec("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (?, ?, ?, ?)",
                    {std::int64_t{code}, name, std::int64_t{subType / 100}, std::int64_t{subType}});
    }

    ModifyAccounts& open()
    {
        // Each call makes a new editor, which replaces and so destroys any earlier one. The editor
        // is shown so that focus and layout behave as they do for a user.
        w = std::make_unique<ModifyAccounts>(*main);
        w->show();
        return *w;
    }

    template <class T> T* get(const QString& name) const
    {
        // A missing control stops the whole run with qFatal and names the control, instead of
        // failing later on a null pointer.
        T* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    QLineEdit* edit(const QString& name) const { return get<QLineEdit>(name); }
    QListWidget* list(const QString& name) const { return get<QListWidget>(name); }
    QComboBox* natures() const { return get<QComboBox>(QStringLiteral("FSList")); }
    bool enabled(const QString& name) const { return get<QWidget>(name)->isEnabled(); }
    // Returns an empty name when no widget in the editor has the focus.
    QString focus() const { return w->focusWidget() ? w->focusWidget()->objectName() : QString(); }

    // Picks the row shown as `text` in list `name`, as a click does.
    void pick(const QString& name, const QString& text)
    {
        // Only an exact match of the shown text is picked. A failed QVERIFY2 here returns from
        // this helper and marks the test as failed.
        const auto items = list(name)->findItems(text, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(text));
        // Setting the current item runs the list's change handling without a mouse press, unlike
        // clickRow.
        list(name)->setCurrentItem(items.first());
    }
    // Clicks the row shown as `text` in list `name` with the mouse.
    void clickRow(const QString& name, const QString& text)
    {
        QListWidget* l = list(name);
        const auto items = l->findItems(text, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(text));
        // The click lands at the centre of the row on the list's viewport, so the press and the
        // release both reach the list as a user's would.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
    }
    // The rows marked in list `name`, as the user sees them.
    QStringList marked(const QString& name) const
    {
        QStringList texts;
        // Lists the selected rows, which the tests compare with the current row after a refused
        // leave.
        for (const QListWidgetItem* item : list(name)->selectedItems())
            texts << item->text();
        return texts;
    }
    // findText returns -1 for a text that is not in the list, which leaves no nature chosen.
    void chooseNature(const QString& text) { natures()->setCurrentIndex(natures()->findText(text)); }
    void type(const QString& box, const QString& text)
    {
        // Clearing the box and then typing key by key makes the box's input checks apply, as they
        // would to a user.
        edit(box)->clear();
        QTest::keyClicks(edit(box), text);
    }

    qlonglong count(const char* table) { return t.db().scalar(std::string("SELECT COUNT(*) FROM ") + table).toInt(); }
    QString stored(const char* sql, qlonglong key)
    {
        // Returns, as text, the one value the query gives for the bound key.
        return QString::fromStdString(t.db().scalar(sql, {std::int64_t{key}}).toText());
    }
    QString mainName(qlonglong code) { return stored("SELECT Type FROM AccLevel1 WHERE TypeID = ?", code); }
    QString subName(qlonglong code) { return stored("SELECT L2AccName FROM AccLevel2 WHERE Level2ID = ?", code); }
    QString accName(qlonglong code) { return stored("SELECT AccName FROM AccLevel3 WHERE AccCode = ?", code); }
    // The total over the three levels is compared before and after an action, to show that no row
    // was added or removed.
    qlonglong rows() { return count("AccLevel1") + count("AccLevel2") + count("AccLevel3"); }

    // Members are destroyed in reverse order of declaration, so the editor goes first, then the
    // main window it refers to, and the database last.
    TestDatabase t;
    MessageRecorder boxes;
    std::unique_ptr<app::Parent> main;
    std::unique_ptr<ModifyAccounts> w;
};

// The handlers of one panel, by the suffix its controls carry.
void click(ModifyAccounts& w, const QString& button)
{
    using Handler = void (ModifyAccounts::*)();
    // Maps a button's object name to its handler, so that data rows can name the button. An
    // unknown name makes at() throw.
    static const std::map<QString, Handler> handlers = {
        {"AddBttn", &ModifyAccounts::AddBttn_Click},       {"SaveBttn", &ModifyAccounts::SaveBttn_Click},
        {"DelBttn", &ModifyAccounts::DelBttn_Click},       {"CancelBttn", &ModifyAccounts::CancelBttn_Click},
        {"AddBttn2", &ModifyAccounts::AddBttn2_Click},     {"SaveBttn2", &ModifyAccounts::SaveBttn2_Click},
        {"DelBttn2", &ModifyAccounts::DelBttn2_Click},     {"CancelBttn2", &ModifyAccounts::CancelBttn2_Click},
        {"AddBttn3", &ModifyAccounts::AddBttn3_Click},     {"SaveBttn3", &ModifyAccounts::SaveBttn3_Click},
        {"DelBttn3", &ModifyAccounts::DelBttn3_Click},     {"CancelBttn3", &ModifyAccounts::CancelBttn3_Click},
    };
    (w.*handlers.at(button))();
}

} // namespace

class ModifyAccountsTest : public QObject {
    Q_OBJECT

private slots:
    // Modal windows open without waiting, so a test continues after the editor or a box is shown.
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        forms::WindowHost::setModalNonBlocking(true);
    }

    // Closes any previews that a print test left open.
    void cleanup() { testing_support::closePreviews(); }

    // On an empty chart each level proposes its first code. Non-Current Assets proposes 100 within
    // its range of 100 to 199. The first sub type under 100 is 100 * 100 + 1 = 10001, and the
    // first account under it is 10001 * 1000 + 1 = 10001001.
    void emptyChartProposesTheFirstCodeOfEachLevel()
    {
        Chart c;
        auto& w = c.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Chart of Accounts"));
        // With no main type stored, the two lower panels are disabled.
        QVERIFY(!c.enabled("L2Frame") && !c.enabled("L3Frame"));
        QVERIFY(c.get<QLabel>("SCFrame")->isHidden());

        w.AddBttn_Click();
        QCOMPARE(c.focus(), QStringLiteral("FSList"));
        QVERIFY(c.enabled("FSList") && !c.edit("MainCode")->isReadOnly());
        // While adding, the main type's list, Add and Delete are all disabled, so the pending row
        // cannot be left.
        QVERIFY(!c.enabled("L1List") && !c.enabled("AddBttn") && !c.enabled("DelBttn"));
        c.chooseNature(QStringLiteral("Non-Current Assets"));
        QCOMPARE(c.edit("MainCode")->text(), QStringLiteral("100"));
        QCOMPARE(c.get<QLabel>("ValueLbl")->text(), QStringLiteral("(Value From  100  To  199)"));
        c.type("CatCodeTxt", "Property");
        w.SaveBttn_Click();
        QVERIFY(c.boxes.boxes().empty());
        QCOMPARE(c.stored("SELECT Type || ':' || NatureID FROM AccLevel1 WHERE TypeID = ?", 100),
                 QStringLiteral("Property:10"));
        // After the save, the new row is current in the list and the panel is back to browsing.
        // The sub-type panel opens, while the accounts panel waits for a sub type.
        QCOMPARE(c.focus(), QStringLiteral("L1List"));
        QCOMPARE(c.list("L1List")->currentItem()->text(), QStringLiteral("Property"));
        QVERIFY(!c.enabled("FSList") && c.edit("MainCode")->isReadOnly() && c.enabled("AddBttn"));
        QVERIFY(c.enabled("L2Frame") && !c.enabled("L3Frame"));

        w.AddBttn2_Click();
        QCOMPARE(c.edit("SubCode")->text(), QStringLiteral("10001"));
        QCOMPARE(c.focus(), QStringLiteral("SubCatCodeTxt"));
        c.type("SubCatCodeTxt", "Buildings");
        w.SaveBttn2_Click();
        QCOMPARE(c.stored("SELECT L2AccName || ':' || TypeID FROM AccLevel2 WHERE Level2ID = ?", 10001),
                 QStringLiteral("Buildings:100"));
        QCOMPARE(c.focus(), QStringLiteral("L2List"));
        QVERIFY(c.enabled("L3Frame"));
        // SCFrame becomes visible once a sub type is stored.
        QVERIFY(!c.get<QLabel>("SCFrame")->isHidden());

        w.AddBttn3_Click();
        QCOMPARE(c.edit("AccCode")->text(), QStringLiteral("10001001"));
        QCOMPARE(c.focus(), QStringLiteral("AccCodeTxt"));
        c.type("AccCodeTxt", "Office block");
        w.SaveBttn3_Click();
        QCOMPARE(c.stored("SELECT AccName || ':' || Level1ID || ':' || Level2ID FROM AccLevel3 WHERE AccCode = ?",
                          10001001),
                 QStringLiteral("Office block:100:10001"));
        // After an account is saved, the focus rests on its Add button, ready for the next
        // account.
        QCOMPARE(c.focus(), QStringLiteral("AddBttn3"));
        QCOMPARE(c.list("L3List")->currentItem()->text(), QStringLiteral("Office block"));
        QVERIFY(c.boxes.boxes().empty());
    }

    // With a full chart stored, Find and the three Chart buttons can be used while browsing.
    void findAndTheChartButtonsWorkWhileBrowsing()
    {
        Chart c;
        c.withChart(2);
        c.open();
        QVERIFY(c.enabled("L3Frame"));
        QCOMPARE(c.get<QPushButton>("FindBttn")->text(), QStringLiteral("Find"));
        QVERIFY(c.enabled("FindBttn"));
        for (const char* name : {"PrintBttn0", "PrintBttn1", "PrintBttn2"}) {
            QCOMPARE(c.get<QPushButton>(name)->text(), QStringLiteral("Chart"));
            QVERIFY2(c.enabled(name), name);
        }
    }

    // Index 0 prints the whole chart, 1 the main type that the first panel shows, and 2 the sub
    // type that the second panel shows, together with its main type. Each row lists the codes
    // printed, in order.
    void eachChartButtonPrintsWhatItsPanelShows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("whole chart") << 0 << QStringList{"101", "10101", "10101001", "10102", "10102001", "201"};
        QTest::newRow("main type shown") << 1 << QStringList{"101", "10101", "10101001", "10102", "10102001"};
        QTest::newRow("sub type shown") << 2 << QStringList{"101", "10102", "10102001"};
    }
    void eachChartButtonPrintsWhatItsPanelShows()
    {
        QFETCH(int, index);
        QFETCH(QStringList, codes);
        Chart c;
        c.withChart(2);
        // Main type 101 gets a second sub type, 10102, with its own account, and 201 is a main
        // type of another nature, so each scope leaves something out.
        c.subType(10102, "Leasehold", 101);
        c.account(10102001, "Shop", 10102);
        c.mainType(201, "Current", 20);
        // The business and user names set here are expected to appear on the printed chart.
        c.main->BizName = QStringLiteral("Tamsel Traders");
        c.main->UName = QStringLiteral("Ali");
        c.open();
        // Picking Leasehold makes 101 and 10102 the rows that the panels show.
        c.pick("L2List", "Leasehold");

        c.get<QPushButton>(QStringLiteral("PrintBttn%1").arg(index))->click();
        report::PreviewWindow* preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Chart of Accounts"));
        const QStringList texts = documentTexts(preview->document());
        // Only texts made of digits alone are kept, which leaves the codes in print order.
        QCOMPARE(texts.filter(QRegularExpression(QStringLiteral("^\\d+$"))), codes);
        QVERIFY(texts.contains(QStringLiteral("Tamsel Traders")));
        QVERIFY(texts.contains(QStringLiteral("Printed By: Ali")));
        // The chart's rows stay open while the preview is shown.
        QVERIFY(c.w->CARst.isOpen());
        preview->close();   // the report ends and releases the chart
        QVERIFY(!c.w->CARst.isOpen());
        QVERIFY(c.boxes.boxes().empty());
    }

    void printsTwiceInARow()
    {
        Chart c;
        c.withChart(2);
        c.open();
        for (int round = 1; round <= 2; ++round) {
            c.get<QPushButton>("PrintBttn0")->click();
            report::PreviewWindow* preview = openPreview();
            QVERIFY2(preview, qPrintable(QString::number(round)));
            // Cash is an account, so finding it shows that the third level was printed each time.
            QVERIFY(documentTexts(preview->document()).contains(QStringLiteral("Cash")));
            preview->close();
        }
        // A chart still open from before (one level only) is closed and read afresh.
        c.w->CARst = platform::Hierarchy::open(c.t.db(), {{"Level1", "SELECT * FROM AccLevel1", {}, "", ""}});
        c.get<QPushButton>("PrintBttn0")->click();
        QVERIFY(openPreview());
        // Cash on the page shows that all three levels were read, not just the one level that was
        // left open.
        QVERIFY(documentTexts(openPreview()->document()).contains(QStringLiteral("Cash")));
    }

    void aChartThatCannotBeReadIsToldAndNothingPrints()
    {
        Chart c;
        c.withChart(2);
        c.open();
        // Renaming the accounts table makes the chart's read fail.
        c.t.db().execScript("ALTER TABLE AccLevel3 RENAME TO Gone;");
        c.get<QPushButton>("PrintBttn0")->click();
        QCOMPARE(c.boxes.last().title, QStringLiteral("Database Error"));
        // The failure is shown as a database error, no preview opens, and the chart's rows stay
        // closed.
        QVERIFY(!openPreview());
        QVERIFY(!c.w->CARst.isOpen());

        // Once the table has its name back, the same button prints.
        c.t.db().execScript("ALTER TABLE Gone RENAME TO AccLevel3;");
        c.get<QPushButton>("PrintBttn0")->click();
        QVERIFY(openPreview());
    }

    void addingLocksThePanelsThatCouldMoveItsParent_data()
    {
        QTest::addColumn<QString>("add");
        QTest::addColumn<bool>("l1");
        QTest::addColumn<bool>("l2");
        QTest::addColumn<bool>("l3");
        QTest::addColumn<QString>("ownList");
        // Each row names an Add button, says which frames must stay enabled after it, and names
        // the list that it locks.
        QTest::newRow("main type") << "AddBttn" << true << false << false << "L1List";
        QTest::newRow("sub type") << "AddBttn2" << false << true << false << "L2List";
        QTest::newRow("account") << "AddBttn3" << false << false << true << "L3List";
    }
    void addingLocksThePanelsThatCouldMoveItsParent()
    {
        QFETCH(QString, add);
        QFETCH(bool, l1);
        QFETCH(bool, l2);
        QFETCH(bool, l3);
        QFETCH(QString, ownList);
        Chart c;
        c.withChart(2);
        auto& w = c.open();
        // After Add, of the three frames only the panel of the new row stays enabled; its own
        // list, its Add button and Find are disabled.
        click(w, add);
        QCOMPARE(c.enabled("L1Frame"), l1);
        QCOMPARE(c.enabled("L2Frame"), l2);
        QCOMPARE(c.enabled("L3Frame"), l3);
        QVERIFY(!c.enabled(ownList));
        QVERIFY(!c.enabled(add));
        QVERIFY(!c.enabled("FindBttn"));
        if (add == "AddBttn") {
            // Typing the code of a stored main type must not open its panels.
            c.chooseNature(QStringLiteral("Non-Current Assets"));
            // Main type 101 is stored, yet typing its code while adding keeps the lower panels
            // closed.
            c.type("MainCode", "101");
            QVERIFY(!c.enabled("L2Frame") && !c.enabled("L3Frame"));
        }
    }

    void mainTypeCodeTakesDigitsOnlyAndThreeAtMost()
    {
        Chart c;
        auto& w = c.open();
        w.AddBttn_Click();
        c.chooseNature(QStringLiteral("Current Assets"));
        // Keys that are not digits are refused and the box takes at most three digits. Of "2x5-07"
        // only 2, 5 and 0 are kept, and 7 is refused as a fourth digit.
        c.type("MainCode", "2x5-07");
        QCOMPARE(c.edit("MainCode")->text(), QStringLiteral("250"));
        c.edit("MainCode")->clear();
        // An insert that contains a blank is refused as a whole, so the box stays empty.
        c.edit("MainCode")->insert(QStringLiteral("2 5"));   // a paste with a blank
        QCOMPARE(c.edit("MainCode")->text(), QString());
    }

    // Each row is one refusal of the main-type Save, listed in the order the checks run; each
    // later row passes the earlier checks.
    void mainTypeSaveChecksInOrder_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("nature");   // typed into the nature list
        QTest::addColumn<QString>("code");     // typed; "=" prefix: set as text, as no key could
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Current Assets allows codes 200 to 299, which is the range that every out-of-range row
        // expects.
        const QString range = QStringLiteral(
            "Value of main type code for this account type nature must be from 200 to 299");
        // With no main type stored and no Add, Save only asks for Add and puts the focus in the
        // name box.
        QTest::newRow("nothing stored, no add") << false << "" << "" << "" << "Click on Add Button before adding record."
                                                << "CatCodeTxt";
        // "Assets" is not the name of any nature, so the nature check refuses it.
        QTest::newRow("nature matches nothing") << true << "Assets" << "250" << "Stock"
                                                << "Select correct nature of account type to save." << "FSList";
        QTest::newRow("no code") << true << "Current Assets" << "" << "Stock" << "Enter main type code to save."
                                 << "MainCode";
        QTest::newRow("two digits") << true << "Current Assets" << "25" << "Stock"
                                    << "Give 3 digit main type code to save." << "MainCode";
        // Set as text, "2a5" gets the same message as a code of two digits.
        QTest::newRow("not digits") << true << "Current Assets" << "=2a5" << "Stock"
                                    << "Give 3 digit main type code to save." << "MainCode";
        // The name is empty here, yet the range message comes first: the range is checked before
        // the name.
        QTest::newRow("below StartAt") << true << "Current Assets" << "199" << "" << range << "MainCode";
        // The lowercase nature is accepted, so the nature text is matched without regard to case.
        QTest::newRow("above EndAt") << true << "current assets" << "300" << "Stock" << range << "MainCode";
        QTest::newRow("no name") << true << "Current Assets" << "250" << "" << "Enter main account type to save."
                                 << "CatCodeTxt";
        // Code 210 is stored as Debtors before the editor opens, and it lies inside the range.
        QTest::newRow("code taken")
            << true << "Current Assets" << "210" << "Stock"
            << "A main account type is already present with the same code. Give a different code." << "MainCode";
    }
    void mainTypeSaveChecksInOrder()
    {
        QFETCH(bool, add);
        QFETCH(QString, nature);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Chart c;
        // Only the rows that add need the stored 210.
        if (add)
            c.mainType(210, "Debtors", 20);
        auto& w = c.open();
        if (add) {
            w.AddBttn_Click();
            // setEditText types into the nature box without choosing an item.
            c.natures()->setEditText(nature);
            if (code.startsWith('='))
                c.edit("MainCode")->setText(code.mid(1));
            else
                c.type("MainCode", code);
            c.type("CatCodeTxt", name);
        }
        const auto before = c.rows();
        w.SaveBttn_Click();
        // Exactly one box is shown: an information box titled Cannot Save.
        QCOMPARE(c.boxes.boxes().size(), std::size_t{1});
        QCOMPARE(c.boxes.last().title, QStringLiteral("Cannot Save"));
        QCOMPARE(c.boxes.last().text, message);
        QVERIFY(c.boxes.last().informationIcon);
        QCOMPARE(c.focus(), focus);
        // No row was added.
        QCOMPARE(c.rows(), before);
    }

    // Non-Current Liabilities allows codes 400 to 449, and Loans already holds 449, so the user
    // must type the code.
    void fullNatureLeavesTheCodeToTheUserWithinItsRange_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");   // empty: saved
        const QString range = QStringLiteral(
            "Value of main type code for this account type nature must be from 400 to 449");
        QTest::newRow("StartAt") << "400" << "";
        QTest::newRow("EndAt passes the range, is taken")
            << "449" << "A main account type is already present with the same code. Give a different code.";
        QTest::newRow("below StartAt") << "399" << range;
        QTest::newRow("above EndAt") << "450" << range;
    }
    void fullNatureLeavesTheCodeToTheUserWithinItsRange()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        Chart c;
        c.mainType(449, "Loans", 35);
        auto& w = c.open();
        w.AddBttn_Click();
        c.chooseNature(QStringLiteral("Non-Current Liabilities"));
        // Because 449, the top of the range, is taken, nothing is proposed, though the range label
        // still shows.
        QCOMPARE(c.edit("MainCode")->text(), QString());
        QCOMPARE(c.get<QLabel>("ValueLbl")->text(), QStringLiteral("(Value From  400  To  449)"));
        c.type("MainCode", code);
        c.type("CatCodeTxt", "Leases");
        w.SaveBttn_Click();
        QCOMPARE(c.boxes.last().text, message);
        // A saved row holds Leases, 449 keeps Loans, and a code refused as out of range stays
        // unstored.
        QCOMPARE(c.mainName(code.toLongLong()), message.isEmpty() ? QStringLiteral("Leases")
                                                : code == "449"    ? QStringLiteral("Loans")
                                                                   : QString());
    }

    // Sales is a second nature; its first proposed code, 500, is saved as Local Sales.
    void rangeLabelShowsTheRangeOfTheMainTypeSelected()
    {
        Chart c;
        c.mainType(100, "Property", 10);
        auto& w = c.open();
        // Add a type of another nature: the label shows that nature's range while adding.
        w.AddBttn_Click();
        c.chooseNature(QStringLiteral("Sales"));
        c.type("CatCodeTxt", "Local Sales");
        w.SaveBttn_Click();
        QVERIFY(c.boxes.boxes().empty());
        const struct { const char* type; const char* range; } cases[] = {
            {"Property", "(Value From  100  To  199)"},
            {"Local Sales", "(Value From  500  To  599)"},
        };
        // Choosing each main type in the list shows its own nature's range: 100 to 199 for
        // Property and 500 to 599 for Local Sales.
        for (const auto& k : cases) {
            const auto items = c.list("L1List")->findItems(QString::fromUtf8(k.type), Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            c.list("L1List")->setCurrentItem(items.front());
            QCOMPARE(c.get<QLabel>("ValueLbl")->text(), QString::fromUtf8(k.range));
        }
    }

    // Sales proposes 500. Editing the nature text into "Sale", which matches no nature, empties
    // both the code and the range label.
    void natureTextThatMatchesNothingEmptiesCodeAndRange()
    {
        Chart c;
        auto& w = c.open();
        w.AddBttn_Click();
        c.chooseNature(QStringLiteral("Sales"));
        QCOMPARE(c.edit("MainCode")->text(), QStringLiteral("500"));
        c.natures()->setEditText(QStringLiteral("Sale"));
        QCOMPARE(c.edit("MainCode")->text(), QString());
        QCOMPARE(c.get<QLabel>("ValueLbl")->text(), QString());
    }

    void renameOfAStoredMainTypeKeepsCodeAndNature()
    {
        Chart c;
        c.withChart(1);
        auto& w = c.open();
        // A stored main type keeps its nature and its code: the nature list is disabled and the
        // code is read-only.
        QVERIFY(!c.enabled("FSList"));
        QVERIFY(c.edit("MainCode")->isReadOnly());
        QCOMPARE(c.natures()->currentText(), QStringLiteral("Non-Current Assets"));
        c.type("CatCodeTxt", "Freehold land");
        w.SaveBttn_Click();
        QVERIFY(c.boxes.boxes().empty());
        QCOMPARE(c.stored("SELECT Type || ':' || NatureID FROM AccLevel1 WHERE TypeID = ?", 101),
                 QStringLiteral("Freehold land:10"));
        QCOMPARE(c.list("L1List")->currentItem()->text(), QStringLiteral("Freehold land"));
        // Its sub type is still listed under it.
        QCOMPARE(c.list("L2List")->count(), 1);
    }

    // A sub type or an account renamed and left for another row, however the
    // window moves off it, is written at once as its Save writes it: both in
    // one transaction when both are left. A name its Save refuses is refused
    // the same way, the rows stay shown and nothing is written. Cancel,
    // closing and the search's positioning drop the edits.
    // The rows the window shows as it opens, filled before it is first laid
    // out, named with a tab: shown with a space and left, none is written.
    void namesShownAsTheWindowOpensAreNotWrittenByLeavingThem()
    {
        // The stored names carry tabs, and the boxes show them with spaces. Picking another row at
        // each level and then saving another main type must not write the shown text back over
        // them.
        Chart c;
        c.mainType(101, "La\tnd", 10);
        c.subType(10101, "Free\thold", 101);
        c.account(10101001, "Ca\tsh", 10101);
        c.mainType(102, "Plant", 10);
        c.subType(10102, "Leasehold", 101);
        c.account(10101002, "Bank", 10101);
        auto& w = c.open();
        QCOMPARE(c.edit("CatCodeTxt")->text(), QStringLiteral("La nd"));
        QCOMPARE(c.edit("SubCatCodeTxt")->text(), QStringLiteral("Free hold"));
        QCOMPARE(c.edit("AccCodeTxt")->text(), QStringLiteral("Ca sh"));
        c.pick("L3List", "Bank");
        c.pick("L2List", "Leasehold");
        c.pick("L1List", "Plant");
        w.SaveBttn_Click();
        QCOMPARE(c.mainName(101), QStringLiteral("La\tnd"));
        QCOMPARE(c.subName(10101), QStringLiteral("Free\thold"));
        QCOMPARE(c.accName(10101001), QStringLiteral("Ca\tsh"));
        // No box is shown either.
        QCOMPARE(c.boxes.boxes().size(), std::size_t{0});
    }

    void aSubTypeOrAccountRenamedAndLeftIsWrittenAtOnce_data()
    {
        // Each row says which name is typed, how the window leaves the rows, which refusal is
        // expected, and whether the typed names reach the database.
        QTest::addColumn<QString>("sub");       // typed into SubCatCodeTxt; "-": not touched
        QTest::addColumn<QString>("account");   // typed into AccCodeTxt; "-": not touched
        QTest::addColumn<QString>("leave");     // how the window moves off the rows
        QTest::addColumn<QString>("message");   // the refusal shown; empty: none
        QTest::addColumn<bool>("written");
        const QString noSub = QStringLiteral("Enter sub account type to save.");
        const QString noAccount = QStringLiteral("Enter account name to save.");
        const QString sub = QStringLiteral("Freehold renamed");
        const QString acc = QStringLiteral("Cash renamed");
        QTest::newRow("sub type, by its list") << sub << "-" << "L2List" << "" << true;
        QTest::newRow("sub type, by a main-type click") << sub << "-" << "L1List" << "" << true;
        QTest::newRow("sub type, by its Add") << sub << "-" << "AddBttn2" << "" << true;
        QTest::newRow("sub type, by the main type's Add") << sub << "-" << "AddBttn" << "" << true;
        QTest::newRow("sub type, by the main type's Save") << sub << "-" << "SaveBttn" << "" << true;
        QTest::newRow("account, by its list") << "-" << acc << "L3List" << "" << true;
        QTest::newRow("account, by a sub-type click") << "-" << acc << "L2List" << "" << true;
        QTest::newRow("account, by a main-type click") << "-" << acc << "L1List" << "" << true;
        QTest::newRow("account, by its Add") << "-" << acc << "AddBttn3" << "" << true;
        QTest::newRow("account, by Ctrl+N") << "-" << acc << "Ctrl+N" << "" << true;
        QTest::newRow("account, by the sub type's Save") << "-" << acc << "SaveBttn2" << "" << true;
        // The sub type and its account are both left by one main-type click and written together.
        QTest::newRow("both, by a main-type click") << sub << acc << "L1List" << "" << true;
        QTest::newRow("sub type emptied, by its list") << "" << "-" << "L2List" << noSub << false;
        QTest::newRow("sub type emptied, by the main type's Save") << "" << "-" << "SaveBttn" << noSub << false;
        QTest::newRow("account emptied, by its list") << "-" << "" << "L3List" << noAccount << false;
        QTest::newRow("account emptied, by its Add") << "-" << "" << "AddBttn3" << noAccount << false;
        // The account's empty name refuses the leave, and the renamed sub type above it is not
        // written either.
        QTest::newRow("account emptied under a renamed sub type, by a main-type click")
            << sub << "" << "L1List" << noAccount << false;
        // A trigger makes the account's update fail, and the sub type, written in the same
        // transaction, stays unchanged too.
        QTest::newRow("a failed write of both") << sub << acc << "fail" << "" << false;
        QTest::newRow("sub type, its Cancel") << sub << "-" << "CancelBttn2" << "" << false;
        QTest::newRow("sub type, the main type's Cancel") << sub << "-" << "CancelBttn" << "" << false;
        QTest::newRow("account, its Cancel") << "-" << acc << "CancelBttn3" << "" << false;
        QTest::newRow("account, the sub type's Cancel") << "-" << acc << "CancelBttn2" << "" << false;
        QTest::newRow("both, closing") << sub << acc << "close" << "" << false;
        // showAccountOf moves the panels as a search does, and it drops whatever was typed.
        QTest::newRow("both, the search's positioning") << sub << acc << "search" << "" << false;
        // Shown with a space, stored with a tab: a name not typed over is not written.
        QTest::newRow("names shown otherwise than stored, not typed over") << "-" << "-" << "untouched" << "" << false;
    }
    void aSubTypeOrAccountRenamedAndLeftIsWrittenAtOnce()
    {
        QFETCH(QString, sub);
        QFETCH(QString, account);
        QFETCH(QString, leave);
        QFETCH(QString, message);
        QFETCH(bool, written);
        Chart c;
        // Main type 101 has sub types 10101 and 10102 and accounts 10101001 to 10101003. Main
        // types 102 and 103 are spare rows to leave to, and the tabbed names serve to test rows
        // left untouched.
        c.withChart(2);
        c.mainType(102, "Plant", 10);
        c.subType(10102, "Leasehold", 101);
        c.account(10101002, "Bank", 10101);
        c.mainType(103, "Tool\ts", 10);
        c.subType(10103, "Lease\thold", 101);
        c.account(10101003, "Pet\tty", 10101);
        auto& w = c.open();
        // The untouched case visits each tabbed row after layout, leaves it and then saves;
        // nothing is written over the stored tabs.
        if (leave == "untouched") {
            // Each shown again after the window has been laid out, as a user meets it.
            for (const char* row : {"Tool\ts", "Land"})
                c.pick("L1List", row);
            for (const char* row : {"Lease\thold", "Freehold"})
                c.pick("L2List", row);
            c.pick("L3List", "Pet\tty");
            QCOMPARE(c.edit("AccCodeTxt")->text(), QStringLiteral("Pet ty"));
            c.pick("L3List", "Cash");
            w.SaveBttn_Click();
            QCOMPARE(c.mainName(103), QStringLiteral("Tool\ts"));
            QCOMPARE(c.subName(10103), QStringLiteral("Lease\thold"));
            QCOMPARE(c.accName(10101003), QStringLiteral("Pet\tty"));
        }
        if (sub != "-")
            c.type("SubCatCodeTxt", sub);
        if (account != "-")
            c.type("AccCodeTxt", account);
        // Leaving a row only updates rows, so the count taken here must hold in every case.
        const auto rows = c.rows();

        if (leave == "L1List")
            c.clickRow("L1List", "Plant");
        else if (leave == "L2List")
            c.clickRow("L2List", "Leasehold");
        else if (leave == "L3List")
            c.clickRow("L3List", "Bank");
        else if (leave == "Ctrl+N")
            QTest::keyClick(c.edit("AccCodeTxt"), Qt::Key_N, Qt::ControlModifier);
        else if (leave == "fail") {
            // The trigger aborts any update of AccLevel3, so writing the renamed account fails and
            // the one box shown is a database error.
            c.t.db().execScript("CREATE TRIGGER Busy BEFORE UPDATE ON AccLevel3"
                                " BEGIN SELECT RAISE(ABORT, 'the disk is busy'); END;");
            c.clickRow("L1List", "Plant");
            QCOMPARE(c.boxes.boxes().size(), std::size_t{1});
            QCOMPARE(c.boxes.last().title, QStringLiteral("Database Error"));
            c.boxes.clear();
        } else if (leave == "close")
            w.close();
        else if (leave == "search")
            QVERIFY(w.showAccountOf(101, 10101, 10101001));
        else if (leave != "untouched")
            click(w, leave);

        // A name is stored as typed only when the data row says it is written; otherwise the
        // stored name is unchanged.
        QCOMPARE(c.subName(10101), written && sub != "-" ? sub : QStringLiteral("Freehold"));
        QCOMPARE(c.accName(10101001), written && account != "-" ? account : QStringLiteral("Cash"));
        QCOMPARE(c.rows(), rows);
        if (!message.isEmpty()) {
            QCOMPARE(c.boxes.boxes().size(), std::size_t{1});
            QCOMPARE(c.boxes.last().title, QStringLiteral("Cannot Save"));
            QCOMPARE(c.boxes.last().text, message);
            // The focus goes to the box whose name was refused.
            QCOMPARE(c.focus(), message.contains(QStringLiteral("sub account")) ? QStringLiteral("SubCatCodeTxt")
                                                                             : QStringLiteral("AccCodeTxt"));
            c.boxes.clear();
        }
        QVERIFY(c.boxes.boxes().empty());
        if (leave == "close")
            return;
        // A refused or failed leave keeps the rows on screen with what was typed.
        if (!message.isEmpty() || leave == "fail") {
            QCOMPARE(c.edit("MainCode")->text(), QStringLiteral("101"));
            QCOMPARE(c.edit("SubCode")->text(), QStringLiteral("10101"));
            QCOMPARE(c.edit("AccCode")->text(), QStringLiteral("10101001"));
            QCOMPARE(c.list("L1List")->currentItem()->text(), QStringLiteral("Land"));
            QCOMPARE(c.list("L2List")->currentItem()->text(), QStringLiteral("Freehold"));
            QCOMPARE(c.list("L3List")->currentItem()->text(), QStringLiteral("Cash"));
            // The row clicked is not left marked once the click is done.
            QCoreApplication::processEvents();
            // Each list marks only its current row.
            QCOMPARE(c.marked("L1List"), QStringList{"Land"});
            QCOMPARE(c.marked("L2List"), QStringList{"Freehold"});
            QCOMPARE(c.marked("L3List"), QStringList{"Cash"});
            if (sub != "-")
                QCOMPARE(c.edit("SubCatCodeTxt")->text(), sub);
            if (account != "-")
                QCOMPARE(c.edit("AccCodeTxt")->text(), account);
            return;
        }
        // A row written and picked again in its list shows its name as written.
        if (written && leave == "L2List" && sub != "-") {
            c.pick("L2List", sub);
            QCOMPARE(c.edit("SubCatCodeTxt")->text(), sub);
        } else if (written && leave == "L3List" && account != "-") {
            c.pick("L3List", account);
            QCOMPARE(c.edit("AccCodeTxt")->text(), account);
        }
    }

    // A main type renamed and left for another stays pending: shown when it is
    // picked again and in the list, written with every other one left pending
    // by the next main-type Save or Delete, dropped by Cancel, closing and the
    // search's positioning.
    void aMainTypeRenamedAndLeftStaysPendingUntilTheNextSaveOrDelete_data()
    {
        // land and plant are the names stored for 101 and 102 afterwards, and mainTypes is the
        // number of main types that remain.
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("land");    // 101's stored name afterwards
        QTest::addColumn<QString>("plant");   // 102's
        QTest::addColumn<qlonglong>("mainTypes");
        QTest::newRow("Save of another") << "save another" << "Land renamed" << "Plant renamed" << 3LL;
        QTest::newRow("Save of one renamed again") << "save again" << "Land again" << "Plant renamed" << 3LL;
        // Typing "Land again" before Add renames 101 a second time. Add leaves the row, so both
        // pending names are written together with the new Vehicles.
        QTest::newRow("Save of a new one") << "save new" << "Land again" << "Plant renamed" << 4LL;
        QTest::newRow("Delete of another") << "delete another" << "Land renamed" << "Plant renamed" << 2LL;
        // Deleting Plant writes 101's pending name and removes 102, so no name is read for 102.
        QTest::newRow("Delete of one renamed") << "delete renamed" << "Land renamed" << "" << 2LL;
        // "Land renamed" is 101, which has sub type 10101, so its delete is refused and both
        // renames stay pending.
        QTest::newRow("a Delete refused") << "delete refused" << "Land" << "Plant" << 3LL;
        QTest::newRow("a failed write") << "fail" << "Land" << "Plant" << 3LL;
        QTest::newRow("Cancel") << "cancel" << "Land" << "Plant" << 3LL;
        QTest::newRow("closing") << "close" << "Land" << "Plant" << 3LL;
        QTest::newRow("the search's positioning") << "search" << "Land" << "Plant" << 3LL;
    }
    void aMainTypeRenamedAndLeftStaysPendingUntilTheNextSaveOrDelete()
    {
        QFETCH(QString, then);
        QFETCH(QString, land);
        QFETCH(QString, plant);
        QFETCH(qlonglong, mainTypes);
        Chart c;
        c.withChart(2);
        c.mainType(102, "Plant", 10);
        c.mainType(103, "Tools", 10);
        auto& w = c.open();
        // Without any Save, 101 and then 102 are renamed, and each is left by picking another row.
        c.type("CatCodeTxt", "Land renamed");
        c.pick("L1List", "Plant");
        QCOMPARE(c.edit("CatCodeTxt")->text(), QStringLiteral("Plant"));
        c.type("CatCodeTxt", "Plant renamed");
        c.pick("L1List", "Tools");
        c.pick("L1List", "Land renamed");
        QCOMPARE(c.edit("CatCodeTxt")->text(), QStringLiteral("Land renamed"));
        // The list shows 102's pending name although the database still holds Plant.
        QCOMPARE(c.list("L1List")->item(1)->text(), QStringLiteral("Plant renamed"));
        QCOMPARE(c.mainName(101), QStringLiteral("Land"));
        QCOMPARE(c.mainName(102), QStringLiteral("Plant"));

        if (then == "save another") {
            c.pick("L1List", "Tools");
            w.SaveBttn_Click();
        } else if (then == "save again") {
            c.type("CatCodeTxt", "Land again");
            w.SaveBttn_Click();
        } else if (then == "save new") {
            c.type("CatCodeTxt", "Land again");   // Add leaves the row, as a pick does
            w.AddBttn_Click();
            c.chooseNature(QStringLiteral("Non-Current Assets"));
            c.type("CatCodeTxt", "Vehicles");
            w.SaveBttn_Click();
        } else if (then == "delete another" || then == "delete renamed" || then == "delete refused") {
            c.pick("L1List", then == "delete another" ? "Tools" : then == "delete renamed" ? "Plant renamed"
                                                                                           : "Land renamed");
            // The delete's question is answered Yes ahead of time.
            c.boxes.answer(forms::Answer::Yes);
            w.DelBttn_Click();
            c.boxes.clear();
        } else if (then == "fail") {
            // The trigger aborts only updates of 102, yet the write of both pending names fails
            // together, so 101 keeps Land as well.
            c.t.db().execScript("CREATE TRIGGER NoPlant BEFORE UPDATE ON AccLevel1 WHEN NEW.TypeID = 102"
                                " BEGIN SELECT RAISE(ABORT, 'busy'); END;");
            c.pick("L1List", "Tools");
            w.SaveBttn_Click();
            QCOMPARE(c.boxes.boxes().size(), std::size_t{1});
            c.boxes.clear();
        } else if (then == "cancel") {
            w.CancelBttn_Click();
        } else if (then == "close") {
            w.close();
        } else if (then == "search") {
            QVERIFY(w.showAccountOf(101, 10101, 10101001));
        }
        QCOMPARE(c.mainName(101), land);
        QCOMPARE(c.mainName(102), plant);
        QCOMPARE(c.count("AccLevel1"), mainTypes);
        QVERIFY(c.boxes.boxes().empty());
        if (then == "close")
            return;
        // What the window shows is what is stored, or what is still pending.
        const bool dropped = land == "Land";
        const bool kept = then == "delete refused" || then == "fail";
        c.pick("L1List", kept ? "Land renamed" : land);
        QCOMPARE(c.edit("CatCodeTxt")->text(), kept ? QStringLiteral("Land renamed") : land);
        // After a drop, the list shows 102 under its stored name again.
        if (dropped && !kept)
            QCOMPARE(c.list("L1List")->item(1)->text(), QStringLiteral("Plant"));
    }

    // Leaving a main type whose name was emptied is refused as its Save would
    // refuse it, and the row stays shown with its box empty.
    void aMainTypeLeftWithoutItsNameIsRefused()
    {
        Chart c;
        c.withChart(0);
        c.mainType(102, "Plant", 10);
        auto& w = c.open();
        // Land's name box is emptied, and the row is then left once by picking Plant and once by
        // Add.
        c.edit("CatCodeTxt")->clear();
        for (const bool add : {false, true}) {
            c.boxes.clear();
            if (add)
                w.AddBttn_Click();
            else
                c.pick("L1List", "Plant");
            QCOMPARE(c.boxes.boxes().size(), std::size_t{1});
            QCOMPARE(c.boxes.last().title, QStringLiteral("Cannot Save"));
            QCOMPARE(c.boxes.last().text, QStringLiteral("Enter main account type to save."));
            QCOMPARE(c.focus(), QStringLiteral("CatCodeTxt"));
            QCOMPARE(c.list("L1List")->currentItem()->text(), QStringLiteral("Land"));
            QCOMPARE(c.edit("MainCode")->text(), QStringLiteral("101"));
            QCOMPARE(c.edit("CatCodeTxt")->text(), QString());
            // The list stays usable, because the Add was not started.
            QVERIFY(c.enabled("L1List"));
        }
        QCOMPARE(c.mainName(101), QStringLiteral("Land"));
    }

    // highest is a child stored before the editor opens. 10199 fills 101's sub codes from 10101 to
    // 10199, and 10101999 fills 10101's accounts. 10101005 leaves room, so only the empty name is
    // refused.
    void childSaveChecksInOrder_data()
    {
        QTest::addColumn<QString>("level");      // "sub" or "account"
        QTest::addColumn<qlonglong>("highest");  // stored child of the parent, 0 for none
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");      // empty: where it was before Save
        QTest::newRow("sub: nothing stored, no add") << "sub" << 0LL << false << "" << "Click on Add Button before adding record."
                                              << "SubCatCodeTxt";
        QTest::newRow("sub: main type full")
            << "sub" << 10199LL << true << "Spare"
            << "You have added maximum number of sub account types in the selected main account type."
            << "SubCatCodeTxt";
        QTest::newRow("sub: no name") << "sub" << 10101LL << true << "" << "Enter sub account type to save."
                                      << "SubCatCodeTxt";
        // With no account and no Add, the focus stays where it was.
        QTest::newRow("account: nothing stored, no add")
            << "account" << 0LL << false << "" << "Click on Add Button before adding record." << "";
        QTest::newRow("account: sub type full")
            << "account" << 10101999LL << true << "Spare"
            << "You have added maximum number of accounts in the selected sub account type." << "AccCodeTxt";
        QTest::newRow("account: no name") << "account" << 10101005LL << true << ""
                                          << "Enter account name to save." << "AccCodeTxt";
    }
    void childSaveChecksInOrder()
    {
        QFETCH(QString, level);
        QFETCH(qlonglong, highest);
        QFETCH(bool, add);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const bool sub = level == "sub";
        Chart c;
        // The account rows need sub type 10101, while the sub-type rows need only main type 101.
        c.withChart(sub ? 0 : 1);
        if (highest && sub)
            c.subType(highest, "Highest", 101);
        else if (highest)
            c.account(highest, "Highest", 10101);
        auto& w = c.open();
        if (add) {
            click(w, sub ? "AddBttn2" : "AddBttn3");
            c.type(sub ? "SubCatCodeTxt" : "AccCodeTxt", name);
        } else {
            // Without Add, the list takes the focus, so "where it was" is a known widget.
            c.list("L1List")->setFocus();
        }
        const QString before = c.focus();
        const auto rows = c.rows();
        click(w, sub ? "SaveBttn2" : "SaveBttn3");
        QCOMPARE(c.boxes.boxes().size(), std::size_t{1});
        QCOMPARE(c.boxes.last().title, QStringLiteral("Cannot Save"));
        QCOMPARE(c.boxes.last().text, message);
        QVERIFY(c.boxes.last().informationIcon);
        QCOMPARE(c.focus(), focus.isEmpty() ? before : focus);
        QCOMPARE(c.rows(), rows);
    }

    // The proposal is one above the highest stored code and never a gap below it. With 10199
    // stored, nothing is proposed. Deleting 10150 leaves a gap but still no proposal. Deleting
    // 10199 makes 10198 the highest, so 10199 is proposed again.
    void freedHighestSubTypeIsProposedAgainButNoHoleBelowIt()
    {
        Chart c;
        c.withChart(0);
        for (qlonglong code : {10101, 10150, 10198, 10199})
            c.subType(code, qPrintable(QStringLiteral("S%1").arg(code)), 101);
        auto& w = c.open();
        // Each proposal is read after Add and then cancelled, so reading it stores nothing.
        const auto proposal = [&] {
            w.AddBttn2_Click();
            const QString code = c.edit("SubCode")->text();
            w.CancelBttn2_Click();
            return code;
        };
        const auto remove = [&](const char* shown) {
            c.pick("L2List", shown);
            c.boxes.answer(forms::Answer::Yes);
            w.DelBttn2_Click();
        };
        QCOMPARE(proposal(), QString());
        remove("S10150");
        QCOMPARE(proposal(), QString());
        remove("S10199");
        QCOMPARE(proposal(), QStringLiteral("10199"));
        QCOMPARE(c.count("AccLevel2"), 2);
    }

    // A depth of -1 leaves the chart empty and 0 to 2 call withChart; 3 builds the full chart and
    // adds a voucher line on Cash. rowsLeft is the total number of chart rows after the answer.
    void deleteRefusesOrAsks_data()
    {
        QTest::addColumn<int>("depth");        // -1 empty chart, else Chart::withChart; 3 adds a voucher line
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("rowsLeft");
        const QString ask = QStringLiteral("Delete Confirmation");
        QTest::newRow("main: none") << -1 << "DelBttn" << false << "No Main Account Type"
                                    << "There is no main account type to be deleted." << 0LL;
        // withChart(1) stores 101 and 10101, so deleting 101 is refused and both rows stay.
        QTest::newRow("main: has sub types")
            << 1 << "DelBttn" << true << "Cannot Delete"
            << "There have been sub account types present in this main account type. Delete them before deleting it."
            << 2LL;
        QTest::newRow("main: No keeps") << 0 << "DelBttn" << false << ask
                                        << "Are you sure, you want to delete this selected main account type?" << 1LL;
        QTest::newRow("main: Yes deletes") << 0 << "DelBttn" << true << ask
                                           << "Are you sure, you want to delete this selected main account type?"
                                           << 0LL;
        // Main type 101 alone has no sub type to delete, whatever the answer.
        QTest::newRow("sub: none") << 0 << "DelBttn2" << true << "No Sub Account Type"
                                   << "There is no sub account type to be deleted." << 1LL;
        QTest::newRow("sub: has accounts")
            << 2 << "DelBttn2" << true << "Cannot Delete"
            << "There have been accounts present in this sub account type. Delete them before deleting it." << 3LL;
        QTest::newRow("sub: No keeps") << 1 << "DelBttn2" << false << ask
                                       << "Are you sure, you want to delete this selected sub account type?" << 2LL;
        QTest::newRow("sub: Yes deletes") << 1 << "DelBttn2" << true << ask
                                          << "Are you sure, you want to delete this selected sub account type?"
                                          << 1LL;
        QTest::newRow("account: none") << 1 << "DelBttn3" << true << "No Account Found"
                                       << "There is no account to be deleted." << 2LL;
        QTest::newRow("account: used by an earlier year's opening balances")
            << 3 << "DelBttn3" << true << "Cannot Delete"
            << "There have been ledger entries recorded for the selected account, Cash." << 3LL;
        QTest::newRow("account: No keeps") << 2 << "DelBttn3" << false << ask
                                           << "Are you sure, you want to delete this selected account, Cash?" << 3LL;
        QTest::newRow("account: Yes deletes") << 2 << "DelBttn3" << true << ask
                                              << "Are you sure, you want to delete this selected account, Cash?"
                                              << 2LL;
    }
    void deleteRefusesOrAsks()
    {
        QFETCH(int, depth);
        QFETCH(QString, button);
        QFETCH(bool, yes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(qlonglong, rowsLeft);
        Chart c;
        if (depth >= 0)
            c.withChart(std::min(depth, 2));
        if (depth == 3) {
            auto& db = c.t.db();
            // Adds a second financial year, 2, with a posted voucher whose line debits 500 to
            // Cash. The editor works in year 1, yet this line still keeps the account from being
            // deleted.
            db.exec("INSERT INTO FinancialYear VALUES (2, '2025-07-01', '2026-06-30', '2025-26')");
            db.exec("INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Posted) "
                    "VALUES (1, '2025-07-01', 11, 2, 1)");
            db.exec("INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (?, 10101001, 500, 0)",
                    {db.lastInsertId()});
        }
        auto& w = c.open();
        if (button == "DelBttn3" && depth >= 2)
            c.type("AccCodeTxt", "Typed, not saved");   // the stored name is the one asked about
        c.boxes.answer(yes ? forms::Answer::Yes : forms::Answer::No);
        click(w, button);
        QCOMPARE(c.boxes.boxes().size(), std::size_t{1});
        QCOMPARE(c.boxes.last().title, title);
        QCOMPARE(c.boxes.last().text, text);
        const bool question = title == "Delete Confirmation";
        // Refusals and "nothing to delete" messages are information boxes with Ok. The question
        // has Yes and No and no information icon.
        QCOMPARE(c.boxes.last().informationIcon, !question);
        QCOMPARE(c.boxes.last().buttons, question ? forms::Buttons::YesNo : forms::Buttons::Ok);
        QCOMPARE(c.rows(), rowsLeft);
        // A confirmed delete of the only row empties its list.
        if (question && yes)
            QCOMPARE(c.list(button == "DelBttn" ? "L1List" : button == "DelBttn2" ? "L2List" : "L3List")->count(), 0);
    }

    void deleteTheDatabaseRefusesIsReportedAsTheWindowsRefusal()
    {
        Chart c;
        c.withChart(0);
        // An account filed under 101 while its sub type belongs to 102: 101 has no
        // sub types, yet the account's key still holds it.
        c.mainType(102, "Plant", 10);
        c.subType(10201, "Machines", 102);
        // The account row is inserted by position: code, name, Level1ID 101 and Level2ID 10201.
        c.t.db().exec("INSERT INTO AccLevel3 VALUES (10201001, 'Lathe', 101, 10201)");
        auto& w = c.open();
        c.boxes.answer(forms::Answer::Yes);
        // The editor finds no sub type under 101 and asks. After Yes the database refuses the
        // delete, and the message is the same as the editor's own refusal.
        w.DelBttn_Click();
        QCOMPARE(c.boxes.last().title, QStringLiteral("Cannot Delete"));
        QCOMPARE(c.boxes.last().text, QStringLiteral("There have been sub account types present in this main "
                                                     "account type. Delete them before deleting it."));
        QCOMPARE(c.mainName(101), QStringLiteral("Land"));
        // Both main types are still listed.
        QCOMPARE(c.list("L1List")->count(), 2);
    }

    // A database refusal during Save is shown with the database's own text and leaves the new row
    // pending, ready for a retry.
    void databaseFailureIsShownAndTheWindowStaysUsable()
    {
        Chart c;
        auto& w = c.open();
        c.t.db().execScript("CREATE TRIGGER Refuse BEFORE INSERT ON AccLevel1 BEGIN "
                            "SELECT RAISE(ABORT, 'the disk is busy'); END;");
        w.AddBttn_Click();
        c.chooseNature(QStringLiteral("Sales"));
        c.type("CatCodeTxt", "Trading");
        w.SaveBttn_Click();
        QCOMPARE(c.boxes.last().title, QStringLiteral("Database Error"));
        QVERIFY(c.boxes.last().text.contains(QStringLiteral("the disk is busy")));
        QCOMPARE(c.count("AccLevel1"), 0);
        QVERIFY(c.enabled("FSList"));   // still adding: the user may retry or cancel
        c.t.db().execScript("DROP TRIGGER Refuse;");
        // With the trigger dropped, the same pending row saves under the code 500 proposed for
        // Sales.
        w.SaveBttn_Click();
        QCOMPARE(c.mainName(500), QStringLiteral("Trading"));
    }

    // shown is the row the panel shows after Cancel: the list's first row after a dropped new row,
    // or the edited row with its stored name after a dropped edit.
    void cancelDropsThePendingRowOrTheUnsavedEdit_data()
    {
        QTest::addColumn<QString>("level");   // suffix of the panel's controls: "", "2", "3"
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("shown");   // the row shown after Cancel
        QTest::newRow("main: new row") << "" << true << "CatCodeTxt" << "L1List" << "Land";
        QTest::newRow("main: edit") << "" << false << "CatCodeTxt" << "L1List" << "Plant";
        QTest::newRow("sub: new row") << "2" << true << "SubCatCodeTxt" << "L2List" << "Freehold";
        QTest::newRow("sub: edit") << "2" << false << "SubCatCodeTxt" << "L2List" << "Leasehold";
        QTest::newRow("account: new row") << "3" << true << "AccCodeTxt" << "L3List" << "Cash";
        QTest::newRow("account: edit") << "3" << false << "AccCodeTxt" << "L3List" << "Bank";
    }
    void cancelDropsThePendingRowOrTheUnsavedEdit()
    {
        QFETCH(QString, level);
        QFETCH(bool, adding);
        QFETCH(QString, box);
        QFETCH(QString, list);
        QFETCH(QString, shown);
        Chart c;
        c.withChart(2);
        c.mainType(102, "Plant", 10);
        c.subType(10102, "Leasehold", 101);
        c.account(10101002, "Bank", 10101);
        c.subType(10201, "Machines", 102);
        auto& w = c.open();
        // The second row is picked first, so an edit goes to it and a new row starts from it.
        c.pick(list, c.list(list)->item(1)->text());
        if (adding) {
            click(w, "AddBttn" + level);
            // A new main type needs a nature before its name is typed.
            if (level.isEmpty())
                c.chooseNature(QStringLiteral("Non-Current Assets"));
        }
        c.type(box, "Dropped");
        const auto rows = c.rows();
        click(w, "CancelBttn" + level);
        QCOMPARE(c.edit(box)->text(), shown);
        QCOMPARE(c.list(list)->currentItem()->text(), shown);
        // Cancel gives the focus back to the panel's list.
        QCOMPARE(c.focus(), list);
        QVERIFY(c.enabled(list) && c.enabled("AddBttn" + level) && c.enabled("DelBttn" + level));
        // Cancel reopens all three panels.
        QVERIFY(c.enabled("L1Frame") && c.enabled("L2Frame") && c.enabled("L3Frame"));
        QCOMPARE(c.rows(), rows);
        QVERIFY(c.boxes.boxes().empty());
    }

    // Ctrl+N on the accounts list starts an add and proposes 10101001 under sub type 10101.
    void ctrlNAddsCtrlSSavesEscCancelsAnAccount()
    {
        Chart c;
        c.withChart(1);
        auto& w = c.open();
        QTest::keyClick(c.list("L3List"), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(c.edit("AccCode")->text(), QStringLiteral("10101001"));
        QTest::keyClicks(c.edit("AccCodeTxt"), "Cash");
        // A second Ctrl+N while the account is pending changes nothing.
        QTest::keyClick(c.edit("AccCodeTxt"), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(c.edit("AccCode")->text(), QStringLiteral("10101001"));
        QCOMPARE(c.edit("AccCodeTxt")->text(), QStringLiteral("Cash"));
        QCOMPARE(c.count("AccLevel3"), 0);
        // Ctrl+S saves the pending account, and the focus moves to its Add button.
        QTest::keyClick(c.edit("AccCodeTxt"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(c.accName(10101001), QStringLiteral("Cash"));
        QCOMPARE(c.focus(), QStringLiteral("AddBttn3"));

        QTest::keyClick(c.get<QPushButton>("AddBttn3"), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClicks(c.edit("AccCodeTxt"), "Bank");
        // Escape, here with Shift held, cancels the pending Bank, and the panel shows Cash again.
        QTest::keyClick(c.edit("AccCodeTxt"), Qt::Key_Escape, Qt::ShiftModifier);
        QCOMPARE(c.count("AccLevel3"), 1);
        QCOMPARE(c.edit("AccCodeTxt")->text(), QStringLiteral("Cash"));

        // Browsing, Ctrl+S saves the shown account.
        c.type("AccCodeTxt", "Petty cash");
        QTest::keyClick(c.edit("AccCodeTxt"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(c.accName(10101001), QStringLiteral("Petty cash"));
        // None of these keys closes the window.
        QVERIFY(w.isVisible());
        QVERIFY(c.boxes.boxes().empty());
    }

    void keysDoNothingWhileTheAccountsPanelIsDisabled()
    {
        Chart c;
        c.withChart(2);
        auto& w = c.open();
        w.AddBttn2_Click();
        QTest::keyClicks(c.edit("SubCatCodeTxt"), "Leasehold");
        // While the sub type is pending, the accounts panel is disabled.
        QVERIFY(!c.enabled("L3Frame"));
        QTest::keyClick(c.edit("SubCatCodeTxt"), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(c.edit("SubCatCodeTxt"), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(c.edit("SubCatCodeTxt"), Qt::Key_Escape);
        // None of the keys acted: the pending sub type kept its text and was neither saved nor
        // cancelled.
        QCOMPARE(c.edit("SubCatCodeTxt")->text(), QStringLiteral("Leasehold"));
        QVERIFY(!c.enabled("AddBttn2"));   // the sub type is still pending
        QCOMPARE(c.rows(), 3);
        QVERIFY(w.isVisible());            // Esc never closes the window
        QVERIFY(c.boxes.boxes().empty());
    }

    void ctrlWithAnotherModifierIsNoShortcut()
    {
        Chart c;
        c.withChart(1);
        c.open();
        // Ctrl with Shift, and Alt alone, start no add: the Add button stays enabled and no code
        // is proposed.
        QTest::keyClick(c.list("L3List"), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(c.list("L3List"), Qt::Key_N, Qt::AltModifier);
        QVERIFY(c.enabled("AddBttn3"));
        QCOMPARE(c.edit("AccCode")->text(), QString());
    }

    void boxesSelectTheirTextWhenTheyTakeTheFocus_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("adding");   // MainCode is typed into only while adding
        QTest::newRow("MainCode") << "MainCode" << true;
        QTest::newRow("CatCodeTxt") << "CatCodeTxt" << false;
        QTest::newRow("SubCatCodeTxt") << "SubCatCodeTxt" << false;
        QTest::newRow("AccCodeTxt") << "AccCodeTxt" << false;
    }
    void boxesSelectTheirTextWhenTheyTakeTheFocus()
    {
        QFETCH(QString, box);
        QFETCH(bool, adding);
        Chart c;
        c.withChart(2);
        auto& w = c.open();
        // The window is activated so that focus changes are delivered to its boxes.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (adding) {
            w.AddBttn_Click();
            // Current Assets proposes a code, so MainCode has text to select.
            c.chooseNature(QStringLiteral("Current Assets"));
        }
        const QString text = c.edit(box)->text();
        QVERIFY(!text.isEmpty());
        // A click, not Tab: the box would select its text on Tab by itself.
        c.edit(box)->setFocus(Qt::MouseFocusReason);
        // QTRY_COMPARE waits, because the selection may come after the focus event.
        QTRY_COMPARE(c.edit(box)->selectedText(), text);
    }

    void closingDropsPendingRowsAndReloadsTheAccountList()
    {
        Chart c;
        c.withChart(2);
        auto& w = c.open();
        // An account is left pending when the window closes.
        w.AddBttn3_Click();
        QTest::keyClicks(c.edit("AccCodeTxt"), "Bank");
        // The timer was stopped in Chart's constructor, so finding it running after close shows
        // that closing started it.
        QVERIFY(!c.main->accTimer()->isActive());
        w.close();
        QVERIFY(c.main->accTimer()->isActive());
        // Only Cash is stored; the pending Bank was dropped.
        QCOMPARE(c.count("AccLevel3"), 1);
        // The main window's account list is reloaded within three seconds and holds Cash alone.
        QTRY_VERIFY_WITH_TIMEOUT(c.main->AccListRst.isOpen() && c.main->AccListRst.recordCount() == 1, 3000);
        QCOMPARE(c.main->AccListRst["AccName"].toText(), std::string("Cash"));
    }

    void opensFromTheMainWindowAndClosesWithItsKeepingTheTimerArmed()
    {
        Chart c;
        c.withChart(2);
        // The factory is registered here so that openWindow can make the editor by its name.
        app::registerWindow(QStringLiteral("ModifyAccounts"),
                            [](app::Parent& m) { return new accounts::ModifyAccounts(m); });
        QPointer<QWidget> w = c.main->openWindow(QStringLiteral("ModifyAccounts"), true);
        QVERIFY(w);
        // Passing true to openWindow opens the editor as a modal dialog.
        QVERIFY(qobject_cast<QDialog*>(w.data())->isModal());
        QVERIFY(w->close());
        QVERIFY(c.main->accTimer()->isActive());
        // A QPointer turns null when its widget is deleted, which the test waits for.
        QTRY_VERIFY(!w);   // deleted once closed
        // Registered windows are cleared here, because cleanup only closes previews.
        app::clearWindows();
    }
};

// Expands to the test program's main function for this class.
WINDOW_TEST_MAIN(ModifyAccountsTest)
#include "modify_accounts_test.moc"
