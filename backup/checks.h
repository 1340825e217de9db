// The checks of a data file, each answering in the user's words ("" when the
// file passes): its size against its header, SQLite's integrity and reference
// checks, and the data the book keeps beside its lines held against them.
#pragma once

#include <filesystem>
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

// How the database file `file` departs from a whole one by its size, read
// from its header (SQLite refuses to count the pages of a file cut short):
// "" when it does not, or when the header cannot be read. Never for the book,
// whose descriptors are SQLite's.
std::string sizeFault(const std::filesystem::path& file);

// The first of the book's kept data that disagrees with its lines, said for
// the user, or "" when all agree: the lines' copies of their voucher's year,
// date and counting, each account's month totals, the day book's day totals
// and each voucher's amount (the sum of its debits; the opening-balance
// voucher's is 0). A voucher whose debits and credits differ is no fault: the
// program saves such a voucher, showing only the difference. Set-based, so a
// book of a million lines is checked in a few seconds. Throws platform::DbError.
std::string keptDataDisagreement(platform::Database& book);

} // namespace backup
