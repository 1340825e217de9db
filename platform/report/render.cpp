// Page drawing. Every device is scaled to twips, and fonts carry their size in
// twips as pixels, so text measured at layout time takes the same room on
// paper, in the PDF and on screen.
#include "platform/report/render.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QTemporaryFile>

#include "platform/report/engine.h"

namespace report {

namespace {

bool sameFont(const Font& a, const Font& b)
{
    return a.family == b.family && a.points == b.points && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline;
}

QRectF qtRect(const Rect& r)
{
    return QRectF(r.left, r.top, r.width, r.height);
}

QPageLayout pageLayoutOf(const Document& doc)
{
    return QPageLayout(QPageSize(doc.paper), doc.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Paints pages `first` to `last` (0-based, inclusive) on a device that
// `newPage` advances; the painter is already begun on it. Each page is laid
// out before its sheet is begun, so a page whose data cannot be read leaves
// no blank sheet behind. Throws what laying a page out throws.
template <typename NewPage>
void paintPages(QPainter& painter, const Document& doc, int first, int last, NewPage newPage)
{
    const double scale = painter.device()->logicalDpiX() / double(kTwipsPerInch);
    const double scaleY = painter.device()->logicalDpiY() / double(kTwipsPerInch);
    for (int i = first; i <= last; ++i) {
        const Page& page = doc.pages[static_cast<std::size_t>(i)];
        if (i > first)
            newPage();
        painter.save();
        painter.scale(scale, scaleY);
        paintPage(painter, page);
        painter.restore();
    }
}

// Throws what laying `doc`'s pages out would throw for data that can no
// longer be read as it was counted, before anything is written or printed.
void checkReadable(const Document& doc)
{
    if (const PageSource* source = doc.pages.source())
        source->checkReadable();
}

// A file written under a hidden temporary name in the folder of `target` and
// put in its place only once whole: until then, and after a failure, what
// stood at `target` stays as it was, and the temporary file goes when this
// does. A file written where one stood takes its permissions.
class FileInPlace {
public:
    explicit FileInPlace(const QString& target)
        : m_target{target},
          m_temp{QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName()
                 + QStringLiteral(".XXXXXX")}
    {
        if (!m_temp.open())
            return;
        m_temp.close();
        const QFileInfo old(target);
        m_temp.setPermissions(old.exists() ? old.permissions()
                                           : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                                 | QFile::ReadGroup | QFile::ReadOther);
        m_made = true;
    }

    // Whether the temporary file could be made.
    bool made() const { return m_made; }
    // Where to write.
    QString path() const { return m_temp.fileName(); }
    // Puts the file written at path() in the target's place, in one step.
    bool commit()
    {
        std::error_code failed;
        std::filesystem::rename(path().toStdString(), m_target.toStdString(), failed);
        if (failed)
            return false;
        m_temp.setAutoRemove(false);
        return true;
    }

private:
    QString m_target;
    QTemporaryFile m_temp;
    bool m_made = false;
};

} // namespace

void paintPage(QPainter& painter, const Page& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A page's runs share a few fonts: each is made and measured once in a row
    // of runs, not once a run (a year's day book draws millions of them).
    std::optional<Font> lastFont;
    QFont font;
    std::optional<QFontMetricsF> fm;
    for (const Item& item : page.items) {
        if (const auto* box = std::get_if<BoxRun>(&item)) {
            painter.setPen(box->border.isValid() ? QPen(box->border, box->borderWidth) : QPen(Qt::NoPen));
            painter.setBrush(box->fill.isValid() ? QBrush(box->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(qtRect(box->rect));
        } else if (const auto* line = std::get_if<LineRun>(&item)) {
            painter.setPen(QPen(line->color, std::max(1, line->width), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(line->x1, line->y1), QPointF(line->x2, line->y2));
        } else if (const auto* text = std::get_if<TextRun>(&item)) {
            // Drawn on its baseline rather than from the top of its box: a line
            // stands as low as the tallest face it falls back to (Noto Sans
            // Arabic's ascent is half as tall again as Liberation Sans'), and
            // would sit nearer the next line than its own.
            if (!lastFont || !sameFont(*lastFont, text->font)) {
                lastFont = text->font;
                font = qtFont(text->font);
                fm.emplace(font);
                painter.setFont(font);
            }
            const Rect& r = text->rect;
            qreal left = r.left;
            if (text->align != Align::Left) {
                const qreal spare = r.width - fm->horizontalAdvance(text->text);
                left += text->align == Align::Right ? spare : spare / 2;
            }
            painter.setPen(text->color);
            painter.drawText(QPointF(left, r.top + fm->ascent()), text->text);
        }
    }
    painter.restore();
}

bool writePdf(const Document& doc, const QString& path)
{
    checkReadable(doc);
    FileInPlace file(path);
    if (!file.made())
        return false;
    {
        QPdfWriter writer(file.path());
        writer.setTitle(doc.caption);
        writer.setCreator(QStringLiteral("Tamsel"));
        writer.setResolution(kTwipsPerInch);
        writer.setPageLayout(pageLayoutOf(doc));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        if (!doc.pages.empty())
            paintPages(painter, doc, 0, static_cast<int>(doc.pages.size()) - 1, [&writer] { writer.newPage(); });
        if (!painter.end())
            return false;
    }
    return file.commit();
}

bool printDocument(const Document& doc, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc));
    printer.setDocName(doc.caption);
    const int count = static_cast<int>(doc.pages.size());
    int first = 0;
    int last = count - 1;
    if (printer.fromPage() > 0 && printer.toPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(count - 1, printer.toPage() - 1);
    }
    // Nothing is begun for a print that cannot be whole: the data is checked
    // and the first page laid out before the job starts.
    checkReadable(doc);
    if (first <= last)
        (void)doc.pages[static_cast<std::size_t>(first)];
    // A print into a file writes it beside the file, as a saved PDF is.
    const QString target = printer.outputFileName();
    std::optional<FileInPlace> file;
    if (!target.isEmpty()) {
        file.emplace(target);
        if (!file->made())
            return false;
        printer.setOutputFileName(file->path());
    }
    struct NameBack {
        QPrinter& printer;
        const QString& target;
        ~NameBack()
        {
            if (!target.isEmpty())
                printer.setOutputFileName(target);
        }
    } nameBack{printer, target};
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    try {
        if (first <= last)
            paintPages(painter, doc, first, last, [&printer] { printer.newPage(); });
    } catch (...) {
        // A page laid out once the data has moved on: the job goes where the
        // printer can drop it. Qt's CUPS and PDF engines cannot, and end the
        // job with the pages before it.
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end())
        return false;
    return !file || file->commit();
}

} // namespace report
