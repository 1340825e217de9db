// The balance sheet window on the statement book: TempBS and the timer, the
// printed sheet with each side on its own page and both sides equal, its
// profit row against the income statement, a loss, a failed write and read,
// and another program's TempBS written meanwhile.
#include "statements/balance_sheet.h"

#include <memory>

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "platform/text/formats.h"
#include "statements/income_statement.h"
#include "tests/statements/statement_windows.h"
#include "tests/support/commit_between_reads.h"
#include "tests/support/page_rows.h"
#include "tests/support/window_test_main.h"

using platform::Money;
namespace stm = testing_support::stm;

namespace {

using Fixture = testing_support::StatementWindows;
using testing_support::child;
using testing_support::previewOver;
using testing_support::whole;


// TempBS as stored, a row a text, in its order.
QStringList tempBS(platform::Database& db)
{
    // Rows come back as "TypeID NatureID Type Balance" texts in rowid order, so the comparisons
    // below check the order of the rows as well as their content.
    QStringList rows;
    platform::Statement st(db, "SELECT TypeID, NatureID, Type, Balance FROM TempBS ORDER BY rowid");
    while (st.step())
        rows << QString::fromStdString(st.column(0).toText() + " " + st.column(1).toText() + " " +
                                       st.column(2).toText() + " " + st.column(3).toText());
    return rows;
}

// Views the sheet on `on` (empty: "To date") and runs the timer.
report::PreviewWindow* view(statements::BalanceSheet& w, const QDate& on)
{
    // An invalid date leaves the "To date" option (Period_0) as it is. The first test shows that
    // option is checked and DateOn is disabled.
    if (on.isValid()) {
        child<QRadioButton>(w, "Period_1")->click();
        child<QDateEdit>(w, "DateOn")->setDate(on);
    }
    // PreviewBttn_Click writes TempBS and starts Timer2. Calling Timer2_Timer directly does the
    // timer's work at once instead of waiting 1500 ms, so previewOver then finds the sheet's
    // preview.
    w.PreviewBttn_Click();
    w.Timer2_Timer();
    return previewOver(w);
}

} // namespace

// Each case builds its own Fixture and window. init fixes today and cleanup clears the windows, so
// nothing carries from one case to the next.
class BalanceSheetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        // With non-blocking modals, showing the preview returns at once and the test can inspect
        // the open window.
        forms::WindowHost::setModalNonBlocking(true);
    }
    // A fixed today makes "To date" and the printed date footer predictable: DateOn then shows
    // 2026-12-10 and the footer reads "Date 10-12-2026".
    void init() { shell::setToday(QDate::fromString(stm::kToday, Qt::ISODate)); }
    void cleanup() { app::clearWindows(); }

    void viewWritesTempBSAndTheTimerShowsTheSheet()
    {
        Fixture f;
        statements::BalanceSheet w(*f.main);
        QCOMPARE(w.windowTitle(), QStringLiteral("Balance Sheet"));
        QVERIFY(child<QRadioButton>(w, "Period_0")->isChecked());
        QVERIFY(!child<QDateEdit>(w, "DateOn")->isEnabled());
        QCOMPARE(child<QDateEdit>(w, "DateOn")->date(), QDate(2026, 12, 10));

        // This goes through the button's click signal, unlike view(), which calls the slot
        // directly.
        child<QPushButton>(w, "PreviewBttn")->click();
        QVERIFY(f.messages.boxes().empty());
        auto* timer = child<QTimer>(w, "Timer2");
        QVERIFY(timer->isActive());
        // 1500 ms is the delay before the report is built from TempBS.
        QCOMPARE(timer->interval(), 1500);
        QVERIFY(!previewOver(w));   // the report waits for the timer
        // The button stays disabled from the click until the preview closes, so a second View
        // cannot start while one is pending.
        QVERIFY(!child<QPushButton>(w, "PreviewBttn")->isEnabled());
        // The profit row first, then a row per main type of sides 1 and 2 with
        // the side's sign, the types without lines at 0.
        const auto diff = [&](std::int64_t t) { return f.book.diff(t, "", stm::kToday); };
        // Profit sums the diffs of the two income and two expense types up to today, each with the
        // sign book.diff gives it.
        const Money profit = diff(stm::Sales) + diff(stm::OtherIncome) + diff(stm::Purchases) + diff(stm::Expenses);
        const auto row = [](std::int64_t type, int nature, const char* name, Money m) {
            return QStringLiteral("%1 %2 %3 %4").arg(type).arg(nature).arg(name).arg(m.cents());
        };
        // Asset types (natures 10 and 20) are stored negated. Capital and the liability types (30,
        // 35, 36) are stored as their diffs. Loans has no lines and is stored as 0 cents, and the
        // profit row has TypeID 9999 and comes first.
        QCOMPARE(tempBS(f.t.db()),
                 (QStringList{row(9999, 30, "Profit / (Loss) For The Period", profit),
                              row(stm::FixedAssets, 10, "Fixed Assets", -diff(stm::FixedAssets)),
                              row(stm::Cash, 20, "Cash and Bank", -diff(stm::Cash)),
                              row(stm::Capital, 30, "Capital", diff(stm::Capital)),
                              row(stm::Loans, 35, "Long-Term Loans", Money{}),
                              row(stm::Payables, 36, "Trade Payables", diff(stm::Payables))}));

        // The timer is stopped so it cannot fire a second time on its own before the direct call
        // runs the report.
        timer->stop();
        w.Timer2_Timer();
        QVERIFY(previewOver(w));
        QVERIFY(!child<QPushButton>(w, "PreviewBttn")->isEnabled());   // while the preview is open
        previewOver(w)->close();
        QVERIFY(child<QPushButton>(w, "PreviewBttn")->isEnabled());
        // The report's recordset is closed once the preview is gone.
        QVERIFY(!w.BSRptRst.isOpen());
    }

    void eachSidePrintsOnItsOwnPageAndBothAgree_data()
    {
        // `on` is the date set on the window (invalid means "To date"). `upTo` is the same day in
        // ISO form for book.diff, and `dateLine` is the heading expected on both pages.
        QTest::addColumn<QDate>("on");
        QTest::addColumn<QString>("upTo");
        QTest::addColumn<QString>("dateLine");
        QTest::newRow("to date: the post-dated voucher left out")
            << QDate() << stm::kToday << "As On  December 10, 2026";
        QTest::newRow("on the year's last day: the post-dated voucher in")
            << QDate(2027, 6, 30) << "2027-06-30" << "As On  June 30, 2027";
        QTest::newRow("on a day of a loss") << QDate(2026, 7, 31) << "2026-07-31" << "As On  July 31, 2026";
        QTest::newRow("on the opening voucher's day") << QDate(2026, 6, 30) << "2026-06-30" << "As On  June 30, 2026";
    }
    void eachSidePrintsOnItsOwnPageAndBothAgree()
    {
        QFETCH(QDate, on);
        QFETCH(QString, upTo);
        QFETCH(QString, dateLine);
        Fixture f;
        statements::BalanceSheet w(*f.main);
        report::PreviewWindow* shown = view(w, on);
        QVERIFY(f.messages.boxes().empty());
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Balance Sheet"));
        // BalOnDate holds the heading line exactly, including the two spaces after "As On".
        QCOMPARE(w.BalOnDate, dateLine);

        const auto diff = [&](std::int64_t t) { return f.book.diff(t, "", upTo.toStdString()); };
        // Assets are the negated diffs, as in TempBS. For example, diffs of -300 and -200 give
        // assets of 500.
        const Money assets = -diff(stm::FixedAssets) - diff(stm::Cash);
        const Money profit = diff(stm::Sales) + diff(stm::OtherIncome) + diff(stm::Purchases) + diff(stm::Expenses);
        // Capital and Reserves includes the period's profit, so the equity subtotal is capital
        // plus profit.
        const Money capital = diff(stm::Capital) + profit;
        const Money liabilities = diff(stm::Loans) + diff(stm::Payables);
        const QStringList heading[] = {{"Tamsel Traders"}, {"Balance Sheet"}, {dateLine}, {"Amount Rs"}};
        const QStringList pageFooter[] = {{"Date 10-12-2026", "Page  1  of  2", "Printed By: Ali"},
                                          {"Date 10-12-2026", "Page  2  of  2", "Printed By: Ali"}};
        // Page one holds assets and page two holds equity and liabilities. Each group has a
        // heading row, a row per type, and a row holding only the group's subtotal.
        const std::vector<QStringList> want[] = {
            {heading[0], heading[1], heading[2], heading[3], {"Assets"},
             {"Non-Current Assets"}, {"Fixed Assets", whole(-diff(stm::FixedAssets))}, {whole(-diff(stm::FixedAssets))},
             {"Current Assets"}, {"Cash and Bank", whole(-diff(stm::Cash))}, {whole(-diff(stm::Cash))},
             {"Total", "Assets", whole(assets)}, pageFooter[0]},
            {heading[0], heading[1], heading[2], heading[3], {"Equity and Liabilities"},
             {"Capital and Reserves"}, {"Capital", whole(diff(stm::Capital))},
             {"Profit / (Loss) For The Period", whole(profit)}, {whole(capital)},
             {"Non-Current Liabilities"}, {"Long-Term Loans", "0"}, {"0"},
             {"Current Liabilities"}, {"Trade Payables", whole(diff(stm::Payables))}, {whole(diff(stm::Payables))},
             {"Total", "Equity and Liabilities", whole(capital + liabilities)}, pageFooter[1]},
        };
        const auto& pages = shown->document().pages;
        // Exactly two pages: each side is on a page of its own, with no spill-over.
        QCOMPARE(pages.size(), std::size_t(2));
        QCOMPARE(testing_support::rowsOf(pages[0]), want[0]);
        QCOMPARE(testing_support::rowsOf(pages[1]), want[1]);
        // The balance equation holds for every date in the table: assets equal capital plus profit
        // plus liabilities.
        QCOMPARE(assets, capital + liabilities);   // a balanced book balances
        if (upTo == "2026-07-31")
            QVERIFY(whole(profit).startsWith(u'('));   // a loss in parentheses
        shown->close();

        // The profit row is the income statement's net at the same date.
        statements::IncomeStatement income(*f.main);
        // The income statement's period is set to match: Period_1 with DateUpto for a date,
        // Period_0 for "To date".
        child<QRadioButton>(income, on.isValid() ? "Period_1" : "Period_0")->click();
        if (on.isValid())
            child<QDateEdit>(income, "DateUpto")->setDate(on);
        income.PreviewBttn_Click();
        const auto net = testing_support::rowsOf(previewOver(income)->document().pages.back());
        // The net row is second to last, just above the page footer row.
        QCOMPARE(net[net.size() - 2], (QStringList{"Net Profit / (Loss) for the Period", whole(profit)}));
    }

    void aFailedWriteLeavesTempBSAsItWas()
    {
        Fixture f;
        statements::BalanceSheet w(*f.main);
        QVERIFY(view(w, QDate()));
        previewOver(w)->close();
        const QStringList before = tempBS(f.t.db());
        QVERIFY(!before.isEmpty());
        // The trigger aborts the insert of any row with TypeID 301, so the write fails with a
        // database error.
        f.t.db().execScript("CREATE TRIGGER NoCapital BEFORE INSERT ON TempBS WHEN NEW.TypeID = 301"
                            " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
        child<QRadioButton>(w, "Period_1")->click();
        // A different date from the stored rows means any row that survived the failed write would
        // show in the comparison below.
        child<QDateEdit>(w, "DateOn")->setDate(QDate(2026, 7, 31));
        w.PreviewBttn_Click();
        QCOMPARE(f.messages.boxes().size(), std::size_t(1));
        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        // TempBS is unchanged, so the rows the failed write did insert were undone along with the
        // rest.
        QCOMPARE(tempBS(f.t.db()), before);
        QVERIFY(!child<QTimer>(w, "Timer2")->isActive());
        QVERIFY(child<QPushButton>(w, "PreviewBttn")->isEnabled());
    }

    void aProfitTooLargeToAddIsToldAndGivesTheButtonBack()
    {
        Fixture f;
        // This writes income figures whose sum cannot be added, which View reports as "Amount Too
        // Large".
        testing_support::StatementBook::writeIncomeTooLargeToAdd(f.t.db());
        statements::BalanceSheet w(*f.main);
        w.PreviewBttn_Click();
        QCOMPARE(f.messages.boxes().size(), std::size_t(1));
        QCOMPARE(f.messages.last().title, QStringLiteral("Amount Too Large"));
        QVERIFY(!child<QTimer>(w, "Timer2")->isActive());
        // After a failure the timer is not started and the button is enabled again, so the user
        // can retry.
        QVERIFY(child<QPushButton>(w, "PreviewBttn")->isEnabled());
    }

    // The rows are read back in the transaction that writes TempBS: a failed
    // read is told at View and leaves TempBS as it was.
    void aFailedReportQueryIsToldAndGivesTheButtonBack()
    {
        Fixture f;
        statements::BalanceSheet w(*f.main);
        QVERIFY(view(w, QDate()));
        previewOver(w)->close();
        const QStringList before = tempBS(f.t.db());
        // Renaming FS makes any query reading FS fail during View, after TempBS has been written
        // in the same transaction.
        f.t.db().exec("ALTER TABLE FS RENAME TO Sides");
        child<QRadioButton>(w, "Period_1")->click();
        child<QDateEdit>(w, "DateOn")->setDate(QDate(2026, 7, 31));
        w.PreviewBttn_Click();
        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        // The failed read also undoes the write, so the rows from the earlier "To date" run
        // remain.
        QCOMPARE(tempBS(f.t.db()), before);
        QVERIFY(!child<QTimer>(w, "Timer2")->isActive());
        QVERIFY(!previewOver(w));
        QVERIFY(!w.BSRptRst.isOpen());
        QVERIFY(child<QPushButton>(w, "PreviewBttn")->isEnabled());
    }

    // Another program's balance sheet (of another date) writes TempBS while
    // ours is made: the sheet shows the rows this window wrote, never theirs.
    void anotherProgramsTempBSNeverReachesThePrint()
    {
        Fixture f;
        statements::BalanceSheet w(*f.main);
        // A second connection to the same file stands in for another program's work on the book.
        platform::Database other = platform::Database::open(f.t.path().toStdString());
        {
            testing_support::CommitBetweenReads commit(
                *f.main->Pelkconn, other,
                "DELETE FROM TempBS;"
                "INSERT INTO TempBS (TypeID, NatureID, Type, Balance) VALUES (201, 20, 'Their Cash', 100);");
            w.PreviewBttn_Click();
            // An empty failure means the only obstacle to the other connection's commit was a lock
            // held.
            QCOMPARE(commit.failure(), std::string());
            // The commit never landed between View's reads, because View held the book for all of
            // them.
            QVERIFY(!commit.landedBetweenReads());
            // finish commits the other connection's rows into TempBS now, before the timer runs.
            commit.finish();
        }
        QVERIFY(f.messages.boxes().empty());
        // Their row is in TempBS by this point. The print showing Cash and Bank and not Their Cash
        // shows it uses the rows read during View.
        w.Timer2_Timer();
        QVERIFY(previewOver(w));
        const QStringList printed = testing_support::documentTexts(previewOver(w)->document());
        QVERIFY(printed.contains(QStringLiteral("Cash and Bank")));
        QVERIFY(!printed.contains(QStringLiteral("Their Cash")));
    }
};

WINDOW_TEST_MAIN(BalanceSheetTest)
#include "balance_sheet_test.moc"
