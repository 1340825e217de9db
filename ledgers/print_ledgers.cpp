// The multi-ledger print window: its layout, the refresh and the print.
#include "ledgers/print_ledgers.h"

#include <cassert>
#include <exception>
#include <memory>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ledgers/account_code_rules.h"
#include "ledgers/account_pick_list.h"
#include "ledgers/multi_ledger_store.h"
#include "ledgers/window_parts.h"
#include "main/default_period.h"
#include "main/parent.h"
#include "platform/data/database.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/messages.h"
#include "platform/forms/name_list.h"
#include "platform/report/report_feed.h"
#include "platform/shell/environment.h"
#include "reports/ledgers/acc_ledger_multi.h"

namespace ledgers {
namespace {

// Clearing the index alone leaves typed text in an editable combo; clearing the edit text as well
// makes the box show nothing, so exactEntry no longer matches an entry.
void emptyCombo(QComboBox* combo)
{
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

} // namespace

PrintLedgers::PrintLedgers(app::Parent& main, QWidget* parent) : QDialog(parent), m_main(main)
{
    // Every query of this window goes through `*main.Pelkconn`, so the connection must exist
    // before the window is made.
    assert(main.Pelkconn);
    setObjectName(QStringLiteral("PrintLedgers"));
    setWindowTitle(QStringLiteral("Print Accounts Ledgers"));

    auto* heading = named(new QLabel(QStringLiteral("Print Accounts Ledgers"), this), "HeadingLbl");
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 4);
    heading->setFont(headingFont);
    m_wait = named(new QLabel(QStringLiteral("Updating Ledgers, Please Wait ......"), this), "WaitLbl");
    m_wait2 = named(new QLabel(QStringLiteral("(This may take a few minutes.)"), this), "WaitLbl2");

    m_frame = named(new QFrame(this), "LFrame");
    // The button ids 0, 1 and 2 passed to the group are the indexes LedgerOpt_Click receives.
    // checkedSelection reads m_opt[1] as main type and m_opt[2] as range.
    const char* optNames[] = {"LedgerOpt_0", "LedgerOpt_1", "LedgerOpt_2"};
    const char* optTexts[] = {"All Accounts", "Main Account Type", "Range"};
    auto* options = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = named(new QRadioButton(QString::fromLatin1(optTexts[i]), m_frame), optNames[i]);
        options->addButton(m_opt[i], i);
    }
    m_mainList = new forms::NameList(m_frame, "MainList", forms::NameList::Typing::AsTyped);
    m_subTypeOpt = named(new QCheckBox(QStringLiteral("Sub Type"), m_frame), "SubTypeOpt");
    m_subList = new forms::NameList(m_frame, "SubList", forms::NameList::Typing::AsTyped);
    m_codeFrom = named(new QLineEdit(m_frame), "CodeFrom");
    m_accFrom = named(new QLineEdit(m_frame), "AccFrom");
    m_codeTo = named(new QLineEdit(m_frame), "CodeTo");
    m_accTo = named(new QLineEdit(m_frame), "AccTo");
    for (QLineEdit* code : {m_codeFrom, m_codeTo})
        code->setFixedWidth(100);
    m_periodOpt = named(new QCheckBox(QStringLiteral("For Period From"), m_frame), "PeriodOpt");
    m_from = forms::makeDatePicker(m_frame, "LedgerDt_0");
    m_to = forms::makeDatePicker(m_frame, "LedgerDt_1");
    m_newPageOpt = named(new QCheckBox(QStringLiteral("Start Printing of Every Ledger on New Page"), m_frame),
                         "NewPageOpt");
    m_print = named(new QPushButton(QStringLiteral("Print"), this), "PrintBttn");

    auto* grid = new QGridLayout(m_frame);
    grid->addWidget(m_opt[0], 0, 0);
    grid->addWidget(m_opt[1], 1, 0);
    grid->addWidget(m_mainList, 1, 1, 1, 3);
    grid->addWidget(m_subTypeOpt, 2, 0, Qt::AlignRight);
    grid->addWidget(m_subList, 2, 1, 1, 3);
    grid->addWidget(m_opt[2], 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("From"), m_frame), 4, 0, Qt::AlignRight);
    grid->addWidget(m_codeFrom, 4, 1);
    grid->addWidget(m_accFrom, 4, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("To"), m_frame), 5, 0, Qt::AlignRight);
    grid->addWidget(m_codeTo, 5, 1);
    grid->addWidget(m_accTo, 5, 2, 1, 2);
    grid->addWidget(m_periodOpt, 6, 0);
    grid->addWidget(m_from, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), m_frame), 6, 2, Qt::AlignRight);
    grid->addWidget(m_to, 6, 3);
    grid->addWidget(m_newPageOpt, 7, 0, 1, 4);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_wait);
    layout->addWidget(m_wait2);
    layout->addWidget(m_frame, 1);
    layout->addStretch();   // holds the wait labels together while the options are hidden
    layout->addLayout(buttons);
    resize(620, 420);

    // The picker works on the four code and name boxes created above, so it is made after them.
    m_picker = new AccRangePicker(*main.Pelkconn, main.AccListRst, this, m_codeFrom, m_accFrom, m_codeTo, m_accTo);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // The refresh waits for the first timeout, so the window can be shown with its wait labels
    // before the long work starts.
    m_timer->setInterval(200);

    connect(m_timer, &QTimer::timeout, this, &PrintLedgers::Timer1_Timer);
    // idToggled fires for the button switched off as well as the one switched on. Reacting only to
    // `on` runs LedgerOpt_Click once per change of option.
    connect(options, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) LedgerOpt_Click(id); });
    connect(m_subTypeOpt, &QCheckBox::toggled, this, &PrintLedgers::SubTypeOpt_Click);
    connect(m_periodOpt, &QCheckBox::toggled, this, &PrintLedgers::PeriodOpt_Click);
    connect(m_mainList, &forms::NameList::choiceChanged, this, &PrintLedgers::MainList_Change);
    connect(m_print, &QPushButton::clicked, this, &PrintLedgers::PrintBttn_Click);

    // Runs after every connect, so the checks Form_Load makes also reach the slots.
    Form_Load();
}

PrintLedgers::~PrintLedgers() = default;

void PrintLedgers::Form_Load()
{
    m_picker->setCodeFocus(false);
    // The start and end come from today and the financial year's bounds.
    const app::Period period = app::defaultPeriod(shell::today(), m_main.FYStart, m_main.FYEnd);
    m_from->setDate(period.start);
    m_to->setDate(period.end);
    m_mainList->clear();
    // If the main types cannot be read, the error is shown and the window still opens with an
    // empty list.
    try {
        for (const MainTypeEntry& t : mainTypes(*m_main.Pelkconn))
            m_mainList->addItem(QString::fromStdString(t.text), QVariant::fromValue<qint64>(t.typeId));
    } catch (const std::exception& e) {
        forms::showError(this, e);
    }
    m_opt[0]->setChecked(true);
    LedgerOpt_Click(0);
    // Applies the Period checkbox's state to both date pickers.
    PeriodOpt_Click();
    // The options stay hidden and Print stays disabled until Timer1_Timer has run the refresh.
    m_wait->show();
    m_wait2->show();
    m_frame->hide();
    m_print->setEnabled(false);
    m_timer->start();
}

void PrintLedgers::Timer1_Timer()
{
    // The timer is stopped before the refresh and checked here. A timeout delivered while the
    // refresh or its error box is running then returns at once, so the refresh runs only once.
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    try {
        // This runs on the window's thread and may take minutes, with the wait labels showing
        // meanwhile.
        refreshStoredBalances(*m_main.Pelkconn, m_main.FYID);
    } catch (const std::exception& e) {
        // The stored values stay as they were; the print does not read them.
        forms::showError(this, e);
    }
    // The options and Print are shown whether or not the refresh failed.
    m_wait->hide();
    m_wait2->hide();
    m_frame->show();
    m_print->setEnabled(true);
}

void PrintLedgers::LedgerOpt_Click(int index)
{
    const bool mainType = index == 1;
    const bool range = index == 2;
    // Leaving the main-type option drops its main choice, sub-type check and sub list. A later
    // switch back therefore starts empty.
    if (!mainType) {
        emptyCombo(m_mainList);
        m_subTypeOpt->setChecked(false);
        m_subList->clear();
    }
    m_mainList->setEnabled(mainType);
    m_subTypeOpt->setEnabled(mainType);
    // The sub list is enabled only through SubTypeOpt_Click, once Sub Type is checked.
    m_subList->setEnabled(false);
    for (QLineEdit* box : {m_codeFrom, m_codeTo, m_accFrom, m_accTo})
        box->setEnabled(range);
}

void PrintLedgers::SubTypeOpt_Click()
{
    m_subList->setEnabled(m_subTypeOpt->isChecked());
}

void PrintLedgers::PeriodOpt_Click()
{
    m_from->setEnabled(m_periodOpt->isChecked());
    m_to->setEnabled(m_periodOpt->isChecked());
}

void PrintLedgers::MainList_Change()
{
    // The sub list is reloaded only when the typed text is exactly one of the main types. A partly
    // typed name leaves the old list in place.
    if (const int i = forms::exactEntry(m_mainList); i >= 0) {
        m_subList->clear();
        try {
            for (const SubTypeEntry& s : subTypesOf(*m_main.Pelkconn, m_mainList->itemData(i).value<qint64>()))
                m_subList->addItem(QString::fromStdString(s.name), QVariant::fromValue<qint64>(s.level2Id));
        } catch (const std::exception& e) {
            forms::showError(this, e);
        }
    }
    // The sub type is emptied after any change, so a sub type chosen under another main type is
    // never kept.
    emptyCombo(m_subList);
}

// Returns nullopt after showing the reason for the failure, and PrintBttn_Click then stops.
std::optional<AccountSelection> PrintLedgers::checkedSelection()
{
    if (m_opt[1]->isChecked()) {
        // When Sub Type is checked, the sub type alone selects the accounts and the main type is
        // not read.
        if (m_subTypeOpt->isChecked()) {
            const int i = forms::exactEntry(m_subList);
            if (i < 0) {
                forms::showFailure(this, {QStringLiteral("Select Account Type"),
                                          QStringLiteral("Select correct sub account type to print ledgers."), {}});
                return std::nullopt;
            }
            return AccountSelection::subType(m_subList->itemData(i).value<qint64>());
        }
        const int i = forms::exactEntry(m_mainList);
        if (i < 0) {
            forms::showFailure(this, {QStringLiteral("Select Account Type"),
                                      QStringLiteral("Select correct main account type to print ledgers."), {}});
            return std::nullopt;
        }
        return AccountSelection::mainType(m_mainList->itemData(i).value<qint64>());
    }
    if (m_opt[2]->isChecked()) {
        // The name boxes are tested rather than the code boxes.
        if (m_accFrom->text().isEmpty()) {
            forms::showFailure(this, {QStringLiteral("Select Account Code"),
                                      QStringLiteral("Select account code to start from."), QStringLiteral("CodeFrom")});
            return std::nullopt;
        }
        if (m_accTo->text().isEmpty()) {
            forms::showFailure(this, {QStringLiteral("Select Account Code"),
                                      QStringLiteral("Select account code to end at."), QStringLiteral("CodeTo")});
            return std::nullopt;
        }
        // The order of the two codes is not checked: a reversed range holds no account.
        const auto from = parseAccountCode(m_codeFrom->text().toStdString());
        const auto to = parseAccountCode(m_codeTo->text().toStdString());
        // A code that does not parse becomes 0 in the range.
        return AccountSelection::range(from.value_or(0), to.value_or(0));
    }
    // Option 0 gives every account of the chart.
    return AccountSelection::all();
}

void PrintLedgers::PrintBttn_Click()
{
    const auto selection = checkedSelection();
    if (!selection)
        return;
    // Left empty unless For Period is checked, which asks for the whole year's ledgers.
    std::optional<DateRange> period;
    ledger_reports::AccLedgerMultiSource source{m_main.BizName, m_main.UName, m_main.CurrencySymbol, {},
                                                m_newPageOpt->isChecked()};
    if (m_periodOpt->isChecked()) {
        // The dates are not put in order. A start after the end lists no line, and every line
        // before the start goes to the opening.
        period = DateRange{m_from->date(), m_to->date()};
        source.period = ledger_reports::AccLedgerSource::Period{m_from->date(), m_to->date()};
    }
    // Lets go of the previous print's rows before the new ones are read.
    m_multiLedgersQry.reset();
    // The figures are worked out from the lines as each slice of accounts is
    // read; the first page needs only the first slice.
    try {
        // The constructor reads the selected accounts and the book's change mark in one read, and
        // no lines yet. Each slice is worked out later, when the report reads it.
        auto rows = std::make_shared<const MultiLedgerSlices>(*m_main.Pelkconn, m_main.FYID, *selection, period);
        // The window keeps the rows alive while the report shows them.
        m_multiLedgersQry = rows;
        // The report lets go of its rows when it ends, unless a later print
        // holds others by then.
        const auto end = [this, shown = rows.get()] {
            // Compares with the rows this report was given, so the end of an earlier report does
            // not drop the rows of a newer print.
            if (m_multiLedgersQry.get() == shown)
                m_multiLedgersQry.reset();
        };
        ledger_reports::makeAccLedgerMulti(std::move(rows), source, end)->show(this);
    } catch (const platform::DbError& e) {
        m_multiLedgersQry.reset();
        forms::showError(this, e);
    } catch (const std::exception& e) {
        // Only a layout that cannot be made lands here.
        m_multiLedgersQry.reset();
        forms::inform(this, QStringLiteral("Cannot Print"), QString::fromUtf8(e.what()));
    }
}

} // namespace ledgers
