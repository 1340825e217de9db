// Another program's commit between the reads of a build.
#include "tests/support/commit_between_reads.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

bool startsWith(std::string_view sql, std::string_view word)
{
    while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.front())))
        sql.remove_prefix(1);
    if (sql.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(sql[i])) != word[i])
            return false;
    return true;
}

} // namespace

CommitBetweenReads::CommitBetweenReads(platform::Database& reader, platform::Database& writer, std::string sql)
    : m_reader{reader}, m_writer{writer}, m_sql{std::move(sql)}
{
    // A single thread cannot wait for the build to end: a lock held is told at once.
    m_writer.scalar("PRAGMA busy_timeout = 0");
    m_reader.onStatementStart([this](std::string_view sql) {
        if (!startsWith(sql, "SELECT") && !startsWith(sql, "WITH"))
            return;
        if (++m_reads > 1 && !m_landed)
            tryToCommit();
    });
}

CommitBetweenReads::~CommitBetweenReads()
{
    m_reader.onStatementStart({});
    if (m_begun && !m_committed && m_writer.inTransaction()) {
        try {
            m_writer.exec("ROLLBACK");
        } catch (const platform::DbError&) {
            // Only a test that has failed already gets here; nothing to add.
        }
    }
}

void CommitBetweenReads::tryToCommit()
{
    if (!m_failure.empty())
        return;
    try {
        if (!m_begun) {
            // Busy while the reader holds a write of its own: then nothing begins.
            m_writer.exec("BEGIN IMMEDIATE");
            m_begun = true;
        }
    } catch (const platform::DbError& e) {
        if (!e.isBusy())
            m_failure = e.what();
        return;
    }
    try {
        if (!m_written) {
            m_writer.execScript(m_sql);
            m_written = true;
        }
    } catch (const platform::DbError& e) {
        m_failure = e.what();   // half a write must never be committed
        return;
    }
    try {
        // Busy while the reader holds a read; the write stays open to be tried again.
        m_writer.exec("COMMIT");
        m_committed = true;
        m_landed = true;
    } catch (const platform::DbError& e) {
        if (!e.isBusy())
            m_failure = e.what();
    }
}

void CommitBetweenReads::finish()
{
    m_reader.onStatementStart({});
    if (m_committed)
        return;
    if (!m_failure.empty())
        throw std::runtime_error("The write between the reads failed: " + m_failure);
    if (!m_begun) {
        m_writer.exec("BEGIN IMMEDIATE");
        m_begun = true;
    }
    if (!m_written) {
        m_writer.execScript(m_sql);
        m_written = true;
    }
    m_writer.exec("COMMIT");
    m_committed = true;
}

} // namespace testing_support
