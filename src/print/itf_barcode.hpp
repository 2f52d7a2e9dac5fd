// Interleaved 2 of 5 bars for the boleto's 44-digit barcode.
//
// The symbol follows the banks' physical rules for the boleto: a narrow element of 1/100 inch
// (0.254 mm), wide elements three times the narrow one, no check digit added, no human-readable
// text, bars as tall as the box (the boxes are 66 px, 17.5 mm; the banks ask for at least 13 mm)
// and a quiet zone of at least ten narrow elements on both sides. The 44 digits take 405 modules,
// 102.9 mm. The symbol starts on the page's 1/100 inch grid, so on printers and pictures of 100,
// 200, 300, 600 or 1200 dpi every element is a whole number of dots.
//
// Every output draws the same symbol, so it has the same physical size on paper, in the PDF, the
// PNG pages and the HTML. Outputs made of pixels draw it on their grid (ItfBarsOnGrid).
#pragma once

#include <string_view>
#include <vector>

#include "print/page_model.hpp"

namespace wexo {

struct ItfGeometry {
    double module = kPixelsPerInch / 100;  // narrow element, in pixels at 96 pixels per inch
    double wide_ratio = 3.0;               // wide element = wide_ratio modules
    double quiet_zone = 10.0;              // modules of blank before the first bar, at least
};

// Element widths in modules, alternating bar, space, bar, ... from the start pattern to the
// stop pattern. Any text is drawn, valid or not: a non-digit counts as 0, and an odd number of
// digits gets a leading 0 because the symbology pairs digits.
std::vector<double> ItfElements(std::string_view text,
                                double wide_ratio = ItfGeometry{}.wide_ratio);

// Width of the symbol of text without its quiet zones, in pixels at 96 pixels per inch.
double ItfSymbolWidth(std::string_view text, const ItfGeometry& geometry = {});

// The black bars of text in box, both in page pixels: the first bar on the first module line of
// the page past the quiet zone at the box's left edge. Bars that would pass the box's right edge
// are still drawn: a wrong-length text shows as such.
std::vector<Rect> ItfBars(std::string_view text, const Rect& box, const ItfGeometry& geometry = {});

// The bars of ItfBars on a device grid of scale device pixels per page pixel, in device pixels
// (the page's corner at the device's origin). Every bar and space covers whole pixels: a narrow
// element takes one of two neighbouring whole widths, a wide one too, chosen so that each edge
// stays nearest its exact place, and the symbol keeps its size within a pixel. A reader tells
// narrow from wide by comparing each element with the rest of its character, which a narrow
// element rounded up or a wide one rounded down can defeat when a module is under 4/3 pixel
// (133 dpi): there every narrow element is one pixel and every wide one three (four from
// 117 dpi), so the symbol comes out up to 14 % narrower, or, on a 96 dpi screen, 4 % wider.
std::vector<Rect> ItfBarsOnGrid(std::string_view text, const Rect& box, double scale,
                                const ItfGeometry& geometry = {});

}  // namespace wexo
