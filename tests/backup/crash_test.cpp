// After a crash of either program a restore and a compaction of the book
// work; a book another program is writing is told as in use; and an action
// that is refused writes nothing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "backup/backup_rules.h"
#include "backup/backup_store.h"
#include "backup/files.h"
#include "platform/data/database.h"
#include "tests/backup/book_folder.h"
#include "tests/backup/store_steps.h"
#include "tests/vouchers/book.h"

namespace fs = std::filesystem;
using backup::BookFiles;
using namespace backup_testing;

namespace {

fs::path safetyCopyIn(const BookFolder& folder)
{
    return folder.dbFolder() / backup::safetyCopyName(kStamp, 1);
}

// A compaction killed (SIGKILL) once its temporary files are there.
void killACompaction(const fs::path& bookFile)
{
    const fs::path root = bookFile.parent_path().parent_path();
    const pid_t child = ::fork();
    if (child == 0) {
        const BookFiles files(root);
        platform::FileLock lock;
        if (!backup::lockForChange(files, lock, 0))
            backup::compact(files, lock, "killed");
        ::_exit(0);
    }
    for (int waited = 0; waited < 2000; ++waited) {
        bool started = false;
        for (const auto& name : filesIn(bookFile.parent_path()))
            started = started || name.ends_with(".tmp");
        if (started)
            break;
        ::usleep(1000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace

TEST(AfterACrash, RestoreAndCompactionWorkWhateverTheCrashLeftBesideTheBook)
{
    struct Case {
        const char* name;
        void (*crash)(const fs::path& book);
        bool journalPlayedBack;   // SQLite judges the journal it leaves live
    };
    const Case cases[] = {
        {"a save killed before its first flush", killBeforeTheFirstFlush, false},
        {"a save cut off after it spilled pages into the book", crashMidSave, true},
        {"a compaction killed midway", killACompaction, false},
    };
    for (const auto& c : cases) {
        for (const bool restoring : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (restoring ? ", then a restore" : ", then a compaction"));
            BookFolder folder(30);
            const fs::path saved = folder.root() / "saved.mdb";
            backUpOrFail(folder, saved);
            folder.addVouchers(2);
            const std::string committed = rowsOf(folder.book());
            c.crash(folder.book());
            const fs::path journal = folder.book().string() + "-journal";
            if (c.crash != killACompaction)
                ASSERT_TRUE(fs::exists(journal));
            ASSERT_EQ(backup::liveJournalBeside(folder.book()).has_value(), c.journalPlayedBack);

            const BookFiles files(folder.root());
            const auto failure = restoring ? restoreNow(files, saved) : compactNow(files);
            ASSERT_FALSE(failure) << *failure;
            EXPECT_EQ(rowsOf(folder.book()), restoring ? rowsOf(saved) : committed);
            EXPECT_EQ(rowsOf(safetyCopyIn(folder)), committed) << "the book as last committed";
            EXPECT_FALSE(backup::liveJournalBeside(folder.book())) << "nothing is played into the new book";
            EXPECT_EQ(platform::Database::open(folder.book().string()).integrityCheck(), "ok");
            // And a back-up of the book as it is now restores.
            const fs::path again = folder.root() / "again.mdb";
            backUpOrFail(folder, again);
            fs::remove(safetyCopyIn(folder));
            EXPECT_FALSE(restoreNow(files, again));
        }
    }
}

// Another program in the middle of a save (`begin` opens it) while a restore
// or a compaction (`action`, named `what` in the advice) runs: told as in use,
// and not a file is written.
void refusedWhileAnotherProgramWrites(const char* begin, const std::string& what,
                                      backup::Failure (*action)(const BookFiles& files, const fs::path& saved))
{
    BookFolder folder(3);
    const fs::path saved = folder.root() / "saved.mdb";
    backUpOrFail(folder, saved);
    folder.addVouchers(1);
    lockOrFail(BookFiles(folder.root()));   // the lock file is made before the listing
    platform::Database writer = platform::Database::open(folder.book().string());
    writer.exec(begin);
    book::addVoucher(writer, 41, 1, 99, 1);
    const auto before = filesIn(folder.dbFolder());   // the writer's journal among them
    const std::string book = bytesOf(folder.book());

    const auto failure = action(BookFiles(folder.root()), saved);
    EXPECT_EQ(filesIn(folder.dbFolder()), before) << "no safety copy, no temporary file";
    writer.exec("ROLLBACK");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("is in use by another program"), std::string::npos) << *failure;
    EXPECT_NE(failure->find("try the " + what + " again in a moment"), std::string::npos) << *failure;
    EXPECT_EQ(failure->find("database is locked"), std::string::npos) << *failure;
    EXPECT_EQ(bytesOf(folder.book()), book);
}

TEST(InUse, ARestoreOfABookAnotherProgramIsWritingSaysSoAndWritesNothing)
{
    refusedWhileAnotherProgramWrites("BEGIN IMMEDIATE", "restore", [](const BookFiles& files, const fs::path& saved) {
        return restoreNow(files, saved);
    });
}

TEST(InUse, ACompactionOfABookAnotherProgramIsWritingSaysSoAndWritesNothing)
{
    refusedWhileAnotherProgramWrites("BEGIN EXCLUSIVE", "compaction", [](const BookFiles& files, const fs::path&) {
        return compactNow(files);
    });
}
