// SQL names as the back-up program puts them into its statements: a name
// quoted, and the columns of a table as the file holds them.
#pragma once

#include <string>
#include <vector>

namespace platform { class Database; }

namespace backup {

// `name` in double quotes, each double quote in it doubled: SQLite reads it
// as that very name, whatever it holds.
std::string quotedName(const std::string& name);

// The order columnsOf gives the columns in.
enum class ColumnOrder {
    AsDeclared,   // the table's own
    ByName,       // of their names, as SQLite sorts text (byte by byte)
};

// The columns a row of `table` in the schema `schema` of `db` holds, hidden
// ones left out, in `order`. Throws platform::DbError.
std::vector<std::string> columnsOf(platform::Database& db, const std::string& schema, const std::string& table,
                                   ColumnOrder order);

// `columns` quoted and joined by ", ", for a statement.
std::string columnList(const std::vector<std::string>& columns);

} // namespace backup
