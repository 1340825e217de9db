// The day book's lazy rows against a full read of the same period: the rows
// at the start, middle and end, the totals, how few days are read, and a
// voucher written after the list was opened.
#include "ledgers/day_book_model.h"

#include <vector>

#include <gtest/gtest.h>

#include "ledgers/day_book_store.h"
#include "platform/data/database.h"
#include "platform/text/formats.h"
#include "tests/ledgers/hand_book.h"
#include "tests/support/test_database.h"

using platform::Money;
using testing_support::HandBook;

namespace {

// Parses ISO text such as "2027-01-30" into a QDate; text that is not ISO gives an invalid date.
QDate day(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Many days of several vouchers each, on top of the hand-made book.
void addBusyDays(platform::Database& db, int days)
{
    // All 3 × days vouchers go in under one transaction, committed only after the last line is
    // written.
    platform::Transaction tx(db);
    // Prepared once and reset before each voucher; only DocNo, the date and Posted change between
    // runs.
    platform::Statement header(db, "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted)"
                                   " VALUES (?, ?, 41, 1, 0, ?)");
    platform::Statement line(db, "INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit, Credit)"
                                 " VALUES (?, ?, ?, ?, ?)");
    // DocNo is incremented before it is bound, so the first busy voucher is 101 and the numbers
    // run on across days.
    int docNo = 100;
    for (int d = 0; d < days; ++d) {
        // Day d counts from 2027-01-01: d = 0 is 2027-01-01 and d = 59 is 2027-03-01 (31 days of
        // January, 28 of February), all inside the period the tests open.
        const std::string date = platform::isoDate(QDate(2027, 1, 1).addDays(d));
        for (int v = 0; v < 3; ++v) {
            header.reset();
            // Posted is v % 2, so each day has a posted voucher between two unposted ones; the day
            // book lists both kinds.
            header.bindAll({++docNo, date, v % 2}).run();
            const auto tranNo = db.lastInsertId();
            // Every voucher gets its own amount, never zero, so every line is listed: day 0 gives
            // 100, 101 and 102 cents, day 59 gives 6000, 6001 and 6002.
            const std::int64_t cents = 100 * (d + 1) + v;
            line.reset();
            // A debit line, then a credit line of the same cents with null on the unused side, so
            // each voucher balances and adds two rows.
            line.bindAll({tranNo, testing_support::acc::Cash, "in " + std::to_string(docNo), cents, nullptr}).run();
            line.reset();
            line.bindAll({tranNo, testing_support::acc::Sales, "out " + std::to_string(docNo), nullptr, cents}).run();
        }
    }
    tx.commit();
}

// The reference for the model: every line readDayBook passes to the callback, in the order it
// passes them.
std::vector<ledgers::DayBookLine> fullRead(platform::Database& db, const QDate& from, const QDate& to)
{
    std::vector<ledgers::DayBookLine> lines;
    ledgers::readDayBook(db, testing_support::kYear, from, to, [&](const ledgers::DayBookLine& l) { lines.push_back(l); });
    return lines;
}

// Only these six fields are compared; accCode and the long reference are not checked here.
void expectSameLine(const ledgers::DayBookLine& got, const ledgers::DayBookLine& want)
{
    EXPECT_EQ(got.serial, want.serial);
    EXPECT_EQ(got.tranNo, want.tranNo);
    EXPECT_EQ(got.tranDate, want.tranDate);
    EXPECT_EQ(got.tranRefShort, want.tranRefShort);
    EXPECT_EQ(got.debit, want.debit);
    EXPECT_EQ(got.credit, want.credit);
}

} // namespace

TEST(DayBookModel, ShowsTheRowsAndTotalsOfAFullReadReadingOnlyTheDaysAskedFor)
{
    testing_support::TestDatabase t;
    HandBook book{t.db()};
    // 60 busy days add 180 vouchers and 360 lines on top of the hand-made book, which is why more
    // than 300 lines are expected.
    addBusyDays(t.db(), 60);
    const QDate from = day("2026-06-30"), to = day("2027-06-30");
    const auto want = fullRead(t.db(), from, to);
    ASSERT_GT(want.size(), 300u);

    ledgers::DayBookModel model;
    // open returns the row count and the totals while dayReads() is still 0 (checked below), so
    // neither comes from reading a day's lines.
    const ledgers::DayBookTotals totals = model.open(t.db(), testing_support::kYear, from, to);
    ASSERT_EQ(model.rowCount(), static_cast<int>(want.size()));
    Money debits, credits;
    // The expected totals sum each full-read line's debit and credit through ledgers::counted.
    for (const auto& l : want) {
        debits += ledgers::counted(l.debit);
        credits += ledgers::counted(l.credit);
    }
    EXPECT_EQ(totals, (ledgers::DayBookTotals{debits, credits}));
    EXPECT_EQ(model.dayReads(), 0);

    const int last = model.rowCount() - 1;
    // Row 0 comes twice: with at most four day reads allowed for the start, middle and end, the
    // revisit must cost no extra read.
    for (const int row : {0, 1, last / 2, last / 2 + 1, last - 1, last, 0}) {
        SCOPED_TRACE(row);
        expectSameLine(model.line(row), want[static_cast<std::size_t>(row)]);
    }
    // The start, the middle and the end are three days, read once each (the
    // middle row's neighbour may lie on the next day).
    EXPECT_LE(model.dayReads(), 4);

    // The cells, as the grid shows them.
    const auto& w = want.back();
    // The TranNo column shows the short reference text, not the number.
    EXPECT_EQ(model.data(model.index(last, ledgers::DayBookModel::TranNo), Qt::DisplayRole).toString(),
              QString::fromStdString(w.tranRefShort));
    // The Date column shows the ISO date as dd-MM-yy: "2027-06-30" becomes "30-06-27".
    EXPECT_EQ(model.data(model.index(last, ledgers::DayBookModel::Date), Qt::DisplayRole).toString(),
              platform::formatDate(*platform::parseIsoDate(w.tranDate), "dd-MM-yy"));
    EXPECT_EQ(model.data(model.index(last, ledgers::DayBookModel::Credit), Qt::DisplayRole).toString(),
              ledgers::lineAmountText(w.credit));
    // A row past the end throws instead of giving an empty line.
    EXPECT_THROW(model.line(last + 1), std::out_of_range);
}

TEST(DayBookModel, KeepsOnlyAFewDaysWhileScrollingThroughAYear)
{
    testing_support::TestDatabase t;
    HandBook book{t.db()};
    addBusyDays(t.db(), 40);
    ledgers::DayBookModel model;
    model.open(t.db(), testing_support::kYear, day("2026-06-30"), day("2027-06-30"));
    // Walks every row once, top to bottom.
    for (int row = 0; row < model.rowCount(); ++row)
        model.line(row);
    // dayBookDays lists the period's days that have listed lines; one read each means no day was
    // read twice on the way down.
    const auto days = ledgers::dayBookDays(t.db(), testing_support::kYear, day("2026-06-30"), day("2027-06-30"));
    // Each day read once going down; going back up to the start reads it again.
    EXPECT_EQ(model.dayReads(), static_cast<std::int64_t>(days.size()));
    // After the walk the first day is no longer held, so going back to row 0 costs exactly one
    // more read.
    model.line(0);
    EXPECT_EQ(model.dayReads(), static_cast<std::int64_t>(days.size()) + 1);
}

TEST(DayBookModel, ShowsAVoucherWrittenAfterwardsAtTheNextOpen)
{
    testing_support::TestDatabase t;
    HandBook book{t.db()};
    const QDate from = day("2026-06-30"), to = day("2027-06-30");
    ledgers::DayBookModel model;
    const auto before = model.open(t.db(), testing_support::kYear, from, to);
    const int rows = model.rowCount();
    // The second line cannot use last_insert_rowid(), which by then is the first line's row, so it
    // finds the voucher by MAX(TranNo); the voucher is unposted and still listed.
    t.db().execScript(
        "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted) VALUES (90, '2026-07-05', 27, 1, 0, 0);"
        "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (last_insert_rowid(), 75101001, 1234, NULL);"
        "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 20101001, NULL, 1234 FROM Transactions;");
    // A second open on the same model recounts from the database; it keeps nothing from the first
    // open.
    const auto after = model.open(t.db(), testing_support::kYear, from, to);
    EXPECT_EQ(model.rowCount(), rows + 2);
    EXPECT_EQ(after.debits, before.debits + Money::fromCents(1234));
    EXPECT_EQ(after.credits, before.credits + Money::fromCents(1234));
    const auto want = fullRead(t.db(), from, to);
    ASSERT_EQ(want.size(), static_cast<std::size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        expectSameLine(model.line(row), want[static_cast<std::size_t>(row)]);
    }
}

TEST(DayBookModel, ReadsNoDayOnceTheBookHasChangedAndTellsItOnce)
{
    // Runs once with the change written on the model's own connection and once on a second
    // connection to the same file.
    for (const bool thisConnection : {true, false}) {
        SCOPED_TRACE(thisConnection ? "written here" : "written by another program");
        testing_support::TestDatabase t;
        HandBook book{t.db()};
        addBusyDays(t.db(), 30);
        // Opened on the test database's file, so its writes reach the book the model reads.
        platform::Database other = platform::Database::open(t.path().toStdString());
        const QDate from = day("2026-06-30"), to = day("2027-06-30");
        ledgers::DayBookModel model;
        int told = 0;
        // Counts bookChanged signals; the test expects exactly one despite several failed reads,
        // checks and a reopen.
        QObject::connect(&model, &ledgers::DayBookModel::bookChanged, [&told] { ++told; });
        model.open(t.db(), testing_support::kYear, from, to);
        const auto before = fullRead(t.db(), from, to);
        const int last = model.rowCount() - 1;
        // Loads the first day before anything changes.
        expectSameLine(model.line(0), before.front());
        // A read on the other connection is not a change, so checkBook must still report none.
        other.scalar("SELECT COUNT(*) FROM SubTransactions");   // a read changes nothing
        EXPECT_FALSE(model.checkBook());

        // Two more lines on the last day, not read yet.
        (thisConnection ? t.db() : other).execScript(
            "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted)"
            " VALUES (9000, '2027-01-30', 27, 1, 0, 1);"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (last_insert_rowid(), 75101001, 77700, NULL);"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 20101001, NULL, 77700"
            " FROM Transactions;");
        // A day not loaded before the change is not read from the changed book; the read throws
        // DataChanged.
        EXPECT_THROW(model.line(last), platform::DataChanged);
        // Through data() the same failure gives an empty cell rather than an exception, so the
        // grid can still draw.
        EXPECT_EQ(model.data(model.index(last, ledgers::DayBookModel::TranNo), Qt::DisplayRole).toString(), QString());
        // The day read before still shows, as the rest of the list does, the book as it was.
        expectSameLine(model.line(0), before.front());
        // The change is now known, and the signal has been sent only once.
        EXPECT_TRUE(model.checkBook());
        EXPECT_EQ(told, 1);

        // openAgain opens the same book, year and period again, returns new totals and clears the
        // changed state.
        const auto totals = model.openAgain();
        EXPECT_FALSE(model.checkBook());
        const auto after = fullRead(t.db(), from, to);
        // The new voucher's two lines appear in the reopened list.
        ASSERT_EQ(static_cast<std::size_t>(model.rowCount()), before.size() + 2);
        Money debits;
        for (int row = 0; row < model.rowCount(); ++row) {
            SCOPED_TRACE(row);
            expectSameLine(model.line(row), after[static_cast<std::size_t>(row)]);
            debits += ledgers::counted(after[static_cast<std::size_t>(row)].debit);
        }
        EXPECT_EQ(totals.debits, debits);
        // Reopening sends no second signal.
        EXPECT_EQ(told, 1);
    }
}
