// The checks of a data file, read through SQLite's own pragmas and set-based
// queries; their texts are turned into the user's words here, never passed on
// as they are.
#include "backup/checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "backup/copies.h"
#include "backup/kept_data.h"
#include "db/layout_check.h"
#include "platform/data/database.h"

namespace fs = std::filesystem;

namespace backup {

const std::string kBrokenPages = "some of its pages are broken";

namespace {

// A rule a trigger keeps by refusing a new row: the layout's scripts write
// each as "CREATE TRIGGER name BEFORE INSERT ON table WHEN condition BEGIN
// SELECT RAISE(ABORT, 'message'); END", the condition on the row as NEW.
struct RefusingRule {
    std::string trigger;
    std::string table;
    std::string when;
    std::string message;
};

// The text of `sql` between `from` and `to` (searched after it), or nothing.
std::optional<std::string> between(const std::string& sql, std::string_view from, std::string_view to)
{
    const std::size_t begin = sql.find(from);
    if (begin == std::string::npos)
        return std::nullopt;
    const std::size_t start = begin + from.size();
    const std::size_t end = sql.find(to, start);
    if (end == std::string::npos)
        return std::nullopt;
    return sql.substr(start, end - start);
}

// The rules of the current layout's triggers that refuse a new row, read
// from their text, table by table in the order the layout makes the tables
// (a restore fills them so); worked out once. A trigger of another form is
// left out (unreadRefusingTriggers names it).
const std::vector<RefusingRule>& refusingRules()
{
    static const std::vector<RefusingRule> rules = [] {
        std::vector<RefusingRule> read;
        std::vector<std::string> tables;
        for (const auto& object : db::currentStoredObjects()) {
            if (object.type == "table")
                tables.push_back(object.name);
            if (object.type != "trigger")
                continue;
            const auto table = between(object.sql, " BEFORE INSERT ON ", "\n");
            const auto when = between(object.sql, "\nWHEN ", "\nBEGIN");
            auto message = between(object.sql, "SELECT RAISE(ABORT, '", "');");
            if (!table || !when || !message)
                continue;
            for (std::size_t at = message->find("''"); at != std::string::npos; at = message->find("''", at + 1))
                message->erase(at, 1);
            read.push_back({object.name, *table, *when, *message});
        }
        const auto place = [&](const RefusingRule& rule) {
            return std::find(tables.begin(), tables.end(), rule.table) - tables.begin();
        };
        std::stable_sort(read.begin(), read.end(),
                         [&](const RefusingRule& a, const RefusingRule& b) { return place(a) < place(b); });
        return read;
    }();
    return rules;
}

} // namespace

std::string listed(const std::vector<std::string>& items)
{
    constexpr std::size_t kShown = 3;
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i)
        text += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > kShown)
        text += " and " + std::to_string(items.size() - kShown) + " more";
    return text;
}

std::string brokenRule(const std::string& text, std::string table)
{
    const auto rows = [&] { return table.empty() ? std::string("rows") : "rows of " + table; };
    const auto named = [&](std::string_view lead) {
        const std::size_t at = text.find(lead);
        if (at != std::string::npos) {
            const std::string rest = text.substr(at + lead.size());
            table = rest.substr(0, rest.find_first_of(". \n"));
        }
        return rows();
    };
    if (text.starts_with("CHECK constraint failed"))
        return named("failed in ") + " break a rule of that table";
    if (text.starts_with("NULL value in "))
        return named("value in ") + " lack a value that table requires";
    if (text.starts_with("NOT NULL constraint failed"))
        return named("failed: ") + " lack a value that table requires";
    if (text.starts_with("UNIQUE constraint failed") || text.starts_with("PRIMARY KEY constraint failed"))
        return named("failed: ") + " repeat what must be unique in that table";
    if (text.starts_with("non-unique entry in index "))
        return "rows repeat what must be unique in their table";
    if (text.starts_with("datatype mismatch"))
        return rows() + " hold a value of the wrong kind for that table";
    return {};
}

std::string referencesDamage(platform::Database& db)
{
    const std::string references = db.foreignKeyCheck();
    if (references.empty())
        return {};
    // "SubTransactions row 7 -> Transactions"
    const std::string first = references.substr(0, references.find('\n'));
    const std::size_t row = first.find(" row ");
    const std::size_t arrow = first.find(" -> ");
    if (row == std::string::npos || arrow == std::string::npos)
        return "some of its rows refer to rows that are not there";
    return "rows of " + first.substr(0, row) + " refer to rows of " + first.substr(arrow + 4) + " that are not there";
}

std::string integrityDamage(platform::Database& db)
{
    const std::string integrity = db.integrityCheck();
    if (integrity != "ok") {
        // integrity_check's own lines ("*** in database main ***", "row 14 missing
        // from index X") say where, which tells the user nothing. Rows that only
        // break their table's rules are told as such.
        std::string rule;
        for (std::size_t at = 0; at < integrity.size();) {
            const std::size_t end = std::min(integrity.find('\n', at), integrity.size());
            const std::string told = brokenRule(integrity.substr(at, end - at));
            if (told.empty())
                return kBrokenPages;
            if (rule.empty())
                rule = told;
            at = end + 1;
        }
        return rule;
    }
    return {};
}

std::future<std::string> checkAside(const fs::path& file)
{
    return std::async(std::launch::async, [file] {
        platform::Database own = openAsItIs(file, platform::Database::Access::ReadOnly);
        return integrityDamage(own);
    });
}

std::string damageFound(std::future<std::string>& checks)
{
    try {
        return checks.get();
    } catch (const platform::DbError& e) {
        if (e.isDamage())
            return kBrokenPages;
        throw;
    }
}

std::string sizeFault(const fs::path& file)
{
    unsigned char header[100] = {};
    std::error_code ec;
    const auto bytes = fs::file_size(file, ec);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (ec || fd < 0)
        return {};
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return {};
    const auto big = [&](int at, int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | header[at + i];
        return value;
    };
    const std::uint64_t pageSize = big(16, 2) == 1 ? 65536 : big(16, 2);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return {};
    // The page count at 28 holds only while the counter at 92 matches the change counter at 24.
    const std::uint64_t pages = big(92, 4) == big(24, 4) ? big(28, 4) : 0;
    if (bytes < pages * pageSize || (pages == 0 && bytes % pageSize != 0))
        return "it ends before its last page, as a copy cut off midway does";
    // Bytes past the last page that SQLite never reads: no copy SQLite writes
    // has them, so something else wrote into the file.
    if (pages > 0 && bytes > pages * pageSize) {
        const std::uint64_t extra = bytes - pages * pageSize;
        return std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow")
            + " its last page, which no copy of a data file has";
    }
    return {};
}

RowFault rowFault(platform::Database& db, Rules rules)
{
    if (rules == Rules::Ask)
        if (std::string rule = triggerRuleBreak(db); !rule.empty())
            return {RowFault::Kind::Rule, rule};
    if (std::string references = referencesDamage(db); !references.empty())
        return {RowFault::Kind::Reference, references};
    if (std::string amount = amountDisagreement(db); !amount.empty())
        return {RowFault::Kind::Amount, amount};
    if (std::string derived = derivedDisagreement(db); !derived.empty())
        return {RowFault::Kind::Derived, derived};
    return {};
}

std::vector<std::string> unreadRefusingTriggers()
{
    std::vector<std::string> names;
    for (const auto& object : db::currentStoredObjects())
        if (object.type == "trigger" && object.sql.find(" BEFORE INSERT ON ") != std::string::npos
            && std::none_of(refusingRules().begin(), refusingRules().end(),
                            [&](const RefusingRule& rule) { return rule.trigger == object.name; }))
            names.push_back(object.name);
    return names;
}

std::string triggerRuleBreak(platform::Database& db, const std::string& schema, const std::string& table)
{
    for (const auto& rule : refusingRules()) {
        if (!table.empty() && rule.table != table)
            continue;
        platform::Statement st(db, "SELECT 1 FROM " + schema + "." + rule.table + " AS NEW WHERE (" + rule.when
                                       + ") LIMIT 1");
        if (st.step())
            return "rows of " + rule.table + " break a rule of that table (" + rule.message + ")";
    }
    return {};
}

} // namespace backup
