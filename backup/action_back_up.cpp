// The back-up: the book copied, compacted and sealed, into a file of the
// user's choice while the main program may be open and writing, and kept only
// when the book passes every check its restore would make.
#include "backup/backup_store.h"

#include <cerrno>
#include <cstdint>
#include <exception>
#include <system_error>

#include <unistd.h>

#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/files.h"
#include "backup/refusal.h"
#include "backup/seal.h"
#include "db/layout_check.h"

namespace fs = std::filesystem;

namespace backup {

namespace {

// What the user can do about a book whose rows a restore would refuse.
std::string adviceFor(const RowFault& fault)
{
    switch (fault.kind) {
    case RowFault::Kind::Derived:
        return "choose \"Compact and Repair Data\", which rebuilds them from the lines, then take the back-up";
    case RowFault::Kind::Amount:
        return "open that voucher in Tamsel Standard and save it again, which sets its amount to the sum of its "
               "debits, or restore an earlier back-up";
    default:
        return "restore an earlier back-up instead";
    }
}

} // namespace

Failure backUp(const BookFiles& files, const fs::path& chosen)
{
    return runAction(files, [&] {
        const fs::path target = fs::absolute(chosen);
        const fs::path folder = target.parent_path();
        const std::string what = "The back-up could not be written to " + quoted(target);
        const std::string after = ".";
        if (sameFile(target, files.book))
            throw Refused("A back-up cannot be saved over the data file itself; choose another file.");
        // Over the lock file the back-up would end the main program's hold on
        // the book; as its journal it would be taken for a save to roll back.
        if (companionOfBook(target, files))
            throw Refused("A back-up cannot be saved over the lock file or journal of the data file; choose another file.");
        std::error_code ec;
        if (fs::is_directory(target, ec))
            throw Refused(what + ": it is a folder.");
        // SQLite would play such a journal into the back-up at its first opening.
        if (const auto journal = liveJournalBeside(target))
            throw Refused(what + ": the journal " + quoted(*journal) + " lies beside it; choose another name.");
        const std::string bookWhat = "The data file " + quoted(files.book) + " could not be read";
        // Another connection holding the book past the wait is writing it: the
        // main program's long save, or a second Stowkeep compacting it.
        const auto busy = [&] {
            return Refused("The data file " + quoted(files.book) + " is in use by another program that is writing to it;"
                           " try the back-up again in a moment.");
        };
        const auto damaged = [&](const std::string& why, const std::string& advice) {
            return Refused("The data file " + quoted(files.book) + " is damaged (" + why
                           + "), so no back-up was written; " + advice + ".");
        };
        const std::string restoreInstead = "restore an earlier back-up instead";
        Marks marks;
        platform::Database book = step(bookWhat, ".", [&] {
            // A connection that may write, though it only reads: SQLite copies
            // many times faster through one (a read-only connection's VACUUM
            // INTO took 14 times as long on a large book). It writes the book
            // only to roll back the journal of a save that was cut off, which
            // SQLite takes for one only when no connection holds the book for
            // a save (the main program's save in progress is no such journal),
            // and which puts back the book as last committed, as the main
            // program's next start would; a book it may not write it reads as
            // a read-only connection would.
            platform::Database db = openAsItIs(files.book, platform::Database::Access::ReadWrite);
            try {
                marks = readMarks(db);
            } catch (const platform::DbError& e) {
                if (e.isBusy())
                    throw busy();
                // A connection that may not write the book cannot roll back the
                // journal of a save that was cut off; the main program does at its next start.
                if (const auto journal = liveJournalBeside(files.book); journal && !e.isDamage())
                    throw Refused("The data file " + quoted(files.book) + " holds a save that was cut off (the journal "
                                  + quoted(*journal) + " lies beside it); start Tamsel Standard and close it again, "
                                  "then take the back-up.");
                if (e.isDamage())
                    throw damaged(e.isNotADatabase() ? std::string("it is no database file") : kBrokenPages, restoreInstead);
                throw;
            }
            if (marks.applicationId != platform::kApplicationId)
                throw Refused("The data file " + quoted(files.book) + " is not a Tamsel Standard database; nothing was saved.");
            if (marks.version > platform::kSchemaVersion)
                throw Refused("The data file " + quoted(files.book) + newerText(marks.version)
                              + ", so this program writes no back-up of it.");
            // A restore holds a file against the current layout; one of an older
            // layout is brought up to date first, and held against it then.
            if (marks.version == platform::kSchemaVersion)
                if (const auto differences = db::layoutDifferences(db, {kSealTable}); !differences.empty())
                    throw Refused("The data file " + quoted(files.book) + " is not a whole data file of Tamsel Standard ("
                                  + listed(differences) + "), so no back-up was written; " + restoreInstead + ".");
            return db;
        });
        const FolderNote note(files, folder);
        removeStaleTemporaries(folder);
        std::optional<TempFile> temp;
        step(what, after, [&] { temp.emplace(folder); });

        // The full check reads the book on a connection of its own while the
        // copy is written, checked and sealed beside it (the check takes the
        // longer). The copy counts only once the check found the book sound:
        // it is written row by row, and would pass a row changed inside a page
        // off as sound. A save committed between the check and the copy's own
        // read is SQLite's writing, which damages nothing.
        auto integrity = checkAside(files.book);
        RowFault fault;
        std::exception_ptr copyFailure;
        try {
            step(what, after, [&] {
                try {
                    copyCompacted(book, temp->path());
                } catch (const platform::DbError& e) {
                    if (e.isBusy())
                        throw busy();
                    if (e.isDamage())
                        throw damaged(kBrokenPages, restoreInstead);
                    throw;
                }
                // What a restore of the copy would refuse beyond SQLite's own
                // checks, asked of the copy: it holds the rows the book held.
                if (marks.version == platform::kSchemaVersion) {
                    platform::Database copy = openAsItIs(temp->path(), platform::Database::Access::ReadOnly);
                    fault = rowFault(copy);
                }
                if (fault.kind == RowFault::Kind::None)
                    sealCopy(temp->path());
            });
        } catch (...) {
            copyFailure = std::current_exception();
        }
        std::string damage;
        try {
            damage = damageFound(integrity);
        } catch (const platform::DbError& e) {
            if (e.isBusy())
                throw busy();
            throw Refused(bookWhat + ": " + reasonOf(e) + ".");
        } catch (const std::system_error& e) {
            throw Refused(bookWhat + ": " + systemReason(e.code().value()) + ".");
        }
        if (!damage.empty())
            throw damaged(damage, restoreInstead);
        if (copyFailure)
            std::rethrow_exception(copyFailure);
        if (fault.kind != RowFault::Kind::None)
            throw damaged(fault.what, adviceFor(fault));
        step(what, after, [&] {
            // The copy is read back before it takes the chosen name: our marks,
            // and every page the copy's header counts is in the file. SQLite
            // wrote it from the book's rows, so a full integrity check would
            // only repeat the book's state at several seconds a million lines.
            platform::Database copy = platform::Database::openUnchecked(temp->path().string(), platform::Database::Access::ReadOnly);
            const auto pages = copy.scalar("PRAGMA page_count").toInt() * copy.scalar("PRAGMA page_size").toInt();
            if (readMarks(copy).applicationId != platform::kApplicationId
                || pages != static_cast<std::int64_t>(fs::file_size(temp->path())))
                throw Refused(what + ": the copy did not read back whole.");
        });
        step(what, after, [&] {
            flushToDisk(temp->path(), 0);
            if (::rename(temp->path().c_str(), target.c_str()) != 0)
                throw std::system_error(errno, std::generic_category());
            temp->release();
            flushFolder(folder);
        });
    });
}

} // namespace backup
