// The job register window on a delivered database: New and Save with their
// checks, duplicate numbers, editing, completed jobs and the voucher form's
// list, Cancel and closing, the grid, and printing the job card.
#include "accounts/jobs.h"

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/length_limit.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "tests/support/message_recorder.h"
#include "tests/support/page_rows.h"
#include "tests/support/signed_in_window.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"
#include "vouchers/voucher_store.h"

using accounts::Jobs;
using testing_support::child;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;

namespace {

// Holds one test's setup: a fresh database, a recorder of every message box, and a main window
// signed in as user 1 in year 1. Its business and user names are what the job card prints.
struct Fixture {
    TestDatabase t;
    MessageRecorder messages;
    std::unique_ptr<app::Parent> main;

    Fixture()
    {
        main = testing_support::signedInWindow(t.path(), {.user = 1, .fyId = 1,
                                                          .business = QStringLiteral("Tamsel Traders"),
                                                          .userName = QStringLiteral("Ali")});
        // The main window's account timer is stopped so that it does not fire during the test.
        main->accTimer()->stop();
        // Boxes shown while signing in are dropped, so the tests see only the register's own
        // boxes.
        messages.clear();
    }
    // Each call opens a new register window on the fixture's main window.
    std::unique_ptr<Jobs> window() { return std::make_unique<Jobs>(*main); }
    std::int64_t count() { return t.db().scalar("SELECT COUNT(*) FROM Jobs").toInt(); }
    // A stored job: number, description and status.
    std::int64_t job(int no, const char* desc, bool completed = false)
    {
        // ValueofWork is stored in cents: 125000 is the 1,250.00 that the job card prints as the
        // value of the job.
        t.db().exec("INSERT INTO Jobs (JobNo, JobDate, JobDesc, ValueofWork, Status) VALUES (?, '2026-11-03', ?, 125000, ?)",
                    {no, desc, completed ? 1 : 0});
        // The returned JobID tells apart jobs that share a number.
        return t.db().lastInsertId();
    }
};

// A name that belongs to a one-line box is filled with setText, and any other name as a box of
// several lines; typing key by key is skipped.
void type(QWidget& w, const char* box, const QString& text)
{
    if (auto* line = w.findChild<QLineEdit*>(QLatin1String(box)))
        line->setText(text);
    else
        child<QPlainTextEdit>(w, box)->setPlainText(text);
}

// Reads the display text that the grid's model gives for a cell, as the user sees it.
QString cell(QWidget& w, int row, int column)
{
    auto* grid = child<QTableView>(w, "Grid");
    return grid->model()->index(row, column).data().toString();
}

// Changing the current index is how the register learns that another row was chosen; the tests use
// it in place of a click.
void chooseRow(QWidget& w, int row)
{
    auto* grid = child<QTableView>(w, "Grid");
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// A new job with `number`, a description and amounts, saved.
void addJob(Jobs& w, const QString& number, const char* desc = "Fit-out", bool completed = false)
{
    // A cost of "1250.5" is saved as 125050 cents. The completed tick is set before Save so that
    // it is stored with the job.
    w.AddBttn_Click();
    type(w, "DocNo", number);
    type(w, "Desc", QString::fromUtf8(desc));
    type(w, "EstCost", QStringLiteral("1250.5"));
    child<QCheckBox>(w, "CompleteOpt")->setChecked(completed);
    w.SaveBttn_Click();
}

// The register counts as browsing when Add, the grid and Job Card are all enabled; a pending new
// job disables all three.
bool browsing(QWidget& w)
{
    return child<QPushButton>(w, "AddBttn")->isEnabled() && child<QTableView>(w, "Grid")->isEnabled()
           && child<QPushButton>(w, "JobCard")->isEnabled();
}

// Only a visible preview counts, so one that is already closed is not mistaken for a new print.
report::PreviewWindow* preview(QWidget& w)
{
    for (auto* p : w.findChildren<report::PreviewWindow*>())
        if (p->isVisible())
            return p;
    return nullptr;
}

} // namespace

class JobsTest : public QObject {
    Q_OBJECT

private slots:
    // Fixing today's date makes the new job's date and the card's printed date known in advance.
    // Non-blocking modals let the tests go on after a modal window opens.
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        forms::WindowHost::setModalNonBlocking(true);
        shell::setToday(QDate(2026, 12, 10));
    }
    // Windows registered by a test are cleared so that the next test starts without them.
    void cleanup() { app::clearWindows(); }

    void newJobStartsEmptyOnTodayAndLocksTheRegister()
    {
        Fixture f;
        f.job(3, "old");
        auto w = f.window();
        // The register opens on the stored job.
        QCOMPARE(child<QLineEdit>(*w, "DocNo")->text(), QStringLiteral("3"));
        QVERIFY(browsing(*w));
        // The tick is set before Add, so an empty box after Add shows that Add clears it.
        child<QCheckBox>(*w, "CompleteOpt")->setChecked(true);
        w->AddBttn_Click();
        QVERIFY(w->adding());
        QVERIFY(!child<QPushButton>(*w, "AddBttn")->isEnabled());
        QVERIFY(!child<QTableView>(*w, "Grid")->isEnabled());
        QVERIFY(!child<QPushButton>(*w, "JobCard")->isEnabled());
        for (const char* box : {"DocNo", "JobEmp", "PartyNameTxt", "PartyTel", "PartyContact", "EstCost", "JobValue"})
            QVERIFY2(child<QLineEdit>(*w, box)->text().isEmpty(), box);
        QVERIFY(child<QPlainTextEdit>(*w, "PartyAddress")->toPlainText().isEmpty());
        QCOMPARE(child<QDateEdit>(*w, "TrDate")->date(), QDate(2026, 12, 10));
        QVERIFY(!child<QCheckBox>(*w, "CompleteOpt")->isChecked());
    }

    // Each row gives a number and a cost that Save must refuse, with the expected message. An
    // empty number is refused like letters or a decimal point.
    void saveRefusesABadNumberOrAmountAndWritesNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("message");
        const QString numeric = QStringLiteral("Job No. must be a numeric figure.");
        QTest::newRow("letters") << "abc" << "" << numeric;
        QTest::newRow("a point") << "1.5" << "" << numeric;
        QTest::newRow("empty") << "" << "" << numeric;
        QTest::newRow("text in the cost") << "12" << "ten thousand"
                                          << "Estimated Cost must be an amount, such as 1250.00.";
    }
    // After the refusal, the same new job is saved once the number is corrected and the cost
    // emptied, which shows that an empty cost is accepted.
    void saveRefusesABadNumberOrAmountAndWritesNothing()
    {
        QFETCH(QString, number);
        QFETCH(QString, cost);
        QFETCH(QString, message);
        Fixture f;
        auto w = f.window();
        w->AddBttn_Click();
        type(*w, "DocNo", number);
        type(*w, "EstCost", cost);
        w->SaveBttn_Click();
        QCOMPARE(f.messages.last().title, QStringLiteral("Cannot Save"));
        QCOMPARE(f.messages.last().text, message);
        QVERIFY(f.messages.last().informationIcon);
        QCOMPARE(f.count(), 0);
        // The new job stays pending, so the number can be corrected.
        QVERIFY(w->adding());
        QCOMPARE(child<QLineEdit>(*w, "DocNo")->text(), number);
        type(*w, "DocNo", QStringLiteral("12"));
        type(*w, "EstCost", QString());
        w->SaveBttn_Click();
        QCOMPARE(f.count(), 1);
        QVERIFY(!w->adding());
    }

    // A tab and a line break pasted into the description, the address and
    // the remarks, boxes of several lines, are saved as pasted; into a box of
    // one line, as spaces.
    void theBoxesOfSeveralLinesKeepTabsAndLineBreaks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("saved");
        QTest::newRow("description") << "Desc" << "JobDesc" << "a\tb\nc";
        QTest::newRow("address") << "PartyAddress" << "Address" << "a\tb\nc";
        QTest::newRow("remarks") << "Remarks" << "Remarks" << "a\tb\nc";
        // The telephone is a one-line box, so the pasted tab and line break arrive as spaces: "a b
        // c".
        QTest::newRow("telephone, a box of one line") << "PartyTel" << "Telephone" << "a b c";
    }
    void theBoxesOfSeveralLinesKeepTabsAndLineBreaks()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, saved);
        Fixture f;
        auto w = f.window();
        // The window is shown so that the box can take the focus and receive the paste key.
        w->show();
        w->AddBttn_Click();
        type(*w, "DocNo", QStringLiteral("7"));
        auto* target = child<QWidget>(*w, box.toLatin1().constData());
        target->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("a\tb\nc"));
        // Pasting with the key sequence goes through the box's own paste handling, not through
        // setText.
        QTest::keySequence(target, QKeySequence::Paste);
        w->SaveBttn_Click();
        // The column named by the data row is read from the one saved job.
        QCOMPARE(QString::fromStdString(f.t.db().scalar("SELECT " + column.toStdString() + " FROM Jobs").toText()),
                 saved);
    }

    void nineDigitsCannotBeTypedNorSaved()
    {
        Fixture f;
        auto w = f.window();
        w->AddBttn_Click();
        auto* box = child<QLineEdit>(*w, "DocNo");
        // Nine digits are typed one by one. The box keeps the first eight, and 12345678 is what
        // Save stores.
        QTest::keyClicks(box, QStringLiteral("123456789"));
        QCOMPARE(box->text(), QStringLiteral("12345678"));
        w->SaveBttn_Click();
        QCOMPARE(f.t.db().scalar("SELECT JobNo FROM Jobs").toInt(), 12345678);
    }

    void repeatedNumbersAreAcceptedAndEachJobKeepsItsOwnRow()
    {
        Fixture f;
        auto w = f.window();
        addJob(*w, QStringLiteral("5"), "first");
        addJob(*w, QStringLiteral("5"), "second");
        // A repeated number raises no box, and the second job gets a row with its own JobID.
        QVERIFY(f.messages.boxes().empty());
        QCOMPARE(f.count(), 2);
        QCOMPARE(f.t.db().scalar("SELECT COUNT(DISTINCT JobID) FROM Jobs WHERE JobNo = 5").toInt(), 2);
        // The saved job is the one shown; editing it changes it alone.
        QCOMPARE(child<QPlainTextEdit>(*w, "Desc")->toPlainText(), QStringLiteral("second"));
        // The edit goes to the shown job alone: the first job keeps an empty JobIncharge, as the
        // joined result shows.
        type(*w, "JobEmp", QStringLiteral("Bilal"));
        w->SaveBttn_Click();
        QCOMPARE(f.t.db().scalar("SELECT group_concat(JobDesc || ':' || JobIncharge, ',') FROM Jobs ORDER BY JobID")
                     .toText(),
                 "first:,second:Bilal");
    }

    void savesEveryBoxAndShowsTheAmountsFormatted()
    {
        Fixture f;
        auto w = f.window();
        w->AddBttn_Click();
        // The leading zeros of "007" are not kept; JobNo is stored as 7.
        type(*w, "DocNo", QStringLiteral("007"));
        child<QDateEdit>(*w, "TrDate")->setDate(QDate(2026, 11, 3));
        const char* boxes[][2] = {{"Desc", "Fit-out\nsecond floor"}, {"OrderNo", "PO 44"}, {"DelDate", "20-12-2026"},
                                  {"PartyNameTxt", "Zafar & Sons"}, {"PartyAddress", "1 Mall Road"},
                                  {"PartyTel", "042-111"}, {"PartyContact", "Mr. Zafar"}, {"EstCost", "1250.5"},
                                  {"JobValue", "-20"}, {"JobEmp", "Bilal"}, {"CompDate", "2026-12-15"},
                                  {"DelRef", "DC 9"}, {"Remarks", "O'Brien"}};
        for (const auto& b : boxes)
            type(*w, b[0], QString::fromUtf8(b[1]));
        w->SaveBttn_Click();
        // Every box lands in its column: 1250.5 as 125050 cents, -20 as -2000, Status as 0 because
        // the job was not ticked, and the date texts as typed.
        QCOMPARE(f.t.db()
                     .scalar("SELECT JobNo || '|' || JobDate || '|' || JobDesc || '|' || OrderRefDate || '|' ||"
                             " ExpDeliveryDate || '|' || CustomerName || '|' || Address || '|' || Telephone || '|' ||"
                             " Contact || '|' || EstimatedCost || '|' || ValueofWork || '|' || JobIncharge || '|' ||"
                             " CompletionDate || '|' || Status || '|' || DeliveryRefDate || '|' || Remarks FROM Jobs")
                     .toText(),
                 "7|2026-11-03|Fit-out\nsecond floor|PO 44|20-12-2026|Zafar & Sons|1 Mall Road|042-111|Mr. Zafar|"
                 "125050|-2000|Bilal|2026-12-15|0|DC 9|O'Brien");
        // After Save, the amount boxes are shown with two decimals.
        QCOMPARE(child<QLineEdit>(*w, "EstCost")->text(), QStringLiteral("1250.50"));
        QCOMPARE(child<QLineEdit>(*w, "JobValue")->text(), QStringLiteral("-20.00"));
        // The grid's eight columns.
        const QStringList row{cell(*w, 0, 0), cell(*w, 0, 1), cell(*w, 0, 2), cell(*w, 0, 3),
                              cell(*w, 0, 4), cell(*w, 0, 5), cell(*w, 0, 6), cell(*w, 0, 7)};
        // The grid shows dates as day-month-year, a negative value in parentheses, and an empty
        // status for a job that is not completed.
        QCOMPARE(row, (QStringList{"7", "03-11-2026", "Fit-out", "Zafar & Sons", "(20.00)", "15-12-2026", "",
                                   "O'Brien"}));
        auto* model = child<QTableView>(*w, "Grid")->model();
        // The leading spaces of the headers are part of their expected text.
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("   Value of Job"));
        QCOMPARE(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("     Status"));
    }

    void completedJobsLeaveTheVouchersListAndComeBackWhenUnticked()
    {
        Fixture f;
        auto w = f.window();
        addJob(*w, QStringLiteral("1"), "open");
        addJob(*w, QStringLiteral("2"), "done", true);
        // The completed job's status column reads "Completed", and the open job's is empty.
        QCOMPARE(cell(*w, 1, 6), QStringLiteral("Completed"));
        QCOMPARE(cell(*w, 0, 6), QString());
        // Reads the voucher form's list of jobs from the database, each shown as its number and
        // description.
        const auto listed = [&] {
            QStringList texts;
            for (const auto& j : vouchers::openJobs(f.t.db()))
                texts << QString::fromStdString(j.text);
            return texts;
        };
        // Only job 1 is offered, because a completed job leaves the list.
        QCOMPARE(listed(), QStringList{"1 (open)"});
        chooseRow(*w, 1);
        child<QCheckBox>(*w, "CompleteOpt")->setChecked(false);
        w->SaveBttn_Click();
        // Unticking job 2 and saving it brings it back to the list and empties its status cell.
        QCOMPARE(listed(), (QStringList{"1 (open)", "2 (done)"}));
        QCOMPARE(cell(*w, 1, 6), QString());
    }

    // Each row chooses Cancel or closing, applied either to a new job or to an edit of job 2.
    void cancelOrClosingDropsWhatIsPending_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<bool>("newJob");
        QTest::newRow("Cancel a new job") << false << true;
        QTest::newRow("Cancel an edit") << false << false;
        QTest::newRow("close on a new job") << true << true;
        QTest::newRow("close on an edit") << true << false;
    }
    void cancelOrClosingDropsWhatIsPending()
    {
        QFETCH(bool, closing);
        QFETCH(bool, newJob);
        Fixture f;
        f.job(1, "first");
        f.job(2, "second");
        const auto before = f.t.db().scalar("SELECT group_concat(JobNo || JobDesc) FROM Jobs").toText();
        auto w = f.window();
        w->show();
        // Job 2 is chosen first, so an edit goes to it and a new job starts from it.
        chooseRow(*w, 1);
        if (newJob)
            w->AddBttn_Click();
        type(*w, "DocNo", QStringLiteral("9"));
        type(*w, "Desc", QStringLiteral("changed"));
        if (closing)
            w->reject();
        else
            w->CancelBttn_Click();
        // The stored jobs do not change and no box appears, whichever way the pending work is
        // dropped.
        QCOMPARE(f.t.db().scalar("SELECT group_concat(JobNo || JobDesc) FROM Jobs").toText(), before);
        QVERIFY(f.messages.boxes().empty());
        if (!closing) {
            // After Cancel the register is browsing again and shows job 1's description, both for
            // a dropped new job and for a dropped edit.
            QVERIFY(browsing(*w));
            QCOMPARE(child<QPlainTextEdit>(*w, "Desc")->toPlainText(), QStringLiteral("first"));
        }
    }

    void movingToAnotherRowDropsUnsavedEdits()
    {
        Fixture f;
        f.job(1, "first");
        f.job(2, "second");
        auto w = f.window();
        // Save would refuse the number "abc", but moving to another row drops it without any box.
        type(*w, "DocNo", QStringLiteral("abc"));
        type(*w, "Desc", QStringLiteral("edited"));
        chooseRow(*w, 1);
        QCOMPARE(child<QPlainTextEdit>(*w, "Desc")->toPlainText(), QStringLiteral("second"));
        chooseRow(*w, 0);
        QCOMPARE(child<QLineEdit>(*w, "DocNo")->text(), QStringLiteral("1"));
        QCOMPARE(child<QPlainTextEdit>(*w, "Desc")->toPlainText(), QStringLiteral("first"));
        // Neither job was written.
        QCOMPARE(f.t.db().scalar("SELECT group_concat(JobDesc) FROM Jobs").toText(), "first,second");
        QVERIFY(f.messages.boxes().empty());
    }

    void saveAndJobCardDoNothingWithoutAJob()
    {
        Fixture f;
        auto w = f.window();
        // An empty register has no current job, so its id is 0.
        QCOMPARE(w->currentJobId(), 0);
        // An empty register waits for New: nothing to type into, save or print.
        QVERIFY(!child<QLineEdit>(*w, "DocNo")->isEnabled());
        QVERIFY(!child<QPlainTextEdit>(*w, "Remarks")->isEnabled());
        QVERIFY(!child<QPushButton>(*w, "SaveBttn")->isEnabled());
        QVERIFY(!child<QPushButton>(*w, "JobCard")->isEnabled());
        QVERIFY(child<QPushButton>(*w, "AddBttn")->isEnabled());
        // Calling the handlers directly, past the disabled buttons, still writes nothing, shows
        // nothing and opens nothing.
        type(*w, "DocNo", QStringLiteral("4"));
        w->SaveBttn_Click();
        w->JobCard_Click();
        QCOMPARE(f.count(), 0);
        QVERIFY(f.messages.boxes().empty());
        QVERIFY(!preview(*w));
        // The job card's rows were never opened.
        QVERIFY(!w->JobCardRst.isOpen());
        w->AddBttn_Click();
        QVERIFY(child<QLineEdit>(*w, "DocNo")->isEnabled());
        QVERIFY(child<QPushButton>(*w, "SaveBttn")->isEnabled());
        w->CancelBttn_Click();   // still no job: back to waiting
        QVERIFY(!child<QLineEdit>(*w, "DocNo")->isEnabled());
    }

    void jobCardPrintsTheChosenJobAndClosesItsRowsAtTheEnd()
    {
        Fixture f;
        f.job(5, "same number");
        // Two jobs share number 5 and only the second gets a customer name, so the card shows
        // which of them it printed.
        const auto second = f.job(5, "same number");
        f.t.db().exec("UPDATE Jobs SET CustomerName = 'Second Customer' WHERE JobID = ?", {second});
        auto w = f.window();
        chooseRow(*w, 1);
        // The chosen row's JobID is the second job's, not that of the first job with the same
        // number.
        QCOMPARE(w->currentJobId(), second);
        w->JobCard_Click();
        report::PreviewWindow* shown = preview(*w);
        QVERIFY(shown);
        QVERIFY(w->JobCardRst.isOpen());
        const auto& pages = shown->document().pages;
        QCOMPARE(pages.size(), std::size_t{1});
        QStringList all;
        // The texts of each printed row, joined with '|', make the lines checked below.
        for (const QStringList& row : testing_support::rowsOf(pages[0]))
            all << row.join(QLatin1Char('|'));
        QVERIFY2(all.contains(QStringLiteral("Party Name|Second Customer")), qPrintable(all.join('\n')));
        QVERIFY(all.contains(QStringLiteral("Value of Job|1,250.00")));
        // The printed date is today's date as fixed in initTestCase, and the name is the signed-in
        // user's.
        QVERIFY(all.contains(QStringLiteral("Date 10-12-2026|Prepared By: Ali")));
        QCOMPARE(all.first(), QStringLiteral("Tamsel Traders"));
        // Closing the preview also closes the card's rows.
        shown->close();
        QVERIFY(!w->JobCardRst.isOpen());
        // While a new job is pending the card is not printed.
        w->AddBttn_Click();
        w->JobCard_Click();
        QVERIFY(!preview(*w));
    }

    void everyTextBoxSelectsItsTextWhenItTakesTheFocus()
    {
        Fixture f;
        f.job(3, "old");
        auto w = f.window();
        w->show();
        // The window must be active for focus changes to reach its boxes.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        for (const char* box : {"DocNo", "Desc", "OrderNo", "DelDate", "PartyNameTxt", "PartyAddress", "PartyTel",
                                "PartyContact", "EstCost", "JobValue", "JobEmp", "CompDate", "DelRef", "Remarks"}) {
            type(*w, box, QStringLiteral("12"));
            if (auto* line = w->findChild<QLineEdit*>(QLatin1String(box))) {
                line->deselect();
                line->setFocus(Qt::MouseFocusReason);   // a click: Tab would select by itself
                // QTRY_COMPARE waits, because the selection may come after the focus event.
                QTRY_COMPARE(line->selectedText(), QStringLiteral("12"));
            } else {
                auto* lines = child<QPlainTextEdit>(*w, box);
                lines->setFocus(Qt::MouseFocusReason);
                QTRY_COMPARE(lines->textCursor().selectedText(), QStringLiteral("12"));
            }
        }
        // Tab walks the boxes in the order of the register's columns.
        QStringList walked;
        child<QLineEdit>(*w, "DocNo")->setFocus();
        // Walks the focus chain from DocNo until sixteen widgets are collected. It keeps only
        // named, visible, tab-focusable widgets and skips Qt's own "qt_" children.
        for (QWidget* at = child<QLineEdit>(*w, "DocNo"); walked.size() < 16; at = at->nextInFocusChain()) {
            if (at->focusPolicy() & Qt::TabFocus && at->isVisibleTo(w.get()) && !at->objectName().isEmpty()
                && !at->objectName().startsWith(QLatin1String("qt_")))
                walked << at->objectName();
        }
        QCOMPARE(walked, (QStringList{"DocNo", "TrDate", "Desc", "OrderNo", "DelDate", "PartyNameTxt", "PartyAddress",
                                      "PartyTel", "PartyContact", "EstCost", "JobValue", "JobEmp", "CompDate",
                                      "CompleteOpt", "DelRef", "Remarks"}));
        // The multi-line boxes keep at most 250 characters, however the text came.
        type(*w, "Remarks", QString(300, QLatin1Char('r')));
        // Setting 300 characters leaves 250.
        QCOMPARE(child<QPlainTextEdit>(*w, "Remarks")->toPlainText().size(), 250);
        // The one-line boxes carry their own limits: 100 for the telephone and 250 for the order
        // reference.
        QCOMPARE(forms::lengthLimit(child<QLineEdit>(*w, "PartyTel")), 100);
        QCOMPARE(forms::lengthLimit(child<QLineEdit>(*w, "OrderNo")), 250);
    }

    void theMenuEntryOpensTheRegister()
    {
        Fixture f;
        // The catalog of windows is registered so that the main window can open the register by
        // its name.
        app::registerWindows();
        QWidget* w = f.main->openWindow(QStringLiteral("Jobs"), true);
        QVERIFY(qobject_cast<Jobs*>(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Job Card"));
        // The register fits a 1024 by 768 screen.
        QVERIFY(w->width() <= 1024 && w->height() <= 768);
        w->close();
    }
};

// Expands to the test program's main function for this class.
WINDOW_TEST_MAIN(JobsTest)
#include "jobs_test.moc"
