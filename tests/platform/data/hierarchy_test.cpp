// Tests for hierarchies: relating levels by their column pairs, the order of
// each child set, unreachable rows, key matching, bound values, flat sets, and
// every level read as one state of the data.
#include "platform/data/hierarchy.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/commit_between_reads.h"

using platform::Bookmark;
using platform::Database;
using platform::Hierarchy;
using platform::LevelQuery;
using platform::Recordset;
using platform::Value;

namespace {

// A small chart: two main types, three sub types (one without accounts) and
// accounts, one of which belongs to no sub type; in memory, or in a new file
// at `path`.
Database chartDb(const std::string& path = ":memory:")
{
    // The default path keeps each database in memory, so every test starts from its own rows; the
    // one-state test passes a file path so that a second connection can open the same data.
    Database db = Database::createEmpty(path);
    db.execScript(R"(
        CREATE TABLE L1 (TypeID INTEGER, Type TEXT);
        CREATE TABLE L2 (Level2ID INTEGER, Level1ID INTEGER, Name TEXT);
        CREATE TABLE L3 (AccCode INTEGER, Level2ID INTEGER, AccName TEXT, Debit INTEGER);
        INSERT INTO L1 VALUES (1, 'Assets'), (2, 'Income');
        INSERT INTO L2 VALUES (11, 1, 'Current'), (12, 1, 'Fixed'), (21, 2, 'Sales');
        INSERT INTO L3 VALUES (1101, 11, 'Cash', 500), (1102, 11, 'Bank', 900), (1103, 11, 'Petty', 700),
                              (2101, 21, 'Goods', 300), (9901, 99, 'Orphan', 10000);
    )");
    return db;
}

// Each level names its query, its bound values, the column of the parent level and the column of
// this level whose values must match. Only level 3's ORDER BY is replaced, so `accountOrder`
// decides the order of accounts within each sub type.
std::vector<LevelQuery> chartLevels(const char* accountOrder = "AccCode")
{
    return {
        {"level1", "SELECT TypeID, Type FROM L1 ORDER BY TypeID", {}, "", ""},
        {"level2", "SELECT Level2ID, Level1ID, Name FROM L2 ORDER BY Level2ID", {}, "TypeID", "Level1ID"},
        {"level3", std::string("SELECT AccCode, Level2ID, AccName, Debit FROM L3 ORDER BY ") + accountOrder, {},
         "Level2ID", "Level2ID"},
    };
}

// The tree as text: each row's first column, its children in brackets.
std::string tree(const Hierarchy& h, int level, std::span<const Bookmark> rows)
{
    std::string out;
    // The walk starts from the top rows and follows childRows one level down. The last level
    // prints no brackets, and a parent without children prints empty ones, as in "12[]".
    for (const Bookmark row : rows) {
        if (!out.empty())
            out += ' ';
        // Column 0 is each level's first selected column: TypeID, Level2ID or AccCode.
        out += h.value(level, row, 0).toText();
        if (level + 1 < h.levelCount())
            out += "[" + tree(h, level + 1, h.childRows(level, row)) + "]";
    }
    return out;
}

std::string tree(const Hierarchy& h)
{
    return tree(h, 0, h.topRows());
}

} // namespace

TEST(Hierarchy, RelatesEachLevelToItsParentAndKeepsParentsWithoutChildren)
{
    Database db = chartDb();
    const Hierarchy h = Hierarchy::open(db, chartLevels());
    // 9901 is absent because its Level2ID 99 matches no level 2 row.
    EXPECT_EQ(tree(h), "1[11[1101 1102 1103] 12[]] 2[21[2101]]");
}

TEST(Hierarchy, ReadsEveryLevelAsOneStateOfTheData)
{
    // The process id keeps concurrent runs apart. The file is removed first so that chartDb writes
    // into nothing left over, and it is removed again at the end.
    const std::string path = testing::TempDir() + "hierarchy_one_state_" + std::to_string(::getpid()) + ".db";
    std::filesystem::remove(path);
    {
        Database db = chartDb(path);
        // The second connection is the one that commits the move while `db` is being read.
        Database other = Database::openUnchecked(path, Database::Access::ReadWrite);
        // Another program moves an account under a new main type while the levels are read:
        // read apart, the account would be under a sub type whose main type is not listed.
        testing_support::CommitBetweenReads commit(
            db, other,
            "INSERT INTO L1 VALUES (3, 'Equity'); INSERT INTO L2 VALUES (31, 3, 'Capital');"
            " UPDATE L3 SET Level2ID = 31 WHERE AccCode = 1101;");
        // Three reads are expected, one per level. The commit must not fall between them, so the
        // tree still shows 1101 under Current.
        const Hierarchy h = Hierarchy::open(db, chartLevels());
        EXPECT_EQ(commit.reads(), 3);
        EXPECT_EQ(commit.failure(), "");
        EXPECT_FALSE(commit.landedBetweenReads());
        EXPECT_EQ(tree(h), "1[11[1101 1102 1103] 12[]] 2[21[2101]]");
        // Once the commit is let through, a new open sees type 3 holding sub type 31, which holds
        // 1101.
        commit.finish();
        EXPECT_EQ(tree(Hierarchy::open(db, chartLevels())), "1[11[1102 1103] 12[]] 2[21[2101]] 3[31[1101]]");
    }
    std::filesystem::remove(path);
}

TEST(Hierarchy, KeepsTheChildQueryOrderWithinEachParent)
{
    Database db = chartDb();
    // Debit descending gives 1102 (900), then 1103 (700), then 1101 (500), all under 11; the other
    // levels keep their order.
    const Hierarchy h = Hierarchy::open(db, chartLevels("Debit DESC"));
    EXPECT_EQ(tree(h), "1[11[1102 1103 1101] 12[]] 2[21[2101]]");
}

TEST(Hierarchy, NeverReachesChildRowsOutsideTheRelations)
{
    Database db = chartDb();
    const Hierarchy h = Hierarchy::open(db, chartLevels());
    // The level's recordset holds every fetched row; only the relations decide what the tree
    // reaches.
    EXPECT_EQ(h.rows(2).recordCount(), 5u);   // fetched, orphan included
    EXPECT_EQ(tree(h).find("9901"), std::string::npos);
}

TEST(Hierarchy, MatchesKeysAsFindDoes)
{
    struct Case {
        const char* name;
        Value parentKey;
        Value childKey;
        bool related;
    };
    // Keys match as numbers whether stored as text or real, and text matches ignoring case. A null
    // parent key relates to nothing, not even a null child key.
    const Case cases[] = {
        {"same number", 7, 7, true},
        {"number and its text", 7, "7", true},
        {"text ignoring case", "Ab", "aB", true},
        {"different text", "ab", "abc", false},
        {"null parent key", Value{}, Value{}, false},
        {"real and whole number", 7.0, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database db = Database::createEmpty(":memory:");
        db.execScript("CREATE TABLE P (K); CREATE TABLE C (K, N INTEGER);");
        db.exec("INSERT INTO P VALUES (?)", {c.parentKey});
        db.exec("INSERT INTO C VALUES (?, 1)", {c.childKey});
        const Hierarchy h = Hierarchy::open(db, {{"p", "SELECT K FROM P", {}, "", ""},
                                                 {"c", "SELECT N, K FROM C", {}, "K", "K"}});
        // front() relies on the single P row being the only top row.
        EXPECT_EQ(h.childRows(0, h.topRows().front()).size(), c.related ? 1u : 0u);
    }
}

TEST(Hierarchy, BindsTheValuesOfEachLevel)
{
    Database db = chartDb();
    // The doubled quote is SQL's escape, so the stored name is Owner's Equity.
    db.exec("INSERT INTO L1 VALUES (3, 'Owner''s Equity')");
    std::vector<LevelQuery> levels = chartLevels();
    levels[0].sql = "SELECT TypeID, Type FROM L1 WHERE Type = ? ORDER BY TypeID";
    levels[0].params = {"Owner's Equity"};
    // Debit > 600 keeps 1102 (900) and 1103 (700). Type 3 alone passes the first filter and has no
    // sub types, hence "3[]". Binding "Assets" then gives 11 with both accounts, and 12 empty.
    levels[2].sql = "SELECT AccCode, Level2ID FROM L3 WHERE Debit > ? ORDER BY AccCode";
    levels[2].params = {600};
    EXPECT_EQ(tree(Hierarchy::open(db, levels)), "3[]");
    levels[0].params = {"Assets"};
    EXPECT_EQ(tree(Hierarchy::open(db, levels)), "1[11[1102 1103] 12[]]");
}

TEST(Hierarchy, RefusesBadShapes)
{
    Database db = chartDb();
    // An empty list and a fourth level are refused, as are parent or child columns missing from
    // their queries. SQL that cannot run surfaces as DbError instead.
    EXPECT_THROW(Hierarchy::open(db, {}), std::invalid_argument);
    auto four = chartLevels();
    four.push_back({"level4", "SELECT 1 AS Level2ID", {}, "Level2ID", "Level2ID"});
    EXPECT_THROW(Hierarchy::open(db, four), std::invalid_argument);
    auto wrongParent = chartLevels();
    wrongParent[1].parentColumn = "NoSuchColumn";
    EXPECT_THROW(Hierarchy::open(db, wrongParent), std::invalid_argument);
    auto wrongChild = chartLevels();
    wrongChild[2].childColumn = "NoSuchColumn";
    EXPECT_THROW(Hierarchy::open(db, wrongChild), std::invalid_argument);
    auto badSql = chartLevels();
    badSql[1].sql = "SELECT nothing FROM nowhere";
    EXPECT_THROW(Hierarchy::open(db, badSql), platform::DbError);
}

TEST(Hierarchy, FindsLevelsByMemberNameIgnoringCase)
{
    Database db = chartDb();
    const Hierarchy h = Hierarchy::open(db, chartLevels());
    // The empty name finds level 0. Names and column names match ignoring case, and an unknown
    // name gives -1.
    EXPECT_EQ(h.levelOf(""), 0);
    EXPECT_EQ(h.levelOf("LEVEL2"), 1);
    EXPECT_EQ(h.levelOf("Level3"), 2);
    EXPECT_EQ(h.levelOf("level4"), -1);
    EXPECT_EQ(h.columnIndex(2, "accname"), 2);
}

TEST(Hierarchy, FlatSetKeepsFilterAndSortAndTheCallersPosition)
{
    Database db = chartDb();
    Recordset rs = Recordset::open(db, "SELECT AccCode, Debit FROM L3 ORDER BY AccCode");
    // The filter drops 9901 (10000). The sort then orders by Debit from high to low: 900, 700,
    // 500, 300.
    rs.setFilter([](const Recordset& r, Bookmark row) { return r.valueAt(row, 1).toInt() < 1000; });
    rs.setSort({{"Debit", false}});
    rs.moveLast();
    const Hierarchy h = Hierarchy::flat(rs);
    // A flat set has one level, so no brackets appear.
    EXPECT_EQ(tree(h), "1102 1103 1101 2101");
    EXPECT_EQ(rs["AccCode"].toInt(), 2101);
    // A recordset that was never opened is refused.
    EXPECT_THROW(Hierarchy::flat(Recordset{}), std::invalid_argument);
}

TEST(Hierarchy, CloseDropsEveryLevel)
{
    Database db = chartDb();
    Hierarchy h = Hierarchy::open(db, chartLevels());
    // After close the object stays usable for queries but reports no levels and no rows.
    h.close();
    EXPECT_FALSE(h.isOpen());
    EXPECT_EQ(h.levelCount(), 0);
    EXPECT_TRUE(h.topRows().empty());
}
