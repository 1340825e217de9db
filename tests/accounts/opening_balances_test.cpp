// "Accounts Opening Balances": the lines and blank lines it opens with, the
// save (one voucher, descriptions, lines without a code dropped), Ctrl+S,
// cancel, the search with "Find Next", a year cleared behind its back, a
// failed save, and the print.
#include "accounts/opening_balances.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "accounts/voucher_line_grid.h"
#include "ledgers/open_voucher.h"
#include "main/parent.h"
#include "main/window_catalog.h"
#include "main/year_store.h"
#include "platform/data/database.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "tests/support/message_recorder.h"
#include "tests/support/page_rows.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"

using accounts::OpeningBalancesAcc;
using testing_support::MessageRecorder;
using testing_support::openPreview;
using testing_support::TestDatabase;
namespace column = accounts::column;

namespace {

// Account codes inserted into AccLevel3 by the fixture; every test refers to the three accounts
// only through these constants, and the trigger in the failed-save test hard-codes the same value
// as kPetty.
constexpr std::int64_t kCash = 20001001;
constexpr std::int64_t kBank = 20001002;
constexpr std::int64_t kPetty = 20001003;

// Three accounts, the signed-in main window with its account list, stored
// opening lines as given by `debitCredit` ("code:debit:credit" in cents, empty
// for null), and the window, shown and active.
struct Fixture {
    // Declared first so it is destroyed last: members are destroyed in reverse order, so `w` goes
    // before `main` and both go before the database file they use.
    TestDatabase t;
    std::unique_ptr<app::Parent> main;
    std::unique_ptr<OpeningBalancesAcc> w;
    // Records every message box shown while the fixture lives; tests read boxes() for the count
    // and last() for the title, text and icon.
    MessageRecorder messages;

    // Everything is inserted before `main` is built, so the chart and the stored lines already
    // exist when the main window loads and the window reads them.
    explicit Fixture(const QStringList& stored = {})
    {
        auto& db = t.db();
        db.exec("INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (200, 'Current Assets', 20)");
        db.exec("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID) VALUES (?, 'Cash in Hand', 200),"
                " (?, 'Bank Account', 200), (?, 'Petty Cash', 200)",
                {kCash, kBank, kPetty});
        // The year-1 opening voucher number; it is dereferenced without a check, so the fixture
        // needs the test database to yield one for year 1.
        const auto tranNo = *app::openingVoucherOf(db, 1);
        for (const QString& s : stored) {
            // Split keeps empty parts, so "20001001:15000:" gives three fields, with an empty
            // credit that the lambda below turns into a null Value.
            const QStringList f = s.split(':');
            // Amounts are whole cents, so the 15000 in the example becomes a debit shown as
            // 150.00.
            const auto amount = [](const QString& x) { return x.isEmpty() ? platform::Value() : platform::Value(std::int64_t{x.toLongLong()}); };
            // The name is copied from AccLevel3 by INSERT…SELECT, so a stored line always carries
            // the chart's name, and a code missing from the chart inserts nothing.
            db.exec("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit)"
                    " SELECT ?, AccCode, AccName, 'Balance Brought Forward', ?, ? FROM AccLevel3 WHERE AccCode = ?",
                    {tranNo, amount(f[1]), amount(f[2]), std::int64_t{f[0].toLongLong()}});
        }
        main = std::make_unique<app::Parent>(t.path());
        // Without this, closing the main window would delete it while the unique_ptr still owns
        // it.
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        main->PelkUser = 1;
        // Year 1, the same year whose opening voucher received the stored lines above.
        main->FYID = 1;
        main->MDIForm_Load();
        // Ticking the timer by hand fills the account list at once, so code entered in the grid is
        // looked up without waiting.
        main->AccTimer_Timer();   // the account list now, not after the timer's second
        w = std::make_unique<OpeningBalancesAcc>(*main);
        w->show();
        // The window must be active for key clicks and Ctrl+S to reach it; if it never becomes
        // active this only warns, and later checks fail instead.
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
    }

    // Children are found by object name, so these helpers return null, and the test crashes, if a
    // name in the window changes.
    forms::DataGrid* grid() { return w->findChild<forms::DataGrid*>(QStringLiteral("Grid")); }
    const std::vector<accounts::SubTranRow>& lines() { return w->lineGrid()->lines(); }
    QString text(const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
    QPushButton* button(const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QTimer* printTimer() { return w->findChild<QTimer*>(QStringLiteral("PrintTimer")); }
    // Keys go to whichever widget has focus, so callers set focus first.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Opens the cell with F2, replaces its text and presses Enter.
    void enter(int row, int col, const QString& value)
    {
        // Selecting the cell before focusing the grid makes F2 open that cell and not the previous
        // one.
        grid()->setCurrentCell(row, col);
        grid()->setFocus();
        press(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed check ends this helper early and marks the test failed.
        QVERIFY2(editor, "the cell did not open");
        editor->setText(value);
        // Return commits the editor's text to the line, which is what updates names and totals.
        press(Qt::Key_Return);
    }
    std::int64_t accounts() { return t.db().scalar("SELECT COUNT(*) FROM AccLevel3").toInt(); }
    // The stored lines of the year's voucher, "code:debit:credit:desc" by serial.
    QStringList storedLines()
    {
        QStringList out;
        // Only the voucher of year 1 with TranType 11 is read; ordering by Serial gives insertion
        // order, and a null amount comes out empty, as in "20001002::0:desc" for a null debit and
        // zero credit.
        platform::Statement st(t.db(), "SELECT s.AccCode, s.Debit, s.Credit, s.\"Desc\" FROM SubTransactions s"
                                       " JOIN Transactions t ON t.TranNo = s.TranNo"
                                       " WHERE t.FYID = 1 AND t.TranType = 11 ORDER BY Serial");
        while (st.step())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(QString::fromStdString(st.column(0).toText()), QString::fromStdString(st.column(1).toText()),
                            QString::fromStdString(st.column(2).toText()), QString::fromStdString(st.column(3).toText()));
        return out;
    }
};

} // namespace

class OpeningBalancesTest : public QObject {
    Q_OBJECT

private slots:
    // Screen width, clock and date are pinned so layout and dated output are the same on every
    // run, and modal boxes do not block the test.
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        shell::setNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0, 0)));
        shell::setToday(QDate(2026, 12, 10));
        forms::WindowHost::setModalNonBlocking(true);
    }

    // Closes previews left open by the print tests so that openPreview() starts out null in the
    // next test.
    void cleanup() { testing_support::closePreviews(); }

    void opensAnEmptyYearWithAccountsPlus500BlankLines()
    {
        Fixture f;
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Accounts Opening Balances"));
        QCOMPARE(f.text("TranNo"), QString::number(*app::openingVoucherOf(f.t.db(), 1)));
        // Three accounts in the chart plus 500: the count follows the chart's size, since the next
        // test, with two stored lines, also has 503 rows.
        QCOMPARE(f.lines().size(), std::size_t(3 + 500));
        QVERIFY(std::none_of(f.lines().begin(), f.lines().end(), [](const auto& l) { return l.accCode.has_value(); }));
        QCOMPARE(f.text("DTot"), QStringLiteral("0.00"));
        QCOMPARE(f.text("CTot"), QStringLiteral("0.00"));
        for (const char* name : {"ExcelBttn", "ImportBal"})
            QVERIFY2(f.button(name)->isEnabled(), name);
        QVERIFY(f.button("SaveBttn")->isEnabled());
        QVERIFY(f.button("PrintBill")->isEnabled());
        // Saving blank lines writes nothing.
        f.button("SaveBttn")->click();
        // A save of lines that all lack a code writes no row and raises no box.
        QVERIFY(f.storedLines().isEmpty());
        QVERIFY(f.messages.boxes().empty());
    }

    void opensStoredLinesFirstWithTheirTotals()
    {
        Fixture f({QStringLiteral("%1:15000:").arg(kCash), QStringLiteral("%1::10000").arg(kBank)});
        QCOMPARE(f.lines().size(), std::size_t(3 + 500));
        QCOMPARE(f.lines()[0].accCode, kCash);
        QCOMPARE(f.lines()[1].accCode, kBank);
        QVERIFY(!f.lines()[2].accCode);
        QCOMPARE(f.text("DTot"), QStringLiteral("150.00"));
        QCOMPARE(f.text("CTot"), QStringLiteral("100.00"));
        // 150.00 debit minus 100.00 credit gives the 50.00 the label reports.
        QCOMPARE(f.w->findChild<QLabel*>("DiffLbl")->text(),
                 QStringLiteral("There is a difference of Rs. 50.00 in totals."));
    }

    void theTotalsStandUnderTheirCaption()
    {
        Fixture f({QStringLiteral("%1:15000:").arg(kCash)});
        auto* caption = f.w->findChild<QLabel*>(QStringLiteral("TotalsLbl"));
        QVERIFY(caption);
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Totals"));
        // Beside the two boxes, on their line, before the first.
        const auto* dTot = f.w->findChild<QLineEdit*>(QStringLiteral("DTot"));
        // Both rectangles are mapped into window coordinates so they can be compared although the
        // widgets have different parents.
        const QRect captionRect(caption->mapTo(f.w.get(), QPoint()), caption->size());
        const QRect boxRect(dTot->mapTo(f.w.get(), QPoint()), dTot->size());
        // Caption strictly left of the debit box, with a gap under 20 pixels, and the vertical
        // overlap check puts them on one line.
        QVERIFY(captionRect.right() < boxRect.left());
        QVERIFY(boxRect.left() - captionRect.right() < 20);
        QVERIFY(captionRect.top() < boxRect.bottom() && boxRect.top() < captionRect.bottom());
    }

    void savesTypedLinesUnderTheYearsOneVoucher()
    {
        Fixture f({QStringLiteral("%1:500:").arg(kPetty)});
        const auto tranNo = f.w->tranNo();
        // Replaces the stored 500 cents on row 0; "7.25" is stored as 725 cents.
        f.enter(0, column::Debit, QStringLiteral("7.25"));         // a stored line changed
        f.enter(1, column::Code, QString::number(kCash));
        f.enter(1, column::Desc, QStringLiteral("typed note"));
        // "1200.50" becomes 120050 cents.
        f.enter(1, column::Debit, QStringLiteral("1200.50"));
        // Row 2 is left blank, so it is dropped and the stored serials run on without a gap.
        f.enter(3, column::Code, QString::number(kBank));          // a blank line between stays out
        // A credit of "0" is stored as 0, while an untyped amount stays null, as the fourth
        // expected line shows.
        f.enter(3, column::Credit, QStringLiteral("0"));
        f.enter(4, column::Code, QString::number(kPetty));         // an account without amounts is kept
        QCOMPARE(f.lines()[1].accName, QStringLiteral("Cash in Hand"));

        f.button("SaveBttn")->click();

        QVERIFY(f.messages.boxes().empty());
        const QString bf = QStringLiteral("Balance Brought Forward");
        // Every stored description is "Balance Brought Forward"; the "typed note" on row 1 is not
        // kept.
        QCOMPARE(f.storedLines(), (QStringList{QStringLiteral("%1:725::%2").arg(kPetty).arg(bf),
                                               QStringLiteral("%1:120050::%2").arg(kCash).arg(bf),
                                               QStringLiteral("%1::0:%2").arg(kBank).arg(bf),
                                               QStringLiteral("%1:::%2").arg(kPetty).arg(bf)}));
        // The save reuses the year's single voucher instead of adding a Transactions row.
        QCOMPARE(f.t.db().scalar("SELECT COUNT(*) FROM Transactions WHERE FYID = 1").toInt(), 1);
        QCOMPARE(f.w->tranNo(), tranNo);
        // The grid now shows the lines as stored, the typed description replaced, with fresh blank lines.
        QCOMPARE(f.lines().size(), std::size_t(3 + 500));
        QCOMPARE(f.lines()[1].desc, bf);
        // After the reload, row 3 holds the fourth stored line, so it now carries a serial from
        // the database.
        QVERIFY(f.lines()[3].serial > 0);
        // 7.25 plus 1200.50; the bank line's credit of zero leaves CTot at 0.00.
        QCOMPARE(f.text("DTot"), QStringLiteral("1207.75"));
        QCOMPARE(f.text("CTot"), QStringLiteral("0.00"));
        QVERIFY(f.button("SaveBttn")->isEnabled());

        // A second save of the same lines changes nothing.
        const auto serials = f.t.db().scalar("SELECT group_concat(Serial) FROM SubTransactions").toText();
        f.button("SaveBttn")->click();
        QCOMPARE(f.t.db().scalar("SELECT group_concat(Serial) FROM SubTransactions").toText(), serials);
    }

    void deletedLinesAreDeletedAtTheSave()
    {
        Fixture f({QStringLiteral("%1:100:").arg(kCash), QStringLiteral("%1:200:").arg(kBank)});
        f.grid()->setFocus();
        f.grid()->setCurrentCell(0, column::Code);
        // With row 0 selected, Delete removes the 1.00 cash line, leaving the bank line's 200
        // cents as the 2.00 total.
        f.grid()->selectRow(0);
        f.press(Qt::Key_Delete);
        QCOMPARE(f.text("DTot"), QStringLiteral("2.00"));
        f.button("SaveBttn")->click();
        QCOMPARE(f.storedLines(), QStringList{QStringLiteral("%1:200::Balance Brought Forward").arg(kBank)});
    }

    void ctrlSSavesWhereverTheFocusIs_data()
    {
        QTest::addColumn<bool>("inGrid");
        QTest::newRow("grid") << true;
        QTest::newRow("search box") << false;
    }
    void ctrlSSavesWhereverTheFocusIs()
    {
        QFETCH(bool, inGrid);
        Fixture f;
        f.enter(0, column::Code, QString::number(kCash));
        f.enter(0, column::Debit, QStringLiteral("3"));
        if (inGrid)
            f.grid()->setFocus();
        else
            f.w->findChild<QLineEdit*>("SearchBox")->setFocus();
        // The same shortcut saves from the grid and from the search box; "3" is stored as 300
        // cents.
        f.press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.storedLines(), QStringList{QStringLiteral("%1:300::Balance Brought Forward").arg(kCash)});
    }

    void cancelDropsUnsavedEdits()
    {
        Fixture f({QStringLiteral("%1:100:").arg(kCash)});
        f.enter(0, column::Debit, QStringLiteral("9"));
        f.enter(1, column::Code, QString::number(kBank));
        // The comma form is what leaves a message in RefusalLbl, checked just below.
        f.enter(1, column::Debit, QStringLiteral("1,000"));
        auto* reason = f.w->findChild<QLabel*>(QStringLiteral("RefusalLbl"));
        QVERIFY(!reason->text().isEmpty());
        // Cancel reloads from the database: row 0's debit returns to 100 cents, row 1 is blank
        // again, and the label is cleared.
        f.button("CancelBttn")->click();
        QCOMPARE(reason->text(), QString());   // the edit it spoke of is gone
        QCOMPARE(f.lines()[0].debit, platform::Money::fromCents(100));
        QVERIFY(!f.lines()[1].accCode);
        QCOMPARE(f.lines().size(), std::size_t(3 + 500));
        QCOMPARE(f.text("DTot"), QStringLiteral("1.00"));
        QCOMPARE(f.storedLines(), QStringList{QStringLiteral("%1:100::Balance Brought Forward").arg(kCash)});
    }

    void searchFindsNamesAndFindNextWraps()
    {
        Fixture f({QStringLiteral("%1:100:").arg(kCash), QStringLiteral("%1:200:").arg(kBank),
                   QStringLiteral("%1:300:").arg(kPetty)});
        auto* search = f.w->findChild<QLineEdit*>("SearchBox");
        search->setFocus();
        // Matching ignores case: "CASH" lands on row 0, "Cash in Hand".
        QTest::keyClicks(search, QStringLiteral("CASH"));
        QCOMPARE(f.grid()->currentRow(), 0);
        // Row 2 is "Petty Cash", the next match; -1 means past the last match, and the click after
        // it starts again at row 0.
        const int afterEach[] = {2, -1, 0, 2, -1};   // past the last, then again from the top
        for (const int expected : afterEach) {
            f.button("FindBttn")->click();
            QCOMPARE(f.grid()->currentRow(), expected);
        }
        // Find Next leaves the focus in the grid, not on the button.
        QVERIFY(f.grid()->hasFocus());

        search->clear();
        QTest::keyClicks(search, QStringLiteral("ban"));
        // "ban" matches "Bank Account" on row 1, and the extra "zz" leaves no match, so no row is
        // current.
        QCOMPARE(f.grid()->currentRow(), 1);
        QTest::keyClicks(search, QStringLiteral("zz"));
        QCOMPARE(f.grid()->currentRow(), -1);
    }

    void emptyingTheSearchBoxKeepsUnsavedEdits()
    {
        Fixture f({QStringLiteral("%1:100:").arg(kCash)});
        f.enter(0, column::Debit, QStringLiteral("4"));
        f.enter(1, column::Code, QString::number(kBank));
        auto* search = f.w->findChild<QLineEdit*>("SearchBox");
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("b"));
        // Emptying the box by Backspace must not reload the lines; row 0 keeps the typed 4 as 400
        // cents, and no box appears.
        QTest::keyClick(search, Qt::Key_Backspace);
        QVERIFY(search->text().isEmpty());
        QCOMPARE(f.lines()[0].debit, platform::Money::fromCents(400));
        QCOMPARE(f.lines()[1].accCode, kBank);
        QCOMPARE(f.lines().size(), std::size_t(3 + 500));
        QCOMPARE(f.text("DTot"), QStringLiteral("4.00"));
        QVERIFY(f.messages.boxes().empty());
    }

    void aYearClearedBehindTheWindowIsReadAgainNotWrittenTo()
    {
        Fixture f({QStringLiteral("%1:100:").arg(kCash)});
        const auto old = f.w->tranNo();
        f.enter(1, column::Code, QString::number(kBank));
        {
            // The year is cleared in a separate committed transaction, so the window still holds
            // the old voucher number when Save is clicked.
            platform::Transaction tx(f.t.db());
            app::clearYear(tx, 1, {1, shell::now()});
            tx.commit();
        }
        f.button("SaveBttn")->click();

        // The save is refused: nothing is written, and the window rereads the year, picking up the
        // voucher the database now reports for year 1 and showing no lines.
        QCOMPARE(f.messages.last().title, QStringLiteral("Cannot Save"));
        QVERIFY(f.storedLines().isEmpty());
        QCOMPARE(f.t.db().scalar("SELECT COUNT(*) FROM SubTransactions").toInt(), 0);
        QVERIFY(f.w->tranNo() != old);
        QCOMPARE(f.w->tranNo(), *app::openingVoucherOf(f.t.db(), 1));
        QVERIFY(!f.lines()[0].accCode);
        QCOMPARE(f.text("DTot"), QStringLiteral("0.00"));

        // From now on the window saves under the new voucher.
        f.enter(0, column::Code, QString::number(kPetty));
        f.button("SaveBttn")->click();
        QCOMPARE(f.t.db().scalar("SELECT TranNo FROM SubTransactions").toInt(), f.w->tranNo());
    }

    void aFailedSaveIsReportedAndKeepsTheEdits()
    {
        Fixture f({QStringLiteral("%1:100:").arg(kCash)});
        f.enter(1, column::Code, QString::number(kBank));
        f.enter(2, column::Code, QString::number(kPetty));
        // The trigger aborts only the insert of the kPetty line, so the save fails after the cash
        // and bank lines were sent.
        f.t.db().execScript("CREATE TRIGGER NoPetty BEFORE INSERT ON SubTransactions WHEN NEW.AccCode = 20001003"
                            " BEGIN SELECT RAISE(ABORT, 'no petty cash'); END;");
        f.button("SaveBttn")->click();

        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        // Only the original cash line is stored, so the bank line written before the abort is not
        // kept either, while the grid keeps both typed codes.
        QCOMPARE(f.storedLines(), QStringList{QStringLiteral("%1:100::Balance Brought Forward").arg(kCash)});
        QCOMPARE(f.lines()[1].accCode, kBank);
        QCOMPARE(f.lines()[2].accCode, kPetty);
        QVERIFY(f.button("SaveBttn")->isEnabled());
        QVERIFY(f.button("CancelBttn")->isEnabled());
    }

    void printSavesFirstThenPrintsASecondLater()
    {
        Fixture f({QStringLiteral("%1:25000:").arg(kCash)});
        // A Level2 group for all three accounts, which the report prints between the Level1 group
        // and the lines.
        f.t.db().exec("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (20001, 'Cash and Bank', 200)");
        f.t.db().exec("UPDATE AccLevel3 SET Level2ID = 20001");
        f.main->BizName = QStringLiteral("Tamsel Traders");
        f.main->UName = QStringLiteral("Ali");
        f.main->CurrencySymbol = QStringLiteral("$");
        f.main->FYStart = QDate(2026, 7, 1);
        f.enter(1, column::Code, QString::number(kBank));
        // "100" as credit is stored as 10000 cents, the second expected line.
        f.enter(1, column::Credit, QStringLiteral("100"));

        f.button("PrintBill")->click();
        QCOMPARE(f.storedLines(), (QStringList{QStringLiteral("%1:25000::Balance Brought Forward").arg(kCash),
                                               QStringLiteral("%1::10000:Balance Brought Forward").arg(kBank)}));
        QVERIFY(f.printTimer()->isActive());
        QCOMPARE(f.printTimer()->interval(), 1000);
        // Printing saves at once but only starts the one-second timer; no preview exists until it
        // fires.
        QVERIFY(!openPreview());

        // QTRY_VERIFY keeps processing events until the timer fires and the preview opens.
        QTRY_VERIFY(openPreview());
        QVERIFY(!f.printTimer()->isActive());   // one shot
        report::PreviewWindow* preview = openPreview();
        QCOMPARE(preview->windowTitle(), QStringLiteral("Accounts Opening Balances"));
        const QStringList texts = testing_support::pageTexts(preview->document(), 0);
        const QStringList heads{"Acc Code", "Account Name", "Debit $", "Credit $"};
        // The Level1 and Level2 totals are 250.00 debit minus 100.00 credit, 150.00, printed with
        // the word Debit; the header's date comes from FYStart.
        const QStringList expected =
            QStringList{"Tamsel Traders", "Accounts Opening Balances", "As On Jul 01, 2026"}
            + QStringList{"200", "Current Assets", "150.00", "Debit", "20001", "Cash and Bank", "150.00", "Debit"}
            + heads + QStringList{"20001001", "Cash in Hand", "250.00", "20001002", "Bank Account", "100.00"};
        QCOMPARE(texts.mid(0, expected.size()), expected);
        QVERIFY(texts.contains(QStringLiteral("Printed By: Ali")));
        // AOB stays open while the preview is shown and is closed when the preview closes.
        QVERIFY(f.w->AOB.isOpen());
        preview->close();
        QVERIFY(!f.w->AOB.isOpen());
        QVERIFY(f.messages.boxes().empty());
    }

    void aPrintWhoseDataCannotBeReadIsToldAndTheWindowStaysUsable()
    {
        Fixture f({QStringLiteral("%1:25000:").arg(kCash)});
        // Calling the tick slot directly with the timer stopped opens no preview.
        f.w->PrintTimer_Timer();   // a tick while the timer is stopped does nothing
        QVERIFY(!openPreview());

        // Renaming AccLevel1 makes the report's query fail while the save still succeeds.
        f.t.db().execScript("ALTER TABLE AccLevel1 RENAME TO Gone;");
        f.button("PrintBill")->click();
        QVERIFY(f.printTimer()->isActive());
        // The tick is called directly so the failure is seen without waiting the second.
        f.w->PrintTimer_Timer();
        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        // After the error the timer is stopped, AOB closed and the buttons usable; restoring the
        // table below proves a later print works.
        QVERIFY(!f.printTimer()->isActive());
        QVERIFY(!openPreview());
        QVERIFY(!f.w->AOB.isOpen());
        for (const char* name : {"SaveBttn", "CancelBttn", "PrintBill", "CA"})
            QVERIFY2(f.w->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);

        f.t.db().execScript("ALTER TABLE Gone RENAME TO AccLevel1;");
        f.button("PrintBill")->click();
        f.w->PrintTimer_Timer();
        QVERIFY(openPreview());
    }

    void aLineWhoseAccountWasDeletedIsNamedAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("Save") << "SaveBttn";
        QTest::newRow("Print") << "PrintBill";
        QTest::newRow("Excel") << "ExcelBttn";
        // An empty action stands for pressing Ctrl+S instead of clicking a button.
        QTest::newRow("Ctrl+S") << "";
    }
    void aLineWhoseAccountWasDeletedIsNamedAndNothingIsWritten()
    {
        QFETCH(QString, action);
        Fixture f({QStringLiteral("%1:100:").arg(kCash)});
        f.enter(1, column::Code, QString::number(kBank));
        f.enter(2, column::Code, QString::number(kPetty));
        f.enter(2, column::Debit, QStringLiteral("5"));
        // The account is removed from the chart after row 2 was filled, so the grid still shows a
        // code the chart no longer has.
        f.t.db().exec("DELETE FROM AccLevel3 WHERE AccCode = ?", {kPetty});   // gone behind the window
        // Starting at row 0 lets the check below see that the window moves to the offending row.
        f.grid()->setCurrentCell(0, column::Code);
        if (action.isEmpty())
            f.press(Qt::Key_S, Qt::ControlModifier);
        else
            f.button(action.toLatin1().constData())->click();

        QCOMPARE(f.messages.boxes().size(), std::size_t(1));
        QCOMPARE(f.messages.last().title, QStringLiteral("Select Account"));
        QCOMPARE(f.messages.last().text,
                 QStringLiteral("Line 3 has the account %1 Petty Cash, which is no longer in the chart.").arg(kPetty));
        QVERIFY(f.messages.last().informationIcon);
        QCOMPARE(f.storedLines(), QStringList{QStringLiteral("%1:100::Balance Brought Forward").arg(kCash)});
        // The window selects row 2 and gives the grid focus so the account can be changed at once.
        QCOMPARE(f.grid()->currentRow(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.grid()));
        QCOMPARE(f.lines()[1].accCode, kBank);
        QCOMPARE(f.lines()[2].accCode, kPetty);
        // For Print and Excel the check comes before either timer starts, so nothing is saved or
        // exported.
        QVERIFY(!f.printTimer()->isActive());
        QVERIFY(!f.w->findChild<QTimer*>(QStringLiteral("ExportTimer"))->isActive());
        for (const char* name : {"SaveBttn", "CancelBttn", "PrintBill", "ExcelBttn", "CA"})
            QVERIFY2(f.button(name)->isEnabled(), name);

        // Another account on the line, and the save goes through.
        f.enter(2, column::Code, QString::number(kBank));
        f.button("SaveBttn")->click();
        QCOMPARE(f.messages.boxes().size(), std::size_t(1));
        QCOMPARE(f.storedLines().size(), 3);
    }

    void aYearWithoutVoucherGetsOne()
    {
        Fixture f;
        // The window is destroyed before its voucher is deleted, so the new window finds no
        // voucher for year 1 and must create one.
        f.w.reset();
        f.t.db().exec("DELETE FROM Transactions");
        f.w = std::make_unique<OpeningBalancesAcc>(*f.main);
        QVERIFY(f.w->tranNo() > 0);
        QCOMPARE(f.w->tranNo(), *app::openingVoucherOf(f.t.db(), 1));
        QCOMPARE(f.lines().size(), std::size_t(3 + 500));
    }

    void aLedgerLineOfTheOpeningVoucherOpensTheWindow_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("refused");
        QTest::newRow("administrator") << 1 << false;
        QTest::newRow("operator allowed") << 2 << false;
        QTest::newRow("operator refused") << 2 << true;
    }
    void aLedgerLineOfTheOpeningVoucherOpensTheWindow()
    {
        QFETCH(int, user);
        QFETCH(bool, refused);
        // A bare database and main window, not the Fixture, since the window under test is opened
        // through the ledger path.
        TestDatabase t;
        // User 1 needs no account added; only the other rows add user 2.
        if (user != 1)
            t.addUser(user, "clerk", "pw");
        if (refused)
            t.refuse(user, 14);
        // The window registry is rebuilt so OpenVoucherFromLine can find the window by name, and
        // it is cleared again at the end so other tests start without it.
        app::clearWindows();
        app::registerWindows();
        auto main = std::make_unique<app::Parent>(t.path());
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        main->PelkUser = user;
        main->FYID = 1;
        main->MDIForm_Load();
        MessageRecorder messages;

        // Opens voucher type 11 with the year's opening voucher number, narrowed to the 32-bit
        // type the call takes.
        ledgers::OpenVoucherFromLine(*main, 11, static_cast<std::int32_t>(*app::openingVoucherOf(t.db(), 1)));

        // The host is searched by object name; a refused user gets a "Not Allowed" box and no
        // window.
        auto* w = qobject_cast<OpeningBalancesAcc*>(main->host().find(QStringLiteral("OpeningBalancesAcc")));
        QCOMPARE(w == nullptr, refused);
        if (refused)
            QCOMPARE(messages.last().title, QStringLiteral("Not Allowed"));
        else
            QCOMPARE(w->tranNo(), *app::openingVoucherOf(t.db(), 1));
        // Closing every hosted window before `main` is destroyed leaves nothing open for the next
        // test.
        main->host().closeAll();
        app::clearWindows();
    }
};

WINDOW_TEST_MAIN(OpeningBalancesTest)
#include "opening_balances_test.moc"
