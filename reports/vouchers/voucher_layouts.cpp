// The two voucher layouts, in twips from the left edge of the printable width.
#include "reports/vouchers/voucher_layouts.h"

#include <QColor>

#include "platform/report/report_feed.h"
#include "reports/vouchers/voucher_query.h"

namespace reports {
namespace {

using report::Align;
using report::Aggregate;
using report::DataFormat;
using report::Section;
using report::SectionKind;
using report::Twips;

// Printable width of a voucher: 10080 twips is seven inches at 1440 twips per inch.
constexpr Twips kWidth = 10080;
constexpr Twips kRow = 240;         // one line of text
constexpr Twips kRuleHeight = 45;   // the thick rules are filled bars
// The totals of a voucher's 300 lines of the largest amount
// ("29,999,999,999,999,700.00", in bold) fit these columns set smaller.
constexpr Twips kDebitLeft = 6768;
// The debit and credit columns sit side by side at the right; the header captions, detail figures
// and footer totals all use these same lefts and widths, so the columns line up.
constexpr Twips kDebitWidth = 1590;
constexpr Twips kCreditLeft = 8352;
constexpr Twips kCreditWidth = 1575;
// Account names and line descriptions both start here; the detail section works out the name width
// from it.
constexpr Twips kNameLeft = 1440;
// Three signature lines at lefts 0, 4176 and 8352; the last ends at 8352 + 1725 = 10077, inside
// the width.
constexpr Twips kSignatureWidth = 1725;

// Light grey band drawn behind the column headings.
const QColor kGreyBand{224, 224, 224};
// Two decimals with thousands separators, negatives in parentheses: -1500 prints as (1,500.00).
const char* const kAmountFormat = "#,##0.00;(#,##0.00)";

// A filled black bar the full width and kRuleHeight high, used in place of a thick line.
void thickRule(Section& s, const QString& name, Twips top)
{
    s.shape(name, {0, top, kWidth, kRuleHeight}, Qt::black);
}

void addVoucherHeader(report::Report& r)
{
    // The empty labels in this section (CoName, CoAdd, CoTel, VLabel, DrLbl, CrLbl) are filled
    // later by initialiseVoucher, which finds them by section and control name.
    Section& s = r.addSection(SectionKind::GroupHeader, QStringLiteral("Section4"), 2800);
    s.label(QStringLiteral("CoName"), {0, 0, 8790, 400}).setPoints(14).setBold();
    s.label(QStringLiteral("CoAdd"), {0, 432, 8790, kRow});
    s.label(QStringLiteral("CoTel"), {0, 672, 8790, kRow});
    // Boxed flag at the top right, formatted with yesNo as the cancelled mark below is.
    s.text(QStringLiteral("Posted"), {8928, 0, 1152, 330}, "posted")
        .setFormat(DataFormat::yesNo("POSTED"))
        .setAlign(Align::Centre)
        .setBold()
        .setPoints(10)
        .setBorder(Qt::black);
    thickRule(s, QStringLiteral("Shape1"), 1008);
    s.label(QStringLiteral("VLabel"), {4752, 1224, 5325, 330})
        .setAlign(Align::Centre)
        .setBold()
        .setPoints(11)
        .setBorder(Qt::black);
    s.label(QStringLiteral("Label1"), {0, 1296, 1005, kRow}, QStringLiteral("Serial No :")).setBold();
    // Format "0" prints the serial number with no separators or decimals.
    s.text(QStringLiteral("DocNo"), {1008, 1296, 1290, kRow}, "docno").setFormat(DataFormat::number("0"));
    s.label(QStringLiteral("Label2"), {2448, 1296, 645, kRow}, QStringLiteral("Date :")).setBold();
    s.text(QStringLiteral("TranDate"), {3096, 1296, 1500, kRow}, "trandate")
        .setFormat(DataFormat::date("dd-MM-yyyy"));
    // Over the description line: large, and empty unless the voucher is cancelled.
    s.text(QStringLiteral("Cancel"), {0, 1440, kWidth, 855}, "cancel")
        .setFormat(DataFormat::yesNo("CANCELLED"))
        .setAlign(Align::Centre)
        .setPoints(36)
        .setBold()
        .setForeColor(QColor(255, 0, 0));
    s.label(QStringLiteral("Label3"), {0, 1728, 1290, kRow}, QStringLiteral("Description :")).setBold();
    // Runs from 1296 to the right edge (10080 - 1296 = 8784 wide) and may grow for long
    // descriptions.
    s.text(QStringLiteral("Desc"), {1296, 1728, kWidth - 1296, kRow}, "desc").setCanGrow();
    thickRule(s, QStringLiteral("Shape2"), 2304);
    // The grey band spans 2400 to 2664; the headings sit 12 twips inside it and the grey line at
    // 2664 marks its lower edge.
    s.shape(QStringLiteral("Shape3"), {0, 2400, kWidth, 264}, kGreyBand);
    s.label(QStringLiteral("Label4"), {144, 2412, 1305, kRow}, QStringLiteral("Acc Code")).setBold();
    s.label(QStringLiteral("Label5"), {kNameLeft, 2412, 2895, kRow}, QStringLiteral("Account Name")).setBold();
    s.label(QStringLiteral("DrLbl"), {kDebitLeft, 2412, kDebitWidth, kRow}).setAlign(Align::Right).setBold();
    s.label(QStringLiteral("CrLbl"), {kCreditLeft, 2412, kCreditWidth, kRow}).setAlign(Align::Right).setBold();
    s.line(QStringLiteral("Line1"), {0, 2664, kWidth, 0}).setForeColor(Qt::gray);
}

void addVoucherLines(report::Report& r, VoucherLayout which)
{
    const bool withDescriptions = which == VoucherLayout::Voucher1;
    // Voucher1 keeps the full span up to the debit column (6768 - 1440 = 5328); the other layout
    // leaves 138 twips clear, giving 5190.
    const Twips nameWidth = kDebitLeft - kNameLeft - (withDescriptions ? 0 : 138);
    // Voucher1's detail is taller (570 against 435) to fit the italic description row at 312 under
    // the account name.
    Section& s = r.addSection(SectionKind::Detail, QStringLiteral("Section1"), withDescriptions ? 570 : 435);
    // Every detail field reads from the voucher's lines member, kVoucherLines, so one detail row
    // prints per line.
    s.text(QStringLiteral("AccCode"), {144, 60, 1290, kRow}, "acccode").setMember(kVoucherLines).setFigure();
    s.text(QStringLiteral("AccName"), {kNameLeft, 60, nameWidth, kRow}, "accname").setMember(kVoucherLines).setCanGrow();
    s.text(QStringLiteral("Debit"), {kDebitLeft, 60, kDebitWidth, kRow}, "Debit")
        .setMember(kVoucherLines)
        .setFormat(DataFormat::money(kAmountFormat))
        .setAlign(Align::Right);
    s.text(QStringLiteral("Credit"), {kCreditLeft, 60, kCreditWidth, kRow}, "Credit")
        .setMember(kVoucherLines)
        .setFormat(DataFormat::money(kAmountFormat))
        .setAlign(Align::Right);
    if (withDescriptions)
        s.text(QStringLiteral("LineDesc"), {kNameLeft, 312, nameWidth, kRow}, "desc")
            .setMember(kVoucherLines)
            .setCanGrow()
            .setItalic();
}

void addVoucherFooter(report::Report& r, VoucherLayout which)
{
    Section& s = r.addSection(SectionKind::GroupFooter, QStringLiteral("Section5"),
                              which == VoucherLayout::Voucher1 ? 2593 : 2595);
    // Each voucher ends its page, so the next voucher starts on a new sheet.
    s.setPageBreakAfter();
    s.line(QStringLiteral("Line2"), {0, 144, kWidth, 0}).setForeColor(Qt::gray);
    // Its left is 6768 - 84 - 1500 = 5184, so the caption ends 84 twips before the debit total.
    s.label(QStringLiteral("Label6"), {kDebitLeft - 84 - 1500, 180, 1500, kRow}, QStringLiteral("Totals")).setAlign(Align::Right).setBold();
    // The totals sum the same Debit and Credit fields as the detail rows, in the same columns and
    // format, but bold.
    s.function(QStringLiteral("DebitTotal"), {kDebitLeft, 180, kDebitWidth, kRow}, Aggregate::Sum, "Debit")
        .setMember(kVoucherLines)
        .setFormat(DataFormat::money(kAmountFormat))
        .setAlign(Align::Right)
        .setBold();
    s.function(QStringLiteral("CreditTotal"), {kCreditLeft, 180, kCreditWidth, kRow}, Aggregate::Sum, "Credit")
        .setMember(kVoucherLines)
        .setFormat(DataFormat::money(kAmountFormat))
        .setAlign(Align::Right)
        .setBold();
    thickRule(s, QStringLiteral("Shape4"), 432);
    // Two lines high, like the words beside it, so that a wide font wraps the caption instead of cutting it.
    s.label(QStringLiteral("Label7"), {0, 720, 1575, 2 * kRow}, QStringLiteral("Amount in Words :")).setBold();
    // Starts just past the caption at 1584 and ends at 1584 + 8490 = 10074, inside the width.
    s.text(QStringLiteral("WordsAmt"), {1584, 720, 8490, 2 * kRow}, "wordsamt");
    // One entry per signature: the line's and label's control names, the caption, the left edge
    // and the caption's alignment within its line.
    const struct {
        const char* line;
        const char* label;
        const char* caption;
        Twips left;
        Align align;
    } signatures[] = {
        {"Line3", "Label8", "Prepared By", 0, Align::Left},
        {"Line4", "Label9", "Checked By", 4176, Align::Centre},
        {"Line5", "Label10", "Approved By", 8352, Align::Right},
    };
    // Each caption sits 16 twips under its line and is exactly as wide, so Left, Centre and Right
    // place it at the start, middle or end of that line.
    for (const auto& sig : signatures) {
        s.line(QLatin1String(sig.line), {sig.left, 2000, kSignatureWidth, 0});
        s.label(QLatin1String(sig.label), {sig.left, 2016, kSignatureWidth, kRow}, QLatin1String(sig.caption))
            .setAlign(sig.align)
            .setBold();
    }
    // Filled with the user's name by initialiseVoucher.
    s.label(QStringLiteral("PrintByLbl"), {0, 2304, 4000, kRow});
}

} // namespace

// The sections are added in print order: the voucher header, its lines, then the footer with
// totals and signatures.
report::Report voucherLayout(VoucherLayout which)
{
    report::Report r(QStringLiteral("Voucher"));
    r.width = kWidth;
    r.margins = {1000, 500, 300, 300};
    addVoucherHeader(r);
    addVoucherLines(r, which);
    addVoucherFooter(r, which);
    return r;
}

// Fills the empty labels of the voucher layout by section and control name; a currency symbol of
// "$" gives the headings "Debit ($)" and "Credit ($)".
void initialiseVoucher(report::ReportFeed& feed, const VoucherCaptions& captions)
{
    feed.setCaption(u"Section4", u"CoName", captions.bizName);
    feed.setCaption(u"Section4", u"CoAdd", captions.bizAdd);
    feed.setCaption(u"Section4", u"CoTel", captions.bizTel);
    feed.setCaption(u"Section4", u"DrLbl", QStringLiteral("Debit (") + captions.currencySymbol + u')');
    feed.setCaption(u"Section4", u"CrLbl", QStringLiteral("Credit (") + captions.currencySymbol + u')');
    feed.setCaption(u"Section4", u"VLabel", captions.heading);
    feed.setCaption(u"Section5", u"PrintByLbl", captions.userName);
}

} // namespace reports
