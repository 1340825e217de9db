// The voucher form on a delivered database: the nine kinds, numbering, the
// save with its checks and its one transaction, posting, cancelling, deleting,
// browsing, the hand-over and Ctrl+S.
#include "vouchers/voucher_form.h"

#include <map>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "accounts/voucher_line_grid.h"
#include "ledgers/open_voucher.h"
#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/window_host.h"
#include "platform/shell/environment.h"
#include "tests/support/message_recorder.h"
#include "tests/support/signed_in_window.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"
#include "tests/vouchers/book.h"
#include "tests/vouchers/printed.h"

using accounts::SubTranRow;
using platform::Money;
using testing_support::child;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;
using vouchers::VoucherForm;

namespace {

// The transaction type of general journal vouchers, as the kinds table below lists it. It is the
// default kind for form() and vouchers().
constexpr int kJournal = 41;
// The second user, which Fixture adds as "clerk". Tests refuse rights to this user one by one.
constexpr int kClerk = 3;
// The clock handed to the shell in initTestCase. New vouchers take it as their date, and TimeAdded
// is stamped from kNow.
const QDate kToday{2026, 12, 10};
const QDateTime kNow{kToday, QTime{14, 30, 5}};

// A signed-in main window on a delivered database with a small chart.
struct Fixture {
    // Members are initialised in the order they are declared. The recorder comes first so that
    // setup boxes are caught, and `db` binds to `t` only after `t` is built.
    MessageRecorder unexpected;   // no box may ever wait for a person
    TestDatabase t;
    platform::Database& db = t.db();
    std::unique_ptr<app::Parent> main;

    explicit Fixture(int user = 1, bool autoPost = false)
    {
        // The chart and the year go in before the sign-in, so the window loads against them.
        book::addChartAndYear(db);
        // User 1 already exists; any other user is added as "clerk".
        if (user != 1)
            t.addUser(user, "clerk", "");
        // The year with fyId 1 gives the bounds that the date checks in the refusal tests run
        // against.
        main = testing_support::signedInWindow(
            t.path(), {.user = user, .fyId = 1, .fyStart = QDate{2026, 7, 1}, .fyEnd = QDate{2027, 6, 30}});
        // The currency name opens the amount in words, for example "Rupees zero and 00/100 only.",
        // but it is not stored in WordsAmt.
        main->CurrencyName = QStringLiteral("Rupees");
        main->AutoPost = autoPost;
        // Run by hand once, after AutoPost and the currency are set, as the window's timer would
        // run it.
        main->AccTimer_Timer();
    }

    std::unique_ptr<VoucherForm> form(int tranType = kJournal)
    {
        // kindOfType is dereferenced without a check, so `tranType` must be one of the known
        // kinds. Delete-on-close is off so that the unique_ptr stays the only owner.
        auto f = std::make_unique<VoucherForm>(*main, *app::kindOfType(tranType));
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        return f;
    }

    std::int64_t vouchers(int tranType = kJournal)
    {
        // Counts the headers of one kind over every year.
        return book::count(db, "Transactions", "TranType = " + std::to_string(tranType));
    }
    std::string column(std::int64_t tranNo, const char* name)
    {
        // Gives the column as text, so numbers compare as decimal strings; for example, a TrAmount
        // of 123450 cents reads "123450".
        return db.scalar(std::string("SELECT ") + name + " FROM Transactions WHERE TranNo = ?", {tranNo}).toText();
    }
};

void click(const QWidget& form, const char* name)
{
    child<QPushButton>(form, name)->click();
}

QString text(const QWidget& form, const char* name)
{
    if (auto* box = form.findChild<QLineEdit*>(QLatin1String(name)))
        return box->text();
    return child<QLabel>(form, name)->text();
}

// Amounts are in cents, and nullopt leaves that side of the line empty. Every line gets the
// account name "name", which the deleted-account message repeats.
SubTranRow row(std::int64_t code, std::optional<std::int64_t> debit, std::optional<std::int64_t> credit,
               const char* desc = "")
{
    SubTranRow r;
    r.accCode = code;
    r.accName = QStringLiteral("name");
    r.desc = QString::fromUtf8(desc);
    if (debit)
        r.debit = Money::fromCents(*debit);
    if (credit)
        r.credit = Money::fromCents(*credit);
    return r;
}

// Puts `rows` into the grid as if typed (followed by the blank rows) and runs the totals.
void enter(VoucherForm& form, std::vector<SubTranRow> rows)
{
    // Pads the list with blank rows up to kVoucherRows. A longer list is never cut short.
    rows.resize(std::max(rows.size(), vouchers::kVoucherRows));
    form.lines()->setLines(std::move(rows));
    // Recomputes DTot, CTot, DiffLbl and AmtWords, as typing in the grid would.
    form.ShowTotals();
}

// A balanced voucher of two lines of `cents`.
void enterBalanced(VoucherForm& form, std::int64_t cents = 2500)
{
    // Debits rent and credits cash with the same amount; the default 2500 cents shows as 25.00.
    enter(form, {row(book::kRent, cents, std::nullopt, "rent"), row(book::kCash, std::nullopt, cents)});
}

std::int64_t lastTranNo(Fixture& f)
{
    // Returns the highest TranNo, which the tests take to be the header saved last.
    return f.db.scalar("SELECT MAX(TranNo) FROM Transactions").toInt();
}

// Runs the print that "Print" started, as its timer would, and gives what was printed.
QStringList runPrintTimer(VoucherForm& form)
{
    // If the timer is not running, because the print was refused or failed before the wait,
    // nothing was printed and the list is empty. Otherwise the handler is called at once instead
    // of after the interval.
    auto* timer = child<QTimer>(form, "PrintTimer");
    if (!timer->isActive())
        return {};
    form.PrintTimer_Timer();
    return printed::texts();
}

} // namespace

// Each slot builds its own Fixture, so every test runs on a fresh database and window; cleanup
// closes any preview left open.
class VoucherFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Screen width, dates and non-blocking modal windows are set once for the whole run.
        // Because modal windows do not block, a print's preview returns control to the test.
        shell::setScreenWidthTwips(20000);
        shell::setToday(kToday);
        shell::setNow(kNow);
        forms::WindowHost::setModalNonBlocking(true);
    }

    // Closing every preview after each test keeps one test's print out of the next test's checks.
    void cleanup() { printed::closeAll(); }

    void opensEachKindWithItsNamesAndANewVoucher_data()
    {
        QTest::addColumn<int>("tranType");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("chartButton");
        // One row per kind: its type, window title and the caption of the chart button. Only type
        // 37 has the singular caption.
        const struct { int type; const char* title; const char* ca; } kinds[] = {
            {21, "Purchase Voucher", "Accounts"},      {25, "Purchase Return Voucher", "Accounts"},
            {31, "Sale Voucher", "Accounts"},          {35, "Sale Return Voucher", "Accounts"},
            {27, "Cash Payment Voucher", "Accounts"},  {37, "Cash Receipt Voucher", "Account"},
            {28, "Bank Payment Voucher", "Accounts"},  {38, "Bank Receipt Voucher", "Accounts"},
            {41, "General Journal Voucher", "Accounts"},
        };
        for (const auto& k : kinds)
            QTest::newRow(k.title) << k.type << QString::fromUtf8(k.title) << QString::fromUtf8(k.ca);
    }
    void opensEachKindWithItsNamesAndANewVoucher()
    {
        QFETCH(int, tranType);
        QFETCH(QString, title);
        QFETCH(QString, chartButton);
        // AutoPost is on, so the new voucher is expected to start posted.
        Fixture f(1, true);
        // Number 5 of this kind and year gives the proposal 6. Number 40 in year 2 and number 70
        // of another kind must not count; when the kind is 21, the other kind is 25.
        book::addVoucher(f.db, tranType, 1, 5);
        book::addVoucher(f.db, tranType, 2, 40);                         // another year
        book::addVoucher(f.db, tranType == 21 ? 25 : 21, 1, 70);         // another kind
        auto form = f.form(tranType);
        QCOMPARE(form->objectName(), QString::fromUtf8(app::kindOfType(tranType)->form));
        QCOMPARE(form->windowTitle(), title);
        // The heading shows the title in upper case.
        QCOMPARE(text(*form, "Label2"), title.toUpper());
        QCOMPARE(child<QPushButton>(*form, "CA")->text(), chartButton);
        QVERIFY(form->adding());
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("6"));
        QCOMPARE(child<QDateEdit>(*form, "TrDate")->date(), kToday);
        QCOMPARE(form->lines()->lines().size(), vouchers::kVoucherRows);
        QCOMPARE(text(*form, "DTot"), QStringLiteral("0.00"));
        QCOMPARE(text(*form, "CTot"), QStringLiteral("0.00"));
        QCOMPARE(text(*form, "DiffLbl"), QString());
        // A zero total is still written in words, with the currency name in front.
        QCOMPARE(text(*form, "AmtWords"), QStringLiteral("Rupees zero and 00/100 only."));
        // AutoPost: a new voucher starts posted.
        QVERIFY(child<QCheckBox>(*form, "PostOpt")->isChecked());
        QCOMPARE(child<QPushButton>(*form, "PostBttn")->text(), QStringLiteral("Un-Post Voucher"));
        QVERIFY(child<QPushButton>(*form, "PrintBill")->isEnabled());
        QVERIFY(child<QPushButton>(*form, "SaveBttn")->isEnabled());
    }

    void opensFromTheVouchersMenuInTheMdiArea()
    {
        // The window catalog is cleared and registered again so that the menu can find the form.
        // It is cleared at the end so that later tests start without it.
        app::clearWindows();
        app::registerWindows();
        Fixture f;
        // Menu item 130 is expected to open the General Journal form inside the host.
        f.main->VouchMod_Click(130);
        auto* form = qobject_cast<VoucherForm*>(f.main->host().find(QStringLiteral("GeneralJournal")));
        QVERIFY(form);
        QVERIFY(form->adding());
        QCOMPARE(form->windowTitle(), QStringLiteral("General Journal Voucher"));
        f.main->host().closeAll();
        app::clearWindows();
    }

    void proposesTheHighestNumberPlusOne_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("first") << QList<int>{} << QList<int>{} << QStringLiteral("1");
        QTest::newRow("next") << QList<int>{1, 2, 3, 4, 5} << QList<int>{} << QStringLiteral("6");
        // Numbers 1 to 5 with 3 deleted: the highest is still 5, so 6 is proposed and the gap is
        // not refilled. With 5 deleted the highest is 4, so 5 is proposed.
        QTest::newRow("a gap is not reused") << QList<int>{1, 2, 3, 4, 5} << QList<int>{3} << QStringLiteral("6");
        QTest::newRow("the top freed") << QList<int>{1, 2, 3, 4, 5} << QList<int>{5} << QStringLiteral("5");
        QTest::newRow("all freed") << QList<int>{1, 2} << QList<int>{1, 2} << QStringLiteral("1");
    }
    void proposesTheHighestNumberPlusOne()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, deleted);
        QFETCH(QString, proposed);
        Fixture f;
        for (int n : stored)
            book::addVoucher(f.db, kJournal, 1, n);
        auto form = f.form();
        // The deletions happen after the form has already proposed a number. The Cancel below
        // makes it compute the proposal again.
        for (int n : deleted)
            f.db.exec("DELETE FROM Transactions WHERE TranType = 41 AND DocNo = ?", {n});
        click(*form, "CancelBttn");   // a fresh new voucher computes its number again
        QCOMPARE(text(*form, "DocNo"), proposed);
    }

    void saysWhyNoNumberIsProposedOnceTheBoxIsFull()
    {
        Fixture f;
        // The DocNo box takes ten digits, and 9999999999 + 1 = 10000000000 has eleven. The form
        // therefore proposes nothing and gives a hint naming the highest number instead.
        book::addVoucher(f.db, kJournal, 1, 9999999999);
        auto form = f.form();
        auto* docNo = child<QLineEdit>(*form, "DocNo");
        QVERIFY(docNo->text().isEmpty());
        QCOMPARE(docNo->placeholderText(), QStringLiteral("type a free number"));
        QVERIFY(docNo->toolTip().contains(QStringLiteral("9999999999")));
        // A number the user types is saved as usual.
        docNo->setText(QStringLiteral("17"));
        // The typed 17 is saved like any other number. After the save the highest number is still
        // ten digits long, so the box is left empty again.
        enterBalanced(*form);
        click(*form, "SaveBttn");
        QCOMPARE(f.vouchers(), std::int64_t{2});
        QVERIFY(text(*form, "DocNo").isEmpty());
        QCOMPARE(docNo->placeholderText(), QStringLiteral("type a free number"));
        // Once numbers fit again, the hint goes.
        f.db.exec("DELETE FROM Transactions WHERE DocNo = 9999999999");
        // Once the big number is deleted, the highest is the saved 17, so the proposal is 18 and
        // the hint and the tool tip are cleared.
        click(*form, "CancelBttn");
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("18"));
        QVERIFY(docNo->placeholderText().isEmpty());
        QVERIFY(docNo->toolTip().isEmpty());
    }

    void savesANewVoucherWithItsLinesAndStamps()
    {
        Fixture f;
        // The job is listed as "12 (Fit-out)", and it is the only entry, so index 0 picks it.
        const auto job = book::addJob(f.db, 12, "Fit-out");
        auto form = f.form();
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("March rent"));
        child<QComboBox>(*form, "JobList")->setCurrentIndex(0);
        // 123450 cents is 1,234.50, which the words line writes as "one thousand, two hundred
        // thirty-four and 50/100".
        enter(*form, {row(book::kRent, 123450, std::nullopt), row(book::kCash, std::nullopt, 123450, "cash")});
        QCOMPARE(text(*form, "AmtWords"),
                 QStringLiteral("Rupees one thousand, two hundred thirty-four and 50/100 only."));
        MessageRecorder boxes;
        click(*form, "SaveBttn");
        QVERIFY(boxes.boxes().empty());

        const auto tranNo = lastTranNo(f);
        QCOMPARE(f.column(tranNo, "DocNo"), std::string("1"));
        QCOMPARE(f.column(tranNo, "TranDate"), std::string("2026-12-10"));
        // TrAmount is stored in cents, and WordsAmt is stored without the currency name.
        QCOMPARE(f.column(tranNo, "TrAmount"), std::string("123450"));
        QCOMPARE(f.column(tranNo, "WordsAmt"), std::string("one thousand, two hundred thirty-four and 50/100 only."));
        QCOMPARE(f.column(tranNo, "JobID"), std::to_string(job));
        QCOMPARE(f.column(tranNo, "UserAdded"), std::string("1"));
        // On the first save the same user is stamped as both the one who added and the one who
        // edited.
        QCOMPARE(f.column(tranNo, "UserEdited"), std::string("1"));
        QCOMPARE(f.column(tranNo, "TimeAdded"), std::string("2026-12-10 14:30:05"));
        // The Fixture leaves AutoPost off, so the voucher is stored not posted and not cancelled.
        QCOMPARE(f.column(tranNo, "Posted"), std::string("0"));
        QCOMPARE(f.column(tranNo, "Cancel"), std::string("0"));
        // The line without a description takes the voucher's; the other keeps its own.
        QCOMPARE(f.db.scalar("SELECT group_concat(\"Desc\", '|') FROM (SELECT \"Desc\" FROM SubTransactions"
                             " WHERE TranNo = ? ORDER BY Serial)", {tranNo}).toText(),
                 std::string("March rent|cash"));

        // Back to a new voucher with the next number; "Last" reopens the saved one.
        QVERIFY(form->adding());
        // After a save the form moves on to a new voucher whose number is one above the voucher
        // just saved.
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("2"));
        QCOMPARE(text(*form, "DTot"), QStringLiteral("0.00"));
        // "Last" reopens the voucher that this form saved last, with its job shown by its listed
        // text.
        click(*form, "RetBttn");
        QVERIFY(!form->adding());
        QCOMPARE(form->shownTranNo(), tranNo);
        QCOMPARE(text(*form, "Desc"), QStringLiteral("March rent"));
        QCOMPARE(child<QComboBox>(*form, "JobList")->currentText(), QStringLiteral("12 (Fit-out)"));
        QCOMPARE(form->lines()->lines()[1].desc, QStringLiteral("cash"));
        QCOMPARE(form->lines()->lines().size(), vouchers::kVoucherRows);
    }

    void savesAVoucherWithoutLines()
    {
        Fixture f;
        auto form = f.form();
        // A form with only blank rows still saves a header, with a zero amount and no lines.
        click(*form, "SaveBttn");
        QCOMPARE(f.vouchers(), std::int64_t{1});
        QCOMPARE(f.column(lastTranNo(f), "TrAmount"), std::string("0"));
        QCOMPARE(book::count(f.db, "SubTransactions"), std::int64_t{0});
    }

    void refusesEachSaveCheckWithItsMessageAndFocus_data()
    {
        QTest::addColumn<QString>("docNo");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("job");
        QTest::addColumn<qlonglong>("debit");
        QTest::addColumn<qlonglong>("credit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Where a row has several faults, the first check wins, in this order: duplicate number,
        // date before the year, date after the year, number not numeric, job, unequal totals,
        // total too large for words.
        const QDate d = kToday;
        // Rows carry several faults where the order matters: the first check wins.
        QTest::newRow("number taken, date also wrong")
            << "4" << QDate(2026, 6, 30) << "" << 100LL << 100LL
            << "This Vocuher No. already exists. Saving this would create duplicate values." << "DocNo";
        // "0004" compares as the number 4, which is already taken by the voucher added in the
        // test.
        QTest::newRow("taken with leading zeros") << "0004" << d << "" << 100LL << 100LL
            << "This Vocuher No. already exists. Saving this would create duplicate values." << "DocNo";
        QTest::newRow("before the year, number empty") << "" << QDate(2026, 6, 30) << "" << 100LL << 100LL
            << "Transaction date cannot be before starting date of financial year." << "Desc";
        QTest::newRow("after the year, totals differ") << "9" << QDate(2027, 7, 1) << "" << 100LL << 99LL
            << "Transaction date cannot be after ending date of financial year." << "Desc";
        QTest::newRow("number empty, job wrong") << "" << d << "nobody" << 100LL << 100LL
            << "Serial number must be a numeric figure." << "Desc";
        // "5.0" and "1e1" are refused even though they parse as numbers elsewhere: only plain
        // digits pass.
        QTest::newRow("pasted 5.0") << "5.0" << d << "" << 100LL << 100LL
            << "Serial number must be a numeric figure." << "Desc";
        QTest::newRow("pasted 1e1") << "1e1" << d << "" << 100LL << 100LL
            << "Serial number must be a numeric figure." << "Desc";
        // Job 12 exists, but the typed text "12" is not the listed "12 (Fit-out)", so the job is
        // refused before the totals are checked.
        QTest::newRow("job wrong, totals differ") << "9" << d << "12" << 100LL << 99LL
            << "Select a correct job or leave it blank if you do not want to save a job reference." << "Desc";
        // 10001 against 10000 cents: a difference of one cent is enough to refuse the save.
        QTest::newRow("totals differ by a cent") << "9" << d << "" << 10001LL << 10000LL
            << "Totals of debits and credits must be equal." << "Desc";
        // 10^17 cents is exactly 1,000,000,000,000,000.00, and the total must be less than that,
        // so the limit itself is refused.
        QTest::newRow("too large for words") << "9" << d << "" << 100'000'000'000'000'000LL
                                             << 100'000'000'000'000'000LL
            << "The total is too large to be written in words: a voucher's total must be less than "
               "1,000,000,000,000,000.00." << "Desc";
    }
    void refusesEachSaveCheckWithItsMessageAndFocus()
    {
        QFETCH(QString, docNo);
        QFETCH(QDate, date);
        QFETCH(QString, job);
        QFETCH(qlonglong, debit);
        QFETCH(qlonglong, credit);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        book::addJob(f.db, 12, "Fit-out");
        book::addVoucher(f.db, kJournal, 1, 4);
        auto form = f.form();
        form->show();
        // The window has to be active so that the focus check after the refusal means something.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        child<QLineEdit>(*form, "DocNo")->setText(docNo);   // as a paste that bypassed the key filter would leave it
        child<QDateEdit>(*form, "TrDate")->setDate(date);
        child<QComboBox>(*form, "JobList")->setEditText(job);
        enter(*form, {row(book::kRent, debit, std::nullopt), row(book::kCash, std::nullopt, credit)});
        // The focus starts on Desc. A refusal either leaves it there or moves it to DocNo, for the
        // number faults.
        child<QLineEdit>(*form, "Desc")->setFocus();

        MessageRecorder boxes;
        click(*form, "SaveBttn");
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.last().title, QStringLiteral("Cannot Save"));
        QCOMPARE(boxes.last().text, message);
        QVERIFY(boxes.last().informationIcon);
        QCOMPARE(QApplication::focusWidget(), child(*form, focus.toUtf8().constData()));
        // Nothing written; the screen keeps what was typed, and the form stays usable.
        QCOMPARE(f.vouchers(), std::int64_t{1});
        // The refused save leaves every typed value on screen, including the typed debit in cents.
        QCOMPARE(text(*form, "DocNo"), docNo);
        QCOMPARE(form->lines()->lines()[0].debit, Money::fromCents(debit));
        QVERIFY(child<QPushButton>(*form, "SaveBttn")->isEnabled());
    }

    void refusesADuplicateOnlyWithinTheKindAndYear_data()
    {
        QTest::addColumn<QString>("docNo");
        QTest::addColumn<bool>("saved");
        QTest::newRow("own number") << "7" << true;
        QTest::newRow("own number with leading zeros") << "007" << true;
        QTest::newRow("another voucher's number") << "8" << false;
        QTest::newRow("a number of another kind") << "30" << true;
        QTest::newRow("a number of another year") << "40" << true;
    }
    void refusesADuplicateOnlyWithinTheKindAndYear()
    {
        QFETCH(QString, docNo);
        QFETCH(bool, saved);
        Fixture f;
        const auto seven = book::addVoucher(f.db, kJournal, 1, 7);
        book::addVoucher(f.db, kJournal, 1, 8);
        book::addVoucher(f.db, 21, 1, 30);
        book::addVoucher(f.db, kJournal, 2, 40);
        auto form = f.form();
        // Opens voucher 7 for editing, so its own number does not count as a duplicate.
        form->EditingRecord(static_cast<std::int32_t>(seven));
        child<QLineEdit>(*form, "DocNo")->setText(docNo);
        MessageRecorder boxes;
        click(*form, "SaveBttn");
        QCOMPARE(boxes.boxes().empty(), saved);
        // A saved number is stored as an integer, so "007" is stored as "7".
        QCOMPARE(f.column(seven, "DocNo"), saved ? std::to_string(docNo.toInt()) : std::string("7"));
    }

    void asksBeforeSavingAPostedVoucherOnlyWhereThePostingTableSays_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("postRefused");
        QTest::addColumn<bool>("autoPost");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<int>("answer");   // forms::Answer given to a question
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("stored");   // Posted after the save, -1: not saved
        // The answers are kept as ints so that QTest can carry them in a data column.
        const int yes = int(forms::Answer::Yes), no = int(forms::Answer::No);
        // The question is asked only for a posted voucher edited by a user who is not user 1, who
        // has the post right refused, and who is not on AutoPost. Yes saves it un-posted (0); No
        // saves nothing (-1).
        QTest::newRow("not posted") << kClerk << true << false << false << yes << false << 0;
        QTest::newRow("posted, administrator") << 1 << false << false << true << yes << false << 1;
        QTest::newRow("posted, may post") << kClerk << false << false << true << yes << false << 1;
        QTest::newRow("posted, may not post, auto-post") << kClerk << true << true << true << yes << false << 1;
        QTest::newRow("posted, may not post, Yes un-posts") << kClerk << true << false << true << yes << true << 0;
        QTest::newRow("posted, may not post, No keeps all") << kClerk << true << false << true << no << true << -1;
    }
    void asksBeforeSavingAPostedVoucherOnlyWhereThePostingTableSays()
    {
        QFETCH(int, user);
        QFETCH(bool, postRefused);
        QFETCH(bool, autoPost);
        QFETCH(bool, posted);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, stored);
        Fixture f(user, autoPost);
        // The post right is refused or granted according to postRefused.
        if (user != 1)
            f.t.refuse(user, app::kindOfType(kJournal)->postRight(), postRefused);
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3, posted ? 1 : 0);
        auto form = f.form();
        // The post button is enabled for user 1, or for a user who keeps the post right.
        QCOMPARE(child<QPushButton>(*form, "PostBttn")->isEnabled(), user == 1 || !postRefused);
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("changed"));

        MessageRecorder boxes;
        boxes.answer(forms::Answer(answer));
        click(*form, "SaveBttn");
        QCOMPARE(boxes.boxes().size(), std::size_t{asked ? 1u : 0u});
        if (asked) {
            QCOMPARE(boxes.last().title, QStringLiteral("Save Confirmation"));
            QCOMPARE(boxes.last().text, QStringLiteral("Editing this voucher would require this voucher to be "
                                                       "posted again. Do you want to continue?"));
            QCOMPARE(boxes.last().buttons, forms::Buttons::YesNo);
            QVERIFY(!boxes.last().informationIcon);
        }
        // After No, the stored description is still "voucher 3", the one the book helper gave it.
        // The form stays on the voucher with the typed text, and the voucher is still ticked as
        // posted.
        if (stored < 0) {
            QCOMPARE(f.column(tranNo, "Desc"), std::string("voucher 3"));
            QVERIFY(!form->adding());
            QCOMPARE(text(*form, "Desc"), QStringLiteral("changed"));
            QVERIFY(child<QCheckBox>(*form, "PostOpt")->isChecked());
        } else {
            QCOMPARE(f.column(tranNo, "Desc"), std::string("changed"));
            QCOMPARE(f.column(tranNo, "Posted"), std::to_string(stored));
            QCOMPARE(f.column(tranNo, "UserEdited"), std::to_string(user));
            // UserAdded keeps the stored adder, while UserEdited becomes the user who saved.
            QCOMPARE(f.column(tranNo, "UserAdded"), std::string("1"));
        }
    }

    void postsAndCancelsOnlyWhenSaved()
    {
        Fixture f;
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3, 0);
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        auto* post = child<QPushButton>(*form, "PostBttn");
        QCOMPARE(post->text(), QStringLiteral("Post Voucher"));
        QVERIFY(!child<QLabel>(*form, "PostPic")->isVisibleTo(form.get()));
        // Post and the cancel tick change only the screen: the button caption, the posted picture
        // and the bold font. Nothing reaches the database before Save.
        post->click();
        child<QCheckBox>(*form, "CancelOption")->setChecked(true);
        QCOMPARE(post->text(), QStringLiteral("Un-Post Voucher"));
        QVERIFY(child<QLabel>(*form, "PostPic")->isVisibleTo(form.get()));
        QVERIFY(child<QCheckBox>(*form, "CancelOption")->font().bold());
        QCOMPARE(f.column(tranNo, "Posted"), std::string("0"));   // nothing stored before the save

        // Saving writes both Posted and Cancel.
        click(*form, "SaveBttn");
        QCOMPARE(f.column(tranNo, "Posted"), std::string("1"));
        QCOMPARE(f.column(tranNo, "Cancel"), std::string("1"));

        // Un-post and un-cancel, then drop it with "Cancel": still posted and cancelled.
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // Reopened, the voucher shows both ticks from the database.
        QVERIFY(child<QCheckBox>(*form, "PostOpt")->isChecked());
        QVERIFY(child<QCheckBox>(*form, "CancelOption")->isChecked());
        post->click();
        child<QCheckBox>(*form, "CancelOption")->setChecked(false);
        QVERIFY(!child<QCheckBox>(*form, "CancelOption")->font().bold());
        // Cancel reloads the stored voucher and drops the un-post and the un-cancel.
        click(*form, "CancelBttn");
        QVERIFY(child<QCheckBox>(*form, "PostOpt")->isChecked());
        QCOMPARE(f.column(tranNo, "Posted"), std::string("1"));
        // Un-posting followed by a save does store Posted as 0.
        post->click();
        click(*form, "SaveBttn");
        QCOMPARE(f.column(tranNo, "Posted"), std::string("0"));
    }

    void rollsBackASaveThatFailsHalfWayAndStaysUsable()
    {
        Fixture f;
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3, 0);
        // The stored voucher has a single line of 700 cents on rent, the only SubTransactions row
        // in the database.
        book::addLine(f.db, tranNo, book::kRent, 700, -1);
        // A line on the bank breaks as it is written, after the header went in.
        f.db.execScript("CREATE TRIGGER BrokenLine BEFORE INSERT ON SubTransactions WHEN NEW.AccCode = "
                        + std::to_string(book::kBank) + " BEGIN SELECT RAISE(ABORT, 'the line breaks'); END;");
        // The trigger created above aborts the insert of any line on the bank account. The header
        // is written, and the second line of the save then fails.
        auto form = f.form();
        // A new voucher whose second line breaks: the header goes in first, then the line fails.
        enter(*form, {row(book::kRent, 100, std::nullopt), row(book::kBank, std::nullopt, 100)});
        MessageRecorder boxes;
        click(*form, "SaveBttn");
        QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
        // Everything is rolled back: the counts are still the one stored voucher and its one line.
        QCOMPARE(f.vouchers(), std::int64_t{1});
        QCOMPARE(book::count(f.db, "SubTransactions"), std::int64_t{1});
        // The form stays on the new voucher with its typed lines, and every button and the grid
        // are enabled again.
        QVERIFY(form->adding());
        QCOMPARE(form->lines()->lines()[1].accCode, std::optional<std::int64_t>{book::kBank});
        for (const char* name : {"SaveBttn", "AddBttn", "CancelBttn", "DelBttn", "RetBttn", "PostBttn", "CA"})
            QVERIFY2(child<QPushButton>(*form, name)->isEnabled(), name);
        QVERIFY(form->lines()->isEnabled());

        // The same while editing: the header keeps its old values, the lines their old rows.
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // While editing, the failed save leaves the stored description and the stored 700-cent
        // line as they were.
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("changed"));
        enter(*form, {row(book::kRent, 100, std::nullopt), row(book::kBank, std::nullopt, 100)});
        boxes.clear();
        click(*form, "SaveBttn");
        QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
        QCOMPARE(f.column(tranNo, "Desc"), std::string("voucher 3"));
        QCOMPARE(f.db.scalar("SELECT Debit FROM SubTransactions WHERE TranNo = ?", {tranNo}).toInt(), 700);
        QVERIFY(!form->adding());

        // Mended, the same screen saves.
        enterBalanced(*form, 100);
        // The balanced entry uses rent and cash, so the trigger does not fire and the same screen
        // saves.
        boxes.clear();
        click(*form, "SaveBttn");
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(f.column(tranNo, "Desc"), std::string("changed"));
    }

    // A line's account deleted in the chart while the voucher is typed: the
    // save (or the save before a print) names the line and the account, as
    // the grid shows them, and writes nothing, new voucher or stored one.
    void aLineWhoseAccountWasDeletedIsNamedAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Save, new") << "SaveBttn" << false;
        QTest::newRow("Print, new") << "PrintBill" << false;
        QTest::newRow("Save, stored") << "SaveBttn" << true;
        QTest::newRow("Print, stored") << "PrintBill" << true;
    }
    void aLineWhoseAccountWasDeletedIsNamedAndNothingIsWritten()
    {
        QFETCH(QString, button);
        QFETCH(bool, stored);
        Fixture f;
        if (stored) {
            const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3);
            book::addLine(f.db, tranNo, book::kRent, 2500, -1);
            book::addLine(f.db, tranNo, book::kCash, -1, 2500);
        }
        auto form = f.form();
        if (stored)
            form->EditingRecord(static_cast<std::int32_t>(lastTranNo(f)));
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("changed"));
        enter(*form, {row(book::kRent, 2500, std::nullopt), row(book::kBank, std::nullopt, 2500, "to the bank")});
        f.db.exec("DELETE FROM AccLevel3 WHERE AccCode = ?", {book::kBank});   // gone behind the form
        const auto headers = book::count(f.db, "Transactions");
        const auto lines = book::count(f.db, "SubTransactions");
        MessageRecorder boxes;
        // click() takes a char pointer, so the button name from the data is converted to Latin-1.
        click(*form, button.toLatin1().constData());

        QCOMPARE(boxes.boxes().size(), std::size_t(1));
        QCOMPARE(boxes.last().title, QStringLiteral("Select Account"));
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Line 2 has the account %1 name, which is no longer in the chart.").arg(book::kBank));
        QCOMPARE(book::count(f.db, "Transactions"), headers);
        QCOMPARE(book::count(f.db, "SubTransactions"), lines);
        QCOMPARE(book::count(f.db, "Transactions", "\"Desc\" = 'changed'"), std::int64_t{0});
        QCOMPARE(form->lines()->grid()->currentRow(), 1);
        QCOMPARE(form->adding(), !stored);
        // The print timer never starts, because the save before the print was refused.
        QVERIFY(!child<QTimer>(*form, "PrintTimer")->isActive());
        for (const char* name : {"SaveBttn", "PrintBill", "CancelBttn", "CA"})
            QVERIFY2(child<QPushButton>(*form, name)->isEnabled(), name);
        QCOMPARE(form->lines()->lines()[1].accCode, std::optional<std::int64_t>{book::kBank});
    }

    void refusesToSaveAVoucherDeletedInAnotherWindow()
    {
        Fixture f;
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3);
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // The header is deleted behind the open form, as another window would delete it.
        f.db.exec("DELETE FROM Transactions WHERE TranNo = ?", {tranNo});
        enterBalanced(*form);
        MessageRecorder boxes;
        // While the refusal is read, another program saves: the form holds no
        // transaction, so the save does not wait for it.
        const auto otherSave = testing_support::writeWhileShown(boxes, f.t.path().toStdString(),
                                                                "UPDATE BusinessInfo SET CoMemo = 'saved meanwhile'");
        // The other connection's update runs while the refusal box is shown; an empty result means
        // it was not held up.
        click(*form, "SaveBttn");
        QCOMPARE(boxes.last().title, QStringLiteral("Cannot Save"));
        QCOMPARE(*otherSave, std::string());
        // No transaction is left open after the refusal.
        QVERIFY(!f.db.inTransaction());
        QCOMPARE(f.vouchers(), std::int64_t{0});
        QCOMPARE(book::count(f.db, "SubTransactions"), std::int64_t{0});
        boxes.clear();
        // Delete now finds no record, since the voucher the form shows no longer exists.
        click(*form, "DelBttn");
        QCOMPARE(boxes.last().text, QStringLiteral("There is no record to be deleted."));
    }

    void keepsTheJobOfAVoucherWhoseJobWasCompleted()
    {
        Fixture f;
        const auto done = book::addJob(f.db, 12, "Fit-out");
        const auto open = book::addJob(f.db, 15, "Roof");
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3, 0, done);
        // The tests treat Status 1 as a completed job, which the job list leaves out.
        f.db.exec("UPDATE Jobs SET Status = 1 WHERE JobID = ?", {done});
        auto form = f.form();
        auto* jobs = child<QComboBox>(*form, "JobList");
        // Only the open job is listed.
        QCOMPARE(jobs->count(), 1);
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // The completed job is not in the list, so the box shows nothing. The save still keeps the
        // stored JobID, because the job was never changed.
        QCOMPARE(jobs->currentText(), QString());   // only open jobs are listed
        click(*form, "SaveBttn");
        QCOMPARE(f.column(tranNo, "JobID"), std::to_string(done));

        // Choosing an open job replaces it; clearing a typed job stores none.
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // Index 0 is the open job, 15 (Roof), the only listed entry.
        jobs->setCurrentIndex(0);
        click(*form, "SaveBttn");
        QCOMPARE(f.column(tranNo, "JobID"), std::to_string(open));
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        QCOMPARE(jobs->currentText(), QStringLiteral("15 (Roof)"));
        // Clearing the typed job stores 0.
        jobs->setEditText(QString());
        click(*form, "SaveBttn");
        QCOMPARE(f.column(tranNo, "JobID"), std::string("0"));
    }

    void aReSavedVoucherKeepsItsJobAmongJobsOfOneText()
    {
        Fixture f;
        book::addJob(f.db, 15, "Roof");
        // Two jobs with the same number and name, so the list shows the same text twice.
        const auto second = book::addJob(f.db, 15, "Roof");
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3, 0, second);
        auto form = f.form();
        auto* jobs = child<QComboBox>(*form, "JobList");
        QCOMPARE(jobs->count(), 2);
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // The entry is found by the job's ID, not by its text, so the second entry is selected.
        QCOMPARE(jobs->currentIndex(), 1);
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("edited"));
        click(*form, "SaveBttn");
        QCOMPARE(f.column(tranNo, "JobID"), std::to_string(second));
        // Choosing the other job of that text moves it there, and counts as a change.
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        jobs->setCurrentIndex(0);
        click(*form, "SaveBttn");
        // The item data holds the job ID of the chosen entry.
        QCOMPARE(f.column(tranNo, "JobID"), std::to_string(jobs->itemData(0).toLongLong()));
    }

    void completedJobsLeaveTheJobListAndComeBackWhenReopened()
    {
        Fixture f;
        const auto job = book::addJob(f.db, 12, "Fit-out");
        book::addJob(f.db, 15, "Roof");
        // Each call builds a new form, so the list is read again at load.
        const auto listed = [&] {
            auto form = f.form();
            auto* jobs = child<QComboBox>(*form, "JobList");
            QStringList texts;
            for (int i = 0; i < jobs->count(); ++i)
                texts << jobs->itemText(i);
            return texts;
        };
        QCOMPARE(listed(), (QStringList{"12 (Fit-out)", "15 (Roof)"}));
        // Marking the job completed drops it from the list, and setting Status back to 0 brings it
        // back.
        f.db.exec("UPDATE Jobs SET Status = 1 WHERE JobID = ?", {job});
        QCOMPARE(listed(), QStringList{"15 (Roof)"});
        f.db.exec("UPDATE Jobs SET Status = 0 WHERE JobID = ?", {job});
        QCOMPARE(listed(), (QStringList{"12 (Fit-out)", "15 (Roof)"}));
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<bool>("rightRefused");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("without the delete right") << true << false << "Not Allowed"
                                                  << "You do not have access to delete general journal vouchers.";
        // A form that is still adding has no record to delete.
        QTest::newRow("while adding") << false << true << "No Record Found" << "Select a record to be deleted.";
    }
    void deleteRefusals()
    {
        QFETCH(bool, rightRefused);
        QFETCH(bool, adding);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Fixture f(kClerk);
        f.t.refuse(kClerk, app::kindOfType(kJournal)->deleteRight(), rightRefused);
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3);
        auto form = f.form();
        if (!adding)
            form->EditingRecord(static_cast<std::int32_t>(tranNo));
        MessageRecorder boxes;
        click(*form, "DelBttn");
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.last().title, title);
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(f.vouchers(), std::int64_t{1});
    }

    void deletesTheVoucherWithItsLinesAfterAsking()
    {
        Fixture f(kClerk);
        const auto low = book::addVoucher(f.db, kJournal, 1, 2);
        const auto top = book::addVoucher(f.db, kJournal, 1, 7);
        book::addLine(f.db, top, book::kRent, 100, -1);
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(top));
        // The screen now shows 9, but the question names the stored number 7.
        child<QLineEdit>(*form, "DocNo")->setText(QStringLiteral("9"));   // the question names the stored number

        MessageRecorder boxes;
        boxes.answer(forms::Answer::No);
        click(*form, "DelBttn");
        QCOMPARE(boxes.last().title, QStringLiteral("Delete Confirmation"));
        QCOMPARE(boxes.last().text, QStringLiteral("Are you sure, you want to delete this Voucher No. 7? Deleting "
                                                   "this voucher will remove all the ledger entries in accounts "
                                                   "relating to this transaction."));
        QVERIFY(!boxes.last().informationIcon);
        // After No, both vouchers are still stored, and the form stays on voucher 7.
        QCOMPARE(f.vouchers(), std::int64_t{2});
        QVERIFY(!form->adding());

        boxes.answer(forms::Answer::Yes);
        click(*form, "DelBttn");
        // Yes deletes voucher 7 and its line but keeps voucher 2. The proposal becomes 2 + 1 = 3.
        QCOMPARE(f.vouchers(), std::int64_t{1});
        QCOMPARE(book::count(f.db, "SubTransactions"), std::int64_t{0});
        QVERIFY(f.db.scalar("SELECT 1 FROM Transactions WHERE TranNo = ?", {low}).toInt() == 1);
        QVERIFY(form->adding());
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("3"));
    }

    void browsesByNumberAndStopsAtBothEnds()
    {
        Fixture f;
        // Year 1 of the kind holds 9, 2 and 5, added out of order. Browsing follows DocNo, so the
        // walk is 9, 5, 2, and the other year and kind are skipped.
        book::addVoucher(f.db, kJournal, 1, 9);
        book::addVoucher(f.db, kJournal, 1, 2);
        book::addVoucher(f.db, kJournal, 1, 5);
        book::addVoucher(f.db, kJournal, 2, 4);   // another year
        book::addVoucher(f.db, 21, 1, 6);         // another kind
        auto form = f.form();
        struct Step { const char* button; const char* docNo; const char* message; };
        // Each step shows the button pressed and the number shown after it. A message is given
        // only for Next while adding.
        const Step steps[] = {
            {"NextBttn", "10", "You have aleady been on the last record."},   // adding: stays on the new voucher
            {"PrevBttn", "9", nullptr},   // from a new voucher: the highest
            {"NextBttn", "9", nullptr},   // the last stays on the last
            {"PrevBttn", "5", nullptr},
            {"PrevBttn", "2", nullptr},
            {"PrevBttn", "2", nullptr},   // the first stays on the first
            {"NextBttn", "5", nullptr},
        };
        for (const auto& s : steps) {
            // A new recorder for each step, so last() belongs to that step's click.
            MessageRecorder boxes;
            click(*form, s.button);
            QCOMPARE(text(*form, "DocNo"), QString::fromUtf8(s.docNo));
            if (s.message) {
                QCOMPARE(boxes.last().title, QStringLiteral("Last Record"));
                QCOMPARE(boxes.last().text, QString::fromUtf8(s.message));
                QVERIFY(form->adding());
            } else {
                QVERIFY2(boxes.boxes().empty(), s.button);
                QVERIFY(!form->adding());
            }
        }
    }

    void browsingNeedsVouchersAndTheBrowseRight()
    {
        Fixture f(kClerk);
        // The clerk loses the browse right of the journal kind.
        f.t.refuse(kClerk, app::kindOfType(kJournal)->browseRight());
        // A type-37 form with no vouchers says nothing for Prev, Next or Last, and it stays on its
        // new voucher.
        auto empty = f.form(37);
        MessageRecorder boxes;
        for (const char* b : {"PrevBttn", "NextBttn", "RetBttn"})
            click(*empty, b);
        QVERIFY(boxes.boxes().empty());
        QVERIFY(empty->adding());

        auto form = f.form();
        enterBalanced(*form);
        click(*form, "SaveBttn");
        // With a voucher saved, Prev is refused as Not Allowed, but Last still reopens the voucher
        // just saved.
        click(*form, "PrevBttn");
        QCOMPARE(boxes.last().title, QStringLiteral("Not Allowed"));
        QVERIFY(form->adding());
        boxes.clear();
        click(*form, "RetBttn");   // "Last" needs no right
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(form->shownTranNo(), lastTranNo(f));
    }

    void lastWithNothingSavedSaysRecordNotFound()
    {
        Fixture f;
        // A voucher is stored, but this form has saved none, so Last has nothing to return to.
        book::addVoucher(f.db, kJournal, 1, 1);
        auto form = f.form();
        MessageRecorder boxes;
        click(*form, "RetBttn");
        QCOMPARE(boxes.last().title, QStringLiteral("Record Not Found"));
        QCOMPARE(boxes.last().text, QStringLiteral("Last saved record not found. You may have deleted it or you may "
                                                   "not have saved any record yet."));
        QVERIFY(form->adding());
    }

    void honoursTheHandOverAtLoad_data()
    {
        QTest::addColumn<QString>("handed");   // which voucher LedgerRef names
        QTest::addColumn<bool>("lOpen");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a voucher of the kind") << "mine" << true << true;
        QTest::newRow("LOpen not set") << "mine" << false << false;
        QTest::newRow("another kind's voucher") << "other kind" << true << false;
        QTest::newRow("another year's voucher") << "other year" << true << false;
        QTest::newRow("nothing") << "none" << true << false;
    }
    void honoursTheHandOverAtLoad()
    {
        QFETCH(QString, handed);
        QFETCH(bool, lOpen);
        QFETCH(bool, opens);
        Fixture f;
        // "none" maps to 0, so LedgerRef names no voucher.
        const std::map<QString, std::int64_t> tranNos = {{"mine", book::addVoucher(f.db, kJournal, 1, 3)},
                                                         {"other kind", book::addVoucher(f.db, 21, 1, 3)},
                                                         {"other year", book::addVoucher(f.db, kJournal, 2, 3)},
                                                         {"none", 0}};
        // LedgerRef and LOpen are set before the form is built, because the load reads them.
        f.main->LedgerRef = static_cast<std::int32_t>(tranNos.at(handed));
        f.main->LOpen = lOpen;
        MessageRecorder boxes;
        auto form = f.form();
        // The load clears LOpen whether or not the voucher was opened.
        QVERIFY(!f.main->LOpen);   // read once, found or not
        QCOMPARE(form->adding(), !opens);
        // A box is shown only when a hand-over was asked for and could not be honoured.
        QCOMPARE(boxes.boxes().size(), std::size_t{lOpen && !opens ? 1u : 0u});
        if (opens) {
            QCOMPARE(form->shownTranNo(), tranNos.at("mine"));
            // After a hand-over, Last goes back to the voucher that was handed over, even after
            // Add.
            click(*form, "AddBttn");
            click(*form, "RetBttn");   // "Last" returns to the voucher handed over
            QCOMPARE(form->shownTranNo(), tranNos.at("mine"));
        } else {
            // Without a hand-over the form starts a new voucher: the highest number of kind 41 in
            // year 1 is 3, so 4 is proposed.
            QCOMPARE(text(*form, "DocNo"), QStringLiteral("4"));
        }
    }

    void anOpenFormKeepsWhatTheUserTypesWhenALedgerLineIsOpened()
    {
        app::clearWindows();
        app::registerWindows();
        Fixture f;
        const auto saved = book::addVoucher(f.db, kJournal, 1, 3);
        f.main->openWindow(QStringLiteral("GeneralJournal"), false);
        auto* form = qobject_cast<VoucherForm*>(f.main->host().find(QStringLiteral("GeneralJournal")));
        QVERIFY(form);
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("being typed"));
        enterBalanced(*form, 900);

        // The form is already open with typing in it, so the hand-over reuses the same window and
        // neither replaces nor reloads it.
        ledgers::OpenVoucherFromLine(*f.main, kJournal, static_cast<std::int32_t>(saved));
        QCOMPARE(f.main->host().find(QStringLiteral("GeneralJournal")), static_cast<QWidget*>(form));
        QVERIFY(form->adding());
        QCOMPARE(text(*form, "Desc"), QStringLiteral("being typed"));
        QCOMPARE(text(*form, "DTot"), QStringLiteral("9.00"));

        // No hand-over is left for another voucher form, neither while that
        // form stays open nor once it is closed: each opens on a new voucher
        // without a word.
        MessageRecorder boxes;
        // A form counts as opened new when it is adding, no box was shown and LOpen is clear.
        const auto opensNew = [&](const char* name) {
            f.main->openWindow(QString::fromLatin1(name), false);
            auto* next = qobject_cast<VoucherForm*>(f.main->host().find(QString::fromLatin1(name)));
            return next && next->adding() && boxes.boxes().empty() && !f.main->LOpen;
        };
        QVERIFY(opensNew("PurchaseVoucher"));
        ledgers::OpenVoucherFromLine(*f.main, kJournal, static_cast<std::int32_t>(saved));
        // The QPointer goes null once the form is destroyed. Closing its frame and sending the
        // pending DeferredDelete events makes that happen here.
        QPointer<VoucherForm> closing{form};
        form->parentWidget()->close();   // its frame, as the user closes it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closing);
        QVERIFY(opensNew("SaleVoucher"));

        f.main->host().closeAll();
        app::clearWindows();
    }

    void opensAVoucherAllOrNothing()
    {
        Fixture f;
        const auto mine = book::addVoucher(f.db, kJournal, 1, 3);
        const auto other = book::addVoucher(f.db, 21, 1, 8);
        auto form = f.form();
        f.main->LedgerRef = static_cast<std::int32_t>(mine);
        f.main->LOpen = true;
        // EditingRecord, as a search window calls it, also clears LOpen.
        form->EditingRecord(static_cast<std::int32_t>(mine));   // as a search window calls it
        QVERIFY(!f.main->LOpen);
        QCOMPARE(form->shownTranNo(), mine);
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("typed"));

        MessageRecorder boxes;
        // The other voucher is of kind 21, not this form's kind, so it is refused and the screen
        // keeps the open voucher and its typing.
        form->EditingRecord(static_cast<std::int32_t>(other));
        QCOMPARE(boxes.last().title, QStringLiteral("Record Not Found"));
        QCOMPARE(form->shownTranNo(), mine);
        QCOMPARE(text(*form, "Desc"), QStringLiteral("typed"));
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("3"));
    }

    void cancelReloadsTheFormsOwnVoucher()
    {
        Fixture f;
        const auto mine = book::addVoucher(f.db, kJournal, 1, 3);
        book::addLine(f.db, mine, book::kRent, 500, -1);
        const auto other = book::addVoucher(f.db, kJournal, 1, 4);
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(mine));
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("typed"));
        enterBalanced(*form);
        // Another window hands a different voucher over, or unloads and clears LedgerRef.
        for (const std::int32_t ref : {static_cast<std::int32_t>(other), 0}) {
            // Whatever LedgerRef holds, another voucher or 0, Cancel reloads the voucher this form
            // shows.
            f.main->LedgerRef = ref;
            click(*form, "CancelBttn");
            QCOMPARE(form->shownTranNo(), mine);
            QCOMPARE(text(*form, "Desc"), QStringLiteral("voucher 3"));
            // The stored voucher has a single 500-cent line, so the debits read 5.00 and the
            // second row is empty.
            QCOMPARE(text(*form, "DTot"), QStringLiteral("5.00"));
            QCOMPARE(form->lines()->lines()[1].accCode, std::nullopt);
        }
    }

    void newWhileAddingIsRefusedAndWhileEditingDropsTheChanges()
    {
        Fixture f;
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3);
        auto form = f.form();
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("typed"));
        MessageRecorder boxes;
        // Add is refused while adding, and the typing is kept.
        click(*form, "AddBttn");
        QCOMPARE(boxes.last().title, QStringLiteral("Cannot Add"));
        QCOMPARE(boxes.last().text, QStringLiteral("You have already been adding a new record. To clear the "
                                                   "changes, click on CANCEL button."));
        QCOMPARE(text(*form, "Desc"), QStringLiteral("typed"));
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("typed"));
        // While editing, Add drops the changes and starts a new voucher numbered 3 + 1 = 4.
        click(*form, "AddBttn");
        QVERIFY(form->adding());
        QCOMPARE(text(*form, "Desc"), QString());
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("4"));
    }

    void showsTheDifferenceAndTheWordsOfTheDebits()
    {
        Fixture f;
        auto form = f.form();
        enter(*form, {row(book::kRent, 15000, std::nullopt), row(book::kCash, std::nullopt, 10000)});
        QCOMPARE(text(*form, "DTot"), QStringLiteral("150.00"));
        QCOMPARE(text(*form, "CTot"), QStringLiteral("100.00"));
        // 15000 - 10000 = 5000 cents, shown as Rs. 50.00. The words use the debit total, 150.
        QCOMPARE(text(*form, "DiffLbl"), QStringLiteral("There is a difference of Rs. 50.00 in totals."));
        QCOMPARE(text(*form, "AmtWords"), QStringLiteral("Rupees one hundred fifty and 00/100 only."));
        // Deleting a grid row keeps the full set of rows and recomputes the totals.
        auto* grid = form->lines()->grid();
        // Deleting row 0 leaves only the credit line, so the debits go to 0.00, while the grid
        // still has kVoucherRows rows.
        grid->setCurrentCell(0, 0);
        grid->selectRow(0);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(form->lines()->lines().size(), vouchers::kVoucherRows);
        QCOMPARE(text(*form, "DTot"), QStringLiteral("0.00"));
        QCOMPARE(text(*form, "AmtWords"), QStringLiteral("Rupees zero and 00/100 only."));
    }

    void ctrlSSavesOnceFromAnyControlButNotWhileDisabled()
    {
        Fixture f;
        auto form = f.form();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        auto* desc = child<QLineEdit>(*form, "Desc");
        desc->setFocus();
        // Ctrl+S on an empty form saves a voucher, as a save with no lines is allowed.
        QTest::keyClick(desc, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.vouchers(), std::int64_t{1});

        // From a grid cell being typed into: the typed amount counts, and one voucher is saved.
        enter(*form, {row(book::kRent, std::nullopt, std::nullopt), row(book::kCash, std::nullopt, 700)});
        // The typed 7 becomes 7.00 and balances the 700-cent credit. The stored 700 shows that the
        // open editor's value was taken before the save.
        auto* grid = form->lines()->grid();
        grid->setFocus();
        grid->setCurrentCell(0, 3);
        QVERIFY(grid->editCurrentCell());
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.vouchers(), std::int64_t{2});
        QCOMPARE(f.column(lastTranNo(f), "TrAmount"), std::string("700"));

        // While the buttons are disabled (as during a write) Ctrl+S does nothing.
        child<QPushButton>(*form, "SaveBttn")->setEnabled(false);
        // With Save disabled, the shortcut saves nothing.
        desc->setFocus();
        QTest::keyClick(desc, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.vouchers(), std::int64_t{2});
    }

    void serialNumberBoxTakesTenDigitsOnly()
    {
        Fixture f;
        auto form = f.form();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* docNo = child<QLineEdit>(*form, "DocNo");
        docNo->setFocus();
        docNo->selectAll();
        // Only digits are kept, up to ten. The string holds the twelve digits 1 to 9, then 0, 1,
        // 2; the last two do not fit, which leaves "1234567890".
        QTest::keyClicks(docNo, QStringLiteral("12a-3.4 e56789012"));
        QCOMPARE(docNo->text(), QStringLiteral("1234567890"));
    }

    void printsANewVoucherAfterItsSaveWithTheKindsLayout_data()
    {
        QTest::addColumn<bool>("descriptions");
        QTest::newRow("Voucher1") << true;
        QTest::newRow("Voucher2") << false;
    }
    void printsANewVoucherAfterItsSaveWithTheKindsLayout()
    {
        QFETCH(bool, descriptions);
        Fixture f;
        // GJVType chooses between the layout with line descriptions and the one without.
        f.main->GJVType = descriptions;
        f.main->UName = QStringLiteral("Ali");
        auto form = f.form();
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("March rent"));
        // The credit is entered before the debit, yet the print lists the debit account's code
        // first.
        enter(*form, {row(book::kCash, std::nullopt, 2500, "paid"), row(book::kRent, 2500, std::nullopt, "rent")});
        click(*form, "PrintBill");
        QCOMPARE(f.vouchers(), std::int64_t{1});
        // Saved; the form waits for the timer with its buttons disabled.
        QVERIFY(child<QTimer>(*form, "PrintTimer")->isActive());
        // The save starts a one-second timer, and the buttons stay disabled until the print runs.
        QCOMPARE(child<QTimer>(*form, "PrintTimer")->interval(), 1000);
        QVERIFY(!child<QPushButton>(*form, "PrintBill")->isEnabled());
        QVERIFY(!child<QPushButton>(*form, "SaveBttn")->isEnabled());

        const QStringList printed = runPrintTimer(*form);
        // The print sets the main window's DocType to this form's kind.
        QCOMPARE(f.main->DocType, kJournal);
        QVERIFY(printed.contains("GENERAL JOURNAL VOUCHER"));
        QVERIFY(printed.contains("March rent"));
        QVERIFY(printed.contains("Rupees twenty-five and 00/100 only."));
        QVERIFY(printed.contains("Ali"));
        QCOMPARE(printed.contains("rent"), descriptions);
        QCOMPARE(printed.contains("paid"), descriptions);
        QVERIFY(printed.indexOf("60101001") < printed.indexOf("10101001"));   // the debit first

        // A new voucher with the next number, ready once the report is shown.
        QVERIFY(!child<QTimer>(*form, "PrintTimer")->isActive());
        // After the print the form is on a new voucher with the next number, and its print button
        // is enabled again.
        QVERIFY(form->adding());
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("2"));
        QVERIFY(child<QPushButton>(*form, "PrintBill")->isEnabled());
        printed::closeAll();
        // Closing the preview also closes the voucher recordset.
        QVERIFY(!f.main->VoucherRst.isOpen());
    }

    void aVoucherHandedOverDuringThePrintWaitStaysAfterThePrint()
    {
        Fixture f;
        const auto handed = book::addVoucher(f.db, kJournal, 1, 7);
        auto form = f.form();
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("the saved one"));
        enterBalanced(*form);
        click(*form, "PrintBill");
        QVERIFY(child<QTimer>(*form, "PrintTimer")->isActive());
        // A hand-over arrives during the print's wait. The print still uses the saved voucher, and
        // the form then shows the voucher handed over.
        form->EditingRecord(static_cast<std::int32_t>(handed));   // as a search window hands it over

        const QStringList printed = runPrintTimer(*form);
        QVERIFY(printed.contains("the saved one"));   // the timer prints the voucher it was started for
        QVERIFY(!printed.contains("voucher 7"));
        QVERIFY(!form->adding());
        QCOMPARE(form->shownTranNo(), handed);
        QCOMPARE(text(*form, "DocNo"), QStringLiteral("7"));
        QVERIFY(child<QPushButton>(*form, "SaveBttn")->isEnabled());
        QVERIFY(form->lines()->isEnabled());

        // The next print goes back to preparing a new voucher.
        printed::closeAll();
        // The next print ends on a new voucher again.
        click(*form, "PrintBill");
        runPrintTimer(*form);
        QVERIFY(form->adding());
    }

    void printsNothingWhenTheSaveIsRefused()
    {
        Fixture f;
        auto form = f.form();
        enter(*form, {row(book::kRent, 2500, std::nullopt), row(book::kCash, std::nullopt, 2400)});
        MessageRecorder boxes;
        click(*form, "PrintBill");
        // A refused save starts no timer and prints nothing, and the typed amounts stay on screen.
        QCOMPARE(boxes.last().text, QStringLiteral("Totals of debits and credits must be equal."));
        QCOMPARE(f.vouchers(), std::int64_t{0});
        QVERIFY(!child<QTimer>(*form, "PrintTimer")->isActive());
        QVERIFY(child<QPushButton>(*form, "PrintBill")->isEnabled());
        QCOMPARE(text(*form, "DTot"), QStringLiteral("25.00"));
    }

    void printsAnUntouchedSavedVoucherAsStored()
    {
        // A clerk without the post right prints a posted voucher whose job is completed, without
        // changing anything on it.
        Fixture f(kClerk, false);
        f.t.refuse(kClerk, app::kindOfType(kJournal)->postRight());
        const auto done = book::addJob(f.db, 12, "Fit-out");
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3, 1, done);
        book::addLine(f.db, tranNo, book::kRent, 700, -1);
        book::addLine(f.db, tranNo, book::kCash, -1, 700);
        f.db.exec("UPDATE Jobs SET Status = 1 WHERE JobID = ?", {done});
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        QVERIFY(!child<QPushButton>(*form, "PostBttn")->isEnabled());

        MessageRecorder boxes;
        click(*form, "PrintBill");
        // An untouched voucher is printed as stored, with no question and no write: Posted, JobID
        // and the edit stamps keep the values the book helpers gave them.
        QVERIFY(boxes.boxes().empty());   // no question about posting again
        const QStringList printed = runPrintTimer(*form);
        QVERIFY(printed.contains("POSTED"));
        QVERIFY(printed.contains("voucher 3"));
        QCOMPARE(f.column(tranNo, "Posted"), std::string("1"));
        QCOMPARE(f.column(tranNo, "JobID"), std::to_string(done));
        QCOMPARE(f.column(tranNo, "UserEdited"), std::string("1"));
        QCOMPARE(f.column(tranNo, "TimeEdited"), std::string("2026-12-01 10:00:00"));
        QVERIFY(form->adding());
    }

    void asksBeforePrintingAnEditedPostedVoucher_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes saves un-posted and prints") << int(forms::Answer::Yes);
        QTest::newRow("No reloads and prints nothing") << int(forms::Answer::No);
    }
    void asksBeforePrintingAnEditedPostedVoucher()
    {
        QFETCH(int, answer);
        // Yes saves the voucher un-posted and prints it; No reloads the stored voucher and prints
        // nothing.
        const bool yes = answer == int(forms::Answer::Yes);
        Fixture f(kClerk, false);
        f.t.refuse(kClerk, app::kindOfType(kJournal)->postRight());
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3, 1);
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        child<QLineEdit>(*form, "Desc")->setText(QStringLiteral("changed"));

        MessageRecorder boxes;
        boxes.answer(forms::Answer(answer));
        click(*form, "PrintBill");
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.last().title, QStringLiteral("Save Confirmation"));
        const QStringList printed = runPrintTimer(*form);
        if (yes) {
            QCOMPARE(f.column(tranNo, "Desc"), std::string("changed"));
            QCOMPARE(f.column(tranNo, "Posted"), std::string("0"));
            QVERIFY(printed.contains("changed"));
            QVERIFY(!printed.contains("POSTED"));
            QVERIFY(form->adding());
        } else {
            QVERIFY(printed.isEmpty());
            QCOMPARE(f.column(tranNo, "Desc"), std::string("voucher 3"));
            QVERIFY(!form->adding());
            QCOMPARE(text(*form, "Desc"), QStringLiteral("voucher 3"));
            QVERIFY(child<QCheckBox>(*form, "PostOpt")->isChecked());
            QVERIFY(child<QPushButton>(*form, "PrintBill")->isEnabled());
        }
    }

    void printsTwiceInARowWithEitherLayout()
    {
        Fixture f;
        const auto first = book::addVoucher(f.db, kJournal, 1, 3);
        const auto second = book::addVoucher(f.db, kJournal, 1, 4);
        auto form = f.form();
        // Alternates the two layouts and prints each voucher in turn, checking that the recordset
        // is closed between prints.
        for (const bool descriptions : {true, false, true}) {
            f.main->GJVType = descriptions;
            for (const auto tranNo : {first, second}) {
                form->EditingRecord(static_cast<std::int32_t>(tranNo));
                click(*form, "PrintBill");
                const QStringList printed = runPrintTimer(*form);
                QVERIFY(printed.contains(QStringLiteral("voucher %1").arg(tranNo == first ? 3 : 4)));
                printed::closeAll();
                QVERIFY(!f.main->VoucherRst.isOpen());
            }
        }
    }

    void tellsWhenThePrintDataCannotBeOpenedAndStaysUsable()
    {
        Fixture f;
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3);
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // Renaming the lines table makes the print's data fail to open.
        f.db.execScript("ALTER TABLE SubTransactions RENAME TO SubTransactionsGone;");
        MessageRecorder boxes;
        click(*form, "PrintBill");
        QVERIFY(runPrintTimer(*form).isEmpty());
        QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
        QVERIFY(!child<QTimer>(*form, "PrintTimer")->isActive());
        QVERIFY(!f.main->VoucherRst.isOpen());
        // After the error, the form is on a new voucher with its buttons enabled again.
        QVERIFY(form->adding());
        QVERIFY(child<QPushButton>(*form, "PrintBill")->isEnabled());
        QVERIFY(child<QPushButton>(*form, "SaveBttn")->isEnabled());
    }

    void printingAVoucherDeletedMeanwhileSaysSo()
    {
        Fixture f;
        const auto tranNo = book::addVoucher(f.db, kJournal, 1, 3);
        auto form = f.form();
        form->EditingRecord(static_cast<std::int32_t>(tranNo));
        // The voucher is deleted after the form opened it, so the print finds nothing and opens no
        // preview.
        f.db.exec("DELETE FROM Transactions WHERE TranNo = ?", {tranNo});   // by another user
        MessageRecorder boxes;
        click(*form, "PrintBill");
        QVERIFY(runPrintTimer(*form).isEmpty());
        QVERIFY(!printed::openPreview());
        QCOMPARE(boxes.last().title, QStringLiteral("Nothing to Print"));
        QVERIFY(!f.main->VoucherRst.isOpen());
        QVERIFY(form->adding());
        QVERIFY(child<QPushButton>(*form, "PrintBill")->isEnabled());
    }

    void unloadingClearsLedgerRef()
    {
        Fixture f;
        auto form = f.form();
        f.main->LedgerRef = 12;
        // Closing the form sets the main window's LedgerRef back to 0.
        form->close();
        QCOMPARE(f.main->LedgerRef, 0);
    }
};

// Runs this class through the window-test main().
WINDOW_TEST_MAIN(VoucherFormTest)
#include "voucher_form_test.moc"
