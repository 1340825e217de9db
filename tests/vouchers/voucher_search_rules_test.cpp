// The voucher search rules: the kinds' texts, the checks of "FInd" in their
// order, the criteria they give, the literal description pattern and the sorts.
#include "vouchers/voucher_search_rules.h"

#include <gtest/gtest.h>

#include "main/voucher_kinds.h"

using platform::Money;
using namespace vouchers;

// For each registered voucher kind, searchTexts must return texts carrying that kind's tranType
// and a window name beginning with "Find". SCOPED_TRACE names the form, so a failure shows which
// kind broke; the exact strings for three kinds are then checked one by one.
TEST(SearchTexts, EveryKindHasItsWindowWithTheCaptionsAsShown)
{
    for (const auto& kind : app::voucherKinds()) {
        SCOPED_TRACE(kind.form);
        const SearchTexts& t = searchTexts(kind.tranType);
        EXPECT_EQ(t.tranType, kind.tranType);
        EXPECT_EQ(std::string(t.window).substr(0, 4), "Find");
    }
    EXPECT_STREQ(searchTexts(41).caption, "Find Genral Journal");
    EXPECT_STREQ(searchTexts(41).heading, "General Journal Vouchers");
    EXPECT_STREQ(searchTexts(37).window, "FindCRV");
    EXPECT_STREQ(searchTexts(25).caption, "Find Purchase Return Voucher");
    // A type that no registered kind uses is refused with std::invalid_argument; no empty texts
    // are given for it.
    EXPECT_THROW(searchTexts(11), std::invalid_argument);
}

TEST(CheckSearch, RefusesInTheOrderOfTheBoxesWithMessageAndFocus)
{
    // One row of the check table: the input, then the expected refusal text and the object name of
    // the box to focus; a null message means the input is accepted.
    struct Case {
        const char* name;
        SearchInput input;
        const char* message;   // nullptr: accepted
        const char* focus;
    };
    // with starts from a default SearchInput and lets a lambda set fields, so each case states
    // only what differs from the defaults.
    auto with = [](auto set) {
        SearchInput in;
        set(in);
        return in;
    };
    // The refusals show the order of the checks: number, then description, then amount. Only
    // ticked boxes are read, and the first failing one wins, so "-1" with description and amount
    // also ticked still reports the number. A period is never refused, even when it ends before it
    // starts.
    const Case cases[] = {
        {"nothing ticked", {}, nullptr, ""},
        {"unticked boxes are not read", with([](SearchInput& in) { in.docNo = "x"; in.amount = "y"; }), nullptr, ""},
        {"empty number", with([](SearchInput& in) { in.byDocNo = true; }), "Give correct voucher no. to find.",
         "VoucherNo"},
        {"number with a blank", with([](SearchInput& in) { in.byDocNo = true; in.docNo = " 5"; }),
         "Give correct voucher no. to find.", "VoucherNo"},
        {"number with a point", with([](SearchInput& in) { in.byDocNo = true; in.docNo = "5.0"; }),
         "Give correct voucher no. to find.", "VoucherNo"},
        {"number in exponent form", with([](SearchInput& in) { in.byDocNo = true; in.docNo = "1e3"; }),
         "Give correct voucher no. to find.", "VoucherNo"},
        {"number before description and amount",
         with([](SearchInput& in) { in.byDocNo = in.byDesc = in.byAmount = true; in.docNo = "-1"; }),
         "Give correct voucher no. to find.", "VoucherNo"},
        {"a period ending before it starts is not refused",
         with([](SearchInput& in) {
             in.byPeriod = true;
             in.from = QDate(2026, 12, 2);
             in.to = QDate(2026, 12, 1);
         }),
         nullptr, ""},
        {"a period ending before it starts does not stand before the description's check",
         with([](SearchInput& in) {
             in.byPeriod = in.byDesc = true;
             in.from = QDate(2026, 12, 2);
             in.to = QDate(2026, 12, 1);
         }),
         "Give a part of description to find.", "Desc"},
        {"a reversed period unticked is not read",
         with([](SearchInput& in) { in.from = QDate(2026, 12, 2); in.to = QDate(2026, 12, 1); }), nullptr, ""},
        {"a period of one day",
         with([](SearchInput& in) { in.byPeriod = true; in.from = in.to = QDate(2026, 12, 1); }), nullptr, ""},
        {"empty description", with([](SearchInput& in) { in.byDesc = true; }),
         "Give a part of description to find.", "Desc"},
        {"description before amount",
         with([](SearchInput& in) { in.byDesc = in.byAmount = true; in.amount = "x"; }),
         "Give a part of description to find.", "Desc"},
        {"empty amount", with([](SearchInput& in) { in.byAmount = true; }), "Give amount in numeric to find.",
         "AmtBox"},
        {"amount with a separator", with([](SearchInput& in) { in.byAmount = true; in.amount = "1,000"; }),
         "Give amount in numeric to find.", "AmtBox"},
        {"amount in exponent form", with([](SearchInput& in) { in.byAmount = true; in.amount = "1e3"; }),
         "Give amount in numeric to find.", "AmtBox"},
        {"amount with a third decimal", with([](SearchInput& in) { in.byAmount = true; in.amount = "150.005"; }),
         "Give amount in numeric to find.", "AmtBox"},
        {"a blank description is text", with([](SearchInput& in) { in.byDesc = true; in.desc = " "; }), nullptr,
         ""},
    };
    // Exactly one of criteria and problem is set: an accepted case must give criteria and no
    // problem, and a refused case the reverse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchCheck check = checkSearch(c.input);
        if (!c.message) {
            EXPECT_TRUE(check.criteria.has_value());
            EXPECT_FALSE(check.problem.has_value());
            continue;
        }
        // ASSERT rather than EXPECT, so the dereference of problem below never runs on an empty
        // optional.
        ASSERT_TRUE(check.problem.has_value());
        EXPECT_FALSE(check.criteria.has_value());
        // Every refusal shares the title "Cannot Find"; only the message and the focused box vary.
        EXPECT_EQ(check.problem->title, QStringLiteral("Cannot Find"));
        EXPECT_EQ(check.problem->message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.problem->focus, QString::fromUtf8(c.focus));
    }
}

// Filled but unticked fields must give empty criteria; ticking all six must give each value
// parsed.
TEST(CheckSearch, GivesExactlyTheTickedCriteria)
{
    SearchInput in;
    in.docNo = "12";
    in.desc = QStringLiteral("rent");
    in.amount = "150";
    in.from = QDate{2026, 12, 1};
    in.to = QDate{2026, 12, 31};
    in.posted = true;
    in.cancelled = false;

    // The dereference relies on acceptance, which the first table case shows for an input with
    // nothing ticked.
    SearchCriteria none = *checkSearch(in).criteria;
    EXPECT_FALSE(none.docNo || none.from || none.to || none.descPart || none.posted || none.cancelled || none.amount);

    in.byDocNo = in.byPeriod = in.byDesc = in.byPosted = in.byCancel = in.byAmount = true;
    const SearchCriteria all = *checkSearch(in).criteria;
    EXPECT_EQ(all.docNo, 12);
    EXPECT_EQ(all.from, QDate(2026, 12, 1));
    EXPECT_EQ(all.to, QDate(2026, 12, 31));
    EXPECT_EQ(all.descPart, QStringLiteral("rent"));
    EXPECT_EQ(all.posted, true);
    EXPECT_EQ(all.cancelled, false);
    // A whole amount becomes cents: "150" gives 15000.
    EXPECT_EQ(all.amount, Money::fromCents(15000));

    // Leading zeros are dropped ("007" gives 7), and one decimal place counts as tenths: "150.5"
    // gives 15050 cents.
    in.docNo = "007";
    in.amount = "150.5";
    EXPECT_EQ(checkSearch(in).criteria->docNo, 7);
    EXPECT_EQ(checkSearch(in).criteria->amount, Money::fromCents(15050));
}

// containsPattern wraps the text in % and puts a backslash before %, _ and backslash, so LIKE with
// that escape matches the text literally anywhere in the description. A quote is not changed by
// it.
TEST(ContainsPattern, EscapesEveryPatternCharacter)
{
    EXPECT_EQ(containsPattern("rent"), "%rent%");
    EXPECT_EQ(containsPattern("50%"), "%50\\%%");
    EXPECT_EQ(containsPattern("a_b"), "%a\\_b%");
    EXPECT_EQ(containsPattern("c:\\x"), "%c:\\\\x%");
    EXPECT_EQ(containsPattern("it's"), "%it's%");
    // Any one character for each letter LIKE cannot compare without regard to case.
    EXPECT_EQ(containsPattern("M\u00fcller \u0394\U0001F600"), "%M_ller __%");
}

// The docNo read by numbers() is each row's second field. By date: 2026-11-30 is number 2, 12-02
// holds 3 and 4 in number order, 12-05 is 1, giving 2, 3, 4, 1.
TEST(SortListed, ByNumberOrByDateWithTheDaysVouchersByNumber)
{
    std::vector<ListedVoucher> rows{
        {1, 3, "2026-12-02"}, {2, 1, "2026-12-05"}, {3, 4, "2026-12-02"}, {4, 2, "2026-11-30"}};
    auto numbers = [&] {
        std::vector<std::int64_t> n;
        for (const auto& r : rows)
            n.push_back(r.docNo);
        return n;
    };
    sortListed(rows, SearchOrder::ByDate);
    EXPECT_EQ(numbers(), (std::vector<std::int64_t>{2, 3, 4, 1}));
    sortListed(rows, SearchOrder::ByNumber);
    EXPECT_EQ(numbers(), (std::vector<std::int64_t>{1, 2, 3, 4}));

    // Only columns 0 and 1 map to an order; the other columns and -1 give no value, so a click on
    // those headers leaves the order as it is.
    EXPECT_EQ(orderOfColumn(0), SearchOrder::ByNumber);
    EXPECT_EQ(orderOfColumn(1), SearchOrder::ByDate);
    for (int column : {2, 3, 4, 5, -1})
        EXPECT_FALSE(orderOfColumn(column).has_value()) << column;
}
