// The printed multi-ledger read a slice of accounts at a time, held page by
// page to the same report laid out in one go over a full read of the lines.
#include "reports/ledgers/acc_ledger_multi.h"

#include <memory>
#include <optional>
#include <string>

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

#include "ledgers/multi_ledger_store.h"
#include "platform/data/database.h"
#include "platform/report/engine.h"
#include "tests/ledgers/hand_book.h"
#include "tests/support/page_rows.h"
#include "tests/support/test_database.h"

using ledgers::AccountSelection;
namespace acc = testing_support::acc;

namespace {

// The one printing date handed to both layouts of every comparison, so any date the pages print
// agrees between them.
const QDate kPrinted{2026, 12, 10};

// The hand-made book with enough lines on two accounts for their ledgers to
// run over several pages.
struct LongBook {
    // Owns the test database; it is declared before `book` because members are built in
    // declaration order, and `book` is built from `t.db()`.
    testing_support::TestDatabase t;
    testing_support::HandBook book{t.db()};

    // Adds 90 posted, uncancelled vouchers of type 41 in year 1, one a day from 2026-08-01. Since
    // `i` stays below 90, `i % 200` never wraps, and the dates run to 2026-10-29.
    LongBook()
    {
        platform::Database& db = t.db();
        for (int i = 0; i < 90; ++i) {
            const std::string date = QDate(2026, 8, 1).addDays(i % 200).toString(Qt::ISODate).toStdString();
            // Document numbers 500 to 589 keep clear of the hand-made book's own vouchers.
            db.exec("INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted)"
                    " VALUES (?, ?, 41, 1, 0, 1)",
                    {500 + i, date});
            // The new voucher's number, given to both of its lines.
            const auto tranNo = db.lastInsertId();
            // Each voucher debits Bank and credits Sales with the same amount, 1000 + i (1000 to
            // 1089). Both lines therefore balance, and every line's amount and description differ
            // from the others.
            db.exec("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit, Credit) VALUES"
                    " (?, ?, ?, ?, NULL), (?, ?, 'sale', NULL, ?)",
                    {tranNo, acc::Bank, "takings of day " + std::to_string(i), 1000 + i, tranNo, acc::Sales,
                     1000 + i});
        }
    }
};

// Builds one layout from the window's choices, used by both the whole read and the sliced one.
// Section7 breaks the page after itself when `newPage` is set, and Section6's three BBF controls
// are shown only when the window has a period.
report::Report layoutFor(const ledger_reports::AccLedgerMultiSource& window)
{
    report::Report r = ledger_reports::accLedgerMultiLayout();
    r.section(u"Section7").setPageBreakAfter(window.newPage);
    for (const char16_t* name : {u"BBF1", u"BBF2", u"BBF3"})
        r.section(u"Section6").control(name).setVisible(window.period.has_value());
    return r;
}

// The page counts are asserted first so the loop can index both documents. A failing ASSERT here
// ends only this helper, not the calling case.
void expectSamePages(const report::Document& streamed, const report::Document& whole)
{
    ASSERT_EQ(streamed.pages.size(), whole.pages.size());
    for (std::size_t p = 0; p < whole.pages.size(); ++p)
        EXPECT_EQ(testing_support::pageTexts(streamed, p), testing_support::pageTexts(whole, p)) << "page " << p + 1;
}

} // namespace

// Each case lays the report out once over a full read of the multi-ledger, then counts it page by
// page over slices of `perSlice` accounts. The two must give the same texts on every page.
TEST(AccLedgerMultiSlices, PrintPageByPageAsTheFullReadInOneGo)
{
    LongBook b;
    // `minPages` is a floor on the whole layout's pages, so the case really spans the page ends it
    // is meant to test. The range without accounts still gives one page.
    struct Case {
        const char* name;
        AccountSelection selection;
        bool period;
        std::size_t perSlice;
        bool newPage;
        std::size_t minPages;
    };
    const Case cases[] = {
        {"all, year, one account a slice", AccountSelection::all(), false, 1, false, 3},
        {"all, period, two a slice", AccountSelection::all(), true, 2, false, 3},
        {"all, year, every ledger on a new page", AccountSelection::all(), false, 4, true, 6},
        {"main type, period, new pages", AccountSelection::mainType(testing_support::kAssets), true, 1, true, 3},
        {"more accounts a slice than there are", AccountSelection::all(), true, 20, false, 3},
        {"a range without accounts", AccountSelection::range(1, 2), false, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The period starts empty here and is filled in below only for the cases that have one.
        ledger_reports::AccLedgerMultiSource window{"Tamsel Traders", "Ali", "Rs", {}, c.newPage};
        std::optional<ledgers::DateRange> period;
        // The same dates go to the query, as a DateRange, and to the window, as a Period, so the
        // slices and the layout agree on the period.
        if (c.period) {
            period = ledgers::DateRange{QDate(2026, 9, 2), QDate(2027, 6, 30)};
            window.period = ledger_reports::AccLedgerSource::Period{period->start, period->end};
        }
        const report::Report layout = layoutFor(window);
        const platform::Hierarchy full = ledgers::multiLedgerRows(
            ledgers::multiLedger(b.t.db(), testing_support::kYear, c.selection, period));
        const report::Document whole = report::layOutAtOnce(layout, full, kPrinted);

        auto slices = std::make_shared<const ledgers::MultiLedgerSlices>(b.t.db(), testing_support::kYear,
                                                                         c.selection, period, c.perSlice);
        report::Pagination streamed(layout, slices, kPrinted);
        // If counting does not finish within the limit given, ASSERT_TRUE stops the whole test,
        // not just this case.
        streamed.countFor(60000);
        ASSERT_TRUE(streamed.complete());
        EXPECT_GE(whole.pages.size(), c.minPages);
        expectSamePages(streamed.document(), whole);
        // Pages read out of order, each from slices read again, come out the same.
        const std::size_t last = whole.pages.size() - 1;
        // Dropping the cached pages makes each page below be laid out again from its slice. When
        // there is one page, `last` and `last / 2` are both 0, so page 1 is read three times.
        streamed.document().pages.dropCached();
        for (const std::size_t p : {last, std::size_t(0), last / 2})
            EXPECT_EQ(testing_support::pageTexts(streamed.document(), p), testing_support::pageTexts(whole, p));
    }
}

// Counts every page with one account a slice, then writes a voucher and lays the pages out again.
// Each page must either match what was counted or throw DataChanged with kPrintOutOfDate.
TEST(AccLedgerMultiSlices, NeverMixTheLinesTheyStartedWithWithLaterOnes)
{
    LongBook b;
    auto slices = std::make_shared<const ledgers::MultiLedgerSlices>(b.t.db(), testing_support::kYear,
                                                                     AccountSelection::all(), std::nullopt, 1);
    // The plain layout is used here, with no period and no page breaks between ledgers.
    report::Pagination streamed(ledger_reports::accLedgerMultiLayout(), slices, kPrinted);
    streamed.countFor(60000);
    const std::size_t pages = streamed.document().pages.size();
    // The page texts as first counted, kept to compare against after the write.
    std::vector<QStringList> counted;
    for (std::size_t p = 0; p < pages; ++p)
        counted.push_back(testing_support::pageTexts(streamed.document(), p));

    // A line written while the preview is open: a page laid out again comes
    // out as it was counted, from a slice still held, or is refused with the
    // reason, never with the later line beside the earlier ones.
    b.t.db().exec("INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted)"
                  " VALUES (900, '2026-07-02', 41, 1, 0, 1)");
    // The new voucher debits Cash and credits Sales with 777 on 2026-07-02, so Cash and Sales both
    // get a line they did not have before.
    const auto tranNo = b.t.db().lastInsertId();
    b.t.db().exec("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit, Credit) VALUES"
                  " (?, ?, 'written meanwhile', 777, NULL), (?, ?, NULL, NULL, 777)",
                  {tranNo, acc::Cash, tranNo, acc::Sales});
    // Without this, every page would come from its cached layout and no slice would be read again.
    streamed.document().pages.dropCached();
    std::size_t refused = 0;
    for (std::size_t p = pages; p-- > 0;) {   // the last pages first, so page 1's slice is read afresh
        SCOPED_TRACE(p);
        try {
            EXPECT_EQ(testing_support::pageTexts(streamed.document(), p), counted[p]);
        } catch (const platform::DataChanged& e) {
            EXPECT_STREQ(e.what(), ledgers::kPrintOutOfDate);
            ++refused;
        }
    }
    // At least one page must have been refused, because page 1's slice is read after the write.
    EXPECT_GT(refused, 0u);

    // A print started afterwards lists it.
    auto later = std::make_shared<const ledgers::MultiLedgerSlices>(b.t.db(), testing_support::kYear,
                                                                    AccountSelection::all(), std::nullopt, 1);
    // A new count over new slices sees the line written after the first one was made.
    report::Pagination again(ledger_reports::accLedgerMultiLayout(), later, kPrinted);
    again.countFor(60000);
    EXPECT_TRUE(testing_support::documentTexts(again.document()).contains("written meanwhile"));
}
