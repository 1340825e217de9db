// The seal of a back-up's whole content: every copy the program writes
// carries it, a restore refuses a sealed file changed since, and no change of
// a sealed back-up's bytes is restored as rows other than those written.
#include <algorithm>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "backup/backup_rules.h"
#include "backup/backup_store.h"
#include "backup/seal.h"
#include "platform/data/database.h"
#include "platform/data/row_digest.h"
#include "tests/backup/book_folder.h"
#include "tests/backup/store_steps.h"
#include "tests/vouchers/book.h"

namespace fs = std::filesystem;
using backup::BookFiles;
using namespace backup_testing;

namespace {

// The digest of the rows `sql` gives on a database of its own made by `setup`.
std::string digestOf(const std::string& setup, const std::string& sql)
{
    platform::Database db = platform::Database::createEmpty(":memory:");
    db.execScript(setup);
    platform::RowDigest digest;
    digest.addRows(db, sql);
    return digest.finish();
}

// Whether the file at `file` carries a seal that matches its content.
bool sealedAsItIs(const fs::path& file)
{
    platform::Database db = platform::Database::openUnchecked(file.string(), platform::Database::Access::ReadOnly);
    const auto recorded = backup::recordedSeal(db);
    return recorded && !recorded->empty() && *recorded == backup::contentSeal(db);
}

bool hasSealTable(const fs::path& file)
{
    platform::Database db = platform::Database::openUnchecked(file.string(), platform::Database::Access::ReadOnly);
    return db.scalar("SELECT COUNT(*) FROM sqlite_schema WHERE name = ?", {backup::kSealTable}).toInt() > 0;
}

} // namespace

TEST(RowDigest, ValuesKeepTheirTypeAndTheirBoundaries)
{
    // Each pair holds the same bytes joined, or the same value under another
    // type: a digest over the bytes alone would take them for one.
    struct Case { const char* name; const char* setup; const char* a; const char* b; };
    const Case cases[] = {
        {"one text split otherwise", "", "SELECT 'ab', 'c'", "SELECT 'a', 'bc'"},
        {"a number and its text", "", "SELECT 1", "SELECT '1'"},
        {"a whole number and a real", "", "SELECT 1", "SELECT 1.0"},
        {"null and an empty text", "", "SELECT NULL", "SELECT ''"},
        {"an empty text and an empty blob", "", "SELECT ''", "SELECT x''"},
        {"a text and a blob of its bytes", "", "SELECT 'ab'", "SELECT x'6162'"},
        {"two rows and one row of two", "CREATE TABLE t (a); INSERT INTO t VALUES ('a'), ('b');",
         "SELECT a FROM t", "SELECT 'a', 'b'"},
        {"no row and a row of null", "CREATE TABLE t (a);", "SELECT a FROM t", "SELECT NULL"},
        {"a real's bits", "", "SELECT 0.1", "SELECT 0.1000000000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(digestOf(c.setup, c.a), digestOf(c.setup, c.b));
        EXPECT_EQ(digestOf(c.setup, c.a), digestOf(c.setup, c.a)) << "the same rows, the same digest";
    }
}

TEST(Seal, EveryCopyTheProgramWritesCarriesItAndNoBookDoes)
{
    BookFolder folder(5);
    const BookFiles files(folder.root());
    const fs::path saved = folder.root() / "saved.mdb";
    backUpOrFail(folder, saved);
    EXPECT_TRUE(sealedAsItIs(saved)) << "the back-up";

    ASSERT_FALSE(compactNow(files));
    const fs::path compactionCopy = folder.dbFolder() / backup::safetyCopyName(kStamp, 1);
    EXPECT_TRUE(sealedAsItIs(compactionCopy)) << "the compaction's safety copy";
    EXPECT_FALSE(hasSealTable(folder.book())) << "the compacted book";

    ASSERT_FALSE(restoreNow(files, saved));
    const fs::path restoreCopy = folder.dbFolder() / backup::safetyCopyName(kStamp, 2);
    EXPECT_TRUE(sealedAsItIs(restoreCopy)) << "the restore's safety copy";
    EXPECT_FALSE(hasSealTable(folder.book())) << "the restored book";

    // A safety copy restores like any back-up.
    ASSERT_FALSE(restoreNow(files, restoreCopy));
    EXPECT_EQ(rowsOf(folder.book()), rowsOf(restoreCopy));
}

TEST(Seal, TheSafetyCopyOfABookDamagedWithEveryRowReadableKeepsItAsItWasUnsealed)
{
    // A restore is what a damaged book is replaced for: its safety copy keeps
    // every row it had. Sealing it would write a table into it, on a page its
    // list of free pages names, which a table may still use.
    struct Case { const char* name; void (*damage)(const fs::path& book); };
    const Case cases[] = {
        {"a list of free pages naming a page in use", freeListNamingAPageInUse},
        {"indexes that disagree with a row", changedByteInRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BookFolder folder(40);
        const fs::path saved = folder.root() / "saved.mdb";
        backUpOrFail(folder, saved);
        c.damage(folder.book());
        const auto asItWas = tableDigests(folder.book());

        const auto failure = restoreNow(BookFiles(folder.root()), saved);
        ASSERT_FALSE(failure) << *failure;
        const fs::path copy = folder.dbFolder() / backup::safetyCopyName(kStamp, 1);
        EXPECT_EQ(tableDigests(copy), asItWas) << "every row of the book as it was";
        EXPECT_FALSE(hasSealTable(copy));
        EXPECT_EQ(tableDigests(folder.book()), tableDigests(saved));
    }
}

TEST(Seal, ASealedBackUpChangedSinceItWasWrittenIsRefusedThoughEveryOtherCheckPasses)
{
    // Changes that leave a sound file with sums that add up: only the seal tells.
    struct Case { const char* name; const char* sql; };
    const Case cases[] = {
        {"a description", "UPDATE Transactions SET \"Desc\" = 'voucher 9' WHERE DocNo = 1"},
        {"a running balance", "UPDATE SubTransactions SET Balance = -2134922215 WHERE Serial = 2"},
        {"a cancelled voucher's line", "UPDATE SubTransactions SET Credit = 9999 WHERE Serial = 6"},
        {"an account's name", "UPDATE AccLevel3 SET AccName = 'Cash in H' || char(1) || 'nd' WHERE AccCode = 10101001"},
        {"the seal itself", "UPDATE StowkeepSeal SET Seal = replace(Seal, substr(Seal, 1, 1), 'x')"},
        {"a second seal", "INSERT INTO StowkeepSeal SELECT * FROM StowkeepSeal"},
    };
    BookFolder folder(3);
    {
        platform::Database db = platform::Database::open(folder.book().string());
        db.exec("UPDATE Transactions SET Cancel = 1 WHERE DocNo = 3");
    }
    const fs::path written = folder.root() / "written.mdb";
    backUpOrFail(folder, written);
    folder.addVouchers(1);
    const std::string book = bytesOf(folder.book());
    const fs::path saved = folder.root() / "saved.mdb";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(saved);
        fs::copy_file(written, saved);
        ASSERT_GT(writable(saved).exec(c.sql), 0);
        const auto failure = restoreNow(BookFiles(folder.root()), saved);
        ASSERT_TRUE(failure) << "restored";
        EXPECT_NE(failure->find("\"" + saved.string() + "\" has changed since it was written: its content no longer "
                                "matches the seal Stowkeep wrote into it, so it was not restored."),
                  std::string::npos) << *failure;
        EXPECT_EQ(bytesOf(folder.book()), book);
    }
    // Unchanged, it restores.
    ASSERT_FALSE(restoreNow(BookFiles(folder.root()), written));
}

TEST(Seal, NoChangedByteOfASealedBackUpIsRestoredAsOtherRows)
{
    // A book as a user's looks: vouchers posted, unposted, cancelled,
    // unbalanced and deleted, running balances, a job, long texts.
    BookFolder folder(12);
    {
        platform::Database db = platform::Database::open(folder.book().string());
        db.exec("UPDATE Transactions SET Posted = 0 WHERE DocNo = 2");
        db.exec("UPDATE Transactions SET Cancel = 1 WHERE DocNo = 3");
        db.exec("DELETE FROM Transactions WHERE DocNo = 4");
        db.exec("INSERT INTO Jobs (JobNo, JobDesc, ValueofWork, EstimatedCost) VALUES (1, 'Roof', 480000000, 12561433)");
        const auto tranNo = book::addVoucher(db, 41, 1, 50, 1);
        book::addLine(db, tranNo, book::kCash, 700, -1);
        book::addLine(db, tranNo, book::kRent, -1, 650, "unbalanced by 50");
        db.exec("UPDATE Transactions SET TrAmount = 700 WHERE TranNo = ?", {tranNo});
        db.exec("UPDATE SubTransactions SET Balance = Serial * 12561433, Status = 'Debit'");
    }
    const fs::path written = folder.root() / "written.mdb";
    backUpOrFail(folder, written);
    const auto rows = tableDigests(written);
    const std::string bytes = bytesOf(written);
    const BookFiles files(folder.root());
    ASSERT_FALSE(restoreNow(files, written)) << "the genuine back-up restores";
    ASSERT_EQ(tableDigests(folder.book()), rows);

    std::mt19937 random(20261212);
    const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    // Most of a small file is the free room of its pages: the bits flipped
    // are in bytes that hold something, the bytes overwritten anywhere.
    std::vector<std::size_t> held;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != 0)
            held.push_back(i);
    const fs::path changed = folder.root() / "changed.mdb";
    constexpr int kFlips = 60;
    constexpr int kOverwrites = 60;
    int refused = 0;
    int refusedBySeal = 0;
    int restoredDiffering = 0;
    for (int n = 0; n < kFlips + kOverwrites; ++n) {
        std::string mutated = bytes;
        const std::size_t at = n < kFlips ? held[below(held.size())] : below(mutated.size());
        if (n < kFlips) {
            mutated[at] = static_cast<char>(mutated[at] ^ (1 << below(8)));
        } else {
            const std::size_t length = std::min<std::size_t>(1 + below(16), mutated.size() - at);
            for (std::size_t i = 0; i < length; ++i)
                mutated[at + i] = static_cast<char>(below(256));
        }
        if (mutated == bytes)
            mutated[at] = static_cast<char>(mutated[at] ^ 1);   // an overwrite with the same bytes changes nothing
        fs::remove(changed);
        std::ofstream(changed, std::ios::binary) << mutated;

        const auto failure = restoreNow(files, changed);
        if (failure) {
            ++refused;
            if (failure->find("has changed since it was written") != std::string::npos)
                ++refusedBySeal;
            continue;
        }
        // Bytes no row lives in (the free space of a page, a header field
        // SQLite does not read) may change: the rows restored are those
        // written, value for value and of the same type.
        if (tableDigests(folder.book()) != rows) {
            ++restoredDiffering;
            ADD_FAILURE() << (n < kFlips ? "a bit flipped" : "bytes overwritten") << " at " << at
                          << " restored other rows";
        }
        for (const auto& name : filesIn(folder.dbFolder()))
            if (name.starts_with("Tamsel Data Back-Up"))
                fs::remove(folder.dbFolder() / name);
    }
    EXPECT_EQ(restoredDiffering, 0);
    EXPECT_GE(refused, kFlips / 2) << "most bytes that hold something are rows";
    // What SQLite's checks cannot see, the seal tells.
    EXPECT_GE(refusedBySeal, (kFlips + kOverwrites) / 5) << refusedBySeal << " of " << refused << " refused by the seal";
}
