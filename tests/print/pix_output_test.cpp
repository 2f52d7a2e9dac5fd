// The PIX code on the page (the hybrid boleto): zbar reads it back, byte for byte, from the PDF
// rasterised by poppler, from our PNG pages and from the HTML shown in Chromium, beside the
// barcode of the same title; the symbol is large enough and its quiet zone stays clear; a
// page without a PIX code is unchanged; a refused copia e cola stops the printing naming the
// title.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "boleto_fixture.hpp"
#include "engine/title_pix.hpp"
#include "page_check.hpp"
#include "print/html_renderer.hpp"
#include "print/qr_code.hpp"
#include "print/qt_renderer.hpp"
#include "support/pix_payloads.hpp"
#include "test_tools.hpp"
#include "util/brcode.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using test::WithCrc;

// A bank's copia e cola for the second sample title (R$ 1.236,78): a dynamic payload.
const std::string kGivenPayload = WithCrc(
    "00020101021226760014br.gov.bcb.pix2554pix.example.com/qr/v2/"
    "9d36b84fc70b478fb95c12729b90ca255204000053039865407"
    "1236.785802BR5905LOJA16009SAO PAULO62070503***");

class PixOutput : public test::PrintFixture {
  protected:
    PixOutput() {
        SetUpBeneficiary(test::PrintBanks()[0]);
        engine.Cedente.ChavePix = "123e4567-e12b-12d1-a456-426655440000";
        AddSampleTitles(test::PrintBanks()[0], 2);
        engine.ListadeBoletos[1].PixCopiaECola = kGivenPayload;
        engine.ComprovanteEntrega = true;
        fc.SetDirArqPDF_HTML(folder.string());
        fc.Warn = [](const std::string&) {};
    }

    // What zbar should read from all pages: each title's PIX code and barcode, sorted.
    std::vector<std::string> Expected() {
        std::vector<std::string> lines;
        for (const auto& title : engine.ListadeBoletos) {
            lines.push_back("QR-Code:" + PixPayloadOf(*title));
            lines.push_back("I2/5:" + engine.Banco.BuildBarcode(*title));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static std::vector<std::string> Read(const std::vector<std::string>& pictures) {
        return testing::SortedBarcodes(pictures);
    }

    std::vector<std::string> RasterisedPdf(const std::string& pdf, int dpi) {
        return testing::RasterisedPdf(pdf, dpi, (folder / ("r" + std::to_string(dpi))).string());
    }
};

constexpr TWexoBolLayOut kLayouts[] = {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne};

TEST_F(PixOutput, StaticAndGivenPayloadsReadBackFromThePdfBesideTheBarcodes) {
    ASSERT_NE(PixPayloadOf(engine.ListadeBoletos[0]), kGivenPayload);
    for (TWexoBolLayOut layout : kLayouts) {
        fc.LayOut = layout;
        fc.NomeArquivo = "pix.pdf";
        fc.GeneratePDF();
        for (int dpi : {150, 300}) {
            EXPECT_EQ(Read(RasterisedPdf((folder / "pix.pdf").string(), dpi)), Expected())
                << "layout " << int(layout) << " at " << dpi << " dpi";
        }
    }
}

TEST_F(PixOutput, PngPagesReadBack) {
    for (TWexoBolLayOut layout : kLayouts) {
        fc.LayOut = layout;
        const Document pages = fc.PreparePages();
        for (int dpi : {100, 150, 300}) {
            EXPECT_EQ(
                Read(WritePngPages(pages, (folder / ("png" + std::to_string(dpi))).string(), dpi)),
                Expected())
                << "layout " << int(layout) << " at " << dpi << " dpi";
        }
    }
}

TEST_F(PixOutput, HtmlScreenshotInChromiumReadsBack) {
    const std::string browser = testing::Run("command -v chromium chromium-browser | head -n 1");
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
    for (TWexoBolLayOut layout : kLayouts) {
        fc.LayOut = layout;
        fc.NomeArquivo = "pix.html";
        fc.GenerateHTML();
        const std::size_t pages = fc.PreparePages().pages.size();
        const std::string shot = (folder / "shot.png").string();
        std::filesystem::remove(shot);
        testing::Run("timeout 60 '" + browser.substr(0, browser.size() - 1) +
                     "' --headless --no-sandbox --disable-gpu --hide-scrollbars "
                     "--force-device-scale-factor=1 --user-data-dir='" +
                     (folder / "chromium").string() + "' --window-size=794," +
                     std::to_string(int(std::ceil(MmToPx(297) * double(pages)))) +
                     " --screenshot='" + shot + "' 'file://" + (folder / "pix.html").string() +
                     "' >/dev/null 2>&1");
        ASSERT_TRUE(std::filesystem::exists(shot));
        EXPECT_EQ(Read({shot}), Expected()) << "layout " << int(layout);
    }
}

// The code's square: at least 25 mm on the standard page and 20 mm on a booklet coupon, quiet
// zone included in its box and nothing else drawn there; the copia e cola whole beside it.
TEST_F(PixOutput, SymbolIsLargeEnoughItsQuietZoneClearAndTheCopiaEColaWhole) {
    struct Case {
        TWexoBolLayOut layout;
        const char* code;
        const char* text;
        double min_mm;
    };
    const Case cases[] = {{TWexoBolLayOut::lPadrao, "imgPix2", "txtPixCopiaECola2", 25},
                          {TWexoBolLayOut::lCarne, "imgPixCarne", "txtPixCopiaEColaCarne", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fc.LayOut = c.layout;
        const Document doc = fc.PreparePages();
        std::vector<std::string> payloads;
        std::vector<std::string> copies;
        for (const Page& page : doc.pages) {
            for (const PageItem& code : page.FindAll(c.code)) {
                const std::string& payload = code.item->AsQrCode()->text;
                payloads.push_back(payload);
                const QrSymbol symbol = EncodeQr(payload);
                const Rect square = QrSymbolBox(symbol, code.box);
                EXPECT_GE(square.width * 25.4 / 96, c.min_mm) << payload;
                const double quiet = square.width / symbol.size * kQrQuietModules;
                const Rect zone{square.left - quiet, square.top - quiet, square.width + 2 * quiet,
                                square.height + 2 * quiet};
                EXPECT_LE(zone.width, code.box.width + 1e-9);
                for (const PageItem& other : page.AllItems()) {
                    if (other.item == code.item) continue;
                    Rect drawn = other.box;
                    if (const LineItem* line = other.item->AsLine()) {
                        drawn = line->orientation == LineOrientation::Horizontal
                                    ? Rect{drawn.left, drawn.top + drawn.height / 2 - 0.5,
                                           drawn.width, 1}
                                    : Rect{drawn.left + drawn.width / 2 - 0.5, drawn.top, 1,
                                           drawn.height};
                    } else if (const TextItem* text = other.item->AsText()) {
                        if (text->text.empty()) continue;
                        drawn = testing::InkOf(*text, other.box);
                    }
                    EXPECT_FALSE(testing::Overlap(zone, drawn)) << testing::Describe(*other.item);
                }
            }
            for (const PageItem& text : page.FindAll(c.text)) {
                std::string copied = text.item->AsText()->text;
                copied.erase(std::remove(copied.begin(), copied.end(), '\n'), copied.end());
                copies.push_back(copied);
            }
        }
        const std::vector<std::string> expected = {PixPayloadOf(engine.ListadeBoletos[0]),
                                                   kGivenPayload};
        EXPECT_EQ(payloads, expected);
        EXPECT_EQ(copies, expected);
    }
}

// Texts and rules of pages with PIX codes pass the same checks as any page, with ordinary
// values and with the longest ones; the longest payload prints whole.
TEST_F(PixOutput, PagesWithTheCodeKeepTheirTextsAndRulesInPlace) {
    AddLongestTitle(test::PrintBanks()[0]);
    // The longest key (an e-mail address of 77 characters): a static payload of 219 characters.
    engine.Cedente.ChavePix = std::string(62, 'c') + "@exemplo.com.br";
    ASSERT_EQ(PixPayloadOf(engine.ListadeBoletos[2]).size(), 219u);
    for (TWexoBolLayOut layout : kLayouts) {
        fc.LayOut = layout;
        const Document doc = fc.PreparePages();
        for (std::size_t p = 0; p < doc.pages.size(); ++p) {
            std::vector<std::string> problems = testing::TextProblems(doc.pages[p]);
            for (std::string& problem :
                 testing::RuleProblems(doc.pages[p], testing::BoletoFrames()))
                problems.push_back(std::move(problem));
            EXPECT_TRUE(problems.empty()) << "layout " << int(layout) << " page " << p + 1 << "\n"
                                          << JoinLines(problems, "\n");
        }
    }
}

// The compensation form does not move for a code: on the standard page and in the booklet
// coupon's right part (x from 151) every item stands as on the page of a title without one.
TEST_F(PixOutput, TheCompensationFormKeepsItsPlaces) {
    struct Case {
        TWexoBolLayOut layout;
        const char* band;
        double from_x;
    };
    const Case cases[] = {{TWexoBolLayOut::lPadrao, "RLBand2", 0},
                          {TWexoBolLayOut::lCarne, "RLBand3", 151}};
    const auto places = [](const Page& page, const Case& c) {
        std::vector<std::string> out;
        for (const PlacedBand& band : page.bands) {
            if (band.name != c.band) continue;
            for (const Item& item : band.items) {
                if (item.box.left < c.from_x || item.AsQrCode() != nullptr) continue;
                out.push_back(item.name + " " + std::to_string(item.box.left) + "," +
                              std::to_string(item.box.top) + " " + std::to_string(item.box.width) +
                              "x" + std::to_string(item.box.height));
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        fc.LayOut = c.layout;
        engine.Cedente.ChavePix = "";
        engine.ListadeBoletos[1].PixCopiaECola = "";
        const std::vector<std::string> without = places(fc.PreparePages().pages.at(0), c);
        engine.Cedente.ChavePix = "123e4567-e12b-12d1-a456-426655440000";
        const Page with = fc.PreparePages().pages.at(0);
        ASSERT_FALSE(
            with.FindAll(c.layout == TWexoBolLayOut::lPadrao ? "imgPix2" : "imgPixCarne").empty());
        EXPECT_EQ(places(with, c), without) << c.band;
    }
}

// A title without a payload prints as before: no code and no item of the code's layer, the
// deductions' boxes and the stub's blank boxes in place.
TEST_F(PixOutput, ATitleWithoutAPayloadHasNoCode) {
    engine.Cedente.ChavePix = "";
    engine.ListadeBoletos[1].PixCopiaECola = "";
    for (TWexoBolLayOut layout : kLayouts) {
        fc.LayOut = layout;
        for (const Page& page : fc.PreparePages().pages) {
            for (const PageItem& entry : page.AllItems()) {
                EXPECT_EQ(entry.item->AsQrCode(), nullptr);
                if (const TextItem* text = entry.item->AsText()) {
                    EXPECT_NE(text->text, "Pague com PIX");
                }
            }
            // Once in the payer receipt and in the compensation form, twice in a coupon.
            const std::map<std::string, int> per_band = {
                {"RLBand4", 0}, {"RLBand1", 1}, {"RLBand2", 1}, {"RLBand3", 2}};
            int expected = 0;
            int found = 0;
            for (const PlacedBand& band : page.bands) {
                expected += per_band.at(band.name);
                for (const Item& item : band.items) {
                    if (item.AsText() && item.AsText()->text == "( = ) Valor Cobrado") ++found;
                }
            }
            EXPECT_EQ(found, expected) << "layout " << int(layout);
        }
    }
}

// A copia e cola the title cannot carry stops the printing, naming the title and the fault;
// nothing is written.
TEST_F(PixOutput, ARefusedCopiaEColaStopsThePrintingNamingTheTitle) {
    const std::string tampered = kGivenPayload.substr(0, kGivenPayload.size() - 1) +
                                 (kGivenPayload.back() == '0' ? "1" : "0");
    struct Case {
        std::string payload;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {tampered, "PIX copia e cola inválido: o CRC é "},
        {WithCrc("00020101021226760014br.gov.bcb.pix2554pix.example.com/qr/v2/"
                 "9d36b84fc70b478fb95c12729b90ca255204000053039865407"
                 "1236.795802BR5905LOJA16009SAO PAULO62070503***"),
         "PIX copia e cola inválido: o valor R$ 1.236,79 difere do valor do título, R$ 1.236,78"},
    };
    for (const Case& c : cases) {
        for (TWexoBolLayOut layout : kLayouts) {
            fc.LayOut = layout;
            engine.ListadeBoletos[1].PixCopiaECola = c.payload;
            fc.NomeArquivo = "refused.pdf";
            try {
                fc.GeneratePDF();
                ADD_FAILURE() << c.fault;
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()).rfind("Título NF4702, nosso número " +
                                                          engine.ListadeBoletos[1].NossoNumero() +
                                                          ": " + c.fault,
                                                      0),
                          0u)
                    << e.what();
            }
            EXPECT_FALSE(std::filesystem::exists(folder / "refused.pdf"));
        }
    }
}

}  // namespace
}  // namespace wexo
