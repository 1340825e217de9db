// Where the back-up program finds the book, and the lock it takes to change
// it. The three actions are in action_back_up.cpp, action_restore.cpp and
// action_compact.cpp.
#include "backup/backup_store.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "backup/refusal.h"
#include "platform/data/file_lock.h"

namespace fs = std::filesystem;

namespace backup {

BookFiles::BookFiles(const fs::path& workingFolder)
    : folder{fs::absolute(workingFolder) / "DB"}
    , book{folder / "tamselstd.MDB"}
    , lock{platform::lockPathFor(book.string())}
{
}

Failure checkBook(const BookFiles& files)
{
    std::error_code ec;
    if (!fs::is_regular_file(files.book, ec))
        return "The data file " + quoted(files.book) + " was not found; start Stowkeep in the folder of Tamsel Standard.";
    return std::nullopt;
}

Failure lockForChange(const BookFiles& files, platform::FileLock& lock, int waitMs)
{
    // The lock file is made here first when it is missing, so that a folder
    // that cannot be written is told as such: FileLock falls back to opening
    // an existing file read-only and would report only that there is none.
    std::error_code ec;
    if (!fs::exists(files.lock, ec)) {
        const int fd = ::open(files.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return "Stowkeep cannot make the lock file " + quoted(files.lock) + " in the data file's folder ("
                + systemReason(errno) + "), so nothing was changed.";
        ::close(fd);
    }
    try {
        lock = platform::FileLock::take(files.lock.string(), platform::FileLock::Mode::Exclusive, waitMs);
    } catch (const std::system_error& e) {
        return "The lock file " + quoted(files.lock) + " could not be taken: " + systemReason(e.code().value())
            + ", so nothing was changed.";
    }
    if (!lock.held())
        return std::string("Tamsel Standard still has the data file open; close it first, then try again.");
    return std::nullopt;
}

} // namespace backup
