// The checks read through SQLite's own pragmas and set-based queries; their
// texts are turned into the user's words here, never passed on as they are.
#include "backup/checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/data/database.h"

namespace fs = std::filesystem;

namespace backup {

const std::string kBrokenPages = "some of its pages are broken";

namespace {

// The opening-balance voucher's kind: its amount stays 0 whatever its lines.
constexpr int kOpeningBalanceType = 11;

// The first key of `kept` (the rows a table keeps) that disagrees with
// `counted` (the same rows summed afresh from the lines), either way, as text
// per key column; nothing when they agree. Both give `keys` key columns and
// then `values` columns. The sums are made once.
std::optional<std::vector<std::string>> firstDisagreement(platform::Database& db, const std::string& kept,
                                                          const std::string& counted, int keys, int values)
{
    std::string keyColumns;
    std::string allColumns;
    for (int k = 1; k <= keys + values; ++k) {
        const std::string name = (k <= keys ? "k" : "v") + std::to_string(k);
        allColumns += (k > 1 ? ", " : "") + name;
        if (k <= keys)
            keyColumns += (k > 1 ? ", " : "") + name;
    }
    platform::Statement st(db, "WITH kept (" + allColumns + ") AS (" + kept + "), counted (" + allColumns
                               + ") AS MATERIALIZED (" + counted + ")"
                               " SELECT " + keyColumns + " FROM (SELECT * FROM kept EXCEPT SELECT * FROM counted)"
                               " UNION ALL SELECT " + keyColumns + " FROM (SELECT * FROM counted EXCEPT SELECT * FROM kept)"
                               " ORDER BY " + keyColumns + " LIMIT 1");
    if (!st.step())
        return std::nullopt;
    std::vector<std::string> key;
    for (int k = 0; k < keys; ++k)
        key.push_back(st.column(k).toText());
    return key;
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

std::string damageOf(platform::Database& db)
{
    if (std::string damage = integrityDamage(db); !damage.empty())
        return damage;
    return referencesDamage(db);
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
    if (pages > 0 && bytes > pages * pageSize)
        return std::to_string(bytes - pages * pageSize) + " bytes follow its last page, which no copy of a data file has";
    return {};
}

std::string keptDataDisagreement(platform::Database& book)
{
    {
        platform::Statement st(book, "SELECT s.Serial FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo"
                                     " WHERE s.VoucherYear IS NOT t.FYID OR s.VoucherDate IS NOT t.TranDate"
                                     " OR s.Counted <> (t.Cancel = 0 AND t.Posted = 1) ORDER BY s.Serial LIMIT 1");
        if (st.step())
            return "the line " + st.column(0).toText() + " does not carry its voucher's year, date or posting";
    }
    if (const auto month = firstDisagreement(book,
            "SELECT AccCode, Month, FYID, Debits, Credits FROM AccountMonths"
            " WHERE Debits <> 0 OR Credits <> 0",
            "SELECT AccCode, substr(VoucherDate, 1, 7), VoucherYear, SUM(coalesce(Debit, 0)), SUM(coalesce(Credit, 0))"
            " FROM SubTransactions WHERE Counted = 1 GROUP BY 1, 2, 3"
            " HAVING SUM(coalesce(Debit, 0)) <> 0 OR SUM(coalesce(Credit, 0)) <> 0", 3, 2))
        return "the month totals of account " + (*month)[0] + " for " + (*month)[1] + " do not match its lines";
    if (const auto day = firstDisagreement(book,
            "SELECT Day, FYID, Lines, Debits, Credits FROM DayBookDays"
            " WHERE Lines <> 0 OR Debits <> 0 OR Credits <> 0",
            "SELECT t.TranDate, t.FYID, COUNT(*), SUM(coalesce(s.Debit, 0)), SUM(coalesce(s.Credit, 0))"
            " FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo"
            " WHERE t.Cancel = 0 AND EXISTS (SELECT 1 FROM TranType k WHERE k.TranType = t.TranType)"
            " AND (coalesce(s.Debit, 0) <> 0 OR coalesce(s.Credit, 0) <> 0) GROUP BY 1, 2", 2, 3))
        return "the day totals of " + (*day)[0] + " do not match its lines";
    platform::Statement amount(book, "SELECT t.DocNo, coalesce(k.Name, t.TranType), t.TranDate FROM Transactions t"
                                     " LEFT JOIN (SELECT TranNo, SUM(coalesce(Debit, 0)) AS Debits FROM SubTransactions"
                                     " GROUP BY TranNo) d ON d.TranNo = t.TranNo"
                                     " LEFT JOIN TranType k ON k.TranType = t.TranType"
                                     " WHERE t.TranType <> ? AND t.TrAmount <> coalesce(d.Debits, 0)"
                                     " ORDER BY t.TranNo LIMIT 1");
    amount.bind(1, kOpeningBalanceType);
    if (amount.step())
        return "the amount of voucher " + amount.column(0).toText() + " (" + amount.column(1).toText() + ", "
            + amount.column(2).toText() + ") does not match its lines' debits";
    return {};
}

} // namespace backup
