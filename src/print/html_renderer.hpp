// HTML renderer: every page of a document in one HTML file of absolutely positioned elements.
//
// Each page is a 96-pixels-per-inch A4 box followed by a page break, so a browser prints one
// boleto page per sheet. Texts stay texts (selectable and searchable) in the lines and sizes
// the report fitted them to, rules are borders, pictures are embedded once as data URLs and the
// barcode is drawn as one element per bar.
// Each element of a named control carries data-item="name"; every element's left and top are
// its box's position on the page in pixels.
#pragma once

#include <string>

#include "print/page_model.hpp"

namespace wexo {

std::string RenderHtml(const Document& document, const std::string& title = "Boletos");

// Writes RenderHtml's text to path (the name is used as given). Throws wexo::Error when the
// file cannot be written.
void WriteHtml(const Document& document, const std::string& path);

}  // namespace wexo
