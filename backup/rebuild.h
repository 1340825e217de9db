// The book to be, built anew: the current layout made from the very text a
// freshly made book holds, and a checked file's rows copied into it. Used by
// the restore; what it is built from is checked by the caller.
#pragma once

#include <filesystem>
#include <string>

namespace backup {

// Writes the book to be into `target`, an empty file of ours, from the
// checked file at `source` (attached read-only, never changed): the current
// layout made anew from the very text a freshly made book holds, and every
// table's rows copied into it, so that each of its checks, required values,
// collations and unique keys holds for every row as it goes in, whatever
// layout the file had; the counters AUTOINCREMENT keeps are the file's. Only
// the tables of the current layout are copied: a seal the file carries is
// left behind. The derived tables are copied as they are, so the triggers
// that keep them (those that fire after a change) are made after the rows,
// with the indexes; those that fire before a change only refuse, and hold
// every row. Returns why the rows were refused, "" when the book was written,
// naming the first fault in rowFault's order, as a back-up of that file
// would: rows a refusing trigger's rule stops (by the rule rowFault names
// first), then the new book's references, amounts and kept data. Not
// flushed. Throws platform::DbError.
std::string buildBook(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace backup
