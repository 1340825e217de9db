// A data file opened as it is, its marks, and the copies SQLite writes of it:
// a compacted copy and the dated safety copy beside the book. Every copy goes
// through SQLite, never a byte copy of a live file, except the safety copy of
// a book SQLite cannot read at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/data/database.h"

namespace backup {

struct BookFiles;

// Opens `file` as it is, reading through a memory map. SQLite says only
// "unable to open database file" of a file it cannot open; the system's
// reason (no permission, a folder in the way) is thrown as std::system_error
// when there is one. No connection of ours is open on the file when opening
// it fails, so the descriptor tried here drops no lock of ours. Throws
// platform::DbError otherwise.
platform::Database openAsItIs(const std::filesystem::path& file, platform::Database::Access access);

// A file's marks: whose it is and its layout number.
struct Marks {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
};

// Reads the marks of `db`; its first read, where SQLite says that a file is
// no database, is damaged or is held by a writer. Throws platform::DbError.
Marks readMarks(platform::Database& db);

// " comes from a newer version ... (layout N; this program reads layout M)",
// to follow a file's name.
std::string newerText(std::int64_t version);

// Writes a compacted copy of `source`, as last committed, into the new file
// `path` and makes it durable. VACUUM INTO reads in one read transaction, so a
// writer beside it is no harm, and writes the rows only, never the free pages;
// SQLite does not flush what it wrote. A partial file is removed. Throws
// platform::DbError (with the system's reason, such as a full disk, when there
// is one) or std::system_error.
void copyInto(platform::Database& source, const std::filesystem::path& path);

// Writes the safety copy into `folder` under `stamp` with `copy` (which makes
// a new durable file at the path it is given), never over an existing file:
// the copy is made under a temporary name and then linked to the first free
// name (safetyCopyName), which fails rather than replaces when the name is
// taken. Returns its path. Throws Refused, naming the folder and the reason.
std::filesystem::path writeSafetyCopy(const std::filesystem::path& folder, const std::string& stamp,
                                      const std::function<void(const std::filesystem::path&)>& copy);

// The same as a compacted copy of `book`.
std::filesystem::path writeSafetyCopy(platform::Database& book, const std::filesystem::path& folder,
                                      const std::string& stamp);

// The safety copy before a restore, which must not need a sound book: the
// book may be what the user restores for. A book SQLite opens is copied page
// for page (SQLite's online backup; a read-write connection first rolls back
// a save that was cut off), so it keeps the book exactly as it was, damage
// included: a copy written row by row would rebuild its indexes from rows that
// may be broken and pass the damage off as sound, or lose the broken part the
// user may want back. It is also the fastest copy, and the restore does not
// wait on a full check of a book it is about to replace. One SQLite cannot
// read at all (a damaged header, a foreign file) is copied byte for byte.
// Throws Refused.
void writeSafetyCopyBeforeRestore(const BookFiles& files, const std::string& stamp);

} // namespace backup
