// The voucher search windows on a delivered database: opening from the voucher
// form's "Find" with the kind's year listed, the criteria and their checks,
// sorting from the headers, opening the chosen voucher in the form, and the
// list read again whole once the book has changed.
#include "vouchers/voucher_search.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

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
#include "vouchers/voucher_form.h"

using testing_support::child;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;
using vouchers::VoucherForm;
using vouchers::VoucherSearch;

namespace {

// kJournal is the type whose texts read "General Journal"; kClerk is the user id the fixture adds
// when it is given one other than 1.
constexpr int kJournal = 41;
constexpr int kClerk = 3;
// kToday is set as the program's date in initTestCase; the date boxes open on it, and the fixture
// dates vouchers 1 and 3 on it.
const QDate kToday{2026, 12, 10};

using Numbers = QList<qlonglong>;

// A signed-in main window with the journal vouchers 1 to 6 of year 1 (TranNo
// in the order added, so not in number order) and vouchers of another kind
// and year that must never be listed.
struct Fixture {
    // unexpected is declared first, so it records every message box for the fixture's whole life;
    // the change test checks that it stays empty.
    MessageRecorder unexpected;
    TestDatabase t;
    // db refers into t, so t must be declared before it; main, declared last, is destroyed before
    // the database.
    platform::Database& db = t.db();
    std::unique_ptr<app::Parent> main;

    explicit Fixture(int user = 1)
    {
        book::addChartAndYear(db);
        if (user != 1)
            t.addUser(user, "clerk", "");
        // Fields: number, date, description, amount in cents, posted, cancelled, then type and
        // year where given. Voucher 6 has no description, 7 is of another type and 8 is in year 2;
        // the tests expect 7 and 8 never to be listed among the journal vouchers.
        const book::VoucherRow rows[] = {
            {3, "2026-12-10", "Office rent 50% advance", 15000, 1, 0},
            {1, "2026-12-10", "Office rent December", 15000, 0, 1},
            {2, "2026-07-01", "it's the bill_no 7", 9950, 0, 0},
            {5, "2026-12-09", "Paid 50 in advance", 15000, 1, 1},
            {4, "2026-12-11", "Billxno 7", 100, 0, 0},
            {6, "2027-06-30", nullptr, 0, 0, 0, kJournal, 1, 0, 0},
            {7, "2026-12-10", "Office rent December", 15000, 0, 0, 21},
            {8, "2027-07-10", "Office rent December", 15000, 0, 0, kJournal, 2},
        };
        for (const auto& v : rows)
            book::addVoucherRow(db, v);
        // Year 1 runs from 2026-07-01 to 2027-06-30, so voucher 6, dated on its last day, is still
        // inside it.
        main = testing_support::signedInWindow(
            t.path(), {.user = user, .fyId = 1, .fyStart = QDate{2026, 7, 1}, .fyEnd = QDate{2027, 6, 30}});
        main->AccTimer_Timer();
    }
    ~Fixture() { main->host().closeAll(); }

    // Looks up a voucher's TranNo from its number within year 1; the tests compare this with the
    // number shown in the TranNo box.
    std::int64_t tranNoOf(std::int64_t docNo, int tranType = kJournal)
    {
        return db.scalar("SELECT TranNo FROM Transactions WHERE TranType = ? AND FYID = 1 AND DocNo = ?",
                         {tranType, docNo})
            .toInt();
    }

    // The kind's voucher form, opened from the menu's way, and its search window from "Find".
    VoucherForm* form(int tranType = kJournal)
    {
        // Opens the kind's form by its form name; the cast gives null if the window opened is not
        // a VoucherForm.
        auto* w = main->openWindow(QString::fromLatin1(app::kindOfType(tranType)->form), false);
        return qobject_cast<VoucherForm*>(w);
    }
    // Returns null when the form has no enabled EditBttn, which the callers check with QVERIFY;
    // otherwise it clicks it and takes the first VoucherSearch under the main window.
    VoucherSearch* search(VoucherForm* form)
    {
        QPushButton* find = form->findChild<QPushButton*>(QStringLiteral("EditBttn"));
        if (!find || !find->isEnabled())
            return nullptr;
        find->click();
        return main->findChild<VoucherSearch*>();
    }

    // Maps the listed TranNos back to numbers; -1 marks a TranNo no longer in the table, so a
    // deleted voucher still in the list fails the comparison instead of being skipped.
    Numbers listed(const VoucherSearch& s)
    {
        Numbers n;
        platform::Statement docNo(db, "SELECT DocNo FROM Transactions WHERE TranNo = ?");
        for (const std::int64_t tranNo : s.listedTranNos()) {
            docNo.reset();
            docNo.bind(1, tranNo);
            n << (docNo.step() ? docNo.columnInt64(0) : -1);
        }
        return n;
    }
};

QString text(const QWidget& w, const char* name)
{
    return child<QLineEdit>(w, name)->text();
}

// The boxes are SelectOpt0 to SelectOpt5: number, period, description, posted, cancelled, amount,
// as the tests tick them.
void tick(VoucherSearch& s, int index, bool on = true)
{
    child<QCheckBox>(s, ("SelectOpt" + std::to_string(index)).c_str())->setChecked(on);
}

forms::DataGrid* grid(VoucherSearch& s)
{
    return child<forms::DataGrid>(s, "TranGrid");
}

} // namespace

class VoucherSearchTest : public QObject {
    Q_OBJECT

private slots:
    // A modal window that does not block lets each test carry on after opening the search; the
    // windows are cleared and registered again so openWindow finds the forms.
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        shell::setToday(kToday);
        forms::WindowHost::setModalNonBlocking(true);
        app::clearWindows();
        app::registerWindows();
    }

    void opensFromFindWithTheKindsVouchersOfTheYear_data()
    {
        QTest::addColumn<int>("tranType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("window");
        const struct { int type; const char* caption; const char* heading; const char* window; } kinds[] = {
            {41, "Find Genral Journal", "General Journal Vouchers", "FindGJV"},
            {21, "Find Purchase Voucher", "Purchase Vouchers", "FindPV"},
            {25, "Find Purchase Return Voucher", "Purchase Return Vouchers", "FindPRV"},
            {31, "Find Sale Voucher", "Sale Vouchers", "FindSV"},
            {35, "Find Sale Return Voucher", "Sale Return Vouchers", "FindSRV"},
            {28, "Find Bank Payment Voucher", "Bank Payment Vouchers", "FindBPV"},
            {38, "Find Bank Receipt Voucher", "Bank Receipt Vouchers", "FindBRV"},
            {27, "Find Cash Payment Voucher", "Cash Payment Vouchers", "FindCPV"},
            {37, "Find Cash Receipt Voucher", "Cash Receipt Vouchers", "FindCRV"},
        };
        for (const auto& k : kinds)
            QTest::newRow(k.window) << k.type << QString::fromUtf8(k.caption) << QString::fromUtf8(k.heading)
                                    << QString::fromUtf8(k.window);
    }
    void opensFromFindWithTheKindsVouchersOfTheYear()
    {
        QFETCH(int, tranType);
        QFETCH(QString, caption);
        QFETCH(QString, heading);
        QFETCH(QString, window);
        Fixture f;
        // Two of this kind in year 1, whatever their flags; one in year 2; one of another kind.
        const int other = tranType == 21 ? 25 : 21;
        for (const book::VoucherRow& v : std::initializer_list<book::VoucherRow>{
                 {12, "2026-08-01", "late", 0, 1, 1, tranType}, {11, "2026-08-02", "early", 0, 0, 0, tranType},
                 {13, "2027-08-01", "next year", 0, 0, 0, tranType, 2}, {14, "2026-08-01", "other", 0, 0, 0, other}})
            book::addVoucherRow(f.db, v);
        VoucherSearch* s = f.search(f.form(tranType));
        QVERIFY(s);
        QCOMPARE(s->objectName(), window);
        QCOMPARE(s->windowTitle(), caption);
        QCOMPARE(child<QLabel>(*s, "Label2")->text(), heading);
        QVERIFY(s->isModal());
        // Listed in number order, so 11 comes before 12 although 12 was added first and is dated
        // earlier. Voucher 13 (year 2) and voucher 14 (another kind) never appear; for 21 the
        // fixture's purchase voucher 7 joins them.
        const Numbers expected = tranType == kJournal ? Numbers{1, 2, 3, 4, 5, 6, 11, 12}
                                 : tranType == 21     ? Numbers{7, 11, 12}   // the fixture's purchase
                                                      : Numbers{11, 12};
        QCOMPARE(f.listed(*s), expected);
        s->close();
    }

    void startsWithNoCriterionAndTheDefaultsEveryTime()
    {
        Fixture f;
        VoucherForm* form = f.form();
        // Two openings from the same form: the second must show none of the ticks or values set
        // during the first.
        for (int opening = 0; opening < 2; ++opening) {
            VoucherSearch* s = f.search(form);
            QVERIFY(s);
            QCOMPARE(f.listed(*s), (Numbers{1, 2, 3, 4, 5, 6}));
            for (int i = 0; i < 6; ++i)
                QVERIFY(!child<QCheckBox>(*s, ("SelectOpt" + std::to_string(i)).c_str())->isChecked());
            for (const char* input : {"VoucherNo", "Dt0", "Dt1", "Desc", "PostList", "CancelList", "AmtBox"})
                QVERIFY2(!child(*s, input)->isEnabled(), input);
            QCOMPARE(child<QDateEdit>(*s, "Dt0")->date(), kToday);
            QCOMPARE(child<QDateEdit>(*s, "Dt1")->date(), kToday);
            QCOMPARE(child<QComboBox>(*s, "PostList")->currentText(), QStringLiteral("Un-Posted"));
            QCOMPARE(child<QComboBox>(*s, "CancelList")->currentText(), QStringLiteral("Cancelled"));
            QCOMPARE(child<QPushButton>(*s, "FindBttn")->text(), QStringLiteral("FInd"));
            // The first row is current: its users and times are shown.
            QCOMPARE(text(*s, "TranNo"), QString::number(f.tranNoOf(1)));
            QCOMPARE(text(*s, "ChqBank"), QStringLiteral("Administrator"));
            QCOMPARE(text(*s, "Text2"), QStringLiteral("01-12-2026 10:00:00"));
            QCOMPARE(text(*s, "Text1"), QStringLiteral("Administrator"));
            QCOMPARE(text(*s, "Text3"), QStringLiteral("02-12-2026 11:30:00"));

            // Narrow the list for the next opening to forget.
            tick(*s, 0);
            QVERIFY(child(*s, "VoucherNo")->isEnabled());
            child<QLineEdit>(*s, "VoucherNo")->setText(QStringLiteral("2"));
            tick(*s, 1);
            QVERIFY(child(*s, "Dt0")->isEnabled() && child(*s, "Dt1")->isEnabled());
            child<QComboBox>(*s, "PostList")->setCurrentIndex(0);
            // Number 2 is dated 2026-07-01, not today, so the list empties. PostList was changed,
            // but its box is not ticked, so it takes no part.
            s->FindBttn_Click();
            QCOMPARE(f.listed(*s), Numbers{});   // 2 is not dated today
            tick(*s, 0, false);
            QVERIFY(!child(*s, "VoucherNo")->isEnabled());
            QCOMPARE(f.listed(*s), Numbers{});   // not requeried until "FInd"
            s->close();
            // Lets pending events run after the close, before the next opening looks for a search
            // window.
            QTest::qWait(0);
        }
    }

    void showsTheGridColumnsAsFormatted()
    {
        Fixture f;
        VoucherSearch* s = f.search(f.form());
        QVERIFY(s);
        // The header captions are padded with leading blanks exactly as here.
        const QStringList captions{"   Voucher No.", "      Date", "Description", "        Amount",
                                   "         Posted", "         Status"};
        auto* model = grid(*s)->model();
        QCOMPARE(model->columnCount(), 6);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
        // Row 0 is voucher 1: 15000 cents shows as 150.00, an unposted voucher shows an empty
        // Posted cell, and a cancelled one shows "Cancelled". Row 2 is voucher 3 (posted, valid);
        // row 1 is voucher 2 (9950 cents, 99.50).
        QCOMPARE(grid(*s)->text(0, 0), QStringLiteral("1"));
        QCOMPARE(grid(*s)->text(0, 1), QStringLiteral("10-12-2026"));
        QCOMPARE(grid(*s)->text(0, 2), QStringLiteral("Office rent December"));
        QCOMPARE(grid(*s)->text(0, 3), QStringLiteral("150.00"));
        QCOMPARE(grid(*s)->text(0, 4), QString());
        QCOMPARE(grid(*s)->text(0, 5), QStringLiteral("Cancelled"));
        QCOMPARE(grid(*s)->text(2, 4), QStringLiteral("Posted"));
        QCOMPARE(grid(*s)->text(2, 5), QString());
        QCOMPARE(grid(*s)->text(1, 3), QStringLiteral("99.50"));
        // The amount stands right, as in every grid; the number, date and texts left.
        for (int c = 0; c < 6; ++c) {
            const auto align = Qt::Alignment(model->index(0, c).data(Qt::TextAlignmentRole).toInt());
            QCOMPARE(align & Qt::AlignHorizontal_Mask, Qt::Alignment(c == 3 ? Qt::AlignRight : Qt::AlignLeft));
        }
        // A voucher without users or description is listed with empty boxes.
        grid(*s)->setCurrentCell(5, 0);
        QCOMPARE(grid(*s)->text(5, 2), QString());
        QCOMPARE(text(*s, "ChqBank"), QString());
        QCOMPARE(text(*s, "Text1"), QString());
        QCOMPARE(text(*s, "TranNo"), QString::number(f.tranNoOf(6)));
    }

    void findsByTheTickedCriteriaTogether_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("docNo");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("postIndex");
        QTest::addColumn<int>("cancelIndex");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<Numbers>("expected");
        const QDate t = kToday;
        // Indexes: PostList 0 "Posted", 1 "Un-Posted" (default); CancelList 0 "Valid", 1 "Cancelled" (default).
        QTest::newRow("none ticked") << QList<int>{} << "" << t << t << "" << 1 << 1 << "" << Numbers{1, 2, 3, 4, 5, 6};
        QTest::newRow("number") << QList<int>{0} << "4" << t << t << "" << 1 << 1 << "" << Numbers{4};
        // Leading zeros are dropped: "005" finds voucher 5.
        QTest::newRow("number 007") << QList<int>{0} << "005" << t << t << "" << 1 << 1 << "" << Numbers{5};
        QTest::newRow("one day, today") << QList<int>{1} << "" << t << t << "" << 1 << 1 << "" << Numbers{1, 3};
        // Both ends count: 12-09 to 12-11 takes 5 (12-09), 1 and 3 (12-10) and 4 (12-11).
        QTest::newRow("both days included") << QList<int>{1} << "" << t.addDays(-1) << t.addDays(1) << "" << 1 << 1
                                            << "" << Numbers{1, 3, 4, 5};
        // Matching ignores case: "RENT" finds 1 and 3, while 7 and 8 carry the same text but are
        // of another type or year.
        QTest::newRow("description") << QList<int>{2} << "" << t << t << "RENT" << 1 << 1 << "" << Numbers{1, 3};
        // A literal percent: only voucher 3 reads "50%"; voucher 5's "Paid 50 in advance" would
        // also match if % stayed a wildcard.
        QTest::newRow("literal percent") << QList<int>{2} << "" << t << t << "50%" << 1 << 1 << "" << Numbers{3};
        // A literal underscore: "bill_no" in voucher 2 matches, "Billxno" in voucher 4 does not.
        QTest::newRow("literal underscore") << QList<int>{2} << "" << t << t << "_no" << 1 << 1 << "" << Numbers{2};
        QTest::newRow("a quote") << QList<int>{2} << "" << t << t << "it's" << 1 << 1 << "" << Numbers{2};
        // Ticked with the default Un-Posted, the posted box keeps the unposted vouchers 1, 2, 4
        // and 6.
        QTest::newRow("posted status as it opens: un-posted") << QList<int>{3} << "" << t << t << "" << 1 << 1 << ""
                                                              << Numbers{1, 2, 4, 6};
        QTest::newRow("posted") << QList<int>{3} << "" << t << t << "" << 0 << 1 << "" << Numbers{3, 5};
        QTest::newRow("cancel status as it opens: cancelled") << QList<int>{4} << "" << t << t << "" << 1 << 1 << ""
                                                              << Numbers{1, 5};
        // Valid means not cancelled: 2, 3, 4 and 6.
        QTest::newRow("valid") << QList<int>{4} << "" << t << t << "" << 1 << 0 << "" << Numbers{2, 3, 4, 6};
        // "150" matches the amounts of 15000 cents: 1, 3 and 5.
        QTest::newRow("amount 150") << QList<int>{5} << "" << t << t << "" << 1 << 1 << "150" << Numbers{1, 3, 5};
        QTest::newRow("amount 99.5") << QList<int>{5} << "" << t << t << "" << 1 << 1 << "99.5" << Numbers{2};
        // Voucher 3 alone meets all six: number 3, dated today, "rent", posted, valid and 150.00.
        QTest::newRow("all six") << QList<int>{0, 1, 2, 3, 4, 5} << "3" << t << t << "rent" << 0 << 0 << "150.00"
                                 << Numbers{3};
        // From 12-09 to today, 5 is cancelled and 1 is unposted, so only 3 is left.
        QTest::newRow("period, posted and valid") << QList<int>{1, 3, 4} << "" << t.addDays(-1) << t << "" << 0 << 0
                                                  << "" << Numbers{3};
        QTest::newRow("matching nothing") << QList<int>{2, 5} << "" << t << t << "rent" << 1 << 1 << "1"
                                          << Numbers{};
        // A period that ends before it starts matches nothing, like any other criterion.
        QTest::newRow("a period ending before it starts") << QList<int>{1} << "" << t << t.addDays(-1) << "" << 1 << 1
                                                          << "" << Numbers{};
        // The check accepts a reversed period, so the search runs and lists nothing, with no
        // refusal.
        QTest::newRow("a reversed period with a description")
            << QList<int>{1, 2} << "" << t.addDays(1) << t.addDays(-1) << "rent" << 1 << 1 << "" << Numbers{};
    }
    void findsByTheTickedCriteriaTogether()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, docNo);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, desc);
        QFETCH(int, postIndex);
        QFETCH(int, cancelIndex);
        QFETCH(QString, amount);
        QFETCH(Numbers, expected);
        Fixture f;
        MessageRecorder boxes;
        // Built directly for the journal kind, without the voucher form or its Find button.
        VoucherSearch s(*f.main, *app::kindOfType(kJournal));
        for (int i : ticked)
            tick(s, i);
        child<QLineEdit>(s, "VoucherNo")->setText(docNo);
        child<QDateEdit>(s, "Dt0")->setDate(from);
        child<QDateEdit>(s, "Dt1")->setDate(to);
        child<QLineEdit>(s, "Desc")->setText(desc);
        child<QComboBox>(s, "PostList")->setCurrentIndex(postIndex);
        child<QComboBox>(s, "CancelList")->setCurrentIndex(cancelIndex);
        child<QLineEdit>(s, "AmtBox")->setText(amount);
        child<QPushButton>(s, "FindBttn")->click();
        QCOMPARE(boxes.boxes().size(), std::size_t{0});   // an empty result is told by the empty list only
        QCOMPARE(f.listed(s), expected);
        // The TranNo box follows the current row, which is the first listed; it is empty when
        // nothing is listed.
        QCOMPARE(text(s, "TranNo"), expected.isEmpty() ? QString() : QString::number(f.tranNoOf(expected.front())));
    }

    void refusesInTheOrderOfTheChecksAndFocusesTheBox_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("docNo");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString number = QStringLiteral("Give correct voucher no. to find.");
        const QString part = QStringLiteral("Give a part of description to find.");
        const QString numeric = QStringLiteral("Give amount in numeric to find.");
        QTest::newRow("empty number") << QList<int>{0} << "" << "" << "" << number << "VoucherNo";
        // The number is checked first, even though the description is empty and the amount is bad
        // too.
        QTest::newRow("number 1e3, with every other check failing too")
            << QList<int>{0, 2, 5} << "1e3" << "" << "x" << number << "VoucherNo";
        QTest::newRow("empty description before a bad amount") << QList<int>{2, 5} << "" << "" << "x" << part << "Desc";
        QTest::newRow("amount 1,000") << QList<int>{5} << "" << "" << "1,000" << numeric << "AmtBox";
        QTest::newRow("amount 150.005") << QList<int>{5} << "" << "" << "150.005" << numeric << "AmtBox";
        // A valid number does not save an empty amount.
        QTest::newRow("empty amount") << QList<int>{0, 5} << "2" << "" << "" << numeric << "AmtBox";
    }
    void refusesInTheOrderOfTheChecksAndFocusesTheBox()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, docNo);
        QFETCH(QString, desc);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        VoucherSearch s(*f.main, *app::kindOfType(kJournal));
        s.show();
        // The window must be active, so that focusWidget below reflects where the refusal put the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        tick(s, 1);   // narrows to today's vouchers, if it were applied
        s.FindBttn_Click();
        // The list narrowed to today's vouchers is the baseline that shows a refused "FInd" leaves
        // the list alone.
        QCOMPARE(f.listed(s), (Numbers{1, 3}));
        for (int i : ticked)
            tick(s, i);
        child<QLineEdit>(s, "VoucherNo")->setText(docNo);
        child<QLineEdit>(s, "Desc")->setText(desc);
        child<QLineEdit>(s, "AmtBox")->setText(amount);
        // Focus starts on the button, so the check below proves that the refusal moved it to the
        // box.
        child<QPushButton>(s, "FindBttn")->setFocus();

        MessageRecorder boxes;
        s.FindBttn_Click();
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.last().title, QStringLiteral("Cannot Find"));
        QCOMPARE(boxes.last().text, message);
        // The refusal box must carry the information icon.
        QVERIFY(boxes.last().informationIcon);
        QCOMPARE(QApplication::focusWidget(), child(s, focus.toUtf8().constData()));
        QCOMPARE(f.listed(s), (Numbers{1, 3}));   // the list stays as it was
    }

    void sortsByNumberOrDateFromTheHeadersOnly()
    {
        Fixture f;
        VoucherSearch s(*f.main, *app::kindOfType(kJournal));
        QHeaderView* header = grid(s)->horizontalHeader();
        const Numbers byNumber{1, 2, 3, 4, 5, 6};
        const Numbers byDate{2, 5, 1, 3, 4, 6};   // 1 and 3 share a day: by number
        // The signal goes the way a real header click does; later calls use the handler directly.
        emit header->sectionClicked(1);
        QCOMPARE(f.listed(s), byDate);
        QCOMPARE(text(s, "TranNo"), QString::number(f.tranNoOf(2)));   // the first row is current
        // After sorting by date, the first row is voucher 2, dated 2026-07-01.
        QCOMPARE(grid(s)->text(0, 1), QStringLiteral("01-07-2026"));
        // Columns 2 to 5 give no order, so the date order stays.
        for (int column : {2, 3, 4, 5}) {
            s.TranGrid_HeadClick(column);
            QCOMPARE(f.listed(s), byDate);
        }
        s.TranGrid_HeadClick(0);
        QCOMPARE(f.listed(s), byNumber);
        s.TranGrid_HeadClick(1);
        // The list was sorted by date just before, yet "FInd" lists it by number again.
        s.FindBttn_Click();   // "FInd" lists by number again
        QCOMPARE(f.listed(s), byNumber);
    }

    void opensTheChosenVoucherInTheFormAndCloses_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    void opensTheChosenVoucherInTheFormAndCloses()
    {
        QFETCH(bool, byEnter);
        Fixture f;
        VoucherForm* form = f.form();
        // The form opens adding a new voucher; opening a listed voucher must end that.
        QVERIFY(form->adding());
        VoucherSearch* s = f.search(form);
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
        // QPointer turns null once the window is deleted, so the last checks can tell hidden from
        // released.
        QPointer<VoucherSearch> alive(s);
        auto* g = grid(*s);
        if (byEnter) {
            g->setCurrentCell(2, 0);
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Return);
        } else {
            // Row 2 is voucher 3; a click makes the row current before the double-click.
            const QRect cell = g->visualRect(g->model()->index(2, 2));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        }
        QVERIFY(!form->adding());
        QCOMPARE(form->shownTranNo(), f.tranNoOf(3));
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("DocNo"))->text(), QStringLiteral("3"));
        // Opening voucher 3 also sets the main window's LedgerRef to its TranNo and leaves LOpen
        // false.
        QCOMPARE(f.main->LedgerRef, static_cast<std::int32_t>(f.tranNoOf(3)));
        QVERIFY(!f.main->LOpen);
        QVERIFY(!alive || !alive->isVisible());
        QTRY_VERIFY(!alive);   // closed and released
    }

    // With nothing listed, neither a double-click nor Enter (character 13) opens anything: no box,
    // the window stays, the form keeps adding.
    void anEmptyListOpensNothing()
    {
        Fixture f;
        VoucherForm* form = f.form();
        VoucherSearch* s = f.search(form);
        QVERIFY(s);
        tick(*s, 0);
        child<QLineEdit>(*s, "VoucherNo")->setText(QStringLiteral("99"));
        s->FindBttn_Click();
        QCOMPARE(f.listed(*s), Numbers{});
        MessageRecorder boxes;
        s->TranGrid_DblClick();
        QChar enter(13);
        s->TranGrid_KeyPress(enter);
        QVERIFY(s->isVisible());
        QVERIFY(form->adding());
        QCOMPARE(boxes.boxes().size(), std::size_t{0});
        QVERIFY(!f.main->LOpen);
    }

    // The clerk still sees the whole list, but opening a voucher is refused with "Not Allowed",
    // and the search and form stay as they were.
    void anOperatorWithoutTheBrowseRightSeesTheListButOpensNothing()
    {
        Fixture f(kClerk);
        f.t.refuse(kClerk, app::kindOfType(kJournal)->browseRight());
        VoucherForm* form = f.form();
        VoucherSearch* s = f.search(form);
        QVERIFY(s);
        QCOMPARE(f.listed(*s), (Numbers{1, 2, 3, 4, 5, 6}));
        MessageRecorder boxes;
        s->TranGrid_DblClick();
        QCOMPARE(boxes.boxes().size(), std::size_t{1});
        QCOMPARE(boxes.last().title, QStringLiteral("Not Allowed"));
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("You do not have access to ")));
        QVERIFY(s->isVisible());
        QVERIFY(form->adding());
        QVERIFY(!f.main->LOpen);

        f.t.refuse(kClerk, app::kindOfType(kJournal)->browseRight(), false);   // read afresh at every check
        s->TranGrid_DblClick();
        // Once allowed again, the same double-click opens the current row, voucher 1.
        QCOMPARE(form->shownTranNo(), f.tranNoOf(1));
    }

    // With 256 vouchers listed (pages of 100), a voucher edited, deleted or
    // added by this program or another one on the same book, then a row not
    // yet read drawn, the list scrolled, or the list left alone: no row shows
    // the book after the change beside the rows read before it; the list is
    // read again whole (at once, or within a second), keeps the current
    // voucher and says so; "FInd" clears the note. A read changes nothing.
    void aChangeOfTheBookIsReadAgainWholeNeverMixed_data()
    {
        // Three changes, each by this program or another, each followed by one of three actions:
        // 18 rows.
        QTest::addColumn<bool>("thisProgram");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("then");
        // The edit touches 150 (page 0, already read) and 300 (page 2, not yet read); the delete
        // removes 2 and 300; the insert adds 99 dated 2026-11-02, which sorts between 6 and 101.
        const QString edited = "UPDATE Transactions SET \"Desc\" = 'Edited ' || DocNo"
                               " WHERE TranType = 41 AND FYID = 1 AND DocNo IN (150, 300)";
        const QString deleted = "DELETE FROM Transactions WHERE TranType = 41 AND FYID = 1 AND DocNo IN (2, 300)";
        const QString added = "INSERT INTO Transactions (DocNo, TranDate, \"Desc\", TranType, TrAmount, FYID, Cancel,"
                              " Posted) VALUES (99, '2026-11-02', 'Added', 41, 500, 1, 0, 0)";
        for (const char* then : {"a row not yet read drawn", "scrolled", "left alone"})
            for (const bool thisProgram : {true, false}) {
                const char* where = thisProgram ? "this program" : "another program";
                QTest::addRow("edited by %s, %s", where, then) << thisProgram << edited << then;
                QTest::addRow("deleted by %s, %s", where, then) << thisProgram << deleted << then;
                QTest::addRow("added by %s, %s", where, then) << thisProgram << added << then;
            }
    }
    void aChangeOfTheBookIsReadAgainWholeNeverMixed()
    {
        QFETCH(bool, thisProgram);
        QFETCH(QString, change);
        QFETCH(QString, then);
        Fixture f;
        {
            platform::Transaction tx(f.db);
            // 250 vouchers, numbers 101 to 350 with amounts equal to their numbers, plus the
            // fixture's six, make 256; one transaction commits them together.
            for (int docNo = 101; docNo <= 350; ++docNo)
                book::addVoucherRow(f.db, {docNo, "2026-11-01", ("Voucher " + std::to_string(docNo)).c_str(), docNo});
            tx.commit();
        }
        VoucherSearch s(*f.main, *app::kindOfType(kJournal));
        if (then == "scrolled") {
            // Shown a few rows high: the later pages are not drawn.
            s.resize(880, 500);
            s.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s));
        }
        auto* g = grid(s);
        const auto note = [&] { return child<QLabel>(s, "ReadAgainLbl")->text(); };
        // By number, vouchers 1 to 6 fill rows 0 to 5 and 101 is row 6, so 150 is row 55, 200 row
        // 105 and 300 row 205.
        constexpr int kRowOf150 = 55, kRowOf200 = 105, kRowOf300 = 205;   // pages 0, 1 and 2
        g->setCurrentCell(kRowOf150, 0);
        QCOMPARE(text(s, "TranNo"), QString::number(f.tranNoOf(150)));
        // A plain read on the book must not count as a change: the note below must still be empty.
        f.db.scalar("SELECT COUNT(*) FROM Transactions");
        // Drawing row 200 reads page 1 before the change.
        QCOMPARE(g->text(kRowOf200, 2), QStringLiteral("Voucher 200"));
        QVERIFY(note().isEmpty());

        (thisProgram ? *f.main->Pelkconn : f.db).execScript(change.toStdString());
        if (then == "a row not yet read drawn") {
            // Row 300 drawn after the change shows its number from the list but no text from the
            // changed book, while row 150 keeps what was read before; processing events then lets
            // the list be read again.
            QCOMPARE(g->text(kRowOf300, 2), QString());
            QCOMPARE(g->text(kRowOf300, 0), QStringLiteral("300"));   // the list's own number
            QCOMPARE(g->text(kRowOf150, 2), QStringLiteral("Voucher 150"));
            QCoreApplication::processEvents();
        } else if (then == "scrolled") {
            g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        const QString told = QStringLiteral("The book has changed since the list was made: it was read again.");
        // Left alone, the list must notice the change by itself, so the note is polled for until
        // it appears.
        if (then == "left alone")
            QTRY_COMPARE(note(), told);
        QCOMPARE(note(), told);

        // The whole list must match the table in number order: 2 and 300 gone after the delete, 99
        // placed after 6 after the insert, and the edited texts shown.
        Numbers numbers;
        QStringList descriptions;
        platform::Statement st(f.db, "SELECT DocNo, COALESCE(\"Desc\", '') FROM Transactions"
                                     " WHERE TranType = 41 AND FYID = 1 ORDER BY DocNo");
        while (st.step()) {
            numbers << st.columnInt64(0);
            descriptions << QString::fromStdString(st.column(1).toText());
        }
        QCOMPARE(f.listed(s), numbers);
        for (int row = 0; row < descriptions.size(); ++row)
            QCOMPARE(g->text(row, 2), descriptions[row]);
        // Voucher 150 stays current even when the delete moves its row up one.
        QCOMPARE(text(s, "TranNo"), QString::number(f.tranNoOf(150)));
        QVERIFY(f.unexpected.boxes().empty());

        // "FInd" clears the note.
        s.FindBttn_Click();
        QVERIFY(note().isEmpty());
    }

    // Read again, the list keeps the criteria and the order it was shown in.
    void aListReadAgainKeepsItsCriteriaAndOrder()
    {
        Fixture f;
        VoucherSearch s(*f.main, *app::kindOfType(kJournal));
        tick(s, 3);
        child<QComboBox>(s, "PostList")->setCurrentIndex(1);   // un-posted
        s.FindBttn_Click();
        s.TranGrid_HeadClick(1);
        // Unposted vouchers by date: 2 (07-01), 1 (12-10), 4 (12-11), 6 (2027-06-30).
        QCOMPARE(f.listed(s), (Numbers{2, 1, 4, 6}));
        f.db.execScript("INSERT INTO Transactions (DocNo, TranDate, TranType, FYID, Cancel, Posted)"
                        " VALUES (9, '2026-08-01', 41, 1, 0, 0), (10, '2026-08-02', 41, 1, 0, 1);");
        // Read again, the unposted 9 (08-01) takes its date place after 2, while the posted 10
        // stays out; the read happens later, so the list is polled for.
        QTRY_COMPARE(f.listed(s), (Numbers{2, 9, 1, 4, 6}));
    }
};

WINDOW_TEST_MAIN(VoucherSearchTest)
#include "voucher_search_test.moc"
