// Nullable amounts read and bound.
#include "platform/data/amount.h"

#include "platform/data/database.h"

namespace platform {

std::optional<Money> amountOf(const Value& v)
{
    if (const auto cents = v.asInt())
        return Money::fromCents(*cents);
    return std::nullopt;
}

std::optional<Money> amountAt(const Statement& st, int column)
{
    return amountOf(st.column(column));
}

Value amountValue(const std::optional<Money>& amount)
{
    // An amount is stored as whole cents, so 12.50 goes in as 1250; no amount binds as null rather
    // than 0, keeping a blank cell apart from a zero.
    return amount ? Value{amount->cents()} : Value{};
}

} // namespace platform
