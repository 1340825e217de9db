// Amounts as the database holds them: whole cents, or null where a cell has
// no amount, which is not a zero (a grid shows the two apart). Where null
// counts as zero, the caller says so at its read.
#pragma once

#include <optional>

#include "platform/data/value.h"
#include "platform/text/money.h"

namespace platform {

class Statement;

// The amount `v` holds: its cents; nothing for null, or for anything but a
// whole number, which the layout's checks keep out of amount columns.
std::optional<Money> amountOf(const Value& v);

// The amount in column `column` (from 0) of `st`'s current row, as amountOf
// reads it.
std::optional<Money> amountAt(const Statement& st, int column);

// The value that stores `amount`, to bind or to hold in a row: its cents, or
// null for none.
Value amountValue(const std::optional<Money>& amount);

} // namespace platform
