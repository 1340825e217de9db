// The steps are plain SQL on the test's files, as an outside program would
// change them, or the store's own calls.
#include "tests/backup/store_steps.h"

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

const std::string kStamp = "Tamsel Data Back-Up (Date 10-12-26) (Time 01-05-09 pm)";

void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

platform::FileLock lockOrFail(const backup::BookFiles& files)
{
    platform::FileLock lock;
    const auto failure = backup::lockForChange(files, lock, 0);
    EXPECT_FALSE(failure) << *failure;
    return lock;
}

backup::Failure restoreNow(const backup::BookFiles& files, const fs::path& chosen)
{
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
    const std::string trigger = db.scalar("SELECT sql FROM sqlite_schema WHERE name = 'SubTransactions_Voucher_Move'").toText();
    db.exec("DROP TRIGGER SubTransactions_Voucher_Move");
    db.exec("UPDATE SubTransactions SET VoucherDate = '2026-12-02' WHERE Serial = (SELECT MIN(Serial) FROM SubTransactions)");
    db.exec(trigger);
}

void crashMidSave(const fs::path& bookFile)
{
    const pid_t child = ::fork();
    if (child == 0) {
        Database db = Database::open(bookFile.string());
        db.exec("PRAGMA cache_size = 1");   // changed pages go into the file before the commit
        db.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < 200; ++i)
            book::addLine(db, book::addVoucher(db, 41, 1, 5000 + i, 1), book::kCash, 1, -1);
        ::_exit(0);   // no commit, no rollback, no close
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

void killBeforeTheFirstFlush(const fs::path& bookFile)
{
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
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace backup_testing
