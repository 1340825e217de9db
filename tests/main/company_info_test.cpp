// "Company Setup": the nine boxes, the headings of the sign-in state after a
// save, a save that writes only its own columns, and its refusals.
#include "main/company_info.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "main/parent.h"
#include "platform/data/database.h"
#include "platform/forms/length_limit.h"
#include "tests/main/signed_in.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test_main.h"

using app::CompanyInfo;
using testing_support::MessageRecorder;
using testing_support::TestDatabase;

namespace {

// Checks the "Company Setup" dialog against a fresh test database whose single business row names
// "My Business". Each test signs in, opens a CompanyInfo over the main window and records message
// boxes. It then reads the nine boxes, named Info0 to Info8, through info(), and the stored
// columns through stored(). Saves are checked twice: in the BusinessInfo row, and in the main
// window's Biz* headings that the save rebuilds. Cancel, a missing row and an operator sign-in
// must leave both untouched.
QLineEdit* info(CompanyInfo& w, int index)
{
    auto* b = w.findChild<QLineEdit*>(QStringLiteral("Info%1").arg(index));
    if (!b)
        qFatal("no Info%d", index);
    return b;
}

// The column text is pasted straight into the SQL, so any expression over BusinessInfo works, as
// the save test's concatenation shows.
QString stored(TestDatabase& t, const char* column)
{
    return QString::fromStdString(t.db().scalar(std::string("SELECT ") + column + " FROM BusinessInfo").toText());
}

} // namespace

class CompanyInfoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { signed_in::setUpSeams(); }

    void showsTheStoredDetailsInBoxesOfTheirLengths()
    {
        TestDatabase t;
        auto main = signed_in::mainWindow(t);
        MessageRecorder boxes;
        CompanyInfo w(*main);
        QCOMPARE(w.windowTitle(), QStringLiteral("Company Setup"));
        QCOMPARE(w.pos(), QPoint(0, 0));
        // The two arrays pair by index: box Info i shows columns[i] and is limited to lengths[i]
        // characters.
        const int lengths[] = {100, 150, 100, 100, 100, 100, 100, 100, 200};
        const char* columns[] = {"Name", "Address", "Telephones", "Fax", "Website", "Email", "NTN", "SalesTaxReg",
                                 "Description"};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(forms::lengthLimit(info(w, i)), lengths[i]);
            QCOMPARE(info(w, i)->text(), stored(t, columns[i]));
        }
        QCOMPARE(info(w, 0)->text(), QStringLiteral("My Business"));
        QVERIFY(boxes.boxes().empty());
    }

    // The expected headings: "Tel: " plus the telephones, with "   Fax: " and the fax appended
    // only when a fax is given. "E-Mail: " keeps its prefix even when the email is empty.
    void saveWritesTheBoxesAndThenTheHeadings_data()
    {
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("bizTel");
        QTest::addColumn<QString>("bizEMail");
        QTest::newRow("without a fax") << "" << "" << "Tel: 555-1, 555-2" << "E-Mail: ";
        QTest::newRow("with a fax") << "123" << "o@x.example" << "Tel: 555-1, 555-2   Fax: 123"
                                    << "E-Mail: o@x.example";
    }
    void saveWritesTheBoxesAndThenTheHeadings()
    {
        QFETCH(QString, fax);
        QFETCH(QString, email);
        TestDatabase t;
        auto main = signed_in::mainWindow(t);
        MessageRecorder boxes;
        CompanyInfo w(*main);
        w.show();
        // The apostrophes make the save write text that needs quoting.
        info(w, 0)->setText(QStringLiteral("O'Brien's Stores"));
        info(w, 1)->setText(QStringLiteral("4 Dock Lane"));
        info(w, 2)->setText(QStringLiteral("555-1, 555-2"));
        info(w, 3)->setText(fax);
        info(w, 5)->setText(email);
        info(w, 8)->setText(QStringLiteral("Paint"));
        // Written elsewhere while the window is open: not the window's columns, so they stay.
        t.db().exec("UPDATE BusinessInfo SET CoMemo = 'meeting at 3', Posting = 0, CCode = 'Rs'");
        w.findChild<QPushButton*>("SaveBttn")->click();
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(stored(t, "Name"), QStringLiteral("O'Brien's Stores"));
        QCOMPARE(stored(t, "Fax"), fax);
        QCOMPARE(stored(t, "Description"), QStringLiteral("Paint"));
        // The three columns are joined into one text: 'meeting at 3', then 0, then 'Rs' gives
        // "meeting at 30Rs". This proves the save left all three as they were written elsewhere.
        QCOMPARE(stored(t, "CoMemo || Posting || CCode"), QStringLiteral("meeting at 30Rs"));
        QCOMPARE(main->BizName, QStringLiteral("O'Brien's Stores"));
        QCOMPARE(main->BizAdd, QStringLiteral("4 Dock Lane"));
        QFETCH(QString, bizTel);
        QFETCH(QString, bizEMail);
        QCOMPARE(main->BizTel, bizTel);
        QCOMPARE(main->BizEMail, bizEMail);
    }

    void aControlCharacterStoredIsShownAsASpaceAndWrittenSoOnlyBySave()
    {
        TestDatabase t;
        // A tab and a CR LF pair are stored so that the display can be checked: each shows as a
        // single space.
        t.db().exec("UPDATE BusinessInfo SET Telephones = ?, Fax = ?", {"555-1\t555-2", "123\r\n456"});
        auto main = signed_in::mainWindow(t);
        MessageRecorder boxes;
        {
            CompanyInfo w(*main);
            w.show();
            QCOMPARE(info(w, 2)->text(), QStringLiteral("555-1 555-2"));
            QCOMPARE(info(w, 3)->text(), QStringLiteral("123 456"));
            w.findChild<QPushButton*>("CancelBttn")->click();
        }
        // Cancel writes nothing, so the raw tab is still stored.
        QCOMPARE(stored(t, "Telephones"), QStringLiteral("555-1\t555-2"));
        CompanyInfo w(*main);
        w.show();
        // Saving with no edits writes the spaced text that the boxes show, replacing the control
        // characters in the row.
        w.findChild<QPushButton*>("SaveBttn")->click();
        QCOMPARE(stored(t, "Telephones"), QStringLiteral("555-1 555-2"));
        QCOMPARE(stored(t, "Fax"), QStringLiteral("123 456"));
        // The heading is built from the saved values, so it carries the spaces too.
        QCOMPARE(main->BizTel, QStringLiteral("Tel: 555-1 555-2   Fax: 123 456"));
        QVERIFY(boxes.boxes().empty());
    }

    void cancelAndRefusalsWriteNothing()
    {
        TestDatabase t;
        auto main = signed_in::mainWindow(t);
        MessageRecorder boxes;
        {
            CompanyInfo w(*main);
            w.show();
            info(w, 0)->setText(QStringLiteral("Dropped"));
            w.findChild<QPushButton*>("CancelBttn")->click();
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        QCOMPARE(stored(t, "Name"), QStringLiteral("My Business"));
        QCOMPARE(main->BizName, QStringLiteral("My Business"));
        QVERIFY(boxes.boxes().empty());

        // Without the business row the save says so and keeps the window and the headings.
        t.db().exec("DELETE FROM BusinessInfo");
        CompanyInfo w(*main);
        w.show();
        info(w, 0)->setText(QStringLiteral("Nowhere"));
        // Calling the handler directly runs the save even with no business row. The recorded box
        // and the still-visible window show that it was refused.
        w.SaveBttn_Click();
        QCOMPARE(boxes.last().title, QStringLiteral("Cannot Save"));
        QVERIFY(w.isVisible());
        QCOMPARE(main->BizName, QStringLiteral("My Business"));
    }

    void anOperatorWhoOpensItByNameIsRefused()
    {
        // The lambda runs once the operator has been refused. It tries a save anyway and checks
        // that Name still holds the seeded value.
        signed_in::checkRefusedToOperator<CompanyInfo>(
            "You do not have access to edit business details.", [](CompanyInfo& w, TestDatabase& t) {
                info(w, 0)->setText(QStringLiteral("Mine now"));
                w.SaveBttn_Click();
                QCOMPARE(stored(t, "Name"), QStringLiteral("My Business"));
            });
    }
};

WINDOW_TEST_MAIN(CompanyInfoTest)
#include "company_info_test.moc"
