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

#include "backup/book_open.h"
#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/files.h"
#include "backup/kept_data.h"
#include "backup/refusal.h"
#include "backup/seal.h"
#include "db/upgrade.h"
#include "platform/data/file_lock.h"

namespace fs = std::filesystem;

namespace backup {

Failure compact(const BookFiles& files, const platform::FileLock& held, const std::string& stamp, std::string* mended)
{
    assert(held.held());
    (void)held;
    return runAction(files, [&] {
        const ActionWords& words = kCompactionWords;
        settleBook(files, Settle::Anyone, words.name);
        Marks marks;
        std::optional<platform::Database> book = openBook(files, words, marks);
        const std::string what = "The data file could not be compacted";
        const std::string nothing = ", so nothing was changed.";

        // Three readers of the book at once, each on a connection of its own:
        // the full check, the safety copy, and the new book, which holds what
        // the check passes. Nobody else writes the book meanwhile: the main
        // program is closed, and settleBook found no other program in it.
        SafetyCopy safety(files.folder);
        std::optional<TempFile> next;
        step(what, nothing, [&] { next.emplace(files.folder); });
        auto integrity = checkAside(files.book);
        auto safetyWritten = std::async(std::launch::async, [&safety, bookFile = files.book] {
            safety.writeCompacted(bookFile);
        });
        RowFault fault;
        std::string rebuilt;
        std::exception_ptr nextFailure;
        try {
            step(what, nothing, [&] {
                copyCompacted(*book, next->path());
                // The new book of an older layout is brought up to date, as
                // the main program's next start would bring it, and then held
                // to what a restore refuses like any other.
                std::optional<platform::Database> copy;
                if (marks.version < platform::kSchemaVersion) {
                    try {
                        copy = platform::Database::open(next->path().string(), db::schemaUpgrades());
                    } catch (const platform::DbError& e) {
                        throw notUpgraded(files, words, e);
                    }
                } else {
                    copy = openAsItIs(next->path(), platform::Database::Access::ReadWrite);
                }
                copy->exec("DROP TABLE IF EXISTS main." + kSealTable);   // a seal is no part of a book
                if (marks.version < platform::kSchemaVersion)
                    holdToLayout(*copy, files, words);
                fault = rowFault(*copy);
                if (fault.kind == RowFault::Kind::Derived)
                    rebuilt = rebuildFromLines(*copy);
            });
        } catch (...) {
            nextFailure = std::current_exception();
        }
        const std::string damage = step("The data file " + quoted(files.book) + " could not be checked", nothing,
                                        [&] { return damageFound(integrity); });
        if (!damage.empty())
            throw bookDamaged(files, words, damage, words.restore + " instead");
        safetyWritten.get();
        if (nextFailure)
            std::rethrow_exception(nextFailure);
        if (fault.kind != RowFault::Kind::None && fault.kind != RowFault::Kind::Derived)
            throw bookDamaged(files, words, fault.what, adviceFor(fault, words));
        step(what, nothing, [&] { flushToDisk(next->path(), 0); });
        book.reset();
        // Held while the new book takes its name: a program that ignores the
        // lock and has begun a save since would lose it, and its journal would
        // be played into the new book.
        const auto hold = holdBook(files, Settle::Anyone, words.name);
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
