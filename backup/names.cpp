// SQL names for the back-up program's statements: a name quoted, a table's
// columns read from pragma_table_xinfo.
#include "backup/names.h"

#include "platform/data/database.h"

namespace backup {

std::string quotedName(const std::string& name)
{
    std::string text = "\"";
    for (const char c : name)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

std::vector<std::string> columnsOf(platform::Database& db, const std::string& schema, const std::string& table,
                                   ColumnOrder order)
{
    platform::Statement st(db, std::string("SELECT name FROM pragma_table_xinfo(?, ?) WHERE hidden = 0")
                                   + (order == ColumnOrder::ByName ? " ORDER BY name" : " ORDER BY cid"));
    st.bind(1, table);
    st.bind(2, schema);
    std::vector<std::string> columns;
    while (st.step())
        columns.push_back(st.column(0).toText());
    return columns;
}

std::string columnList(const std::vector<std::string>& columns)
{
    std::string list;
    // The separator goes only before the second and later names, so an empty list gives "".
    for (const auto& column : columns)
        list += (list.empty() ? "" : ", ") + quotedName(column);
    return list;
}

} // namespace backup
