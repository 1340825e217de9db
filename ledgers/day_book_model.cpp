// The day book's lazy rows.
#include "ledgers/day_book_model.h"

#include <algorithm>
#include <stdexcept>

#include "platform/data/database.h"
#include "platform/text/formats.h"

namespace ledgers {
namespace {
// The message of the DataChanged that a day read throws once the book has moved on since the list
// was read.
constexpr const char* kChanged = "The book has changed since the day book was read.";
}

// The read mark is handed a callback that emits bookChanged. It is the mark that decides when to
// call it.
DayBookModel::DayBookModel(QObject* parent)
    : QAbstractTableModel(parent), m_readMark{[this] { emit bookChanged(); }}
{
    // m_firstRow always ends with the row count, so it starts as {0} and rowCount is 0 before any
    // open.
    m_firstRow.push_back(0);
}

DayBookTotals DayBookModel::open(platform::Database& db, int fyId, const QDate& from, const QDate& to)
{
    // Clearing first means that a failing daysAsRead or totalsOf leaves the model empty, with no
    // database and no kept days.
    clear();
    DaysAsRead read = daysAsRead(db, fyId, from, to);
    std::vector<DayBookDay>& days = read.days;
    // The totals are summed before the reset, so an overflow throws while the model still lists
    // nothing.
    const DayBookTotals totals = totalsOf(days);
    // first[i] is the first row of day i. For days of 3 and 5 lines, first is {0, 3, 8}, and the
    // row count is 8.
    std::vector<std::int64_t> first{0};
    first.reserve(days.size() + 1);
    for (const DayBookDay& d : days)
        first.push_back(first.back() + d.lines);
    beginResetModel();
    m_db = &db;
    m_fyId = fyId;
    m_from = from;
    m_to = to;
    // The mark is taken in the same read as the days, and every later day read is checked against
    // it.
    m_readMark.set(db, read.mark);
    m_days = std::move(days);
    m_firstRow = std::move(first);
    endResetModel();
    return totals;
}

DayBookTotals DayBookModel::openAgain()
{
    // m_db is null before the first open and after clear, so there is no period to repeat.
    if (!m_db)
        throw std::logic_error("The day book lists nothing to read again.");
    // The reference is taken before open runs clear, which nulls m_db. clear leaves m_fyId, m_from
    // and m_to as they are, so passing them on is sound.
    platform::Database& db = *m_db;
    return open(db, m_fyId, m_from, m_to);
}

void DayBookModel::clear()
{
    beginResetModel();
    m_db = nullptr;
    m_readMark.clear();
    m_days.clear();
    // The single 0 entry is put back, so back() stays valid and rowCount is 0.
    m_firstRow.assign(1, 0);
    m_kept.clear();
    endResetModel();
}

const DayBookModel::Kept& DayBookModel::dayLines(std::size_t day) const
{
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [day](const Kept& k) { return k.day == day; });
    if (it != m_kept.end()) {
        // A kept day is moved to the front without copying. The list stays most recently used
        // first, so pop_back drops the least recently used day.
        m_kept.splice(m_kept.begin(), m_kept, it);
        return m_kept.front();
    }
    // A day not kept may be read only while the book stands where the list was read; otherwise it
    // would mix two states.
    if (m_readMark.changed())
        throw platform::DataChanged(kChanged);
    Kept k{day, {}};
    try {
        // The mark is checked inside the read, so no commit slips in between.
        const platform::ReadTransaction read(*m_db, m_readMark.mark(), kChanged);
        k.lines = readDayBookDay(*m_db, m_fyId, m_days[day].day);
    } catch (const platform::DataChanged&) {
        // The mark is told that the read was refused, and the exception goes on to the caller.
        m_readMark.refused();
        throw;
    }
    // Only successful reads are counted.
    ++m_dayReads;
    // At most kKeptDays (8) days are kept.
    if (m_kept.size() >= kKeptDays)
        m_kept.pop_back();
    m_kept.push_front(std::move(k));
    return m_kept.front();
}

const DayBookLine& DayBookModel::line(int row) const
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("The day book lists no row " + std::to_string(row) + ".");
    // The day holding the row is the one just before the first day that starts after it. With
    // first {0, 3, 8} and row 5, upper_bound stops at 8 (index 2), so the day is 1 and at is 5 - 3
    // = 2.
    const auto after = std::upper_bound(m_firstRow.begin(), m_firstRow.end(), std::int64_t{row});
    const auto day = static_cast<std::size_t>(after - m_firstRow.begin() - 1);
    const Kept& k = dayLines(day);
    const auto at = static_cast<std::size_t>(row - m_firstRow[day]);
    // Read as of the days' read, a day holds the lines counted; only a damaged
    // count could leave one short.
    if (at >= k.lines.size())
        throw std::out_of_range("The day " + m_days[day].day + " has fewer lines than were counted.");
    return k.lines[at];
}

bool DayBookModel::checkBook() const
{
    return m_readMark.check();
}

int DayBookModel::rowCount(const QModelIndex& parent) const
{
    // The last entry of m_firstRow is the row count.
    return parent.isValid() ? 0 : static_cast<int>(m_firstRow.back());
}

int DayBookModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DayBookModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        // The amount columns are right-aligned and all other columns left-aligned.
        const bool amount = index.column() == Debit || index.column() == Credit;
        return QVariant::fromValue(Qt::Alignment((amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole)
        return {};
    const DayBookLine* l = nullptr;
    try {
        // Drawing a row may read its day from the database, and may throw DataChanged or DbError.
        l = &line(index.row());
    } catch (const std::exception&) {
        // Drawing cannot report: a day that cannot be read shows empty cells,
        // and the next Display tells the failure.
        return QString();
    }
    switch (index.column()) {
    case TranNo:
        return QString::fromStdString(l->tranRefShort);
    case Date: {
        const auto date = platform::parseIsoDate(l->tranDate);
        // A date that is not ISO is shown as stored.
        return date ? platform::formatDate(*date, "dd-MM-yy") : QString::fromStdString(l->tranDate);
    }
    case AccCode:
        return QString::number(l->accCode);
    case AccName:
        return QString::fromStdString(l->accName);
    case Description:
        return QString::fromStdString(l->desc);
    case Debit:
        return lineAmountText(l->debit);
    case Credit:
        return lineAmountText(l->credit);
    default:
        return {};
    }
}

QVariant DayBookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other orientations and roles fall through to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TranNo: return QStringLiteral("   Tran. No.");
    case Date: return QStringLiteral("      Date");
    case AccCode: return QStringLiteral("Account Code");
    case AccName: return QStringLiteral("Account Name");
    case Description: return QStringLiteral("Description");
    case Debit: return QStringLiteral("          Debit");
    case Credit: return QStringLiteral("          Credit");
    default: return {};
    }
}

} // namespace ledgers
