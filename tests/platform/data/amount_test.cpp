// Nullable amounts: bound as cents or null and read back the same, an empty
// amount never taken for a zero.
#include "platform/data/amount.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "platform/data/database.h"

using platform::Money;

// Each case stores one optional amount and reads it back through two paths: amountAt from a
// stepped statement, and amountOf from the column's Value.
TEST(Amount, IsStoredAsCentsOrNullAndReadBackTheSame)
{
    // The null case sits beside Money::fromCents(0) so that an empty amount and a zero amount are
    // each checked for their own round trip. INT64_MAX tests the widest cent count.
    const std::optional<Money> cases[] = {std::nullopt, Money::fromCents(0), Money::fromCents(1250),
                                          Money::fromCents(-5), Money::fromCents(INT64_MAX)};
    platform::Database db = platform::Database::createEmpty(":memory:");
    db.execScript("CREATE TABLE T (Amount INTEGER)");
    for (const auto& amount : cases) {
        // The trace shows -1 for the null case, which is not a real amount here; the -5 case
        // traces as -5.
        SCOPED_TRACE(amount ? amount->cents() : -1);
        db.execScript("DELETE FROM T");
        db.exec("INSERT INTO T VALUES (?)", {platform::amountValue(amount)});
        // IS NULL gives 1 only for the nullopt case, so null is stored as SQL NULL rather than as
        // 0 cents.
        EXPECT_EQ(db.scalar("SELECT Amount IS NULL FROM T").toInt(), amount ? 0 : 1);
        platform::Statement st(db, "SELECT Amount FROM T");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(platform::amountAt(st, 0), amount);
        EXPECT_EQ(platform::amountOf(st.column(0)), amount);
    }
}

TEST(Amount, IsNothingForAValueThatHoldsNoWholeCents)
{
    // An absent value, non-numeric text and a fractional real such as 12.5 all hold no whole cent
    // count, so each gives nullopt.
    for (const platform::Value& v : {platform::Value{}, platform::Value{"twelve"}, platform::Value{12.5}})
        EXPECT_EQ(platform::amountOf(v), std::nullopt) << v.toText();
    // Text that holds a whole number still counts as cents: "-12" gives -12 cents.
    EXPECT_EQ(platform::amountOf(platform::Value{"-12"}), Money::fromCents(-12));
}
