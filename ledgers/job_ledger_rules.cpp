// The job ledger's running profit and the job box's choice.
#include "ledgers/job_ledger_rules.h"

#include <algorithm>

namespace ledgers {
namespace {

// Only 'A' to 'Z' are folded to lower case, so other bytes, including those of non-ASCII letters,
// must match exactly. The sizes are compared first so std::equal never reads past the end of b.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

// The running profit depends on the order of the lines: with a credit of 100 followed by a debit
// of 30, the lines get 100 and then 70, and the totals are debit 30, credit 100, profit 70.
JobLedgerTotals runProfit(std::span<JobLedgerLine> lines)
{
    JobLedgerTotals t;
    for (JobLedgerLine& l : lines) {
        t.profit += counted(l.credit) - counted(l.debit);
        // Each line keeps the profit including itself, so the last line's profit equals the
        // returned total, and an empty span leaves every total at zero.
        l.profit = t.profit;
        t.totalDebit += counted(l.debit);
        t.totalCredit += counted(l.credit);
    }
    return t;
}

std::optional<std::int64_t> jobChosen(std::string_view typed, std::span<const JobChoice> jobs, std::int64_t chosenId)
{
    // The lookup runs even when chosenId is 0; the test below ignores it then.
    const auto chosen = std::find_if(jobs.begin(), jobs.end(), [&](const JobChoice& j) { return j.jobId == chosenId; });
    // An id of 0 means nothing was picked. For jobs {5, "A (x)"} and {7, "A (x)"} with "a (x)"
    // typed, chosenId 7 gives 7, but chosenId 0 gives 5.
    if (chosenId != 0 && chosen != jobs.end() && equalIgnoringCase(chosen->text, typed))
        return chosenId;
    // Without a matching pick, the first job in list order whose text matches wins.
    for (const JobChoice& j : jobs)
        if (equalIgnoringCase(j.text, typed))
            return j.jobId;
    return std::nullopt;
}

} // namespace ledgers
