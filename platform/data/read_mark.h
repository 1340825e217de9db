// Where the data stood when a list was read, and whether it has moved on
// since: a list that reads its rows a part at a time reads each part as of
// this mark, and once the data has changed reads no part, so that it never
// shows two states; it is then read again whole. Watching for the change is
// the window's (forms::BookWatch).
#pragma once

#include <functional>

#include "platform/data/database.h"

namespace platform {

class ReadMark {
public:
    // No list yet. `told` runs the first time the change is found for a
    // list, once per list; it may run while the list's rows are drawn, so it
    // must not read the list again at once.
    explicit ReadMark(std::function<void()> told = {});

    // A list read on `db` as the data stood at `mark`; `db` must outlive the
    // list or the next clear().
    void set(Database& db, const ChangeMark& mark);
    // No list.
    void clear();
    bool isSet() const { return m_db != nullptr; }
    const ChangeMark& mark() const { return m_mark; }

    // Whether the change has been found (by check() or refused()); reads nothing.
    bool changed() const { return m_changed; }
    // True when the data has changed since the list was read; the first time
    // it finds so it tells. False without a list. Reads only the change
    // counter (Database::changeMark). Throws DbError.
    bool check() const;
    // A read as of the mark was refused (DataChanged): the data has changed,
    // told the first time.
    void refused() const;

private:
    std::function<void()> m_told;
    Database* m_db = nullptr;
    ChangeMark m_mark;
    mutable bool m_changed = false;   // found so and told
};

} // namespace platform
