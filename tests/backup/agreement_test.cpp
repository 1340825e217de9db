// The three actions agree on one file: a book whose restore would be refused
// is not backed up, and both name the same first disagreement; what its lines
// give back, a compaction rebuilds from them and says so; what they do not,
// back-up and compaction refuse by name.
#include <gtest/gtest.h>

#include "backup/backup_rules.h"
#include "backup/backup_store.h"
#include "backup/checks.h"
#include "backup/kept_data.h"
#include "backup/seal.h"
#include "platform/data/database.h"
#include "tests/backup/book_folder.h"
#include "tests/backup/store_steps.h"
#include "tests/vouchers/book.h"

namespace fs = std::filesystem;
using backup::BookFiles;
using namespace backup_testing;

namespace {

// Runs `sql` on the book at `file` with the triggers of the lines' table
// dropped, and makes them again: the kept data stays as it was.
void behindTheTriggers(const fs::path& file, const std::string& sql)
{
    platform::Database db = writable(file);
    std::vector<std::pair<std::string, std::string>> triggers;
    {
        platform::Statement st(db, "SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'SubTransactions'");
        while (st.step())
            triggers.emplace_back(st.column(0).toText(), st.column(1).toText());
    }
    for (const auto& [name, text] : triggers)
        db.exec("DROP TRIGGER " + name);
    ASSERT_GT(db.exec(sql), 0) << sql;
    for (const auto& [name, text] : triggers)
        db.exec(text);
}

void changedCredit(const fs::path& file)
{
    behindTheTriggers(file, "UPDATE SubTransactions SET Credit = Credit + 50 WHERE Serial = 4");
}

void changedDebit(const fs::path& file)
{
    behindTheTriggers(file, "UPDATE SubTransactions SET Debit = Debit + 50 WHERE Serial = 3");
}

// A job whose amount is text, let in while the rule that refuses it was away.
void jobAmountAsText(const fs::path& file)
{
    platform::Database db = writable(file);
    const std::string rule = db.scalar("SELECT sql FROM sqlite_schema WHERE name = 'Jobs_Amounts_Insert'").toText();
    db.exec("DROP TRIGGER Jobs_Amounts_Insert");
    db.exec("INSERT INTO Jobs (JobNo, ValueofWork) VALUES (1, 'about 4800')");
    db.exec(rule);
}

void foreignTrigger(const fs::path& file)
{
    writable(file).exec("CREATE TRIGGER Users_Wipe AFTER INSERT ON Users BEGIN DELETE FROM Transactions; END");
}

// Numbered as the layout before, which the last step of the upgrades brings
// up to date again (it only makes the lines' copy triggers anew).
void olderLayout(const fs::path& file)
{
    writable(file).exec("PRAGMA user_version = " + std::to_string(platform::kSchemaVersion - 1));
}

// Two faults each that the back-up and the restore met in another order.
void amountAndMonthTotal(const fs::path& file)
{
    editedMonthTotal(file);
    editedAmount(file);
}

void ruleAndReference(const fs::path& file)
{
    writable(file).exec("INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (4242, ?, 1)", {book::kCash});
    jobAmountAsText(file);
}

void olderLayoutMonthTotal(const fs::path& file)
{
    editedMonthTotal(file);
    olderLayout(file);
}

void olderLayoutAmount(const fs::path& file)
{
    editedAmount(file);
    olderLayout(file);
}

// The disagreement a refusal names: the text in its first parentheses after
// the file's name.
std::string namedIn(const std::string& message)
{
    const std::size_t open = message.find('(', message.find("\" "));
    int depth = 0;
    for (std::size_t i = open; open != std::string::npos && i < message.size(); ++i) {
        depth += message[i] == '(' ? 1 : message[i] == ')' ? -1 : 0;
        if (depth == 0)
            return message.substr(open + 1, i - open - 1);
    }
    return {};
}

const std::string kCompactFirst = "so no back-up was written; choose \"Compact and Repair Data\", which rebuilds them "
                                  "from the lines, then take the back-up.";

} // namespace

TEST(Agreement, ABookARestoreWouldRefuseIsNotBackedUpAndCompactionMendsWhatTheLinesGive)
{
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& book);
        std::string fault;      // as a restore of such a file names it
        std::string backUp;     // what the back-up's refusal goes on with
        std::string mended;     // what the compaction says it rebuilt; "" when it refuses
        std::string compact;    // what its refusal goes on with
    };
    const std::string restoreBackUp = "restore a back-up instead.";
    const std::string saveVoucher = "open that voucher in Tamsel Standard and save it again, which sets its amount to "
                                    "the sum of its debits, or restore";
    const Case cases[] = {
        {"a month total edited", editedMonthTotal, "is damaged (the month totals of account 10101001 for 2026-12 do not "
         "match its lines)", kCompactFirst, "the month totals of 1 account", ""},
        {"a day total edited", editedDayTotal, "is damaged (the day totals of 2026-12-01 do not match its lines)",
         kCompactFirst, "the day book's totals of 1 day", ""},
        {"a line's copy of its voucher edited", editedLineCopy, "is damaged (the line 1 does not carry its voucher's "
         "year, date or posting)", kCompactFirst, "the voucher's year, date or posting carried on 1 line", ""},
        {"a line's credit changed behind the triggers", changedCredit, "is damaged (the month totals of account "
         "60101001 for 2026-12 do not match its lines)", kCompactFirst,
         "the month totals of 1 account; the day book's totals of 1 day", ""},
        {"a voucher's amount edited", editedAmount, "is damaged (the amount of voucher 7 (General Journal, 2026-12-01) "
         "does not match its lines' debits)", "so no back-up was written; " + saveVoucher + " an earlier back-up.", "",
         "so it was not compacted; " + saveVoucher + " a back-up."},
        {"a line's debit changed behind the triggers", changedDebit, "is damaged (the amount of voucher 2 (General "
         "Journal, 2026-12-01) does not match its lines' debits)", "so no back-up was written; " + saveVoucher, "",
         "so it was not compacted; " + saveVoucher},
        {"a row its table's rule refuses", jobAmountAsText, "is damaged (rows of Jobs break a rule of that table (a "
         "job's amounts are whole cents))", "so no back-up was written; restore an earlier back-up instead.", "",
         "so it was not compacted; " + restoreBackUp},
        {"a trigger of another program", foreignTrigger, "is not a whole data file of Tamsel Standard (the trigger "
         "Users_Wipe does not belong to it)", "so no back-up was written; restore an earlier back-up instead.", "",
         "so it was not compacted; " + restoreBackUp},
        {"a voucher's amount and a month total edited", amountAndMonthTotal, "is damaged (the amount of voucher 7 "
         "(General Journal, 2026-12-01) does not match its lines' debits)", "so no back-up was written; " + saveVoucher,
         "", "so it was not compacted; " + saveVoucher},
        {"a row its table's rule refuses and a line of no voucher", ruleAndReference, "is damaged (rows of Jobs break a "
         "rule of that table (a job's amounts are whole cents))", "so no back-up was written; restore an earlier "
         "back-up instead.", "", "so it was not compacted; " + restoreBackUp},
        {"a month total edited in a book of the layout before", olderLayoutMonthTotal, "is damaged (the month totals of "
         "account 10101001 for 2026-12 do not match its lines)", kCompactFirst, "the month totals of 1 account", ""},
        {"a voucher's amount edited in a book of the layout before", olderLayoutAmount, "is damaged (the amount of "
         "voucher 7 (General Journal, 2026-12-01) does not match its lines' debits)", "so no back-up was written; "
         + saveVoucher, "", "so it was not compacted; " + saveVoucher},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BookFolder folder(8);
        const BookFiles files(folder.root());
        c.spoil(folder.book());
        lockOrFail(files);   // the lock file is made before the listing
        const auto before = filesIn(folder.dbFolder());
        const std::string book = bytesOf(folder.book());
        const fs::path target = folder.root() / "saved.mdb";
        const fs::path copy = folder.root() / "copy.mdb";
        fs::copy_file(folder.book(), copy);

        const auto backedUp = backup::backUp(files, target);
        ASSERT_TRUE(backedUp) << "saved";
        EXPECT_NE(backedUp->find("The data file \"" + folder.book().string() + "\" " + c.fault + ", " + c.backUp),
                  std::string::npos) << *backedUp;
        EXPECT_FALSE(fs::exists(target));
        // A restore of the very file names the same disagreement.
        const auto copyRestored = restoreNow(files, copy);
        ASSERT_TRUE(copyRestored) << "restored";
        EXPECT_EQ(namedIn(*copyRestored), namedIn(*backedUp)) << *copyRestored;
        EXPECT_EQ(bytesOf(folder.book()), book);

        std::string mended = "unchanged";
        const auto compacted = compactNow(files, &mended);
        if (c.mended.empty()) {
            ASSERT_TRUE(compacted) << "compacted";
            EXPECT_NE(compacted->find(c.fault + ", " + c.compact), std::string::npos) << *compacted;
            EXPECT_EQ(bytesOf(folder.book()), book);
            EXPECT_EQ(filesIn(folder.dbFolder()), before) << "no safety copy, no temporary file";
            continue;
        }
        ASSERT_FALSE(compacted) << *compacted;
        EXPECT_EQ(mended, c.mended);
        platform::Database compactedBook = platform::Database::open(folder.book().string());
        EXPECT_EQ(backup::rowFault(compactedBook).what, "");
        // The mended book's back-up is saved, and restores.
        backUpOrFail(folder, target);
        fs::remove(folder.dbFolder() / backup::safetyCopyName(kStamp, 1));
        const auto restored = restoreNow(files, target);
        EXPECT_FALSE(restored) << *restored;
    }
}

TEST(Agreement, ASoundBookIsCompactedWithNothingMended)
{
    BookFolder folder(3);
    std::string mended = "unchanged";
    const auto failure = compactNow(BookFiles(folder.root()), &mended);
    ASSERT_FALSE(failure) << *failure;
    EXPECT_EQ(mended, "");
}

TEST(Agreement, EveryRuleATriggerKeepsIsAskedOfTheRowsOfTheBook)
{
    // A rule the back-up does not ask would let it save a book whose restore
    // the rule refuses.
    EXPECT_TRUE(backup::unreadRefusingTriggers().empty()) << backup::listed(backup::unreadRefusingTriggers());
}
