// The seal every back-up and safety copy carries of its whole content, kept
// inside the file so that it travels with it; a restore recomputes it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform { class Database; }

// The seal is a digest (platform::RowDigest) of the file's marks, its schema
// and every row of every table, in a table of its own that only the back-up
// program knows; the restored book never holds that table. It tells damage (a
// changed byte on another drive or disc), not a forger: it takes no secret.
namespace backup {

// The table that holds the seal.
extern const std::string kSealTable;

// The seal of `db`'s content as it is now, the seal's table left out: the
// marks, every object of the schema (kind, name, table and text, in order of
// kind and name), then every table in order of name with its columns in order
// of name and its rows in the order of its key. Throws platform::DbError.
std::string contentSeal(platform::Database& db);

// Seals the copy of ours at `path`, on which no other connection is open: a
// seal table the copy may hold is replaced by one holding the seal of its
// content, in one transaction. Not flushed: the caller makes the copy
// durable. Throws platform::DbError.
void sealCopy(const std::filesystem::path& path);

// The seal `db` carries: nothing when it has no seal table (a file of an
// older build, or a data file itself); "" when the table is there but not as
// the back-up program writes it, which only a change since can make; else the
// seal. Throws platform::DbError.
std::optional<std::string> recordedSeal(platform::Database& db);

} // namespace backup
