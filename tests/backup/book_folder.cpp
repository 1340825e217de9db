// The back-up program's test folders, made with the delivered database and
// vouchers of plain SQL.
#include "tests/backup/book_folder.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "backup/names.h"
#include "backup/seal.h"
#include "db/delivered.h"
#include "platform/data/database.h"
#include "platform/data/row_digest.h"
#include "tests/vouchers/book.h"

namespace fs = std::filesystem;

namespace backup_testing {

BookFolder::BookFolder(int vouchers)
{
    // The counter is shared by every BookFolder in the process, and the pid keeps parallel test
    // processes apart. For example, the second folder made in process 1234 is
    // stowkeep-test-1234-2.
    static std::atomic<int> counter{0};
    m_root = fs::temp_directory_path() / ("stowkeep-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Clears anything left under this name by an earlier process that had the same pid.
    fs::remove_all(m_root);
    fs::create_directories(m_root / "DB");
    db::writeDeliveredFile(book().string(), "2026-12-10", "2026-12-10 09:00:00");
    {
        // The inner scope closes this connection before addVouchers opens its own.
        platform::Database db = platform::Database::open(book().string());
        book::addChartAndYear(db);
    }
    addVouchers(vouchers);
}

BookFolder::~BookFolder()
{
    // Errors go into `ignored` rather than being thrown, so a folder that cannot be removed does
    // not throw from the destructor.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void BookFolder::addVouchers(int n)
{
    platform::Database db = platform::Database::open(book().string());
    // None of the n vouchers is visible to another connection until the commit at the end.
    platform::Transaction tx(db);
    for (int i = 0; i < n; ++i) {
        // m_docNo carries on across calls, so document numbers and amounts never repeat within one
        // folder. For example, the third voucher gets document number 3 and amount 1003.
        const auto tranNo = book::addVoucher(db, 41, 1, ++m_docNo, 1);
        // The cash line and the rent line carry the same amount on opposite sides, so each voucher
        // balances.
        book::addLine(db, tranNo, book::kCash, 1000 + m_docNo, -1);
        book::addLine(db, tranNo, book::kRent, -1, 1000 + m_docNo);
        // A voucher's amount is the sum of its debits, as a voucher form saves it.
        db.exec("UPDATE Transactions SET TrAmount = ? WHERE TranNo = ?", {1000 + m_docNo, tranNo});
    }
    tx.commit();
}

std::string bytesOf(const fs::path& file)
{
    // Binary mode keeps the bytes unchanged, which a byte-for-byte comparison needs.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    // Lists only the top level, without recursing, and records bare names rather than full paths.
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::int64_t vouchersIn(const fs::path& file)
{
    platform::Database db = platform::Database::openUnchecked(file.string(), platform::Database::Access::ReadOnly);
    return db.scalar("SELECT COUNT(*) FROM Transactions WHERE TranType = 41").toInt();
}

std::string rowsOf(const fs::path& file)
{
    platform::Database db = platform::Database::openUnchecked(file.string(), platform::Database::Access::ReadOnly);
    std::vector<std::string> tables;
    {
        // Ordering by name gives the same table order for two files whatever order their tables
        // were created in.
        platform::Statement names(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
                                      " AND name <> ? ORDER BY name");
        names.bind(1, backup::kSealTable);
        while (names.step())
            tables.push_back(names.column(0).toText());
    }
    std::string text;
    for (const auto& table : tables) {
        text += "[" + table + "]\n";
        // Sorted here: some tables have no rowid to order by.
        std::vector<std::string> lines;
        platform::Statement rows(db, "SELECT * FROM \"" + table + "\"");
        while (rows.step()) {
            std::string line;
            // Each value ends with "|", so the row (1, 'a') becomes "1|a|". Types are lost here,
            // unlike in tableDigests.
            for (int c = 0; c < rows.columnCount(); ++c)
                line += rows.column(c).toText() + "|";
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        for (const auto& line : lines)
            text += line + "\n";
    }
    return text;
}

std::map<std::string, std::string> tableDigests(const fs::path& file)
{
    platform::Database db = platform::Database::openUnchecked(file.string(), platform::Database::Access::ReadOnly);
    std::vector<std::string> tables;
    {
        // Internal sqlite_ tables are kept here, unlike in rowsOf.
        platform::Statement names(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name <> ?");
        names.bind(1, backup::kSealTable);
        while (names.step())
            tables.push_back(names.column(0).toText());
    }
    std::map<std::string, std::string> digests;
    for (const auto& table : tables) {
        // Taking the columns by name makes the digest independent of column order in the schema.
        const auto columns = backup::columnsOf(db, "main", table, backup::ColumnOrder::ByName);
        // Sorted by every value and its type, byte for byte: neither the
        // order of the rows in the file nor a collation that takes two
        // values for one changes the digest.
        std::string order;
        platform::RowDigest digest;
        for (const auto& column : columns) {
            // The column names go into the digest first, so a renamed column changes it.
            digest.addText(column);
            const std::string name = backup::quotedName(column);
            // For columns a and b this builds quotedName(a) COLLATE BINARY, typeof(quotedName(a)),
            // followed by the same pair for b.
            order += (order.empty() ? "" : ", ") + name + " COLLATE BINARY, typeof(" + name + ")";
        }
        digest.addRows(db, "SELECT " + backup::columnList(columns) + " FROM " + backup::quotedName(table)
                               + (order.empty() ? "" : " ORDER BY " + order));
        digests[table] = digest.finish();
    }
    return digests;
}

} // namespace backup_testing
