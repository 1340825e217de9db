// The compaction: the book checked whole, its safety copy, and VACUUM in place.
#include "backup/backup_store.h"

#include <cassert>

#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/refusal.h"
#include "platform/data/file_lock.h"

namespace fs = std::filesystem;

namespace backup {

namespace {

// Opens the book for a compaction under the exclusive lock. A read-write
// connection rolls back a journal a crashed main program left, so that the
// safety copy and what follows see the book as last committed. The marks are
// checked before any change: a foreign or newer file is left alone.
platform::Database openBookForChange(const BookFiles& files)
{
    const std::string what = "The data file " + quoted(files.book) + " could not be read";
    const std::string after = ", so nothing was changed.";
    return step(what, after, [&] {
        platform::Database book = openAsItIs(files.book, platform::Database::Access::ReadWrite);
        Marks marks;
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
            throw Refused("The data file " + quoted(files.book) + " is not a Tamsel Standard database, so nothing was changed.");
        if (marks.version > platform::kSchemaVersion)
            throw Refused("The data file " + quoted(files.book) + newerText(marks.version) + ", so nothing was changed.");
        return book;
    });
}

} // namespace

Failure compact(const BookFiles& files, const platform::FileLock& held, const std::string& stamp)
{
    assert(held.held());
    (void)held;
    return runAction(files, [&] {
        platform::Database book = openBookForChange(files);
        const std::string damage = step("The data file " + quoted(files.book) + " could not be checked", ", so nothing was changed.",
                                        [&] { return damageOf(book); });
        if (!damage.empty())
            throw Refused("The data file " + quoted(files.book) + " is damaged (" + damage
                          + "), so it was not compacted; restore a back-up instead.");
        const fs::path safety = writeSafetyCopy(book, files.folder, stamp);
        // VACUUM rewrites the book through its journal: a failure part way is
        // rolled back, so the book is either compacted or as it was.
        step("The data file could not be compacted", "; it is as it was, and the safety copy " + quoted(safety) + " stays.", [&] {
            book.exec("PRAGMA synchronous = FULL");
            book.exec("VACUUM");
        });
    });
}

} // namespace backup
