// The income statement window: its options, the check and the print.
#include "statements/income_statement.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "main/default_period.h"
#include "main/parent.h"
#include "platform/data/database.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/messages.h"
#include "platform/report/report_feed.h"
#include "platform/shell/environment.h"
#include "reports/statements/statement_layouts.h"
#include "statements/report_window.h"
#include "statements/statement_store.h"

namespace statements {

// Builds the controls and the layout, then sets the pickers' enabled state for the checked option
// and fills their dates. The three option buttons share one group whose ids 0, 1 and 2 are also
// their indexes in m_period.
IncomeStatement::IncomeStatement(app::Parent& main, QWidget* parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("IncomeStatement"));
    setWindowTitle(QStringLiteral("Income Statement"));

    auto* title = titleLabel(this, "Label2", QStringLiteral("Income Statement"));
    auto* options = new QButtonGroup(this);
    // The & in each caption marks the option's keyboard mnemonic, so Alt+D, Alt+U and Alt+F pick
    // them.
    const char* const captions[] = {"To &date", "&Upto", "For Period &From"};
    for (int i = 0; i < 3; ++i) {
        m_period[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        m_period[i]->setObjectName(QStringLiteral("Period_%1").arg(i));
        options->addButton(m_period[i], i);
    }
    m_period[0]->setChecked(true);
    // idClicked is emitted for clicks only, not for the setChecked above, so the first enabled
    // state is set by the explicit call at the end of the constructor.
    connect(options, &QButtonGroup::idClicked, this, &IncomeStatement::Period_Click);

    m_dateUpto = forms::makeDatePicker(this, "DateUpto");
    m_dateFrom = forms::makeDatePicker(this, "DateFrom");
    m_dateTo = forms::makeDatePicker(this, "DateTo");
    auto* toLbl = new QLabel(QStringLiteral("To"), this);
    toLbl->setObjectName(QStringLiteral("Label1"));

    m_preview = new QPushButton(QStringLiteral("View"), this);
    m_preview->setObjectName(QStringLiteral("PreviewBttn"));
    // Keeps View from acting as the dialog's default button, so pressing Enter in a date picker
    // does not start a print.
    m_preview->setAutoDefault(false);
    connect(m_preview, &QPushButton::clicked, this, &IncomeStatement::PreviewBttn_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(m_period[0], 0, 0);
    grid->addWidget(m_period[1], 1, 0);
    grid->addWidget(m_dateUpto, 1, 1);
    grid->addWidget(m_period[2], 2, 0);
    grid->addWidget(m_dateFrom, 2, 1);
    grid->addWidget(toLbl, 2, 2);
    grid->addWidget(m_dateTo, 2, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addWidget(m_preview, 0, Qt::AlignRight);

    // Index 0, "To date", disables all three pickers.
    Period_Click(0);
    Form_Load();
}

// The default period comes from today and the main window's financial-year bounds. Upto and To
// both take its end and From its start, so each option opens on a filled date.
void IncomeStatement::Form_Load()
{
    const app::Period period = app::defaultPeriod(shell::today(), m_main.FYStart, m_main.FYEnd);
    m_dateUpto->setDate(period.end);
    m_dateTo->setDate(period.end);
    m_dateFrom->setDate(period.start);
}

// Only the pickers of the chosen option accept input: 1 enables Upto alone, 2 enables From and To,
// and 0 enables none. A disabled picker keeps its date.
void IncomeStatement::Period_Click(int index)
{
    m_dateUpto->setEnabled(index == 1);
    m_dateFrom->setEnabled(index == 2);
    m_dateTo->setEnabled(index == 2);
}

void IncomeStatement::PreviewBttn_Click()
{
    const bool between = m_period[2]->isChecked();
    // Only the From/To option is checked. Equal dates pass, so a one-day period is allowed, while
    // a From date later than the To date is refused and nothing is read.
    if (between && m_dateFrom->date() > m_dateTo->date()) {
        forms::showFailure(this, {QStringLiteral("Invalid Date"),
                                  QStringLiteral("The ending date should be greater than the beginning date."),
                                  QString()});
        return;
    }
    // View stays disabled while the print runs. buttonBack is handed to runPrint in both of its
    // last two places, and each turns View back on.
    m_preview->setEnabled(false);
    // "To date" names today, so it counts the lines up to today: a voucher
    // dated later is not yet part of the period it names.
    StatementPeriod period{std::nullopt, shell::today()};
    // With no `from`, the statement counts from before all lines of the year, and the heading
    // names only the end date.
    PLSPeriod = periodEndedText(shell::today());
    if (m_period[1]->isChecked()) {
        period.to = m_dateUpto->date();
        // Upto moves only the end, to the picked date.
        PLSPeriod = periodEndedText(period.to);
    } else if (between) {
        // Both bounds count, because the store cuts the end at the day after `to`.
        period = {m_dateFrom->date(), m_dateTo->date()};
        PLSPeriod = periodBetweenText(m_dateFrom->date(), m_dateTo->date());
    }
    const auto buttonBack = [this] { m_preview->setEnabled(true); };
    runPrint(this, PLSRst, [this, &period] {
        // The rows of an earlier statement are closed before the new read takes their place.
        PLSRst.close();
        PLSRst = incomeStatement(*m_main.Pelkconn, m_main.FYID, period);
        // The report is built on the rows just read and on the heading text, and it is shown as a
        // child of this dialog.
        statement_reports::IncStatement(PLSRst, statementSource(m_main, PLSPeriod))->show(this);
    }, buttonBack, buttonBack);
}

} // namespace statements
