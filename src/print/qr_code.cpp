/*
 * Encodes text as a QR symbol with libqrencode and works out the rectangles that draw it.
 * QrModuleRunsOnGrid picks a square that suits a pixel grid and hands it to QrModuleRuns, which
 * cuts each row into dark runs inside the area QrSymbolBox returns. The functions share no state
 * beyond the symbol passed in.
 */
#include "print/qr_code.hpp"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "util/error.hpp"

namespace wexo {

QrSymbol EncodeQr(std::string_view text) {
    // libqrencode reads up to a terminating null, which a string_view need not have.
    const std::string bytes(text);
    // Mixed modes: runs of digits (most of a payload) take less room than bytes, so the symbol
    // has fewer, larger modules.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(bytes.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        throw Error("O texto de " + std::to_string(text.size()) +
                    " caracteres não cabe num código QR");
    QrSymbol symbol;
    symbol.size = code->width;
    symbol.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    // Only the lowest bit of each libqrencode byte is the colour; the others describe the module's
    // role.
    for (std::size_t i = 0; i < symbol.dark.size(); ++i)
        symbol.dark[i] = (code->data[i] & 1) != 0;
    return symbol;
}

Rect QrSymbolBox(const QrSymbol& symbol, const Rect& box) {
    const double side = std::min(box.width, box.height);
    const double module = side / (symbol.size + 2 * kQrQuietModules);
    // For 25 modules in a 330 × 400 box, module is 330 / 33 = 10 and inner 250, placed 40 from the
    // left and 75 from the top.
    const double inner = module * symbol.size;
    return {box.left + (box.width - inner) / 2, box.top + (box.height - inner) / 2, inner, inner};
}

std::vector<Rect> QrModuleRuns(const QrSymbol& symbol, const Rect& box, bool snap) {
    const Rect square = QrSymbolBox(symbol, box);
    const double module = square.width / symbol.size;
    // Edges are rounded rather than widths, so neighbouring rows share one coordinate and leave no
    // gap or overlap.
    const auto edge = [&](double origin, int n) {
        const double exact = origin + module * n;
        return snap ? std::round(exact) : exact;
    };
    std::vector<Rect> runs;
    for (int y = 0; y < symbol.size; ++y) {
        const double top = edge(square.top, y);
        const double bottom = edge(square.top, y + 1);
        for (int x = 0; x < symbol.size;) {
            if (!symbol.Dark(x, y)) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < symbol.size && symbol.Dark(x, y))
                ++x;
            const double left = edge(square.left, first);
            runs.push_back({left, top, edge(square.left, x) - left, bottom - top});
        }
    }
    return runs;
}

std::vector<Rect> QrModuleRunsOnGrid(const QrSymbol& symbol, const Rect& box) {
    const double side = symbol.size + 2 * kQrQuietModules;
    const double room = std::min(box.width, box.height);
    double pixels = room / side;
    if (pixels >= 3) return QrModuleRuns(symbol, box, true);
    pixels = std::floor(pixels);
    // With 25 modules and 60 pixels of room, 60 / 33 floors to 1, but 2 × 25 = 50 fits, so modules
    // get 2 pixels.
    if (pixels < 2 && 2 * symbol.size <= room) pixels = 2;
    pixels = std::max(pixels, 1.0);
    const double extent = pixels * side;
    const Rect grid{std::round(box.left + (box.width - extent) / 2),
                    std::round(box.top + (box.height - extent) / 2), extent, extent};
    return QrModuleRuns(symbol, grid, true);
}

}  // namespace wexo
