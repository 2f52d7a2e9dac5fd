// Qt renderer: draws pages of the page model with QPainter onto a PDF file, PNG pictures, the
// printer or the modal preview.
//
// Every function here needs a Qt application object; EnsureQtApplication makes one when the
// program has none (offscreen when there is no display, so exports work on servers). Failures
// to write a file throw wexo::Error; a cancelled print dialog throws PrintCancelled.
#pragma once

#include <QImage>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/page_model.hpp"

class QFont;
class QIODevice;
class QPainter;
class QPagedPaintDevice;

namespace wexo {

// The silent end of an operation the user cancelled (the print dialog's Cancel).
class PrintCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "print cancelled"; }
};

// Creates the application object when there is none yet (a QApplication, so that dialogs can
// be shown). Without a display it selects the offscreen platform. Safe to call repeatedly.
void EnsureQtApplication();

// The Qt font of a page font: "Arial" and "Courier New" as the system resolves them.
const QFont& QtFontFor(const Font& font);

// Draws one page; the painter's units must be pixels at 96 pixels per inch.
void PaintPage(QPainter& painter, const Page& page);

// Draws the pages onto a paged device, one device page per page, scaled from 96 pixels per
// inch to the device's resolution.
void PaintDocument(QPagedPaintDevice& device, const Document& document);

// Writes a file through write, into a temporary file beside path that replaces path only once
// it is complete and on disk: a failure or a crash leaves no partial file and an older file of
// that name as it was. Raises wexo::Error naming path; what write raises passes through.
void SaveFileAtomically(const std::string& path, const std::function<void(QIODevice&)>& write);

// Writes bytes as SaveFileAtomically does.
void SaveFileAtomically(const std::string& path, std::string_view bytes);

// Writes every page into one A4 PDF file at path (the name is used as given). The same document
// gives the same bytes: the creation date is the document's, and nothing random goes in.
void WritePdf(const Document& document, const std::string& path);

// The page as a picture at dpi dots per inch.
QImage RenderPageImage(const Page& page, int dpi);

// Writes "page-001.png", "page-002.png", ... into folder (created when missing) and returns
// the paths in page order.
std::vector<std::string> WritePngPages(const Document& document, const std::string& folder,
                                       int dpi);

// Sends the pages to the printer, copies times; with show_setup the print dialog comes first.
void PrintDocument(const Document& document, int copies, bool show_setup);

// Shows the pages in a modal preview window, from which they can be printed.
void PreviewDocument(const Document& document, int copies);

}  // namespace wexo
