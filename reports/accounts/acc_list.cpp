// The printed chart of accounts: main types on a grey band, their sub types,
// and under each sub type its accounts, code then name, in code order.
#include "reports/accounts/acc_list.h"

#include <QColor>

#include "platform/data/hierarchy.h"

namespace account_reports {

using report::Section;
using report::SectionKind;

// Builds the layout with no data bound, in the order the sections are added: report header, an
// empty page header, the main-type and sub-type group headers, the account detail, the two group
// footers in reverse order of their headers, the standard page footer and an empty report footer.
// Sections of height 0 take no room on the page.
report::Report accListLayout()
{
    report::Report r(QStringLiteral("Chart of Accounts"));
    r.width = 9360;
    r.margins = {1200, 1000, 300, 300};
    const report::Twips w = r.width;
    const QColor grey(0x80, 0x80, 0x80);

    // CoName is given no text here. The title label alone carries its text in the layout, at 14.25
    // points and bold.
    Section& top = r.addSection(SectionKind::ReportHeader, QStringLiteral("Section4"), 850);
    top.label(QStringLiteral("CoName"), {0, 60, w, 250});
    top.label(QStringLiteral("RptLbl"), {0, 360, w, 400}, QStringLiteral("Chart of Accounts"))
        .setPoints(14.25)
        .setBold();
    r.addSection(SectionKind::PageHeader, QStringLiteral("Section2"), 0);

    // The shape is added before the two texts, so its light grey band is drawn underneath them.
    // The texts here set no member, so they read the hierarchy's top level; the sub types read
    // "level2" and the accounts read "level3".
    Section& mainTypes = r.addSection(SectionKind::GroupHeader, QStringLiteral("Section6"), 550);
    mainTypes.shape(QStringLiteral("Shape1"), {0, 120, w, 330}, QColor(0xE0, 0xE0, 0xE0));
    mainTypes.text(QStringLiteral("Text3"), {144, 150, 1152, 285}, "typeid")
        .setFigure().setBold().setItalic().setForeColor(grey);
    mainTypes.text(QStringLiteral("Text1"), {1440, 150, 7776, 285}, "type")
        .setBold().setItalic().setForeColor(grey);

    Section& subTypes = r.addSection(SectionKind::GroupHeader, QStringLiteral("Section8"), 300);
    subTypes.text(QStringLiteral("Text5"), {144, 0, 1155, 285}, "level2id")
        .setMember("level2").setFigure().setBold().setItalic().setForeColor(grey);
    // The sub type's name is the only control in this layout marked setCanGrow. The account name
    // in the detail is not, and keeps its 285 height.
    subTypes.text(QStringLiteral("Text4"), {1440, 0, 7770, 285}, "l2accname")
        .setMember("level2").setBold().setItalic().setForeColor(grey).setCanGrow();

    Section& accounts = r.addSection(SectionKind::Detail, QStringLiteral("Section1"), 285);
    accounts.text(QStringLiteral("Text6"), {144, 0, 1152, 285}, "acccode").setMember("level3").setItalic().setFigure();
    accounts.text(QStringLiteral("Text2"), {1440, 0, 7776, 285}, "accname")
        .setMember("level3").setBold().setItalic();

    r.addSection(SectionKind::GroupFooter, QStringLiteral("Section9"), 0);
    r.addSection(SectionKind::GroupFooter, QStringLiteral("Section7"), 0);
    report::addStandardPageFooter(r, QStringLiteral("Section3"), 390);
    r.addSection(SectionKind::ReportFooter, QStringLiteral("Section5"), 0);
    return r;
}

// Wraps the layout in a feed over CARst, passing AtEnd::CloseData, and sets the company and the
// "printed by" line. The caller owns the returned feed.
std::unique_ptr<report::ReportFeed> AccList(platform::Hierarchy& CARst, const QString& bizName,
                                            const QString& userName)
{
    auto feed = std::make_unique<report::ReportFeed>(accListLayout(), CARst, report::AtEnd::CloseData);
    feed->setCompany(bizName);
    feed->setUserLine(report::UserLine::PrintedBy, userName);
    return feed;
}

} // namespace account_reports
