// The restore: the chosen file checked and built anew as a book of the
// current layout beside the book, the book's safety copy, and the rename.
#include "backup/backup_store.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <future>
#include <system_error>

#include <unistd.h>

#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/files.h"
#include "backup/rebuild.h"
#include "backup/refusal.h"
#include "backup/seal.h"
#include "db/layout_check.h"
#include "platform/data/file_lock.h"

namespace fs = std::filesystem;

namespace backup {

Failure restore(const BookFiles& files, const platform::FileLock& held, const fs::path& chosenPath,
                const std::string& stamp, std::span<const platform::SchemaUpgrade> upgrades)
{
    assert(held.held());
    (void)held;
    return runAction(files, [&] {
        // A save a crash cut off is rolled back first, as the main program's
        // next start would: the safety copy then holds the book as last
        // committed, and no journal of the old book is left to be played into
        // the new one.
        settleBook(files, Settle::Writers, "restore");
        const fs::path chosen = fs::absolute(chosenPath);
        const std::string notRestored = ", so it was not restored.";
        std::error_code ec;
        if (!fs::is_regular_file(chosen, ec))
            throw Refused("The file " + quoted(chosen) + " was not found" + notRestored);
        if (sameFile(chosen, files.book))
            throw Refused(quoted(chosen) + " is the data file itself; choose a back-up to restore.");
        if (const auto journal = liveJournalBeside(chosen))
            throw Refused(quoted(chosen) + " has the journal " + quoted(*journal)
                          + " beside it and may be incomplete" + notRestored);
        const auto damaged = [&](const std::string& why) {
            return Refused(quoted(chosen) + " is damaged (" + why + ")" + notRestored);
        };
        if (const std::string fault = sizeFault(chosen); !fault.empty())
            throw damaged(fault);

        // The book to be is written in the book's folder, so that it can be
        // renamed over the book; the file chosen is only ever read.
        const std::string copyWhat = "The back-up could not be copied into " + quoted(files.folder);
        const std::string nothing = ", so nothing was changed.";
        std::optional<TempFile> temp;
        step(copyWhat, nothing, [&] { temp.emplace(files.folder); });
        std::optional<TempFile> upgraded;
        SafetyCopy safety(files.folder);
        // What the check of the file on a connection of its own finds: its
        // damage, and the seal of its content when it carries one and is sound.
        struct Found {
            std::string damage;
            std::string seal;
        };
        std::future<Found> integrity;
        std::future<void> safetyWritten;
        std::optional<std::string> recorded;
        // A damaged file is told as such whatever else the build met: the
        // damage may be why it failed; a file changed since it was sealed,
        // before what the change broke.
        const auto refuseIfDamagedOrChanged = [&] {
            if (!integrity.valid())
                return;
            Found found;
            try {
                found = integrity.get();
            } catch (const platform::DbError& e) {
                if (e.isDamage())
                    throw damaged(kBrokenPages);
                throw Refused(quoted(chosen) + " could not be read: " + reasonOf(e) + notRestored);
            } catch (const std::system_error& e) {
                throw Refused(quoted(chosen) + " could not be read: " + systemReason(e.code().value()) + notRestored);
            }
            if (!found.damage.empty())
                throw damaged(found.damage);
            if (recorded && (recorded->empty() || *recorded != found.seal))
                throw Refused(quoted(chosen) + " has changed since it was written: its content no longer matches the "
                              "seal Stowkeep wrote into it" + notRestored);
        };
        try {
            {
                std::optional<platform::Database> source;
                Marks marks;
                try {
                    source = openAsItIs(chosen, platform::Database::Access::ReadOnly);
                    marks = readMarks(*source);
                    recorded = recordedSeal(*source);
                } catch (const platform::DbError& e) {
                    source.reset();
                    if (e.isNotADatabase())
                        throw Refused(quoted(chosen) + " is not a back-up of Tamsel Standard: it is no database file.");
                    if (e.isDamage())
                        throw damaged(kBrokenPages);
                    throw Refused(quoted(chosen) + " could not be read: " + reasonOf(chosen, e) + notRestored);
                } catch (const std::system_error& e) {
                    throw Refused(quoted(chosen) + " could not be read: " + systemReason(e.code().value()) + notRestored);
                }
                if (marks.applicationId != platform::kApplicationId)
                    throw Refused(quoted(chosen) + " is not a back-up of Tamsel Standard.");
                if (marks.version > platform::kSchemaVersion)
                    throw Refused(quoted(chosen) + newerText(marks.version) + notRestored);
                for (std::int64_t v = marks.version; v < platform::kSchemaVersion; ++v)
                    if (v < 1 || std::none_of(upgrades.begin(), upgrades.end(), [&](const auto& u) { return u.from == v; }))
                        throw Refused(quoted(chosen) + " is not a back-up of Tamsel Standard: its layout number "
                                      + std::to_string(marks.version) + " is none that Tamsel Standard writes.");
                // The file chosen itself is checked whole, since a copy would
                // rebuild its indexes from its rows and hide a row changed inside a
                // page, and its seal is worked out afresh from the file as it is.
                // Both read on a connection of their own while the new book is
                // built beside them (the build takes the longer); the new book
                // counts only once the file was found sound and as sealed, and is
                // thrown away otherwise. Its references are checked on the new
                // book, which holds the same rows.
                integrity = std::async(std::launch::async, [chosen, sealed = recorded.has_value()] {
                    platform::Database own = openAsItIs(chosen, platform::Database::Access::ReadOnly);
                    Found found{integrityDamage(own), {}};
                    if (sealed && found.damage.empty())
                        found.seal = contentSeal(own);
                    return found;
                });
                if (marks.version < platform::kSchemaVersion) {
                    // An older layout is brought up to date on a copy, page for
                    // page, of the file.
                    step(copyWhat, nothing, [&] {
                        upgraded.emplace(files.folder);
                        source->backupTo(upgraded->path().string());
                    });
                    source.reset();
                    try {
                        source = platform::Database::open(upgraded->path().string(), upgrades);
                    } catch (const platform::DbError& e) {
                        throw Refused(quoted(chosen) + " could not be brought up to this version: " + reasonOf(e) + notRestored);
                    }
                }
                // The tables, indexes, triggers and views the file has, held against
                // the current layout: the new book is made in the current layout
                // whatever the file's, and takes only tables it knows.
                if (const auto differences = db::layoutDifferences(*source, {kSealTable}); !differences.empty())
                    throw Refused(quoted(chosen) + " is not a whole back-up of Tamsel Standard ("
                                  + listed(differences) + ")" + notRestored);
            }
            // The safety copy of the book is written beside the build too, and
            // takes its name only once the restore goes ahead.
            safetyWritten = std::async(std::launch::async, [&] { safety.writeAsItIs(files); });
            const fs::path checked = upgraded ? upgraded->path() : chosen;
            std::string refused;
            try {
                refused = buildBook(checked, temp->path());
            } catch (const platform::DbError& e) {
                if (e.isDamage())
                    throw damaged(kBrokenPages);
                throw Refused(copyWhat + ": " + reasonOf(e) + nothing);
            }
            refuseIfDamagedOrChanged();
            if (!refused.empty())
                throw damaged(refused);
        } catch (...) {
            refuseIfDamagedOrChanged();
            throw;
        }
        step(copyWhat, nothing, [&] { flushToDisk(temp->path(), 0); });
        upgraded.reset();
        safetyWritten.get();
        // Held while the new book takes its name: a program that ignores the
        // lock and has begun a save since would lose it, and its journal would
        // be played into the new book.
        const auto hold = holdBook(files, Settle::Writers, "restore");
        const fs::path kept = safety.keep(stamp);
        const std::string replaceWhat = "The data file " + quoted(files.book) + " could not be replaced";
        if (::rename(temp->path().c_str(), files.book.c_str()) != 0)
            throw Refused(replaceWhat + ": " + systemReason(errno) + "; it is as it was, and the safety copy "
                          + quoted(kept) + " stays.");
        temp->release();
        step("The back-up was restored, but the folder " + quoted(files.folder) + " could not be flushed to disk", ".",
             [&] { flushFolder(files.folder); });
    });
}

} // namespace backup
