// The files around a data file as the back-up program handles them: its own
// temporary files and notes, each locked while its run lasts, journals judged
// as SQLite judges them, durable writes and byte copies; no SQLite here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

// The book is never opened here while a connection of ours is open on it:
// closing any descriptor of a file drops the locks SQLite holds on it.
namespace backup {

struct BookFiles;

// Flushes the file or folder at `path` to disk (`flags` added to the open).
// Throws std::system_error.
void flushToDisk(const std::filesystem::path& path, int flags);

// Makes the names in `folder` durable: a rename or link is not safe against a
// power cut until its folder is flushed. Throws std::system_error.
void flushFolder(const std::filesystem::path& folder);

// A new, empty file of ours under a hidden name in a folder, locked (flock)
// for as long as this object lives, so that a later start tells the file of a
// run that was killed (nobody holds its lock: the kernel dropped it with the
// run) from one being written, whatever process ids have been given since. It
// is made already locked, so no start sees it unlocked. SQLite writes it as
// an empty database file. Removed, with the journal SQLite may have left
// beside it, unless release() ran; the lock goes with the object.
class TempFile {
public:
    // Makes the file in `folder`. Throws std::system_error with the system's
    // reason (a folder that cannot be written, a full disk).
    explicit TempFile(const std::filesystem::path& folder);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    // Keeps the file (it was renamed to a name of its own); its lock goes at
    // once. No connection of ours may still be open on it.
    void release();

private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

// The note of the folder a back-up writes its temporary file in, beside the
// book, locked as a TempFile is and removed when the back-up ends: a Stowkeep
// killed midway leaves it unlocked, and the next start cleans that folder,
// wherever it is. A note that cannot be written only leaves a killed
// back-up's temporary file for a later back-up into its folder.
class FolderNote {
public:
    FolderNote(const BookFiles& files, const std::filesystem::path& folder);
    ~FolderNote();
    FolderNote(const FolderNote&) = delete;
    FolderNote& operator=(const FolderNote&) = delete;

private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

// Whether `a` and `b` name the same file.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `path` names the book's lock file or one of SQLite's journals of
// it, whether or not that file is there now.
bool companionOfBook(const std::filesystem::path& path, const BookFiles& files);

// The journal beside `file` that SQLite would play into it at its next
// opening, as SQLite judges it: a rollback journal ("-journal") whose first
// byte is not zero (a save cut off after its journal's header was written),
// or a write-ahead log ("-wal") that is not empty, beside a file that holds a
// page. A journal whose header was never written (a save or compaction killed
// before its first flush) or one emptied at a commit is no cut-off save, and
// neither is any journal beside a missing or empty (0-byte) file, which
// SQLite deletes as a remnant: SQLite ignores them, and so does the back-up
// program. Nothing when there is none. Whether another connection holds the
// file for a save, which makes SQLite leave even such a journal alone, is the
// caller's to know.
std::optional<std::filesystem::path> liveJournalBeside(const std::filesystem::path& file);

// The journal beside the name `file` that SQLite would play into a data file
// renamed or written there, whatever is at `file` now: as liveJournalBeside
// for a file that holds pages.
std::optional<std::filesystem::path> liveJournalOnceWritten(const std::filesystem::path& file);

// Copies the file `from` byte for byte into `to`, a new empty file of ours,
// and makes it durable. Only for a book SQLite cannot read, under the
// exclusive lock and with no connection of ours open on it: closing this
// descriptor would drop such a connection's locks. Throws std::system_error.
void copyBytes(const std::filesystem::path& from, const std::filesystem::path& to);

// The system's error on writing a page at `offset` of the file `path` (or
// its end, when further), or 0. Only for a file of ours about to be removed.
int writeFailure(const std::filesystem::path& path, off_t offset);

} // namespace backup
