// The seal of a file's content, worked out, written into a copy and read back.
#include "backup/seal.h"

#include <vector>

#include "backup/names.h"
#include "platform/data/database.h"
#include "platform/data/row_digest.h"

namespace fs = std::filesystem;

namespace backup {

const std::string kSealTable = "StowkeepSeal";

namespace {

// The first value fed: a file sealed another way some day is told apart.
constexpr char kSealKind[] = "Stowkeep seal, version 1";
constexpr int kSealVersion = 1;

const std::string kSealTableSql = "CREATE TABLE " + kSealTable + " (Version INTEGER NOT NULL, Seal TEXT NOT NULL)";

std::vector<std::string> texts(platform::Database& db, const std::string& sql, const platform::Params& params = {})
{
    platform::Statement st(db, sql);
    st.bindAll(params);
    std::vector<std::string> out;
    while (st.step())
        out.push_back(st.column(0).toText());
    return out;
}

} // namespace

// Recomputed from the file as it is, never read from the schema the layout
// expects: a table or column the file should not have changes it too. Rows
// are read with NOT INDEXED, so that each table is walked in the order of its
// own key whatever indexes it has.
std::string contentSeal(platform::Database& db)
{
    platform::RowDigest digest;
    digest.addText(kSealKind);
    digest.addInteger(db.scalar("PRAGMA main.application_id").toInt());
    digest.addInteger(db.scalar("PRAGMA main.user_version").toInt());
    digest.addRows(db, "SELECT type, name, tbl_name, sql FROM main.sqlite_schema"
                       " WHERE NOT (type = 'table' AND name = '" + kSealTable + "') ORDER BY type, name");
    const auto tables = texts(db, "SELECT name FROM main.sqlite_schema WHERE type = 'table' AND name <> ? ORDER BY name",
                              {kSealTable});
    for (const auto& table : tables) {
        digest.addText(table);
        const auto columns = columnsOf(db, "main", table, ColumnOrder::ByName);
        for (const auto& column : columns)
            digest.addText(column);
        digest.addRows(db, "SELECT " + columnList(columns) + " FROM main." + quotedName(table) + " NOT INDEXED");
    }
    return digest.finish();
}

void sealCopy(const fs::path& path)
{
    platform::Database copy = platform::Database::openUnchecked(path.string(), platform::Database::Access::ReadWrite);
    // The copy counts only once the caller has flushed and named it.
    copy.scalar("PRAGMA journal_mode = MEMORY");
    copy.exec("PRAGMA synchronous = OFF");
    copy.scalar("PRAGMA mmap_size = 1073741824");
    platform::Transaction tx(copy);
    copy.exec("DROP TABLE IF EXISTS main." + quotedName(kSealTable));
    const std::string seal = contentSeal(copy);
    copy.exec(kSealTableSql);
    copy.exec("INSERT INTO main." + quotedName(kSealTable) + " (Version, Seal) VALUES (?, ?)", {kSealVersion, seal});
    tx.commit();
}

std::optional<std::string> recordedSeal(platform::Database& db)
{
    // Compared without case, as SQLite compares names: a table of that name
    // in any case is the seal's, and must be exactly as written.
    const auto objects = texts(db, "SELECT coalesce(sql, '') FROM main.sqlite_schema"
                                   " WHERE lower(name) = lower(?) OR lower(tbl_name) = lower(?)",
                               {kSealTable, kSealTable});
    if (objects.empty())
        return std::nullopt;
    if (objects.size() != 1 || objects.front() != kSealTableSql)
        return std::string();
    platform::Statement st(db, "SELECT Version, Seal, typeof(Version), typeof(Seal) FROM main." + quotedName(kSealTable));
    std::vector<std::string> seals;
    while (st.step()) {
        if (st.column(2).toText() != "integer" || st.columnInt64(0) != kSealVersion || st.column(3).toText() != "text")
            return std::string();
        seals.push_back(st.column(1).toText());
    }
    if (seals.size() != 1 || seals.front().size() != 64)
        return std::string();
    return seals.front();
}

} // namespace backup
