// What a print that reads its rows a slice at a time (the day book's, the
// multi-ledger's) says of a slice it must read once the book has changed
// since the print was made: it reads no slice of another state.
#pragma once

namespace ledgers {

inline constexpr const char* kPrintOutOfDate =
    "The book has changed since this print was made. Close the preview and print again.";

} // namespace ledgers
