// The QR symbol's geometry on a grid of pixels: where a module is under three pixels every module
// takes the same whole number of them, above that the symbol keeps its exact size with modules of
// two neighbouring widths; always centred in its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "print/qr_code.hpp"

namespace wexo {
namespace {

// A PIX payload of 137 characters: a symbol of 41 modules, 49 with its quiet zone.
const std::string kPayload =
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865407123"
    "5.675802BR5904LOJA6009SAO PAULO6214051000000001016304827E";

struct Measured {
    std::set<double> row_heights;
    Rect extent;
};

// Every row holds a dark module, so the runs' tops are the rows' edges.
Measured Measure(const std::vector<Rect>& runs) {
    std::set<double> edges;
    double left = 1e9, right = -1e9;
    for (const Rect& run : runs) {
        edges.insert(run.top);
        edges.insert(run.Bottom());
        left = std::min(left, run.left);
        right = std::max(right, run.Right());
    }
    Measured m;
    for (auto it = edges.begin(); std::next(it) != edges.end(); ++it)
        m.row_heights.insert(*std::next(it) - *it);
    m.extent = {left, *edges.begin(), right - left, *edges.rbegin() - *edges.begin()};
    return m;
}

TEST(QrCode, ModulesOnAGridOfPixels) {
    const QrSymbol symbol = EncodeQr(kPayload);
    ASSERT_EQ(symbol.size, 41);
    struct Case {
        double box;  // side of the square box at 10, 20
        std::set<double> row_heights;
        Rect extent;
    };
    const Case cases[] = {
        // 1.22 pixels a module: one each, the symbol four fifths of its size.
        {60, {1}, {20, 30, 41, 41}},
        // 1.84 (a booklet's code on a 96 dpi screen): two each, a quiet zone of two modules.
        {90, {2}, {14, 24, 82, 82}},
        // 2.00: two each, the exact size.
        {98, {2}, {18, 28, 82, 82}},
        // 2.69: two each, the symbol a quarter smaller than the box asks, quiet zone kept.
        {132, {2}, {35, 45, 82, 82}},
        // 4.00: the exact size.
        {196, {4}, {26, 36, 164, 164}},
        // 3.84: three and four pixels, the exact size within a pixel.
        {188, {3, 4}, {25, 35, 157, 157}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const Measured m = Measure(QrModuleRunsOnGrid(symbol, {10, 20, c.box, c.box}));
        EXPECT_EQ(m.row_heights, c.row_heights);
        EXPECT_EQ(m.extent.left, c.extent.left);
        EXPECT_EQ(m.extent.top, c.extent.top);
        EXPECT_NEAR(m.extent.width, c.extent.width, 1);
        EXPECT_NEAR(m.extent.height, c.extent.height, 1);
    }
}

TEST(QrCode, ExactRunsFillTheBoxWithTheQuietZone) {
    const QrSymbol symbol = EncodeQr(kPayload);
    const Rect square = QrSymbolBox(symbol, {0, 0, 98, 130});
    EXPECT_DOUBLE_EQ(square.width, 82);
    EXPECT_DOUBLE_EQ(square.left, 8);
    EXPECT_DOUBLE_EQ(square.top, 24);
}

}  // namespace
}  // namespace wexo
