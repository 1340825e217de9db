// Tests for the two voucher layouts on the laid-out pages: captions, the
// yes/no texts, line descriptions in Voucher1 only, totals and words, one
// voucher a page, lines kept whole across pages.
#include "reports/vouchers/voucher_layouts.h"

#include <string>
#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "platform/report/page_model.h"
#include "platform/report/report_feed.h"
#include "platform/text/formats.h"
#include "platform/text/money.h"
#include "reports/vouchers/voucher_query.h"
#include "tests/support/cpu_clock.h"
#include "tests/support/page_rows.h"
#include "tests/support/test_database.h"
#include "tests/vouchers/book.h"

using reports::VoucherLayout;
using report::Document;
using report::TextRun;

namespace {

// The transaction type of every voucher here, and the batch query's filter in the batch test.
constexpr int kSale = 31;
// The printing date, whose text 10-12-2026 must never appear on a voucher.
const QDate kPrinted{2026, 12, 10};

// `db` binds to the database of `t`, which is declared first and so is built before it; the
// constructor then adds the chart and the year.
struct Book {
    testing_support::TestDatabase t;
    platform::Database& db = t.db();
    Book() { book::addChartAndYear(db); }

    // A sale voucher with a debit of `cents` to rent and the credit to cash.
    std::int64_t voucher(std::int64_t docNo, std::int64_t cents = 250000, int posted = 0, int cancelled = 0)
    {
        // After the voucher is added, the next statement sets its cancelled flag and a fixed words
        // text. The print shows that text after the currency word given to openVoucherPrint, as
        // "Rupees two thousand…".
        const auto tranNo = book::addVoucher(db, kSale, 1, docNo, posted);
        db.exec("UPDATE Transactions SET Cancel = ?, WordsAmt = 'two thousand five hundred and 00/100 only.'"
                " WHERE TranNo = ?",
                {cancelled, tranNo});
        // Rent takes `cents` as its debit and Cash the same as its credit, each with -1 on the
        // side it does not use; the tests print these two descriptions and names.
        book::addLine(db, tranNo, book::kRent, cents, -1, "rent for December");
        book::addLine(db, tranNo, book::kCash, -1, cents, "paid in cash");
        return tranNo;
    }
};

// The feed keeps its data at the end, which lets several tests lay the same Hierarchy out under
// both layouts one after the other.
Document print(platform::Hierarchy& data, VoucherLayout which)
{
    report::ReportFeed feed(reports::voucherLayout(which), data, report::AtEnd::KeepData);
    // The fields are business, address, phone, currency, title and user. The currency shows up in
    // the captions "Debit (Rs)" and "Credit (Rs)".
    reports::initialiseVoucher(feed, {"Tamsel Traders", "1 Main Street", "555-0100", "Rs", "SALE VOUCHER", "Ali"});
    return feed.layOut(kPrinted);
}

// Only the text runs, in the page's own order; line and box items are skipped.
QStringList textsOf(const report::Page& page)
{
    QStringList out;
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<TextRun>(&item))
            out << t->text;
    return out;
}

// Returns the first run whose text is exactly `text`, or nullptr when there is none.
const TextRun* runOf(const report::Page& page, const QString& text)
{
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<TextRun>(&item); t && t->text == text)
            return t;
    return nullptr;
}

} // namespace

TEST(VoucherLayouts, FillCaptionsFromTheInitialisation)
{
    Book b;
    // The voucher is read once and printed under both layouts.
    auto data = reports::openVoucherPrint(b.db, "Rupees", b.voucher(7));
    for (const auto which : {VoucherLayout::Voucher1, VoucherLayout::Voucher2}) {
        const Document doc = print(data, which);
        EXPECT_EQ(doc.caption, "Voucher");
        ASSERT_EQ(doc.pages.size(), 1u);
        const QStringList texts = textsOf(doc.pages[0]);
        for (const char* shown : {"Tamsel Traders", "1 Main Street", "555-0100", "SALE VOUCHER", "Debit (Rs)",
                                  "Credit (Rs)", "Serial No :", "7", "Date :", "01-12-2026", "voucher 7",
                                  "Totals", "Rupees two thousand five hundred and 00/100 only.", "Prepared By",
                                  "Checked By", "Approved By", "Ali"})
            EXPECT_TRUE(texts.contains(shown)) << shown;
        EXPECT_TRUE(texts.join(' ').contains("Amount in Words :"));
        // No page number, no date of printing: a voucher is a document of its own.
        EXPECT_FALSE(texts.join(' ').contains("Page"));
        // Neither the printing date nor a page number appears, checked against the date set in
        // kPrinted.
        EXPECT_FALSE(texts.contains("10-12-2026"));
    }
}

TEST(VoucherLayouts, PrintLineDescriptionsOnlyInVoucher1WithATallerRow)
{
    Book b;
    auto data = reports::openVoucherPrint(b.db, "Rupees", b.voucher(1));
    const Document one = print(data, VoucherLayout::Voucher1);
    const Document two = print(data, VoucherLayout::Voucher2);
    const QStringList texts1 = textsOf(one.pages[0]);
    const QStringList texts2 = textsOf(two.pages[0]);
    EXPECT_TRUE(texts1.contains("rent for December"));
    EXPECT_TRUE(texts1.contains("paid in cash"));
    EXPECT_FALSE(texts2.contains("rent for December"));
    EXPECT_FALSE(texts2.contains("paid in cash"));

    // The gap from the rent line's top to the cash line's top is one line's height. Voucher1's is
    // 135 more than Voucher2's, which allows for its description.
    const auto rowHeight = [](const report::Page& page) {
        return runOf(page, "Cash in Hand")->rect.top - runOf(page, "Office Rent")->rect.top;
    };
    EXPECT_EQ(rowHeight(one.pages[0]), 570);
    EXPECT_EQ(rowHeight(two.pages[0]), 435);
}

TEST(VoucherLayouts, PrintDebitsFirstWithTotalsInTheAmountFormat)
{
    Book b;
    // 123456789 cents prints as 1,234,567.89, with thousands separators and right aligned.
    const auto tranNo = b.voucher(1, 123456789);
    // A bank line with a zero debit and -1 credit must be left out whole, both its account name
    // and its description.
    book::addLine(b.db, tranNo, book::kBank, 0, -1, "nothing to print");
    auto data = reports::openVoucherPrint(b.db, "Rupees", tranNo);
    const report::Page page = print(data, VoucherLayout::Voucher1).pages.at(0);

    const TextRun* debit = runOf(page, "1,234,567.89");
    ASSERT_TRUE(debit);
    EXPECT_EQ(debit->align, report::Align::Right);
    EXPECT_EQ(textsOf(page).count("1,234,567.89"), 4);   // the two lines and the two totals
    EXPECT_LT(runOf(page, "Office Rent")->rect.top, runOf(page, "Cash in Hand")->rect.top);
    EXPECT_FALSE(textsOf(page).contains("Bank Account"));
    EXPECT_FALSE(textsOf(page).contains("nothing to print"));
}

TEST(VoucherLayouts, ShowPostedAndCancelledOnlyWhenSet)
{
    // All four combinations of the posted and cancelled flags are tried, each under both layouts.
    struct Case { int posted, cancelled; bool showsPosted, showsCancelled; };
    const Case cases[] = {
        {1, 1, true, true},
        {1, 0, true, false},
        {0, 1, false, true},
        {0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "posted " << c.posted << ", cancelled " << c.cancelled);
        // A fresh book for each case, since every case adds its voucher with document number 1.
        Book b;
        auto data = reports::openVoucherPrint(b.db, "Rupees", b.voucher(1, 100, c.posted, c.cancelled));
        for (const auto which : {VoucherLayout::Voucher1, VoucherLayout::Voucher2}) {
            const QStringList texts = textsOf(print(data, which).pages.at(0));
            EXPECT_EQ(texts.contains("POSTED"), c.showsPosted);
            EXPECT_EQ(texts.contains("CANCELLED"), c.showsCancelled);
        }
    }
}

// Neither line has an amount: one is 0 and 0, the other -1 and -1. So the only texts printed are
// those of the header and footer.
TEST(VoucherLayouts, PrintAVoucherWithoutAmountsAsHeaderAndFooterOnly)
{
    Book b;
    const auto tranNo = book::addVoucher(b.db, kSale, 1, 1);
    book::addLine(b.db, tranNo, book::kRent, 0, 0);
    book::addLine(b.db, tranNo, book::kCash, -1, -1);
    auto data = reports::openVoucherPrint(b.db, "Rupees", tranNo);
    const Document doc = print(data, VoucherLayout::Voucher2);
    ASSERT_EQ(doc.pages.size(), 1u);
    const QStringList texts = textsOf(doc.pages[0]);
    EXPECT_TRUE(texts.contains("SALE VOUCHER"));
    EXPECT_TRUE(texts.contains("Approved By"));
    EXPECT_FALSE(texts.contains("Office Rent"));
    EXPECT_FALSE(texts.contains("Cash in Hand"));
}

// Twenty vouchers numbered 1 to 20, of 1000 × docNo each, are read as one batch by type and year.
// They must give twenty pages, in order, within one second of processor time.
TEST(VoucherLayouts, PrintEachVoucherOfABatchOnItsOwnPageQuickly)
{
    Book b;
    for (int docNo = 1; docNo <= 20; ++docNo)
        b.voucher(docNo, 1000 * docNo);
    auto data = reports::openVoucherBatch(b.db, "Rupees", {.tranType = kSale, .fyId = 1});
    const testing_support::CpuClock clock;
    const Document doc = print(data, VoucherLayout::Voucher1);
    EXPECT_LT(clock.elapsedMs(), 1000);
    // Page i must hold "voucher i + 1" and its title just once, so no voucher runs onto another's
    // page.
    ASSERT_EQ(doc.pages.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        const QStringList texts = textsOf(doc.pages[i]);
        EXPECT_TRUE(texts.contains(QStringLiteral("voucher %1").arg(i + 1))) << i;
        EXPECT_EQ(texts.count("SALE VOUCHER"), 1) << i;
    }
}

TEST(VoucherLayouts, KeepEachLineWholeOnItsPageAndTheTotalsWithTheLastLine)
{
    // A journal of 300 lines, every other one to an account whose name takes
    // two lines, each with a description of two lines: about 24 lines fill
    // a page, and a page end falls inside a line unless lines move whole.
    Book b;
    // Adds a second account under main type 601 and sub type 60101, whose long name takes two
    // lines on the print.
    b.db.exec("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (60101002, ?, 601, 60101)",
              {"Rent of the regional branch offices, the warehouse by the river and the showroom on the main road"});
    const auto tranNo = book::addVoucher(b.db, kSale, 1, 1);
    // One transaction around the 300 inserts, so they are written once and not one by one.
    b.db.execScript("BEGIN");
    for (int i = 1; i <= 300; ++i)
        book::addLine(b.db, tranNo, i % 2 ? 60101002 : book::kRent, i <= 150 ? 100000 + i : -1,
                      i <= 150 ? -1 : 200000 + i,
                      "line " + std::to_string(i) + " paid for the stationery, printing and postage of the regional"
                      " office, end " + std::to_string(i) + ".");
    b.db.execScript("COMMIT");
    auto data = reports::openVoucherPrint(b.db, "Rupees", tranNo);
    const Document doc = print(data, VoucherLayout::Voucher1);
    ASSERT_GT(doc.pages.size(), 10u);
    const auto placed = testing_support::placedTexts(doc);
    for (int i = 1; i <= 300; ++i) {
        SCOPED_TRACE(i);
        const auto amount = i <= 150 ? 100000 + i : 200000 + i;
        const auto pages = testing_support::pagesWith(placed, platform::formatMoneyQ(platform::Money::fromCents(amount),
                                                                                      "#,##0.00;(#,##0.00)"));
        // Each amount must be on exactly one page, so no line is printed twice or lost.
        ASSERT_EQ(pages.size(), 1u);
        // Its amount stands above its name's second line and its description's two lines.
        EXPECT_EQ(testing_support::pagesWith(placed, QStringLiteral("line %1 ").arg(i)), pages);
        EXPECT_EQ(testing_support::pagesWith(placed, QStringLiteral("end %1.").arg(i)), pages);
    }
    // The totals follow the last line (the smallest credit) on its page.
    EXPECT_EQ(testing_support::pagesWith(placed, u"Totals"), testing_support::pagesWith(placed, u"2,001.51"));
    // The totals must be on the last page.
    EXPECT_EQ(testing_support::pagesWith(placed, u"Totals").front(), doc.pages.size() - 1);
}
