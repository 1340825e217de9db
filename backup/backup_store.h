// The back-up program's work on files: a back-up of the book while the main
// program may be writing, a restore of a back-up over the book and the book's
// compaction, each saying what went wrong in one sentence; the window asks.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/data/database.h"

namespace platform { class FileLock; }

// The three actions agree on one file: a back-up is saved only when its
// restore would take it. A restore or compaction replaces the book only by
// renaming a checked new book over it, so the book is always either as it was
// or as the action left it.
namespace backup {

// The book and its companions under a working folder, where the main program
// finds them: DB/tamselstd.MDB and its lock file beside it. Paths are absolute.
struct BookFiles {
    explicit BookFiles(const std::filesystem::path& workingFolder);
    std::filesystem::path folder;
    std::filesystem::path book;
    std::filesystem::path lock;
};

// What an action came to: nothing when it was done, else one sentence for
// the user saying what failed and why.
using Failure = std::optional<std::string>;

// How long a restore or compaction waits for the main program to let the book
// go: it may still be closing after it started the back-up program.
inline constexpr int kLockWaitMs = 5000;

// Removes what a Stowkeep killed midway left in `folder`: its hidden
// temporary files, each as large as a book, and their journals. A run holds a
// lock on each of its files for as long as it lasts, which the kernel drops
// when the run ends however it ends; a file whose lock nobody holds is left
// over, whatever process has its maker's id now, and one still held stays.
// Says nothing: a file it cannot remove stays for a later start.
void removeStaleTemporaries(const std::filesystem::path& folder);

// The same in the book's folder and in every folder a killed back-up was
// writing in, wherever it is: while a back-up runs, a note of its folder
// (`.stowkeep-PID-N.where`, locked likewise) lies beside the book, and a note
// nobody holds is followed and then removed.
void removeStaleTemporaries(const BookFiles& files);

// The book's absence, told; the back-up program never makes a book.
Failure checkBook(const BookFiles& files);

// Takes the book's lock file exclusively into `lock`, waiting up to `waitMs`
// while the main program holds it. Fails when the main program still has the
// book open, or when the lock file cannot be made or opened (naming it and the
// system's reason, such as a folder it may not write in).
Failure lockForChange(const BookFiles& files, platform::FileLock& lock, int waitMs = kLockWaitMs);

// Copies the book as last committed into `target`, compacted and sealed (see
// seal.h), while the main program may be open and writing. The book is read
// on a connection that may write (SQLite copies many times faster through
// one) and writes it only to roll back a save a crash cut off, as any
// connection would. Its marks and, for the current layout, its objects are
// checked first; then the temporaries a killed Stowkeep left in the folder of
// `target` go, and SQLite's full integrity check reads the book on a
// connection of its own while VACUUM INTO writes the copy into a new file
// beside `target`. The copy is held to what a restore of it would refuse
// beyond that check, in the restore's order (rowFault: rows a rule of the
// layout refuses, references, voucher amounts, totals against the lines); a
// copy of an older layout is first brought up to date, as its restore would
// bring it, on a page-for-page copy of it beside it, and held to the current
// layout. Only when all passed is it sealed, read back, made durable, its
// folder flushed, and renamed over `target`. Fails without touching `target`
// when the book cannot be read, is not of this program or of a newer
// version, lacks or changes any object of the current layout (once brought up
// to date) or fails a check (naming the first fault as its restore would, and
// what the user can do: compact it first when only its totals disagree with
// its lines), when `target` is the book itself, its lock file or journal, or
// has a journal beside it that SQLite would play into a file written there,
// or when the folder cannot be written or flushed. Only when the folder
// cannot be flushed once more after the rename does the sentence say that the
// back-up stands at `target`.
Failure backUp(const BookFiles& files, const std::filesystem::path& target);

// Replaces the book with the back-up `chosen`, under the exclusive lock
// `held`. First of all a save a crash cut off is rolled back (a journal
// SQLite judges live), which is the only change made to the book before
// `chosen` has passed; a book another program is writing is refused as in
// use, and one whose journal SQLite cannot play back with what to do.
// `chosen` is only ever read. It is refused, and nothing else is written,
// when it is the book itself, no database, another program's file, from a
// newer version, has a journal SQLite would play back beside it, is damaged
// (cut short, its full integrity check on a connection of its own, and in
// rowFault's order rows that break a rule of the current layout, references,
// kept totals against its lines), has changed since it was sealed, or lacks
// or changes a table, column, index or trigger of the current layout. A file
// without a seal (of an older build, or a data file chosen directly) is
// checked as such. An older layout is first brought up to date by `upgrades`
// on a page-for-page copy in the book's folder. The book to be is built in
// the book's folder as a new book of the current layout holding the file's
// rows (never its seal), while the safety copy of the book is written beside
// it (see SafetyCopy). Only when all passed, and the book can be held for the
// rename (holdBook), does the safety copy take its name under `stamp`
// (safetyCopyName) and the new book get renamed over the book; the safety
// copy stays whatever follows.
Failure restore(const BookFiles& files, const platform::FileLock& held, const std::filesystem::path& chosen,
                const std::string& stamp, std::span<const platform::SchemaUpgrade> upgrades);

// Compacts the book under the exclusive lock `held`. First of all a save a
// crash cut off is rolled back; a book another program reads or writes is
// refused as in use. The book's full integrity check reads it on a connection
// of its own while a compacted, sealed safety copy and a compacted new book
// are written beside it in its folder; a new book of an older layout is
// brought up to date as the main program's next start would bring it. In the
// new book what the lines give (their copies of their voucher, the month and
// day totals) is rebuilt from the lines where it no longer matches them, and
// what was rebuilt is put into `mended` in the user's words ("" when
// nothing). A book that is damaged, lacks or changes any object of the
// current layout (once brought up to date), or holds what the lines cannot
// give back (a rule-breaking row, a broken reference, a voucher amount not
// its debits) is refused naming the first fault in rowFault's order and what
// the user can do, and nothing is written. Otherwise, once the book can be
// held for the rename (holdBook), the safety copy takes its name under
// `stamp`, as for a restore, and stays, and the new book is renamed over the
// book.
Failure compact(const BookFiles& files, const platform::FileLock& held, const std::string& stamp,
                std::string* mended = nullptr);

} // namespace backup
