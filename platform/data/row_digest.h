// A digest of values and of rows as SQLite keeps them, for the back-up
// program's seal of a file's whole content; what is fed, in what order, is
// the caller's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Database;

// BLAKE2b-256 (libsodium's generic hash) over each value fed with its type
// and, for text and blobs, its length, and each row and each run of rows
// marked, so that no two different sequences of values or rows feed the same
// bytes.
class RowDigest {
public:
    RowDigest();
    ~RowDigest();
    RowDigest(const RowDigest&) = delete;
    RowDigest& operator=(const RowDigest&) = delete;

    // Feeds one value: a text or a whole number, each with its type.
    void addText(std::string_view text);
    void addInteger(std::int64_t value);

    // Feeds every row the query `sql` (which takes no values) returns on
    // `db`, in the order it returns them: a mark before each row, then each
    // column's value as stored (null, whole number, real by its bits, text
    // or blob by its bytes, each with its type), and after the last row a
    // mark and the number of rows. Returns the number of rows. Throws DbError.
    std::int64_t addRows(Database& db, std::string_view sql);

    // The digest of all that was fed, as 64 lower-case hex digits. The
    // digest takes nothing more afterwards.
    std::string finish();

private:
    void put(char tag, const void* bytes, std::size_t size);
    void flush();
    struct State;
    std::unique_ptr<State> m_state;
    std::string m_pending;   // fed bytes not yet hashed: hashing in large runs is several times faster
};

} // namespace platform
