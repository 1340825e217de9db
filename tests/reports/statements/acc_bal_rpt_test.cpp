// The grouped trial balances over many main types, sub types and accounts, as
// their pages break: no page ends with a heading, none opens with a sum.
#include "reports/statements/acc_bal_rpt.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/report/report_feed.h"
#include "statements/balance_print.h"
#include "tests/support/page_rows.h"

using platform::Money;

namespace {

// Main types 701 to 718 with one to three sub types of one to seven
// accounts each; the first sub type has `first` accounts, so that the page
// ends fall elsewhere for each count.
struct Chart {
    // One row of figures for each account, grouped by the main and sub type ids in `groups`.
    statements::TrialBalance tb;
    statements::ChartGroups groups;
};

// Each main type `t` gets 1 + t % 3 sub types, coded t * 100 + s, so 701 has three (70101 to
// 70103) and 702 has one. A sub type holds 1 + (5t + 3s) % 7 accounts, coded sub * 1000 + a. For
// 702 with s = 1, that is 1 + 3513 % 7 = 7 accounts, 70201001 to 70201007. Debits and closing are
// both code % 100000 * 100 + 7 cents, so 70201001 gives 100107 cents, shown as 1,001.07.
Chart chart(int first)
{
    Chart c;
    for (std::int64_t type = 701; type <= 718; ++type) {
        c.groups.mainTypes.push_back({type, "Main type " + std::to_string(type)});
        for (std::int64_t s = 1; s <= 1 + type % 3; ++s) {
            const std::int64_t sub = type * 100 + s;
            c.groups.subTypes.push_back({sub, "Sub type " + std::to_string(sub), type});
            const std::int64_t accounts = type == 701 && s == 1 ? first : 1 + (type * 5 + s * 3) % 7;
            for (std::int64_t a = 1; a <= accounts; ++a) {
                statements::AccountFigures f;
                f.accCode = sub * 1000 + a;
                f.accName = "Account " + std::to_string(f.accCode);
                f.debits = Money::fromCents(f.accCode % 100000 * 100 + 7);
                f.closing = f.debits;
                f.level1Id = type;
                f.level2Id = sub;
                c.tb.rows.push_back(f);
            }
        }
    }
    return c;
}

// A main or sub type line, or the column captions that follow a sub type, found by text anywhere
// in the joined row.
bool isHeading(const QStringList& row)
{
    return row.join(' ').contains(QRegularExpression("Main type|Sub type|Acc Code"));
}

// A sum's row: only amounts (a sub type's sums), or the report's totals.
bool isSum(const QStringList& row)
{
    // Held static so the pattern is compiled once over the many rows checked. It matches cells
    // made only of digits, commas, points and brackets. A row with no cells counts as a sum.
    static const QRegularExpression amount("^[0-9,.()]+$");
    for (const QString& text : row)
        if (!amount.match(text).hasMatch() && !text.startsWith("Totals"))
            return false;
    return true;
}

} // namespace

// Sixty prints in all: 30 sizes of the first sub type for each of the two layouts, so the page
// ends fall at many points of the grouping.
TEST(AccBalRpt, NoPageEndsWithAHeadingNorOpensWithASum)
{
    statement_reports::AccBalSource source;
    source.bizName = "Tamsel Traders";
    source.user = "Ali";
    source.currencySymbol = "Rs";
    source.from = QDate(2026, 7, 1);
    source.to = QDate(2026, 12, 31);
    struct Layout {
        const char* name;
        statements::PrintColumns columns;
        // Both report makers must share AccBalRpt's signature for this table to hold them.
        decltype(&statement_reports::AccBalRpt) make;
    };
    const Layout layouts[] = {{"six columns", statements::PrintColumns::Six, &statement_reports::AccBalRpt},
                              {"two columns", statements::PrintColumns::Two, &statement_reports::AccBalRpt2}};
    for (const Layout& layout : layouts) {
        for (int first = 1; first <= 30; ++first) {
            SCOPED_TRACE(testing::Message() << layout.name << ", " << first << " accounts first");
            const Chart c = chart(first);
            auto print = statements::groupedBalancePrint(c.tb, c.groups, statements::AccountSelection::all(),
                                                         layout.columns);
            const report::Document doc = layout.make(print.rows, source)->layOut(QDate(2027, 1, 5));
            // Fewer than three pages would leave too few page ends to check.
            ASSERT_GE(doc.pages.size(), 3u);
            for (std::size_t p = 0; p < doc.pages.size(); ++p) {
                SCOPED_TRACE(testing::Message() << "page " << p + 1);
                std::vector<QStringList> body;
                // Page footer rows are dropped by their texts, the page number with its two spaces
                // and the printed-by line, so that `body` ends and opens with report rows.
                for (const QStringList& row : testing_support::rowsOf(doc.pages[p]))
                    if (!row.join(' ').contains(QRegularExpression("Page  \\d|Printed By")))
                        body.push_back(row);
                EXPECT_FALSE(body.empty()) << "a page without a row";
                if (body.empty())
                    continue;
                // Only a page with another after it is checked at its end, and only a page after
                // the first at its start.
                if (p + 1 < doc.pages.size()) {
                    EXPECT_FALSE(isHeading(body.back())) << body.back().join(' ').toStdString();
                }
                if (p > 0) {
                    EXPECT_FALSE(isSum(body.front())) << body.front().join(' ').toStdString();
                }
            }
        }
    }
}
