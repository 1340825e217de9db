// The steps are plain SQL on the test's files, as an outside program would
// change them, or the store's own calls.
#include "tests/backup/store_steps.h"

#include <cstdint>
#include <fstream>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backup/seal.h"
#include "db/upgrade.h"
#include "tests/backup/book_folder.h"
#include "tests/vouchers/book.h"

namespace fs = std::filesystem;
using platform::Database;

namespace backup_testing {

// A fixed stamp gives every run the same safety copy names, so a test can open the nth copy as
// safetyCopyName(kStamp, n) without listing the folder.
const std::string kStamp = "Tamsel Data Back-Up (Date 10-12-26) (Time 01-05-09 pm)";

void writeText(const fs::path& file, const std::string& text)
{
    // Binary mode writes the text byte for byte, the default open mode replaces any old content,
    // and the temporary stream is closed, and so flushed, when this statement ends.
    std::ofstream(file, std::ios::binary) << text;
}

platform::FileLock lockOrFail(const backup::BookFiles& files)
{
    platform::FileLock lock;
    const auto failure = backup::lockForChange(files, lock, 0);
    // The streamed message is only evaluated when the expectation fails, so *failure is read only
    // when a failure is present; an EXPECT does not stop the test, which goes on with the lock as
    // returned.
    EXPECT_FALSE(failure) << *failure;
    return lock;
}

backup::Failure restoreNow(const backup::BookFiles& files, const fs::path& chosen)
{
    // The lock lives until this function returns, so it covers the whole restore and is released
    // right after it; compactNow holds it the same way.
    const platform::FileLock lock = lockOrFail(files);
    return backup::restore(files, lock, chosen, kStamp, db::schemaUpgrades());
}

backup::Failure compactNow(const backup::BookFiles& files, std::string* mended)
{
    const platform::FileLock lock = lockOrFail(files);
    return backup::compact(files, lock, kStamp, mended);
}

void backUpOrFail(const BookFolder& folder, const fs::path& target)
{
    const auto failure = backup::backUp(backup::BookFiles(folder.root()), target);
    // A fatal assertion here ends only this helper; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_FALSE(failure) << *failure;
}

Database writable(const fs::path& file)
{
    return Database::openUnchecked(file.string(), Database::Access::ReadWrite);
}

void unseal(const fs::path& file)
{
    writable(file).exec("DROP TABLE " + backup::kSealTable);
}

void editedMonthTotal(const fs::path& file)
{
    // Exactly one changed row shows the edit found its target; a count of 0 would mean the book
    // lacks that row and the later checks would test nothing. The other edits below keep the same
    // rule.
    ASSERT_EQ(writable(file).exec("UPDATE AccountMonths SET Debits = Debits + 1 WHERE AccCode = ?", {book::kCash}), 1);
}

void editedDayTotal(const fs::path& file)
{
    ASSERT_EQ(writable(file).exec("UPDATE DayBookDays SET Credits = Credits + 1 WHERE Day = '2026-12-01'"), 1);
}

void editedAmount(const fs::path& file)
{
    ASSERT_EQ(writable(file).exec("UPDATE Transactions SET TrAmount = TrAmount + 100 WHERE TranType = 41 AND DocNo = 7"), 1);
}

void editedLineCopy(const fs::path& file)
{
    // Written past the trigger that puts it back.
    Database db = writable(file);
    // The trigger's own SQL is kept before it is dropped, so running it again after the update
    // restores the trigger while the row keeps a date the trigger would have put back.
    const std::string trigger = db.scalar("SELECT sql FROM sqlite_schema WHERE name = 'SubTransactions_Voucher_Move'").toText();
    db.exec("DROP TRIGGER SubTransactions_Voucher_Move");
    db.exec("UPDATE SubTransactions SET VoucherDate = '2026-12-02' WHERE Serial = (SELECT MIN(Serial) FROM SubTransactions)");
    db.exec(trigger);
}

namespace {

// A voucher whose one line credits 1711923 cents under a text no other row
// has, written as the program writes it.
constexpr char kMarked[] = "marked line";
void addMarkedVoucher(const fs::path& file)
{
    Database db = Database::open(file.string());
    // The third argument is the DocNo. TrAmount is set after the two lines so the voucher's head
    // carries the 1711923 its lines move, as a saved voucher would.
    const auto tranNo = book::addVoucher(db, 41, 1, 900, 1);
    book::addLine(db, tranNo, book::kCash, 1711923, -1);
    // -1 leaves a side empty: this credit line stores no debit, which is why the row holds the
    // text and then the credit.
    book::addLine(db, tranNo, book::kRent, -1, 1711923, kMarked);
    db.exec("UPDATE Transactions SET TrAmount = 1711923 WHERE TranNo = ?", {tranNo});
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at, int size)
{
    // Bytes are taken most significant first, as SQLite stores its header fields; the unsigned
    // char cast keeps a byte of 0x80 or more from sign-extending. Example: 0x10 then 0x00 with
    // size 2 gives 4096.
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void overwrite(const fs::path& file, std::size_t at, const std::string& bytes)
{
    // Opening for both reading and writing keeps the file's length and content; out alone would
    // truncate it before the write.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void changedByteInRow(const fs::path& file)
{
    addMarkedVoucher(file);
    const std::string bytes = bytesOf(file);
    // The row holds the text and then the credit, a 3-byte integer (the empty debit takes no byte).
    const std::string pattern = std::string(kMarked) + "\x1a\x1f\x33";
    const std::size_t at = bytes.find(pattern);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(pattern, at + 1), std::string::npos) << "only the row holds the text before the credit";
    // Only the last byte of the pattern changes, the lowest byte of the credit, so the record
    // keeps its length and type codes and still reads, while the indexes holding the credit keep
    // the old value.
    overwrite(file, at + pattern.size() - 1, "\x34");
    Database check = Database::openUnchecked(file.string(), Database::Access::ReadOnly);
    // quick_check does not compare indexes with their table and integrity_check does, so this
    // damage shows only in the second.
    ASSERT_EQ(check.scalar("PRAGMA quick_check").toText(), "ok");
    ASSERT_NE(check.integrityCheck(), "ok");
}

void freeListNamingAPageInUse(const fs::path& file)
{
    std::int64_t victim = 0;
    {
        // This connection closes at the end of its block, before the raw bytes are read, so every
        // change is already in the file.
        Database db = Database::open(file.string());
        {
            platform::Transaction tx(db);
            // One transaction for all 400 vouchers; deleting them below frees enough pages for the
            // file to keep a list of free pages.
            for (int i = 0; i < 400; ++i)
                book::addLine(db, book::addVoucher(db, 41, 1, 7000 + i, 1), book::kCash, 1, -1);
            tx.commit();
        }
        db.exec("DELETE FROM Transactions WHERE DocNo >= 7000");   // lines go with their vouchers
        // The victim is the root page of AccLevel1, a page still in use that holds at least one
        // row.
        victim = db.scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'AccLevel1'").toInt();
        ASSERT_GT(db.scalar("SELECT COUNT(*) FROM AccLevel1").toInt(), 0);
    }
    const std::string bytes = bytesOf(file);
    // The SQLite header keeps the page size in 2 bytes at offset 16 and the number of the first
    // free-list trunk page in 4 bytes at offset 32.
    const std::uint32_t pageSize = bigEndian(bytes, 16, 2);
    const std::uint32_t trunk = bigEndian(bytes, 32, 4);
    ASSERT_GT(trunk, 0u) << "pages were freed";
    // Pages are numbered from 1, so trunk page 5 with 4096-byte pages starts at 4 * 4096 = 16384.
    // A trunk holds the next trunk's number, then at +4 its count of leaf pages, then the leaf
    // numbers from +8.
    const std::size_t leaves = (trunk - 1) * std::size_t{pageSize};
    const std::uint32_t count = bigEndian(bytes, leaves + 4, 4);
    ASSERT_GT(count, 0u);
    for (std::uint32_t i = 0; i < count; ++i)
        ASSERT_GT(bigEndian(bytes, leaves + 8 + 4 * i, 4), victim) << "the page named first is nearest the start";
    const std::string named{static_cast<char>(victim >> 24), static_cast<char>(victim >> 16),
                            static_cast<char>(victim >> 8), static_cast<char>(victim)};
    // The first leaf number becomes the victim's, written big-endian to match the file.
    overwrite(file, leaves + 8, named);
    Database check = Database::openUnchecked(file.string(), Database::Access::ReadOnly);
    ASSERT_GT(check.scalar("SELECT COUNT(*) FROM AccLevel1").toInt(), 0) << "every row still reads";
    ASSERT_NE(check.scalar("PRAGMA quick_check").toText(), "ok");
}

void crashMidSave(const fs::path& bookFile)
{
    // The crash runs in a forked child, so the test process lives on with its own connections
    // untouched.
    const pid_t child = ::fork();
    if (child == 0) {
        Database db = Database::open(bookFile.string());
        db.exec("PRAGMA cache_size = 1");   // changed pages go into the file before the commit
        // BEGIN IMMEDIATE takes the write lock before the first insert, so all 200 vouchers belong
        // to one open transaction.
        db.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < 200; ++i)
            book::addLine(db, book::addVoucher(db, 41, 1, 5000 + i, 1), book::kCash, 1, -1);
        ::_exit(0);   // no commit, no rollback, no close
    }
    // The child's exit status is not read: only the files it left behind matter to the caller.
    int status = 0;
    ::waitpid(child, &status, 0);
}

void killBeforeTheFirstFlush(const fs::path& bookFile)
{
    // The pipe makes the parent wait until the child has added its lines but not committed, so the
    // kill lands inside the open transaction and not at an arbitrary point.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        Database db = Database::open(bookFile.string());
        db.exec("BEGIN IMMEDIATE");
        const auto tranNo = book::addVoucher(db, 41, 1, 6000, 1);
        book::addLine(db, tranNo, book::kCash, 7, -1);
        book::addLine(db, tranNo, book::kRent, -1, 7);
        [[maybe_unused]] const auto written = ::write(ready[1], "x", 1);
        ::pause();   // killed here, in the middle of the save
        ::_exit(0);
    }
    char byte = 0;
    // Blocking on one byte is the wait; SIGKILL then ends the child with no cleanup, and waitpid
    // reaps it before both pipe ends are closed.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace backup_testing
