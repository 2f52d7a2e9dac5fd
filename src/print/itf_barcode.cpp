#include "print/itf_barcode.hpp"

#include <array>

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

std::vector<Rect> ItfBars(std::string_view text, const Rect& box, const ItfGeometry& geometry) {
    std::vector<Rect> bars;
    double x = box.left + geometry.margin;
    bool is_bar = true;
    for (double modules : ItfElements(text, geometry.wide_ratio)) {
        const double width = modules * geometry.module;
        if (is_bar) bars.push_back({x, box.top, width, box.height});
        x += width;
        is_bar = !is_bar;
    }
    return bars;
}

}  // namespace wexo
