// A line's debit or credit: read, shown and printed with its unused side empty.
#include "ledgers/line_amount.h"

#include "platform/text/formats.h"

namespace ledgers {

platform::Money counted(const LineAmount& amount)
{
    return amount.value_or(platform::Money{});
}

QString lineAmountText(const LineAmount& amount)
{
    return amount ? platform::formatMoneyQ(*amount, "0.00;(0.00)") : QString();
}

} // namespace ledgers
