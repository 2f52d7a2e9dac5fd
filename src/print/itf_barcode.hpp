// Interleaved 2 of 5 bars for the boleto's 44-digit barcode.
//
// The boleto draws its barcode the way banks read it: narrow element one module (one pixel at
// 96 pixels per inch), wide element two modules, no check digit added, bars starting at the
// box's left edge after a 1 mm margin (1 mm also on the right), bars as tall as the box, no
// human-readable text. Both renderers draw these rectangles, so the PDF, the PNG pages and the
// HTML carry the same bars.
#pragma once

#include <string_view>
#include <vector>

#include "print/page_model.hpp"

namespace wexo {

struct ItfGeometry {
    double module = 1.0;      // pixels
    double wide_ratio = 2.0;  // wide element = wide_ratio modules
    double margin = MmToPx(1.0);
};

// Element widths in modules, alternating bar, space, bar, ... from the start pattern to the
// stop pattern. Any text is drawn, valid or not: a non-digit counts as 0, and an odd number of
// digits gets a leading 0 because the symbology pairs digits.
std::vector<double> ItfElements(std::string_view text, double wide_ratio = 2.0);

// The black bars of text inside box (box in any coordinates; bars in the same ones). Bars that
// would pass the box's right margin are still drawn: a wrong-length text shows as such.
std::vector<Rect> ItfBars(std::string_view text, const Rect& box, const ItfGeometry& geometry = {});

}  // namespace wexo
