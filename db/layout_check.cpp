// A table is described through SQLite's pragmas rather than its CREATE text:
// a column added by an upgrade (ALTER TABLE) leaves the text of an upgraded
// file unlike a new one's although the table is the same. Indexes, triggers
// and views have no such path, so their text is compared, made canonical.
#include "db/layout_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <utility>

#include "db/delivered.h"
#include "platform/data/database.h"

namespace db {
namespace {

// Copies the text and lower-cases it one byte at a time. The cast to unsigned char keeps bytes of
// 0x80 and above from reaching std::tolower as negative values, and those bytes come back
// unchanged.
std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Bytes of 0x80 and above count as word characters, so a UTF-8 name stays one token instead of
// being split into punctuation.
bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The SQL text as tokens joined by single spaces: comments dropped, words and
// quoted names lower-cased without their quotes, string literals kept as they
// are. Two texts that SQLite reads alike but for layout and case come out equal.
std::string canonicalSql(std::string_view sql)
{
    // Tokens are joined by exactly one space, whatever spacing the source had, so "a ,b" and "a,
    // b" both become "a , b".
    std::string out;
    const auto add = [&](std::string_view token) {
        if (!out.empty())
            out += ' ';
        out += token;
    };
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // Brackets close with ']' and cannot be doubled; the three quote characters close with
            // themselves.
            const char close = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            std::string body;
            for (; j < sql.size(); ++j) {
                if (sql[j] == close) {
                    if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {   // a doubled quote
                        body += sql[++j];
                        continue;
                    }
                    break;
                }
                body += sql[j];
            }
            // If the quote is never closed, j reaches the end and the clamp stops i there instead
            // of one past it.
            i = std::min(j + 1, sql.size());
            // For example, 'Ab' stays 'Ab', while "Jobs", `Jobs`, [Jobs] and Jobs all become jobs.
            if (c == '\'')
                add("'" + body + "'");   // a literal: its case and spaces matter
            else
                add(lower(body));
        } else if (isWordChar(c)) {
            std::size_t j = i;
            while (j < sql.size() && isWordChar(sql[j]))
                ++j;
            add(lower(sql.substr(i, j - i)));
            i = j;
        } else {
            // Any other character is a token of its own, so "<=" becomes "< =". Both texts being
            // compared are split the same way.
            add(sql.substr(i, 1));
            ++i;
        }
    }
    return out;
}

// Binds `table` as parameter 1 and makes each row one line of canonical cells, each followed by
// "|", with NULL written as "null". The lines are sorted, so the result does not depend on the
// order SQLite returns them in.
std::vector<std::string> rowsAsText(platform::Database& db, std::string_view sql, const std::string& table)
{
    std::vector<std::string> rows;
    platform::Statement st(db, sql);
    st.bind(1, table);
    while (st.step()) {
        std::string row;
        for (int c = 0; c < st.columnCount(); ++c)
            row += (st.columnIsNull(c) ? std::string("null") : canonicalSql(st.column(c).toText())) + "|";
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string tableDefinition(platform::Database& db, const std::string& table)
{
    std::string text = "rowid " + db.scalar("SELECT wr = 0 FROM pragma_table_list WHERE schema = 'main' AND name = ?",
                                             {table}).toText() + "\n";
    for (const auto& column : rowsAsText(db, "SELECT name, type, \"notnull\", dflt_value, pk, hidden"
                                             " FROM pragma_table_xinfo(?)", table))
        text += "column " + column + "\n";
    // The unique keys, by their columns: SQLite's own names for them count the
    // constraints of the table and say nothing of what they hold.
    for (const auto& key : rowsAsText(db, "SELECT l.origin, (SELECT group_concat(name, ',') FROM"
                                          " (SELECT name FROM pragma_index_info(l.name) ORDER BY seqno))"
                                          " FROM pragma_index_list(?) l WHERE l.origin IN ('u', 'pk')", table))
        text += "unique " + key + "\n";
    // Groups the rows of each foreign key by id. Its column pairs are joined as from>to in seq
    // order, so a two-column key gives a line such as "parent|a>x,b>y|…".
    for (const auto& reference : rowsAsText(db, "SELECT \"table\", group_concat(\"from\" || '>' || \"to\", ','),"
                                                " on_update, on_delete FROM"
                                                " (SELECT * FROM pragma_foreign_key_list(?) ORDER BY id, seq) GROUP BY id", table))
        text += "references " + reference + "\n";
    return text;
}

// The key is the kind, a space and the lower-cased name. On a repeated key, emplace keeps the
// first object. The pointers refer into `objects` and hold only while it lives unchanged.
std::map<std::string, const SchemaObject*> byKey(const std::vector<SchemaObject>& objects)
{
    std::map<std::string, const SchemaObject*> keyed;
    for (const auto& object : objects)
        keyed.emplace(object.kind + " " + lower(object.name), &object);
    return keyed;
}

} // namespace

std::vector<SchemaObject> describeSchema(platform::Database& db)
{
    std::vector<SchemaObject> objects;
    {
        // The ESCAPE clause makes '_' a literal underscore, so only names starting with "sqlite_"
        // are left out.
        platform::Statement st(db, "SELECT type, name, sql FROM sqlite_schema"
                                   " WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                   " AND type IN ('table', 'index', 'trigger', 'view')");
        // The statement ends with this block, before tableDefinition runs its own queries on the
        // same connection.
        while (st.step())
            objects.push_back({st.column(0).toText(), st.column(1).toText(), st.column(2).toText()});
    }
    for (auto& object : objects)
        object.definition = object.kind == "table" ? tableDefinition(db, object.name) : canonicalSql(object.definition);
    // Tables first: a missing table takes its indexes and triggers with it.
    const auto rank = [](const std::string& kind) { return kind == "table" ? 0 : kind == "index" ? 1 : kind == "trigger" ? 2 : 3; };
    // Objects are ordered by kind rank, then by lower-cased name, so "Jobs" and "jobs" sort
    // together.
    std::sort(objects.begin(), objects.end(), [&](const SchemaObject& a, const SchemaObject& b) {
        return std::pair(rank(a.kind), lower(a.name)) < std::pair(rank(b.kind), lower(b.name));
    });
    return objects;
}

std::vector<StoredObject> storedObjects(platform::Database& db)
{
    std::vector<StoredObject> objects;
    // SQLite's own indexes have NULL sql, which becomes "" here. Ordering by rowid gives the order
    // the rows were made in.
    platform::Statement st(db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema ORDER BY rowid");
    while (st.step())
        objects.push_back({st.column(0).toText(), st.column(1).toText(), st.column(2).toText(), st.column(3).toText()});
    return objects;
}

const std::vector<StoredObject>& currentStoredObjects()
{
    // Built on first call by a function-local static, so the in-memory database is filled and read
    // once and then dropped.
    static const std::vector<StoredObject> objects = [] {
        platform::Database fresh = platform::Database::createEmpty(":memory:");
        fillLayout(fresh);
        return storedObjects(fresh);
    }();
    return objects;
}

const std::vector<SchemaObject>& currentLayout()
{
    static const std::vector<SchemaObject> layout = [] {
        platform::Database fresh = platform::Database::createEmpty(":memory:");
        // The layout is read from a database filled by fillDelivered itself, so it follows
        // whatever that function creates.
        fillDelivered(fresh, "2000-01-01", "2000-01-01 00:00:00");
        return describeSchema(fresh);
    }();
    return layout;
}

std::vector<std::string> layoutDifferences(platform::Database& db, const std::vector<std::string>& ownTables)
{
    const std::vector<SchemaObject>& expected = currentLayout();
    std::vector<SchemaObject> present = describeSchema(db);
    // Only tables are dropped by name; indexes and triggers on those tables are still compared.
    std::erase_if(present, [&](const SchemaObject& object) {
        return object.kind == "table" && std::any_of(ownTables.begin(), ownTables.end(), [&](const std::string& own) {
            return lower(own) == lower(object.name);
        });
    });
    const auto expectedByKey = byKey(expected);
    const auto presentByKey = byKey(present);
    std::vector<std::string> differences;
    // Walking `expected` keeps its order of kind and name in the messages. Each object is looked
    // up by the same key form byKey builds.
    for (const auto& object : expected) {
        const auto it = presentByKey.find(object.kind + " " + lower(object.name));
        if (it == presentByKey.end())
            differences.push_back("the " + object.kind + " " + object.name + " is missing");
        else if (it->second->definition != object.definition)
            differences.push_back("the " + object.kind + " " + object.name + " is not the one this version makes");
    }
    // A second pass over `present` reports objects the current layout has no key for.
    for (const auto& object : present)
        if (!expectedByKey.contains(object.kind + " " + lower(object.name)))
            differences.push_back("the " + object.kind + " " + object.name + " does not belong to it");
    return differences;
}

} // namespace db
