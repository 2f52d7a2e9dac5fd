/*
 * Lays a report's bands out as pages, calling its handlers along the way. RunReport keeps a
 * running y down the current page and, for each visible band, opens a page if needed and copies
 * the items shown. FitPlacedTexts then fits that copy, not the band, so the next record starts
 * from unfitted texts.
 */
#include "print/report.hpp"

#include "print/text_fit.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

Page NewPage(const Report& report) {
    Page page;
    page.width = MmToPx(kA4WidthMm);
    page.height = MmToPx(kA4HeightMm);
    page.page_items = report.page_items;
    return page;
}

void FitPlacedTexts(const Report& report, PlacedBand& placed) {
    std::vector<LinesLeftOut> left_out;
    try {
        left_out = FitTexts(placed.items);
    } catch (const Error& e) {
        // Without a name to lead the message, the original error passes on unchanged.
        if (!report.record_name) throw;
        throw Error(report.record_name() + ": " + e.what());
    }
    if (!report.lines_left_out) return;
    for (const LinesLeftOut& memo : left_out)
        report.lines_left_out(*memo.item, memo.lines);
}

}  // namespace

Document RunReport(Report& report) {
    if (report.before_print) report.before_print();

    const double left = MmToPx(report.margins.left);
    const double top = MmToPx(report.margins.top);
    const double bottom = MmToPx(kA4HeightMm - report.margins.bottom);

    Document document;
    double y = top;
    for (int record = 1; report.data_record && report.data_record(record); ++record) {
        for (Band* band : report.bands) {
            if (!band->visible) continue;
            // Runs before the height is read and the items are copied, so the handler's changes to
            // the band count for this record.
            if (band->before_print) band->before_print();
            // A band that does not fit starts a new page; the first band of a page is placed
            // even when it is taller than the page, as there is nowhere better for it.
            if (document.pages.empty() || (y + band->height() > bottom && y > top)) {
                // With bottom at 1000, a band of 120 at y 900 would end at 1020, so it goes to the
                // top of a new page.
                document.pages.push_back(NewPage(report));
                y = top;
            }
            PlacedBand placed{band->name(), left, y, {}};
            for (const Item& item : band->items()) {
                if (band->Shows(item)) placed.items.push_back(item);
            }
            FitPlacedTexts(report, placed);
            document.pages.back().bands.push_back(std::move(placed));
            y += band->height();
        }
    }
    return document;
}

}  // namespace wexo
