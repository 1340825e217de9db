// The book opened for a back-up or a compaction and held to what a restore
// would refuse of it, and the sentences the two actions refuse it with.
#pragma once

#include <string>

#include "backup/checks.h"
#include "backup/copies.h"
#include "backup/refusal.h"
#include "platform/data/database.h"

namespace backup {

// How a refusal of an action on the book goes on, in the user's words.
struct ActionWords {
    std::string name;      // as "try the back-up again in a moment" says it
    std::string notDone;   // after the reason: ", so no back-up was written"
    std::string restore;   // the advice to restore instead: "restore an earlier back-up"
};
extern const ActionWords kBackUpWords;
extern const ActionWords kCompactionWords;

// "The data file ... is damaged (`why`), so no back-up was written; `advice`."
Refused bookDamaged(const BookFiles& files, const ActionWords& words, const std::string& why, const std::string& advice);

// What the user can do about a book whose rows hold `fault`: compact it first
// when only what the lines give disagrees with them ("choose \"Compact and
// Repair Data\" ..."; only a back-up refuses so), save the voucher again when
// its amount does, else restore.
std::string adviceFor(const RowFault& fault, const ActionWords& words);

// Opens the book on a connection that may write (SQLite copies many times
// faster through one; see backUp) and reads its marks into `marks`. Refused,
// naming the book and what the user can do, when another program holds it
// for a save past SQLite's wait (in use), it is damaged or no database, a
// save was cut off in a book we may not write, it is not of this program or
// of a newer version, or it is of the current layout and lacks or changes
// any of its objects (holdToLayout). Throws Refused.
platform::Database openBook(const BookFiles& files, const ActionWords& words, Marks& marks);

// Refuses the book, named by `files`, when `db` (the book, or a copy of it
// brought up to date) lacks or changes a table, column, index, trigger or
// view of the current layout or holds one more, the seal's table aside, as a
// restore refuses such a file. Throws Refused or platform::DbError.
void holdToLayout(platform::Database& db, const BookFiles& files, const ActionWords& words);

// The book, named by `files`, refused when its copy of an older layout could
// not be brought up to date (`e` says why), as a restore refuses such a file.
Refused notUpgraded(const BookFiles& files, const ActionWords& words, const platform::DbError& e);

} // namespace backup
