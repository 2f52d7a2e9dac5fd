/*
 * Checks how RunReport lays records out on pages. It takes records until data_record returns
 * false, lets each band's before_print fill in its texts, and places copies of the visible bands
 * downwards, going to a new page when the next does not fit. CountingReport supplies bands that
 * show only the record number, so RecordsPerPage can tell which records landed where. The last
 * test gives texts a fit mode and compares what is placed, including the error for a value that
 * cannot fit.
 */
#include "print/report.hpp"

#include <gtest/gtest.h>

#include "print/text_fit.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

// A report over `records` records whose bands carry the record number in an item "n".
struct CountingReport {
    // Held by pointer so that a band stays put when the vector grows, since report.bands keeps raw
    // pointers. The handlers also capture this, so a CountingReport must not be moved once built.
    std::vector<std::unique_ptr<Band>> bands;
    std::vector<TextItem*> numbers;
    Report report;
    int current = 0;
    int records = 0;
    int before_print_calls = 0;

    CountingReport(std::vector<double> heights, int record_count, Margins margins) {
        records = record_count;
        report.margins = margins;
        for (std::size_t i = 0; i < heights.size(); ++i) {
            auto band = std::make_unique<Band>("B" + std::to_string(i), 768, heights[i]);
            TextItem* number = &band->AddText("n", {0, 0, 50, 13}, TextItem{});
            // Relies on data_record having set current for the record first. It writes into the
            // band's own item, not into a placed copy.
            band->before_print = [this, number] { number->text = std::to_string(current); };
            numbers.push_back(number);
            report.bands.push_back(band.get());
            bands.push_back(std::move(band));
        }
        report.page_items.push_back(
            Item{"label", {3, 677, 12, 53}, TextItem{"soft", {}, {}, true}});
        report.before_print = [this] {
            ++before_print_calls;
            current = 0;
        };
        // Counts from 1 and ends the run one past the last record: with 3 records, n = 4 returns
        // false. With none, the first call already does.
        report.data_record = [this](int n) {
            current = n;
            return n <= records;
        };
    }
};

// Records per page: the record number shown by each page's first band.
std::vector<std::vector<std::string>> RecordsPerPage(const Document& doc, const std::string& band) {
    std::vector<std::vector<std::string>> pages;
    for (const Page& page : doc.pages) {
        pages.emplace_back();
        for (const PlacedBand& placed : page.bands) {
            if (placed.name == band) pages.back().push_back(placed.items[0].AsText()->text);
        }
    }
    return pages;
}

const Margins kStandard{4, 5, 3, 5};
const Margins kBooklet{8, 5, 5, 5};

TEST(Report, StandardPageHoldsOneTitleWithOrWithoutReceipt) {
    for (bool receipt : {true, false}) {
        CountingReport r({203, 408, 419}, 3, kStandard);
        // The usable height is 287 mm, about 1084.7 px. With the receipt a record takes 203 + 408
        // + 419 = 1030. Without it, 827 leaves about 258, less than the 408 of the next record's
        // first visible band, so one record fills a page either way.
        r.bands[0]->visible = receipt;
        const Document doc = RunReport(r.report);
        ASSERT_EQ(doc.pages.size(), 3u) << receipt;
        EXPECT_EQ(RecordsPerPage(doc, "B2"),
                  (std::vector<std::vector<std::string>>{{"1"}, {"2"}, {"3"}}));
        for (const Page& page : doc.pages) {
            ASSERT_EQ(page.bands.size(), receipt ? 3u : 2u);
            // Bands follow each other from the top margin without gaps.
            EXPECT_DOUBLE_EQ(page.bands[0].top, MmToPx(5));
            EXPECT_DOUBLE_EQ(page.bands[0].left, MmToPx(4));
            EXPECT_DOUBLE_EQ(page.bands[1].top, MmToPx(5) + (receipt ? 203 : 408));
        }
    }
}

TEST(Report, BookletPutsThreeCouponsOnAPage) {
    // Three bands take 1080 of about 1084.7 px, so the fourth coupon starts a new page. A height
    // of 362 would leave room for two only.
    CountingReport r({360}, 7, kBooklet);
    const Document doc = RunReport(r.report);
    EXPECT_EQ(RecordsPerPage(doc, "B0"),
              (std::vector<std::vector<std::string>>{{"1", "2", "3"}, {"4", "5", "6"}, {"7"}}));
    EXPECT_DOUBLE_EQ(doc.pages[0].bands[2].top, MmToPx(5) + 720);
    EXPECT_DOUBLE_EQ(doc.pages[0].bands[0].left, MmToPx(8));
}

TEST(Report, PagesAreA4AndCarryThePageItems) {
    CountingReport r({360}, 4, kBooklet);
    const Document doc = RunReport(r.report);
    ASSERT_EQ(doc.pages.size(), 2u);
    for (const Page& page : doc.pages) {
        EXPECT_NEAR(page.width, 793.7, 0.1);
        EXPECT_NEAR(page.height, 1122.5, 0.1);
        EXPECT_EQ(page.TextOf("label"), "soft");
        const auto found = page.FindAll("label");
        ASSERT_EQ(found.size(), 1u);
        // Page items keep their own coordinates: the 8 mm left margin, about 30 px, is not added.
        EXPECT_EQ(found[0].box.left, 3);
        EXPECT_EQ(found[0].box.top, 677);
    }
}

TEST(Report, PlacedBandsKeepTheirValuesAndBoxesMoveWithTheBand) {
    CountingReport r({360}, 2, kBooklet);
    const Document doc = RunReport(r.report);
    const auto numbers = doc.pages[0].FindAll("n");
    ASSERT_EQ(numbers.size(), 2u);
    // Both come from one Band whose text is overwritten for each record, so a placed band has to
    // hold its own copy; otherwise both would show the same number.
    EXPECT_EQ(numbers[0].item->AsText()->text, "1");
    EXPECT_EQ(numbers[1].item->AsText()->text, "2");
    EXPECT_DOUBLE_EQ(numbers[1].box.top, MmToPx(5) + 360);
}

TEST(Report, NoRecordsGiveNoPagesAndTheStartHandlerRunsOnce) {
    CountingReport r({100}, 0, kStandard);
    EXPECT_TRUE(RunReport(r.report).pages.empty());
    EXPECT_EQ(r.before_print_calls, 1);
}

TEST(Report, HandlerErrorLeavesTheRun) {
    CountingReport r({100}, 5, kStandard);
    r.bands[0]->before_print = [] { throw std::runtime_error("bank failed"); };
    EXPECT_THROW(RunReport(r.report), std::runtime_error);
}

// The texts of a placed band are fitted to their boxes: a block shrinks, then wraps where the
// box has room, then is cut; a value shrinks but is never cut, and one that cannot fit stops
// the run naming the record; a memo shows whole lines and tells how many it left out.
TEST(Report, PlacedTextsAreFittedToTheirBoxes) {
    Band band("B", 768, 300);
    const auto add = [&](const char* name, Rect box, int size, TextFit fit, std::string text) {
        TextItem item;
        item.text = std::move(text);
        item.font.pixel_size = size;
        item.fit = fit;
        item.word_wrap = fit == TextFit::Lines;
        return &band.AddText(name, box, item);
    };
    const std::string name = "Comercial de Alimentos e Bebidas Ltda";
    add("shrinks", {0, 0, 200, 14}, 12, TextFit::Block, name);
    add("wraps", {0, 20, 100, 40}, 11, TextFit::Block, name);
    add("cut", {0, 70, 100, 14}, 12, TextFit::Block, name);
    TextItem* value = add("value", {0, 90, 70, 14}, 12, TextFit::Whole, "99.999.999,99");
    add("memo", {0, 110, 300, 40}, 11, TextFit::Lines, "um\ndois\ntrês\nquatro\ncinco\nseis");
    std::vector<std::pair<std::string, int>> left_out;
    Report report;
    report.bands = {&band};
    report.data_record = [](int n) { return n <= 1; };
    report.record_name = [] { return std::string("Título 1"); };
    report.lines_left_out = [&](const Item& memo, int lines) {
        left_out.emplace_back(memo.name, lines);
    };

    const Page page = RunReport(report).pages.at(0);
    const auto fitted = [&](const char* item) {
        const TextItem& text = *page.FindAll(item).at(0).item->AsText();
        // A placed text is finished: its fit mode is cleared, and the line breaks and the size
        // chosen are stored in the copy.
        EXPECT_EQ(text.fit, TextFit::None) << item;
        return std::make_pair(text.text, text.font.pixel_size);
    };
    using Fitted = std::pair<std::string, int>;
    EXPECT_EQ(fitted("shrinks"), (Fitted{name, 11}));
    EXPECT_EQ(fitted("wraps"), (Fitted{"Comercial de\nAlimentos e\nBebidas Ltda", 11}));
    EXPECT_EQ(fitted("cut"), (Fitted{"Comercial de Alimento…", kMinReadablePixels}));
    EXPECT_EQ(fitted("value"), (Fitted{"99.999.999,99", 10}));
    // Six lines do not fit in 40 px even at the smallest size. The notice takes a line of its own,
    // so two lines are shown and the other four are counted, in the text and in the callback.
    EXPECT_EQ(fitted("memo"), (Fitted{"um\ndois\n… mais 4 linhas", kMinReadablePixels}));
    EXPECT_EQ(left_out, (std::vector<std::pair<std::string, int>>{{"memo", 4}}));

    // Changes the band's own item, which must still have TextFit::Whole after the first run: only
    // the placed copy was set to None, so the same report can run again and fit the new text.
    value->text = "99.999.999.999.999,99";
    try {
        RunReport(report);
        FAIL() << "a value wider than its box at the smallest size was printed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Título 1: O valor \"99.999.999.999.999,99\" não cabe no boleto (value)");
    }
}

}  // namespace
}  // namespace wexo
