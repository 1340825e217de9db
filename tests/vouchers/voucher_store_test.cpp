// The voucher SQL on a delivered database: numbering, duplicates, browsing,
// open jobs, reading and writing a voucher and rollback. The time a save takes
// on a large book is book_bench's ("voucher save of 300 lines").
#include "vouchers/voucher_store.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "tests/support/commit_between_reads.h"
#include "tests/support/test_database.h"
#include "tests/vouchers/book.h"

using accounts::SubTranRow;
using platform::Money;
using testing_support::TestDatabase;
using namespace vouchers;

namespace {

// The kind and year most tests query: TranType 41 in FYID 1. Vouchers added with another first or
// second value act as the other kind or the other year, which every query must ignore.
constexpr KindYear kJournal{41, 1};

// A fresh test database with the chart and year from book::addChartAndYear. Members initialise in
// declaration order, so db is bound only once t exists.
struct Book {
    TestDatabase t;
    platform::Database& db = t.db();
    Book() { book::addChartAndYear(db); }
};

// A header with every field set, so each column read back after a save has a known value. The
// amount is 2500 cents, user is 1 and posted is true, and one stamp serves as both the added and
// the edited time.
VoucherHeader header(std::int64_t docNo)
{
    VoucherHeader h;
    h.docNo = docNo;
    h.date = QDate{2026, 12, 10};
    h.desc = "March rent";
    h.amount = Money::fromCents(2500);
    h.words = "twenty-five and 00/100 only.";
    h.user = 1;
    h.when = QDateTime{QDate{2026, 12, 10}, QTime{14, 30, 5}};
    h.posted = true;
    return h;
}

// Builds one grid line. An empty optional leaves debit or credit unset, which is how an empty cell
// is held. Serial defaults to 0, as for the added line in the update test.
SubTranRow line(std::int64_t code, std::optional<std::int64_t> debit, std::optional<std::int64_t> credit,
                const char* desc = "rent", std::int64_t serial = 0)
{
    SubTranRow r;
    r.serial = serial;
    r.accCode = code;
    r.accName = QStringLiteral("name");
    r.desc = QString::fromUtf8(desc);
    if (debit)
        r.debit = Money::fromCents(*debit);
    if (credit)
        r.credit = Money::fromCents(*credit);
    return r;
}

} // namespace

TEST(VoucherNumbering, ProposesTheHighestOfTheKindAndYearPlusOne)
{
    Book b;
    // With no voucher stored the highest number is empty rather than 0, and hasVouchers agrees.
    EXPECT_EQ(highestDocNo(b.db, kJournal), std::nullopt);
    EXPECT_FALSE(hasVouchers(b.db, kJournal));
    // Indexed by DocNo 1 to 5 so that single vouchers can be deleted later; index 0 stays unused.
    std::int64_t tranNo[6] = {};
    for (int n = 1; n <= 5; ++n)
        tranNo[n] = book::addVoucher(b.db, 41, 1, n);
    book::addVoucher(b.db, 41, 2, 90);   // another year
    book::addVoucher(b.db, 21, 1, 70);   // another kind
    EXPECT_TRUE(hasVouchers(b.db, kJournal));
    EXPECT_EQ(highestDocNo(b.db, kJournal), 5);

    // A gap is not reused; freeing the top is.
    b.db.exec("DELETE FROM Transactions WHERE TranNo = ?", {tranNo[3]});
    // Deleting DocNo 3 leaves the maximum at 5, so the free 3 is never proposed.
    EXPECT_EQ(highestDocNo(b.db, kJournal), 5);
    b.db.exec("DELETE FROM Transactions WHERE TranNo = ?", {tranNo[5]});
    // Once DocNo 5 is deleted the maximum falls to 4, so 5 can be given out again.
    EXPECT_EQ(highestDocNo(b.db, kJournal), 4);
}

TEST(VoucherNumbering, LooksTheHighestUpThroughTheUniqueIndex)
{
    // What keeps opening a form from growing with the book: MAX(DocNo) is read
    // from the end of the index on (TranType, FYID, DocNo), not from a scan.
    Book b;
    // Each EXPLAIN QUERY PLAN row carries its plan text in column 3, and the loop gathers them all
    // into one string for the checks and the failure message.
    platform::Statement plan{b.db,
                             "EXPLAIN QUERY PLAN SELECT MAX(DocNo) FROM Transactions WHERE TranType = ? AND FYID = ?"};
    plan.bindAll({41, 1});
    std::string details;
    while (plan.step())
        details += plan.column(3).toText() + "\n";
    // sqlite_autoindex_Transactions_1 is the index SQLite builds for the table's first UNIQUE or
    // PRIMARY KEY constraint. Because the index is covering, no table row is read.
    EXPECT_NE(details.find("COVERING INDEX sqlite_autoindex_Transactions_1"), std::string::npos) << details;
    // Any SCAN line would mean the query walks rows instead of seeking to the end of the index.
    EXPECT_EQ(details.find("SCAN"), std::string::npos) << details;
}

TEST(DocNoTaken, FindsOnlyAnotherVoucherOfTheKindAndYear)
{
    Book b;
    const auto seven = book::addVoucher(b.db, 41, 1, 7);
    book::addVoucher(b.db, 41, 2, 8);
    book::addVoucher(b.db, 21, 1, 9);
    // except is the TranNo of the voucher being edited, or 0 when adding. Only that row is left
    // out of the search.
    struct Case { std::int64_t docNo; std::int64_t except; bool taken; };
    // seven + 100 names no stored voucher, so DocNo 7 still counts as taken by the stored one.
    const Case cases[] = {
        {7, 0, true},        // adding
        {7, seven, false},   // the open voucher keeps its own number
        {7, seven + 100, true},
        {8, 0, false},       // another year
        {9, 0, false},       // another kind
        {10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.docNo << " except " << c.except);
        EXPECT_EQ(docNoTaken(b.db, kJournal, c.docNo, c.except), c.taken);
    }
}

// The unique key on kind, year and number refuses a duplicate even when docNoTaken is never asked,
// so two saves of the same number cannot both be stored.
TEST(DocNoTaken, IsBackedByTheDatabasesUniqueKey)
{
    Book b;
    book::addVoucher(b.db, 41, 1, 7);
    try {
        book::addVoucher(b.db, 41, 1, 7);
        FAIL() << "a second voucher 7 was stored";
    } catch (const platform::DbError& e) {
        // The failure must be a constraint error, not some other database error.
        EXPECT_TRUE(e.isConstraint());
    }
}

TEST(Browse, MovesByNumberAndStopsAtBothEnds)
{
    Book b;
    const auto v2 = book::addVoucher(b.db, 41, 1, 2);
    const auto v9 = book::addVoucher(b.db, 41, 1, 9);   // stored before 5: the order is the number's
    const auto v5 = book::addVoucher(b.db, 41, 1, 5);
    book::addVoucher(b.db, 41, 2, 4);
    book::addVoucher(b.db, 21, 1, 6);
    // from is a DocNo and to is the TranNo reached, or nullopt past an end.
    struct Case { Step step; std::int64_t from; std::optional<std::int64_t> to; };
    // First and Last ignore from, so 0 is passed. The case from 3 shows that Next finds the
    // smallest stored DocNo above the given one, here 5, even though 3 itself is not stored.
    const Case cases[] = {
        {Step::First, 0, v2},       {Step::Last, 0, v9},
        {Step::Previous, 9, v5},    {Step::Previous, 5, v2},   {Step::Previous, 2, std::nullopt},
        {Step::Next, 2, v5},        {Step::Next, 5, v9},       {Step::Next, 9, std::nullopt},
        {Step::Next, 3, v5},        // from a number that has gone since
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.step) << " from " << c.from);
        EXPECT_EQ(browse(b.db, kJournal, c.step, c.from), c.to);
    }
    // A kind with no vouchers gives nullopt even for First. The from argument may be left out.
    EXPECT_EQ(browse(b.db, {37, 1}, Step::First), std::nullopt);
}

TEST(OpenJobs, ListsTheJobsNotCompletedByNumber)
{
    Book b;
    const auto roof = book::addJob(b.db, 15, "Roof");
    book::addJob(b.db, 13, "Done", true);
    const auto fit = book::addJob(b.db, 12, "Fit-out");
    // Ordered by job number, not by insertion: job 12 comes before 15 though it was added later,
    // and job 13, marked completed, is left out.
    const auto jobs = openJobs(b.db);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].jobId, fit);
    // The text is the job number followed by its description in parentheses.
    EXPECT_EQ(jobs[0].text, "12 (Fit-out)");
    EXPECT_EQ(jobs[1].jobId, roof);

    // A bare TestDatabase with no chart or year added still answers with an empty list rather than
    // failing.
    TestDatabase none;   // the job register may be empty
    EXPECT_TRUE(openJobs(none.db()).empty());
}

TEST(InsertVoucher, WritesTheHeaderAndItsLinesInEntryOrder)
{
    Book b;
    const auto job = book::addJob(b.db, 12, "Fit-out");
    VoucherHeader h = header(4);
    h.jobId = job;
    std::int64_t tranNo = 0;
    {
        // The voucher is written inside a transaction the caller owns and commits. insertVoucher
        // returns the new TranNo.
        platform::Transaction tx{b.db};
        tranNo = insertVoucher(tx, kJournal, h,
                               {line(book::kRent, 2500, std::nullopt), line(book::kCash, std::nullopt, 2000, "cash"),
                                line(book::kBank, std::nullopt, 500, "bank")});
        tx.commit();
    }
    platform::Statement head{b.db,
                             "SELECT DocNo, TranDate, \"Desc\", TranType, TrAmount, WordsAmt, JobID, FYID, UserAdded,"
                             " TimeAdded, UserEdited, TimeEdited, Cancel, Posted FROM Transactions WHERE TranNo = ?"};
    head.bindAll({tranNo});
    ASSERT_TRUE(head.step());
    EXPECT_EQ(head.columnInt64(0), 4);
    // The date is stored as yyyy-MM-dd text.
    EXPECT_EQ(head.column(1).toText(), "2026-12-10");
    EXPECT_EQ(head.column(2).toText(), "March rent");
    EXPECT_EQ(head.columnInt64(3), 41);
    EXPECT_EQ(head.columnInt64(4), 2500);
    EXPECT_EQ(head.column(5).toText(), "twenty-five and 00/100 only.");
    EXPECT_EQ(head.columnInt64(6), job);
    EXPECT_EQ(head.columnInt64(7), 1);
    EXPECT_EQ(head.columnInt64(8), 1);
    // On an insert, h.when fills both TimeAdded and TimeEdited, with a space between date and
    // time, and h.user fills both UserAdded and UserEdited.
    EXPECT_EQ(head.column(9).toText(), "2026-12-10 14:30:05");
    EXPECT_EQ(head.columnInt64(10), 1);
    EXPECT_EQ(head.column(11).toText(), "2026-12-10 14:30:05");
    // Cancel reads 0 and Posted reads 1, as header() leaves them.
    EXPECT_EQ(head.columnInt64(12), 0);
    EXPECT_EQ(head.columnInt64(13), 1);

    // The lines come back in serial order, and the serials rise in the order the lines were
    // passed.
    const auto v = loadVoucher(b.db, kJournal, tranNo);
    ASSERT_TRUE(v.has_value());
    ASSERT_EQ(v->lines.size(), 3u);
    EXPECT_EQ(v->lines[0].accCode, book::kRent);
    EXPECT_EQ(v->lines[0].debit, Money::fromCents(2500));
    EXPECT_EQ(v->lines[0].credit, std::nullopt);   // an empty cell stays empty, not 0.00
    EXPECT_EQ(v->lines[1].desc, QStringLiteral("cash"));
    EXPECT_EQ(v->lines[2].credit, Money::fromCents(500));
    EXPECT_LT(v->lines[0].serial, v->lines[1].serial);
    EXPECT_LT(v->lines[1].serial, v->lines[2].serial);
    EXPECT_EQ(v->jobId, job);
    EXPECT_TRUE(v->posted);
    EXPECT_FALSE(v->cancelled);
    EXPECT_EQ(v->date, QDate(2026, 12, 10));
}

TEST(LoadVoucher, ReadsItsHeaderAndLinesAsOneStateWhateverIsCommittedMeanwhile)
{
    Book b;
    const auto tranNo = book::addVoucher(b.db, 41, 1, 1);
    book::addLine(b.db, tranNo, book::kRent, 2500, -1, "rent");
    book::addLine(b.db, tranNo, book::kCash, -1, 2500, "cash");
    // Another window's save of the voucher, header and lines in one commit.
    const std::string saved = "UPDATE Transactions SET \"Desc\" = 'April rent' WHERE TranNo = " + std::to_string(tranNo)
                              + "; UPDATE SubTransactions SET Debit = 3000, \"Desc\" = 'April' WHERE Debit = 2500;"
                                " UPDATE SubTransactions SET Credit = 3000 WHERE Credit = 2500;";
    // Flattens the header description and each line's description, debit and credit into one
    // string, with -1 for an empty cell, so a single comparison covers the whole voucher.
    const auto shown = [](const StoredVoucher& v) {
        std::string text = v.desc;
        for (const auto& l : v.lines)
            text += " | " + l.desc.toStdString() + " " + std::to_string(l.debit ? l.debit->cents() : -1) + " "
                    + std::to_string(l.credit ? l.credit->cents() : -1);
        return text;
    };
    const std::string before = shown(*loadVoucher(b.db, kJournal, tranNo));
    // A second connection to the same file, so its commit reaches b.db as another program's write
    // would.
    platform::Database other = platform::Database::open(b.t.path().toStdString());
    std::string during;
    {
        testing_support::CommitBetweenReads commit(b.db, other, saved);
        during = shown(*loadVoucher(b.db, kJournal, tranNo));
        EXPECT_GE(commit.reads(), 2);
        EXPECT_EQ(commit.failure(), "");
        EXPECT_FALSE(commit.landedBetweenReads());
        commit.finish();
    }
    // The voucher read while the other commit went through matches the one read before it: header
    // and lines come from one consistent state, never a new header with old lines.
    EXPECT_EQ(during, before);
    // Once the helper has finished, a fresh load sees the whole commit.
    EXPECT_EQ(shown(*loadVoucher(b.db, kJournal, tranNo)), "April rent | April 3000 -1 | cash -1 3000");
}

TEST(InsertVoucher, LeavesNoHeaderWithoutItsLinesWhenALineFails)
{
    Book b;
    {
        platform::Transaction tx{b.db};
        // The second line's account 99999999 makes its insert throw a DbError after the header and
        // the first line were already written.
        EXPECT_THROW(insertVoucher(tx, kJournal, header(1),
                                   {line(book::kRent, 2500, std::nullopt), line(99999999, std::nullopt, 2500)}),
                     platform::DbError);
    }
    // The block was left without a commit, so the header and the first line were rolled back too.
    EXPECT_EQ(book::count(b.db, "Transactions", "TranType = 41"), 0);
    EXPECT_EQ(book::count(b.db, "SubTransactions"), 0);
    // No transaction is left open on the connection.
    EXPECT_FALSE(b.db.inTransaction());
}

TEST(LoadVoucher, FindsOnlyAVoucherOfTheKindAndYear)
{
    Book b;
    const auto mine = book::addVoucher(b.db, 41, 1, 1);
    const auto otherYear = book::addVoucher(b.db, 41, 2, 1);
    const auto otherKind = book::addVoucher(b.db, 21, 1, 1);
    EXPECT_TRUE(loadVoucher(b.db, kJournal, mine).has_value());
    EXPECT_FALSE(loadVoucher(b.db, kJournal, otherYear).has_value());
    EXPECT_FALSE(loadVoucher(b.db, kJournal, otherKind).has_value());
    // TranNo 0, which the form holds while adding, finds nothing.
    EXPECT_FALSE(loadVoucher(b.db, kJournal, 0).has_value());
    EXPECT_TRUE(voucherExists(b.db, kJournal, mine));
    EXPECT_FALSE(voucherExists(b.db, kJournal, otherYear));
    EXPECT_FALSE(voucherExists(b.db, kJournal, otherKind));
}

TEST(UpdateVoucher, KeepsStoredLinesInPlaceAddsNewOnesAndDropsRemovedOnes)
{
    Book b;
    const auto tranNo = book::addVoucher(b.db, 41, 1, 3, 1);
    book::addLine(b.db, tranNo, book::kRent, 1000, -1, "first");
    book::addLine(b.db, tranNo, book::kCash, -1, 600, "second");
    book::addLine(b.db, tranNo, book::kBank, -1, 400, "third");
    auto stored = loadVoucher(b.db, kJournal, tranNo)->lines;

    VoucherHeader h = header(3);
    h.posted = false;
    h.cancelled = true;
    h.user = 1;
    // The lines arrive out of serial order: the stored third line, then the stored first line,
    // then a new line with serial 0. The stored second line is absent, so it must be deleted.
    std::vector<SubTranRow> lines = {stored[2], stored[0], line(book::kCash, std::nullopt, 100, "new")};
    lines[0].credit = Money::fromCents(900);   // the third line changed; the second removed
    {
        platform::Transaction tx{b.db};
        // true means the voucher was found and rewritten.
        ASSERT_TRUE(updateVoucher(tx, kJournal, tranNo, h, lines));
        tx.commit();
    }
    const auto v = loadVoucher(b.db, kJournal, tranNo);
    ASSERT_EQ(v->lines.size(), 3u);
    // The first stored line, though passed second, still loads first. An update keeps the existing
    // serials instead of renumbering by entry order.
    EXPECT_EQ(v->lines[0].serial, stored[0].serial);   // Serial order: the first line stays first
    EXPECT_EQ(v->lines[0].desc, QStringLiteral("first"));
    EXPECT_EQ(v->lines[1].serial, stored[2].serial);
    EXPECT_EQ(v->lines[1].credit, Money::fromCents(900));
    EXPECT_EQ(v->lines[2].desc, QStringLiteral("new"));
    // The added line gets a serial above every kept one.
    EXPECT_GT(v->lines[2].serial, stored[2].serial);
    EXPECT_TRUE(v->cancelled);
    EXPECT_FALSE(v->posted);
    // TimeAdded keeps its stored stamp, while TimeEdited takes the header's when, so an update
    // rewrites only the edit stamp.
    EXPECT_EQ(b.db.scalar("SELECT TimeAdded FROM Transactions WHERE TranNo = ?", {tranNo}).toText(),
              "2026-12-01 10:00:00");
    EXPECT_EQ(b.db.scalar("SELECT TimeEdited FROM Transactions WHERE TranNo = ?", {tranNo}).toText(),
              "2026-12-10 14:30:05");
}

TEST(UpdateVoucher, WritesNothingForAVoucherThatIsGone)
{
    Book b;
    const auto other = book::addVoucher(b.db, 41, 1, 1);
    book::addLine(b.db, other, book::kRent, 100, -1);
    const auto gone = book::addVoucher(b.db, 41, 1, 2);
    b.db.exec("DELETE FROM Transactions WHERE TranNo = ?", {gone});
    // A line that still names a serial of another voucher must not be taken over either.
    const auto otherLines = loadVoucher(b.db, kJournal, other)->lines;
    {
        platform::Transaction tx{b.db};
        // The lines carry the other voucher's serials. updateVoucher must not move those rows
        // under the deleted TranNo; it returns false and writes nothing.
        EXPECT_FALSE(updateVoucher(tx, kJournal, gone, header(2), otherLines));
        // Committing after the false result shows that nothing had been written to commit.
        tx.commit();
    }
    EXPECT_EQ(book::count(b.db, "Transactions", "TranType = 41"), 1);
    EXPECT_EQ(book::count(b.db, "SubTransactions"), 1);
    // The other voucher's only line still has its serial, so it was neither moved nor rewritten.
    EXPECT_EQ(loadVoucher(b.db, kJournal, other)->lines[0].serial, otherLines[0].serial);
}

TEST(DeleteVoucher, RemovesTheHeaderWithItsLines)
{
    Book b;
    const auto tranNo = book::addVoucher(b.db, 41, 1, 1);
    book::addLine(b.db, tranNo, book::kRent, 100, -1);
    const auto kept = book::addVoucher(b.db, 41, 1, 2);
    book::addLine(b.db, kept, book::kRent, 100, -1);
    {
        platform::Transaction tx{b.db};
        EXPECT_TRUE(deleteVoucher(tx, kJournal, tranNo));
        EXPECT_FALSE(deleteVoucher(tx, {21, 1}, kept));   // not of that kind
        tx.commit();
    }
    // The deleted voucher's lines went with its header. The voucher refused because its kind did
    // not match keeps its line.
    EXPECT_EQ(book::count(b.db, "SubTransactions", "TranNo = " + std::to_string(tranNo)), 0);
    EXPECT_EQ(book::count(b.db, "SubTransactions", "TranNo = " + std::to_string(kept)), 1);
}
