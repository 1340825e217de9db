// The data the book keeps beside its voucher lines, held against fresh sums
// of the lines, and its rebuild from them by a compaction.
#pragma once

#include <string>

namespace platform { class Database; }

// What the lines give (each line's copies of its voucher's year, date and
// counting, each account's month totals, the day book's day totals) a
// compaction rebuilds from them; each voucher's amount they do not give back
// (a changed amount and a changed line look alike). Only for a file of the
// current layout; set-based, so a book of a million lines is checked in a
// few seconds.
namespace backup {

// The first of what the lines give that disagrees with them, said for the
// user ("the month totals of account 10101001 for 2026-12 do not match its
// lines"), or "" when all agree. Throws platform::DbError.
std::string derivedDisagreement(platform::Database& book);

// The first voucher whose amount is not the sum of its lines' debits (the
// opening-balance voucher's stays 0), said for the user, or "". A voucher
// whose debits and credits differ is no fault: the program saves such a
// voucher, showing only the difference. Throws platform::DbError.
std::string amountDisagreement(platform::Database& book);

// Rebuilds from the lines, in one transaction, what the lines give and no
// longer match: first the lines' copies of their voucher, then the month
// totals and the day totals afresh. Returns what was rebuilt, said for the
// user ("the month totals of 2 accounts"; parts joined with "; "), or ""
// when all agreed and nothing was written. Throws platform::DbError.
std::string rebuildFromLines(platform::Database& book);

} // namespace backup
