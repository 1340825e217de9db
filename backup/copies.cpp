// Copies are made under a temporary name in their own folder and linked or
// renamed to their name once whole, sealed and durable, so a name never holds
// half a copy.
#include "backup/copies.h"

#include <cerrno>
#include <system_error>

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
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::system_error(errno, std::generic_category(), "cannot open " + quoted(file));
        ::close(fd);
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
    const std::string cannotRead = "The data file " + quoted(files.book) + " could not be read: ";
    const auto inUse = [&] {
        return Refused("The data file " + quoted(files.book) + " is in use by another program"
                       + (how == Settle::Writers ? " that is writing to it" : "") + "; try the " + what
                       + " again in a moment.");
    };
    try {
        std::optional<platform::Database> book;
        try {
            book = openAsItIs(files.book, platform::Database::Access::ReadWrite);
            // Taking the book as a save does is what makes SQLite play back a
            // journal it judges live; a plain read would take it only when
            // nobody holds the book, and a book we may not write a read alone
            // must do.
            book->exec(how == Settle::Anyone ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
            book->exec("ROLLBACK");
        } catch (const platform::DbError& e) {
            if (!book || (e.code() & 0xff) != kReadOnly)
                throw;
            readMarks(*book);
        }
    } catch (const platform::DbError& e) {
        if (e.isBusy())
            throw inUse();
        if (!e.isDamage())
            throw Refused(cannotRead + reasonOf(files.book, e) + kNothingChanged);
    } catch (const std::system_error& e) {
        throw Refused(cannotRead + systemReason(e.code().value()) + kNothingChanged);
    }
    if (const auto journal = liveJournalBeside(files.book))
        throw Refused("The data file " + quoted(files.book) + " holds a save that was cut off, and its journal "
                      + quoted(*journal) + " could not be played back into it, so nothing was changed.");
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
        book.reset();   // closed before the file is opened again for its reason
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
        try {
            sealCopy(m_temp->path());
        } catch (const platform::DbError& e) {
            // A book whose rows cannot all be read is kept as it was, unsealed;
            // a restore of it checks it as a file of an older build.
            if (!e.isDamage())
                throw;
        }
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
