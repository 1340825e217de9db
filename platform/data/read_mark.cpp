// A list's mark and its change, told once.
#include "platform/data/read_mark.h"

#include <utility>

namespace platform {

ReadMark::ReadMark(std::function<void()> told) : m_told{std::move(told)} {}

void ReadMark::set(Database& db, const ChangeMark& mark)
{
    m_db = &db;
    m_mark = mark;
    m_changed = false;
}

void ReadMark::clear()
{
    m_db = nullptr;
    m_changed = false;
}

// Once the change is found, the answer stays true without reading until set() or clear(). A
// differing mark goes through refused(), so told runs once.
bool ReadMark::check() const
{
    if (!m_db)
        return false;
    if (m_changed)
        return true;
    if (m_db->changeMark() == m_mark)
        return false;
    refused();
    return true;
}

void ReadMark::refused() const
{
    // m_changed keeps told from running twice.
    if (m_changed)
        return;
    m_changed = true;
    if (m_told)
        m_told();
}

} // namespace platform
