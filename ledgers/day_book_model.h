// The day book's grid rows over a period of any length: the days with their
// counts and sums are read at once, a day's lines only when one of its rows is
// asked for (drawn, made current or printed), and only a few days are kept.
// Every row belongs to the state of the book the days were read in: a day is
// read only while the book stands there, and once it has moved on the list
// must be read again whole (bookChanged). The columns and formats are those
// the window shows.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QDate>

#include "ledgers/day_book_store.h"
#include "platform/data/database.h"
#include "platform/data/read_mark.h"
#include "platform/text/money.h"

namespace ledgers {

class DayBookModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TranNo, Date, AccCode, AccName, Description, Debit, Credit, ColumnCount };

    explicit DayBookModel(QObject* parent = nullptr);

    // Lists the lines of year `fyId` from `from` to `to` on `db`, which must
    // outlive the model or the next clear(). Reads the days and where the book
    // stands, in one read; returns the days' totals. Throws platform::DbError
    // (the model is then empty), and std::overflow_error when a sum does not fit.
    DayBookTotals open(platform::Database& db, int fyId, const QDate& from, const QDate& to);
    // The same period read again whole, as the book stands now; the same
    // failures as open. Needs an open list.
    DayBookTotals openAgain();
    // Lists nothing and lets go of the database.
    void clear();

    // True when the book has changed since the list was read; the first time
    // it finds so it emits bookChanged(). False without a list. Reads only the
    // book's change counter. Throws platform::DbError.
    bool checkBook() const;

    // The line of `row`, reading its day when it is not kept, as of the
    // list's read. Throws platform::DataChanged when that day must be read and
    // the book has changed since (checkBook), platform::DbError, and
    // std::out_of_range for a row not listed.
    const DayBookLine& line(int row) const;

    // The days of the list and where the book stood when they were read: what
    // a print of the same list reads as of.
    const std::vector<DayBookDay>& days() const { return m_days; }
    const platform::ChangeMark& mark() const { return m_readMark.mark(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display texts: the short reference, the date "dd-MM-yy", the code, the
    // name, the description and the amounts "0.00;(0.00)", the unused side
    // of a line empty. A day that cannot be read (or no longer as of the
    // list's read) shows empty cells until the list is read again.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // How many days' lines are kept at most, and how many reads of a day the
    // model has made (for the tests of its laziness).
    static constexpr std::size_t kKeptDays = 8;
    std::int64_t dayReads() const { return m_dayReads; }

signals:
    // The book has changed since the list was read: the rows of the days not
    // yet read can no longer be shown beside the others, and the list should
    // be read again (openAgain). Once per read of the list. It may come while
    // the grid draws a row, so a receiver that reads the list again connects
    // it queued.
    void bookChanged() const;

private:
    struct Kept {
        std::size_t day;
        std::vector<DayBookLine> lines;
    };
    const Kept& dayLines(std::size_t day) const;

    platform::Database* m_db = nullptr;
    int m_fyId = 0;
    QDate m_from, m_to;
    platform::ReadMark m_readMark;   // its told: bookChanged
    std::vector<DayBookDay> m_days;
    std::vector<std::int64_t> m_firstRow;   // of each day; one more entry: the row count
    mutable std::list<Kept> m_kept;         // most recently used first
    mutable std::int64_t m_dayReads = 0;
};

} // namespace ledgers
