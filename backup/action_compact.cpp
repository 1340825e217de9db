// The compaction: the book checked whole, a compacted copy of it with what the
// lines give rebuilt from them, the sealed safety copy, and the rename of the
// copy over the book.
#include "backup/backup_store.h"

#include <cassert>
#include <cerrno>
#include <exception>
#include <future>
#include <system_error>

#include <unistd.h>

#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/files.h"
#include "backup/kept_data.h"
#include "backup/refusal.h"
#include "backup/seal.h"
#include "db/layout_check.h"
#include "platform/data/file_lock.h"

namespace fs = std::filesystem;

namespace backup {

namespace {

const std::string kNothingChanged = ", so nothing was changed.";

// Opens the book for a compaction under the exclusive lock, after
// settleBook. The marks are checked before any change: a foreign or newer
// file is left alone, and so is one a restore would not take.
platform::Database openBookForChange(const BookFiles& files, Marks& marks)
{
    const std::string what = "The data file " + quoted(files.book) + " could not be read";
    return step(what, kNothingChanged, [&] {
        platform::Database book = openAsItIs(files.book, platform::Database::Access::ReadWrite);
        try {
            marks = readMarks(book);
        } catch (const platform::DbError& e) {
            if (e.isDamage())
                throw Refused("The data file " + quoted(files.book) + " is damaged ("
                              + (e.isNotADatabase() ? std::string("it is no database file") : kBrokenPages)
                              + "); restore a back-up instead.");
            throw;
        }
        if (marks.applicationId != platform::kApplicationId)
            throw Refused("The data file " + quoted(files.book) + " is not a Tamsel Standard database" + kNothingChanged);
        if (marks.version > platform::kSchemaVersion)
            throw Refused("The data file " + quoted(files.book) + newerText(marks.version) + kNothingChanged);
        if (marks.version == platform::kSchemaVersion)
            if (const auto differences = db::layoutDifferences(book, {kSealTable}); !differences.empty())
                throw Refused("The data file " + quoted(files.book) + " is not a whole data file of Tamsel Standard ("
                              + listed(differences) + "), so it was not compacted; restore a back-up instead.");
        return book;
    });
}

} // namespace

Failure compact(const BookFiles& files, const platform::FileLock& held, const std::string& stamp, std::string* mended)
{
    assert(held.held());
    (void)held;
    return runAction(files, [&] {
        settleBook(files, Settle::Anyone, "compaction");
        Marks marks;
        std::optional<platform::Database> book = openBookForChange(files, marks);
        const auto damaged = [&](const std::string& why, const std::string& advice) {
            return Refused("The data file " + quoted(files.book) + " is damaged (" + why + "), so it was not compacted; "
                           + advice + ".");
        };
        const std::string restoreInstead = "restore a back-up instead";
        const std::string what = "The data file could not be compacted";

        // Three readers of the book at once, each on a connection of its own:
        // the full check, the safety copy, and the new book, which holds what
        // the check passes. Nobody else writes the book meanwhile: the main
        // program is closed, and settleBook found no other program in it.
        SafetyCopy safety(files.folder);
        std::optional<TempFile> next;
        step(what, kNothingChanged, [&] { next.emplace(files.folder); });
        auto integrity = checkAside(files.book);
        auto safetyWritten = std::async(std::launch::async, [&safety, bookFile = files.book] {
            safety.writeCompacted(bookFile);
        });
        RowFault fault;
        std::string rebuilt;
        std::exception_ptr nextFailure;
        try {
            step(what, kNothingChanged, [&] {
                copyCompacted(*book, next->path());
                platform::Database copy = openAsItIs(next->path(), platform::Database::Access::ReadWrite);
                copy.exec("DROP TABLE IF EXISTS main." + kSealTable);   // a seal is no part of a book
                if (marks.version < platform::kSchemaVersion)
                    return;   // brought up to date, and then checked, by the main program at its next start
                fault = rowFault(copy);
                if (fault.kind == RowFault::Kind::Derived)
                    rebuilt = rebuildFromLines(copy);
            });
        } catch (...) {
            nextFailure = std::current_exception();
        }
        const std::string damage = step("The data file " + quoted(files.book) + " could not be checked", kNothingChanged,
                                        [&] { return damageFound(integrity); });
        if (!damage.empty())
            throw damaged(damage, restoreInstead);
        safetyWritten.get();
        if (nextFailure)
            std::rethrow_exception(nextFailure);
        if (fault.kind == RowFault::Kind::Rule)
            throw damaged(fault.what, restoreInstead);
        if (fault.kind == RowFault::Kind::Amount)
            throw damaged(fault.what, "open that voucher in Tamsel Standard and save it again, which sets its amount "
                                      "to the sum of its debits, or restore a back-up");
        step(what, kNothingChanged, [&] { flushToDisk(next->path(), 0); });
        book.reset();
        // A program that ignores the lock and began a save since: the new book
        // would lose it, and its journal would be played into the new book.
        if (liveJournalBeside(files.book))
            throw Refused("The data file " + quoted(files.book) + " is in use by another program; try the compaction "
                          "again in a moment.");
        const fs::path kept = safety.keep(stamp);
        if (::rename(next->path().c_str(), files.book.c_str()) != 0)
            throw Refused(what + ": " + systemReason(errno) + "; it is as it was, and the safety copy " + quoted(kept)
                          + " stays.");
        next->release();
        step("The data file was compacted, but the folder " + quoted(files.folder) + " could not be flushed to disk", ".",
             [&] { flushFolder(files.folder); });
        if (mended)
            *mended = rebuilt;
    });
}

} // namespace backup
