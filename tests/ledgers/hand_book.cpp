// The hand-made book and its figures.
#include "tests/ledgers/hand_book.h"

#include <algorithm>

#include "platform/data/database.h"
#include "platform/text/formats.h"

namespace testing_support {
namespace {

using platform::Money;

// One-sided lines: the unused side stays empty and is written as null.
BookLine dr(std::int64_t acc, std::int64_t cents) { return {acc, cents, std::nullopt}; }
BookLine cr(std::int64_t acc, std::int64_t cents) { return {acc, std::nullopt, cents}; }

// ISO text compares as dates; an empty bound is open, so within("2026-08-10", "", "2026-08-09") is
// false only because of the upper bound.
bool within(const std::string& date, const std::string& from, const std::string& to)
{
    return (from.empty() || date >= from) && (to.empty() || date <= to);
}

} // namespace

HandBook::HandBook(platform::Database& db)
{
    // The chart matches kChart in the header; the second financial year exists so the kOtherYear
    // voucher has a year to belong to.
    db.execScript(
        "INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (201, 'Cash and Receivables', 20),"
        " (501, 'Sales', 40), (751, 'Expenses', 55);"
        "INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (20101, 'Cash and Bank', 201),"
        " (20102, 'Receivables', 201), (50101, 'Local Sales', 501), (75101, 'Admin', 751);"
        "INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES"
        " (20101001, 'Cash in Hand', 201, 20101), (20101002, 'Bank 50% Account', 201, 20101),"
        " (20102001, 'Customer_A', 201, 20102), (50101001, 'Sales', 501, 50101),"
        " (75101001, 'Rent', 751, 75101), (75101002, 'Idle Account', 751, 75101);"
        "INSERT INTO FinancialYear (FYID, FinancialYearStart, FinancialYearEnd, Abbreviation)"
        " VALUES (2, '2027-07-01', '2028-06-30', '2027-28');");

    using namespace acc;
    // Fields in order: tranNo, type, date, fyId, posted, cancelled, lines; only the first voucher
    // has a tranNo, 1, so it adds lines to the existing opening voucher.
    m_vouchers = {
        // The year's opening balances, on the delivered opening voucher.
        {1, 11, "2026-06-30", kYear, true, false, {dr(Cash, 100000), dr(Bank, 50000), cr(Customer, 150000)}},
        {0, 31, "2026-07-05", kYear, true, false, {dr(Customer, 30000), cr(Sales, 30000)}},
        // Two vouchers on one day: the receipt is written first, so Cash rises
        // to 1200.00 before the rent takes it to exactly 0.
        {0, 37, "2026-08-10", kYear, true, false, {dr(Cash, 20000), cr(Customer, 20000)}},
        {0, 27, "2026-08-10", kYear, true, false, {dr(Rent, 120000), cr(Cash, 120000)}},
        {0, 27, "2026-09-01", kYear, true, false, {dr(Rent, 5000), cr(Cash, 5000)}},   // Cash below zero
        // Lines without amounts (zero and null) are counted but never listed.
        {0, 41, "2026-09-15", kYear, true, false,
         {{Cash, 0, 0}, {Cash, std::nullopt, std::nullopt}, dr(Bank, 7000), cr(Sales, 7000)}},
        {0, 31, "2026-09-20", kYear, false, false, {dr(Cash, 99900), cr(Sales, 99900)}},     // not posted
        {0, 37, "2026-10-01", kYear, true, true, {dr(Cash, 88800), cr(Customer, 88800)}},    // cancelled
        {0, 31, "2026-10-05", kOtherYear, true, false, {dr(Cash, 77700), cr(Sales, 77700)}}, // other year
        {0, 38, "2026-11-30", kYear, true, false, {dr(Bank, 10000), cr(Customer, 10000)}},
        {0, 41, "2027-01-15", kYear, true, false, {dr(Cash, 2500), cr(Rent, 2500)}},
        {0, 28, "2027-06-30", kYear, true, false, {dr(Rent, 1000), cr(Bank, 1000)}},
    };

    // Fills in each new voucher's tranNo, so vouchers() gives the numbers the database uses.
    writeVouchers(db, m_vouchers);
}

// Counted vouchers only (this year, posted, not cancelled), nulls as 0: Cash gives 100000 + 20000
// + 2500 = 122500 cents with no bounds.
Money HandBook::debits(std::int64_t acc, const std::string& from, const std::string& to) const
{
    Money sum;
    for (const BookVoucher& v : m_vouchers)
        if (v.counted() && within(v.date, from, to))
            for (const BookLine& l : v.lines)
                if (l.acc == acc)
                    sum += Money::fromCents(l.debit.value_or(0));
    return sum;
}

// Mirrors debits: Cash's counted credits are 120000 + 5000 = 125000 cents with no bounds.
Money HandBook::credits(std::int64_t acc, const std::string& from, const std::string& to) const
{
    Money sum;
    for (const BookVoucher& v : m_vouchers)
        if (v.counted() && within(v.date, from, to))
            for (const BookLine& l : v.lines)
                if (l.acc == acc)
                    sum += Money::fromCents(l.credit.value_or(0));
    return sum;
}

// For Cash with no bounds this is 122500 − 125000 = −2500 cents.
Money HandBook::difference(std::int64_t acc, const std::string& from, const std::string& to) const
{
    return debits(acc, from, to) - credits(acc, from, to);
}

// Cash for 2026-08-10 to 2026-08-10: 120000 up to that day less 100000 before it gives 20000.
Money HandBook::periodDebits(std::int64_t acc, const std::string& from, const std::string& to) const
{
    return debits(acc, "", to) - debits(acc, "", dayBefore(from));
}

// Same subtraction for credits: Cash on 2026-08-10 gives 120000 − 0 = 120000.
Money HandBook::periodCredits(std::int64_t acc, const std::string& from, const std::string& to) const
{
    return credits(acc, "", to) - credits(acc, "", dayBefore(from));
}

std::vector<BookLine> HandBook::listedLines(std::int64_t acc, const std::string& from, const std::string& to) const
{
    // Pointers into m_vouchers, used only within this call.
    std::vector<const BookVoucher*> byDate;
    for (const BookVoucher& v : m_vouchers)
        if (v.counted() && within(v.date, from, to))
            byDate.push_back(&v);
    // Vouchers were written in the table's order, so their lines' serials follow it.
    std::stable_sort(byDate.begin(), byDate.end(),
                     [](const BookVoucher* a, const BookVoucher* b) { return a->date < b->date; });
    // Lines keep the voucher's written order within each date; lines with no amount on either side
    // are left out.
    std::vector<BookLine> lines;
    for (const BookVoucher* v : byDate)
        for (const BookLine& l : v->lines)
            if (l.acc == acc && (l.debit.value_or(0) != 0 || l.credit.value_or(0) != 0))
                lines.push_back(l);
    return lines;
}

void writeVouchers(platform::Database& db, std::vector<BookVoucher>& vouchers)
{
    // One DocNo counter per type, indexed by type − 10, so each type numbers its own vouchers from
    // 1: the two type 27 vouchers get 1 and 2.
    int docNo[64] = {};
    platform::Statement header(db,
        "INSERT INTO Transactions (DocNo, TranDate, \"Desc\", TranType, FYID, Cancel, Posted)"
        " VALUES (?, ?, 'hand-made', ?, ?, ?, ?)");
    platform::Statement line(db,
        "INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit, Credit) VALUES (?, ?, ?, ?, ?)");
    for (BookVoucher& v : vouchers) {
        if (v.tranNo == 0) {
            header.reset();
            // Cancelled and posted are written as 1 or 0.
            header.bindAll({++docNo[v.type - 10], v.date, v.type, v.fyId, v.cancelled ? 1 : 0, v.posted ? 1 : 0})
                .run();
            // The new row's id becomes the voucher's tranNo, narrowed to 32 bits.
            v.tranNo = static_cast<std::int32_t>(db.lastInsertId());
        }
        int n = 0;
        for (const BookLine& l : v.lines) {
            line.reset();
            // An empty side is bound as a default Value, which is written as null.
            line.bindAll({v.tranNo, l.acc, "line " + std::to_string(++n) + " of " + std::to_string(v.tranNo),
                          l.debit ? platform::Value(*l.debit) : platform::Value(),
                          l.credit ? platform::Value(*l.credit) : platform::Value()})
                .run();
        }
    }
}

// "2026-07-01" gives "2026-06-30"; the parse result is dereferenced, so the text must be a valid
// ISO date.
std::string dayBefore(const std::string& isoDate)
{
    return platform::isoDate(platform::parseIsoDate(isoDate)->addDays(-1));
}

void addLookAlikeTypes(platform::Database& db)
{
    using namespace lookalike;
    // Both sub types of kAssets get the same name, "Petty".
    db.exec("UPDATE AccLevel2 SET L2AccName = 'Petty' WHERE Level2ID IN (?, ?)", {kCashAndBank, kReceivables});
    // A third sub type of kAssets whose name differs from theirs only in case.
    db.exec("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (?, 'petty', ?)", {kSmallPetty, kAssets});
    // A new main type with kAssets's nature; its text differs from "Cash and Receivables" only in
    // the first letter's case.
    db.exec("INSERT INTO AccLevel1 (TypeID, Type, NatureID)"
            " SELECT ?, 'cash and Receivables', NatureID FROM AccLevel1 WHERE TypeID = ?",
            {kSmallMainType, kAssets});
    // Its sub type code is kSmallMainType * 100 + 1 = 20201.
    db.exec("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (?, 'Float', ?)",
            {kSmallMainType * 100 + 1, kSmallMainType});
    db.exec("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (?, 'Till', ?, ?), (?, 'Drawer', ?, ?)",
            {kSmallPettyAccount, kAssets, kSmallPetty, kSmallMainTypeAccount, kSmallMainType,
             kSmallMainType * 100 + 1});
    // A debit of 100 cents for each account on the opening voucher, TranNo 1, so both show a
    // balance.
    db.exec("INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (1, ?, 100), (1, ?, 100)",
            {kSmallPettyAccount, kSmallMainTypeAccount});
}

void addTwinMainType(platform::Database& db)
{
    using namespace twin;
    // Copies kAssets's Type text and NatureID, so only the code differs.
    db.exec("INSERT INTO AccLevel1 (TypeID, Type, NatureID) SELECT ?, Type, NatureID FROM AccLevel1 WHERE TypeID = ?",
            {kMainType, kAssets});
    // Copies kCashAndBank's name under the twin main type.
    db.exec("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) SELECT ?, L2AccName, ? FROM AccLevel2"
            " WHERE Level2ID = ?",
            {kSubType, kMainType, kCashAndBank});
    db.exec("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (?, 'Twin Till', ?, ?)",
            {kAccount, kMainType, kSubType});
    // The twin account gets a 100-cent debit on the opening voucher.
    db.exec("INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (1, ?, 100)", {kAccount});
}

} // namespace testing_support
