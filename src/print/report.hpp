// Report: stacks detail bands onto A4 pages, one record at a time.
//
// The caller owns the bands and the handlers. RunReport calls before_print once, then asks
// data_record for records 1, 2, ... until it answers false (the end of the data); for each
// record it runs every visible band's before_print and places a copy of the band (the items of
// the layers it shows) below the previous one, starting a new page when the band does not fit above
// the bottom margin; the copy's texts are fitted to their boxes (text_fit.hpp), and lines_left_out
// hears of each memo that could not show all its lines. Page items (a label in the margin) are
// copied onto every page as they are when the page starts. An exception from a handler leaves
// RunReport; the pages made so far are dropped. A value that does not fit its box raises
// wexo::Error, its message led by record_name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/page_model.hpp"

namespace wexo {

struct Margins {
    double left = 0;  // millimetres
    double top = 0;
    double right = 0;
    double bottom = 0;
};

inline constexpr double kA4WidthMm = 210.0;
inline constexpr double kA4HeightMm = 297.0;

struct Report {
    Margins margins;
    // Detail bands in printing order. REQUIRES: they outlive the report run.
    std::vector<Band*> bands;
    std::vector<Item> page_items;

    std::function<void()> before_print;
    // Record n, counted from 1: false when n is past the end of the data.
    std::function<bool(int)> data_record;
    // The current record as messages name it ("Título NF4701"); optional.
    std::function<std::string()> record_name;
    // A memo of the band just placed for the current record left lines out; optional.
    std::function<void(const Item& memo, int lines)> lines_left_out;
};

Document RunReport(Report& report);

}  // namespace wexo
