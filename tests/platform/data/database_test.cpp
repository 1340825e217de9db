// Tests for the connection, statements and transactions: bound values, refusals
// of foreign files, one statement per Statement, rollback on failure, change
// marks, reads of one state and the hook run as a statement starts.
#include "platform/data/database.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::Database;
using platform::DbError;
using platform::Statement;
using platform::Transaction;
using platform::Value;

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        // The folder name joins two random_device draws, so tests that run side by side do not
        // share a folder or its files.
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("tamsel_data_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(m_path, ec);
    }
    // This only builds a path inside the folder; no file is created here.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// A file carrying the given marks, as the schema script would leave it.
void makeFile(const std::string& path, std::int64_t applicationId, int version)
{
    Database db = Database::createEmpty(path);
    db.execScript("PRAGMA application_id = " + std::to_string(applicationId) + ";"
                  "PRAGMA user_version = " + std::to_string(version) + ";"
                  "CREATE TABLE T (x);");
}

Database memoryDbWith(const char* script)
{
    // The returned connection is moved out to the caller, which relies on Database being movable.
    Database db = Database::createEmpty(":memory:");
    db.execScript(script);
    return db;
}

std::int64_t countRows(Database& db, const char* table)
{
    // The -1 default marks a read that gave no integer, so it cannot be mistaken for an empty
    // table, which counts 0.
    return db.scalar(std::string{"SELECT count(*) FROM "} + table).toInt(-1);
}

} // namespace

TEST(DatabaseOpen, OpensOurFileWithItsSettings)
{
    TempDir dir;
    const std::string path = dir.file("ours.db");
    makeFile(path, platform::kApplicationId, platform::kSchemaVersion);

    Database db = Database::open(path);
    EXPECT_EQ(db.path(), path);
    EXPECT_EQ(db.scalar("PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(db.scalar("PRAGMA journal_mode").toText(), "delete");
    EXPECT_EQ(db.scalar("PRAGMA synchronous").toInt(), 2);   // FULL
    EXPECT_EQ(db.exec("INSERT INTO T VALUES (1)"), 1);
}

TEST(DatabaseOpen, RefusesFilesThatAreNotOurs)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;   // leaves nothing for a missing file
        int code;
        const char* messagePart;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, SQLITE_CANTOPEN, "was not found"},
        {"junk bytes",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(4096, '\x5a') << "junk"; },
         SQLITE_NOTADB, "is not a Tamsel Standard database"},
        {"empty file", [](const std::string& p) { std::ofstream{p}; }, SQLITE_NOTADB,
         "is not a Tamsel Standard database"},
        {"other application id", [](const std::string& p) { makeFile(p, 0x12345678, platform::kSchemaVersion); },
         SQLITE_NOTADB, "is not a Tamsel Standard database"},
        {"no application id", [](const std::string& p) { makeFile(p, 0, platform::kSchemaVersion); },
         SQLITE_NOTADB, "is not a Tamsel Standard database"},
        {"other layout version",
         [](const std::string& p) { makeFile(p, platform::kApplicationId, platform::kSchemaVersion + 1); },
         SQLITE_NOTADB, "version"},
    };
    // Each case gets its own folder, so a file left behind by one case cannot change the outcome
    // of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("file.MDB");
        c.make(path);
        try {
            // Refusing a missing file means open does not create it, unlike a plain SQLite open
            // with the create flag.
            Database::open(path);
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            // Masking with 0xff keeps SQLite's primary result code and drops the extended code in
            // the higher bits, so any SQLITE_CANTOPEN or SQLITE_NOTADB variant matches.
            EXPECT_EQ(e.code() & 0xff, c.code);
            EXPECT_NE(e.message().find(c.messagePart), std::string::npos) << e.message();
            // Every refusal message must name the file's path, as well as the part that says why.
            EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
        }
    }
}

TEST(DatabaseOpen, BringsAnOlderFileUpToDateStepByStep)
{
    TempDir dir;
    const std::string path = dir.file("old.db");
    // Starting two versions back means two steps are needed: oldest to oldest+1, then oldest+1 to
    // kSchemaVersion.
    const int oldest = platform::kSchemaVersion - 2;
    makeFile(path, platform::kApplicationId, oldest);
    // Given out of order: each step is found by the version it starts from.
    const platform::SchemaUpgrade steps[] = {
        {oldest + 1, "INSERT INTO T VALUES ('second')"},
        {oldest, "INSERT INTO T VALUES ('first')"},
    };
    {
        Database db = Database::open(path, steps);
        EXPECT_EQ(db.scalar("PRAGMA user_version").toInt(), platform::kSchemaVersion);
        // The text "first second" shows the steps ran in version order even though the array lists
        // them the other way round.
        EXPECT_EQ(db.scalar("SELECT group_concat(x, ' ') FROM T").toText(), "first second");
    }
    Database again = Database::open(path, steps);   // an up-to-date file runs no step
    // Two rows, not four, shows that no step ran again on the second open.
    EXPECT_EQ(countRows(again, "T"), 2);
}

TEST(DatabaseOpen, AFailedStepLeavesTheFileAtTheVersionBeforeIt)
{
    TempDir dir;
    const std::string path = dir.file("old.db");
    const int oldest = platform::kSchemaVersion - 2;
    makeFile(path, platform::kApplicationId, oldest);
    const platform::SchemaUpgrade steps[] = {
        {oldest, "INSERT INTO T VALUES ('first')"},
        {oldest + 1, "INSERT INTO T VALUES ('second'); INSERT INTO Missing VALUES (1)"},
    };
    EXPECT_THROW(Database::open(path, steps), DbError);
    Database db = Database::createEmpty(":memory:");
    // Attaching the file to a fresh in-memory connection reads it without going through open's
    // checks and upgrade.
    db.exec("ATTACH DATABASE ? AS old", {path});
    // The version stands at oldest+1 and only 'first' remains. The first step and its version bump
    // were kept, while the failed step's own insert was undone with it.
    EXPECT_EQ(db.scalar("PRAGMA old.user_version").toInt(), oldest + 1);
    EXPECT_EQ(db.scalar("SELECT group_concat(x, ' ') FROM old.T").toText(), "first");
}

TEST(DatabaseOpen, RefusesAnOlderFileThatNoChainOfStepsBringsUpToDate)
{
    TempDir dir;
    const std::string path = dir.file("old.db");
    const int oldest = platform::kSchemaVersion - 2;
    makeFile(path, platform::kApplicationId, oldest);
    // No step starts at oldest, so the chain cannot begin even though a later step exists.
    const platform::SchemaUpgrade gap[] = {{oldest + 1, "INSERT INTO T VALUES ('second')"}};
    try {
        Database::open(path, gap);
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        // The message names the version the file is stuck at.
        EXPECT_NE(e.message().find("layout version " + std::to_string(oldest)), std::string::npos) << e.message();
    }
    Database db = Database::createEmpty(":memory:");
    db.exec("ATTACH DATABASE ? AS old", {path});
    EXPECT_EQ(db.scalar("PRAGMA old.user_version").toInt(), oldest);
    // An unchanged version and an empty table show that no step ran before open refused the file.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM old.T").toInt(), 0);
}

TEST(DatabaseOpen, NeverCreatesTheFile)
{
    TempDir dir;
    const std::string path = dir.file("absent.MDB");
    EXPECT_THROW(Database::open(path), DbError);
    // Checking that the file does not exist afterwards shows the failed open created nothing.
    EXPECT_FALSE(fs::exists(path));
}

TEST(DatabaseCreateEmpty, RefusesAnExistingFileAndLeavesIt)
{
    TempDir dir;
    const std::string path = dir.file("there.db");
    makeFile(path, platform::kApplicationId, platform::kSchemaVersion);
    // The file's size is recorded so the test can show that the refused create wrote nothing to
    // it.
    const auto sizeBefore = fs::file_size(path);

    try {
        Database::createEmpty(path);
        ADD_FAILURE() << "created over an existing file";
    } catch (const DbError& e) {
        // Here the code is compared whole, not masked, so it must be exactly SQLITE_CANTOPEN.
        EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
    }
    EXPECT_EQ(fs::file_size(path), sizeBefore);
    Database db = Database::open(path);
    // The file still opens as ours with its empty table, so the refused create did not disturb it.
    EXPECT_EQ(countRows(db, "T"), 0);
}

TEST(DatabaseExec, BoundValuesRoundTripUnchanged)
{
    Database db = memoryDbWith("CREATE TABLE T (id INTEGER PRIMARY KEY, v);");
    // Quotes and SQL-like text show that bound values are not parsed as SQL. The empty string,
    // UTF-8 text, an embedded NUL kept by the explicit length of 10, both int64 bounds, a real and
    // null cover each kind of value.
    const Value cases[] = {
        Value("O'Brien"),
        Value("'; DROP TABLE T; --"),
        Value("\"double\" and 'single'"),
        Value(""),
        Value("Gr\xc3\xbc\xc3\x9f" "e"),
        Value(std::string("nul\0inside", 10)),
        Value(INT64_MIN),
        Value(INT64_MAX),
        Value(2.5),
        Value(),
    };
    for (const auto& v : cases) {
        SCOPED_TRACE(v.toText());
        EXPECT_EQ(db.exec("INSERT INTO T (v) VALUES (?)", {v}), 1);
        // Value equality includes the kind, so "2" coming back for 2.5 or text for a number fails here.
        EXPECT_EQ(db.scalar("SELECT v FROM T WHERE id = ?", {db.lastInsertId()}), v);
    }
    // One row per case shows that no value, such as the DROP text, ran as a statement.
    EXPECT_EQ(countRows(db, "T"), static_cast<std::int64_t>(std::size(cases)));
}

TEST(DatabaseExec, ReturnsRowsChangedByThisStatementOnly)
{
    Database db = memoryDbWith("CREATE TABLE T (x); INSERT INTO T VALUES (1), (2), (3);");
    // Only 2 and 3 are greater than 1, so exactly two rows change.
    EXPECT_EQ(db.exec("UPDATE T SET x = x + 10 WHERE x > ?", {1}), 2);
    // sqlite3_changes would still say 2 here.
    EXPECT_EQ(db.exec("CREATE TABLE U (y)"), 0);
    // A DELETE that matches nothing reports 0.
    EXPECT_EQ(db.exec("DELETE FROM T WHERE x = ?", {99}), 0);
}

TEST(DatabaseScalar, GivesNullWhenThereIsNoRow)
{
    Database db = memoryDbWith("CREATE TABLE T (x);");
    // With no row, scalar gives a null Value. count(*) always yields a row, so the -1 default is
    // not reached and 0 comes back.
    EXPECT_TRUE(db.scalar("SELECT x FROM T").isNull());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T").toInt(-1), 0);
}

TEST(DatabaseExec, ReportsBrokenConstraints)
{
    // The constraint field says whether isConstraint should be true for that case.
    struct Case { const char* name; const char* sql; bool constraint; };
    const Case cases[] = {
        {"foreign key", "INSERT INTO Child (parent) VALUES (999)", true},
        {"unique", "INSERT INTO Parent (id) VALUES (1)", true},
        {"check", "INSERT INTO Child (parent, qty) VALUES (1, -1)", true},
        {"not null", "INSERT INTO Child (parent, qty) VALUES (1, NULL)", true},
        {"no such table", "INSERT INTO Nowhere VALUES (1)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database per case keeps one case's rows out of the next. Parent 1 exists, so the
        // unique case collides with it, and the check and not-null cases fail only on qty. The
        // foreign-key case expects this connection to enforce foreign keys.
        Database db = memoryDbWith(
            "CREATE TABLE Parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE Child (parent INTEGER REFERENCES Parent (id), qty INTEGER NOT NULL DEFAULT 0 CHECK (qty >= 0));"
            "INSERT INTO Parent VALUES (1);");
        try {
            db.exec(c.sql);
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.isConstraint(), c.constraint) << e.what();
            // sql() carries the text of the statement that failed.
            EXPECT_EQ(e.sql(), c.sql);
        }
        // Child stays empty after every case, so a failed insert leaves no row behind.
        EXPECT_EQ(countRows(db, "Child"), 0);
    }
}

TEST(DbError, WhatCarriesMessageAndSql)
{
    Database db = memoryDbWith("CREATE TABLE T (x);");
    try {
        db.exec("SELECT nosuch FROM T");
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("nosuch"), std::string::npos) << what;
        EXPECT_NE(what.find("SELECT nosuch FROM T"), std::string::npos) << what;
        // where() records a source position whose line is above zero.
        EXPECT_GT(e.where().line(), 0u);
    }
}

TEST(Statement, RefusesMoreThanOneStatement)
{
    struct Case { const char* sql; bool accepted; };
    // A single statement may be followed by semicolons, whitespace or comments. Any second
    // statement is refused, even one that would fail to compile, and so is text that holds no
    // statement at all.
    const Case cases[] = {
        {"INSERT INTO T VALUES (1)", true},
        {"INSERT INTO T VALUES (1);", true},
        {"INSERT INTO T VALUES (1) ; ;\n ", true},
        {"INSERT INTO T VALUES (1); -- one row", true},
        {"INSERT INTO T VALUES (1); /* one row */ ;", true},
        {"INSERT INTO T VALUES (1); DROP TABLE T", false},
        {"INSERT INTO T VALUES (1); -- note\nDROP TABLE T", false},
        {"INSERT INTO T VALUES (1); SELECT nosuch FROM nowhere", false},
        {"  ", false},
        {"-- only a comment", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Database db = memoryDbWith("CREATE TABLE T (x);");
        if (c.accepted) {
            EXPECT_EQ(db.exec(c.sql), 1);
        } else {
            try {
                db.exec(c.sql);
                ADD_FAILURE() << "accepted";
            } catch (const DbError& e) {
                EXPECT_EQ(e.code(), SQLITE_MISUSE);
            }
            // Not even the first insert of a refused text runs.
            EXPECT_EQ(countRows(db, "T"), 0);   // the table is still there and untouched
        }
    }
}

TEST(Statement, RefusesAWrongNumberOfValues)
{
    Database db = memoryDbWith("CREATE TABLE T (a, b);");
    // Zero, one and three values for two placeholders are all refused with SQLITE_RANGE, and none
    // of them inserts a row.
    const platform::Params cases[] = {{}, {1}, {1, 2, 3}};
    for (const auto& params : cases) {
        SCOPED_TRACE(params.size());
        try {
            db.exec("INSERT INTO T VALUES (?, ?)", params);
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), SQLITE_RANGE);
        }
    }
    EXPECT_EQ(countRows(db, "T"), 0);
}

TEST(Statement, StepsRowsAndRereadsAfterReset)
{
    Database db = memoryDbWith("CREATE TABLE T (n INTEGER, s TEXT); INSERT INTO T VALUES (1, 'a'), (2, NULL);");
    Statement st{db, "SELECT n, s FROM T WHERE n >= ? ORDER BY n"};
    // Parameter indexes start at 1, while the column indexes below start at 0.
    st.bind(1, 1);
    ASSERT_EQ(st.columnCount(), 2);
    EXPECT_EQ(st.columnName(1), "s");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt64(0), 1);
    EXPECT_EQ(st.column(1), Value("a"));
    ASSERT_TRUE(st.step());
    EXPECT_TRUE(st.columnIsNull(1));
    EXPECT_TRUE(st.column(1).isNull());
    // step returns false once the rows run out.
    EXPECT_FALSE(st.step());

    st.reset();   // keeps the bound 1
    ASSERT_TRUE(st.step());
    // After the reset the same bound value selects from the start again, so row 1 comes first.
    EXPECT_EQ(st.columnInt64(0), 1);
}

TEST(DatabaseExecScript, RunsEveryStatementAndNamesTheOneThatFails)
{
    Database db = Database::createEmpty(":memory:");
    // Comments, blank lines and several statements in one script are all run.
    db.execScript("CREATE TABLE T (x); -- first\nINSERT INTO T VALUES (1);\n\nINSERT INTO T VALUES (2);");
    EXPECT_EQ(countRows(db, "T"), 2);

    try {
        db.execScript("INSERT INTO T VALUES (3); INSERT INTO Nowhere VALUES (4); INSERT INTO T VALUES (5);");
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        EXPECT_NE(e.sql().find("Nowhere"), std::string::npos) << e.sql();
        // sql() names only the failing statement, not the whole script or the statement before it.
        EXPECT_EQ(e.sql().find("VALUES (3)"), std::string::npos) << e.sql();
    }
    EXPECT_EQ(countRows(db, "T"), 3);   // a script is no transaction: the first insert stays
}

TEST(Transaction, CommitKeepsRowsAndFailureRollsBack)
{
    Database db = memoryDbWith("CREATE TABLE T (x);");
    {
        Transaction tx{db};
        db.exec("INSERT INTO T VALUES (1)");
        tx.commit();
    }
    EXPECT_EQ(countRows(db, "T"), 1);

    // The lambda throws after two inserts, so the Transaction's destructor runs during unwinding
    // with no commit.
    const auto failingSave = [&db] {
        Transaction tx{db};
        db.exec("INSERT INTO T VALUES (2)");
        db.exec("INSERT INTO T VALUES (3)");
        throw std::runtime_error("the save fails half way");
    };
    EXPECT_THROW(failingSave(), std::runtime_error);
    // One row, the committed 1, remains: both inserts of the failed save were rolled back.
    EXPECT_EQ(countRows(db, "T"), 1);
    // The rollback also closes the transaction, so later work does not run inside it.
    EXPECT_FALSE(db.inTransaction());

    {
        Transaction tx{db};
        db.exec("INSERT INTO T VALUES (4)");
    }   // no commit() call: nothing is inferred
    // Leaving scope without commit rolls back as a throw does.
    EXPECT_EQ(countRows(db, "T"), 1);
}

TEST(Transaction, RefusesNesting)
{
    Database db = memoryDbWith("CREATE TABLE T (x);");
    Transaction outer{db};
    db.exec("INSERT INTO T VALUES (1)");
    try {
        // A second Transaction on a connection already in one is refused with SQLITE_MISUSE.
        Transaction inner{db};
        ADD_FAILURE() << "nested";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_MISUSE);
    }
    // The refusal leaves the outer transaction as it was.
    EXPECT_TRUE(db.inTransaction());
    outer.commit();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(countRows(db, "T"), 1);
    // A Transaction commits at most once; a second commit throws.
    EXPECT_THROW(outer.commit(), DbError);
}

TEST(Transaction, FailedCommitIsRolledBackByTheDestructor)
{
    // A deferred foreign key is checked at COMMIT, which then fails and leaves the transaction open.
    Database db = memoryDbWith(
        "CREATE TABLE Parent (id INTEGER PRIMARY KEY);"
        "CREATE TABLE Child (parent INTEGER REFERENCES Parent (id) DEFERRABLE INITIALLY DEFERRED);");
    {
        Transaction tx{db};
        db.exec("INSERT INTO Child VALUES (7)");
        try {
            // Commit throws a constraint error here, while the transaction stays open.
            tx.commit();
            ADD_FAILURE() << "committed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConstraint()) << e.what();
        }
        EXPECT_TRUE(db.inTransaction());
    }
    // The destructor rolls back the transaction the failed commit left open, so Child ends empty.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(countRows(db, "Child"), 0);
}

TEST(Database, MovedFromConnectionRefusesWork)
{
    Database first = memoryDbWith("CREATE TABLE T (x);");
    // The move transfers the connection and the table it holds.
    Database second = std::move(first);
    EXPECT_EQ(second.exec("INSERT INTO T VALUES (1)"), 1);
    EXPECT_THROW(first.exec("SELECT 1"), DbError);   // use after move, on purpose
    // inTransaction on a moved-from connection answers false instead of throwing, unlike exec.
    EXPECT_FALSE(first.inTransaction());
}

TEST(DatabaseBackup, CopiesWhatIsCommittedIntoANewFileAndRefusesAnExistingOne)
{
    TempDir dir;
    const std::string path = dir.file("ours.db");
    makeFile(path, platform::kApplicationId, platform::kSchemaVersion);
    Database db = Database::open(path);
    db.exec("INSERT INTO T VALUES ('kept')");
    const std::string copy = dir.file("copy.db");
    // The copy is written to a new file and holds the committed row.
    db.backupTo(copy);
    {
        Database back = Database::open(copy);   // carries the marks, so it opens as ours
        EXPECT_EQ(back.scalar("SELECT group_concat(x) FROM T").toText(), "kept");
        // integrityCheck returns SQLite's "ok" for a sound copy.
        EXPECT_EQ(back.integrityCheck(), "ok");
    }
    db.exec("INSERT INTO T VALUES ('later')");
    // An existing target is refused, not overwritten.
    EXPECT_THROW(db.backupTo(copy), DbError);
    {
        // Inside a transaction the copy would hold what is not committed.
        platform::Transaction tx(db);
        db.exec("INSERT INTO T VALUES ('uncommitted')");
        EXPECT_THROW(db.backupTo(dir.file("during.db")), DbError);
        // The refused backup inside a transaction leaves no file behind.
        EXPECT_FALSE(fs::exists(dir.file("during.db")));
    }
    Database back = Database::open(copy);
    // One row, not two, shows the refused second backup did not write 'later' into the copy.
    EXPECT_EQ(countRows(back, "T"), 1);   // the existing file was left alone
}

namespace {

// A file of ours with an empty table T, open on two connections: this
// program's and another's.
struct TwoConnections {
    TempDir dir;
    // Members initialize in declaration order, so dir exists before path is built, and path before
    // either connection opens.
    std::string path = dir.file("book.db");
    // The comma operator runs makeFile first, so the file exists with our marks before open checks
    // it.
    Database db = (makeFile(path, platform::kApplicationId, platform::kSchemaVersion), Database::open(path));
    Database other = Database::open(path);
};

} // namespace

TEST(ChangeMark, MovesOnWithEveryWriteOfThisConnectionOrAnotherOnly)
{
    TwoConnections c;
    Database& db = c.db;
    Database& other = c.other;
    const platform::ChangeMark start = db.changeMark();
    // Reads on either connection leave the mark where it was.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 0);   // reads move nothing
    other.scalar("SELECT COUNT(*) FROM T");
    EXPECT_EQ(db.changeMark(), start);

    other.exec("INSERT INTO T VALUES (1)");
    const platform::ChangeMark afterOther = db.changeMark();
    // A write by the other connection moves this connection's mark too.
    EXPECT_NE(afterOther, start);
    db.exec("INSERT INTO T VALUES (2)");
    // This connection's own write moves the mark again.
    EXPECT_NE(db.changeMark(), afterOther);
    const platform::ChangeMark afterOwn = db.changeMark();
    db.exec("UPDATE T SET x = x WHERE x > 99");   // no row: nothing written
    // An UPDATE that matches no row writes nothing, so the mark stays.
    EXPECT_EQ(db.changeMark(), afterOwn);
}

TEST(ReadTransaction, ReadsAsOfAMarkOrRefusesAndHoldsNothing)
{
    TwoConnections c;
    Database& db = c.db;
    Database& other = c.other;
    const platform::ChangeMark mark = db.changeMark();
    {
        // With the mark still current, the read transaction opens and the connection is inside a
        // transaction until scope ends.
        platform::ReadTransaction read(db, mark, "moved on");
        EXPECT_TRUE(db.inTransaction());
        EXPECT_EQ(countRows(db, "T"), 0);
    }
    EXPECT_FALSE(db.inTransaction());

    other.exec("INSERT INTO T VALUES (1)");
    try {
        // The other connection's write has moved the data past the mark, so the constructor throws
        // DataChanged carrying the given message.
        platform::ReadTransaction read(db, mark, "moved on");
        ADD_FAILURE() << "read as of a mark the data has left";
    } catch (const platform::DataChanged& e) {
        EXPECT_STREQ(e.what(), "moved on");
    }
    // The refusal holds no lock: the other connection writes at once.
    EXPECT_FALSE(db.inTransaction());
    // This write would block or fail if the refused read had left a transaction or lock open.
    other.exec("INSERT INTO T VALUES (2)");

    // Inside a write transaction of its own it neither begins nor ends one.
    Transaction tx{db};
    db.exec("INSERT INTO T VALUES (3)");
    {
        platform::ReadTransaction read(db);
        // Inside the open write transaction the read sees rows 1 and 2 plus the uncommitted 3.
        EXPECT_EQ(countRows(db, "T"), 3);
    }
    EXPECT_TRUE(db.inTransaction());
    tx.commit();
    EXPECT_EQ(countRows(db, "T"), 3);
}

TEST(StatementStartHook, RunsBeforeEachStatementOfItsConnectionOnlyUntilTakenAway)
{
    TwoConnections c;
    // The trigger runs its own INSERT into Log for each row added to T.
    c.db.execScript("CREATE TABLE Log (x); CREATE TRIGGER Logged AFTER INSERT ON T BEGIN INSERT INTO Log VALUES (1); END;");
    std::vector<std::string> started;
    // Each text passed to the hook is recorded, so the test can compare the list of started
    // statements.
    c.db.onStatementStart([&](std::string_view sql) { started.emplace_back(sql); });
    c.db.exec("INSERT INTO T VALUES (?)", {1});   // the trigger's statement is not told
    c.db.scalar("SELECT COUNT(*) FROM T");
    c.other.scalar("SELECT COUNT(*) FROM Log");   // another connection's are not
    // Only the two statements this connection ran directly are recorded, in order, with their
    // placeholder text rather than bound values.
    EXPECT_EQ(started, (std::vector<std::string>{"INSERT INTO T VALUES (?)", "SELECT COUNT(*) FROM T"}));

    // Told before the statement takes its lock: the hook may still write on another connection.
    c.db.onStatementStart([&](std::string_view) { c.other.exec("INSERT INTO T VALUES (2)"); });
    // Replacing the hook stops the recording. The count's start inserts 2 through the other
    // connection before the count runs, so it sees rows 1 and 2.
    EXPECT_EQ(countRows(c.db, "T"), 2);
    // An empty function removes the hook. The next statement writes nothing, so T stays at two
    // rows and started still has two entries.
    c.db.onStatementStart({});
    c.db.scalar("SELECT 1");
    EXPECT_EQ(countRows(c.other, "T"), 2);
    EXPECT_EQ(started.size(), 2u);
}
