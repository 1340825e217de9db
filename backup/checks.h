// The checks of a data file, each answering in the user's words ("" when the
// file passes): its size against its header, SQLite's integrity and reference
// checks, and the rules its triggers keep. The data kept beside the lines is
// kept_data's.
#pragma once

#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace platform { class Database; }

namespace backup {

// What is damaged in a file SQLite cannot read whole, said for the user.
extern const std::string kBrokenPages;

// The first few of `items`, joined for a sentence, and how many more there are.
std::string listed(const std::vector<std::string>& items);

// Rows that break a rule of their table, said for the user from SQLite's
// text: integrity_check's lines ("CHECK constraint failed in Jobs", "NULL value
// in Jobs.JobNo") or an insert's failure ("NOT NULL constraint failed:
// Jobs.JobNo"), the table named by `table` where the text does not name it.
// "" for a text that tells of no such rule.
std::string brokenRule(const std::string& text, std::string table = {});

// The first problem of a file's rows and references, in the user's words.
// Throws platform::DbError.
std::string referencesDamage(platform::Database& db);

// The first problem SQLite's full integrity check finds, in the user's words,
// or "" for a sound file. The full check, never quick_check alone: a changed
// byte inside a row leaves every page readable and only its indexes disagree
// with it, and a copy written row by row (VACUUM INTO, the restore's rebuild)
// would rebuild the indexes from the changed row and hide it for good. No
// copy is ever kept from a file this check finds damaged. Throws platform::DbError.
std::string integrityDamage(platform::Database& db);

// The first problem the full checks find, its pages and rows first, then its
// references; "" for a sound file. Throws platform::DbError.
std::string damageOf(platform::Database& db);

// The full checks (damageOf) of the file at `file`, read-only on a connection
// and in a thread of their own, so that they read beside a copy of the file
// being written.
std::future<std::string> checkAside(const std::filesystem::path& file);

// What the checks checkAside launched found, "" for a sound file: broken
// pages also when SQLite met the damage as an error on the way. Throws the
// platform::DbError or std::system_error of any other failure.
std::string damageFound(std::future<std::string>& checks);

// How the database file `file` departs from a whole one by its size, read
// from its header (SQLite refuses to count the pages of a file cut short):
// "" when it does not, or when the header cannot be read. Never for the book,
// whose descriptors are SQLite's.
std::string sizeFault(const std::filesystem::path& file);

// The first rows that a rule kept by the current layout's triggers would
// refuse as they go into a new book ("rows of Jobs break a rule of that table
// (a job's amounts are whole cents)", as the restore says it), or "" when
// every row keeps them: each trigger that refuses a new row is asked of every
// row already there. Only for a file of the current layout. Throws
// platform::DbError.
std::string triggerRuleBreak(platform::Database& db);

// What a file of the current layout holds that a restore of it refuses
// beyond SQLite's own checks, the first found of: rows a trigger's rule
// refuses, a voucher's amount that is not its debits, and what the lines give
// and no longer match (kept_data). Throws platform::DbError.
struct RowFault {
    enum class Kind { None, Rule, Amount, Derived };
    Kind kind = Kind::None;
    std::string what;   // in the user's words, as a restore says it
};
RowFault rowFault(platform::Database& db);

// The current layout's triggers that refuse a new row but are not of the form
// triggerRuleBreak reads; empty when it asks every one.
std::vector<std::string> unreadRefusingTriggers();

} // namespace backup
