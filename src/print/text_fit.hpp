// Text fitting: the font size and the line breaks of a text in its box, decided once with the
// metrics of the fonts the renderers draw with, so that the PDF, the PNG pages, the printer and
// the HTML break the same lines. The report runner fits the texts of every band it places; the
// renderers then draw each fitted text as it stands, line by line.
#pragma once

#include <string>
#include <vector>

#include "print/page_model.hpp"

namespace wexo {

// The smallest size a text shrinks to: 9 px, about 7 pt.
inline constexpr int kMinReadablePixels = 9;

// The smallest size a code (TextFit::Code) shrinks to: 4 px, 3 pt, read with a magnifier and
// copied whole from a PDF; a booklet's stub holds the longest PIX payloads only at that size.
inline constexpr int kMinCodePixels = 4;

// Width of the widest line of text in font, in pixels.
double TextWidth(const std::string& text, const Font& font);
// Height of one line of text in font, in pixels.
double LineHeight(const Font& font);

// The text broken into lines no wider than width: at blanks where it can, inside a word that is
// wider than the line by itself. Its own line breaks stay.
std::vector<std::string> WrapLines(const std::string& text, const Font& font, double width);

// A memo (TextFit::Lines) that could not show all its lines, and how many it left out.
struct LinesLeftOut {
    const Item* item;
    int lines;
};

// Fits every text item whose fit asks for it into its box (see TextFit), in place. Returns the
// memos that left lines out. Raises wexo::Error naming the item when a value (TextFit::Whole)
// does not fit its box at the readable minimum, or a code (TextFit::Code) at its minimum.
std::vector<LinesLeftOut> FitTexts(std::vector<Item>& items);

// The last line of a memo that leaves lines out: "… mais 3 linhas", "… mais 1 linha".
std::string MoreLinesText(int lines);

}  // namespace wexo
