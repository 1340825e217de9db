// Draws laid-out pages with a QPainter: on a page view, into a PDF file, or on
// a printer. Choosing the file or the printer is the preview window's work.
#pragma once

#include <QString>

#include "platform/report/page_model.h"

class QPainter;
class QPrinter;

namespace report {

// Draws `page` with `painter`, whose coordinates must be twips from the
// paper's top left corner (the caller scales to its device). Paints no
// background.
void paintPage(QPainter& painter, const Page& page);

// Writes every page of `doc` to the PDF file `path`, in the document's paper
// and orientation: into a hidden file beside it, put in its place only once
// whole, so that a failure leaves what stood at `path` as it was and no part
// of a file behind. Returns false when the file cannot be written. Throws
// what laying a page out throws (PageSource::checkReadable before anything
// is written, so data that has moved on writes nothing).
bool writePdf(const Document& doc, const QString& path);

// Prints `doc` on `printer`, which the caller has chosen and set up; the
// printer's page range (from and to page, 1-based, 0 for all) is honoured.
// The data is checked and the first page laid out before the job starts, and
// a printer that prints into a file writes it as writePdf does. Returns false
// when the printer cannot be started. Throws what laying a page out throws;
// a page that fails once the job has started aborts it where the printer
// can (Qt's CUPS engine cannot: its job keeps the pages before it).
bool printDocument(const Document& doc, QPrinter& printer);

} // namespace report
