// The account ledger window on the hand-made book: load, checks, the figures
// it shows, the hand-over from the trial balance, failures and the double-click.
#include "ledgers/acc_ledgers.h"

#include <memory>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ledgers/balance.h"
#include "ledgers/ledger_model.h"
#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "platform/text/formats.h"
#include "tests/ledgers/hand_book.h"
#include "tests/ledgers/signed_in_book.h"
#include "tests/support/cpu_clock.h"
#include "tests/support/message_recorder.h"
#include "tests/support/page_rows.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"

using platform::Money;
using testing_support::HandBook;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;
namespace acc = testing_support::acc;

namespace {

using testing_support::child;
using testing_support::text;
// previewOver gives the preview window a print opened over the window, or null when none is open;
// the tests use both outcomes.
constexpr auto preview = testing_support::previewOver;

// Each call to window() builds a fresh AccLedgers over the signed-in main window, so the hand-over
// flags set on main before the call are what the constructor sees.
struct Fixture : testing_support::SignedInBook {
    std::unique_ptr<ledgers::AccLedgers> window()
    {
        return std::make_unique<ledgers::AccLedgers>(*main);
    }
};

// The on-screen format: no thousands separator and negatives in parentheses, as the window's
// labels and grid cells show amounts.
QString amount(Money m)
{
    return platform::formatMoneyQ(m, "0.00;(0.00)");
}

// Reads a grid cell as the view would show it, through the model's DisplayRole.
QString cell(ledgers::AccLedgers& w, int row, int column)
{
    const auto* model = w.ledgerModel();
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

// An amount as the printed ledger shows it.
QString printed(Money m)
{
    // Unlike amount(), the printed format groups thousands, so a printed balance is compared by
    // parsing the on-screen cell and formatting it again.
    return platform::formatMoneyQ(m, "#,##0.00;(#,##0.00)");
}

// An invalid from date leaves DateOpt unchecked and the date fields as they are, so choose(w,
// Cash) asks for the whole year's ledger; the window reads these fields only when Display or Print
// is pressed.
void choose(ledgers::AccLedgers& w, std::int64_t account, const QDate& from = {}, const QDate& to = {})
{
    child<QLineEdit>(w, "ACodeTxt")->setText(QString::number(account));
    child<QCheckBox>(w, "DateOpt")->setChecked(from.isValid());
    if (from.isValid()) {
        child<QDateEdit>(w, "LedgerDt_0")->setDate(from);
        child<QDateEdit>(w, "LedgerDt_1")->setDate(to);
    }
}

} // namespace

class AccLedgersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // setModalNonBlocking keeps modal message boxes and previews from waiting for a user,
        // which the test could never give.
        shell::setScreenWidthTwips(20000);
        forms::WindowHost::setModalNonBlocking(true);
    }
    // Each test starts on 10 December 2026, inside the book's year; a test may move today again
    // before it builds its window.
    void init() { shell::setToday(QDate(2026, 12, 10)); }
    // Windows opened during a test are cleared so that none is found by the next test's host
    // lookups.
    void cleanup() { app::clearWindows(); }

    void loadsWithTheDefaultPeriodAndDropsAPendingHandOver_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Today inside the year makes the default period today alone; today after the year's end
        // (1 August 2027) makes it the year itself, 1 July 2026 to 30 June 2027.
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
        // A hand-over flag left pending before the window opens must be cleared by it without
        // loading any ledger.
        f.main->LOpen = true;
        auto w = f.window();
        QCOMPARE(w->windowTitle(), QStringLiteral("Accounts Ledgers"));
        QCOMPARE(child<QDateEdit>(*w, "LedgerDt_0")->date(), from);
        QCOMPARE(child<QDateEdit>(*w, "LedgerDt_1")->date(), to);
        QCOMPARE(text(*w, "TtlLbl"), QStringLiteral("Totals Rs"));
        QVERIFY(!f.main->LOpen);
        QVERIFY(!child<QCheckBox>(*w, "DateOpt")->isChecked());
        QVERIFY(!child<QDateEdit>(*w, "LedgerDt_0")->isEnabled());
        // The date fields follow DateOpt: disabled while it is unchecked, enabled as soon as it is
        // checked.
        child<QCheckBox>(*w, "DateOpt")->setChecked(true);
        QVERIFY(child<QDateEdit>(*w, "LedgerDt_0")->isEnabled());
        QVERIFY(child<QDateEdit>(*w, "LedgerDt_1")->isEnabled());
        QVERIFY(child<QPushButton>(*w, "ExcelBttn")->isEnabled());
        QVERIFY(child<QPushButton>(*w, "MultiBttn")->isEnabled());
        QCOMPARE(w->ledgerModel()->rowCount(), 0);
    }

    void displayAndPrintRefuseWhatTheyCannotShow_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("display, no account") << false << "" << "Select a valid account to view ledger.";
        QTest::newRow("display, no such account") << false << "20101009" << "Select a valid account to view ledger.";
        QTest::newRow("print, no account") << true << "" << "Select a valid account to print ledger.";
    }
    void displayAndPrintRefuseWhatTheyCannotShow()
    {
        QFETCH(bool, print);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Fixture f;
        auto w = f.window();
        w->show();
        // The window must be active for the focus check below; without it focusWidget would not
        // point into this window.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        child<QLineEdit>(*w, "ACodeTxt")->setText(code);
        // Print goes through the button's click and Display through the slot directly, so both
        // paths into the same refusal are covered.
        if (print)
            child<QPushButton>(*w, "PrintBttn")->click();
        else
            w->ViewBttn_Click();
        QCOMPARE(f.messages.boxes().size(), std::size_t(1));
        QCOMPARE(f.messages.last().title, QStringLiteral("Select Account"));
        QCOMPARE(f.messages.last().text, message);
        QVERIFY(f.messages.last().informationIcon);
        // After the refusal, focus goes back to the account code field for the user to correct.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ACodeTxt"));
        QCOMPARE(w->ledgerModel()->rowCount(), 0);
        QVERIFY(!preview(*w));
        // No query is left open, so nothing from a refused request can reach a later print.
        QVERIFY(!w->LedgerQry().isOpen());
    }

    void aPeriodEndingBeforeItStartsListsNoLineAndBringsForwardToItsFirstDay_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("display") << false;
        QTest::newRow("print") << true;
    }
    void aPeriodEndingBeforeItStartsListsNoLineAndBringsForwardToItsFirstDay()
    {
        QFETCH(bool, print);
        Fixture f;
        auto w = f.window();
        // A period running backwards, 31 December to 10 August: no line can fall inside it.
        choose(*w, acc::Cash, QDate(2026, 12, 31), QDate(2026, 8, 10));
        if (print)
            child<QPushButton>(*w, "PrintBttn")->click();
        else
            child<QPushButton>(*w, "ViewBttn")->click();
        QVERIFY(f.messages.boxes().empty());
        QCOMPARE(w->ledgerModel()->rowCount(), 0);
        // Brought forward to the first day, lines after the last day included.
        const auto bf = ledgers::balanceOf(f.book.difference(acc::Cash, "", "2026-12-30"));
        QVERIFY(bf != ledgers::balanceOf(f.book.difference(acc::Cash, "", "2026-08-10")));
        const QString status = QString::fromLatin1(ledgers::statusText(bf.side));
        QCOMPARE(text(*w, "OBLbl1"), QStringLiteral("Balance Brought Forward  "));
        QCOMPARE(text(*w, "OBLbl2"), platform::formatMoneyQ(bf.amount, "0.00"));
        QCOMPARE(text(*w, "OBLbl3"), status);
        QCOMPARE(text(*w, "TotalDr"), QStringLiteral("0.00"));
        QCOMPARE(text(*w, "TotalCr"), QStringLiteral("0.00"));
        QCOMPARE(text(*w, "Balance"), amount(bf.amount));
        QCOMPARE(text(*w, "Status"), status);
        report::PreviewWindow* shown = preview(*w);
        QCOMPARE(shown != nullptr, print);
        if (!print)
            return;
        QCOMPARE(w->LedgerQry().recordCount(), std::size_t(0));
        const auto rows = testing_support::rowsOf(shown->document().pages.front());
        // Page rows: 2 is the period heading, 4 the brought-forward line, 5 the totals, which here
        // are zero with the balance still carried.
        QCOMPARE(rows[2], QStringList{"Ledger For The Period From  December 31, 2026  To  August 10, 2026"});
        QCOMPARE(rows[4], (QStringList{"Balance Brought Forward  ", printed(bf.amount), status}));
        QCOMPARE(rows[5], (QStringList{"Totals  Rs", printed(Money{}), printed(Money{}), printed(bf.amount), status}));
    }

    void wholeYearShowsEachLinesRunningBalanceAndTheTotals()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, acc::Cash);
        w->ViewBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        const auto want = f.book.listedLines(acc::Cash, "", "");
        QCOMPARE(w->ledgerModel()->rowCount(), int(want.size()));
        Money running;
        bool sawZero = false, sawCredit = false;
        for (int row = 0; row < int(want.size()); ++row) {
            // The running balance is debits minus credits line by line; balanceOf splits it into
            // an amount and a side, and each row's Balance and Status cells must match that split.
            running += Money::fromCents(want[row].debit.value_or(0) - want[row].credit.value_or(0));
            const auto shown = ledgers::balanceOf(running);
            QCOMPARE(cell(*w, row, ledgers::LedgerModel::BalanceColumn), amount(shown.amount));
            QCOMPARE(cell(*w, row, ledgers::LedgerModel::Status), QString::fromLatin1(ledgers::statusText(shown.side)));
            sawZero = sawZero || running.isZero();
            sawCredit = sawCredit || shown.side == ledgers::Side::Credit;
        }
        // Cash must go through zero and into credit, so the comparisons above cover both sides and
        // the zero case.
        QVERIFY(sawZero && sawCredit);   // the book takes Cash to zero and below
        QCOMPARE(cell(*w, 0, ledgers::LedgerModel::Date), QStringLiteral("30-06-26"));
        // The first listed line is the opening balance, dated 30 June 2026 and shown as OB 1.
        QCOMPARE(cell(*w, 0, ledgers::LedgerModel::TranNo), QStringLiteral("OB 1"));
        QCOMPARE(cell(*w, 0, ledgers::LedgerModel::Debit), QStringLiteral("1000.00"));
        QCOMPARE(cell(*w, 0, ledgers::LedgerModel::Credit), QString());   // the side it does not use
        // The labels under the grid describe the current line, which after Display is the first
        // one.
        QCOMPARE(text(*w, "TranType"), QStringLiteral("Opening Balance No. 1"));
        QCOMPARE(text(*w, "LTranNo"), QStringLiteral("1"));
        QCOMPARE(text(*w, "LTranType"), QStringLiteral("11"));
        QCOMPARE(text(*w, "TotalDr"), amount(f.book.debits(acc::Cash, "", "")));
        QCOMPARE(text(*w, "TotalCr"), amount(f.book.credits(acc::Cash, "", "")));
        const auto closing = ledgers::balanceOf(f.book.difference(acc::Cash, "", ""));
        QCOMPARE(text(*w, "Balance"), amount(closing.amount));
        QCOMPARE(text(*w, "Status"), QString::fromLatin1(ledgers::statusText(closing.side)));
        // A whole-year ledger has no brought-forward line, so its labels stay empty.
        QVERIFY(text(*w, "OBLbl1").isEmpty());
    }

    void periodBringsForwardTheBalanceAndClearingItStartsFromTheYear()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, acc::Cash, QDate(2026, 9, 2), QDate(2026, 12, 31));
        w->ViewBttn_Click();
        // With the period starting on 2 September, the balance brought forward is everything up to
        // 1 September.
        const auto bf = ledgers::balanceOf(f.book.difference(acc::Cash, "", "2026-09-01"));
        QCOMPARE(bf.side, ledgers::Side::Credit);   // the book leaves Cash overdrawn on 1 September
        QCOMPARE(text(*w, "OBLbl1"), QStringLiteral("Balance Brought Forward  "));
        QCOMPARE(text(*w, "OBLbl2"), platform::formatMoneyQ(bf.amount, "0.00"));
        QCOMPARE(text(*w, "OBLbl3"), QStringLiteral("Credit"));
        QCOMPARE(w->ledgerModel()->rowCount(), int(f.book.listedLines(acc::Cash, "2026-09-02", "2026-12-31").size()));
        QCOMPARE(text(*w, "TotalDr"), amount(f.book.debits(acc::Cash, "2026-09-02", "2026-12-31")));

        // Unchecking DateOpt and displaying again must clear the brought-forward labels left from
        // the period and begin once more at the opening balance.
        child<QCheckBox>(*w, "DateOpt")->setChecked(false);
        w->ViewBttn_Click();
        for (const char* label : {"OBLbl1", "OBLbl2", "OBLbl3"})
            QVERIFY2(text(*w, label).isEmpty(), label);
        QCOMPARE(cell(*w, 0, ledgers::LedgerModel::TranNo), QStringLiteral("OB 1"));
    }

    void aLedgerWithoutLinesClosesAtItsBroughtForwardBalance_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Rent has lines, but none between February and May 2027; Idle has none at all.
        QTest::newRow("period without lines") << qint64(acc::Rent) << QDate(2027, 2, 1) << QDate(2027, 5, 31);
        QTest::newRow("account without lines") << qint64(acc::Idle) << QDate() << QDate();
    }
    void aLedgerWithoutLinesClosesAtItsBroughtForwardBalance()
    {
        QFETCH(qint64, account);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        Fixture f;
        auto w = f.window();
        choose(*w, account, from, to);
        w->ViewBttn_Click();
        QCOMPARE(w->ledgerModel()->rowCount(), 0);
        QCOMPARE(text(*w, "TotalDr"), QStringLiteral("0.00"));
        QCOMPARE(text(*w, "TotalCr"), QStringLiteral("0.00"));
        // The closing balance of an empty ledger is the balance before its first day, or the whole
        // year's (empty end dates) when no period is set.
        const std::string before = from.isValid() ? platform::isoDate(from.addDays(-1)) : "";
        const auto closing = ledgers::balanceOf(f.book.difference(account, "", before));
        QCOMPARE(text(*w, "Balance"), amount(closing.amount));
        QCOMPARE(text(*w, "Status"), QString::fromLatin1(ledgers::statusText(closing.side)));
        if (from.isValid()) {
            QCOMPARE(text(*w, "OBLbl2"), platform::formatMoneyQ(closing.amount, "0.00"));
            QCOMPARE(text(*w, "OBLbl3"), text(*w, "Status"));
        } else {
            // An account without any line closes at zero and shows the zero as Debit.
            QCOMPARE(text(*w, "Balance"), QStringLiteral("0.00"));
            QCOMPARE(text(*w, "Status"), QStringLiteral("Debit"));
        }
        QVERIFY(text(*w, "LTranNo").isEmpty());
    }

    void theTrialBalanceHandsOverAWholeYearLedgerOnce()
    {
        Fixture f;
        // The trial balance hands over through AccCodeRef and BOpen set before the window is
        // built.
        f.main->AccCodeRef = QString::number(acc::Bank);
        f.main->BOpen = true;
        auto w = f.window();
        // The flag is cleared on construction, so the hand-over is used once.
        QVERIFY(!f.main->BOpen);
        QCOMPARE(text(*w, "ACodeTxt"), QString::number(acc::Bank));
        QCOMPARE(text(*w, "Acc"), QStringLiteral("Bank 50% Account"));
        QVERIFY(!child<QCheckBox>(*w, "DateOpt")->isChecked());
        QCOMPARE(w->ledgerModel()->rowCount(), int(f.book.listedLines(acc::Bank, "", "").size()));
        QCOMPARE(text(*w, "Balance"), amount(ledgers::balanceOf(f.book.difference(acc::Bank, "", "")).amount));

        // Built while no flag is pending, a second window opens empty.
        auto again = f.window();   // no hand-over pending: an empty window
        QCOMPARE(again->ledgerModel()->rowCount(), 0);
        QVERIFY(text(*again, "ACodeTxt").isEmpty());
    }

    void aFailedQueryIsReportedAndTheWindowStaysUsable()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, acc::Cash);
        // Renaming a table the ledger's query reads makes that query fail, and renaming it back
        // below makes it work again.
        f.t.db().exec("ALTER TABLE TranType RENAME TO TranKinds");
        w->ViewBttn_Click();
        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        QCOMPARE(w->ledgerModel()->rowCount(), 0);
        // The failure clears the grid and leaves the totals blank instead of showing figures from
        // before.
        QVERIFY(text(*w, "Balance").isEmpty());
        QVERIFY(child<QPushButton>(*w, "ViewBttn")->isEnabled());
        f.t.db().exec("ALTER TABLE TranKinds RENAME TO TranType");
        w->ViewBttn_Click();
        QVERIFY(w->ledgerModel()->rowCount() > 0);
    }

    void doubleClickOpensTheCurrentLinesVoucher()
    {
        Fixture f;
        std::int32_t handedOver = 0;
        app::registerWindow(QStringLiteral("CashPaymentVoucher"), [&handedOver](app::Parent& m) {
            handedOver = m.LOpen ? m.LedgerRef : -1;
            m.LOpen = false;
            return new QWidget;
        });
        auto w = f.window();
        // A double-click on an empty grid opens nothing, so handedOver keeps 0.
        w->LedgerGrid_DblClick();   // nothing listed: nothing opens
        QCOMPARE(handedOver, 0);

        choose(*w, acc::Rent);
        w->ViewBttn_Click();
        auto* grid = child<QTableView>(*w, "LedgerGrid");
        int paymentRow = -1;
        // The first line of a voucher of type 27 is chosen, the type that opens the cash payment
        // window registered above.
        for (int row = 0; row < w->ledgerModel()->rowCount() && paymentRow < 0; ++row)
            if (w->ledgerModel()->lines()[std::size_t(row)].tranType == 27)
                paymentRow = row;
        QVERIFY(paymentRow >= 0);
        // Moving the current index updates the LTranNo label before the double-click.
        grid->setCurrentIndex(w->ledgerModel()->index(paymentRow, 0));
        const std::int32_t tranNo = w->ledgerModel()->lines()[std::size_t(paymentRow)].tranNo;
        QCOMPARE(text(*w, "LTranNo"), QString::number(tranNo));
        w->LedgerGrid_DblClick();
        QCOMPARE(handedOver, tranNo);
        QVERIFY(f.main->host().find(QStringLiteral("CashPaymentVoucher")));
    }

    void printShowsTheLedgerAsItStandsWithoutDisplay()
    {
        Fixture f;
        auto w = f.window();
        // Display is never pressed: Print alone must build the ledger both on screen and in the
        // report.
        choose(*w, acc::Cash, QDate(2026, 9, 2), QDate(2026, 12, 31));   // Display is never pressed
        child<QPushButton>(*w, "PrintBttn")->click();
        QVERIFY(f.messages.boxes().empty());
        report::PreviewWindow* shown = preview(*w);
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Accounts Ledgers"));

        // The print rebuilt the ledger on screen too, and printed what it shows.
        const auto want = f.book.listedLines(acc::Cash, "2026-09-02", "2026-12-31");
        QCOMPARE(w->ledgerModel()->rowCount(), int(want.size()));
        QCOMPARE(w->LedgerQry().recordCount(), want.size());
        const auto pages = shown->document().pages;
        QCOMPARE(pages.size(), std::size_t(1));
        const auto rows = testing_support::rowsOf(pages.front());
        // Page rows: 0 the firm, 1 code and name, 2 the period, 3 the column headings, 4 brought
        // forward, then one row for each line, then totals; the footer is the last row.
        QCOMPARE(rows[0], QStringList{"Tamsel Traders"});
        QCOMPARE(rows[1], (QStringList{QString::number(acc::Cash), "Cash in Hand"}));
        QCOMPARE(rows[2], QStringList{"Ledger For The Period From  September 02, 2026  To  December 31, 2026"});
        QCOMPARE(rows[3].mid(3), (QStringList{"Debit Rs", "Credit Rs", "Balance Rs"}));
        const auto bf = ledgers::balanceOf(f.book.difference(acc::Cash, "", "2026-09-01"));
        QCOMPARE(rows[4], (QStringList{"Balance Brought Forward  ", printed(bf.amount),
                                       QString::fromLatin1(ledgers::statusText(bf.side))}));
        for (int row = 0; row < int(want.size()); ++row) {
            const QStringList& line = rows[std::size_t(5 + row)];
            QCOMPARE(line.size(), 7);
            QCOMPARE(line[1], cell(*w, row, ledgers::LedgerModel::TranNo));
            // Column 5 of each printed line is the on-screen balance cell parsed and formatted
            // again with thousands grouping.
            QCOMPARE(line[5], printed(Money::parse(cell(*w, row, ledgers::LedgerModel::BalanceColumn).toStdString()).value()));
            QCOMPARE(line[6], cell(*w, row, ledgers::LedgerModel::Status));
        }
        // The closing balance runs from the year's start through the period's last day, not over
        // the period's lines alone.
        const auto closing = ledgers::balanceOf(f.book.difference(acc::Cash, "", "2026-12-31"));
        QCOMPARE(rows[5 + want.size()],
                 (QStringList{"Totals  Rs", printed(f.book.debits(acc::Cash, "2026-09-02", "2026-12-31")),
                              printed(f.book.credits(acc::Cash, "2026-09-02", "2026-12-31")), printed(closing.amount),
                              QString::fromLatin1(ledgers::statusText(closing.side))}));
        QCOMPARE(rows.back(), (QStringList{"Date 10-12-2026", "Page  1  of  1", "Printed By: Ali"}));
    }

    void printsTwiceInARow()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, acc::Cash);
        w->PrintBttn_Click();
        report::PreviewWindow* first = preview(*w);
        QVERIFY(first);
        first->close();
        // AccLedger has no end step: the rows stay open after the report ends.
        QVERIFY(w->LedgerQry().isOpen());
        QCOMPARE(w->LedgerQry().recordCount(), f.book.listedLines(acc::Cash, "", "").size());

        choose(*w, acc::Bank);
        w->PrintBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        report::PreviewWindow* second = preview(*w);
        QVERIFY(second);
        QCOMPARE(w->LedgerQry().recordCount(), f.book.listedLines(acc::Bank, "", "").size());
        const auto rows = testing_support::rowsOf(second->document().pages.front());
        QCOMPARE(rows[1], (QStringList{QString::number(acc::Bank), "Bank 50% Account"}));
        // With no period chosen, the heading says the ledger ends on today, 10 December 2026.
        QCOMPARE(rows[2], QStringList{"Ledger For The Period Ended On  December 10, 2026"});
    }

    void aFailedPrintIsToldAndTheWindowStaysUsable()
    {
        Fixture f;
        auto w = f.window();
        choose(*w, acc::Cash);
        w->PrintBttn_Click();
        preview(*w)->close();
        f.t.db().exec("ALTER TABLE TranType RENAME TO TranKinds");
        w->PrintBttn_Click();
        QCOMPARE(f.messages.boxes().size(), std::size_t(1));
        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        QVERIFY(!preview(*w));
        // The failed print closes the query, so the rows of the earlier print are not shown as
        // this one's.
        QVERIFY(!w->LedgerQry().isOpen());   // the last print's rows are not shown as this one's
        QCOMPARE(w->ledgerModel()->rowCount(), 0);
        QVERIFY(child<QPushButton>(*w, "PrintBttn")->isEnabled());
        f.t.db().exec("ALTER TABLE TranKinds RENAME TO TranType");
        w->PrintBttn_Click();
        QVERIFY(preview(*w));
        QCOMPARE(w->LedgerQry().recordCount(), f.book.listedLines(acc::Cash, "", "").size());
    }

    void printsALedgerOfTwentyThousandLinesQuickly()
    {
        Fixture f;
        constexpr int kLines = 20000;
        {
            // One transaction around all 20000 inserts, with two prepared statements reset and
            // bound again each time; lastInsertId gives each new voucher's TranNo for its line.
            platform::Transaction tx(f.t.db());
            platform::Statement head(f.t.db(),
                "INSERT INTO Transactions (DocNo, TranDate, \"Desc\", TranType, FYID, Cancel, Posted)"
                " VALUES (?, ?, 'generated', 27, ?, 0, 1)");
            platform::Statement line(f.t.db(),
                "INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit, Credit) VALUES (?, ?, ?, ?, ?)");
            for (int i = 0; i < kLines; ++i) {
                head.reset();
                // Dates cycle over 365 days from 1 July 2026 and debits over 100 to 1096. Example:
                // i = 1000 gives DocNo 2000, date 2027-03-28 and debit 100 + 1000 % 997 = 103.
                head.bindAll({1000 + i, platform::isoDate(QDate(2026, 7, 1).addDays(i % 365)), testing_support::kYear})
                    .run();
                const std::int64_t tranNo = f.t.db().lastInsertId();
                line.reset();
                line.bindAll({tranNo, acc::Idle, "Generated expense number " + std::to_string(i), 100 + i % 997,
                              platform::Value()})
                    .run();
            }
            tx.commit();
        }
        auto w = f.window();
        choose(*w, acc::Idle);
        // CPU time is measured around the print alone, after the data is in place, so inserting
        // the lines is not counted.
        const testing_support::CpuClock clock;
        w->PrintBttn_Click();
        const auto ms = clock.elapsedMs();
        report::PreviewWindow* shown = preview(*w);
        QVERIFY(shown);
        qInfo("A ledger of %d lines printed to its preview in %lld ms (%zu pages).", kLines, static_cast<long long>(ms),
              shown->document().pages.size());
        QCOMPARE(w->LedgerQry().recordCount(), std::size_t(kLines));
        const auto last = testing_support::rowsOf(shown->document().pages.back());
        // The second-last row of the last page holds the totals; it closes on the Debit side,
        // every generated line being a debit, and its balance must equal the window's Balance
        // label.
        QCOMPARE(last[last.size() - 2].last(), QStringLiteral("Debit"));
        QCOMPARE(last[last.size() - 2][3], printed(Money::parse(text(*w, "Balance").toStdString()).value()));
        // The print must finish in under 3000 ms of CPU time for 20000 lines.
        QVERIFY2(ms < 3000, qPrintable(QString("printing took %1 ms").arg(ms)));
    }
};

WINDOW_TEST_MAIN(AccLedgersTest)
#include "acc_ledgers_test.moc"
