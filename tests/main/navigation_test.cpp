// The dashboard: its texts, the shared notice board and its lock by right 4,
// each user's own notes, the quick buttons with their rights, and the
// troubleshooting questions in their order.
#include "main/navigation.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "main/help_form.h"
#include "main/parent.h"
#include "main/rights.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/window_host.h"
#include "tests/main/signed_in.h"
#include "tests/support/message_recorder.h"
#include "tests/support/signed_in_window.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"

using app::Navigation;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;

namespace {

// The dashboard the main window opened at sign-in.
Navigation* dashboard(app::Parent& main)
{
    // Looks the dashboard up by its window name in the main window's host; qFatal ends the run
    // when it is absent, because every caller dereferences the result.
    auto* nav = qobject_cast<Navigation*>(main.host().find(QStringLiteral("Navigation")));
    if (!nav)
        qFatal("no dashboard");
    return nav;
}

// Finds a box of several lines by its object name; findChild gives null when no child has that
// name.
QPlainTextEdit* memo(Navigation& n, const char* name)
{
    return n.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
}

QPushButton* button(Navigation& n, const char* name)
{
    return n.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Runs a query that gives one value and returns it as a QString; an empty result compares equal
// only to an empty expected text.
QString stored(TestDatabase& t, const char* sql)
{
    return QString::fromStdString(t.db().scalar(sql).toText());
}

} // namespace

// Tests the dashboard through its boxes, buttons and click handlers; each test builds its own
// TestDatabase and signs in afresh.
class NavigationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { signed_in::setUpSeams(); }
    // Runs before each row of each test, so each starts from the same window state whatever the
    // quick-buttons test registered.
    void init() { app::clearWindows(); }

    // The business name as the box of one line shows it: a tab stored in it
    // (filled before the dashboard is first shown) is a space.
    void greetsTheUserWithTheBusinessAndTodaysDate_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a name") << "My Business" << "My Business";
        // Only this row differs between stored and shown: the tab becomes a space.
        QTest::newRow("a name stored with a tab") << "My\tBusiness" << "My Business";
    }
    void greetsTheUserWithTheBusinessAndTodaysDate()
    {
        QFETCH(QString, business);
        QFETCH(QString, shown);
        TestDatabase t;
        t.addUser(2, "clerk", "");
        // The sign-in is built by hand so the business name comes from the row, not from the
        // database.
        testing_support::SignIn clerk;
        clerk.user = 2;
        clerk.business = business;
        clerk.userName = QStringLiteral("clerk");
        auto main = testing_support::signedInWindow(t.path(), clerk);
        main->ExitOpt = true;
        main->show();
        Navigation* n = dashboard(*main);
        QVERIFY(n->isVisible());
        // The title ends with the user name given at sign-in.
        QCOMPARE(n->windowTitle(), QStringLiteral("Account Dashboard - clerk"));
        QCOMPARE(n->findChild<QLineEdit*>("CoTxt")->text(), shown);
        // A fixed expected text: the date shown must not depend on the day the test runs.
        QCOMPARE(n->findChild<QLabel*>("DtLbl")->text(), QStringLiteral("December 10, 2026"));
    }

    void theBoardIsLockedOnlyForAnOperatorRefusedRight4_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("locked");
        // Only the first row expects a lock: user 2 with the notice-board right refused.
        QTest::newRow("operator refused") << 2 << true << true;
        QTest::newRow("operator allowed") << 2 << false << false;
        QTest::newRow("administrator, every column refused") << 1 << true << false;
    }
    void theBoardIsLockedOnlyForAnOperatorRefusedRight4()
    {
        QFETCH(int, user);
        QFETCH(bool, refused);
        QFETCH(bool, locked);
        TestDatabase t;
        // Users 2 to 10 each get the notice-board right refused or allowed as the row says; user 1
        // gets no refusal from this loop.
        for (int id = 2; id <= 10; ++id) {
            t.addUser(id, "user" + std::to_string(id), "");
            t.refuse(id, app::right::NoticeBoard, refused);
        }
        // Stored before sign-in, so the dashboard loads it and a locked save can be seen to leave
        // it.
        t.db().exec("UPDATE BusinessInfo SET CoMemo = 'stored board'");
        auto main = signed_in::mainWindow(t, user, QStringLiteral("someone"));
        // Records message boxes from here on; sign-in's boxes are not counted.
        MessageRecorder boxes;
        // Locked, or not, from the very first showing after sign-in.
        Navigation* n = dashboard(*main);
        QCOMPARE(n->boardLocked(), locked);
        QCOMPARE(memo(*n, "MemoTxt")->isReadOnly(), locked);
        QCOMPARE(button(*n, "SaveBttn2")->isEnabled(), !locked);
        QCOMPARE(button(*n, "CancelBttn2")->isEnabled(), !locked);
        // The user's own notes stay editable whatever the board's lock.
        QVERIFY(!memo(*n, "NotesTxt")->isReadOnly());

        memo(*n, "MemoTxt")->setPlainText(QStringLiteral("changed"));
        // Calling the handler directly goes round the disabled button, so the lock is checked in
        // the handler too.
        n->SaveBttn2_Click();   // the handler itself does nothing while locked
        QCOMPARE(stored(t, "SELECT CoMemo FROM BusinessInfo"), locked ? QStringLiteral("stored board") : QStringLiteral("changed"));
        QVERIFY(boxes.boxes().empty());
    }

    void everyoneSharesTheBoardAndKeepsHisOwnNotes()
    {
        TestDatabase t;
        t.addUser(2, "clerk", "");
        {
            // The administrator's window lives in its own scope, so it is destroyed before the
            // clerk signs in to the same database.
            auto admin = signed_in::mainWindow(t);
            Navigation* n = dashboard(*admin);
            memo(*n, "MemoTxt")->setPlainText(QStringLiteral("<b>Stock count</b> on Friday"));
            // SaveBttn2 saves the shared board, SaveBttn the signed-in user's own notes.
            button(*n, "SaveBttn2")->click();
            memo(*n, "NotesTxt")->setPlainText(QStringLiteral("admin's own"));
            button(*n, "SaveBttn")->click();
        }
        auto clerk = signed_in::mainWindow(t, 2, QStringLiteral("clerk"));
        MessageRecorder boxes;
        Navigation* n = dashboard(*clerk);
        // Plain text: the markup one user typed is shown as typed on another's screen.
        QCOMPARE(memo(*n, "MemoTxt")->toPlainText(), QStringLiteral("<b>Stock count</b> on Friday"));
        // The clerk sees none of the administrator's notes: notes are kept per user.
        QCOMPARE(memo(*n, "NotesTxt")->toPlainText(), QString());
        memo(*n, "NotesTxt")->setPlainText(QStringLiteral("clerk's own"));
        button(*n, "SaveBttn")->click();
        memo(*n, "NotesTxt")->setPlainText(QStringLiteral("typed, not saved"));
        // Cancel brings back the last saved note, not the typed text.
        button(*n, "CancelBttn")->click();
        QCOMPARE(memo(*n, "NotesTxt")->toPlainText(), QStringLiteral("clerk's own"));
        memo(*n, "MemoTxt")->setPlainText(QStringLiteral("not saved either"));
        button(*n, "CancelBttn2")->click();
        QCOMPARE(memo(*n, "MemoTxt")->toPlainText(), QStringLiteral("<b>Stock count</b> on Friday"));
        // One Notes value per user, joined in UserID order, shows each save went to its own row.
        QCOMPARE(stored(t, "SELECT group_concat(Notes, '|') FROM (SELECT Notes FROM Users ORDER BY UserID)"),
                 QStringLiteral("admin's own|clerk's own"));
        QVERIFY(boxes.boxes().empty());
    }

    void aFailedSaveSaysSoAndKeepsTheText()
    {
        TestDatabase t;
        auto main = signed_in::mainWindow(t);
        Navigation* n = dashboard(*main);
        // The triggers are made after sign-in, so loading succeeds and only the saves fail:
        // RAISE(ABORT) refuses every UPDATE of both tables.
        t.db().execScript("CREATE TRIGGER NoNotes BEFORE UPDATE ON Users BEGIN SELECT RAISE(ABORT, 'busy'); END;"
                          "CREATE TRIGGER NoBoard BEFORE UPDATE ON BusinessInfo BEGIN SELECT RAISE(ABORT, 'busy'); END;");
        MessageRecorder boxes;
        memo(*n, "NotesTxt")->setPlainText(QStringLiteral("keep me"));
        n->SaveBttn_Click();
        QCOMPARE(boxes.last().title, QStringLiteral("Database Error"));
        QCOMPARE(memo(*n, "NotesTxt")->toPlainText(), QStringLiteral("keep me"));
        memo(*n, "MemoTxt")->setPlainText(QStringLiteral("board text"));
        n->SaveBttn2_Click();
        // The second failed save adds a second box; neither box cleared the typed text.
        QCOMPARE(boxes.boxes().size(), std::size_t{2});
        QCOMPARE(memo(*n, "MemoTxt")->toPlainText(), QStringLiteral("board text"));
    }

    void aSaveStoresTheTextAsLoadedOrTyped_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("typed");    // typed at the end before the save
        QTest::addColumn<QString>("pasted");   // then pasted by keys
        QTest::addColumn<QString>("saved");
        // The loaded text holds CRLF line ends, a final one among them, and escaped non-ASCII
        // characters; the unedited row checks a save stores it unchanged.
        const QString text = QString::fromUtf8("Rs.\xC2\xA0" "500 due\r\nFriday\xE2\x80\xA8" "10\xC2\xA0" "am\r\n");
        QTest::newRow("unedited") << text << QString() << QString() << text;
        QTest::newRow("typed after") << text << QStringLiteral("ok") << QString() << text + QStringLiteral("ok");
        // A lone CR is kept as it is, not turned into another line end.
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QString() << QString() << QStringLiteral("a\rb");
        // Boxes of several lines, unlike those of one, keep tabs and breaks.
        QTest::newRow("a tab and a line break pasted") << QString() << QString() << QStringLiteral("a\tb\nc")
                                                       << QStringLiteral("a\tb\nc");
    }
    void aSaveStoresTheTextAsLoadedOrTyped()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, saved);
        TestDatabase t;
        // The same text goes into the board and the administrator's notes, so one row checks both
        // boxes.
        t.db().exec("UPDATE BusinessInfo SET CoMemo = ?", {loaded.toStdString()});
        t.db().exec("UPDATE Users SET Notes = ? WHERE UserID = 1", {loaded.toStdString()});
        auto main = signed_in::mainWindow(t);
        MessageRecorder boxes;
        Navigation* n = dashboard(*main);
        for (const char* box : {"MemoTxt", "NotesTxt"}) {
            // The cursor goes to the end so typed text is appended; keyClicks of an empty string
            // sends nothing.
            memo(*n, box)->moveCursor(QTextCursor::End);
            QTest::keyClicks(memo(*n, box), typed);
            // Rows with nothing to paste skip the clipboard, leaving the box as typed.
            if (!pasted.isEmpty()) {
                QApplication::clipboard()->setText(pasted);
                QTest::keySequence(memo(*n, box), QKeySequence::Paste);
            }
        }
        button(*n, "SaveBttn")->click();
        button(*n, "SaveBttn2")->click();
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(stored(t, "SELECT CoMemo FROM BusinessInfo"), saved);
        QCOMPARE(stored(t, "SELECT Notes FROM Users WHERE UserID = 1"), saved);
    }

    void theQuickButtonsTestTheMenusRights()
    {
        TestDatabase t;
        t.addUser(2, "clerk", "");
        // Counts how often the PurchaseVoucher factory is called, to see whether a refused click
        // built the window.
        int made = 0;
        app::registerWindow(QStringLiteral("PurchaseVoucher"), [&made](app::Parent&) {
            ++made;
            return new QWidget;
        });
        app::registerWindow(QStringLiteral("GeneralJournal"), [](app::Parent&) { return new QWidget; });
        // A QDialog, so the test can check the report opens modal.
        app::registerWindow(QStringLiteral("IncomeStatement"), [](app::Parent&) { return new QDialog; });
        auto main = signed_in::mainWindow(t, 2, QStringLiteral("clerk"));
        Navigation* n = dashboard(*main);
        const char* const vouchers[] = {"Purchase Voucher",     "Purchase Return Voucher", "Sale Voucher",
                                        "Sale Return Voucher",  "Cash Payment Voucher",    "Cash Receipt Voucher",
                                        "Bank Payment Voucher", "Bank Receipt Voucher",    "General Journal Voucher"};
        // Labels RecordNew0 to RecordNew8 carry the nine voucher names in that order.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(n->findChild<QLabel*>(QStringLiteral("RecordNew%1").arg(i))->text(), QString::fromLatin1(vouchers[i]));
        const char* const reports[] = {"Accounts' Ledgers", "Trial Balance", "Income Statement", "Balance Sheet"};
        // ViewRep1 to ViewRep4 are numbered from 1, hence reports[i - 1].
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(n->findChild<QLabel*>(QStringLiteral("ViewRep%1").arg(i))->text(), QString::fromLatin1(reports[i - 1]));
        // Only the windows that are part of the program are live.
        QVERIFY(n->findChild<QLabel*>("RecordNew0")->isEnabled());
        QVERIFY(!n->findChild<QLabel*>("RecordNew1")->isEnabled());

        MessageRecorder boxes;
        // With right 42 refused the first quick button shows Not Allowed and never calls the
        // factory.
        t.refuse(2, 42);
        n->RecordNew_Click(0);
        QCOMPARE(boxes.last().title, QStringLiteral("Not Allowed"));
        QCOMPARE(made, 0);
        // Allowed again, the same click builds the window once and the host holds it, with no box.
        t.refuse(2, 42, false);
        boxes.clear();
        n->RecordNew_Click(0);
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(made, 1);
        QVERIFY(main->host().find(QStringLiteral("PurchaseVoucher")));

        t.refuse(2, 122);
        // RecordNew_Click(8) is the General Journal Voucher, whose window must not open with right
        // 122 refused.
        n->RecordNew_Click(8);
        QVERIFY(!main->host().find(QStringLiteral("GeneralJournal")));
        t.refuse(2, 252);
        n->ViewRep_Click(3);
        // Boxes were cleared earlier, so the two counted are the refused General Journal click and
        // this refused Income Statement click.
        QCOMPARE(boxes.boxes().size(), std::size_t{2});
        QVERIFY(!main->findChild<QDialog*>(QStringLiteral("IncomeStatement")));
        t.refuse(2, 252, false);
        // ViewRep_Click(3) matches label ViewRep3, the Income Statement; once allowed it opens as
        // a modal dialog under the main window.
        n->ViewRep_Click(3);
        auto* income = main->findChild<QDialog*>(QStringLiteral("IncomeStatement"));
        QVERIFY(income && income->isModal());
        // Closed so the modal dialog does not outlive the test.
        income->close();
    }

    void theQuestionsOpenTheirAnswersInOrder()
    {
        TestDatabase t;
        auto main = signed_in::mainWindow(t);
        Navigation* n = dashboard(*main);
        MessageRecorder boxes;
        // Help ids in question order: the third question opens help 7 and the later ones take 3 to
        // 6.
        const int ids[] = {1, 2, 7, 3, 4, 5, 6};
        for (int i = 0; i < 7; ++i) {
            n->Trouble_Click(i);
            QCOMPARE(main->HelpID, ids[i]);
            auto* help = main->findChild<app::HelpForm*>();
            QVERIFY(help && help->isModal());
            // The help form's heading must match HelpIndex's Heading for that id.
            QCOMPARE(help->findChild<QLabel*>("Label1")->text(),
                     stored(t, ("SELECT Heading FROM HelpIndex WHERE ID = " + std::to_string(ids[i])).c_str()));
            help->close();
            // QTRY_VERIFY keeps processing events until the closed form is gone or it times out,
            // so the next lookup cannot find the old form.
            QTRY_VERIFY(!main->findChild<app::HelpForm*>());
        }
        QCOMPARE(n->findChild<QLabel*>("Trouble2")->text(),
                 QStringLiteral("What is a Chart of Accounts and how can I develop it?"));
        QCOMPARE(n->findChild<QLabel*>("Trouble3")->text(), QStringLiteral("How to move focus within controls of a form?"));
        QVERIFY(n->findChild<QLabel*>("Trouble4")->text().contains(
            QStringLiteral("\"Report width is larger than the paper width.\" What should I do")));
        // None of the seven questions showed a message box.
        QVERIFY(boxes.boxes().empty());
    }
};

WINDOW_TEST_MAIN(NavigationTest)
#include "navigation_test.moc"
