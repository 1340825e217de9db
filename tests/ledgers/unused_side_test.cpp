// A line is a debit or a credit, and the side it does not use is empty on
// every screen and page that lists lines: the account ledger's grid and print,
// the multi-ledger print, the day book's grid and print and the job ledger's
// grid and print, over the hand-made book (whose lines store that side null).
#include <functional>
#include <memory>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "ledgers/acc_ledgers.h"
#include "ledgers/daily_journal.h"
#include "ledgers/day_book_model.h"
#include "ledgers/job_ledgers.h"
#include "ledgers/ledger_model.h"
#include "ledgers/print_ledgers.h"
#include "main/parent.h"
#include "main/window_catalog.h"
#include "platform/data/database.h"
#include "platform/forms/window_host.h"
#include "platform/report/preview.h"
#include "platform/shell/environment.h"
#include "tests/ledgers/signed_in_book.h"
#include "tests/support/page_rows.h"
#include "tests/support/window_test_main.h"

namespace acc = testing_support::acc;
using testing_support::child;

namespace {

// The hand-made book with every line described by its serial ("line 7"), so
// that a printed line is known by its text, and the rent and sales lines of
// two vouchers carried by a job.
struct Fixture : testing_support::SignedInBook {
    std::int64_t job = 0;
    Fixture()
    {
        t.db().exec("UPDATE SubTransactions SET \"Desc\" = 'line ' || Serial");
        t.db().exec("INSERT INTO Jobs (JobNo, JobDesc, CustomerName, JobIncharge, Status) VALUES (5, 'Fit', 'Zafar', 'Bilal', 0)");
        job = t.db().lastInsertId();
        t.db().exec("UPDATE Transactions SET JobID = ? WHERE TranDate IN ('2026-07-05', '2026-08-10')", {job});
    }
};

// What a window of the table shows: its grid's model and the two amount
// columns (none for a print alone), after Display; and the preview of Print.
struct Shown {
    std::unique_ptr<QWidget> window;
    const QAbstractItemModel* grid = nullptr;
    int debit = -1, credit = -1;
};

using Open = std::function<Shown(Fixture&)>;

Shown accountLedger(Fixture& f)
{
    auto w = std::make_unique<ledgers::AccLedgers>(*f.main);
    child<QLineEdit>(*w, "ACodeTxt")->setText(QString::number(acc::Rent));
    child<QCheckBox>(*w, "DateOpt")->setChecked(false);
    w->ViewBttn_Click();
    const auto* model = w->ledgerModel();
    w->PrintBttn_Click();
    return {std::move(w), model, ledgers::LedgerModel::Debit, ledgers::LedgerModel::Credit};
}

Shown multiLedger(Fixture& f)
{
    auto w = std::make_unique<ledgers::PrintLedgers>(*f.main);
    w->Timer1_Timer();
    child<QRadioButton>(*w, "LedgerOpt_1")->setChecked(true);
    child<QComboBox>(*w, "MainList")->setCurrentText(QString::fromStdString(
        f.t.db().scalar("SELECT l.Type || ' (' || n.AccNatureTop || ')' FROM AccLevel1 l"
                        " JOIN FSNature n ON n.NatureID = l.NatureID WHERE l.TypeID = ?",
                        {testing_support::kExpenses}).toText()));
    w->PrintBttn_Click();
    return {std::move(w)};
}

Shown dayBook(Fixture& f)
{
    auto w = std::make_unique<ledgers::DailyJournal>(*f.main);
    child<QDateEdit>(*w, "LedgerDt_0")->setDate(QDate(2026, 6, 30));
    child<QDateEdit>(*w, "LedgerDt_1")->setDate(QDate(2027, 6, 30));
    w->ViewBttn_Click();
    const auto* model = w->dayBookModel();
    w->PrintBttn_Click();
    return {std::move(w), model, ledgers::DayBookModel::Debit, ledgers::DayBookModel::Credit};
}

Shown jobLedger(Fixture& f)
{
    auto w = std::make_unique<ledgers::JobLedgers>(*f.main);
    auto* list = child<QComboBox>(*w, "JobList");
    list->setCurrentIndex(list->findData(QVariant::fromValue<qlonglong>(f.job)));
    w->ViewBttn_Click();
    const auto* model = child<QTableView>(*w, "LedgerGrid")->model();
    const auto column = [model](const char* heading) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString().trimmed() == QLatin1String(heading))
                return c;
        return -1;
    };
    const int debit = column("Debit"), credit = column("Credit");
    w->PrintBttn_Click();
    return {std::move(w), model, debit, credit};
}

bool isAmount(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("^\\(?-?[0-9,]+\\.[0-9]{2}\\)?$"));
    return amount.match(text).hasMatch();
}

} // namespace

Q_DECLARE_METATYPE(Open)

class UnusedSideTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        shell::setScreenWidthTwips(20000);
        forms::WindowHost::setModalNonBlocking(true);
    }
    void init() { shell::setToday(QDate(2026, 12, 10)); }
    void cleanup() { app::clearWindows(); }

    void theSideALineDoesNotUseIsEmptyOnScreenAndOnPaper_data()
    {
        QTest::addColumn<Open>("open");
        QTest::addColumn<int>("lines");           // listed on screen or on paper
        QTest::addColumn<int>("amountsPerLine");  // printed: the side used, and a balance where there is one
        QTest::newRow("account ledger") << Open(accountLedger) << 4 << 2;
        QTest::newRow("multi-ledger") << Open(multiLedger) << 4 << 2;
        QTest::newRow("day book") << Open(dayBook) << 21 << 1;
        QTest::newRow("job ledger") << Open(jobLedger) << 2 << 2;
    }
    void theSideALineDoesNotUseIsEmptyOnScreenAndOnPaper()
    {
        QFETCH(Open, open);
        QFETCH(int, lines);
        QFETCH(int, amountsPerLine);
        Fixture f;
        const Shown shown = open(f);
        QVERIFY(f.messages.boxes().empty());

        if (shown.grid) {
            QCOMPARE(shown.grid->rowCount(), lines);
            for (int row = 0; row < lines; ++row) {
                const QString dr = shown.grid->index(row, shown.debit).data().toString();
                const QString cr = shown.grid->index(row, shown.credit).data().toString();
                QVERIFY2(dr.isEmpty() != cr.isEmpty(), qPrintable(QStringLiteral("row %1: %2 | %3").arg(row).arg(dr, cr)));
                QVERIFY(isAmount(dr.isEmpty() ? cr : dr));
            }
        }

        report::PreviewWindow* preview = testing_support::previewOver(*shown.window);
        QVERIFY(preview);
        int printed = 0;
        for (const auto& page : preview->document().pages)
            for (const QStringList& row : testing_support::rowsOf(page)) {
                if (row.filter(QRegularExpression(QStringLiteral("^line [0-9]+$"))).isEmpty())
                    continue;
                ++printed;
                QCOMPARE(int(std::count_if(row.begin(), row.end(), isAmount)), amountsPerLine);
            }
        QCOMPARE(printed, lines);
    }
};

WINDOW_TEST_MAIN(UnusedSideTest)
#include "unused_side_test.moc"
