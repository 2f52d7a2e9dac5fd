#include "print/itf_barcode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wexo {
namespace {

const std::string kBarcode = "00193373700000001000500940144816060680935031";

TEST(ItfBarcode, PairInterleavesBarsOfFirstDigitWithSpacesOfSecond) {
    // "1" = wide narrow narrow narrow wide as bars, "2" = narrow wide narrow narrow wide as spaces.
    const std::vector<double> expected = {1, 1, 1, 1,                    // start
                                          3, 1, 1, 3, 1, 1, 1, 1, 3, 3,  // 1 and 2 interleaved
                                          3, 1, 1};                      // stop
    EXPECT_EQ(ItfElements("12"), expected);
}

TEST(ItfBarcode, InvalidTextIsStillDrawn) {
    // An odd count gets a leading zero; a non-digit counts as zero.
    EXPECT_EQ(ItfElements("5"), ItfElements("05"));
    EXPECT_EQ(ItfElements("0A"), ItfElements("00"));
    EXPECT_EQ(ItfElements("").size(), 7u);
}

// The banks' physical rules: wide three times narrow, the narrow element 1/100 inch, the 44
// digits 405 modules (102.9 mm), bars of the box's height, ten narrow elements of quiet zone.
TEST(ItfBarcode, BoletoSymbolKeepsTheBanksGeometry) {
    const Rect box{8, 350, 465, 66};
    const auto bars = ItfBars(kBarcode, box);
    ASSERT_EQ(bars.size(), 2u + 44u * 5u / 2u + 2u);
    const double mm = 96.0 / 25.4;
    const double module = 0.254 * mm;
    EXPECT_NEAR(ItfSymbolWidth(kBarcode) / mm, 102.87, 0.005);
    EXPECT_NEAR(bars.back().Right() - bars.front().left, 405 * module, 1e-9);
    // The first bar on the page's 1/100 inch grid, past ten modules of quiet zone.
    EXPECT_GE(bars.front().left - box.left, 10 * module - 1e-9);
    EXPECT_LT(bars.front().left - box.left, 11 * module);
    EXPECT_NEAR(bars.front().left / module, std::round(bars.front().left / module), 1e-9);
    EXPECT_GE(box.Right() - bars.back().Right(), 10 * module);
    for (const Rect& bar : bars) {
        EXPECT_TRUE(std::abs(bar.width - module) < 1e-9 || std::abs(bar.width - 3 * module) < 1e-9)
            << bar.width;
        EXPECT_EQ(bar.top, 350);
        EXPECT_EQ(bar.height, 66);
    }
    EXPECT_GE(box.height / mm, 13);
    // Start: two narrow bars; stop: wide bar, narrow space, narrow bar.
    EXPECT_NEAR(bars[1].left, bars[0].left + 2 * module, 1e-9);
    EXPECT_NEAR(bars[bars.size() - 2].width, 3 * module, 1e-9);
    EXPECT_NEAR(bars.back().left, bars[bars.size() - 2].Right() + module, 1e-9);
}

// On a pixel grid every element covers whole pixels, narrow and wide stay apart for a reader
// (the widest narrow at most half the narrowest wide) and the symbol keeps its size within a
// pixel; grids under 4/3 pixel per module draw one-pixel narrow elements instead. At 100, 300,
// 600 and 1200 dpi the elements are exactly 1 and 3 modules.
TEST(ItfBarcode, BarsOnAGridCoverWholePixelsAndKeepNarrowAndWideApart) {
    const auto elements = ItfElements(kBarcode);
    const Rect box{15.1181, 1000.3, 465, 66};
    for (double dpi : {96.0, 100.0, 110.0, 130.0, 150.0, 200.0, 210.0, 300.0, 600.0, 1200.0}) {
        const double scale = dpi / 96;
        const double narrow = dpi / 100;
        const auto bars = ItfBarsOnGrid(kBarcode, box, scale);
        ASSERT_EQ(bars.size(), (elements.size() + 1) / 2);
        // Element widths from the bars' edges: bar, space, bar, ...
        std::vector<double> widths;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].left, std::round(bars[i].left));
            EXPECT_EQ(bars[i].top, std::round(box.top * scale));
            EXPECT_EQ(bars[i].Bottom(), std::round(box.Bottom() * scale));
            widths.push_back(bars[i].width);
            if (i + 1 < bars.size()) widths.push_back(bars[i + 1].left - bars[i].Right());
        }
        double narrow_min = 1e9, narrow_max = 0, wide_min = 1e9, wide_max = 0;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            EXPECT_EQ(widths[i], std::round(widths[i])) << dpi;
            double& low = elements[i] == 1 ? narrow_min : wide_min;
            double& high = elements[i] == 1 ? narrow_max : wide_max;
            low = std::min(low, widths[i]);
            high = std::max(high, widths[i]);
        }
        EXPECT_GE(narrow_min, 1) << dpi;
        EXPECT_LE(narrow_max - narrow_min, 1) << dpi;
        EXPECT_LE(wide_max - wide_min, 1) << dpi;
        EXPECT_LE(2 * narrow_max, wide_min) << dpi;
        if (std::fmod(dpi, 100) == 0) {
            EXPECT_EQ(narrow_min, narrow_max) << dpi;
            EXPECT_EQ(wide_min, 3 * narrow_min) << dpi;
        }
        EXPECT_NEAR(bars.front().left, ItfBars(kBarcode, box).front().left * scale, 0.5) << dpi;
        const double size = bars.back().Right() - bars.front().left;
        if (narrow < 4.0 / 3) {
            EXPECT_EQ(narrow_max, 1) << dpi;
            EXPECT_EQ(wide_min, wide_max) << dpi;
            EXPECT_GE(size, 0.86 * 405 * narrow) << dpi;
            EXPECT_LE(size, 1.05 * 405 * narrow) << dpi;
        } else {
            EXPECT_NEAR(size, 405 * narrow, 1) << dpi;
        }
    }
}

}  // namespace
}  // namespace wexo
