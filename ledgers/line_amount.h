// A voucher line's debit or credit as the ledgers and the day book read, show
// and print it: a line is a debit or a credit, and the side it does not use is
// null, which shows and prints empty and counts as 0 in every sum.
#pragma once

#include <optional>

#include <QString>

#include "platform/text/money.h"

namespace ledgers {

using LineAmount = std::optional<platform::Money>;

// A line's amount is read with platform::amountAt and held in a print's rows
// as platform::amountValue gives it: null for an unused side, which the report
// shows empty and its sums count as 0.

// The amount as sums count it: an unused side is 0.
platform::Money counted(const LineAmount& amount);

// The grids' text, "0.00;(0.00)"; empty for an unused side.
QString lineAmountText(const LineAmount& amount);

} // namespace ledgers
