// Opening a data file as it is, settling and holding the book, and the
// compacted and safety copies, each written by SQLite (only a book SQLite
// cannot read at all is copied byte for byte).
#include "backup/copies.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "backup/backup_rules.h"
#include "backup/backup_store.h"
#include "backup/refusal.h"
#include "backup/seal.h"

namespace fs = std::filesystem;

namespace backup {

namespace {

constexpr int kReadOnly = 8;   // SQLITE_READONLY: a book the connection may not write

const std::string kNothingChanged = ", so nothing was changed.";

std::string safetyCopyFailure(const fs::path& folder)
{
    return "The safety copy of the data file could not be written in " + quoted(folder);
}

std::function<void()>& holdBookHook()
{
    static std::function<void()> hook;
    return hook;
}

// A save a crash cut off whose journal SQLite did not play back (`why`, in
// parentheses, or ""), with what the user can do: without the journal the
// book is as the cut-off save left it, which the action then judges.
Refused cutOffSave(const BookFiles& files, const fs::path& journal, const std::string& what, const std::string& why = {})
{
    return Refused("The data file " + quoted(files.book) + " holds a save that was cut off, and its journal "
                   + quoted(journal) + " could not be played back into it" + why + ", so nothing was changed; move "
                   "that journal to another folder, then try the " + what + " again.");
}

// Opens the book and takes it as a save would (settleBook), returning the
// connection inside the transaction that holds it; nothing when SQLite finds
// the book damaged or it may not be written, which only a read can then
// settle. Throws Refused.
std::optional<platform::Database> takeBook(const BookFiles& files, Settle how, const std::string& what)
{
    const std::string cannotRead = "The data file " + quoted(files.book) + " could not be read: ";
    try {
        std::optional<platform::Database> book;
        try {
            book = openAsItIs(files.book, platform::Database::Access::ReadWrite);
            // Taking the book as a save does is what makes SQLite play back a
            // journal it judges live; a plain read would take it only when
            // nobody holds the book, and a book we may not write a read alone
            // must do.
            book->exec(how == Settle::Anyone ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
            return book;
        } catch (const platform::DbError& e) {
            if (!book || (e.code() & 0xff) != kReadOnly)
                throw;
            readMarks(*book);
        }
    } catch (const platform::DbError& e) {
        if (e.isBusy())
            throw bookInUse(files, what, how == Settle::Writers);
        // A book we may not write, or a journal we may not read: SQLite
        // cannot play it back, and says only that it may not write.
        if (const auto journal = liveJournalBeside(files.book))
            throw cutOffSave(files, *journal, what, " (" + reasonOf(e) + ")");
        if (!e.isDamage())
            throw Refused(cannotRead + reasonOf(files.book, e) + kNothingChanged);
    } catch (const std::system_error& e) {
        throw Refused(cannotRead + systemReason(e.code().value()) + kNothingChanged);
    }
    return std::nullopt;
}

} // namespace

platform::Database openAsItIs(const fs::path& file, platform::Database::Access access)
{
    try {
        platform::Database db = platform::Database::openUnchecked(file.string(), access);
        // The checks and copies read every page: through a memory map instead
        // of SQLite's small page cache they take a third of the time (most of
        // it the system's, copying pages in). Only address space; the file is
        // not changed by it.
        db.scalar("PRAGMA mmap_size = 1073741824");
        return db;
    } catch (const platform::DbError& e) {
        if (e.isDamage())
            throw;
        // Asked, not opened: closing a descriptor of the file would drop the
        // locks another connection of ours holds on it.
        if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot open " + quoted(file));
        throw;
    }
}

Marks readMarks(platform::Database& db)
{
    return {db.scalar("PRAGMA application_id").toInt(), db.scalar("PRAGMA user_version").toInt()};
}

std::string newerText(std::int64_t version)
{
    return " comes from a newer version of Tamsel Standard (layout " + std::to_string(version)
        + "; this program reads layout " + std::to_string(platform::kSchemaVersion) + ")";
}

void settleBook(const BookFiles& files, Settle how, const std::string& what)
{
    takeBook(files, how, what);   // let go at once: closing the connection ends its transaction
    if (const auto journal = liveJournalBeside(files.book))
        throw cutOffSave(files, *journal, what);
}

std::optional<platform::Database> holdBook(const BookFiles& files, Settle how, const std::string& what)
{
    if (holdBookHook())
        holdBookHook()();
    std::optional<platform::Database> held = takeBook(files, how, what);
    // Judged for the new book, which takes the book's name and would have
    // such a journal played into it, whatever the book is now.
    if (const auto journal = liveJournalOnceWritten(files.book))
        throw cutOffSave(files, *journal, what);
    return held;
}

std::function<void()> setHoldBookHook(std::function<void()> hook)
{
    return std::exchange(holdBookHook(), std::move(hook));
}

void copyCompacted(platform::Database& source, const fs::path& path)
{
    try {
        source.exec("VACUUM INTO ?", {path.string()});
    } catch (const platform::DbError& e) {
        // SQLite's own text for a failed write is only "disk I/O error".
        if (const int error = source.lastSystemError(); error != 0)
            throw platform::DbError(e.code(), e.message() + " (" + systemReason(error) + ")", e.sql());
        throw;
    }
}

SafetyCopy::SafetyCopy(const fs::path& folder) : m_folder{folder}
{
    step(safetyCopyFailure(m_folder), kNothingChanged, [&] { m_temp.emplace(m_folder); });
}

void SafetyCopy::writeCompacted(const fs::path& book)
{
    step(safetyCopyFailure(m_folder), kNothingChanged, [&] {
        {
            // A connection that may write, though it only reads: SQLite copies
            // many times faster through one (see backUp).
            platform::Database source = openAsItIs(book, platform::Database::Access::ReadWrite);
            copyCompacted(source, m_temp->path());
        }
        sealCopy(m_temp->path());
        flushToDisk(m_temp->path(), 0);
    });
}

void SafetyCopy::writeAsItIs(const BookFiles& files)
{
    const std::string what = safetyCopyFailure(m_folder);
    std::optional<platform::Database> book;
    try {
        book = openAsItIs(files.book, platform::Database::Access::ReadWrite);
        readMarks(*book);
    } catch (const platform::DbError& e) {
        book.reset();   // closed before the file is asked again for its reason
        if (!e.isDamage())
            throw Refused("The data file " + quoted(files.book) + " could not be read: " + reasonOf(files.book, e)
                          + kNothingChanged);
    } catch (const std::system_error& e) {
        throw Refused("The data file " + quoted(files.book) + " could not be read: " + systemReason(e.code().value())
                      + kNothingChanged);
    }
    if (!book) {
        step(what, kNothingChanged, [&] { copyBytes(files.book, m_temp->path()); });
        return;
    }
    step(what, kNothingChanged, [&] { book->backupTo(m_temp->path().string()); });
    book.reset();
    step(what, kNothingChanged, [&] {
        bool sound = false;
        try {
            platform::Database copy = openAsItIs(m_temp->path(), platform::Database::Access::ReadOnly);
            sound = copy.integrityCheck() == "ok";
        } catch (const platform::DbError& e) {
            // A copy SQLite cannot read whole is kept as it was, unsealed; a
            // restore of it checks it as a file of an older build.
            if (!e.isDamage())
                throw;
        }
        if (sound)
            sealCopy(m_temp->path());
        flushToDisk(m_temp->path(), 0);
    });
}

fs::path SafetyCopy::keep(const std::string& stamp)
{
    const std::string what = safetyCopyFailure(m_folder);
    for (int n = 1;; ++n) {
        const fs::path name = m_folder / safetyCopyName(stamp, n);
        if (::link(m_temp->path().c_str(), name.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            // A file system without hard links: the free name is looked for first.
            std::error_code ec;
            if (fs::exists(name, ec))
                continue;
            if (::rename(m_temp->path().c_str(), name.c_str()) != 0)
                throw Refused(what + ": " + systemReason(errno) + kNothingChanged);
            m_temp->release();
        }
        step(what, kNothingChanged, [&] { flushFolder(m_folder); });
        return name;
    }
}

} // namespace backup
