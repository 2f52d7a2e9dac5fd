/*
 * Renders one two-page sample document to PDF, PNG and HTML and checks the results. SampleDocument
 * fills its band once per record through RunReport, and the tests hand the finished pages to the
 * renderers. For PDF and PNG, text is extracted from the PDF and barcodes are decoded from the
 * pixels. HTML is checked as a string, with Px and Escaped repeating the renderer's number format
 * and escaping, so a change to either in the renderer has to be made here too.
 */
#include <gtest/gtest.h>

#include <regex>

#include "print/html_renderer.hpp"
#include "print/qt_renderer.hpp"
#include "print/report.hpp"
#include "test_tools.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

using testing::ScratchDir;

// Both hold 44 digits. Interleaved 2 of 5 encodes digits in pairs, so the length has to be even,
// and the bar count in the HTML test is worked out from 44.
const std::string kBarcodes[] = {"00193373700000001000500940144816060680935031",
                                 "23797123400000123451234501234567890123456780"};

QImage SampleLogo() {
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    return logo;
}

// Two pages, each with texts of every kind, rules, a logo and a barcode.
Document SampleDocument() {
    Band band("RLBand2", 768, 419);
    // This reference is held while more items are added and is later written through by
    // data_record, so the band must keep its items at fixed addresses as it grows.
    TextItem& number = band.AddText("txtNossoNumero3", {552, 122, 172, 14},
                                    TextItem{"", Font{"Arial", 12, false}, HAlign::Right});
    band.AddText("txtLinhaDigitavel", {294, 35, 466, 18},
                 TextItem{"", Font{"Arial", 16, false}, HAlign::Center});
    TextItem& line = std::get<TextItem>(const_cast<Item*>(band.Find("txtLinhaDigitavel"))->content);
    band.AddText("", {4, 59, 70, 10},
                 TextItem{"Local de Pagamento", Font{"Arial", 8, false}, HAlign::Left, true});
    band.AddText("txtInstrucoes3", {5, 179, 529, 82},
                 TextItem{"Não receber após o vencimento\nMulta de 2% após o vencimento",
                          Font{"Courier New", 11, false}, HAlign::Left, false, true});
    band.AddText("", {0, 187, 26, 14}, TextItem{"✂", Font{"Arial", 12, false}});
    band.AddLine({0, 50, 763, 16}, LineItem{});
    band.AddLine({0, 186, 763, 16}, LineItem{LineOrientation::Horizontal, true});
    band.AddLine({177, 17, 17, 41}, LineItem{LineOrientation::Vertical, false, true});
    band.AddImage("imgBanco3", {4, 15, 179, 42}, ImageItem{SampleLogo(), false});
    BarcodeItem& barcode = band.AddBarcode("imgCodigoBarra", {8, 350, 465, 66});

    Report report;
    report.margins = {4, 5, 3, 5};
    report.bands = {&band};
    Item label{
        "txtSwHouse",
        {3, 677, 12, 53},
        TextItem{"Feito por Nós & Cia", Font{"Courier New", 9, false}, HAlign::Center, true}};
    std::get<TextItem>(label.content).rotation = 90;
    std::get<TextItem>(label.content).vertical_center = true;
    report.page_items.push_back(label);
    // Records count from 1. The check on n comes before kBarcodes is indexed, so n = 3 ends the
    // run without reading past the second entry.
    report.data_record = [&](int n) {
        if (n > 2) return false;
        number.text = "1234567890" + std::to_string(n) + "-X";
        line.text = "00190.00009 01234.567004 00000.00" + std::to_string(n) + "17 1 3737000000100" +
                    std::to_string(n);
        barcode.text = kBarcodes[n - 1];
        return true;
    };
    // Each record fills a page: the band is taller than half a page.
    Band spacer("spacer", 768, 600);
    report.bands.push_back(&spacer);
    // The run has to finish before this function returns: the report points at the local bands,
    // and the handler writes through references into one of them.
    return RunReport(report);
}

TEST(QtRenderer, PdfHoldsEveryPageWithTextAndReadableBarcodes) {
    const Document doc = SampleDocument();
    ASSERT_EQ(doc.pages.size(), 2u);
    ScratchDir dir("pdf");
    const std::string pdf = dir / "sample.pdf";
    WritePdf(doc, pdf);
    ASSERT_EQ(testing::PdfPageCount(pdf), 2);
    for (int page = 1; page <= 2; ++page) {
        const std::string text = testing::PdfPageText(pdf, page);
        // The digit before -X is the record number, so finding it here also proves that the pages
        // come in record order.
        EXPECT_NE(text.find("1234567890" + std::to_string(page) + "-X"), std::string::npos) << text;
        EXPECT_NE(text.find("Local de Pagamento"), std::string::npos);
        EXPECT_NE(text.find("Não receber após o vencimento"), std::string::npos);
        EXPECT_NE(text.find("Multa de 2% após o vencimento"), std::string::npos);
    }
    // An independent decoder reads the bars back from the rasterised PDF.
    for (int dpi : {150, 300}) {
        const std::string prefix = dir / ("r" + std::to_string(dpi));
        // With two pages pdftoppm appends -1 and -2 to the prefix. From ten pages on it pads the
        // numbers with zeros, and the names built below would no longer match.
        testing::Run("pdftoppm -r " + std::to_string(dpi) + " -png '" + pdf + "' '" + prefix + "'");
        for (int page = 1; page <= 2; ++page) {
            EXPECT_EQ(testing::Barcodes(prefix + "-" + std::to_string(page) + ".png"),
                      "I2/5:" + kBarcodes[page - 1] + "\n")
                << dpi << " dpi, page " << page;
        }
    }
}

TEST(QtRenderer, PngPagesDecodeAndAreNamedInPageOrder) {
    const Document doc = SampleDocument();
    ScratchDir dir("png");
    // The out folder is not made beforehand, so WritePngPages has to create it.
    const auto paths = WritePngPages(doc, dir / "out", 150);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], dir / "out/page-001.png");
    EXPECT_EQ(paths[1], dir / "out/page-002.png");
    const QImage first(QString::fromStdString(paths[0]));
    EXPECT_EQ(first.width(), 1240);  // 210 mm at 150 dpi
    // 297 / 25.4 * 150 is 1753.94, so the size is rounded to the nearest pixel, not cut off.
    EXPECT_EQ(first.height(), 1754);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(testing::Barcodes(paths[i]), "I2/5:" + kBarcodes[i] + "\n");
    }
    for (int dpi : {100, 120, 200}) {
        const std::string png = dir / ("p" + std::to_string(dpi) + ".png");
        ASSERT_TRUE(RenderPageImage(doc.pages[0], dpi).save(QString::fromStdString(png)));
        EXPECT_EQ(testing::Barcodes(png), "I2/5:" + kBarcodes[0] + "\n") << dpi;
    }
}

TEST(QtRenderer, UnwritableFileRaisesAnError) {
    const Document doc = SampleDocument();
    EXPECT_THROW(WritePdf(doc, "/nonexistent-folder/x.pdf"), Error);
    EXPECT_THROW(WriteHtml(doc, "/nonexistent-folder/x.html"), Error);
}

// left/top of a generated element, as written by the HTML renderer.
std::string Px(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100);
    std::string text(buffer);
    // Two decimals are always written, so the loop stops at the point at the latest: 100.00
    // becomes 100. and then 100, while 793.70 becomes 793.7.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text + "px";
}

std::string Escaped(const std::string& text) {
    std::string out;
    // Each character is replaced once, so the ampersand of an entity is not escaped again. A line
    // break becomes a numeric entity, which keeps an element's text on one line of the HTML, as
    // the search by line end below needs.
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\n')
            out += "&#10;";
        else
            out += c;
    }
    return out;
}

TEST(HtmlRenderer, EveryTextItemStandsAtItsPositionOnItsPage) {
    const Document doc = SampleDocument();
    const std::string html = RenderHtml(doc);
    // Split into pages at each page element.
    std::vector<std::string> pages;
    for (std::size_t at = html.find("<div class=\"page\""); at != std::string::npos;) {
        const std::size_t next = html.find("<div class=\"page\"", at + 1);
        pages.push_back(html.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(pages.size(), doc.pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        int texts = 0;
        for (const PageItem& entry : doc.pages[p].AllItems()) {
            const TextItem* text = entry.item->AsText();
            if (text == nullptr) continue;
            ++texts;
            const std::string position =
                "left:" + Px(entry.box.left) + ";top:" + Px(entry.box.top) + ";";
            // The search stops at the first match, so two elements at the same position on a page
            // would both be looked up in the first one; keep the sample's positions distinct.
            const std::size_t at = pages[p].find(position);
            ASSERT_NE(at, std::string::npos) << entry.item->name << " " << position;
            const std::size_t end = pages[p].find('\n', at);
            EXPECT_NE(pages[p].substr(at, end - at).find(">" + Escaped(text->text) + "<"),
                      std::string::npos)
                << entry.item->name;
        }
        // Five texts in the band, the unnamed ones included, plus the label among the page items;
        // the spacer band has none.
        EXPECT_EQ(texts, 6);
    }
}

TEST(HtmlRenderer, BarcodeIsBarsAndPicturesAreEmbeddedOnce) {
    const Document doc = SampleDocument();
    const std::string html = RenderHtml(doc);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    // The same logo on both pages: one data URL.
    std::size_t urls = 0;
    for (std::size_t at = html.find("data:image/png;base64,"); at != std::string::npos;
         at = html.find("data:image/png;base64,", at + 1)) {
        ++urls;
    }
    EXPECT_EQ(urls, 1u);
    // One element per bar inside each barcode element.
    const std::size_t at = html.find("data-item=\"imgCodigoBarra\"");
    ASSERT_NE(at, std::string::npos);
    const std::string barcode = html.substr(at, html.find('\n', at) - at);
    std::size_t bars = 0;
    for (std::size_t b = barcode.find("<div style="); b != std::string::npos;
         b = barcode.find("<div style=", b + 1)) {
        ++bars;
    }
    // The start pattern has 2 bars, each pair of digits 5 and the stop pattern 2: 2 + 22 * 5 + 2 =
    // 114. The second digit of a pair lies in the spaces and adds no bars.
    EXPECT_EQ(bars, 2u + 44u * 5u / 2u + 2u);
    // Pages break between pages.
    EXPECT_NE(html.find("page-break-after:always"), std::string::npos);
}

}  // namespace
}  // namespace wexo
