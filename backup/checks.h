// The checks of a data file, each answering in the user's words ("" when it
// passes): its size against its header, SQLite's integrity and reference
// checks, the rules its triggers keep, and the one order they are asked in.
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
// copy written row by row is ever kept from a file this check finds damaged.
// Throws platform::DbError.
std::string integrityDamage(platform::Database& db);

// SQLite's full integrity check (integrityDamage) of the file at `file`,
// read-only on a connection and in a thread of its own, so that it reads
// beside a copy of the file being written.
std::future<std::string> checkAside(const std::filesystem::path& file);

// What the check checkAside launched found, "" for a sound file: broken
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
// row of the file's schema `schema` ("main", or a file attached), the
// triggers taken table by table in the order the layout makes the tables, or
// only those of `table` when one is given. Only for a file of the current
// layout. Throws platform::DbError.
std::string triggerRuleBreak(platform::Database& db, const std::string& schema = "main",
                             const std::string& table = {});

// What a file of the current layout holds that a restore refuses beyond
// SQLite's integrity check, the first found in this one order, which the
// back-up, the restore's build and the compaction all follow: rows a
// trigger's rule refuses, rows referring to rows that are not there, a
// voucher's amount that is not its debits, and what the lines give and no
// longer match (kept_data). `Rules::Held` leaves out the first, for a book
// whose rows went in under those very triggers. Throws platform::DbError.
struct RowFault {
    enum class Kind { None, Rule, Reference, Amount, Derived };
    Kind kind = Kind::None;
    std::string what;   // in the user's words, as a restore says it
};
enum class Rules { Ask, Held };
RowFault rowFault(platform::Database& db, Rules rules = Rules::Ask);

// The current layout's triggers that refuse a new row but are not of the form
// triggerRuleBreak reads; empty when it asks every one.
std::vector<std::string> unreadRefusingTriggers();

} // namespace backup
