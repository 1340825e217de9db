// Day-book queries.
#include "ledgers/day_book_store.h"

#include <algorithm>

#include "platform/data/amount.h"
#include "platform/data/database.h"
#include "platform/text/formats.h"

namespace ledgers {
namespace {

// A day's vouchers come from Transactions (FYID, TranDate), their lines by
// SubTransactions (TranNo, Serial). Within a voucher the debit lines come
// first, larger first, then the credit lines, larger first; the serial makes
// the order the same at every read, so a slice of a day read with LIMIT and
// OFFSET (a LIMIT of -1 is none) holds the same lines at every read.
constexpr const char* kDay =
    "SELECT t.TranNo, t.TranDate, t.TranType, k.Name || ' No. ' || t.DocNo, k.Short || ' ' || t.DocNo AS RefShort,"
    " s.AccCode, COALESCE(s.AccName, ''), COALESCE(s.\"Desc\", ''), s.Debit, s.Credit, s.Serial"
    " FROM Transactions t"
    " JOIN TranType k ON k.TranType = t.TranType"
    " JOIN SubTransactions s ON s.TranNo = t.TranNo"
    " WHERE t.FYID = ?1 AND t.TranDate = ?2 AND t.Cancel = 0"
    " AND (COALESCE(s.Debit, 0) <> 0 OR COALESCE(s.Credit, 0) <> 0)"
    " ORDER BY RefShort, COALESCE(s.Debit, 0) DESC, COALESCE(s.Credit, 0) DESC, s.Serial LIMIT ?3 OFFSET ?4";

// Days whose lines all went again keep a row of zeros: they are no day of the list.
constexpr const char* kDays =
    "SELECT Day, Lines, Debits, Credits FROM DayBookDays"
    " WHERE FYID = ?1 AND Day BETWEEN ?2 AND ?3 AND Lines > 0 ORDER BY Day";

// Steps the bound statement to its end and fills one DayBookLine per row, by column index in the
// order of kDay's select list, handing each to visit.
void readDay(platform::Statement& st, const std::function<void(const DayBookLine&)>& visit)
{
    // One line object is reused, so visit sees a reference that is overwritten at the next row;
    // the collectors copy it with push_back.
    DayBookLine line;
    while (st.step()) {
        line.tranNo = st.columnInt64(0);
        line.tranDate = st.column(1).toText();
        line.tranType = static_cast<int>(st.columnInt64(2));
        line.tranRefLong = st.column(3).toText();
        line.tranRefShort = st.column(4).toText();
        line.accCode = st.columnInt64(5);
        line.accName = st.column(6).toText();
        line.desc = st.column(7).toText();
        line.debit = platform::amountAt(st, 8);
        line.credit = platform::amountAt(st, 9);
        line.serial = st.columnInt64(10);
        visit(line);
    }
}

} // namespace

// Reads the stored per-day counts and sums. Days whose count has dropped to zero are left out by
// the query.
std::vector<DayBookDay> dayBookDays(platform::Database& db, int fyId, const QDate& from, const QDate& to)
{
    std::vector<DayBookDay> days;
    platform::Statement st(db, kDays);
    // The dates are bound as ISO text, so BETWEEN compares text, which is date order for ISO. A
    // from after to matches no row.
    st.bindAll({fyId, platform::isoDate(from), platform::isoDate(to)});
    while (st.step())
        days.push_back({st.column(0).toText(), st.columnInt64(1), platform::Money::fromCents(st.columnInt64(2)),
                        platform::Money::fromCents(st.columnInt64(3))});
    return days;
}

std::vector<DayBookLine> readDayBookDay(platform::Database& db, int fyId, const std::string& isoDay)
{
    std::vector<DayBookLine> lines;
    platform::Statement st(db, kDay);
    // LIMIT -1 with OFFSET 0 reads the whole day.
    st.bindAll({fyId, isoDay, -1, 0});
    readDay(st, [&lines](const DayBookLine& l) { lines.push_back(l); });
    return lines;
}

void readDayBook(platform::Database& db, int fyId, const QDate& from, const QDate& to,
                 const std::function<void(const DayBookLine&)>& visit)
{
    // One statement is prepared once, then reset and rebound for each day.
    platform::Statement st(db, kDay);
    for (const DayBookDay& d : dayBookDays(db, fyId, from, to)) {
        st.reset();
        st.bindAll({fyId, d.day, -1, 0});
        readDay(st, visit);
    }
}

DayBookTotals totalsOf(const std::vector<DayBookDay>& days)
{
    DayBookTotals totals;
    for (const DayBookDay& d : days) {
        // A sum that does not fit throws std::overflow_error out of the addition, so no partial
        // totals are returned.
        totals.debits += d.debits;
        totals.credits += d.credits;
    }
    return totals;
}

platform::Hierarchy dayBookRows(const std::vector<DayBookLine>& lines)
{
    std::vector<platform::Recordset::Row> rows;
    rows.reserve(lines.size());
    for (const DayBookLine& l : lines)
        rows.push_back({l.tranNo, l.tranDate, l.tranType, l.tranRefShort, l.accCode, l.accName, l.desc,
                        platform::amountValue(l.debit), platform::amountValue(l.credit)});
    std::vector<platform::LevelRows> level;
    level.push_back({"", platform::Recordset::fromRows({"TranNo", "TranDate", "TranType", "TranRefShort", "AccCode",
                                                         "AccName", "Desc", "Debit", "Credit"},
                                                        std::move(rows)),
                     "", ""});
    return platform::Hierarchy::fromRows(std::move(level));
}

DaysAsRead daysAsRead(platform::Database& db, int fyId, const QDate& from, const QDate& to)
{
    // The mark and the days are read in one transaction, so no commit can land between them.
    const platform::ReadTransaction read(db);
    DaysAsRead days;
    days.mark = db.changeMark();
    days.days = dayBookDays(db, fyId, from, to);
    return days;
}

DayBookSlices::DayBookSlices(platform::Database& db, int fyId, const QDate& from, const QDate& to,
                             std::size_t linesPerSlice)
    : DayBookSlices(db, fyId, daysAsRead(db, fyId, from, to), linesPerSlice)
{
}

// m_perSlice is at least 1, so a linesPerSlice of 0 cannot cause a division by zero in sliceCount.
DayBookSlices::DayBookSlices(platform::Database& db, int fyId, DaysAsRead read, std::size_t linesPerSlice)
    : m_db{db}, m_fyId{fyId}, m_perSlice{static_cast<std::int64_t>(std::max<std::size_t>(1, linesPerSlice))},
      m_mark{read.mark}, m_days{std::move(read.days)}, m_totals{totalsOf(m_days)}
{
    // Same layout as the model's m_firstRow: the first line of each day, then the line count.
    m_firstLine.reserve(m_days.size() + 1);
    m_firstLine.push_back(0);
    for (const DayBookDay& d : m_days)
        m_firstLine.push_back(m_firstLine.back() + d.lines);
}

std::size_t DayBookSlices::sliceCount() const
{
    // The count is rounded up, with at least one slice even when there are no lines. With 8001
    // lines at 4000 per slice, (8001 + 3999) / 4000 gives 3.
    return std::max<std::size_t>(1, static_cast<std::size_t>((lineCount() + m_perSlice - 1) / m_perSlice));
}

std::vector<DayBookLine> DayBookSlices::lines(std::size_t index) const
{
    // Both ends are clamped to the line count, so an index past the end gives from equal to to and
    // an empty slice.
    const std::int64_t from = std::min(lineCount(), static_cast<std::int64_t>(index) * m_perSlice);
    const std::int64_t to = std::min(lineCount(), from + m_perSlice);
    std::vector<DayBookLine> lines;
    lines.reserve(static_cast<std::size_t>(to - from));
    // The read is checked against m_mark and refused with kPrintOutOfDate once the book has moved
    // on.
    const platform::ReadTransaction read(m_db, m_mark, kPrintOutOfDate);
    platform::Statement st(m_db, kDay);
    // The first day holding line `from`, then each day up to line `to`, each
    // read from where the slice starts in it to where the slice ends in it.
    auto day = static_cast<std::size_t>(std::upper_bound(m_firstLine.begin(), m_firstLine.end(), from)
                                        - m_firstLine.begin() - 1);
    // With days of 3000 and 3000 lines (m_firstLine {0, 3000, 6000}) and 4000 lines per slice,
    // slice 0 takes all 3000 lines of day 0 and the first 1000 of day 1. Slice 1 starts at day 1
    // with skip 1000 and take 2000.
    for (; day < m_days.size() && m_firstLine[day] < to; ++day) {
        const std::int64_t skip = std::max(from, m_firstLine[day]) - m_firstLine[day];
        const std::int64_t take = std::min(to, m_firstLine[day + 1]) - m_firstLine[day] - skip;
        st.reset();
        // The slice reads its lines with LIMIT take OFFSET skip, which relies on kDay giving the
        // same order at every read.
        st.bindAll({m_fyId, m_days[day].day, take, skip});
        readDay(st, [&lines](const DayBookLine& l) { lines.push_back(l); });
    }
    return lines;
}

std::shared_ptr<const platform::Hierarchy> DayBookSlices::slice(std::size_t index) const
{
    // Each call reads its lines from the database again; nothing is cached here.
    return std::make_shared<const platform::Hierarchy>(dayBookRows(lines(index)));
}

void DayBookSlices::checkReadable() const
{
    // Compares only the change marks and reads no lines.
    if (m_db.changeMark() != m_mark)
        throw platform::DataChanged(kPrintOutOfDate);
}

} // namespace ledgers
