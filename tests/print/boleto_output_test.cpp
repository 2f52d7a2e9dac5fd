// The printing component's outputs checked from outside: PDF pages read back by poppler and
// zbar, the HTML file, the file names, the interactive paths and the bank logos.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "boleto_fixture.hpp"
#include "print/qt_renderer.hpp"
#include "print/text_fit.hpp"
#include "test_tools.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// Joins the printing fixture with gtest's parameter interface, so a TEST_P body has engine and fc
// at hand and reads its bank from GetParam().
class BankOutput : public test::PrintFixture,
                   public ::testing::WithParamInterface<test::PrintBankCase> {};

// Each page of the PDF: its barcodes as zbar reads them at 150 dpi and its text.
struct PdfPage {
    // Each entry carries zbar's symbology prefix, as in "I2/5:" followed by the digits, and the
    // list is sorted, so it says nothing about the position of a code on the page.
    std::vector<std::string> barcodes;
    std::string text;
};

// The prefix names the page pictures, so each PDF read in the same folder should have its own.
// Pictures are counted from 0, but PdfPageText counts pages from 1, hence the + 1.
std::vector<PdfPage> ReadBack(const std::string& pdf, const std::string& prefix) {
    std::vector<PdfPage> pages;
    const std::vector<std::string> pictures = testing::RasterisedPdf(pdf, 150, prefix);
    for (std::size_t p = 0; p < pictures.size(); ++p)
        pages.push_back({testing::SortedBarcodes({pictures[p]}),
                         testing::PdfPageText(pdf, static_cast<int>(p) + 1)});
    return pages;
}

TEST_P(BankOutput, EveryBarcodeAndKeyFieldReadsBackFromThePdf) {
    SetUpBeneficiary(GetParam());
    AddSampleTitles(GetParam(), 3);
    engine.ComprovanteEntrega = true;
    fc.SetDirArqPDF_HTML(folder.string());
    for (TWexoBolLayOut layout : {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne}) {
        const bool booklet = layout == TWexoBolLayOut::lCarne;
        fc.LayOut = layout;
        fc.NomeArquivo = booklet ? "carne.pdf" : "padrao.pdf";
        // The call goes through the engine, so it also covers the engine's link to the printing
        // component; the other tests below call fc directly for exports.
        engine.GeneratePDF();
        const auto pages =
            ReadBack((folder / fc.NomeArquivo).string(), (folder / (booklet ? "c" : "p")).string());
        // Three titles fill one booklet page or three standard pages. The loops below index pages
        // by title, so a wrong count must stop the test here.
        ASSERT_EQ(pages.size(), booklet ? 1u : 3u);
        std::vector<std::vector<std::string>> expected(pages.size());
        for (std::size_t i = 0; i < 3; ++i) {
            TWexoTitulo& title = engine.ListadeBoletos[i];
            const PdfPage& page = pages[booklet ? 0 : i];
            const std::string barcode = engine.Banco.BuildBarcode(title);
            // Barcodes are collected by the page they should be on: the booklet puts the three in
            // one list, the standard layout gives each page its own.
            expected[booklet ? 0 : i].push_back("I2/5:" + barcode);
            // The fields are looked up in the page's extracted text, which shows that they survive
            // as searchable text and are not just drawn. On the booklet the three titles share one
            // page, so a match proves presence there, not the right coupon.
            for (const std::string& field :
                 {engine.Banco.BuildTypeableLine(barcode), engine.Banco.FormatNossoNumero(title),
                  engine.Banco.FormatBeneficiaryCode(title), title.Vencimento.Format("dd/mm/yyyy"),
                  title.ValorDocumento.Format()}) {
                EXPECT_NE(page.text.find(field), std::string::npos)
                    << "title " << i << " " << field << "\n"
                    << page.text;
            }
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // ReadBack() returns sorted barcodes, so the expected ones are sorted as well;
            // otherwise the booklet's three could differ in order alone.
            std::sort(expected[p].begin(), expected[p].end());
            EXPECT_EQ(pages[p].barcodes, expected[p]) << (booklet ? "booklet" : "standard") << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Banks, BankOutput, ::testing::ValuesIn(test::PrintBanks()));

class Output : public test::PrintFixture {
  protected:
    Output() {
        SetUpBeneficiary(test::PrintBanks()[0]);
        AddSampleTitles(test::PrintBanks()[0], 3);
    }

    // An export must leave the output filter and the preview and setup switches as it found them.
    // Tests give the values they set, or the defaults: no filter, preview on, setup on.
    void ExpectSettings(TWexoBoletoFCFiltro filtro, bool preview, bool setup) {
        EXPECT_EQ(fc.Filtro, filtro);
        EXPECT_EQ(fc.MostrarPreview, preview);
        EXPECT_EQ(fc.MostrarSetup, setup);
    }
};

TEST_F(Output, PageCountsOfThePdf) {
    fc.SetDirArqPDF_HTML(folder.string());
    struct Case {
        TWexoBolLayOut layout;
        bool receipt;
        int titles;
        int pages;
    };
    // The booklet rounds up to full pages of three: 7 titles need 3 pages and 3 titles need 1. The
    // delivery receipt does not change the count in the standard layout, and lFatura pages like
    // lPadrao.
    const Case cases[] = {
        {TWexoBolLayOut::lPadrao, true, 3, 3}, {TWexoBolLayOut::lPadrao, false, 3, 3},
        {TWexoBolLayOut::lFatura, true, 3, 3}, {TWexoBolLayOut::lCarne, false, 7, 3},
        {TWexoBolLayOut::lCarne, true, 3, 1},
    };
    for (const Case& c : cases) {
        // The constructor has already added three titles and earlier cases add more, so the list
        // is emptied to make the count the case's own.
        engine.ListadeBoletos.Clear();
        AddSampleTitles(test::PrintBanks()[0], c.titles);
        fc.LayOut = c.layout;
        engine.ComprovanteEntrega = c.receipt;
        fc.NomeArquivo = "count.pdf";
        fc.GeneratePDF();
        EXPECT_EQ(testing::PdfPageCount((folder / "count.pdf").string()), c.pages)
            << int(c.layout) << " " << c.receipt << " " << c.titles;
    }
}

TEST_F(Output, GeneratePdfWritesTheNameAsGivenAndRestoresTheSettings) {
    fs::create_directories(folder / "saida");
    // The folder is given with a trailing slash on purpose; the file must still land directly
    // inside it.
    fc.SetDirArqPDF_HTML((folder / "saida").string() + "/");
    // No extension: the name is used as given, so the PDF is written to "boletos" and no
    // "boletos.pdf" may appear.
    fc.NomeArquivo = "boletos";
    fc.Filtro = TWexoBoletoFCFiltro::fiNenhum;
    fc.MostrarPreview = true;
    fc.MostrarSetup = false;
    fc.GeneratePDF();
    ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, true, false);
    EXPECT_EQ(testing::ReadFile((folder / "saida" / "boletos").string()).substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists(folder / "saida" / "boletos.pdf"));
    // Preview is switched on, yet an export must reach neither the preview nor the printer.
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(printed.empty());

    fc.NomeArquivo = "boletos.html";
    // The setup switch now has the opposite value from the PDF export above. Restoring a fixed
    // value instead of the previous one would fail one of the two checks.
    fc.MostrarSetup = true;
    fc.GenerateHTML();
    ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, true, true);
    const std::string html = testing::ReadFile((folder / "saida" / "boletos.html").string());
    EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
}

TEST_F(Output, FailedExportRaisesWritesNothingAndRestoresTheSettings) {
    fc.SetDirArqPDF_HTML(folder.string());
    // Set away from its default of true, so that a failed export resetting the switch to the
    // default would be noticed.
    fc.MostrarPreview = false;
    engine.Cedente.Convenio = "12345678";  // the barcode cannot hold it
    for (bool pdf : {true, false}) {
        fc.NomeArquivo = pdf ? "falha.pdf" : "falha.html";
        try {
            pdf ? fc.GeneratePDF() : fc.GenerateHTML();
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("12345678"), std::string::npos) << e.what();
        }
        // The error comes from building the barcode. No file, not even an empty one, may be left
        // under the requested name.
        EXPECT_FALSE(fs::exists(folder / fc.NomeArquivo));
        ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, false, true);
    }
    // Exports report by throwing. The handler that shows errors to a user belongs to the
    // interactive path and must stay unused.
    EXPECT_TRUE(errors.empty());
}

TEST_F(Output, UnwritableFolderRaises) {
    // The folder does not exist, and the export is expected to raise an error rather than create
    // it.
    fc.SetDirArqPDF_HTML((folder / "missing").string());
    fc.NomeArquivo = "x.pdf";
    EXPECT_THROW(fc.GeneratePDF(), Error);
    ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, true, true);
}

TEST_F(Output, PreviewAndPrinterGetThePagesAndTheCopies) {
    fc.SetNumCopias(3);
    engine.Print();
    // previews records the page count of each preview. Three copies of three pages still show as
    // 3: the copies travel as a separate number and are not multiplied into the pages.
    EXPECT_EQ(previews, std::vector<std::size_t>{3});
    EXPECT_EQ(preview_copies, 3);
    EXPECT_TRUE(printed.empty());

    // With preview off, the same Print() call goes to the printer. The booklet puts the three
    // titles on one page, so the single entry in printed is 1, and the setup switch is handed on
    // with the copies.
    fc.MostrarPreview = false;
    fc.MostrarSetup = true;
    fc.LayOut = TWexoBolLayOut::lCarne;
    engine.Print();
    EXPECT_EQ(printed, std::vector<std::size_t>{1});
    EXPECT_EQ(print_copies, 3);
    EXPECT_TRUE(print_setup);
}

TEST_F(Output, InteractivePathShowsTheErrorAndReturns) {
    engine.Cedente.Convenio = "12345678";
    // The same bank error that an export throws is handed to the error handler here, once, and no
    // preview opens for the failed document.
    EXPECT_NO_THROW(engine.Print());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("12345678"), std::string::npos);
    EXPECT_TRUE(previews.empty());
}

TEST_F(Output, CancelledPrintDialogPassesToTheCaller) {
    // Preview is on by default and would take the document before the print handler replaced below
    // is reached.
    fc.MostrarPreview = false;
    // A cancelled dialog is not treated as an error to display: PrintCancelled must pass through
    // Print() to the caller.
    fc.Interactive.print = [](const Document&, int, bool) { throw PrintCancelled(); };
    EXPECT_THROW(fc.Print(), PrintCancelled);
}

// Repeats the number format of the HTML file so that positions can be searched as text: two
// decimals at most, without trailing zeros. 18.8976 becomes "18.9px". For 100 the text is
// "100.00"; the loop stops at the point, so the zeros of 100 itself are kept.
std::string Px(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100);
    std::string text(buffer);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text + "px";
}

// Escapes character by character, so the ampersand of an entity just added is not escaped again.
// Turning a line break into &#10; keeps a text on one line of the file, which the search below
// depends on.
std::string HtmlText(const std::string& text) {
    std::string out;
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

TEST_F(Output, HtmlHoldsEveryTextOfEveryPageAtItsPosition) {
    engine.ComprovanteEntrega = true;
    for (TWexoBolLayOut layout : {TWexoBolLayOut::lPadrao, TWexoBolLayOut::lCarne}) {
        fc.LayOut = layout;
        // The page model is prepared separately and serves as the reference; GenerateHTML()
        // prepares its own pages from the same titles and settings.
        const Document doc = fc.PreparePages();
        fc.SetDirArqPDF_HTML(folder.string());
        fc.NomeArquivo = "boletos.html";
        fc.GenerateHTML();
        const std::string html = testing::ReadFile((folder / "boletos.html").string());
        std::size_t page_start = 0;
        for (const Page& page : doc.pages) {
            // Searching from page_start + 1 moves past the page found before. Nothing is missed at
            // offset 0, since the file begins with its DOCTYPE. For the last page the next search
            // gives npos, and substr then cuts at the end of the file.
            page_start = html.find("<div class=\"page\"", page_start + 1);
            ASSERT_NE(page_start, std::string::npos);
            const std::size_t page_end = html.find("<div class=\"page\"", page_start + 1);
            const std::string page_html = html.substr(page_start, page_end - page_start);
            for (const PageItem& entry : page.AllItems()) {
                const TextItem* text = entry.item->AsText();
                if (text == nullptr) continue;
                const std::string at =
                    "left:" + Px(entry.box.left) + ";top:" + Px(entry.box.top) + ";";
                bool found = false;
                // The same position can occur more than once on a page, so the search goes on
                // until one of the matches also holds the text.
                for (std::size_t pos = page_html.find(at); pos != std::string::npos && !found;
                     pos = page_html.find(at, pos + 1)) {
                    const std::string element =
                        page_html.substr(pos, page_html.find('\n', pos) - pos);
                    // The closing and opening brackets around the text demand the complete text; a
                    // longer one containing it does not count.
                    found = element.find(">" + HtmlText(text->text) + "<") != std::string::npos;
                }
                EXPECT_TRUE(found) << entry.item->name << " \"" << text->text << "\" " << at;
            }
        }
        // The logo folder is empty, so no picture is expected. The barcode must therefore be drawn
        // by other means than an img element.
        EXPECT_EQ(html.find("<img"), std::string::npos);
    }
}

// A small picture file of the given format.
void WriteLogo(const fs::path& path, const char* format) {
    fs::create_directories(path.parent_path());
    QImage logo(90, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkYellow);
    // ASSERT ends this helper alone; the calling test would go on without the logo and fail in its
    // own checks.
    ASSERT_TRUE(logo.save(QString::fromStdString(path.string()), format));
}

// What each logo box of the page shows, top to bottom: "logo", or the bank's name as fitted
// into the box (bold), or "" when it shows nothing.
std::vector<std::string> LogoBoxes(const Page& page) {
    // Pairs of both layouts are listed together: a name absent from the page adds nothing. In the
    // booklet the results come grouped by name, the three ImgLoja boxes first, then the three
    // imgBancoCarne boxes.
    const std::pair<const char*, const char*> boxes[] = {{"imgBanco4", "lblBanco4"},
                                                         {"imgBanco2", "lblBanco2"},
                                                         {"imgBanco3", "lblBanco3"},
                                                         {"ImgLoja", "lblLoja"},
                                                         {"imgBancoCarne", "lblBancoCarne"}};
    std::vector<std::string> shown;
    for (const auto& [image, name] : boxes) {
        const auto pictures = page.FindAll(image);
        const auto names = page.FindAll(name);
        EXPECT_EQ(pictures.size(), names.size()) << image;
        // The size check above does not stop the function, so the loop is bounded by both lists.
        for (std::size_t i = 0; i < pictures.size() && i < names.size(); ++i) {
            const bool logo = !pictures[i].item->AsImage()->picture.isNull();
            const TextItem& text = *names[i].item->AsText();
            EXPECT_TRUE(text.font.bold);
            // Picture and name exclude each other: a box with a logo must have an empty label, and
            // a box without one must name the bank.
            EXPECT_TRUE(logo ? text.text.empty() : !text.text.empty()) << name;
            shown.push_back(logo ? "logo" : text.text);
        }
    }
    return shown;
}

using Shown = std::vector<std::string>;

TEST_F(Output, BankLogoFromTheLogoFolderAsBmpPngOrSvg) {
    // The delivery receipt adds a third logo box to the standard page; without it there are two,
    // as LogoEventReplacesTheLogoFolder expects.
    engine.ComprovanteEntrega = true;
    EnsureQtApplication();
    // No logo: every logo box names the bank instead.
    EXPECT_EQ(LogoBoxes(fc.PreparePages().pages[0]), Shown(3, "Banco do Brasil"));

    // The file is named after the bank number in three digits. It is removed again below so that
    // the SVG is then the sole candidate.
    WriteLogo(folder / "Logos" / "001.png", "PNG");
    EXPECT_EQ(LogoBoxes(fc.PreparePages().pages[0]), Shown(3, "logo"));
    fs::remove(folder / "Logos" / "001.png");

    // The temporary stream closes at the end of the statement, so the drawing is complete on disk
    // before the pages are prepared.
    std::ofstream(folder / "Logos" / "001.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="30">)"
        << R"(<rect width="90" height="30" fill="#c90"/></svg>)";
    const Page drawn = fc.PreparePages().pages[0];
    EXPECT_EQ(LogoBoxes(drawn), Shown(3, "logo"));
    // A drawing is rendered large enough for the printer: 600 pixels high, its proportions kept.
    const QImage& svg = drawn.FindAll("imgBanco2").at(0).item->AsImage()->picture;
    // The 90 by 30 drawing is scaled by 20: 600 / 30 = 20 and 90 * 20 = 1800.
    EXPECT_EQ(svg.size(), QSize(1800, 600));

    WriteLogo(folder / "Logos" / "001.bmp", "BMP");
    EXPECT_EQ(LogoBoxes(fc.PreparePages().pages[0]), Shown(3, "logo"));
    fc.LayOut = TWexoBolLayOut::lCarne;
    // Each booklet coupon has two logo boxes, so three coupons give six.
    EXPECT_EQ(LogoBoxes(fc.PreparePages().pages[0]), Shown(6, "logo"));
}

// A long bank name wraps, shrinking as far as the box needs, and stays whole in the booklet's
// narrow box.
TEST_F(Output, BankNameFitsTheNarrowestLogoBox) {
    engine.ListadeBoletos.Clear();
    SetUpBeneficiary(test::PrintBanks()[3]);  // Bancoob, the longest name
    AddSampleTitles(test::PrintBanks()[3], 1);
    fc.LayOut = TWexoBolLayOut::lCarne;
    const Page page = fc.PreparePages().pages.at(0);
    const PageItem name = page.FindAll("lblBancoCarne").at(0);
    const TextItem& text = *name.item->AsText();
    // The name breaks between words into three lines; the height check below multiplies the line
    // height by that 3.
    EXPECT_EQ(text.text, "BANCO\nCOOPERATIVO DO\nBRASIL S.A.");
    // The font may shrink, but not below 9 pixels. Together with the width and height checks, this
    // rejects both a name that overflows its box and one made unreadably small to fit.
    EXPECT_GE(text.font.pixel_size, 9);
    EXPECT_LE(TextWidth(text.text, text.font), name.box.width);
    EXPECT_LE(3 * LineHeight(text.font), name.box.height);
}

TEST_F(Output, LogoEventReplacesTheLogoFolder) {
    // A usable logo lies in the folder, so seeing the bank's name in the boxes proves that the
    // event's answer wins even when it is empty.
    WriteLogo(folder / "Logos" / "001.bmp", "BMP");
    int asked = 0;
    fc.OnObterLogo = [&](TWexoPicture& picture, int bank) {
        ++asked;
        EXPECT_EQ(bank, 1);
        picture.Bytes.clear();  // this program prints without logos
    };
    EXPECT_EQ(LogoBoxes(fc.PreparePages().pages[0]), Shown(2, "Banco do Brasil"));
    // Three titles with two logo boxes each would make six requests if the picture were fetched
    // for every box.
    EXPECT_EQ(asked, 3);  // one per title: the compensation form reuses the receipt's picture
}

}  // namespace
}  // namespace wexo
