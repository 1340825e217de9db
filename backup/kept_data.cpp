// The data kept beside the voucher lines held against fresh sums of the
// lines, and its rebuild from them.
#include "backup/kept_data.h"

#include <vector>

#include "platform/data/database.h"

namespace backup {

namespace {

// The opening-balance voucher's kind: its amount stays 0 whatever its lines.
constexpr int kOpeningBalanceType = 11;

// The lines whose copies of their voucher's year, date or counting are not
// their voucher's.
const std::string kStrayLines =
    "SELECT s.Serial FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo"
    " WHERE s.VoucherYear IS NOT t.FYID OR s.VoucherDate IS NOT t.TranDate"
    " OR s.Counted <> (t.Cancel = 0 AND t.Posted = 1)";

// A kept table and the same rows summed afresh from the lines, each giving
// `keys` key columns and then `values` columns, the first key the one a user
// counts by.
struct Kept {
    std::string kept;
    std::string counted;   // also what a rebuild inserts, in the table's `columns`
    std::string table;
    std::string columns;
    int keys;
    int values;
};

const Kept kMonths{
    "SELECT AccCode, Month, FYID, Debits, Credits FROM AccountMonths WHERE Debits <> 0 OR Credits <> 0",
    "SELECT AccCode, substr(VoucherDate, 1, 7), VoucherYear, SUM(coalesce(Debit, 0)), SUM(coalesce(Credit, 0))"
    " FROM SubTransactions WHERE Counted = 1 GROUP BY 1, 2, 3"
    " HAVING SUM(coalesce(Debit, 0)) <> 0 OR SUM(coalesce(Credit, 0)) <> 0",
    "AccountMonths", "AccCode, Month, FYID, Debits, Credits", 3, 2};

const Kept kDays{
    "SELECT Day, FYID, Lines, Debits, Credits FROM DayBookDays WHERE Lines <> 0 OR Debits <> 0 OR Credits <> 0",
    "SELECT t.TranDate, t.FYID, COUNT(*), SUM(coalesce(s.Debit, 0)), SUM(coalesce(s.Credit, 0))"
    " FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo"
    " WHERE t.Cancel = 0 AND EXISTS (SELECT 1 FROM TranType k WHERE k.TranType = t.TranType)"
    " AND (coalesce(s.Debit, 0) <> 0 OR coalesce(s.Credit, 0) <> 0) GROUP BY 1, 2",
    "DayBookDays", "Day, FYID, Lines, Debits, Credits", 2, 3};

// `select` over the keys of the rows where `k`'s kept table and its fresh
// sums disagree, either way (columns k1, k2, ...): compared both ways
// (EXCEPT), so that a row missing on either side counts, rows that come to
// zero left out on both sides, as the triggers leave them in place. The sums
// are made once.
std::string overDifferences(const Kept& k, const std::string& select)
{
    std::string keyColumns;
    std::string allColumns;
    for (int c = 1; c <= k.keys + k.values; ++c) {
        const std::string name = (c <= k.keys ? "k" : "v") + std::to_string(c);
        allColumns += (c > 1 ? ", " : "") + name;
        if (c <= k.keys)
            keyColumns += (c > 1 ? ", " : "") + name;
    }
    return "WITH kept (" + allColumns + ") AS (" + k.kept + "), counted (" + allColumns + ") AS MATERIALIZED ("
        + k.counted + "), differences AS (SELECT " + keyColumns + " FROM (SELECT * FROM kept EXCEPT SELECT * FROM counted)"
        " UNION ALL SELECT " + keyColumns + " FROM (SELECT * FROM counted EXCEPT SELECT * FROM kept)) " + select;
}

// The first key where they disagree, as text per key column; nothing when they agree.
std::vector<std::string> firstDisagreement(platform::Database& db, const Kept& k)
{
    std::string keyColumns;
    for (int c = 1; c <= k.keys; ++c)
        keyColumns += (c > 1 ? ", k" : "k") + std::to_string(c);
    platform::Statement st(db, overDifferences(k, "SELECT * FROM differences ORDER BY " + keyColumns + " LIMIT 1"));
    std::vector<std::string> key;
    if (st.step())
        for (int c = 0; c < k.keys; ++c)
            key.push_back(st.column(c).toText());
    return key;
}

std::string counted(std::int64_t n, const std::string& one, const std::string& many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string derivedDisagreement(platform::Database& book)
{
    {
        platform::Statement st(book, kStrayLines + " ORDER BY s.Serial LIMIT 1");
        if (st.step())
            return "the line " + st.column(0).toText() + " does not carry its voucher's year, date or posting";
    }
    if (const auto month = firstDisagreement(book, kMonths); !month.empty())
        return "the month totals of account " + month[0] + " for " + month[1] + " do not match its lines";
    if (const auto day = firstDisagreement(book, kDays); !day.empty())
        return "the day totals of " + day[0] + " do not match its lines";
    return {};
}

std::string amountDisagreement(platform::Database& book)
{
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

std::string rebuildFromLines(platform::Database& book)
{
    std::vector<std::string> rebuilt;
    platform::Transaction tx(book);
    // The copies first: the month totals are summed over them. Putting them
    // back fires the triggers that move a line's amounts between months; the
    // totals are then held against the lines afresh all the same.
    if (const auto lines = book.scalar("SELECT COUNT(*) FROM (" + kStrayLines + ")").toInt(); lines > 0) {
        book.exec("UPDATE SubTransactions SET (VoucherYear, VoucherDate, Counted) ="
                  " (SELECT t.FYID, t.TranDate, t.Cancel = 0 AND t.Posted = 1 FROM Transactions t"
                  " WHERE t.TranNo = SubTransactions.TranNo) WHERE Serial IN (" + kStrayLines + ")");
        rebuilt.push_back("the voucher's year, date or posting carried on " + counted(lines, "line", "lines"));
    }
    struct Part { const Kept& kept; const char* one; const char* many; const char* words; };
    for (const Part& part : {Part{kMonths, "account", "accounts", "the month totals of "},
                             Part{kDays, "day", "days", "the day book's totals of "}}) {
        const auto n = book.scalar(overDifferences(part.kept, "SELECT COUNT(DISTINCT k1) FROM differences")).toInt();
        if (n == 0)
            continue;
        book.exec("DELETE FROM " + part.kept.table);
        book.exec("INSERT INTO " + part.kept.table + " (" + part.kept.columns + ") " + part.kept.counted);
        rebuilt.push_back(part.words + counted(n, part.one, part.many));
    }
    tx.commit();
    std::string text;
    for (const auto& part : rebuilt)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

} // namespace backup
