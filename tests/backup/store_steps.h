// The back-up program's actions as its tests take them (under the lock, with
// a fixed stamp), and the changes made to a file behind the program's back.
#pragma once

#include <filesystem>
#include <string>

#include "backup/backup_store.h"
#include "platform/data/database.h"
#include "platform/data/file_lock.h"

namespace backup_testing {

class BookFolder;

// The stamp every action of the tests writes its safety copy under.
extern const std::string kStamp;

void writeText(const std::filesystem::path& file, const std::string& text);

// The book's lock taken for a restore or compaction; a failure to take it fails the test.
platform::FileLock lockOrFail(const backup::BookFiles& files);

backup::Failure restoreNow(const backup::BookFiles& files, const std::filesystem::path& chosen);
backup::Failure compactNow(const backup::BookFiles& files, std::string* mended = nullptr);

// A back-up of the folder's book, taken through the store, at `target`; a
// refusal fails the test.
void backUpOrFail(const BookFolder& folder, const std::filesystem::path& target);

// A connection to `file` as it is, that may write.
platform::Database writable(const std::filesystem::path& file);

// The back-up at `file` without its seal, as a build before seals wrote it.
void unseal(const std::filesystem::path& file);

// Kept data changed behind the triggers' back, in a book of a BookFolder: no
// check of SQLite's sees it. The first account's month total, the first day's
// day total, the amount of the general journal voucher 7, the first line's
// copy of its voucher's date.
void editedMonthTotal(const std::filesystem::path& file);
void editedDayTotal(const std::filesystem::path& file);
void editedAmount(const std::filesystem::path& file);
void editedLineCopy(const std::filesystem::path& file);

// Damage that leaves every row readable, in a book of a BookFolder: one byte of a line's credit changed inside its row, so that
// the indexes that hold the credit no longer agree with it (quick_check says
// "ok"); a list of free pages naming a page a table still uses, its first
// leaf the root of the table that holds the accounts' main types.
void changedByteInRow(const std::filesystem::path& file);
void freeListNamingAPageInUse(const std::filesystem::path& file);

// A main program that ended in the middle of a save: the journal beside the
// book and changed pages spilled into it, never committed: a journal SQLite
// plays back.
void crashMidSave(const std::filesystem::path& bookFile);

// A save killed (SIGKILL) before anything was flushed: the journal beside the
// book with its header not yet written, which SQLite ignores, and the book as
// last committed.
void killBeforeTheFirstFlush(const std::filesystem::path& bookFile);

} // namespace backup_testing
