// Running balances, totals and references of a ledger.
#include "ledgers/ledger_rules.h"

#include "ledgers/balance.h"

namespace ledgers {

namespace {
// Finds the names of a type code; gives null when the map has no entry for it, so both references
// can fall back to an empty kind part.
const KindName* kindOf(const KindNames& kinds, int type)
{
    const auto it = kinds.find(type);
    return it == kinds.end() ? nullptr : &it->second;
}
} // namespace

std::string longReference(const KindNames& kinds, const LedgerLine& line)
{
    const KindName* k = kindOf(kinds, line.tranType);
    // For a type code missing from `kinds` and docNo 12, this gives " No. 12", with the leading
    // blank kept.
    return (k ? k->name : std::string()) + " No. " + std::to_string(line.docNo);
}

std::string shortReference(const KindNames& kinds, const LedgerLine& line)
{
    const KindName* k = kindOf(kinds, line.tranType);
    // A type code without names gives " 12".
    return (k ? k->shortName : std::string()) + " " + std::to_string(line.docNo);
}

LedgerTotals runBalances(platform::Money broughtForward, std::span<LedgerLine> lines)
{
    // Both sums start at zero and the closing starts at `broughtForward`, so an empty span returns
    // the brought-forward difference as the closing.
    LedgerTotals totals{{}, {}, broughtForward};
    for (LedgerLine& line : lines) {
        totals.totalDebit += counted(line.debit);
        totals.totalCredit += counted(line.credit);
        // A null side counts as 0. For example, brought forward 100 with debit 30 and a null
        // credit gives closing 130, and that line's running is 130.
        totals.closing += debitMinusCredit(counted(line.debit), counted(line.credit));
        line.running = totals.closing;
    }
    return totals;
}

} // namespace ledgers
