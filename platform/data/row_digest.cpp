// The digest of values and rows: each fed as bytes that tell one sequence
// from any other, hashed with libsodium in large runs.
#include "platform/data/row_digest.h"

#include <cstring>
#include <stdexcept>

#include <sodium.h>
#include <sqlite3.h>

#include "platform/data/database.h"

// Every value is written as a type letter, then eight bytes (a whole number,
// a real's bits, or the length of a text or blob) and the bytes of a text or
// blob: read back letter by letter the stream gives exactly one sequence.
namespace platform {

namespace {

// This is 262144 bytes. Pending bytes are hashed once they reach this size, so the hash gets a few
// large updates.
constexpr std::size_t kRun = 1 << 18;

void startSodium()
{
    // sodium_init runs once per process as a static initializer. Its result is kept, so every
    // later RowDigest throws again if it failed.
    static const int rc = sodium_init();
    if (rc < 0)
        throw std::runtime_error("The hashing library (libsodium) cannot start.");
}

void appendBigEndian(std::string& out, std::uint64_t value)
{
    char bytes[8];
    // The most significant byte is written first: 0x0102 becomes 00 00 00 00 00 00 01 02, the same
    // on any host.
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<char>(value & 0xff);
        value >>= 8;
    }
    out.append(bytes, sizeof bytes);
}

} // namespace

struct RowDigest::State {
    crypto_generichash_state hash;
    // Once set by finish(), every feed and any second finish() throw.
    bool finished = false;
};

RowDigest::RowDigest() : m_state{std::make_unique<State>()}
{
    startSodium();
    // No key is used, and the output is crypto_generichash_BYTES long.
    crypto_generichash_init(&m_state->hash, nullptr, 0, crypto_generichash_BYTES);
    // The slack above kRun lets most items be appended before a flush without reallocating.
    m_pending.reserve(kRun + 4096);
}

RowDigest::~RowDigest() = default;

void RowDigest::put(char tag, const void* bytes, std::size_t size)
{
    if (m_state->finished)
        throw std::logic_error("RowDigest fed after finish()");
    m_pending += tag;
    // addText("ab") appends 'T', the eight bytes 00 00 00 00 00 00 00 02, then 'a' and 'b': eleven
    // bytes.
    appendBigEndian(m_pending, size);
    m_pending.append(static_cast<const char*>(bytes), size);
    // The check comes after the append, so pending may go past kRun by one whole item before it is
    // hashed.
    if (m_pending.size() >= kRun)
        flush();
}

void RowDigest::flush()
{
    crypto_generichash_update(&m_state->hash, reinterpret_cast<const unsigned char*>(m_pending.data()),
                              m_pending.size());
    m_pending.clear();
}

void RowDigest::addText(std::string_view text)
{
    put('T', text.data(), text.size());
}

void RowDigest::addInteger(std::int64_t value)
{
    if (m_state->finished)
        throw std::logic_error("RowDigest fed after finish()");
    m_pending += 'I';
    // No length is written, matching an integer cell of addRows byte for byte. A negative value
    // goes in as two's complement, so -1 becomes eight ff bytes.
    appendBigEndian(m_pending, static_cast<std::uint64_t>(value));
}

std::int64_t RowDigest::addRows(Database& db, std::string_view sql)
{
    if (m_state->finished)
        throw std::logic_error("RowDigest fed after finish()");
    sqlite3* handle = db.handle();
    if (!handle)
        throw DbError(SQLITE_MISUSE, "The database connection is closed.", std::string{sql});
    sqlite3_stmt* raw = nullptr;
    // No tail pointer is asked for, so only the first statement in `sql` is prepared.
    int rc = sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    // The statement is finalized on every way out, throws included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt{raw, sqlite3_finalize};
    // Prepare can succeed yet give no statement, for empty or comment-only SQL; that case is
    // reported as misuse.
    if (rc != SQLITE_OK || !raw)
        throw DbError(rc == SQLITE_OK ? SQLITE_MISUSE : rc, sqlite3_errmsg(handle), std::string{sql});
    const int columns = sqlite3_column_count(raw);
    std::int64_t rows = 0;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        ++rows;
        // Each row opens with 'R', and its cells follow without a count, since the column count is
        // fixed for the statement.
        m_pending += 'R';
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_INTEGER:
                m_pending += 'I';
                appendBigEndian(m_pending, static_cast<std::uint64_t>(sqlite3_column_int64(raw, c)));
                break;
            case SQLITE_FLOAT: {
                const double value = sqlite3_column_double(raw, c);
                std::uint64_t bits = 0;
                // The bits are hashed rather than the value, so 0.0 and -0.0 give different
                // digests.
                std::memcpy(&bits, &value, sizeof bits);
                m_pending += 'F';
                appendBigEndian(m_pending, bits);
                break;
            }
            case SQLITE_TEXT: {
                // The stored bytes as they are, invalid UTF-8 included: the
                // text pointer first, then its length, as SQLite requires.
                const auto* text = sqlite3_column_text(raw, c);
                m_pending += 'T';
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(raw, c));
                appendBigEndian(m_pending, size);
                m_pending.append(reinterpret_cast<const char*>(text), size);
                break;
            }
            case SQLITE_BLOB: {
                const void* blob = sqlite3_column_blob(raw, c);
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(raw, c));
                m_pending += 'B';
                appendBigEndian(m_pending, size);
                m_pending.append(static_cast<const char*>(blob), size);
                break;
            }
            default:
                // A null cell writes only its letter.
                m_pending += 'N';
                break;
            }
        }
        if (m_pending.size() >= kRun)
            flush();
    }
    // On a failed step the bytes of the rows already read stay in the digest, which is not reset.
    if (rc != SQLITE_DONE)
        throw DbError(rc, sqlite3_errmsg(handle), std::string{sql});
    // The closing 'E' and row count make an empty result change the digest, and keep two results
    // fed one after the other apart.
    m_pending += 'E';
    appendBigEndian(m_pending, static_cast<std::uint64_t>(rows));
    return rows;
}

std::string RowDigest::finish()
{
    if (m_state->finished)
        throw std::logic_error("RowDigest finished twice");
    flush();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash_final(&m_state->hash, out, sizeof out);
    m_state->finished = true;
    // One extra byte is made for the terminating NUL that sodium_bin2hex writes; pop_back removes
    // it, leaving two hex characters per byte.
    std::string hex(2 * sizeof out + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), out, sizeof out);
    hex.pop_back();
    return hex;
}

} // namespace platform
