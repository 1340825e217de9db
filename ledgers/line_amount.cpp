// A line's debit or credit: read, shown and printed with its unused side empty.
#include "ledgers/line_amount.h"

#include "platform/data/database.h"
#include "platform/text/formats.h"

namespace ledgers {

platform::Money counted(const LineAmount& amount)
{
    return amount.value_or(platform::Money{});
}

LineAmount lineAmountAt(const platform::Statement& st, int column)
{
    if (st.columnIsNull(column))
        return std::nullopt;
    return platform::Money::fromCents(st.columnInt64(column));
}

QString lineAmountText(const LineAmount& amount)
{
    return amount ? platform::formatMoneyQ(*amount, "0.00;(0.00)") : QString();
}

platform::Value lineAmountValue(const LineAmount& amount)
{
    return amount ? platform::Value{amount->cents()} : platform::Value{};
}

} // namespace ledgers
