// Tests for the preview window: caption, first page and size, page moves,
// saving as PDF and printing through their hooks, and the time to the first page.
#include "platform/report/preview.h"

#include <memory>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/data/database.h"
#include "platform/data/hierarchy.h"
#include "platform/forms/messages.h"
#include "platform/report/engine.h"
#include "platform/report/page_model.h"
#include "tests/support/cpu_clock.h"
#include "tests/support/window_test_main.h"

using report::Document;
using report::PreviewWindow;
using report::Report;
using report::SectionKind;

namespace {

// A flat report of numbered lines, about 50 to the page.
Report numberedReport()
{
    // The report's name becomes the window caption and, with ".pdf" added, the file name offered
    // when saving, as the caption and save tests check.
    Report r("Day Book");
    r.margins = {1000, 500, 300, 300};
    // A page header of height 400 whose fixed label repeats the report's name at the top of every
    // page.
    r.addSection(SectionKind::PageHeader, "Section2", 400).label("Head", {0, 0, 6000, 285}, "Day Book");
    // Each of the `rows` records fills one detail band of height 300; the tests rely on 120
    // records laying out as exactly 3 pages.
    auto& detail = r.addSection(SectionKind::Detail, "Section1", 300);
    detail.text("Text1", {0, 0, 1000, 285}, "N");
    // The description may grow taller than its band, so a long text can push later lines down.
    detail.text("Text2", {1000, 0, 5000, 285}, "Descr").setCanGrow();
    // A two-part money pattern: the part after the semicolon is used for negative values, which
    // are shown in parentheses.
    detail.text("Text3", {6000, 0, 1500, 285}, "N").setFormat(report::DataFormat::money("#,##0.00;(#,##0.00)"));
    // The footer label's %p and %P become the page number and the page total; the counting test
    // reads the result back from the first page's text runs as "Page 1 of N".
    r.addSection(SectionKind::PageFooter, "Section3", 390).label("Label10", {3000, 60, 3000, 240}, "Page %p of %P");
    return r;
}

// `rows` numbered lines.
platform::Hierarchy numberedRows(int rows)
{
    // Each call builds its own in-memory database, so no test sees another's rows.
    platform::Database db = platform::Database::createEmpty(":memory:");
    db.execScript("CREATE TABLE T (N INTEGER, Descr TEXT)");
    // One transaction around all the inserts, so filling 30000 rows costs a single commit.
    db.execScript("BEGIN");
    for (int i = 1; i <= rows; ++i)
        db.exec("INSERT INTO T VALUES (?, 'Cash sale against invoice')", {i});
    db.execScript("COMMIT");
    return platform::Hierarchy::flat(platform::Recordset::open(db, "SELECT N, Descr FROM T ORDER BY N"));
}

Document numberedPages(int rows)
{
    // Lays out every page at once, with a fixed date so that any dated text stays the same from
    // run to run.
    return report::layOut(numberedReport(), numberedRows(rows), QDate(2026, 3, 5));
}

// A report of `rows` lines of which only a first slice is counted.
std::shared_ptr<report::Pagination> countingPages(int rows)
{
    // The pagination reads the same report and rows but counts its pages separately from the
    // window.
    auto p = std::make_shared<report::Pagination>(numberedReport(), numberedRows(rows), QDate(2026, 3, 5));
    // Counting with an argument of zero leaves the count unfinished, so the window opens while
    // counting is still in progress.
    p->countFor(0);
    return p;
}

// Five slices of numbered lines, which fail to be read again once `failing`
// is set (the book busy past its timeout).
class FailingSlices : public report::SlicedData {
public:
    // Five slices of 120 lines each; a whole count of them is taken before `failing` is set.
    std::size_t sliceCount() const override { return 5; }
    std::shared_ptr<const platform::Hierarchy> slice(std::size_t) const override
    {
        // The exception's message, "database is locked", is what the window's message box must
        // show after its "Cannot Save" or "Cannot Print" title.
        if (failing)
            throw std::runtime_error("database is locked");
        return std::make_shared<const platform::Hierarchy>(numberedRows(120));
    }
    bool failing = false;
};

// Five slices of numbered lines read as of a state of the data, which the
// data may leave: before Print or Save PDF (the check before the first page
// says so) or while the pages are written (the check passes, and every slice
// from the second on, which the count no longer keeps, is refused).
class ChangingSlices : public report::SlicedData {
public:
    enum Change { None, BeforeThePrint, WhileItIsWritten };
    static constexpr const char* kChanged = "The book has changed since this print was made.";

    std::size_t sliceCount() const override { return 5; }
    std::shared_ptr<const platform::Hierarchy> slice(std::size_t index) const override
    {
        // Slice 0 stays readable in every mode, so the first page can still be shown; only later
        // slices are refused.
        if (change != None && index >= 1)
            throw platform::DataChanged(kChanged);
        return std::make_shared<const platform::Hierarchy>(numberedRows(120));
    }
    // Called before Print or Save PDF writes its first page; only BeforeThePrint fails here, so
    // WhileItIsWritten gets past this check and fails later, on slice 1.
    void checkReadable() const override
    {
        if (change == BeforeThePrint)
            throw platform::DataChanged(kChanged);
    }
    // Set by the test after the window has painted its first page, so the change takes effect only
    // for the print or save.
    Change change = None;
};

// Reads the page label by its object name "PageLbl"; this text is what the user sees, such as
// "Page 2 of 3".
QString pageLabel(const PreviewWindow& w)
{
    return w.findChild<QLabel*>("PageLbl")->text();
}

// Finds the button by its object name and clicks it with a real mouse event, so its clicked signal
// runs the same way as a user's click.
void click(const PreviewWindow& w, const char* button)
{
    QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
}

} // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function: each hook is cleared, so no lambda left from an earlier
    // test, which captures that test's locals by reference, can be called after those locals are
    // gone.
    void init()
    {
        report::setSaveFileHook({});
        report::setPrintHook({});
        forms::setMessageHook({});
    }

    void showsTheCaptionAndTheFirstPage()
    {
        // 120 lines lay out as three pages, and the window opens on page 0, shown as "Page 1 of
        // 3".
        PreviewWindow w(numberedPages(120));
        QCOMPARE(w.windowTitle(), QString("Day Book"));
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(pageLabel(w), QString("Page 1 of 3"));
        // On the first page there is nothing before it, so Previous is disabled while Next is
        // enabled.
        QVERIFY(!w.findChild<QPushButton*>("PrevBttn")->isEnabled());
        QVERIFY(w.findChild<QPushButton*>("NextBttn")->isEnabled());
        // It fits a 1024x768 screen with a window manager's title bar above it.
        constexpr int titleBar = 32;
        // Checked before show(), so the size the window gives itself at construction must already
        // leave room for a 32-pixel title bar on a 1024x768 screen.
        QVERIFY2(w.width() <= 1024 && w.height() + titleBar <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(w.width()).arg(w.height())));
    }

    void fitsAScreenOf1024By768()
    {
        PreviewWindow w(numberedPages(120));
        // Showing the window and processing events lets layouts settle, so the checks below see
        // the real size.
        w.show();
        QCoreApplication::processEvents();
        // The screen less a title bar of 30 pixels.
        QVERIFY2(w.width() <= 1024 && w.height() <= 738,
                 qPrintable(QStringLiteral("%1x%2").arg(w.width()).arg(w.height())));
        // The minimum size must fit as well, or the window manager could not shrink the window
        // onto the screen.
        QVERIFY(w.minimumSizeHint().width() <= 1024 && w.minimumSizeHint().height() <= 738);
        // Every button must lie within the window's rectangle, so none is cut off at this size.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            QVERIFY2(w.rect().contains(b->geometry()), qPrintable(b->objectName()));
    }

    void movesBetweenPages_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("page");
        QTest::newRow("next") << QStringList{"NextBttn"} << 1;
        QTest::newRow("last") << QStringList{"LastBttn"} << 2;
        QTest::newRow("last, previous") << QStringList{"LastBttn", "PrevBttn"} << 1;
        QTest::newRow("last, first") << QStringList{"LastBttn", "FirstBttn"} << 0;
        // Next on the last page (index 2) changes nothing, so three clicks from page 0 stop at
        // page 2.
        QTest::newRow("next beyond the end") << QStringList{"NextBttn", "NextBttn", "NextBttn"} << 2;
    }

    void movesBetweenPages()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, page);
        PreviewWindow w(numberedPages(120));
        w.show();
        for (const QString& b : clicks)
            click(w, b.toLatin1().constData());
        QCOMPARE(w.currentPage(), page);
        // currentPage() counts from 0 while the label counts from 1, so page 2 shows "Page 3 of
        // 3".
        QCOMPARE(pageLabel(w), QString("Page %1 of 3").arg(page + 1));
        // Next is enabled only before the last page and First only after the first page; for
        // example, page 1 has both enabled.
        QCOMPARE(w.findChild<QPushButton*>("NextBttn")->isEnabled(), page < 2);
        QCOMPARE(w.findChild<QPushButton*>("FirstBttn")->isEnabled(), page > 0);
    }

    void savesThePdfWhereTheUserChooses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("daybook.pdf");
        QString proposed;
        // The hook stands in for the file dialog: it records the name offered and returns the
        // chosen path.
        report::setSaveFileHook([&](QWidget*, const QString& name) {
            proposed = name;
            return path;
        });
        PreviewWindow w(numberedPages(120));
        click(w, "SavePdfBttn");
        QCOMPARE(proposed, QString("Day Book.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes "%PDF-".
        QVERIFY(file.read(5) == "%PDF-");
    }

    void savesNothingWhenTheUserCancels()
    {
        QTemporaryDir dir;
        int asked = 0;
        report::setSaveFileHook([&](QWidget*, const QString&) {
            ++asked;
            // An empty path means the user cancelled; the window must then write nothing and show
            // no message.
            return QString();
        });
        QStringList boxes;
        forms::setMessageHook([&](const forms::MessageBox& b) {
            boxes << b.title;
            return forms::Answer::Ok;
        });
        PreviewWindow w(numberedPages(10));
        click(w, "SavePdfBttn");
        QCOMPARE(asked, 1);
        QVERIFY(boxes.isEmpty());
    }

    void tellsWhenThePdfCannotBeWritten()
    {
        // A path in a folder that does not exist, so writing the PDF fails.
        report::setSaveFileHook([](QWidget*, const QString&) { return QString("/nonexistent-folder/x.pdf"); });
        QStringList boxes;
        forms::setMessageHook([&](const forms::MessageBox& b) {
            boxes << b.title;
            return forms::Answer::Ok;
        });
        PreviewWindow w(numberedPages(10));
        click(w, "SavePdfBttn");
        // Exactly one box, titled "Cannot Save"; its text is not checked here.
        QCOMPARE(boxes, QStringList{"Cannot Save"});
    }

    void printsOnThePrinterTheUserChooses_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("printer chosen") << true;
        QTest::newRow("print dialog cancelled") << false;
    }

    void printsOnThePrinterTheUserChooses()
    {
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString path = dir.filePath("printed.pdf");
        // The hook sets the printer to write a PDF to a file, so the test needs no real printer,
        // and its return value stands for the print dialog being accepted or cancelled.
        report::setPrintHook([&](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return accepted;
        });
        PreviewWindow w(numberedPages(120));
        click(w, "PrintBttn");
        // The file appears only when the dialog was accepted; a cancelled dialog prints nothing.
        QCOMPARE(QFile::exists(path), accepted);
    }

    void printAndSavePdfEachHaveTheirOwnKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("prints");
        QTest::addColumn<bool>("saves");
        QTest::newRow("Alt+P") << int(Qt::Key_P) << true << false;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << false << true;
    }

    void printAndSavePdfEachHaveTheirOwnKey()
    {
        QFETCH(int, key);
        QFETCH(bool, prints);
        QFETCH(bool, saves);
        bool printAsked = false;
        bool saveAsked = false;
        report::setPrintHook([&](QWidget*, QPrinter&) {
            printAsked = true;
            return false;
        });
        report::setSaveFileHook([&](QWidget*, const QString&) {
            saveAsked = true;
            return QString();
        });
        PreviewWindow w(numberedPages(10));
        w.show();
        // Key events reach the window's shortcuts only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key(key), Qt::AltModifier);
        // A button's key clicks it after a short animation.
        QTRY_VERIFY(printAsked || saveAsked);
        // Each key must reach only its own button: Alt+P asks the print hook and Alt+S asks the
        // save hook, never both.
        QCOMPARE(printAsked, prints);
        QCOMPARE(saveAsked, saves);
    }

    void showsTheFirstOfTwentyPagesWithinASecond()
    {
        // The clock starts before the layout, so the time measured covers laying out all 1000
        // lines as well as showing and painting the first page.
        const testing_support::CpuClock clock;
        PreviewWindow w(numberedPages(1000));
        // 1000 lines give at least 20 pages, so the limit of one second covers a document of that
        // size.
        QVERIFY(w.document().pages.size() >= 20);
        w.show();
        // grab() renders the window into a pixmap, which forces the first page to be painted.
        QVERIFY(!w.grab().isNull());   // paints the first page
        QVERIFY2(clock.elapsedMs() < 1000, qPrintable(QString("took %1 ms").arg(clock.elapsedMs())));
    }

    void opensOnTheFirstPageWhileTheRestIsCounted()
    {
        auto pages = countingPages(30000);
        // The window takes the shared pagination, so pages->pagesCounted() below reads the same
        // count that the window finishes.
        PreviewWindow w(pages);
        QVERIFY(w.counting());
        QVERIFY(!w.findChild<QWidget*>("ProgressBar")->isHidden());
        QVERIFY(!w.findChild<QWidget*>("CancelBttn")->isHidden());
        // While the total is unknown, the label shows a running count followed by "...".
        QVERIFY2(pageLabel(w).startsWith("Page 1 of ") && pageLabel(w).endsWith("..."), qPrintable(pageLabel(w)));
        w.show();
        QVERIFY(!w.grab().isNull());
        // Waits up to 60 seconds, polling, for the window's own counting to finish.
        QTRY_VERIFY_WITH_TIMEOUT(!w.counting(), 60000);   // the window's timer counts the rest
        QVERIFY(w.findChild<QWidget*>("ProgressBar")->isHidden());
        const auto total = pages->pagesCounted();
        QCOMPARE(pageLabel(w), QString("Page 1 of %1").arg(total));
        // The first page laid out again shows the final count.
        bool numbered = false;
        // The first page holds a variant of items; only text runs are checked, and any one of them
        // carrying the final "Page 1 of N" is enough.
        for (const auto& item : w.document().pages[0].items)
            if (const auto* t = std::get_if<report::TextRun>(&item))
                numbered |= t->text == QString("Page 1 of %1").arg(total);
        QVERIFY(numbered);
        click(w, "LastBttn");
        // The last page's index is one less than the count, such as 599 when 600 pages were
        // counted.
        QCOMPARE(w.currentPage(), int(total) - 1);
    }

    void aPageThatCannotBeReadAgainIsToldWithoutEndingTheProgram()
    {
        auto slices = std::make_shared<FailingSlices>();
        auto pages = std::make_shared<report::Pagination>(numberedReport(), slices, QDate(2026, 3, 5));
        // The whole count must succeed while every slice can still be read.
        QVERIFY(pages->countFor(60000));
        PreviewWindow w(pages);
        slices->failing = true;
        // Once the cached pages are dropped, showing a page has to read its slice again, which now
        // throws.
        w.document().pages.dropCached();
        QStringList boxes;
        forms::setMessageHook([&](const forms::MessageBox& b) {
            boxes << b.title + ": " + b.text;
            return forms::Answer::Ok;
        });
        w.show();
        // The read fails during painting; the window must report it in a box and stay open for the
        // save and print that follow.
        QVERIFY(!w.grab().isNull());   // the first page's slice is read again, and fails
        QTemporaryDir dir;
        report::setSaveFileHook([&](QWidget*, const QString&) { return dir.filePath("x.pdf"); });
        report::setPrintHook([&](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("printed.pdf"));
            return true;
        });
        click(w, "SavePdfBttn");
        click(w, "PrintBttn");
        // Both failures are shown, in click order, each titled by its action and carrying the
        // exception's message.
        QCOMPARE(boxes, (QStringList{"Cannot Save: database is locked", "Cannot Print: database is locked"}));
    }

    // A print or a PDF is written whole or not at all: a file already at
    // the chosen name stays as it was unless the new one is whole, and no
    // part of one is left beside it.
    void aPrintOrPdfOfDataThatChangedWritesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("told");
        const QString changed = QString::fromLatin1(ChangingSlices::kChanged);
        QTest::newRow("Save PDF, nothing changed") << "SavePdfBttn" << int(ChangingSlices::None) << QString();
        QTest::newRow("Save PDF, changed before") << "SavePdfBttn" << int(ChangingSlices::BeforeThePrint)
                                                  << "Cannot Save: " + changed;
        QTest::newRow("Save PDF, changed while written") << "SavePdfBttn" << int(ChangingSlices::WhileItIsWritten)
                                                         << "Cannot Save: " + changed;
        QTest::newRow("Print to a file, nothing changed") << "PrintBttn" << int(ChangingSlices::None) << QString();
        QTest::newRow("Print to a file, changed before") << "PrintBttn" << int(ChangingSlices::BeforeThePrint)
                                                         << "Cannot Print: " + changed;
        QTest::newRow("Print to a file, changed while written")
            << "PrintBttn" << int(ChangingSlices::WhileItIsWritten) << "Cannot Print: " + changed;
    }
    void aPrintOrPdfOfDataThatChangedWritesNothing()
    {
        QFETCH(QString, button);
        QFETCH(int, change);
        QFETCH(QString, told);
        QTemporaryDir dir;
        // The same path serves both the save hook and the printer's output file, so both actions
        // meet the old file.
        const QString path = dir.filePath("Day Book.pdf");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // A file already at the chosen name; when the print or save is refused, its bytes must
            // be left as they were.
            old.write("the day book saved last week");
        }
        report::setSaveFileHook([&](QWidget*, const QString&) { return path; });
        report::setPrintHook([&](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        QStringList boxes;
        forms::setMessageHook([&](const forms::MessageBox& b) {
            boxes << b.title + ": " + b.text;
            return forms::Answer::Ok;
        });
        auto slices = std::make_shared<ChangingSlices>();
        auto pages = std::make_shared<report::Pagination>(numberedReport(), slices, QDate(2026, 3, 5));
        QVERIFY(pages->countFor(60000));
        PreviewWindow w(pages);
        w.show();
        // The first page is painted while the data is unchanged, so only the print or save meets
        // the change.
        QVERIFY(!w.grab().isNull());
        slices->change = ChangingSlices::Change(change);
        click(w, button.toLatin1().constData());

        QCOMPARE(boxes, told.isEmpty() ? QStringList() : QStringList{told});
        // Listing hidden files too ensures no partial or temporary file is left beside the chosen
        // one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Day Book.pdf"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        if (told.isEmpty()) {
            QVERIFY(content.startsWith("%PDF-"));
            // A whole PDF ends with "%%EOF", so the file was written through to its end and not
            // cut short.
            QVERIFY(content.trimmed().endsWith("%%EOF"));
        } else {
            QCOMPARE(content, QByteArray("the day book saved last week"));
        }
    }

    void cancelKeepsThePagesCountedSoFar()
    {
        auto pages = countingPages(30000);
        PreviewWindow w(pages);
        w.show();
        // Cancel stops counting at once and keeps the pages counted up to that point.
        click(w, "CancelBttn");
        QVERIFY(!w.counting());
        const auto kept = pages->pagesCounted();
        // At least the first slice was counted when the pagination was made, so one page or more
        // remains.
        QVERIFY(kept >= 1);
        QCOMPARE(pageLabel(w), QString("Page 1 of %1").arg(kept));
        // The document now holds exactly the kept pages, so Last goes to the last counted page.
        QCOMPARE(w.document().pages.size(), kept);
        click(w, "LastBttn");
        QCOMPARE(w.currentPage(), int(kept) - 1);
        // With counting over, Cancel is hidden again.
        QVERIFY(w.findChild<QWidget*>("CancelBttn")->isHidden());
    }
};

WINDOW_TEST_MAIN(PreviewWindowTest)
#include "preview_test.moc"
