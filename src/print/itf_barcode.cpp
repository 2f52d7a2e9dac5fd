#include "print/itf_barcode.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace wexo {
namespace {

// Narrow (0) and wide (1) elements of each digit, in the symbology's fixed table.
constexpr std::array<std::array<bool, 5>, 10> kDigitPatterns{{
    {0, 0, 1, 1, 0},  // 0
    {1, 0, 0, 0, 1},  // 1
    {0, 1, 0, 0, 1},  // 2
    {1, 1, 0, 0, 0},  // 3
    {0, 0, 1, 0, 1},  // 4
    {1, 0, 1, 0, 0},  // 5
    {0, 1, 1, 0, 0},  // 6
    {0, 0, 0, 1, 1},  // 7
    {1, 0, 0, 1, 0},  // 8
    {0, 1, 0, 1, 0},  // 9
}};

int DigitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Left edge of the first bar: past the quiet zone, on the page's module grid.
double SymbolStart(const Rect& box, const ItfGeometry& geometry) {
    const double earliest = box.left + geometry.quiet_zone * geometry.module;
    // The small allowance keeps a start already on the grid where it is despite rounding.
    return std::ceil(earliest / geometry.module - 1e-9) * geometry.module;
}

// The whole pixel widths an element of one kind may take on a grid.
struct WholeWidths {
    double low;
    double high;

    // The one of the two nearest to wanted.
    double Nearest(double wanted) const {
        return std::abs(wanted - low) <= std::abs(high - wanted) ? low : high;
    }
};

}  // namespace

std::vector<double> ItfElements(std::string_view text, double wide_ratio) {
    std::string digits(text);
    if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');

    std::vector<double> elements = {1, 1, 1, 1};  // start: bar, space, bar, space, all narrow
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const auto& bars = kDigitPatterns[static_cast<std::size_t>(DigitValue(digits[i]))];
        const auto& spaces = kDigitPatterns[static_cast<std::size_t>(DigitValue(digits[i + 1]))];
        for (std::size_t k = 0; k < 5; ++k) {
            elements.push_back(bars[k] ? wide_ratio : 1.0);
            elements.push_back(spaces[k] ? wide_ratio : 1.0);
        }
    }
    elements.push_back(wide_ratio);  // stop: wide bar, narrow space, narrow bar
    elements.push_back(1);
    elements.push_back(1);
    return elements;
}

double ItfSymbolWidth(std::string_view text, const ItfGeometry& geometry) {
    const auto elements = ItfElements(text, geometry.wide_ratio);
    return std::accumulate(elements.begin(), elements.end(), 0.0) * geometry.module;
}

std::vector<Rect> ItfBars(std::string_view text, const Rect& box, const ItfGeometry& geometry) {
    std::vector<Rect> bars;
    double x = SymbolStart(box, geometry);
    bool is_bar = true;
    for (double modules : ItfElements(text, geometry.wide_ratio)) {
        const double width = modules * geometry.module;
        if (is_bar) bars.push_back({x, box.top, width, box.height});
        x += width;
        is_bar = !is_bar;
    }
    return bars;
}

std::vector<Rect> ItfBarsOnGrid(std::string_view text, const Rect& box, double scale,
                                const ItfGeometry& geometry) {
    const double narrow = geometry.module * scale;
    const double wide = geometry.wide_ratio * narrow;
    WholeWidths narrow_widths{std::floor(narrow), std::ceil(narrow)};
    WholeWidths wide_widths{std::floor(wide), std::ceil(wide)};
    if (narrow < 4.0 / 3) {
        narrow_widths = {1, 1};
        const double one_wide = std::max(geometry.wide_ratio, std::round(wide));
        wide_widths = {one_wide, one_wide};
    }

    std::vector<Rect> bars;
    const double top = std::round(box.top * scale);
    const double height = std::round(box.Bottom() * scale) - top;
    double exact = SymbolStart(box, geometry) * scale;
    double x = std::round(exact);
    bool is_bar = true;
    for (double modules : ItfElements(text, geometry.wide_ratio)) {
        exact += modules * narrow;
        const double width =
            (modules < geometry.wide_ratio ? narrow_widths : wide_widths).Nearest(exact - x);
        if (is_bar) bars.push_back({x, top, width, height});
        x += width;
        is_bar = !is_bar;
    }
    return bars;
}

}  // namespace wexo
