// The builds that read several statements for one view (the account ledger,
// the job ledger, the trial balance's grouped print and the income statement)
// on the hand-made book, with another program's commit trying to land between
// their reads: each build reads one state of the book, and the commit lands
// once it is over.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ledgers/job_ledger_store.h"
#include "ledgers/ledger_store.h"
#include "platform/data/database.h"
#include "platform/data/hierarchy.h"
#include "statements/balance_print.h"
#include "statements/statement_store.h"
#include "tests/ledgers/hand_book.h"
#include "tests/support/commit_between_reads.h"
#include "tests/support/test_database.h"

namespace acc = testing_support::acc;

namespace {

constexpr std::int64_t kJob = 7;

QDate day(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

std::string cents(const std::optional<platform::Money>& m)
{
    return m ? std::to_string(m->cents()) : std::string("-");
}

// Every row of every level, as text.
std::string rowsOf(const platform::Hierarchy& h)
{
    std::string rows;
    for (int level = 0; level < h.levelCount(); ++level)
        for (platform::Bookmark row = 0; row < h.rows(level).recordCount(); ++row) {
            for (int c = 0; c < h.rows(level).columnCount(); ++c)
                rows += h.value(level, row, c).toText() + "|";
            rows += "\n";
        }
    return rows;
}

std::string shownLedger(platform::Database& db)
{
    const auto l = ledgers::buildLedger(db, testing_support::kYear, acc::Cash,
                                        ledgers::DateRange{day("2026-09-01"), day("2026-12-31")});
    std::string shown = "brought forward " + cents(l.broughtForward) + "\n";
    for (const auto& line : l.lines)
        shown += std::to_string(line.tranNo) + " " + line.tranDate + " " + cents(line.debit) + " "
                 + cents(line.credit) + " " + std::to_string(line.running.cents()) + "\n";
    return shown + "closing " + std::to_string(l.totals.closing.cents());
}

std::string shownJobLedger(platform::Database& db)
{
    const auto l = ledgers::buildJobLedger(db, testing_support::kYear, kJob);
    std::string shown;
    for (const auto& line : l.lines)
        shown += line.tranRefShort + " " + std::to_string(line.accCode) + " " + cents(line.debit) + " "
                 + cents(line.credit) + " " + std::to_string(line.profit.cents()) + "\n";
    return shown;
}

std::string shownGroupedPrint(platform::Database& db)
{
    const auto all = statements::AccountSelection::all();
    const auto run = statements::groupedRun(db, testing_support::kYear, day("2026-07-01"), day("2027-06-30"), all);
    const auto print = statements::groupedBalancePrint(run.balances, run.groups, all, statements::PrintColumns::Six);
    return rowsOf(print.rows) + "closing " + std::to_string(print.totals.closing.cents());
}

std::string shownIncomeStatement(platform::Database& db)
{
    return rowsOf(statements::incomeStatement(db, testing_support::kYear, {std::nullopt, day("2027-06-30")}));
}

// A posted sale of 777.00 on 2026-09-15, charged to kJob.
constexpr const char* kSaleSaved =
    "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, JobID, Cancel, Posted)"
    " VALUES (90, '2026-09-15', 31, 1, 7, 0, 1);"
    "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) VALUES (last_insert_rowid(), 20101001, 77700, NULL);"
    "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 50101001, NULL, 77700"
    " FROM Transactions;";

} // namespace

TEST(BuildsInOneRead, ShowOneStateOfTheBookWhateverAnotherProgramCommitsBetweenTheirReads)
{
    const struct Build {
        const char* what;
        std::function<std::string(platform::Database&)> shown;
        std::string write;
    } builds[] = {
        // Read apart, the rent voucher would be in the brought-forward balance and among the lines.
        {"an account ledger of a period", shownLedger,
         "UPDATE Transactions SET TranDate = '2026-09-10' WHERE TranType = 27 AND TranDate = '2026-08-10'"},
        {"a job ledger", shownJobLedger, kSaleSaved},
        // Read apart, Bank's figures would stay under its old sub type beside the new one, empty.
        {"the trial balance's grouped print", shownGroupedPrint,
         "INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (20103, 'Bank Accounts', 201);"
         "UPDATE AccLevel3 SET Level2ID = 20103 WHERE AccCode = 20101002;"},
        {"the income statement", shownIncomeStatement,
         std::string(kSaleSaved) + "UPDATE FSNature SET AccNatureTop = AccNatureTop || ' (renamed)';"},
    };
    for (const Build& b : builds) {
        SCOPED_TRACE(b.what);
        testing_support::TestDatabase t;
        testing_support::HandBook book{t.db()};
        t.db().execScript("INSERT INTO Jobs (JobID, JobNo, JobDesc) VALUES (7, 12, 'Fit-out');"
                          "UPDATE Transactions SET JobID = 7 WHERE TranType = 27;");
        platform::Database other = platform::Database::open(t.path().toStdString());
        const std::string before = b.shown(t.db());

        std::string during;
        {
            testing_support::CommitBetweenReads commit(t.db(), other, b.write);
            during = b.shown(t.db());
            EXPECT_GE(commit.reads(), 2);
            EXPECT_EQ(commit.failure(), "");
            EXPECT_FALSE(commit.landedBetweenReads());
            commit.finish();
        }
        EXPECT_EQ(during, before);
        // The write changes what the build shows: read afresh, it shows the book after it.
        EXPECT_NE(b.shown(t.db()), before);
    }
}
