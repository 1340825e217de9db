// The ledger grid's texts.
#include "ledgers/ledger_model.h"

#include "ledgers/balance.h"
#include "platform/text/formats.h"

namespace ledgers {
namespace {
constexpr const char* kAmount = "0.00;(0.00)";
}

// The lines and the kind names are replaced within one reset, so TranNo never reads the kinds of a
// different build.
void LedgerModel::setLines(std::vector<LedgerLine> lines, KindNames kinds)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_kinds = std::move(kinds);
    endResetModel();
}

int LedgerModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int LedgerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LedgerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        // Only the three amount columns are right-aligned; Status stays left-aligned like the text
        // columns.
        const bool amount = index.column() == Debit || index.column() == Credit
                            || index.column() == BalanceColumn;
        return QVariant::fromValue(Qt::Alignment((amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole)
        return {};
    // The row is within range because valid indexes come only from this model's rowCount.
    const LedgerLine& l = m_lines[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case Date: {
        const auto date = platform::parseIsoDate(l.tranDate);
        // A date that does not parse as ISO is shown as it is stored.
        return date ? platform::formatDate(*date, "dd-MM-yy") : QString::fromStdString(l.tranDate);
    }
    case TranNo:
        // The short reference is built from the kind names that were set with the lines.
        return QString::fromStdString(shortReference(m_kinds, l));
    case Description:
        return QString::fromStdString(l.desc);
    case Debit:
        return lineAmountText(l.debit);
    case Credit:
        return lineAmountText(l.credit);
    case BalanceColumn:
        // Balance shows only the amount from balanceOf, and Status beside it shows the side.
        return platform::formatMoneyQ(balanceOf(l.running).amount, kAmount);
    case Status:
        return QString::fromLatin1(statusText(balanceOf(l.running).side));
    default:
        return {};
    }
}

QVariant LedgerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and the other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Date: return QStringLiteral("      Date");
    case TranNo: return QStringLiteral("    Tran. No.");
    case Description: return QStringLiteral("Description");
    case Debit: return QStringLiteral("         Debit");
    case Credit: return QStringLiteral("         Credit");
    case BalanceColumn: return QStringLiteral("       Balance");
    case Status: return QStringLiteral("  Status");
    default: return {};
    }
}

} // namespace ledgers
