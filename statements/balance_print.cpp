// PrintBalances from a trial-balance run: the chart's groups, the rows of each
// layout and the totals of what is printed.
#include "statements/balance_print.h"

#include <map>
#include <set>

#include "ledgers/balance.h"
#include "platform/data/database.h"

namespace statements {
namespace {

using platform::Money;
using platform::Recordset;
using platform::Value;

// Only main types with at least one AccLevel3 account are read, in TypeID order, and a null name
// reads as empty text, so a main type without accounts never gets a printed group.
constexpr const char* kMainTypesWithAccounts =
    "SELECT l.TypeID, COALESCE(l.Type, '') FROM AccLevel1 l"
    " WHERE EXISTS (SELECT 1 FROM AccLevel3 a WHERE a.Level1ID = l.TypeID) ORDER BY l.TypeID";
// Sub types are read the same way, in Level2ID order, and a null TypeID reads as 0. A sub type
// whose TypeID is 0 matches no main type, so it and its accounts drop out of the grouped print.
constexpr const char* kSubTypesWithAccounts =
    "SELECT s.Level2ID, COALESCE(s.L2AccName, ''), COALESCE(s.TypeID, 0) FROM AccLevel2 s"
    " WHERE EXISTS (SELECT 1 FROM AccLevel3 a WHERE a.Level2ID = s.Level2ID) ORDER BY s.Level2ID";

// A present amount becomes its cents. An empty optional becomes a null Value, which is how a
// two-column row leaves its unused Debits or Credits cell blank.
Value cents(Money m) { return m.cents(); }
Value cents(const std::optional<Money>& m) { return m ? Value(m->cents()) : Value(); }

// The balance columns of a difference: the difference, its absolute value
// and its status.
void appendBalance(Recordset::Row& row, Money difference)
{
    // Three columns are added in order: the signed difference, its absolute amount and the status
    // text of its side. This order matches the ODiff/OBalance/OStatus and TDiff/TBalance/TStatus
    // column names.
    const ledgers::Balance b = ledgers::balanceOf(difference);
    row.emplace_back(cents(difference));
    row.emplace_back(cents(b.amount));
    row.emplace_back(ledgers::statusText(b.side));
}

// These names must list the columns in the same order that accountRow appends them. Six grouped
// gives 12 columns and six flat 11; two grouped gives 9 and two flat 7.
std::vector<std::string> accountColumns(PrintColumns columns, bool grouped)
{
    if (columns == PrintColumns::Six) {
        std::vector<std::string> names = {"AccCode", "AccName", "ODiff", "OBalance", "OStatus", "Debits",
                                          "Credits", "CDiff", "CBalance", "CStatus", "Level1ID"};
        if (grouped)
            names.push_back("Level2ID");
        return names;
    }
    if (grouped)
        return {"AccCode", "AccName", "Level1ID", "Level2ID", "Diff", "Debits", "Credits", "Debits2", "Credits2"};
    return {"AccCode", "AccName", "Diff", "Debits", "Credits", "Debits2", "Credits2"};
}

// The grouping ids come last in six columns but right after the name in two columns, as
// accountColumns lists them.
Recordset::Row accountRow(const AccountFigures& f, PrintColumns columns, bool grouped)
{
    Recordset::Row row = {f.accCode, f.accName};
    if (columns == PrintColumns::Six) {
        appendBalance(row, f.opening);
        row.emplace_back(cents(f.debits));
        row.emplace_back(cents(f.credits));
        appendBalance(row, f.closing);
        row.emplace_back(f.level1Id);
        if (grouped)
            row.emplace_back(f.level2Id);
        return row;
    }
    if (grouped) {
        row.emplace_back(f.level1Id);
        row.emplace_back(f.level2Id);
    }
    // The closing balance lands on one side only. Debits and Credits keep null for the other side,
    // while Debits2 and Credits2 put a zero Money there.
    const TwoColumnCells cells = twoColumnSplit(f.closing);
    row.emplace_back(cents(f.closing));
    row.emplace_back(cents(cells.debit));
    row.emplace_back(cents(cells.credit));
    row.emplace_back(cents(cells.debit.value_or(Money{})));
    row.emplace_back(cents(cells.credit.value_or(Money{})));
    return row;
}

// Six columns print every account of the run; two columns print only those that listedInTwoColumns
// accepts.
bool printed(const AccountFigures& f, PrintColumns columns)
{
    return columns == PrintColumns::Six || listedInTwoColumns(f);
}

ChartGroups chartGroups(platform::Database& db)
{
    ChartGroups g;
    platform::Statement types(db, kMainTypesWithAccounts);
    while (types.step())
        g.mainTypes.push_back({types.columnInt64(0), types.column(1).toText()});
    platform::Statement subs(db, kSubTypesWithAccounts);
    while (subs.step())
        g.subTypes.push_back({subs.columnInt64(0), subs.column(1).toText(), subs.columnInt64(2)});
    return g;
}

} // namespace

GroupedRun groupedRun(platform::Database& db, int fyId, const QDate& from, const QDate& to,
                      const AccountSelection& selection)
{
    // Both reads share one read transaction, so the balances and the groups they print under come
    // from one state of the book.
    const platform::ReadTransaction read(db);
    GroupedRun run;
    run.balances = trialBalance(db, fyId, from, to, selection);
    run.groups = chartGroups(db);
    return run;
}

BalancePrint groupedBalancePrint(const TrialBalance& tb, const ChartGroups& groups,
                                 const AccountSelection& selection, PrintColumns columns)
{
    // Which groups print: a sub type chosen prints its main type and itself.
    std::set<std::int64_t> subTypes;
    // All selects every sub type, MainType selects the sub types of that type, and SubType selects
    // that one sub type. Only the SubType case adds the main type here, because the main-type loop
    // below adds none for that kind.
    std::set<std::int64_t> mainTypes;
    for (const ChartGroups::SubType& s : groups.subTypes) {
        const bool chosen = selection.kind == AccountSelection::Kind::All
                            || (selection.kind == AccountSelection::Kind::MainType && s.typeId == selection.id)
                            || (selection.kind == AccountSelection::Kind::SubType && s.level2Id == selection.id);
        if (chosen)
            subTypes.insert(s.level2Id);
        if (chosen && selection.kind == AccountSelection::Kind::SubType)
            mainTypes.insert(s.typeId);
    }
    for (const ChartGroups::MainType& m : groups.mainTypes)
        if (selection.kind == AccountSelection::Kind::All
            || (selection.kind == AccountSelection::Kind::MainType && m.typeId == selection.id))
            mainTypes.insert(m.typeId);

    // A sub type prints only under a main type that prints; an account only
    // under a sub type that does.
    std::map<std::int64_t, std::int64_t> typeOfSub;
    // A selected sub type is kept only when its TypeID is also a printed main type. Accounts under
    // a dropped sub type are skipped below.
    for (const ChartGroups::SubType& s : groups.subTypes)
        if (subTypes.contains(s.level2Id) && mainTypes.contains(s.typeId))
            typeOfSub[s.level2Id] = s.typeId;

    BalancePrint out;
    std::vector<AccountFigures> accounts;
    std::map<std::int64_t, Money> subSums;
    std::map<std::int64_t, Money> typeSums;
    std::vector<Recordset::Row> level3;
    // An account is skipped when its sub type is not kept or the layout does not print it. The
    // group sums add the closing balance, and the main type's sum is keyed by the sub type's
    // TypeID, not by the account's Level1ID.
    for (const AccountFigures& f : tb.rows) {
        const auto sub = typeOfSub.find(f.level2Id);
        if (sub == typeOfSub.end() || !printed(f, columns))
            continue;
        accounts.push_back(f);
        subSums[f.level2Id] += f.closing;
        typeSums[sub->second] += f.closing;
        level3.push_back(accountRow(f, columns, true));
    }
    // The totals cover exactly the accounts that became level3 rows.
    out.totals = totalsOf(accounts);

    std::vector<Recordset::Row> level1;
    // typeSums[...] inserts a default Money for a main type that has no printed accounts, so that
    // type still prints a row built from that default.
    for (const ChartGroups::MainType& m : groups.mainTypes)
        if (mainTypes.contains(m.typeId)) {
            Recordset::Row row = {m.typeId, m.type};
            appendBalance(row, typeSums[m.typeId]);
            level1.push_back(std::move(row));
        }
    std::vector<Recordset::Row> level2;
    for (const ChartGroups::SubType& s : groups.subTypes)
        if (typeOfSub.contains(s.level2Id)) {
            Recordset::Row row = {s.level2Id, s.name, s.typeId};
            appendBalance(row, subSums[s.level2Id]);
            level2.push_back(std::move(row));
        }

    // The level2 rows link to Level1 through TypeID and the level3 rows to level2 through
    // Level2ID.
    std::vector<platform::LevelRows> levels;
    levels.push_back({"Level1", Recordset::fromRows({"TypeID", "Type", "TDiff", "TBalance", "TStatus"},
                                                    std::move(level1)), {}, {}});
    levels.push_back({"level2",
                      Recordset::fromRows({"Level2ID", "L2AccName", "TypeID", "TDiff", "TBalance", "TStatus"},
                                          std::move(level2)),
                      "TypeID", "TypeID"});
    levels.push_back({"level3", Recordset::fromRows(accountColumns(columns, true), std::move(level3)), "Level2ID",
                      "Level2ID"});
    out.rows = platform::Hierarchy::fromRows(std::move(levels));
    return out;
}

// The rows keep the order of tb.rows, and the accounts that are not printed are left out of the
// totals too.
BalancePrint rangeBalancePrint(const TrialBalance& tb, PrintColumns columns)
{
    BalancePrint out;
    std::vector<AccountFigures> accounts;
    std::vector<Recordset::Row> rows;
    for (const AccountFigures& f : tb.rows)
        if (printed(f, columns)) {
            accounts.push_back(f);
            rows.push_back(accountRow(f, columns, false));
        }
    out.totals = totalsOf(accounts);
    std::vector<platform::LevelRows> level;
    // A single level with an empty name and no link key.
    level.push_back({"", Recordset::fromRows(accountColumns(columns, false), std::move(rows)), {}, {}});
    out.rows = platform::Hierarchy::fromRows(std::move(level));
    return out;
}

} // namespace statements
