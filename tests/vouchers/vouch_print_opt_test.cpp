// The printing preferences window: the stored ticks, Save (database first,
// then the sign-in state), Cancel, and its menu entry with right 20.
#include "vouchers/vouch_print_opt.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "main/parent.h"
#include "platform/data/database.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"
#include "tests/vouchers/printed.h"
#include "vouchers/voucher_printing.h"

using testing_support::MessageRecorder;
using testing_support::TestDatabase;
using vouchers::VouchPrintOpt;

namespace {

// BusinessInfo columns in the order of the boxes OptCheck0 to OptCheck8. stored() reads them in
// this order, so a result such as "101111110" reads box by box.
const char* const kColumns[] = {"PV", "PRV", "SV", "SRV", "CPV", "CRV", "BPV", "BRV", "GJV"};

// Looks the box up by its numbered name, and a missing one ends the test through qFatal instead of
// returning null.
QCheckBox* box(const VouchPrintOpt& w, int index)
{
    auto* b = w.findChild<QCheckBox*>(QStringLiteral("OptCheck%1").arg(index));
    if (!b)
        qFatal("no OptCheck%d", index);
    return b;
}

// Reads one scalar per column and appends its text. With 0 and 1 values the result is nine
// characters long, and it is compared with flags() against the same strings.
std::string stored(TestDatabase& t)
{
    std::string out;
    for (const char* c : kColumns)
        out += t.db().scalar(std::string("SELECT ") + c + " FROM BusinessInfo").toText();
    return out;
}

// printLayoutFlags yields pointers to members of the main window. Each one is read through `.*`
// and gives '1' or '0', in the list's order.
std::string flags(const app::Parent& main)
{
    std::string out;
    for (const auto& f : vouchers::printLayoutFlags())
        out += main.*f.flag ? '1' : '0';
    return out;
}

} // namespace

// Each slot builds its own TestDatabase and signed-in window, so no stored tick passes from one
// test to the next.
class VouchPrintOptTest : public QObject {
    Q_OBJECT

private slots:
    // The seams are set once, before any test function runs.
    void initTestCase() { printed::setUpSeams(); }

    void showsTheStoredTicksUnderItsCaptions()
    {
        // The recorder is created first, so any box shown while the database or the window is
        // being set up is also recorded.
        MessageRecorder boxes;
        TestDatabase t;
        // PV, SV and GJV are boxes 0, 2 and 8, the three that the loop below expects to be
        // unticked.
        t.db().exec("UPDATE BusinessInfo SET PV = 0, SV = 0, GJV = 0");
        auto main = printed::signedIn(t);
        VouchPrintOpt w(*main);
        QCOMPARE(w.windowTitle(), QStringLiteral("Voucher Printing Preferences"));
        QCOMPARE(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("Voucher Printing Preferences"));
        const char* const kinds[] = {"Purchase Voucher",    "Purchase Return Voucher", "Sale Voucher",
                                     "Sale Return Voucher", "Cash Payment Voucher",    "Cash Receipt Voucher",
                                     "Bank Payment Voucher", "Bank Receipt Voucher",   "General Journal Voucher"};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("KindLbl%1").arg(i))->text(), QString::fromUtf8(kinds[i]));
            QCOMPARE(box(w, i)->text(), QStringLiteral("Display description for every account in printed voucher "));
            QCOMPARE(box(w, i)->isChecked(), i != 0 && i != 2 && i != 8);
        }
        QVERIFY(boxes.boxes().empty());
    }

    void saveWritesTheDatabaseAndThenTheSignInState()
    {
        MessageRecorder unexpected;
        TestDatabase t;
        auto main = printed::signedIn(t);
        VouchPrintOpt w(*main);
        w.show();
        // Unticking boxes 1 and 8 makes the second and the last characters zero: "101111110".
        box(w, 1)->setChecked(false);
        box(w, 8)->setChecked(false);
        w.findChild<QPushButton*>("SaveBttn")->click();
        QCOMPARE(stored(t), std::string("101111110"));
        // After a successful save, the sign-in flags of the main window equal what was written to
        // the database.
        QCOMPARE(flags(*main), std::string("101111110"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void cancelChangesNothing()
    {
        MessageRecorder unexpected;
        TestDatabase t;
        auto main = printed::signedIn(t);
        VouchPrintOpt w(*main);
        w.show();
        // Every box is unticked before Cancel, yet both the database and the flags keep their
        // all-ticked start.
        for (int i = 0; i < 9; ++i)
            box(w, i)->setChecked(false);
        w.findChild<QPushButton*>("CancelBttn")->click();
        QCOMPARE(stored(t), std::string("111111111"));
        QCOMPARE(flags(*main), std::string("111111111"));
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void aFailedWriteLeavesTheSignInStateAndTheWindowAsTheyWere()
    {
        MessageRecorder unexpected;
        TestDatabase t;
        auto main = printed::signedIn(t);
        VouchPrintOpt w(*main);
        w.show();
        box(w, 0)->setChecked(false);
        // The trigger aborts every update of BusinessInfo, so the save's write fails inside the
        // database.
        t.db().execScript("CREATE TRIGGER NoChanges BEFORE UPDATE ON BusinessInfo"
                          " BEGIN SELECT RAISE(ABORT, 'read only'); END;");
        // This recorder is created after the setup, so its last box is the one that the save
        // showed.
        MessageRecorder boxes;
        w.findChild<QPushButton*>("SaveBttn")->click();
        QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
        QCOMPARE(stored(t), std::string("111111111"));
        QCOMPARE(flags(*main), std::string("111111111"));
        QVERIFY(w.isVisible());
        QVERIFY(!box(w, 0)->isChecked());   // the user's ticks stay for another try
    }

    // Without the business row the save says so, and says it once its
    // transaction has ended: another program's save meanwhile does not wait.
    void aSaveWithoutTheCompanyDetailsSaysSoHoldingNoTransaction()
    {
        TestDatabase t;
        auto main = printed::signedIn(t);
        VouchPrintOpt w(*main);
        w.show();
        box(w, 0)->setChecked(false);
        // With the business row gone, the save has no row to update.
        t.db().exec("DELETE FROM BusinessInfo");
        MessageRecorder boxes;
        // Starts a write from another connection while the save's box is shown. Its result is
        // compared with an empty string below, which the test reads as the write not being held up
        // by a transaction of the form.
        const auto otherSave = testing_support::writeWhileShown(
            boxes, t.path().toStdString(), "UPDATE Users SET Notes = 'saved meanwhile' WHERE UserID = 1");
        w.findChild<QPushButton*>("SaveBttn")->click();
        QCOMPARE(boxes.last().title, QStringLiteral("Cannot Save"));
        QCOMPARE(*otherSave, std::string());
        QCOMPARE(flags(*main), std::string("111111111"));
        QVERIFY(w.isVisible());
    }

    void preferencesThatCannotBeReadCannotBeSavedOverTheStoredOnes()
    {
        TestDatabase t;
        auto main = printed::signedIn(t);
        // The table is renamed before the window is built, so the read in the constructor fails
        // and Save stays disabled. It is renamed back afterwards so that stored() can show the
        // values were left untouched.
        t.db().exec("ALTER TABLE BusinessInfo RENAME TO Elsewhere");
        MessageRecorder boxes;
        VouchPrintOpt w(*main);
        QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
        QVERIFY(!w.findChild<QPushButton*>("SaveBttn")->isEnabled());
        t.db().exec("ALTER TABLE Elsewhere RENAME TO BusinessInfo");
        QCOMPARE(stored(t), std::string("111111111"));
    }

    void opensFromTheMaintainMenuWithRight20() { printed::checkMenuEntry(app::Menu::Maintain, 60, 20, "VouchPrintOpt"); }
};

// Runs this class through the window-test main(), which sets the programs' own face and the fixed
// 96 dpi before QTest runs.
WINDOW_TEST_MAIN(VouchPrintOptTest)
#include "vouch_print_opt_test.moc"
