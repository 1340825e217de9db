// A data file opened as it is, the book settled and held under the
// exclusive lock, and the copies SQLite writes: a compacted copy and the
// dated safety copy beside the book.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "backup/files.h"
#include "platform/data/database.h"

namespace backup {

struct BookFiles;

// Opens `file` as it is, reading through a memory map. SQLite says only
// "unable to open database file" of a file it cannot open; the system's
// reason (no permission, a folder in the way) is thrown as std::system_error
// when there is one, asked without opening the file, so that a lock another
// connection of ours holds on it stays. Throws platform::DbError otherwise.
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

// Who else may still be in the book when settleBook has taken it for a moment.
enum class Settle {
    Writers,   // no other program writes it (the restore renames a new book over it)
    Anyone,    // nor reads it (the compaction's new book replaces what they read)
};

// Puts the book as last committed before a restore or a compaction, under
// the exclusive lock, before anything else: a read-write connection takes the
// book for a moment as a save would (BEGIN IMMEDIATE, or EXCLUSIVE for
// `Settle::Anyone`), and so rolls back the journal of a save that a crash cut
// off, as SQLite judges it (liveJournalBeside). Refused, with `what` (the
// action, "restore") in the advice, when another program holds the book past
// SQLite's wait ("is in use ... try the restore again in a moment"), when
// such a journal lies beside it still or SQLite could not play it back (a
// book or journal we may not write or read: "move that journal to another
// folder, then try the restore again"), or when it cannot be read for another
// reason than damage. A book SQLite finds damaged is left to the caller.
void settleBook(const BookFiles& files, Settle how, const std::string& what);

// The book taken as settleBook takes it, for the moment a restore or
// compaction renames its new book over it, and held until the connection
// returned is closed: a program that ignores the lock file and has begun a
// save since (its journal's header not yet written) holds the book then, and
// one that has not yet begun cannot while it is held. Refused as settleBook
// refuses, and also when a journal lies beside the book that SQLite would
// play into the new book (liveJournalOnceWritten). Nothing when the book is
// one SQLite cannot take (damaged, or one we may not write): a restore
// replaces such a book all the same.
std::optional<platform::Database> holdBook(const BookFiles& files, Settle how, const std::string& what);

// For tests: runs `hook` each time holdBook is called, before it takes the
// book; an empty function takes it away. Returns the hook it replaces.
std::function<void()> setHoldBookHook(std::function<void()> hook);

// Writes a compacted copy of `source`, as last committed, into `path`, an
// empty file of ours. VACUUM INTO reads in one read transaction, so a writer
// beside it is no harm, and writes the rows only, never the free pages;
// SQLite does not flush what it wrote, nor does this. Throws platform::DbError
// (with the system's reason, such as a full disk, when there is one).
void copyCompacted(platform::Database& source, const std::filesystem::path& path);

// The dated safety copy of the book: written under a temporary name in the
// book's folder while the action still checks, sealed (but see writeAsItIs)
// and durable; it takes its dated name only when the action goes ahead
// (keep()), and is removed otherwise, so that an action that is refused
// leaves none.
class SafetyCopy {
public:
    // Makes its temporary file in `folder`. Throws Refused with the system's
    // reason when the folder cannot be written.
    explicit SafetyCopy(const std::filesystem::path& folder);

    // A compacted, sealed copy of the book at `book`, read on a connection
    // of its own. Throws Refused.
    void writeCompacted(const std::filesystem::path& book);

    // The copy before a restore, which must not need a sound book: the book
    // may be what the user restores for. A book SQLite opens is copied page
    // for page (SQLite's online backup), so it keeps the book exactly as it
    // was, damage included: a copy written row by row would rebuild its
    // indexes from rows that may be broken and pass the damage off as sound,
    // or lose the broken part the user may want back. It is sealed only when
    // SQLite's full integrity check finds the copy sound; otherwise it stays
    // exactly as copied, unsealed (writing the seal's table would take a page
    // that a damaged list of free pages may name while a table still uses
    // it). One SQLite cannot read at all (a damaged header, a foreign file)
    // is copied byte for byte, unsealed. Throws Refused.
    void writeAsItIs(const BookFiles& files);

    // Gives the written copy the first free name under `stamp`
    // (safetyCopyName) by a link that fails rather than replaces when the
    // name is taken, and returns it. Throws Refused.
    std::filesystem::path keep(const std::string& stamp);

private:
    std::filesystem::path m_folder;
    std::optional<TempFile> m_temp;
};

} // namespace backup
