// The job ledger window on the hand-made book with three jobs, two of them of
// one text: the list and particulars, Display and its check, the figures, a
// loss in parentheses, Print and its profit, failures and the double-click.
#include "ledgers/job_ledgers.h"

#include <array>
#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "tests/ledgers/hand_book.h"
#include "tests/support/message_recorder.h"
#include "tests/support/page_rows.h"
#include "tests/support/signed_in_window.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"
#include "vouchers/voucher_form.h"

using testing_support::child;
using testing_support::HandBook;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;
using testing_support::text;
namespace acc = testing_support::acc;

namespace {

// Each test makes its own Fixture, so it gets a fresh database with three jobs and three vouchers
// and a signed-in main window over it. No state is carried between tests.
struct Fixture {
    TestDatabase t;
    HandBook book{t.db()};
    MessageRecorder messages;
    std::unique_ptr<app::Parent> main;
    // The tests tell fitA and fitB apart only by the job id stored as item data in JobList, never
    // by the shown text.
    std::int64_t fitA = 0, fitB = 0, paint = 0;   // fitA and fitB are both "5 (Fit)"
    std::int64_t sale = 0, rent = 0, saleB = 0;

    Fixture()
    {
        // Every job gets an EstimatedCost of 50000 cents, which shows as "500.00", and the `value`
        // argument becomes its ValueofWork. fitB's 125000 therefore shows as "1250.00".
        fitA = job(5, "Fit", "Zafar & Sons", 90000);
        fitB = job(5, "Fit", "Other Customer", 125000);
        // paint is a completed job (Status 1) with no vouchers. It is the job for the empty
        // ledger, for the overflow test and for typed-text matching.
        paint = job(7, "Paint", "Painter", 0, true);
        // fitA's sale credits Sales 300.00 and its rent debits Rent 500.00. Its running profit is
        // therefore +300.00 and then 300.00 - 500.00 = -200.00, shown as "(200.00)".
        sale = voucher(fitA, 31, 201, "2026-08-05", {{acc::Customer, 30000, 0}, {acc::Sales, 0, 30000}});
        rent = voucher(fitA, 27, 202, "2026-09-01", {{acc::Rent, 50000, 0}, {acc::Cash, 0, 50000}});
        // fitB's single sale of 123456789 cents gives a profit of 1234567.89. It is used to check
        // grouping of thousands in the print against the ungrouped screen text.
        saleB = voucher(fitB, 31, 203, "2026-10-01", {{acc::Customer, 123456789, 0}, {acc::Sales, 0, 123456789}});
        // The business name and the currency given here come back as the report's first row and as
        // the "Totals  Rs" label. The fiscal year and its dates are the ones the ledger is built
        // for.
        main = testing_support::signedInWindow(
            t.path(), {.user = 1, .fyId = testing_support::kYear, .fyStart = QDate(2026, 7, 1),
                       .fyEnd = QDate(2027, 6, 30), .business = QStringLiteral("Tamsel Traders"),
                       .userName = QStringLiteral("Ali"), .currency = QStringLiteral("Rs")});
        // Any box raised while signing in is dropped here. Otherwise the tests that count boxes,
        // expecting none or exactly one, would also count it.
        messages.clear();
    }
    std::int64_t job(int no, const char* desc, const char* customer, std::int64_t value, bool completed = false)
    {
        // JobIncharge is always 'Bilal' and EstimatedCost is always 50000. Status is 1 only for a
        // completed job.
        t.db().exec("INSERT INTO Jobs (JobNo, JobDesc, CustomerName, JobIncharge, EstimatedCost, ValueofWork, Status)"
                    " VALUES (?, ?, ?, 'Bilal', 50000, ?, ?)",
                    {no, desc, customer, value, completed ? 1 : 0});
        return t.db().lastInsertId();
    }
    std::int64_t voucher(std::int64_t jobId, int type, int docNo, const char* date,
                         std::initializer_list<std::array<std::int64_t, 3>> lines)
    {
        // Every voucher is written with FYID 1, Posted 1 and Cancel 0, so each one is among the
        // lines the ledger counts. The DocNo given becomes the number in references such as "SV
        // 201".
        t.db().exec("INSERT INTO Transactions (DocNo, TranDate, \"Desc\", TranType, FYID, JobID, Posted, Cancel)"
                    " VALUES (?, ?, 'for the job', ?, 1, ?, 1, 0)",
                    {docNo, date, type, jobId});
        const auto tranNo = t.db().lastInsertId();
        // A zero debit or credit is stored as NULL, not 0. That is the unused side the grid shows
        // empty.
        for (const auto& [code, debit, credit] : lines)
            t.db().exec("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit, Credit) VALUES (?, ?, 'job line', ?, ?)",
                        {tranNo, code, debit ? platform::Value(debit) : platform::Value(),
                         credit ? platform::Value(credit) : platform::Value()});
        return tranNo;
    }
    // Each call builds a new window over the same main window, and the caller owns it through the
    // unique_ptr.
    std::unique_ptr<ledgers::JobLedgers> window() { return std::make_unique<ledgers::JobLedgers>(*main); }
};

QAbstractItemModel* grid(QWidget& w)
{
    return child<QTableView>(w, "LedgerGrid")->model();
}

// The cells are taken as their display strings, so the expected rows compare the formatted dates
// and amounts, not the stored values.
QStringList row(QWidget& w, int r)
{
    QStringList cells;
    for (int c = 0; c < grid(w)->columnCount(); ++c)
        cells << grid(w)->index(r, c).data().toString();
    return cells;
}

// Chooses the job with `jobId` from JobList, as a click on its item does.
void choose(QWidget& w, std::int64_t jobId)
{
    auto* list = child<QComboBox>(w, "JobList");
    // The item is found by its job id because two items share the text "5 (Fit)". If the id is
    // missing, QVERIFY fails and returns from this helper before an index of -1 is set.
    const int index = list->findData(QVariant::fromValue<qlonglong>(jobId));
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
}

// A null result means that no report preview is visible over the window. The refusal and failure
// tests check for that.
report::PreviewWindow* preview(QWidget& w)
{
    for (auto* p : w.findChildren<report::PreviewWindow*>())
        if (p->isVisible())
            return p;
    return nullptr;
}

// The rows of every page are flattened into one list, with each row's cells joined by '|'. One
// string comparison then checks a whole printed line.
QStringList printedRows(const report::Document& doc)
{
    QStringList all;
    for (const auto& page : doc.pages)
        for (const QStringList& r : testing_support::rowsOf(page))
            all << r.join(QLatin1Char('|'));
    return all;
}

} // namespace

class JobLedgersTest : public QObject {
    Q_OBJECT

private slots:
    // Today is fixed at 2026-12-10, which is the "Date 10-12-2026" expected in the printed footer.
    // Non-blocking modals let previews and message boxes open without halting the test.
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        shell::setToday(QDate(2026, 12, 10));
        forms::WindowHost::setModalNonBlocking(true);
    }
    // Windows left open by one test are cleared, so a preview or form from an earlier test is not
    // found by a later one.
    void cleanup() { app::clearWindows(); }

    void listsEveryJobAndShowsTheChosenOnesParticulars()
    {
        Fixture f;
        auto w = f.window();
        auto* list = child<QComboBox>(*w, "JobList");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("5 (Fit)"));
        QCOMPARE(list->itemText(1), QStringLiteral("5 (Fit)"));
        QCOMPARE(list->itemText(2), QStringLiteral("7 (Paint)"));   // completed jobs too
        // No job is chosen when the window opens, so Display at this point would be refused as
        // naming no job.
        QVERIFY(list->currentText().isEmpty());
        choose(*w, f.fitB);
        QCOMPARE(text(*w, "JobTxt_0"), QStringLiteral("Other Customer"));
        QCOMPARE(text(*w, "JobTxt_1"), QStringLiteral("Bilal"));
        // JobTxt_2 is the estimated cost of 50000 cents and JobTxt_3 is fitB's value of work of
        // 125000 cents, both with two decimals.
        QCOMPARE(text(*w, "JobTxt_2"), QStringLiteral("500.00"));
        QCOMPARE(text(*w, "JobTxt_3"), QStringLiteral("1250.00"));
    }

    void displayShowsTheJobsLinesWithTheRunningProfitAndALossInParentheses()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, f.fitA);
        // The slot is called directly rather than through a button click. The grid and labels are
        // filled by the time it returns.
        w->ViewBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        QCOMPARE(grid(*w)->rowCount(), 2);
        // The side a line does not use is empty.
        QCOMPARE(row(*w, 0), (QStringList{"05-08-26", "SV 201", QString::number(acc::Sales), "Sales", "job line",
                                          "", "300.00", "300.00"}));
        QCOMPARE(row(*w, 1), (QStringList{"01-09-26", "CPV 202", QString::number(acc::Rent), "Rent", "job line",
                                          "500.00", "", "(200.00)"}));
        // Column 7 is the running profit, with losses in parentheses as in row 1.
        QCOMPARE(grid(*w)->headerData(7, Qt::Horizontal).toString(), QStringLiteral("  Profit / (Loss)"));
        QCOMPARE(text(*w, "TotalDr"), QStringLiteral("500.00"));
        QCOMPARE(text(*w, "TotalCr"), QStringLiteral("300.00"));
        QCOMPARE(text(*w, "Balance"), QStringLiteral("(200.00)"));
        // The current line's voucher, for the double-click.
        QCOMPARE(text(*w, "TranType"), QStringLiteral("Sale Voucher No. 201"));
        QCOMPARE(text(*w, "LTranNo"), QString::number(f.sale));
        QCOMPARE(text(*w, "LTranType"), QStringLiteral("31"));
        // The stored balances of the lines are left alone.
        QCOMPARE(f.t.db().scalar("SELECT COUNT(*) FROM SubTransactions WHERE Balance IS NOT NULL AND Balance <> 0").toInt(), 0);
    }

    void twoJobsOfOneTextEachGiveTheirOwnLedger()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, f.fitB);
        w->ViewBttn_Click();
        // builtJobId is the job the grid was last built for. Checking it after each Display shows
        // that the second build follows the newly chosen job, even though the two jobs share one
        // text.
        QCOMPARE(w->builtJobId(), f.fitB);
        QCOMPARE(grid(*w)->rowCount(), 1);
        // The screen writes the profit without thousands grouping; only the print groups.
        QCOMPARE(text(*w, "Balance"), QStringLiteral("1234567.89"));
        choose(*w, f.fitA);
        w->ViewBttn_Click();
        QCOMPARE(w->builtJobId(), f.fitA);
        QCOMPARE(text(*w, "Balance"), QStringLiteral("(200.00)"));
        QCOMPARE(text(*w, "JobTxt_0"), QStringLiteral("Zafar & Sons"));
    }

    void aJobWithoutCountedLinesShowsAnEmptyLedgerAndZeroTotals()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, f.paint);
        w->ViewBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        QCOMPARE(grid(*w)->rowCount(), 0);
        for (const char* box : {"TotalDr", "TotalCr", "Balance"})
            QCOMPARE(text(*w, box), QStringLiteral("0.00"));
        // With no rows there is no current line to open, and no message is raised either.
        w->LedgerGrid_DblClick();   // an empty grid: nothing happens
        QVERIFY(f.messages.boxes().empty());
    }

    void displayAndPrintRefuseATextThatNamesNoJob_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("print");
        QTest::newRow("empty, Display") << QString() << false;
        // "5 (Fitting)" and "9" resemble no item's full text, so each is refused like an empty
        // text.
        QTest::newRow("typed, Display") << QStringLiteral("5 (Fitting)") << false;
        QTest::newRow("empty, Print") << QString() << true;
        QTest::newRow("typed, Print") << QStringLiteral("9") << true;
    }
    void displayAndPrintRefuseATextThatNamesNoJob()
    {
        QFETCH(QString, typed);
        QFETCH(bool, print);
        Fixture f;
        auto w = f.window();
        // The text is only typed; no item index is set, so the window must decide from the text
        // alone.
        child<QComboBox>(*w, "JobList")->setEditText(typed);
        // Both buttons are expected to refuse in the same way, with one box and nothing built or
        // previewed.
        print ? w->PrintBttn_Click() : w->ViewBttn_Click();
        QCOMPARE(f.messages.boxes().size(), std::size_t{1});
        QCOMPARE(f.messages.last().title, QStringLiteral("Select Job"));
        QCOMPARE(f.messages.last().text, QStringLiteral("Select a valid job to view ledger."));
        QCOMPARE(grid(*w)->rowCount(), 0);
        QVERIFY(!preview(*w));
    }

    void aTypedTextOfAJobIsThatJob()
    {
        Fixture f;
        auto w = f.window();
        // The lower-case "paint" still finds "7 (Paint)". Here the typed text is matched to the
        // item's text regardless of letter case.
        child<QComboBox>(*w, "JobList")->setEditText(QStringLiteral("7 (paint)"));
        w->ViewBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        QCOMPARE(w->builtJobId(), f.paint);
        QCOMPARE(text(*w, "JobTxt_0"), QStringLiteral("Painter"));
    }

    void printShowsTheLedgerWithTheProfitAsOnScreen()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, f.fitB);
        w->ViewBttn_Click();
        // Print does not reuse fitB's grid from the earlier Display. It builds the ledger again
        // for fitA, as builtJobId then shows.
        choose(*w, f.fitA);   // Print builds the job now chosen
        w->PrintBttn_Click();
        report::PreviewWindow* shown = preview(*w);
        QVERIFY(shown);
        QCOMPARE(w->builtJobId(), f.fitA);
        QVERIFY(w->JobLedgerQry.isOpen());
        const report::Document& doc = shown->document();
        QCOMPARE(doc.caption, QStringLiteral("Job Ledger"));
        QCOMPARE(doc.orientation, QPageLayout::Landscape);
        QCOMPARE(doc.pages.size(), std::size_t{1});
        const QStringList rows = printedRows(doc);
        QCOMPARE(rows.value(0), QStringLiteral("Tamsel Traders"));
        QCOMPARE(rows.value(1), QStringLiteral("Job Ledger -- 5 (Fit)"));
        QCOMPARE(rows.value(2), QStringLiteral("Date|Tran. No.|Acc Code|Account Name|Description|Debit|Credit|Profit / (Loss)"));
        // The expected printed lines have no field for the unused side, so a line has seven fields
        // against the header's eight.
        QCOMPARE(rows.value(3), QStringLiteral("05-08-26|SV 201|%1|Sales|job line|300.00|300.00").arg(acc::Sales));
        QCOMPARE(rows.value(4), QStringLiteral("01-09-26|CPV 202|%1|Rent|job line|500.00|(200.00)").arg(acc::Rent));
        // The totals, with the profit as the screen shows it.
        QCOMPARE(rows.value(5), QStringLiteral("Totals  Rs|500.00|300.00|") + text(*w, "Balance"));
        // The page footer has no user line.
        QCOMPARE(rows.value(6), QStringLiteral("Date 10-12-2026|Page  1  of  1"));
        shown->close();
        // Closing the preview leaves the query open. Only the next Display closes it before
        // building again.
        QVERIFY(w->JobLedgerQry.isOpen());   // JobLedger has no end step
        w->ViewBttn_Click();
        QVERIFY(!w->JobLedgerQry.isOpen());  // the next build closes it
    }

    void printedAmountsGroupThousands()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, f.fitB);
        // Print is pressed without a Display before it, so Print alone builds the ledger for the
        // chosen job.
        w->PrintBttn_Click();
        report::PreviewWindow* shown = preview(*w);
        QVERIFY(shown);
        const QStringList rows = printedRows(shown->document());
        // The line's credit and its profit are both 1,234,567.89, grouped in the print.
        QVERIFY2(rows.filter(QStringLiteral("|job line|1,234,567.89|1,234,567.89")).size() == 1, qPrintable(rows.join('\n')));
        // Total1 is the screen's text, digit for digit.
        QCOMPARE(rows.filter(QStringLiteral("Totals")).value(0),
                 QStringLiteral("Totals  Rs|0.00|1,234,567.89|1234567.89"));
        shown->close();
    }

    void aFailedQueryIsToldAndLeavesTheLedgerEmpty()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, f.fitA);
        w->ViewBttn_Click();
        QCOMPARE(grid(*w)->rowCount(), 2);
        // Renaming TranType makes the next build fail, so the ledger's query depends on that
        // table's name. The table is renamed back further down.
        f.t.db().exec("ALTER TABLE TranType RENAME TO TranKinds");
        w->PrintBttn_Click();
        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        // The failure also clears the grid that the earlier Display had filled, so a failed Print
        // leaves no stale ledger on screen.
        QCOMPARE(grid(*w)->rowCount(), 0);
        QVERIFY(text(*w, "Balance").isEmpty());
        QVERIFY(!preview(*w));
        f.t.db().exec("ALTER TABLE TranKinds RENAME TO TranType");
        w->ViewBttn_Click();
        QCOMPARE(grid(*w)->rowCount(), 2);
    }

    void totalsTooLargeToAddAreToldAndTheWindowStaysUsable()
    {
        Fixture f;
        // Each expense fits in an amount; their total does not.
        constexpr std::int64_t kHuge = 5'000'000'000'000'000'000;
        f.voucher(f.paint, 27, 301, "2026-11-01", {{acc::Rent, kHuge, 0}, {acc::Cash, 0, kHuge}});
        f.voucher(f.paint, 27, 302, "2026-11-02", {{acc::Idle, kHuge, 0}, {acc::Bank, 0, kHuge}});
        auto w = f.window();
        choose(*w, f.paint);
        w->ViewBttn_Click();
        QCOMPARE(f.messages.boxes().size(), std::size_t{1});
        QCOMPARE(f.messages.last().title, QStringLiteral("Job Ledger"));
        QCOMPARE(f.messages.last().text,
                 QStringLiteral("The ledger cannot be shown: its totals are too large to be added up."));
        QCOMPARE(grid(*w)->rowCount(), 0);
        QVERIFY(text(*w, "Balance").isEmpty());
        // After the overflow, Print still shows no preview for the same job. Choosing fitA then
        // builds normally, so the window is left in a usable state.
        w->PrintBttn_Click();
        QVERIFY(!preview(*w));
        choose(*w, f.fitA);
        w->ViewBttn_Click();
        QCOMPARE(grid(*w)->rowCount(), 2);
    }

    void doubleClickOpensTheLinesVoucherInItsForm()
    {
        Fixture f;
        // The catalog must be registered so that openWindow can create "JobLedgers" by name and
        // the double-click can open the voucher form by its name.
        app::registerWindows();
        auto* w = qobject_cast<ledgers::JobLedgers*>(f.main->openWindow(QStringLiteral("JobLedgers"), false));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Job Ledgers"));
        choose(*w, f.fitA);
        w->ViewBttn_Click();
        // Row 1 is the rent voucher of type 27, which the double-click opens in the form named
        // CashPaymentVoucher.
        child<QTableView>(*w, "LedgerGrid")->setCurrentIndex(grid(*w)->index(1, 0));
        w->LedgerGrid_DblClick();
        auto* form = qobject_cast<vouchers::VoucherForm*>(f.main->host().find(QStringLiteral("CashPaymentVoucher")));
        QVERIFY(form);
        QCOMPARE(form->shownTranNo(), f.rent);
        // The form shows the existing voucher whose TranNo is rent, not a new one being added.
        QVERIFY(!form->adding());
        f.main->host().closeAll();
    }
};

// The moc output is included because the Q_OBJECT test class is declared in this .cpp file.
WINDOW_TEST_MAIN(JobLedgersTest)
#include "job_ledgers_test.moc"
