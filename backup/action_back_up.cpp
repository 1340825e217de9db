// The back-up: the book copied, compacted and sealed, into a file of the
// user's choice while the main program may be open and writing, and kept only
// when the book passes every check its restore would make.
#include "backup/backup_store.h"

#include <cerrno>
#include <cstdint>
#include <exception>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "backup/book_open.h"
#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/files.h"
#include "backup/refusal.h"
#include "backup/seal.h"
#include "db/upgrade.h"

namespace fs = std::filesystem;

namespace backup {

namespace {

// What a restore of the copy at `copy` (of a book with `marks`) would refuse
// beyond SQLite's integrity check. A copy of an older layout is brought up to
// date first, as its restore would bring it, on a page-for-page copy of it in
// `folder`: the back-up keeps the book's own layout.
RowFault faultForRestore(const BookFiles& files, const fs::path& copy, const Marks& marks, const fs::path& folder)
{
    platform::Database written = openAsItIs(copy, platform::Database::Access::ReadOnly);
    if (marks.version == platform::kSchemaVersion)
        return rowFault(written);
    const TempFile scratch(folder);
    written.backupTo(scratch.path().string());
    std::optional<platform::Database> upgraded;
    try {
        upgraded = platform::Database::open(scratch.path().string(), db::schemaUpgrades());
    } catch (const platform::DbError& e) {
        throw notUpgraded(files, kBackUpWords, e);
    }
    holdToLayout(*upgraded, files, kBackUpWords);
    return rowFault(*upgraded);
}

} // namespace

Failure backUp(const BookFiles& files, const fs::path& chosen)
{
    return runAction(files, [&] {
        const ActionWords& words = kBackUpWords;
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
        if (const auto journal = liveJournalOnceWritten(target))
            throw Refused(what + ": the journal " + quoted(*journal) + " lies beside it; choose another name.");
        const std::string bookWhat = "The data file " + quoted(files.book) + " could not be read";
        const std::string restoreInstead = words.restore + " instead";
        Marks marks;
        platform::Database book = openBook(files, words, marks);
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
                        throw bookInUse(files, words.name, true);
                    if (e.isDamage())
                        throw bookDamaged(files, words, kBrokenPages, restoreInstead);
                    throw;
                }
                // Asked of the copy: it holds the rows the book held.
                fault = faultForRestore(files, temp->path(), marks, folder);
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
                throw bookInUse(files, words.name, true);
            throw Refused(bookWhat + ": " + reasonOf(e) + ".");
        } catch (const std::system_error& e) {
            throw Refused(bookWhat + ": " + systemReason(e.code().value()) + ".");
        }
        if (!damage.empty())
            throw bookDamaged(files, words, damage, restoreInstead);
        if (copyFailure)
            std::rethrow_exception(copyFailure);
        if (fault.kind != RowFault::Kind::None)
            throw bookDamaged(files, words, fault.what, adviceFor(fault, words));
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
        // Flushed, and its folder too, before it takes the name: a folder that
        // cannot be flushed leaves no file there (and a file the user chose to
        // replace as it was), as "Back-Up Not Saved" says.
        step(what, after, [&] {
            flushToDisk(temp->path(), 0);
            flushFolder(folder);
            if (::rename(temp->path().c_str(), target.c_str()) != 0)
                throw std::system_error(errno, std::generic_category());
            temp->release();
        });
        step("The back-up was saved at " + quoted(target) + ", but its folder could not be flushed to disk once more",
             ", so it may not outlast a power cut; take the back-up again.", [&] { flushFolder(folder); });
    });
}

} // namespace backup
