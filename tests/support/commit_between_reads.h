// Test support: another program's commit that tries to land between the reads
// of one build (a ledger, a statement's figures, a print's levels), to show
// that the build sees one state of the book.
#pragma once

#include <string>

#include "platform/data/database.h"

namespace testing_support {

// While it lives, before every read (a statement starting with SELECT or
// WITH) of `reader` but the first, `writer` (a connection of its own to the
// same file) tries to write `sql` and commit it, without waiting for a lock:
// a build that holds one read keeps the commit out until it ends. `writer`
// waits for no lock from then on.
class CommitBetweenReads {
public:
    CommitBetweenReads(platform::Database& reader, platform::Database& writer, std::string sql);
    ~CommitBetweenReads();
    CommitBetweenReads(const CommitBetweenReads&) = delete;
    CommitBetweenReads& operator=(const CommitBetweenReads&) = delete;

    // True when the commit landed between two reads.
    bool landedBetweenReads() const { return m_landed; }
    // How many reads `reader` started.
    int reads() const { return m_reads; }
    // A failure other than a lock held, as its message; empty when none.
    const std::string& failure() const { return m_failure; }
    // Stops watching and commits the write now, when it has not landed.
    // Throws platform::DbError, and std::runtime_error after a failure.
    void finish();

private:
    void tryToCommit();

    platform::Database& m_reader;
    platform::Database& m_writer;
    std::string m_sql;
    int m_reads = 0;
    bool m_begun = false;
    bool m_written = false;
    bool m_committed = false;
    bool m_landed = false;
    std::string m_failure;
};

} // namespace testing_support
