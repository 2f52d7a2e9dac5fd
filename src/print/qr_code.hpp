// QR codes for the PIX payload printed beside the boleto (the hybrid boleto).
//
// The symbol is made by libqrencode at error correction level M (a symbol stays readable with
// 15 % of it lost: a fold, a stain), in the smallest version that holds the text. It is drawn
// as dark squares on white with a quiet zone of four modules on every side, which readers need
// to find the symbol; a page keeps that zone clear of rules and text.
#pragma once

#include <string_view>
#include <vector>

#include "print/page_model.hpp"

namespace wexo {

// Modules of blank around the symbol.
inline constexpr int kQrQuietModules = 4;

// A QR symbol: size × size modules, row by row from the top, true for a dark module.
struct QrSymbol {
    int size = 0;
    std::vector<bool> dark;

    bool Dark(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + x]; }
};

// text (its bytes) as a QR symbol at level M. Raises wexo::Error when no QR symbol holds it.
QrSymbol EncodeQr(std::string_view text);

// Where the symbol goes in box: a square as large as the box's shorter side, centred, that
// holds the symbol and its quiet zone. Returns the symbol's own square, quiet zone excluded.
Rect QrSymbolBox(const QrSymbol& symbol, const Rect& box);

// The dark modules of symbol drawn in box (see QrSymbolBox), one rectangle for each run of
// dark modules in a row. With snap, every module edge is rounded to the nearest whole unit of
// box's coordinates: given a box in device pixels, each module covers whole pixels (one of two
// neighbouring widths), with no grey edge, and the symbol keeps its size within a pixel.
std::vector<Rect> QrModuleRuns(const QrSymbol& symbol, const Rect& box, bool snap);

// The runs of QrModuleRuns on a grid of pixels, box given in those pixels. Where a module would
// take three pixels or more, every edge is rounded to the nearest pixel (modules of two
// neighbouring widths, the symbol at its size). Below that a reader cannot tell modules of two
// and three pixels from each other, so every module takes the same whole number of pixels: as
// many as the box holds with the quiet zone, or two where the symbol alone still fits the box
// (some quiet zone given up; a booklet's code on a 96 dpi screen). The symbol then comes out up
// to a third smaller than its box asks, or a little larger with a narrower quiet zone.
std::vector<Rect> QrModuleRunsOnGrid(const QrSymbol& symbol, const Rect& box);

}  // namespace wexo
