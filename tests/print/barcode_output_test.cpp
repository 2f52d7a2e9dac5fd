// The barcode as it comes out: read back by zbar from the PDF rasterised at several
// resolutions, from our PNG pages and from the HTML page shown in Chromium, and measured on the
// page: 107 mm wide, at least 13 mm tall, quiet zones clear, the same size in every output.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "boleto_fixture.hpp"
#include "print/html_renderer.hpp"
#include "print/itf_barcode.hpp"
#include "print/qt_renderer.hpp"
#include "test_tools.hpp"

namespace wexo {
namespace {

constexpr double kSymbolMm = 405 * 0.254;  // 44 digits, 405 modules of 1/100 inch

// The darkest stretch of one line of a picture between two places: its first and last dark
// pixel, or -1 when there is none.
struct DarkSpan {
    int first = -1;
    int last = -1;
};

DarkSpan Row(const QImage& image, int y, int from, int to) {
    DarkSpan span;
    for (int x = std::max(0, from); x <= std::min(image.width() - 1, to); ++x) {
        if (qGray(image.pixel(x, y)) >= 128) continue;
        if (span.first < 0) span.first = x;
        span.last = x;
    }
    return span;
}

DarkSpan Column(const QImage& image, int x, int from, int to) {
    DarkSpan span;
    for (int y = std::max(0, from); y <= std::min(image.height() - 1, to); ++y) {
        if (qGray(image.pixel(x, y)) >= 128) continue;
        if (span.first < 0) span.first = y;
        span.last = y;
    }
    return span;
}

// Size of the symbol drawn in box (page pixels) on a picture of the page at dpi, in
// millimetres, after checking that its quiet zones hold no ink.
struct Measured {
    double width_mm = 0;
    double height_mm = 0;
};

Measured MeasureSymbol(const QImage& page, const Rect& box, double dpi) {
    const double scale = dpi / 96;
    const int middle = int((box.top + box.height / 2) * scale);
    const DarkSpan bars = Row(page, middle, int(box.left * scale), int(box.Right() * scale));
    EXPECT_GE(bars.first, 0) << "no bars at " << dpi << " dpi";
    // Ten modules of blank on both sides (less one pixel for the grid).
    const int quiet = int(10 * 0.96 * scale) - 1;
    const DarkSpan wider = Row(page, middle, bars.first - quiet, bars.last + quiet);
    EXPECT_EQ(wider.first, bars.first) << dpi;
    EXPECT_EQ(wider.last, bars.last) << dpi;
    const DarkSpan first_bar =
        Column(page, bars.first, int(box.top * scale) - 2, int(box.Bottom() * scale) + 2);
    const double px_to_mm = 25.4 / dpi;
    return {(bars.last - bars.first + 1) * px_to_mm,
            (first_bar.last - first_bar.first + 1) * px_to_mm};
}

class BarcodeOutput : public test::PrintFixture {
  protected:
    BarcodeOutput() {
        SetUpBeneficiary(test::PrintBanks()[0]);
        AddSampleTitles(test::PrintBanks()[0], 3);
        engine.ComprovanteEntrega = true;
        fc.SetDirArqPDF_HTML(folder.string());
    }

    // "I2/5:<digits>" of every title, sorted as zbar's lines are compared.
    std::vector<std::string> ExpectedBarcodes() {
        std::vector<std::string> lines;
        for (const auto& title : engine.ListadeBoletos)
            lines.push_back("I2/5:" + engine.Banco.BuildBarcode(*title));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static std::vector<std::string> Read(const std::vector<std::string>& pictures) {
        return testing::SortedBarcodes(pictures);
    }

    std::vector<std::string> RasterisedPdf(const std::string& pdf, int dpi) {
        return testing::RasterisedPdf(pdf, dpi, (folder / ("r" + std::to_string(dpi))).string());
    }

    // Boxes of the page's barcodes, in page pixels.
    static std::vector<Rect> SymbolBoxes(const Page& page) {
        std::vector<Rect> boxes;
        for (const PageItem& entry : page.AllItems()) {
            if (entry.item->AsBarcode() != nullptr) boxes.push_back(entry.box);
        }
        return boxes;
    }
};

// Resolutions where the earlier 2:1 symbol failed (100 to 140, 200 to 210) and a common one.
TEST_F(BarcodeOutput, PdfReadsBackRasterisedAtLowAndHighResolutions) {
    for (TWexoBolLayOut layout : {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne}) {
        fc.LayOut = layout;
        fc.NomeArquivo = "boletos.pdf";
        fc.GeneratePDF();
        for (int dpi : {100, 130, 200, 210, 300}) {
            EXPECT_EQ(Read(RasterisedPdf((folder / "boletos.pdf").string(), dpi)),
                      ExpectedBarcodes())
                << "layout " << int(layout) << " at " << dpi << " dpi";
        }
    }
}

TEST_F(BarcodeOutput, PngPagesReadBackAtTheirResolutions) {
    for (TWexoBolLayOut layout : {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne}) {
        fc.LayOut = layout;
        const Document pages = fc.PreparePages();
        for (int dpi : {100, 150, 200, 300}) {
            EXPECT_EQ(
                Read(WritePngPages(pages, (folder / ("png" + std::to_string(dpi))).string(), dpi)),
                ExpectedBarcodes())
                << "layout " << int(layout) << " at " << dpi << " dpi";
        }
    }
}

// The symbol measured on the PNG page, on the PDF as poppler draws it and in the HTML bars:
// the banks' size everywhere, within a pixel of each output.
TEST_F(BarcodeOutput, SymbolHasTheSameSizeInPdfPngAndHtml) {
    for (TWexoBolLayOut layout : {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne}) {
        fc.LayOut = layout;
        const Document doc = fc.PreparePages();
        const Page& page = doc.pages.at(0);
        const Rect box = SymbolBoxes(page).at(0);

        const Measured png = MeasureSymbol(RenderPageImage(page, 150), box, 150);
        EXPECT_NEAR(png.width_mm, kSymbolMm, 25.4 / 150) << "PNG";
        EXPECT_GE(png.height_mm, 13);

        fc.NomeArquivo = "size.pdf";
        fc.GeneratePDF();
        for (int dpi : {200, 400}) {
            const QImage raster(
                QString::fromStdString(RasterisedPdf((folder / "size.pdf").string(), dpi).at(0)));
            const Measured pdf = MeasureSymbol(raster, box, dpi);
            EXPECT_NEAR(pdf.width_mm, kSymbolMm, 25.4 / dpi) << "PDF at " << dpi;
            EXPECT_NEAR(pdf.height_mm, png.height_mm, 0.2) << "PDF at " << dpi;
        }

        // The HTML's first symbol for paper: its bars' extent in CSS pixels (1/96 inch).
        const std::string html = RenderHtml(doc);
        const std::size_t at = html.find("<div class=\"b bp\"");
        ASSERT_NE(at, std::string::npos);
        const std::string element = html.substr(at, html.find('\n', at) - at);
        double left = 1e9, right = 0;
        for (std::size_t b = element.find("<div style=\"left:"); b != std::string::npos;
             b = element.find("<div style=\"left:", b + 1)) {
            const double x = std::atof(element.c_str() + b + 17);
            const double width = std::atof(element.c_str() + element.find("width:", b) + 6);
            left = std::min(left, x);
            right = std::max(right, x + width);
        }
        EXPECT_NEAR((right - left) * 25.4 / 96, kSymbolMm, 25.4 / 96) << "HTML";
    }
}

// The whole symbol with its quiet zones stands inside its box, the box inside the compensation
// form: the standard page's last band, the booklet coupon's right part above its cut line.
TEST_F(BarcodeOutput, SymbolStaysInsideTheCompensationForm) {
    struct Form {
        const char* band;
        Rect area;  // band coordinates
    };
    const Form forms[] = {{"RLBand2", {0, 0, 763, 419}}, {"RLBand3", {151, 0, 594, 357}}};
    for (TWexoBolLayOut layout : {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne}) {
        fc.LayOut = layout;
        int symbols = 0;
        for (const Page& page : fc.PreparePages().pages) {
            for (const PlacedBand& band : page.bands) {
                for (const Item& item : band.items) {
                    const BarcodeItem* barcode = item.AsBarcode();
                    if (barcode == nullptr) continue;
                    ++symbols;
                    const auto form =
                        std::find_if(std::begin(forms), std::end(forms),
                                     [&](const Form& f) { return band.name == f.band; });
                    ASSERT_NE(form, std::end(forms)) << band.name;
                    const auto bars = ItfBars(barcode->text, item.box);
                    EXPECT_GE(bars.front().left - 9.6, form->area.left);
                    EXPECT_LE(bars.back().Right() + 9.6, form->area.Right());
                    EXPECT_LE(bars.back().Right() + 9.6, item.box.Right());
                    EXPECT_GE(item.box.top, form->area.top);
                    EXPECT_LE(item.box.Bottom(), form->area.Bottom());
                    EXPECT_GE(item.box.height * 25.4 / 96, 13);
                }
            }
        }
        EXPECT_EQ(symbols, 3);
    }
}

// Chromium, when installed (Debian package chromium), shows the HTML at 100 % and zbar reads
// every barcode from the screenshot.
TEST_F(BarcodeOutput, HtmlScreenshotInChromiumReadsBack) {
    const std::string browser = testing::Run("command -v chromium chromium-browser | head -n 1");
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
    fc.NomeArquivo = "boletos.html";
    fc.GenerateHTML();
    const int height = int(std::ceil(MmToPx(297) * 3));
    const std::string shot = (folder / "shot.png").string();
    testing::Run("timeout 60 '" + browser.substr(0, browser.size() - 1) +
                 "' --headless --no-sandbox --disable-gpu --hide-scrollbars "
                 "--force-device-scale-factor=1 --user-data-dir='" +
                 (folder / "chromium").string() + "' --window-size=794," + std::to_string(height) +
                 " --screenshot='" + shot + "' 'file://" + (folder / "boletos.html").string() +
                 "' >/dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(Read({shot}), ExpectedBarcodes());
    // At 100 % a CSS pixel is a screen pixel, 1/96 inch, more than a module: each narrow element
    // takes one pixel and each wide one three, 405 pixels in all.
    const Page page = fc.PreparePages().pages.at(0);
    const Measured screen =
        MeasureSymbol(QImage(QString::fromStdString(shot)), SymbolBoxes(page).at(0), 96);
    EXPECT_NEAR(screen.width_mm, 405 * 25.4 / 96, 25.4 / 96);
    EXPECT_GE(screen.height_mm, 13);
}

}  // namespace
}  // namespace wexo
