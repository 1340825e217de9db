// The files around a data file as the back-up program handles them: its own
// temporary files and the note of a back-up's folder, journals beside a file,
// durable writes and byte copies. No SQLite here: what is inside a file is
// the checks' and the copies' matter. The book is never opened here while a
// connection of ours is open on it: closing any descriptor of a file drops
// the locks SQLite holds on it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace backup {

struct BookFiles;

// A name for a new file in `folder` that nobody else uses, ending in
// `suffix`. The process's id in it tells a file of a running Stowkeep from one
// a killed one left.
std::filesystem::path tempPathIn(const std::filesystem::path& folder, std::string_view suffix = ".tmp");

// Makes and removes a file in `folder`, so that a folder that cannot be
// written is told with the system's own reason (SQLite's would be "unable to
// open database file"): throws Refused with `what` + ": " + the reason + `after`.
void probeWritable(const std::filesystem::path& folder, const std::string& what, const std::string& after);

// Flushes the file or folder at `path` to disk (`flags` added to the open).
// Throws std::system_error.
void flushToDisk(const std::filesystem::path& path, int flags);

// Makes the names in `folder` durable: a rename or link is not safe against a
// power cut until its folder is flushed. Throws std::system_error.
void flushFolder(const std::filesystem::path& folder);

// Removes a temporary file of ours and the journal SQLite may have left with
// it. Says nothing: a leftover temporary file harms nothing, and the failure
// before it matters.
void removeTemp(const std::filesystem::path& path);

// Removes the temporary file unless release() ran, and the journal SQLite may
// have left with it.
class TempFile {
public:
    explicit TempFile(std::filesystem::path path) : m_path{std::move(path)} {}
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    std::filesystem::path m_path;
};

// The note of the folder a back-up writes its temporary file in, beside the
// book, removed when the back-up ends: a Stowkeep killed midway leaves it, and
// the next start cleans that folder, wherever it is. A note that cannot be
// written only leaves a killed back-up's temporary file for a later back-up
// into its folder.
class FolderNote {
public:
    FolderNote(const BookFiles& files, const std::filesystem::path& folder);
    ~FolderNote();
    FolderNote(const FolderNote&) = delete;
    FolderNote& operator=(const FolderNote&) = delete;

private:
    std::filesystem::path m_path;
};

// Whether `a` and `b` name the same file.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `path` names the book's lock file or one of SQLite's journals of
// it, whether or not that file is there now.
bool companionOfBook(const std::filesystem::path& path, const BookFiles& files);

// A journal beside a file means a change of it was cut off: its pages are
// only whole together with the journal, which the copy would leave behind.
std::optional<std::filesystem::path> journalBeside(const std::filesystem::path& file);

// Copies the file `from` byte for byte into the new file `to` and makes it
// durable. Only for a book SQLite cannot read, under the exclusive lock and
// with no connection of ours open on it: closing this descriptor would drop
// such a connection's locks. Throws std::system_error.
void copyBytes(const std::filesystem::path& from, const std::filesystem::path& to);

// The system's error on writing a page at `offset` of the file `path` (or
// its end, when further), or 0. Only for a file of ours about to be removed.
int writeFailure(const std::filesystem::path& path, off_t offset);

} // namespace backup
