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
        const fs::path chosen = fs::absolute(chosenPath);
        const std::string notRestored = ", so it was not restored.";
        std::error_code ec;
        if (!fs::is_regular_file(chosen, ec))
            throw Refused("The file " + quoted(chosen) + " was not found" + notRestored);
        if (sameFile(chosen, files.book))
            throw Refused(quoted(chosen) + " is the data file itself; choose a back-up to restore.");
        if (const auto journal = journalBeside(chosen))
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
        probeWritable(files.folder, copyWhat, nothing);
        TempFile temp{tempPathIn(files.folder)};
        std::optional<TempFile> upgraded;
        std::future<std::string> integrity;
        // A damaged file is told as such whatever else the build met: the
        // damage may be why it failed.
        const auto refuseIfDamaged = [&] {
            if (!integrity.valid())
                return;
            std::string damage;
            try {
                damage = integrity.get();
            } catch (const platform::DbError& e) {
                if (e.isDamage())
                    throw damaged(kBrokenPages);
                throw Refused(quoted(chosen) + " could not be read: " + reasonOf(e) + notRestored);
            } catch (const std::system_error& e) {
                throw Refused(quoted(chosen) + " could not be read: " + systemReason(e.code().value()) + notRestored);
            }
            if (!damage.empty())
                throw damaged(damage);
        };
        try {
            {
                std::optional<platform::Database> source;
                Marks marks;
                try {
                    source = openAsItIs(chosen, platform::Database::Access::ReadOnly);
                    marks = readMarks(*source);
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
                // page. The check reads on a connection of its own while the new
                // book is built beside it (each takes about half the restore of a
                // large book); the new book counts only once the check found the
                // file sound, and is thrown away otherwise. Its references are
                // checked on the new book, which holds the same rows.
                integrity = std::async(std::launch::async, [chosen] {
                    platform::Database own = openAsItIs(chosen, platform::Database::Access::ReadOnly);
                    return integrityDamage(own);
                });
                if (marks.version < platform::kSchemaVersion) {
                    // An older layout is brought up to date on a copy, page for
                    // page, of the file.
                    upgraded.emplace(tempPathIn(files.folder));
                    step(copyWhat, nothing, [&] { source->backupTo(upgraded->path().string()); });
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
                if (const auto differences = db::layoutDifferences(*source); !differences.empty())
                    throw Refused(quoted(chosen) + " is not a whole back-up of Tamsel Standard ("
                                  + listed(differences) + ")" + notRestored);
            }
            const fs::path checked = upgraded ? upgraded->path() : chosen;
            std::string refused;
            try {
                refused = buildBook(checked, temp.path());
            } catch (const platform::DbError& e) {
                if (e.isDamage())
                    throw damaged(kBrokenPages);
                throw Refused(copyWhat + ": " + reasonOf(e) + nothing);
            }
            refuseIfDamaged();
            if (!refused.empty())
                throw damaged(refused);
        } catch (...) {
            refuseIfDamaged();
            throw;
        }
        step(copyWhat, nothing, [&] { flushToDisk(temp.path(), 0); });
        upgraded.reset();

        writeSafetyCopyBeforeRestore(files, stamp);
        if (const auto journal = journalBeside(files.book))
            throw Refused("The journal " + quoted(*journal) + " lies beside the data file, so it was not replaced.");
        const std::string replaceWhat = "The data file " + quoted(files.book) + " could not be replaced";
        if (::rename(temp.path().c_str(), files.book.c_str()) != 0)
            throw Refused(replaceWhat + ": " + systemReason(errno) + "; it is as it was.");
        temp.release();
        step("The back-up was restored, but the folder " + quoted(files.folder) + " could not be flushed to disk", ".",
             [&] { flushFolder(files.folder); });
    });
}

} // namespace backup
