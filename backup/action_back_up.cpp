// The back-up: the book checked whole and copied, compacted, into a file of
// the user's choice, while the main program may be open and writing.
#include "backup/backup_store.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <unistd.h>

#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/files.h"
#include "backup/refusal.h"

namespace fs = std::filesystem;

namespace backup {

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
        if (const auto journal = journalBeside(target))
            throw Refused(what + ": the journal " + quoted(*journal) + " lies beside it; choose another name.");
        const std::string bookWhat = "The data file " + quoted(files.book) + " could not be read";
        // Another connection holding the book past the wait is writing it: the
        // main program's long save, or a second Stowkeep compacting it.
        const auto busy = [&] {
            return Refused("The data file " + quoted(files.book) + " is in use by another program that is writing to it;"
                           " try the back-up again in a moment.");
        };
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
            Marks marks;
            try {
                marks = readMarks(db);
            } catch (const platform::DbError& e) {
                if (e.isBusy())
                    throw busy();
                // A connection that may not write the book cannot roll back the
                // journal of a save that was cut off; the main program does at its next start.
                if (const auto journal = journalBeside(files.book); journal && !e.isDamage())
                    throw Refused("The data file " + quoted(files.book) + " holds a save that was cut off (the journal "
                                  + quoted(*journal) + " lies beside it); start Tamsel Standard and close it again, "
                                  "then take the back-up.");
                if (e.isDamage())
                    throw Refused("The data file " + quoted(files.book) + " is damaged ("
                                  + (e.isNotADatabase() ? std::string("it is no database file") : kBrokenPages)
                                  + "), so no back-up was written; restore an earlier back-up instead.");
                throw;
            }
            if (marks.applicationId != platform::kApplicationId)
                throw Refused("The data file " + quoted(files.book) + " is not a Tamsel Standard database; nothing was saved.");
            return db;
        });
        probeWritable(folder, what, after);
        const FolderNote note(files, folder);
        removeStaleTemporaries(folder);
        TempFile temp{tempPathIn(folder)};
        step(what, after, [&] {
            const auto damaged = [&](const std::string& why) {
                return Refused("The data file " + quoted(files.book) + " is damaged (" + why
                               + "), so no back-up was written; restore an earlier back-up instead.");
            };
            try {
                // The full check first: the copy is written row by row and
                // would pass a row changed inside a page off as sound. A save
                // committed between the check and the copy's own read is
                // SQLite's writing, which damages nothing.
                if (const std::string damage = damageOf(book); !damage.empty())
                    throw damaged(damage);
                copyInto(book, temp.path());
            } catch (const platform::DbError& e) {
                if (e.isBusy())
                    throw busy();
                if (e.isDamage())
                    throw damaged(kBrokenPages);
                throw;
            }
        });
        step(what, after, [&] {
            // The copy is read back before it takes the chosen name: our marks,
            // and every page the copy's header counts is in the file. SQLite
            // wrote it from the book's rows, so a full integrity check would
            // only repeat the book's state at several seconds a million lines.
            platform::Database copy = platform::Database::openUnchecked(temp.path().string(), platform::Database::Access::ReadOnly);
            const auto pages = copy.scalar("PRAGMA page_count").toInt() * copy.scalar("PRAGMA page_size").toInt();
            if (readMarks(copy).applicationId != platform::kApplicationId
                || pages != static_cast<std::int64_t>(fs::file_size(temp.path())))
                throw Refused(what + ": the copy did not read back whole.");
        });
        step(what, after, [&] {
            if (::rename(temp.path().c_str(), target.c_str()) != 0)
                throw std::system_error(errno, std::generic_category());
            temp.release();
            flushFolder(folder);
        });
    });
}

} // namespace backup
