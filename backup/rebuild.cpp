// The restore's new book, made in the current layout and filled from a
// checked file through SQL (INSERT ... SELECT from the file attached), so
// that every rule of the new layout is SQLite's own, applied as each row goes in.
#include "backup/rebuild.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <system_error>

#include "backup/checks.h"
#include "backup/files.h"
#include "backup/names.h"
#include "backup/refusal.h"
#include "db/layout_check.h"
#include "platform/data/database.h"

namespace fs = std::filesystem;

namespace backup {

namespace {

// Whether the trigger made by `sql` fires before the change of its statement,
// read from its head as the layout's scripts write it ("CREATE TRIGGER name
// BEFORE ...").
bool firesBefore(const std::string& sql)
{
    std::istringstream words(sql);
    std::string create, trigger, name, when;
    words >> create >> trigger >> name >> when;
    std::transform(when.begin(), when.end(), when.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return when == "BEFORE";
}

// Why rows of `table` were refused as they went into the new book from the
// file attached as "src", or "" when the failure was no broken rule.
std::string refusedRows(platform::Database& book, const platform::DbError& e, const std::string& table)
{
    if (!e.isConstraint() && (e.code() & 0xff) != 20)   // 20: SQLITE_MISMATCH, a key of the wrong kind
        return {};
    if (std::string rule = brokenRule(e.message(), table); !rule.empty())
        return rule;
    // A trigger's own refusal. The rows of several of the table's rules may
    // break, and the first row may break any of them: the rule named is the
    // first that rowFault names, as a back-up of that file would.
    if (std::string rule = triggerRuleBreak(book, "src", table); !rule.empty())
        return rule;
    return "rows of " + table + " break a rule of that table (" + reasonOf(e) + ")";
}

// buildBook's work on the new, empty `book`.
std::string fillBook(platform::Database& book, const fs::path& source)
{
    // The file counts only once it is flushed and renamed: its journal (of a
    // new file, nearly empty) stays in memory, and it is flushed once, at the end.
    book.scalar("PRAGMA journal_mode = MEMORY");
    book.exec("PRAGMA synchronous = OFF");
    // The references are checked whole once the rows are in: then a row need
    // not come after the rows it refers to.
    book.exec("PRAGMA foreign_keys = OFF");
    book.attachReadOnly(source.string(), "src");
    const auto& objects = db::currentStoredObjects();
    const auto made = [](const db::StoredObject& object) {
        return !object.sql.empty() && !object.name.starts_with("sqlite_");
    };
    platform::Transaction tx(book);
    try {
        for (const auto& object : objects)
            if (made(object) && (object.type == "table" || (object.type == "trigger" && firesBefore(object.sql))))
                book.exec(object.sql);
        for (const auto& object : objects) {
            if (!made(object) || object.type != "table")
                continue;
            const std::string columns = columnList(columnsOf(book, "main", object.name, ColumnOrder::AsDeclared));
            try {
                book.exec("INSERT INTO main." + quotedName(object.name) + " (" + columns + ") SELECT " + columns
                          + " FROM src." + quotedName(object.name));
            } catch (const platform::DbError& e) {
                if (std::string refused = refusedRows(book, e, object.name); !refused.empty())
                    return refused;
                throw;
            }
        }
        // A number AUTOINCREMENT gave to a row since deleted is never given
        // again: the counters are the file's, exactly. An insert of no rows
        // would otherwise leave a counter of 0 of its own.
        book.exec("DELETE FROM main.sqlite_sequence");
        if (book.scalar("SELECT COUNT(*) FROM src.sqlite_schema WHERE name = 'sqlite_sequence'").toInt() > 0)
            book.exec("INSERT INTO main.sqlite_sequence (name, seq) SELECT s.name, s.seq FROM src.sqlite_sequence s"
                      " WHERE s.name IN (SELECT name FROM main.sqlite_schema WHERE type = 'table' AND sql LIKE '%AUTOINCREMENT%')");
        for (const auto& object : objects)
            if (made(object) && object.type == "index")
                book.exec(object.sql);
        for (const auto& object : objects)
            if (made(object) && object.type != "table" && object.type != "index" && !firesBefore(object.sql))
                book.exec(object.sql);
        book.exec("PRAGMA application_id = " + std::to_string(platform::kApplicationId));
        book.exec("PRAGMA user_version = " + std::to_string(platform::kSchemaVersion));
        tx.commit();
    } catch (const platform::DbError& e) {
        // Read before the rollback: SQLite's own text for a failed write is
        // only "disk I/O error", and the system's reason goes with the next call.
        if (const int error = book.lastSystemError(); error != 0 && !e.isConstraint())
            throw platform::DbError(e.code(), e.message() + " (" + systemReason(error) + ")", e.sql());
        // A write that failed at the commit keeps no reason once SQLite has
        // rolled back (a full disk is told as such; a size limit is not): a
        // page written into the new file, which is thrown away, as far out as
        // the file's rows reach, meets it again.
        if ((e.code() & 0xff) == 10) {   // SQLITE_IOERR
            std::error_code ec;
            const auto reach = static_cast<off_t>(fs::file_size(source, ec));
            if (const int error = writeFailure(book.path(), ec ? 0 : reach); error != 0)
                throw platform::DbError(e.code(), e.message() + " (" + systemReason(error) + ")", e.sql());
        }
        throw;
    }
    book.exec("DETACH DATABASE src");
    // Its rules held for every row as it went in; the rest in the one order.
    return rowFault(book, Rules::Held).what;
}

} // namespace

std::string buildBook(const fs::path& source, const fs::path& target)
{
    platform::Database book = platform::Database::openUnchecked(target.string(), platform::Database::Access::ReadWrite);
    return fillBook(book, source);
}

} // namespace backup
