// The multi-ledger print window on the hand-made book: the refresh at load,
// the options, the checks, and the report over the selection.
#include "ledgers/print_ledgers.h"

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ledgers/acc_ledgers.h"
#include "ledgers/balance.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "platform/text/formats.h"
#include "tests/ledgers/signed_in_book.h"
#include "tests/support/page_rows.h"
#include "tests/support/window_test_main.h"

using platform::Money;
using testing_support::child;
using testing_support::text;
namespace acc = testing_support::acc;
namespace lookalike = testing_support::lookalike;

namespace {

// SignedInBook supplies the database, the hand-made book, the message recorder and the signed-in
// main window, so this Fixture only adds how the window is made.
struct Fixture : testing_support::SignedInBook {
    std::unique_ptr<ledgers::PrintLedgers> window(bool refreshed = true)
    {
        // Timer1_Timer is called by hand so that the refresh done at load has already ended when
        // the test starts. window(false) skips it, so the state before the first tick can be seen.
        auto w = std::make_unique<ledgers::PrintLedgers>(*main);
        if (refreshed)
            w->Timer1_Timer();
        return w;
    }
};

// Option 1 prints by main type. Lists are set by their text, as a user typing the entry would,
// rather than by index.
void chooseMainType(QWidget& w, const char* type, const char* subType = nullptr)
{
    child<QRadioButton>(w, "LedgerOpt_1")->setChecked(true);
    child<QComboBox>(w, "MainList")->setCurrentText(QString::fromLatin1(type));
    if (subType) {
        child<QCheckBox>(w, "SubTypeOpt")->setChecked(true);
        child<QComboBox>(w, "SubList")->setCurrentText(QString::fromLatin1(subType));
    }
}

// The text is built from the database the same way the MainList entries read, as "Type
// (AccNatureTop)". Tests can then pick an entry by its exact text without writing it out by hand.
QString mainTypeText(platform::Database& db, std::int64_t typeId)
{
    return QString::fromStdString(db.scalar("SELECT l.Type || ' (' || n.AccNatureTop || ')' FROM AccLevel1 l"
                                            " JOIN FSNature n ON n.NatureID = l.NatureID WHERE l.TypeID = ?",
                                            {typeId}).toText());
}

// Every row of every page of the preview left open over `w`.
std::vector<QStringList> printedRows(QWidget& w, std::size_t* pages = nullptr)
{
    // Without a visible preview the result is empty. Callers then fail on a missing row instead of
    // reading a report that was never made.
    std::vector<QStringList> rows;
    auto* shown = testing_support::previewOver(w);
    if (!shown)
        return rows;
    const auto& doc = shown->document();
    // The page count is written only when a pointer is given. The new-page test uses it to compare
    // one page with two.
    if (pages)
        *pages = doc.pages.size();
    for (const auto& page : doc.pages)
        for (const auto& row : testing_support::rowsOf(page))
            rows.push_back(row);
    return rows;
}

// The index of the first printed row that starts with `first`, or -1.
int rowStarting(const std::vector<QStringList>& rows, const QString& first, int from = 0)
{
    for (int i = from; i < static_cast<int>(rows.size()); ++i)
        if (!rows[std::size_t(i)].isEmpty() && rows[std::size_t(i)].front() == first)
            return i;
    return -1;
}

// The default pattern writes two decimals with no grouping. A negative amount goes in parentheses,
// by the part after the semicolon. Callers pass a grouped pattern where the print groups, as the
// brought-forward line does.
QString amount(Money m, const char* pattern = "0.00;(0.00)")
{
    return platform::formatMoneyQ(m, pattern);
}

} // namespace

class PrintLedgersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        forms::WindowHost::setModalNonBlocking(true);
    }
    // Today is reset before every test because the default end date and the caption "December 10,
    // 2026" are read from it.
    void init() { shell::setToday(QDate(2026, 12, 10)); }
    void cleanup() { app::clearWindows(); }

    void loadsBehindTheWaitLabelsAndOffersThePrintOnceTheRefreshHasEnded()
    {
        Fixture f;
        // Clearing Balance and Status gives the load-time refresh something to write, so its
        // effect can be checked afterwards.
        f.t.db().exec("UPDATE SubTransactions SET Balance = NULL, Status = NULL");
        auto w = f.window(false);
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Accounts Ledgers"));
        QVERIFY(!child<QLabel>(*w, "WaitLbl")->isHidden());
        QVERIFY(!child<QLabel>(*w, "WaitLbl2")->isHidden());
        QVERIFY(child<QFrame>(*w, "LFrame")->isHidden());
        QVERIFY(!child<QPushButton>(*w, "PrintBttn")->isEnabled());
        QVERIFY(child<QRadioButton>(*w, "LedgerOpt_0")->isChecked());
        // The date defaults to today but stays disabled until a period is chosen.
        QCOMPARE(child<QDateEdit>(*w, "LedgerDt_0")->date(), QDate(2026, 12, 10));
        QVERIFY(!child<QDateEdit>(*w, "LedgerDt_0")->isEnabled());

        // QTRY_VERIFY runs the event loop until Timer1 fires. Print is enabled and the options
        // frame is shown only once the refresh has ended.
        QTRY_VERIFY(child<QPushButton>(*w, "PrintBttn")->isEnabled());   // the first tick of Timer1
        QVERIFY(child<QLabel>(*w, "WaitLbl")->isHidden());
        QVERIFY(!child<QFrame>(*w, "LFrame")->isHidden());
        QVERIFY(f.t.db().scalar("SELECT COUNT(*) FROM SubTransactions WHERE Balance IS NOT NULL").toInt() > 0);
        QVERIFY(f.messages.boxes().empty());
    }

    void aFailedRefreshIsToldAndPrintingStillWorks()
    {
        Fixture f;
        f.t.db().exec("UPDATE SubTransactions SET Balance = NULL, Status = NULL");
        // The trigger aborts any update of Balance, so the refresh must fail while the lines
        // themselves stay readable.
        f.t.db().exec("CREATE TRIGGER RefuseAll BEFORE UPDATE OF Balance ON SubTransactions"
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        auto w = f.window();
        QCOMPARE(f.messages.last().title, QStringLiteral("Database Error"));
        QVERIFY(child<QPushButton>(*w, "PrintBttn")->isEnabled());
        w->PrintBttn_Click();
        const auto rows = printedRows(*w);
        const int cash = rowStarting(rows, QString::number(acc::Cash));
        QVERIFY(cash >= 0);
        // The printed closing is the book's whole-year Cash difference, split into an amount and a
        // side by balanceOf.
        const auto b = ledgers::balanceOf(f.book.difference(acc::Cash, "", ""));
        const int totals = rowStarting(rows, QStringLiteral("Totals  Rs"), cash);
        QVERIFY(totals > cash);
        // The cells from the fourth on are the closing amount and its side. The print works them
        // out from the lines even though the refresh failed.
        QCOMPARE(rows[std::size_t(totals)].mid(3), (QStringList{amount(b.amount), ledgers::statusText(b.side)}));
    }

    void theOptionsEnableWhatTheyNeed()
    {
        Fixture f;
        auto w = f.window();
        chooseMainType(*w, mainTypeText(f.t.db(), testing_support::kAssets).toLatin1().constData());
        QVERIFY(child<QComboBox>(*w, "MainList")->isEnabled());
        QVERIFY(child<QCheckBox>(*w, "SubTypeOpt")->isEnabled());
        QVERIFY(!child<QComboBox>(*w, "SubList")->isEnabled());
        // SubList holds only the sub types of the chosen main type, and it is filled before
        // SubTypeOpt is ticked.
        QCOMPARE(child<QComboBox>(*w, "SubList")->count(), 2);   // the sub types of the main type
        child<QCheckBox>(*w, "SubTypeOpt")->setChecked(true);
        QVERIFY(child<QComboBox>(*w, "SubList")->isEnabled());
        QVERIFY(!child<QLineEdit>(*w, "CodeFrom")->isEnabled());

        child<QRadioButton>(*w, "LedgerOpt_2")->setChecked(true);
        // Switching to the range option clears the main type text and unticks the sub type. A type
        // chosen earlier then cannot limit the range print.
        QVERIFY(child<QComboBox>(*w, "MainList")->currentText().isEmpty());
        QVERIFY(!child<QComboBox>(*w, "MainList")->isEnabled());
        QVERIFY(!child<QCheckBox>(*w, "SubTypeOpt")->isChecked());
        QVERIFY(!child<QComboBox>(*w, "SubList")->isEnabled());
        for (const char* box : {"CodeFrom", "AccFrom", "CodeTo", "AccTo"})
            QVERIFY2(child<QLineEdit>(*w, box)->isEnabled(), box);

        child<QCheckBox>(*w, "PeriodOpt")->setChecked(true);
        QVERIFY(child<QDateEdit>(*w, "LedgerDt_0")->isEnabled());
        QVERIFY(child<QDateEdit>(*w, "LedgerDt_1")->isEnabled());
    }

    void printRefusesASelectionItCannotPrint_data()
    {
        // Option 1 chooses by type. Option 2 chooses a range with nothing entered, and 3 a range
        // with only its start, so each check in turn gets its own row.
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("subType");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("otherCase");   // an entry's text with its letters in upper case
        QTest::newRow("no main type") << 1 << false << "Select Account Type"
                                      << "Select correct main account type to print ledgers." << "" << false;
        QTest::newRow("main type in other letters") << 1 << false << "Select Account Type"
                                                    << "Select correct main account type to print ledgers." << ""
                                                    << true;
        QTest::newRow("no sub type") << 1 << true << "Select Account Type"
                                     << "Select correct sub account type to print ledgers." << "" << false;
        QTest::newRow("sub type in other letters") << 1 << true << "Select Account Type"
                                                   << "Select correct sub account type to print ledgers." << ""
                                                   << true;
        QTest::newRow("no range start") << 2 << false << "Select Account Code" << "Select account code to start from."
                                        << "CodeFrom" << false;
        QTest::newRow("no range end") << 3 << false << "Select Account Code" << "Select account code to end at."
                                      << "CodeTo" << false;
    }
    void printRefusesASelectionItCannotPrint()
    {
        QFETCH(int, option);
        QFETCH(bool, subType);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(bool, otherCase);
        Fixture f;
        auto w = f.window();
        // The window is shown and made active so that the focus moved by a refusal can be read
        // from QApplication.
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        child<QRadioButton>(*w, option == 1 ? "LedgerOpt_1" : "LedgerOpt_2")->setChecked(true);
        if (option == 3)   // the range with only its start chosen
            child<QLineEdit>(*w, "CodeFrom")->setText(QString::number(acc::Cash));
        const QString mainType = mainTypeText(f.t.db(), testing_support::kAssets);
        auto* subList = child<QComboBox>(*w, "SubList");
        if (subType) {
            // A main type that matches, but a sub type that does not.
            child<QComboBox>(*w, "MainList")->setCurrentText(mainType);
            child<QCheckBox>(*w, "SubTypeOpt")->setChecked(true);
            QVERIFY(subList->count() > 0);
            subList->setCurrentText(otherCase ? subList->itemText(0).toUpper() : QStringLiteral("Nothing Like It"));
            QVERIFY(subList->currentText() != subList->itemText(0));
        } else if (option == 1) {
            // "Cash" is not the full text of any entry, and the upper-cased text differs only in
            // letter case. Both are expected to be refused.
            child<QComboBox>(*w, "MainList")->setCurrentText(otherCase ? mainType.toUpper() : QStringLiteral("Cash"));
            QVERIFY(child<QComboBox>(*w, "MainList")->currentText() != mainType);
            // A main type that is not an entry's exact text offers no sub types at all.
            QCOMPARE(subList->count(), 0);   // no main type chosen: no sub types offered
        }
        // The button is clicked instead of calling the slot, so the path from signal to slot is
        // checked too.
        child<QPushButton>(*w, "PrintBttn")->click();
        QCOMPARE(f.messages.boxes().size(), std::size_t(1));
        QCOMPARE(f.messages.last().title, title);
        QCOMPARE(f.messages.last().text, message);
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!testing_support::previewOver(*w));
    }

    void printsOneLedgerPerAccountOfAMainTypeWithTotalsAndClosing()
    {
        Fixture f;
        auto w = f.window();
        // A line written through another connection after the window opened.
        f.t.db().execScript(
            "INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted) VALUES (60, '2027-02-02', 41, 1, 0, 1);"
            "INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit, Credit)"
            " VALUES (last_insert_rowid(), 20101002, 'late line', 333, NULL);"
            "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit) SELECT MAX(TranNo), 50101001, NULL, 333"
            " FROM Transactions;");
        chooseMainType(*w, mainTypeText(f.t.db(), testing_support::kAssets).toLatin1().constData());
        w->PrintBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        auto* shown = testing_support::previewOver(*w);
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Account Ledgers"));
        const auto rows = printedRows(*w);
        QCOMPARE(rows[0], QStringList{"Tamsel Traders"});

        int at = 0;
        // The accounts of the main type are expected in this order, each starting with a row whose
        // first cell is its code.
        for (const std::int64_t code : {acc::Cash, acc::Bank, acc::Customer}) {
            at = rowStarting(rows, QString::number(code), at);
            QVERIFY(at > 0);
            // Without a period, the caption gives only the end date, which is today.
            QCOMPARE(rows[std::size_t(at + 1)], QStringList{"Ledger For The Period Ended On  December 10, 2026"});
            QCOMPARE(rows[std::size_t(at + 2)],
                     (QStringList{"Date", "Tran. No.", "Description", "Debit Rs", "Credit Rs", "Balance Rs"}));
            // Without a period: no brought-forward line; the lines follow.
            const int totals = rowStarting(rows, QStringLiteral("Totals  Rs"), at);
            // The extra 333 is the late voucher's debit, which this test counts against acc::Bank.
            const Money dr = f.book.debits(code, "", "") + Money::fromCents(code == acc::Bank ? 333 : 0);
            const Money cr = f.book.credits(code, "", "");
            const auto cl = ledgers::balanceOf(dr - cr);
            QCOMPARE(rows[std::size_t(totals)],
                     (QStringList{"Totals  Rs", amount(dr), amount(cr), amount(cl.amount), ledgers::statusText(cl.side)}));
            // Between the account row and its totals come the caption and the header; every other
            // row is one listed line.
            const int lines = totals - at - 3;
            QCOMPARE(lines, int(f.book.listedLines(code, "", "").size()) + (code == acc::Bank ? 1 : 0));
            at = totals;
        }
        // Sales belongs to another main type, so it gets no ledger here.
        QCOMPARE(rowStarting(rows, QString::number(acc::Sales)), -1);
        QVERIFY(rowStarting(rows, QStringLiteral("02-02-27")) > 0);   // the late line
        // The report closes its rows when it ends.
        shown->close();
        // MultiLedgersQry reads false once the preview has closed, so the report's rows do not
        // stay open after it ends.
        QVERIFY(!w->MultiLedgersQry());
    }

    // Typed text is taken as typed when the focus leaves the list: an entry
    // whose text is exactly that (letter case included) is printed, anything
    // else is refused, and no entry that merely resembles it is put in its place.
    void aTypedTypeIsTheEntryOfExactlyThatTextOrRefused_data()
    {
        QTest::addColumn<bool>("subType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("printed");   // the account printed; 0: refused
        // Each look-alike entry differs from an existing one only in letter case. An exact match
        // prints only the look-alike's account, while a prefix or an upper-cased text is refused.
        QTest::newRow("sub type in its own letters") << true << "petty" << qint64(lookalike::kSmallPettyAccount);
        QTest::newRow("sub type's start") << true << "Pet" << qint64(0);
        QTest::newRow("sub type in capitals") << true << "PETTY" << qint64(0);
        QTest::newRow("main type in its own letters") << false << "cash and Receivables (Current Assets)"
                                                      << qint64(lookalike::kSmallMainTypeAccount);
        QTest::newRow("main type's start") << false << "Cash and" << qint64(0);
        QTest::newRow("main type in capitals") << false << "CASH AND RECEIVABLES (CURRENT ASSETS)" << qint64(0);
    }
    void aTypedTypeIsTheEntryOfExactlyThatTextOrRefused()
    {
        QFETCH(bool, subType);
        QFETCH(QString, typed);
        QFETCH(qint64, printed);
        Fixture f;
        // The look-alike types are added before the window is made, so they are among the entries
        // its lists offer.
        testing_support::addLookAlikeTypes(f.t.db());
        auto w = f.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        child<QRadioButton>(*w, "LedgerOpt_1")->setChecked(true);
        auto* mainList = child<QComboBox>(*w, "MainList");
        if (subType) {
            mainList->setCurrentIndex(mainList->findText(mainTypeText(f.t.db(), testing_support::kAssets)));
            child<QCheckBox>(*w, "SubTypeOpt")->setChecked(true);
        }
        auto* list = subType ? child<QComboBox>(*w, "SubList") : mainList;
        // typeAndLeave moves the focus on to the Print button. The list text must still equal what
        // was typed, so no completion put a similar entry in its place.
        QCOMPARE(testing_support::typeAndLeave(list, typed, child<QPushButton>(*w, "PrintBttn")), typed);
        w->PrintBttn_Click();
        if (!printed) {
            QCOMPARE(f.messages.boxes().size(), std::size_t(1));
            QCOMPARE(f.messages.last().title, QStringLiteral("Select Account Type"));
            QCOMPARE(f.messages.last().text, subType ? QStringLiteral("Select correct sub account type to print ledgers.")
                                                     : QStringLiteral("Select correct main account type to print ledgers."));
            QVERIFY(!testing_support::previewOver(*w));
            return;
        }
        QVERIFY(f.messages.boxes().empty());
        const auto rows = printedRows(*w);
        QVERIFY(rowStarting(rows, QString::number(printed)) >= 0);
        // None of the book's own accounts may appear. This shows that the look-alike was not mixed
        // up with the type it resembles.
        for (const std::int64_t other : acc::all)
            QCOMPARE(rowStarting(rows, QString::number(other)), -1);
    }

    // Two main types of one text: the sub-type list holds the sub types of the
    // one picked last, however it was picked, and the print has their accounts.
    void theSubTypesFollowTheMainTypePickedLast_data() { testing_support::addPickRows(); }
    void theSubTypesFollowTheMainTypePickedLast()
    {
        QFETCH(testing_support::Pick, how);
        Fixture f;
        // The twin main type has the same text as the Assets entry, so only its bound id tells
        // them apart.
        testing_support::addTwinMainType(f.t.db());
        auto w = f.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        child<QRadioButton>(*w, "LedgerOpt_1")->setChecked(true);
        auto* mainList = child<QComboBox>(*w, "MainList");
        auto* subList = child<QComboBox>(*w, "SubList");
        mainList->setCurrentIndex(mainList->findData(QVariant::fromValue<qint64>(testing_support::kAssets)));
        const QString text = mainList->currentText();
        // The text stays the same after the pick. Only the id changes, and the sub types must
        // follow the id.
        testing_support::pickBound(mainList, testing_support::twin::kMainType, how);
        QCOMPARE(mainList->currentData().value<qint64>(), testing_support::twin::kMainType);
        QCOMPARE(mainList->currentText(), text);
        child<QCheckBox>(*w, "SubTypeOpt")->setChecked(true);
        QCOMPARE(testing_support::boundValues(subList), QList<qint64>{testing_support::twin::kSubType});
        subList->setCurrentIndex(0);
        w->PrintBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        const auto rows = printedRows(*w);
        QVERIFY(rowStarting(rows, QString::number(testing_support::twin::kAccount)) >= 0);
        for (const std::int64_t other : acc::all)
            QCOMPARE(rowStarting(rows, QString::number(other)), -1);
        // The preview is closed before picking again, so the later checks do not read this report.
        testing_support::closePreviews();

        // And back: the first one's sub types again.
        testing_support::pickBound(mainList, testing_support::kAssets, how);
        // Picking Assets again gives back its two sub types in this order, with none of the
        // twin's.
        QCOMPARE(testing_support::boundValues(subList),
                 (QList<qint64>{testing_support::kCashAndBank, testing_support::kReceivables}));
    }

    void aSubTypePickedAmongTwoOfOneNamePrintsItsOwnAccounts()
    {
        Fixture f;
        const auto name = f.t.db().scalar("SELECT L2AccName FROM AccLevel2 WHERE Level2ID = ?",
                                          {testing_support::kCashAndBank});
        // The new sub type takes kCashAndBank's name under the same main type, so SubList shows
        // two entries of one text.
        f.t.db().exec("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (20199, ?, ?)",
                      {name, testing_support::kAssets});
        f.t.db().exec("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (20199001, 'Twin Cash', ?, 20199)",
                      {testing_support::kAssets});
        auto w = f.window();
        chooseMainType(*w, mainTypeText(f.t.db(), testing_support::kAssets).toLatin1().constData());
        child<QCheckBox>(*w, "SubTypeOpt")->setChecked(true);
        auto* subList = child<QComboBox>(*w, "SubList");
        const int twin = subList->findData(QVariant::fromValue<qint64>(20199));
        QVERIFY(twin >= 0);
        // A lookup by text would land on the other entry first. Only the index chosen here selects
        // the twin.
        QVERIFY(subList->findText(subList->itemText(twin)) != twin);   // the other one comes first by its name
        subList->setCurrentIndex(twin);
        w->PrintBttn_Click();
        QVERIFY(f.messages.boxes().empty());
        const auto rows = printedRows(*w);
        QVERIFY(rowStarting(rows, QStringLiteral("20199001")) > 0);
        // Cash belongs to the other sub type of that name, so its absence shows that the print
        // followed the chosen id.
        QCOMPARE(rowStarting(rows, QString::number(acc::Cash)), -1);
    }

    void aPeriodPrintsTheBroughtForwardLineAndEveryLedgerCanStartANewPage()
    {
        Fixture f;
        auto w = f.window();
        chooseMainType(*w, mainTypeText(f.t.db(), testing_support::kExpenses).toLatin1().constData());
        child<QCheckBox>(*w, "PeriodOpt")->setChecked(true);
        // The period starts on 2026-09-02, so Rent's lines up to 2026-09-01 are summed into the
        // brought-forward balance.
        child<QDateEdit>(*w, "LedgerDt_0")->setDate(QDate(2026, 9, 2));
        child<QDateEdit>(*w, "LedgerDt_1")->setDate(QDate(2027, 6, 30));
        w->PrintBttn_Click();
        std::size_t together = 0;
        auto rows = printedRows(*w, &together);
        const int rent = rowStarting(rows, QString::number(acc::Rent));
        QVERIFY(rent >= 0);
        QCOMPARE(rows[std::size_t(rent + 1)],
                 QStringList{"Ledger For The Period From  September 02, 2026  To  June 30, 2027"});
        const auto bf = ledgers::balanceOf(f.book.difference(acc::Rent, "", "2026-09-01"));
        // The brought-forward row comes after the account row, the caption and the header. Its
        // amount is grouped, unlike the totals.
        QCOMPARE(rows[std::size_t(rent + 3)], (QStringList{"Balance Brought Forward ...",
                                                           amount(bf.amount, "#,##0.00;(#,##0.00)"),
                                                           ledgers::statusText(bf.side)}));
        // The account without lines: its brought-forward, no lines, and a closing of zero.
        const int idle = rowStarting(rows, QString::number(acc::Idle));
        QVERIFY(idle > rent);
        // An account without lines has its totals row four rows down, after the brought-forward
        // row. A zero closing shows the side "Debit".
        QCOMPARE(rows[std::size_t(idle + 4)], (QStringList{"Totals  Rs", "0.00", "0.00", "0.00", "Debit"}));
        QCOMPARE(together, std::size_t(1));
        testing_support::previewOver(*w)->close();

        // With NewPageOpt ticked the same selection prints each ledger on its own page, so two
        // accounts give two pages.
        child<QCheckBox>(*w, "NewPageOpt")->setChecked(true);
        w->PrintBttn_Click();
        std::size_t apart = 0;
        rows = printedRows(*w, &apart);
        QCOMPARE(apart, std::size_t(2));   // one page per account
        const auto& doc = testing_support::previewOver(*w)->document();
        // On the second page, the account's code is the first cell of the page's second row.
        QCOMPARE(testing_support::rowsOf(doc.pages[1])[1].front(), QString::number(acc::Idle));
    }

    void theLedgerWindowOpensItFromMultipleLedgers()
    {
        Fixture f;
        // Only PrintLedgers is registered, which is enough for the MultiBttn of AccLedgers to
        // create it by name as a child of the main window.
        app::registerWindow(QStringLiteral("PrintLedgers"),
                            [](app::Parent& m) { return new ledgers::PrintLedgers(m); });
        ledgers::AccLedgers ledger(*f.main);
        child<QPushButton>(ledger, "MultiBttn")->click();
        QVERIFY(f.main->findChild<ledgers::PrintLedgers*>());
    }
};

WINDOW_TEST_MAIN(PrintLedgersTest)
#include "print_ledgers_test.moc"
