#include "print/itf_barcode.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace wexo {
namespace {

double Sum(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0);
}

TEST(ItfBarcode, PairInterleavesBarsOfFirstDigitWithSpacesOfSecond) {
    // "1" = wide narrow narrow narrow wide as bars, "2" = narrow wide narrow narrow wide as spaces.
    const std::vector<double> expected = {1, 1, 1, 1,                    // start
                                          2, 1, 1, 2, 1, 1, 1, 1, 2, 2,  // 1 and 2 interleaved
                                          2, 1, 1};                      // stop
    EXPECT_EQ(ItfElements("12"), expected);
}

TEST(ItfBarcode, FortyFourDigitsTakeThreeHundredSixteenModules) {
    // Every digit has two wide and three narrow elements: 7 modules; start and stop 4 each.
    const std::string digits = "00193373700000001000500940144816060680935031";
    const auto elements = ItfElements(digits);
    EXPECT_EQ(elements.size(), 4u + 44u * 5u + 3u);
    EXPECT_EQ(Sum(elements), 316.0);
}

TEST(ItfBarcode, InvalidTextIsStillDrawn) {
    // An odd count gets a leading zero; a non-digit counts as zero.
    EXPECT_EQ(ItfElements("5"), ItfElements("05"));
    EXPECT_EQ(ItfElements("0A"), ItfElements("00"));
    EXPECT_EQ(ItfElements("").size(), 7u);
}

TEST(ItfBarcode, BarsStartOneMillimetreInsideTheBoxAndFillItsHeight) {
    const Rect box{8, 350, 465, 66};
    const auto bars = ItfBars("12", box);
    ASSERT_EQ(bars.size(), 2u + 5u + 2u);
    const double margin = 96.0 / 25.4;
    EXPECT_DOUBLE_EQ(bars[0].left, 8 + margin);
    EXPECT_DOUBLE_EQ(bars[0].width, 1);
    EXPECT_DOUBLE_EQ(bars[1].left, 8 + margin + 2);
    // First data bar: wide bar of "1", after the start's two bars and two spaces.
    EXPECT_DOUBLE_EQ(bars[2].left, 8 + margin + 4);
    EXPECT_DOUBLE_EQ(bars[2].width, 2);
    for (const Rect& bar : bars) {
        EXPECT_EQ(bar.top, 350);
        EXPECT_EQ(bar.height, 66);
    }
    // Stop: wide bar, narrow space, narrow bar, ending 17 + 4 modules after the margin.
    EXPECT_DOUBLE_EQ(bars.back().Right(), 8 + margin + 4 + 14 + 4);
    EXPECT_DOUBLE_EQ(bars[bars.size() - 2].width, 2);
}

TEST(ItfBarcode, BoletoBarcodeFitsItsBoxWithBothMargins) {
    const Rect box{0, 0, 465, 66};
    const auto bars = ItfBars("23791234500000123451234512345123451234512345", box);
    EXPECT_LE(bars.back().Right() + 96.0 / 25.4, box.Right());
}

}  // namespace
}  // namespace wexo
