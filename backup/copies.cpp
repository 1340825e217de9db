// Copies are made under a temporary name in their own folder and renamed or
// linked to their name once whole and durable, so a name never holds half a copy.
#include "backup/copies.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "backup/backup_rules.h"
#include "backup/backup_store.h"
#include "backup/files.h"
#include "backup/refusal.h"

namespace fs = std::filesystem;

namespace backup {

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

void copyInto(platform::Database& source, const fs::path& path)
{
    try {
        source.exec("VACUUM INTO ?", {path.string()});
    } catch (const platform::DbError& e) {
        // SQLite's own text for a failed write is only "disk I/O error".
        const int error = source.lastSystemError();
        removeTemp(path);
        if (error != 0)
            throw platform::DbError(e.code(), e.message() + " (" + systemReason(error) + ")", e.sql());
        throw;
    }
    flushToDisk(path, 0);
}

fs::path writeSafetyCopy(const fs::path& folder, const std::string& stamp,
                         const std::function<void(const fs::path&)>& copy)
{
    const std::string what = "The safety copy of the data file could not be written in " + quoted(folder);
    const std::string after = ", so nothing was changed.";
    probeWritable(folder, what, after);
    TempFile temp{tempPathIn(folder)};
    step(what, after, [&] { copy(temp.path()); });
    for (int n = 1;; ++n) {
        const fs::path name = folder / safetyCopyName(stamp, n);
        if (::link(temp.path().c_str(), name.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            // A file system without hard links: the free name is looked for first.
            std::error_code ec;
            if (fs::exists(name, ec))
                continue;
            if (::rename(temp.path().c_str(), name.c_str()) != 0)
                throw Refused(what + ": " + systemReason(errno) + after);
            temp.release();
        }
        step(what, after, [&] { flushFolder(folder); });
        return name;
    }
}

fs::path writeSafetyCopy(platform::Database& book, const fs::path& folder, const std::string& stamp)
{
    return writeSafetyCopy(folder, stamp, [&](const fs::path& path) { copyInto(book, path); });
}

void writeSafetyCopyBeforeRestore(const BookFiles& files, const std::string& stamp)
{
    {
        std::optional<platform::Database> book;
        try {
            book = openAsItIs(files.book, platform::Database::Access::ReadWrite);
            readMarks(*book);
        } catch (const platform::DbError& e) {
            book.reset();   // closed before the file is opened again for its reason
            if (!e.isDamage())
                throw Refused("The data file " + quoted(files.book) + " could not be read: " + reasonOf(files.book, e)
                              + ", so nothing was changed.");
        } catch (const std::system_error& e) {
            throw Refused("The data file " + quoted(files.book) + " could not be read: " + systemReason(e.code().value())
                          + ", so nothing was changed.");
        }
        if (book) {
            writeSafetyCopy(files.folder, stamp, [&](const fs::path& path) { book->backupTo(path.string()); });
            return;
        }
    }
    writeSafetyCopy(files.folder, stamp, [&](const fs::path& path) { copyBytes(files.book, path); });
}

} // namespace backup
