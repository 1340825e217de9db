// Hierarchies: one query per level, related in memory by their column pairs,
// so a report over thousands of parents costs as many queries as it has levels.
#include "platform/data/hierarchy.h"

#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

namespace platform {

namespace {

using Key = std::variant<std::int64_t, double, std::string>;

// A relation key as the recordsets' find compares cells: whole numbers by value
// whatever their storage, text without regard to case. Null relates to nothing.
std::optional<Key> keyOf(const Value& v)
{
    // A null cell gives no key, so neither a parent nor a child with a null relation column is
    // ever related to anything.
    if (v.isNull())
        return std::nullopt;
    // Whatever asInt accepts becomes an integer key. std::map orders variants by their
    // alternative's index first, so a real that asInt refuses never equals any integer key.
    if (const auto whole = v.asInt())
        return Key{*whole};
    if (v.isReal())
        return Key{std::get<double>(v.raw())};
    // Case is folded byte by byte with std::tolower under the current C locale, so in the default
    // locale only ASCII letters fold and the bytes of multibyte characters must match exactly.
    std::string text = v.toText();
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Key{std::move(text)};
}

// The name is resolved once per pair of levels, so a misspelled relation column fails while the
// hierarchy is built instead of quietly relating nothing.
int requireColumn(const Recordset& rows, const std::string& column, const std::string& level)
{
    const int index = rows.columnIndex(column);
    if (index < 0)
        throw std::invalid_argument("The level \"" + level + "\" has no column \"" + column + "\".");
    return index;
}

} // namespace

Hierarchy::Hierarchy() = default;

Hierarchy Hierarchy::open(Database& db, std::vector<LevelQuery> levels)
{
    // The size is checked here as well, so that a bad list of levels fails before any query runs.
    if (levels.empty() || levels.size() > static_cast<std::size_t>(kMaxLevels))
        throw std::invalid_argument("A hierarchy has one to three levels.");
    std::vector<LevelRows> fetched;
    fetched.reserve(levels.size());
    // One read: a commit between two levels would relate rows of two states.
    const ReadTransaction read(db);
    for (auto& q : levels)
        fetched.push_back({q.name, Recordset::open(db, std::move(q.sql), std::move(q.params)), q.parentColumn,
                           q.childColumn});
    return fromRows(std::move(fetched));
}

Hierarchy Hierarchy::fromRows(std::vector<LevelRows> levels)
{
    if (levels.empty() || levels.size() > static_cast<std::size_t>(kMaxLevels))
        throw std::invalid_argument("A hierarchy has one to three levels.");
    Hierarchy h;
    for (auto& l : levels) {
        if (!l.rows.isOpen())
            throw std::invalid_argument("The rows of the level \"" + l.name + "\" are not open.");
        Level level{l.name, l.rows.clone(), {}};
        // Every fetched row gets a child list, even at the last level where the lists stay empty,
        // so childRows is valid for any row of any level.
        level.children.resize(level.rows.recordCount());
        h.m_levels.push_back(std::move(level));
    }
    // The top rows are all fetched rows of the first level, numbered 0 to n-1 in fetched order.
    const std::size_t topCount = h.m_levels.front().rows.recordCount();
    h.m_top.reserve(topCount);
    for (Bookmark row = 0; row < topCount; ++row)
        h.m_top.push_back(row);

    // The loop starts at 1, so the first level's parentColumn and childColumn are never read.
    // levels[i].parentColumn names a column of level i-1, and childColumn names one of level i.
    for (std::size_t i = 1; i < h.m_levels.size(); ++i) {
        Level& parent = h.m_levels[i - 1];
        const Level& child = h.m_levels[i];
        const int parentCol = requireColumn(parent.rows, levels[i].parentColumn, parent.name);
        const int childCol = requireColumn(child.rows, levels[i].childColumn, child.name);
        // Group the child rows by key once, in fetched order, then hand each
        // parent its group: each parent's children keep the child query's order.
        std::map<Key, std::vector<Bookmark>> byKey;
        const std::size_t childCount = child.children.size();
        for (Bookmark row = 0; row < childCount; ++row)
            if (auto key = keyOf(child.rows.valueAt(row, childCol)))
                byKey[std::move(*key)].push_back(row);
        for (Bookmark row = 0; row < parent.children.size(); ++row)
            if (const auto key = keyOf(parent.rows.valueAt(row, parentCol)))
                if (const auto it = byKey.find(*key); it != byKey.end())
                    parent.children[row] = it->second;
    }
    return h;
}

Hierarchy Hierarchy::flat(const Recordset& rows, std::string name)
{
    if (!rows.isOpen())
        throw std::invalid_argument("The recordset is not open.");
    Hierarchy h;
    Recordset walk = rows;   // the caller's position stays where it is
    std::vector<Bookmark> visible;
    visible.reserve(walk.recordCount());
    // The copy is walked in its current filter and sort, and each visible row's bookmark is
    // collected.
    for (walk.moveFirst(); !walk.eof(); walk.moveNext())
        visible.push_back(walk.bookmark());
    Level level{std::move(name), rows.clone(), {}};
    // There is one level only, so every child list stays empty.
    level.children.resize(level.rows.recordCount());
    h.m_levels.push_back(std::move(level));
    // Rows hidden by the filter are left out of topRows but can still be reached through rows(0)
    // and value().
    h.m_top = std::move(visible);
    return h;
}

void Hierarchy::close()
{
    m_levels.clear();
    m_top.clear();
}

const std::string& Hierarchy::levelName(int level) const
{
    // A negative level turns into a huge size_t, so at() throws std::out_of_range for it too.
    return m_levels.at(static_cast<std::size_t>(level)).name;
}

int Hierarchy::levelOf(std::string_view member) const
{
    // The empty name maps to the top level only while the hierarchy is open; when closed it gives
    // -1.
    if (member.empty())
        return m_levels.empty() ? -1 : 0;
    const auto same = [member](const std::string& name) {
        if (name.size() != member.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[i]))
                != std::tolower(static_cast<unsigned char>(member[i])))
                return false;
        return true;
    };
    // If two levels have names that match ignoring case, the first one is returned.
    for (std::size_t i = 0; i < m_levels.size(); ++i)
        if (same(m_levels[i].name))
            return static_cast<int>(i);
    return -1;
}

int Hierarchy::columnIndex(int level, std::string_view column) const
{
    return rows(level).columnIndex(column);
}

const Recordset& Hierarchy::rows(int level) const
{
    return m_levels.at(static_cast<std::size_t>(level)).rows;
}

std::span<const Bookmark> Hierarchy::topRows() const
{
    return m_top;
}

std::span<const Bookmark> Hierarchy::childRows(int level, Bookmark row) const
{
    // Both the level and the row go through at(), so a bad index throws std::out_of_range. The
    // span points into the stored child list.
    const Level& l = m_levels.at(static_cast<std::size_t>(level));
    return l.children.at(row);
}

const Value& Hierarchy::value(int level, Bookmark row, int column) const
{
    // Only the level is checked here; the row and the column are passed to valueAt as they are.
    return rows(level).valueAt(row, column);
}

} // namespace platform
