// The day-book window on the hand-made book: load, the lines and totals it
// shows (none for a period that starts after it ends), a failed query, the
// double-click and the print.
#include "ledgers/daily_journal.h"

#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "ledgers/day_book_store.h"
#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "platform/text/formats.h"
#include "tests/ledgers/hand_book.h"
#include "tests/ledgers/signed_in_book.h"
#include "tests/support/message_recorder.h"
#include "tests/support/page_rows.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"

using platform::Money;
using testing_support::HandBook;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;

namespace {

using testing_support::child;
using testing_support::text;
// Finds the report preview that the day-book window opened; each print test checks for null before
// it reads the preview's document.
constexpr auto preview = testing_support::previewOver;

// Every test builds its own signed-in book. lines() reads the expected day-book straight from the
// store for the same year and dates, so the assertions compare the window against that query
// rather than against fixed rows.
struct Fixture : testing_support::SignedInBook {
    // The window is built over the fixture's main parent, and the unique_ptr destroys it when the
    // test ends.
    std::unique_ptr<ledgers::DailyJournal> window() { return std::make_unique<ledgers::DailyJournal>(*main); }
    std::vector<ledgers::DayBookLine> lines(const QDate& from, const QDate& to)
    {
        // Lines are gathered in the order the store's callback delivers them, and later checks
        // match them to grid rows by index.
        std::vector<ledgers::DayBookLine> all;
        ledgers::readDayBook(t.db(), testing_support::kYear, from, to,
                             [&](const ledgers::DayBookLine& l) { all.push_back(l); });
        return all;
    }
};

// Sets only the period's two date edits, LedgerDt_0 as the start and LedgerDt_1 as the end. It
// does not press Display or Print.
void choose(QWidget& w, const QDate& from, const QDate& to)
{
    child<QDateEdit>(w, "LedgerDt_0")->setDate(from);
    child<QDateEdit>(w, "LedgerDt_1")->setDate(to);
}

} // namespace

class DailyJournalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once for the whole run, before any window is built.
        shell::setScreenWidthTwips(20000);
        forms::WindowHost::setModalNonBlocking(true);
    }
    // Resets today before every test. The print footer expects 10-12-2026, and the "inside the
    // year" data row uses this date.
    void init() { shell::setToday(QDate(2026, 12, 10)); }
    // Drops every window opened during a test, so none carries over into the next test.
    void cleanup() { app::clearWindows(); }

    void loadsWithTheDefaultPeriodAndDropsAPendingHandOver_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // A today inside the year defaults both dates to today. A today after the year falls back
        // to the whole year, 2026-07-01 to 2027-06-30.
        QTest::newRow("inside the year") << QDate(2026, 12, 10) << QDate(2026, 12, 10) << QDate(2026, 12, 10);
        QTest::newRow("after the year") << QDate(2027, 8, 1) << QDate(2026, 7, 1) << QDate(2027, 6, 30);
    }
    void loadsWithTheDefaultPeriodAndDropsAPendingHandOver()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        shell::setToday(today);
        Fixture f;
        // Marks a hand-over as pending. The check below shows that building the window clears it.
        f.main->LOpen = true;
        auto w = f.window();
        QCOMPARE(w->windowTitle(), QStringLiteral("Journal Report"));
        QCOMPARE(child<QDateEdit>(*w, "LedgerDt_0")->date(), from);
        QCOMPARE(child<QDateEdit>(*w, "LedgerDt_1")->date(), to);
        QCOMPARE(text(*w, "TtlLbl"), QStringLiteral("Totals Rs"));
        QVERIFY(!f.main->LOpen);
        // The grid stays empty until Display or Print is pressed.
        QCOMPARE(w->dayBookModel()->rowCount(), 0);
    }

    void displayListsThePeriodsLinesWithExactTotals_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("debits");
        // An empty debits value skips the exact-text check. The opening voucher sits on
        // 2026-06-30, one day before the year's first day.
        QTest::newRow("whole year with the opening voucher") << QDate(2026, 6, 30) << QDate(2027, 6, 30) << "";
        QTest::newRow("the year without it") << QDate(2026, 7, 1) << QDate(2027, 6, 30) << "";
        QTest::newRow("one busy day") << QDate(2026, 8, 10) << QDate(2026, 8, 10) << "1400.00";
        // A day without lines still shows its totals as 0.00, not blank.
        QTest::newRow("a day without lines") << QDate(2026, 8, 11) << QDate(2026, 8, 11) << "0.00";
    }
    void displayListsThePeriodsLinesWithExactTotals()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, debits);
        Fixture f;
        // Amounts that a floating-point sum would not add up exactly.
        f.t.db().execScript(
            "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted) VALUES (70, '2027-02-02', 41, 1, 0, 1);"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (last_insert_rowid(), 20101001, 10, NULL);"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 20101002, 20, NULL FROM Transactions;"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 50101001, NULL, 30 FROM Transactions;");
        // The inserted voucher, dated 2027-02-02, falls only inside the two whole-year rows.
        auto w = f.window();
        choose(*w, from, to);
        child<QPushButton>(*w, "ViewBttn")->click();
        QVERIFY(f.messages.boxes().empty());

        const auto want = f.lines(from, to);
        QCOMPARE(w->dayBookModel()->rowCount(), int(want.size()));
        // Summing in Money means debits of 10 and 20 against a credit of 30 come out exactly even,
        // so the text can be compared as it stands.
        Money dr, cr;
        for (const auto& l : want) {
            dr += ledgers::counted(l.debit);
            cr += ledgers::counted(l.credit);
        }
        // In this format a negative total would show in parentheses.
        QCOMPARE(text(*w, "TotalDr"), platform::formatMoneyQ(dr, "0.00;(0.00)"));
        QCOMPARE(text(*w, "TotalCr"), platform::formatMoneyQ(cr, "0.00;(0.00)"));
        if (!debits.isEmpty())
            QCOMPARE(text(*w, "TotalDr"), debits);
        // The opening voucher shows only when the period reaches back to its day.
        const bool opening = std::any_of(want.begin(), want.end(), [](const auto& l) { return l.tranType == 11; });
        QCOMPARE(opening, from <= QDate(2026, 6, 30));
        // When nothing is listed, the voucher labels stay blank and the row checks below are
        // skipped.
        if (want.empty()) {
            QVERIFY(text(*w, "TranType").isEmpty());
            QVERIFY(text(*w, "LTranNo").isEmpty());
            return;
        }
        // The current row's long reference and voucher.
        QCOMPARE(text(*w, "TranType"), QString::fromStdString(want.front().tranRefLong));
        QCOMPARE(text(*w, "LTranNo"), QString::number(want.front().tranNo));
        auto* grid = child<QTableView>(*w, "GJGrid");
        // Moving the current index to the last row has to refresh the labels, which shows they
        // follow the current row.
        grid->setCurrentIndex(w->dayBookModel()->index(int(want.size()) - 1, 0));
        QCOMPARE(text(*w, "LTranNo"), QString::number(want.back().tranNo));
        QCOMPARE(text(*w, "LTranType"), QString::number(want.back().tranType));
    }

    void aPeriodStartingAfterItEndsListsAndPrintsNothingWithZeroTotals()
    {
        Fixture f;
        auto w = f.window();
        // A normal August-to-September Display comes first, so the reversed period has a full grid
        // and totals to clear.
        choose(*w, QDate(2026, 8, 1), QDate(2026, 9, 30));
        w->ViewBttn_Click();
        QVERIFY(w->dayBookModel()->rowCount() > 0);
        // Start and end are swapped: the period starts after it ends.
        choose(*w, QDate(2026, 9, 30), QDate(2026, 8, 1));
        child<QPushButton>(*w, "ViewBttn")->click();
        QVERIFY(f.messages.boxes().empty());
        QCOMPARE(w->dayBookModel()->rowCount(), 0);
        // An empty period gives 0.00 totals, unlike a failed query, which leaves the totals blank.
        QCOMPARE(text(*w, "TotalDr"), QStringLiteral("0.00"));
        QCOMPARE(text(*w, "TotalCr"), QStringLiteral("0.00"));
        QVERIFY(text(*w, "LTranNo").isEmpty());

        child<QPushButton>(*w, "PrintBttn")->click();
        QVERIFY(f.messages.boxes().empty());
        QCOMPARE(text(*w, "TotalDr"), QStringLiteral("0.00"));
        report::PreviewWindow* shown = preview(*w);
        QVERIFY(shown);
        QCOMPARE(shown->document().pages.size(), std::size_t(1));
        const auto rows = testing_support::rowsOf(shown->document().pages.front());
        // The heading prints the dates as entered, without swapping them.
        QCOMPARE(rows[2], QStringList{"For The Period From  September 30, 2026  To  August 01, 2026"});
        // The totals row comes straight after the column headings in row 3, so no line rows are
        // printed.
        QCOMPARE(rows[4], (QStringList{"Totals  Rs", "0.00", "0.00"}));
    }

    void aFailedQueryIsToldAndLeavesTheGridTotalsAndPrintDataEmpty()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, QDate(2026, 6, 30), QDate(2027, 6, 30));
        // Print runs first, so that the print data (GJQry) exists before the failure.
        w->PrintBttn_Click();
        QVERIFY(w->GJQry());
        // Renaming the table makes every later day-book query fail on the same connection.
        f.t.db().exec("ALTER TABLE DayBookDays RENAME TO Gone");
        // Each button is checked on its own, with the recorder cleared, and each failure must
        // empty the grid, both totals, the voucher label, the print data and totals().
        for (const char* button : {"ViewBttn", "PrintBttn"}) {
            f.messages.clear();
            child<QPushButton>(*w, button)->click();
            QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
            QCOMPARE(w->dayBookModel()->rowCount(), 0);
            QVERIFY(text(*w, "TotalDr").isEmpty());
            QVERIFY(text(*w, "TotalCr").isEmpty());
            QVERIFY(text(*w, "LTranNo").isEmpty());
            QVERIFY(!w->GJQry());
            QVERIFY(!w->totals());
        }
        // Restoring the table and pressing Display again shows that a failure leaves the window
        // usable.
        f.t.db().exec("ALTER TABLE Gone RENAME TO DayBookDays");
        w->ViewBttn_Click();
        QVERIFY(w->dayBookModel()->rowCount() > 0);
    }

    void doubleClickOpensTheCurrentLinesVoucher_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("form");
        // Type 27 should open the cash payment form. Type 11, the opening voucher, should open the
        // opening balances form.
        QTest::newRow("a cash payment") << 27 << "CashPaymentVoucher";
        QTest::newRow("the opening balances") << 11 << "OpeningBalancesAcc";
    }
    void doubleClickOpensTheCurrentLinesVoucher()
    {
        QFETCH(int, type);
        QFETCH(QString, form);
        Fixture f;
        // Stays 0 if the stub form is never built, and becomes -1 if it is built without a pending
        // hand-over.
        std::int32_t handedOver = 0;
        // Stands in a stub for the real form. It records LedgerRef only while LOpen is set, clears
        // LOpen as a receiving form would, and returns a bare widget.
        app::registerWindow(form, [&handedOver](app::Parent& m) {
            handedOver = m.LOpen ? m.LedgerRef : -1;
            m.LOpen = false;
            return new QWidget;
        });
        auto w = f.window();
        w->GJGrid_DblClick();   // nothing listed: nothing opens
        QCOMPARE(handedOver, 0);
        // The empty-grid double-click must not even build the form.
        QVERIFY(!f.main->host().find(form));

        choose(*w, QDate(2026, 6, 30), QDate(2027, 6, 30));
        w->ViewBttn_Click();
        const auto want = f.lines(QDate(2026, 6, 30), QDate(2027, 6, 30));
        // Takes the first line of the wanted type in the whole year. Because grid rows follow
        // store order, its position is also its grid row.
        const auto it = std::find_if(want.begin(), want.end(), [type](const auto& l) { return l.tranType == type; });
        QVERIFY(it != want.end());
        child<QTableView>(*w, "GJGrid")->setCurrentIndex(w->dayBookModel()->index(int(it - want.begin()), 0));
        w->GJGrid_DblClick();
        QVERIFY(f.main->host().find(form));
        // A voucher form is handed the voucher; the opening balances are not.
        QCOMPARE(handedOver, type == 11 ? -1 : std::int32_t(it->tranNo));
    }

    // A voucher saved while the list is open (the voucher forms are modeless)
    // or by another program on the same book, then the current row moved to
    // the end (Ctrl+End), the list scrolled there by its scroll bar, or the
    // list left alone: the book is read again whole and the window says so (at
    // once after a move, within a second otherwise); every row and both
    // totals are those of the book after the save, and no row is lost,
    // doubled or blank. Nothing is said before the change, nor after the next
    // Display.
    void aSaveWhileTheListIsOpenIsReadAgainWholeNeverMixed_data()
    {
        // The three "then" cases times two writers times two changes give twelve rows.
        QTest::addColumn<bool>("thisProgram");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("then");
        // On a day of the list that Display did not draw.
        const QString added =
            "BEGIN;"
            "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted) VALUES (90, '2026-09-15', 27, 1, 0, 1);"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (last_insert_rowid(), 75101001, 77700, NULL);"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 20101001, NULL, 77700"
            " FROM Transactions;"
            "COMMIT;";
        // Deleting a day's transactions removes lines that Display has already listed.
        const QString deleted = "DELETE FROM Transactions WHERE TranDate = '2026-09-01'";
        for (const char* then : {"the current row moved", "scrolled", "left alone"}) {
            // thisProgram picks the window's own connection (Pelkconn) over the test's separate
            // connection to the same book.
            QTest::addRow("added by this program, %s", then) << true << added << then;
            QTest::addRow("added by another program, %s", then) << false << added << then;
            QTest::addRow("deleted by this program, %s", then) << true << deleted << then;
            QTest::addRow("deleted by another program, %s", then) << false << deleted << then;
        }
    }
    void aSaveWhileTheListIsOpenIsReadAgainWholeNeverMixed()
    {
        QFETCH(bool, thisProgram);
        QFETCH(QString, change);
        QFETCH(QString, then);
        Fixture f;
        auto w = f.window();
        // The period runs from 2026-08-10 to 2026-12-12, so it holds both 2026-09-01 and
        // 2026-09-15.
        const QDate from(2026, 8, 10), to(2026, 12, 12);
        choose(*w, from, to);
        auto* grid = child<QTableView>(*w, "GJGrid");
        if (then == "scrolled") {
            // Drawn, a few rows high: the later days are not drawn.
            w->resize(900, 260);
            w->show();
            // Scrolling only means something once the grid is really drawn at this small height.
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        }
        w->ViewBttn_Click();
        // Lets Display's queued work settle before the baseline is taken.
        QCoreApplication::processEvents();
        ledgers::DayBookModel* model = w->dayBookModel();
        QCOMPARE(model->rowCount(), int(f.lines(from, to).size()));
        // The notice must be blank before any change.
        QVERIFY(text(*w, "ReadAgainLbl").isEmpty());

        (thisProgram ? *f.main->Pelkconn : f.t.db()).execScript(change.toStdString());
        // The expected lines are read after the save, so the window is checked against the book as
        // it now stands.
        const auto want = f.lines(from, to);
        const QString told = QStringLiteral("The book has changed since Display: the list was read again.");
        if (then == "left alone") {
            // QTRY_COMPARE keeps processing events and retrying until the label matches or its
            // timeout runs out.
            QTRY_COMPARE(text(*w, "ReadAgainLbl"), told);
        } else {
            if (then == "scrolled")
                grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            else
                grid->setCurrentIndex(model->index(model->rowCount() - 1, 0));
            // A single pass of events must be enough here, so the notice appears at once after the
            // move.
            QCoreApplication::processEvents();
            QCOMPARE(text(*w, "ReadAgainLbl"), told);
        }

        // Comparing every row's serial and short reference with the store shows that no row is
        // lost, doubled, blank or left over from before the save.
        QCOMPARE(model->rowCount(), int(want.size()));
        Money dr, cr;
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto& l = want[std::size_t(row)];
            QCOMPARE(model->line(row).serial, l.serial);
            QCOMPARE(model->data(model->index(row, ledgers::DayBookModel::TranNo), Qt::DisplayRole).toString(),
                     QString::fromStdString(l.tranRefShort));
            dr += ledgers::counted(l.debit);
            cr += ledgers::counted(l.credit);
        }
        QCOMPARE(text(*w, "TotalDr"), platform::formatMoneyQ(dr, "0.00;(0.00)"));
        QCOMPARE(text(*w, "TotalCr"), platform::formatMoneyQ(cr, "0.00;(0.00)"));
        // The re-read is reported only through the label, never through a message box.
        QVERIFY(f.messages.boxes().empty());

        // The next Display reads the book itself, so the notice is cleared.
        w->ViewBttn_Click();
        QVERIFY(text(*w, "ReadAgainLbl").isEmpty());
    }

    void printShowsTheListOfTheDatesAsTheyStand()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, QDate(2026, 8, 1), QDate(2026, 9, 30));   // Display is never pressed
        // Print reads the two dates by itself, so Display is not needed first.
        child<QPushButton>(*w, "PrintBttn")->click();
        QVERIFY(f.messages.boxes().empty());
        report::PreviewWindow* shown = preview(*w);
        QVERIFY(shown);
        // The preview carries its own title, which differs from the window's "Journal Report".
        QCOMPARE(shown->windowTitle(), QStringLiteral("General Journal"));
        QCOMPARE(shown->document().orientation, QPageLayout::Landscape);

        const auto want = f.lines(QDate(2026, 8, 1), QDate(2026, 9, 30));
        // Print also fills the grid and the print data with the same lines.
        QCOMPARE(w->dayBookModel()->rowCount(), int(want.size()));
        QCOMPARE(w->GJQry()->lineCount(), std::int64_t(want.size()));
        QCOMPARE(shown->document().pages.size(), std::size_t(1));
        const auto rows = testing_support::rowsOf(shown->document().pages.front());
        QCOMPARE(rows[0], QStringList{"Tamsel Traders"});
        QCOMPARE(rows[1], QStringList{"Journal Report"});
        QCOMPARE(rows[2], QStringList{"For The Period From  August 01, 2026  To  September 30, 2026"});
        QCOMPARE(rows[3], (QStringList{"Tran. No.", "Date", " Acc Code", " Account Name", " Description", "Debit Rs",
                                       "Credit Rs"}));
        const auto& first = want.front();
        // Within this period the first line falls on 2026-08-10 and prints as dd-MM-yy. The
        // printed amounts use thousands separators, unlike the window's "0.00".
        QStringList firstRow{QString::fromStdString(first.tranRefShort), "10-08-26", QString::number(first.accCode),
                             QString::fromStdString(first.accName), QString::fromStdString(first.desc),
                             first.debit ? platform::formatMoneyQ(*first.debit, "#,##0.00;(#,##0.00)") : QString(),
                             first.credit ? platform::formatMoneyQ(*first.credit, "#,##0.00;(#,##0.00)") : QString()};
        // The book's lines carry no account name, and the unused side prints nothing.
        firstRow.removeAll(QString());
        QCOMPARE(rows[4], firstRow);
        Money dr, cr;
        for (const auto& l : want) {
            dr += ledgers::counted(l.debit);
            cr += ledgers::counted(l.credit);
        }
        // With n lines in rows 4 to 3+n, the totals land in row 4+n. Here the totals keep
        // thousands separators but have no parentheses for negatives.
        QCOMPARE(rows[4 + want.size()], (QStringList{"Totals  Rs", platform::formatMoneyQ(dr, "#,##0.00"),
                                                     platform::formatMoneyQ(cr, "#,##0.00")}));
        // The footer's date comes from the today set in init(), and a single page reads "1 of 1".
        QCOMPARE(rows.back(), (QStringList{"Date 10-12-2026", "Page  1  of  1", "Printed By: Ali"}));
        // GJ has no end step: its rows stay open until the next build.
        shown->close();
        QVERIFY(w->GJQry());
        // The next Display is the build that drops it.
        w->ViewBttn_Click();
        QVERIFY(!w->GJQry());
    }
};

// Runs DailyJournalTest's slots as this executable's tests.
WINDOW_TEST_MAIN(DailyJournalTest)
#include "daily_journal_test.moc"
