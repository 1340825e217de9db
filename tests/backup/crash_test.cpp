// After a crash of either program a restore and a compaction of the book
// work; a book another program is writing is told as in use; and an action
// that is refused writes nothing.
#include <functional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "backup/backup_rules.h"
#include "backup/backup_store.h"
#include "backup/copies.h"
#include "backup/files.h"
#include "db/upgrade.h"
#include "platform/data/database.h"
#include "platform/data/file_lock.h"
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

// Runs `action` in a child process and kills it (SIGKILL) as soon as a
// temporary file of its is in `folder`; fails the test unless it was killed
// before it ended.
void killMidway(const fs::path& folder, const std::function<void()>& action)
{
    const pid_t child = ::fork();
    if (child == 0) {
        action();
        ::_exit(0);
    }
    for (int waited = 0; waited < 20000; ++waited) {
        bool started = false;
        for (const auto& name : filesIn(folder))
            started = started || name.ends_with(".tmp");
        if (started)
            break;
        ::usleep(100);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed before it ended";
}

// The book's folder above `bookFile`.
fs::path rootOf(const fs::path& bookFile)
{
    return bookFile.parent_path().parent_path();
}

void killACompaction(const fs::path& bookFile)
{
    killMidway(bookFile.parent_path(), [&] {
        const BookFiles files(rootOf(bookFile));
        platform::FileLock lock;
        if (!backup::lockForChange(files, lock, 0))
            backup::compact(files, lock, "killed");
    });
}

// Writes its copy beside the folder DB/.
void killABackUp(const fs::path& bookFile)
{
    killMidway(rootOf(bookFile), [&] { backup::backUp(BookFiles(rootOf(bookFile)), rootOf(bookFile) / "killed.mdb"); });
}

// Restores the back-up "saved.mdb" beside the folder DB/.
void killARestore(const fs::path& bookFile)
{
    killMidway(bookFile.parent_path(), [&] {
        const BookFiles files(rootOf(bookFile));
        platform::FileLock lock;
        if (!backup::lockForChange(files, lock, 0))
            backup::restore(files, lock, rootOf(bookFile) / "saved.mdb", "killed", db::schemaUpgrades());
    });
}

} // namespace

TEST(AfterACrash, RestoreAndCompactionWorkWhateverTheCrashLeftBesideTheBook)
{
    struct Case {
        const char* name;
        void (*crash)(const fs::path& book);
        bool journal;             // it leaves a journal beside the book
        bool journalPlayedBack;   // SQLite judges that journal live
    };
    const Case cases[] = {
        {"a save killed before its first flush", killBeforeTheFirstFlush, true, false},
        {"a save cut off after it spilled pages into the book", crashMidSave, true, true},
        {"a compaction killed midway", killACompaction, false, false},
        {"a back-up killed midway", killABackUp, false, false},
        {"a restore killed midway", killARestore, false, false},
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
            ASSERT_EQ(fs::exists(folder.book().string() + "-journal"), c.journal);
            ASSERT_EQ(backup::liveJournalBeside(folder.book()).has_value(), c.journalPlayedBack);
            EXPECT_FALSE(fs::exists(folder.root() / "killed.mdb")) << "no back-up but a whole one";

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

// When another program begins its save: before the action, or as the action
// is about to rename its new book over the book, after all was written and
// checked (a program that ignores the lock file).
enum class Begun { BeforeTheAction, BeforeTheRename };

// Another program in the middle of a save (`begin` opens it, `when`) while a
// restore or a compaction (`action`, named `what` in the advice) runs: told as
// in use, and not a file is written or kept.
void refusedWhileAnotherProgramWrites(Begun when, const char* begin, const std::string& what,
                                      backup::Failure (*action)(const BookFiles& files, const fs::path& saved))
{
    BookFolder folder(3);
    const fs::path saved = folder.root() / "saved.mdb";
    backUpOrFail(folder, saved);
    folder.addVouchers(1);
    lockOrFail(BookFiles(folder.root()));   // the lock file is made before the listing
    const auto before = filesIn(folder.dbFolder());
    const std::string book = bytesOf(folder.book());
    platform::Database writer = platform::Database::open(folder.book().string());
    const auto beginSave = [&] {
        writer.exec(begin);
        book::addVoucher(writer, 41, 1, 99, 1);
        // Its journal is there, its header not yet written: SQLite takes it
        // for no cut-off save.
        EXPECT_TRUE(fs::exists(folder.book().string() + "-journal"));
        EXPECT_FALSE(backup::liveJournalBeside(folder.book()));
    };
    if (when == Begun::BeforeTheAction)
        beginSave();
    const auto previous = backup::setHoldBookHook(when == Begun::BeforeTheRename ? beginSave : std::function<void()>{});

    const auto failure = action(BookFiles(folder.root()), saved);
    backup::setHoldBookHook(previous);
    ASSERT_TRUE(writer.inTransaction()) << "the save was begun";
    writer.exec("ROLLBACK");
    EXPECT_EQ(filesIn(folder.dbFolder()), before) << "no safety copy, no temporary file";
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("is in use by another program"), std::string::npos) << *failure;
    EXPECT_NE(failure->find("try the " + what + " again in a moment"), std::string::npos) << *failure;
    EXPECT_EQ(failure->find("database is locked"), std::string::npos) << *failure;
    EXPECT_EQ(bytesOf(folder.book()), book);
}

backup::Failure restoreSaved(const BookFiles& files, const fs::path& saved)
{
    return restoreNow(files, saved);
}

backup::Failure compactBook(const BookFiles& files, const fs::path&)
{
    return compactNow(files);
}

TEST(InUse, ARestoreOfABookAnotherProgramIsWritingSaysSoAndWritesNothing)
{
    refusedWhileAnotherProgramWrites(Begun::BeforeTheAction, "BEGIN IMMEDIATE", "restore", restoreSaved);
}

TEST(InUse, ACompactionOfABookAnotherProgramIsWritingSaysSoAndWritesNothing)
{
    refusedWhileAnotherProgramWrites(Begun::BeforeTheAction, "BEGIN EXCLUSIVE", "compaction", compactBook);
}

TEST(InUse, ARestoreIsRefusedWhenAnotherProgramBeginsASaveJustBeforeTheRename)
{
    refusedWhileAnotherProgramWrites(Begun::BeforeTheRename, "BEGIN IMMEDIATE", "restore", restoreSaved);
}

TEST(InUse, ACompactionIsRefusedWhenAnotherProgramBeginsASaveJustBeforeTheRename)
{
    refusedWhileAnotherProgramWrites(Begun::BeforeTheRename, "BEGIN IMMEDIATE", "compaction", compactBook);
}

TEST(Journal, IsJudgedAsSQLiteJudgesIt)
{
    struct Case {
        const char* name;
        bool pages;            // the file beside holds pages; else it is empty (0 bytes)
        const char* suffix;    // "-journal" or "-wal"
        char first;            // the companion's first byte
        bool live;             // played into the file as it is
    };
    const Case cases[] = {
        {"a journal whose header was never written", true, "-journal", '\0', false},
        {"a journal with its header written", true, "-journal", '\xd9', true},
        {"a journal beside an empty file", false, "-journal", '\xd9', false},
        {"a log beside a file with pages", true, "-wal", '\x37', true},
        {"a log beside an empty file", false, "-wal", '\x37', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BookFolder folder(1);
        const fs::path file = folder.root() / "file.mdb";
        if (c.pages)
            fs::copy_file(folder.book(), file);
        else
            writeText(file, "");
        const fs::path companion = file.string() + c.suffix;
        writeText(companion, std::string(1, c.first) + std::string(511, 'j'));

        EXPECT_EQ(backup::liveJournalBeside(file).has_value(), c.live);
        EXPECT_EQ(backup::liveJournalOnceWritten(file).has_value(), c.first != '\0')
            << "a file written there would have it played into it";
        if (!c.pages) {
            // SQLite deletes it as left from an earlier file of that name, and plays nothing.
            platform::Database::openUnchecked(file.string(), platform::Database::Access::ReadWrite)
                .scalar("SELECT COUNT(*) FROM sqlite_schema");
            EXPECT_FALSE(fs::exists(companion));
            EXPECT_EQ(fs::file_size(file), 0u);
        }
    }
}
