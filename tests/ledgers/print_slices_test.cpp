// The prints that read their rows a slice at a time (the day book's and the
// multi-ledger's) on the hand-made book: a slice read again holds the rows it
// held, and once the book has changed, by this connection or by another
// program, no slice is read at all and the check before a print says so, so
// that no print mixes two states.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ledgers/day_book_store.h"
#include "ledgers/multi_ledger_store.h"
#include "platform/data/database.h"
#include "platform/data/hierarchy.h"
#include "tests/ledgers/hand_book.h"
#include "tests/support/test_database.h"

namespace {

constexpr const char* kRefusal = "The book has changed since this print was made. Close the preview and print again.";

// Every row of every level of slice `index`, as text.
std::string rowsOf(const report::SlicedData& slices, std::size_t index)
{
    const auto slice = slices.slice(index);
    std::string rows;
    for (int level = 0; level < slice->levelCount(); ++level) {
        const platform::Recordset& r = slice->rows(level);
        for (platform::Bookmark row = 0; row < r.recordCount(); ++row) {
            for (int c = 0; c < r.columnCount(); ++c)
                rows += r.valueAt(row, c).toText() + "|";
            rows += "\n";
        }
    }
    return rows;
}

// What reading slice `index` throws: empty when it is read. Without an
// index, what the check before a print throws.
std::string refusalOf(const report::SlicedData& slices, std::optional<std::size_t> index = std::nullopt)
{
    try {
        if (index)
            rowsOf(slices, *index);
        else
            slices.checkReadable();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(PrintSlices, HoldTheirRowsWhenReadAgainAndReadNoneOnceTheBookHasChanged)
{
    using Make = std::function<std::shared_ptr<const report::SlicedData>(platform::Database&)>;
    const QDate from(2026, 6, 30), to(2027, 6, 30);
    const struct Print { const char* what; Make make; } prints[] = {
        {"the day book", [&](platform::Database& db) {
             return std::make_shared<const ledgers::DayBookSlices>(db, testing_support::kYear, from, to, 3);
         }},
        {"the multi-ledger", [](platform::Database& db) {
             return std::make_shared<const ledgers::MultiLedgerSlices>(
                 db, testing_support::kYear, ledgers::AccountSelection::all(), std::nullopt, 2);
         }},
    };
    const struct Change { const char* what; const char* sql; } changes[] = {
        {"a voucher added",
         "BEGIN;"
         "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted) VALUES (90, '2026-09-15', 27, 1, 0, 1);"
         "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (last_insert_rowid(), 75101001, 77700, NULL);"
         "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 20101001, NULL, 77700"
         " FROM Transactions;"
         "COMMIT;"},
        // Lines already there, which a mark of the last line written would let through.
        {"an amount changed", "UPDATE SubTransactions SET Debit = Debit + 100 WHERE Debit = 2500"},
        {"a voucher cancelled", "UPDATE Transactions SET Cancel = 1 WHERE TranDate = '2026-09-01'"},
        {"a voucher deleted", "DELETE FROM Transactions WHERE TranDate = '2026-11-30'"},
    };
    for (const Print& p : prints)
        for (const Change& c : changes)
            for (const bool thisConnection : {true, false}) {
                SCOPED_TRACE(testing::Message() << p.what << ", " << c.what << (thisConnection ? " here" : " elsewhere"));
                testing_support::TestDatabase t;
                testing_support::HandBook book{t.db()};
                platform::Database other = platform::Database::open(t.path().toStdString());
                const auto slices = p.make(t.db());
                ASSERT_GE(slices->sliceCount(), 3u);
                const std::string first = rowsOf(*slices, 0);
                EXPECT_FALSE(first.empty());
                EXPECT_EQ(rowsOf(*slices, 0), first);
                other.scalar("SELECT COUNT(*) FROM SubTransactions");   // a read changes nothing
                EXPECT_EQ(rowsOf(*slices, 1), rowsOf(*slices, 1));
                EXPECT_EQ(refusalOf(*slices), "");

                (thisConnection ? t.db() : other).execScript(c.sql);
                for (std::size_t i = 0; i < slices->sliceCount(); ++i)
                    EXPECT_EQ(refusalOf(*slices, i), kRefusal) << "slice " << i;
                EXPECT_EQ(refusalOf(*slices), kRefusal);
                // A print made afresh reads the book as it now stands.
                EXPECT_EQ(refusalOf(*p.make(t.db()), 0), "");
            }
}
