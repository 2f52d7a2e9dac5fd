// The printing component's outputs checked from outside: PDF pages read back by poppler and
// zbar, the HTML file, the file names, the interactive paths and the bank logos.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>

#include "boleto_fixture.hpp"
#include "print/qt_renderer.hpp"
#include "test_tools.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

class BankOutput : public test::PrintFixture,
                   public ::testing::WithParamInterface<test::PrintBankCase> {};

std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Each page of the PDF: its barcodes as zbar reads them at 150 dpi and its text.
struct PdfPage {
    std::vector<std::string> barcodes;
    std::string text;
};

std::vector<PdfPage> ReadBack(const std::string& pdf, const std::string& prefix) {
    std::vector<PdfPage> pages;
    testing::Run("pdftoppm -r 150 -png '" + pdf + "' '" + prefix + "'");
    const int count = testing::PdfPageCount(pdf);
    for (int p = 1; p <= count; ++p) {
        PdfPage page;
        page.barcodes = SortedLines(testing::Barcodes(prefix + "-" + std::to_string(p) + ".png"));
        page.text = testing::PdfPageText(pdf, p);
        pages.push_back(page);
    }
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
        engine.GeneratePDF();
        const auto pages =
            ReadBack((folder / fc.NomeArquivo).string(), (folder / (booklet ? "c" : "p")).string());
        ASSERT_EQ(pages.size(), booklet ? 1u : 3u);
        std::vector<std::vector<std::string>> expected(pages.size());
        for (std::size_t i = 0; i < 3; ++i) {
            TWexoTitulo& title = engine.ListadeBoletos[i];
            const PdfPage& page = pages[booklet ? 0 : i];
            const std::string barcode = engine.Banco.BuildBarcode(title);
            expected[booklet ? 0 : i].push_back("I2/5:" + barcode);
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
    const Case cases[] = {
        {TWexoBolLayOut::lPadrao, true, 3, 3}, {TWexoBolLayOut::lPadrao, false, 3, 3},
        {TWexoBolLayOut::lFatura, true, 3, 3}, {TWexoBolLayOut::lCarne, false, 7, 3},
        {TWexoBolLayOut::lCarne, true, 3, 1},
    };
    for (const Case& c : cases) {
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
    fc.SetDirArqPDF_HTML((folder / "saida").string() + "/");
    fc.NomeArquivo = "boletos";
    fc.Filtro = TWexoBoletoFCFiltro::fiNenhum;
    fc.MostrarPreview = true;
    fc.MostrarSetup = false;
    fc.GeneratePDF();
    ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, true, false);
    EXPECT_EQ(testing::ReadFile((folder / "saida" / "boletos").string()).substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists(folder / "saida" / "boletos.pdf"));
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(printed.empty());

    fc.NomeArquivo = "boletos.html";
    fc.MostrarSetup = true;
    fc.GenerateHTML();
    ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, true, true);
    const std::string html = testing::ReadFile((folder / "saida" / "boletos.html").string());
    EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
}

TEST_F(Output, FailedExportRaisesWritesNothingAndRestoresTheSettings) {
    fc.SetDirArqPDF_HTML(folder.string());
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
        EXPECT_FALSE(fs::exists(folder / fc.NomeArquivo));
        ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, false, true);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Output, UnwritableFolderRaises) {
    fc.SetDirArqPDF_HTML((folder / "missing").string());
    fc.NomeArquivo = "x.pdf";
    EXPECT_THROW(fc.GeneratePDF(), Error);
    ExpectSettings(TWexoBoletoFCFiltro::fiNenhum, true, true);
}

TEST_F(Output, PreviewAndPrinterGetThePagesAndTheCopies) {
    fc.SetNumCopias(3);
    engine.Print();
    EXPECT_EQ(previews, std::vector<std::size_t>{3});
    EXPECT_EQ(preview_copies, 3);
    EXPECT_TRUE(printed.empty());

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
    EXPECT_NO_THROW(engine.Print());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("12345678"), std::string::npos);
    EXPECT_TRUE(previews.empty());
}

TEST_F(Output, CancelledPrintDialogPassesToTheCaller) {
    fc.MostrarPreview = false;
    fc.Interactive.print = [](const Document&, int, bool) { throw PrintCancelled(); };
    EXPECT_THROW(fc.Print(), PrintCancelled);
}

std::string Px(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100);
    std::string text(buffer);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text + "px";
}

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
        const Document doc = fc.PreparePages();
        fc.SetDirArqPDF_HTML(folder.string());
        fc.NomeArquivo = "boletos.html";
        fc.GenerateHTML();
        const std::string html = testing::ReadFile((folder / "boletos.html").string());
        std::size_t page_start = 0;
        for (const Page& page : doc.pages) {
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
                for (std::size_t pos = page_html.find(at); pos != std::string::npos && !found;
                     pos = page_html.find(at, pos + 1)) {
                    const std::string element =
                        page_html.substr(pos, page_html.find('\n', pos) - pos);
                    found = element.find(">" + HtmlText(text->text) + "<") != std::string::npos;
                }
                EXPECT_TRUE(found) << entry.item->name << " \"" << text->text << "\" " << at;
            }
        }
        EXPECT_EQ(html.find("<img"), std::string::npos);
    }
}

// A small picture file of the given format.
void WriteLogo(const fs::path& path, const char* format) {
    fs::create_directories(path.parent_path());
    QImage logo(90, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkYellow);
    ASSERT_TRUE(logo.save(QString::fromStdString(path.string()), format));
}

std::vector<bool> LogosShown(const Page& page) {
    std::vector<bool> shown;
    for (const char* name : {"imgBanco4", "imgBanco2", "imgBanco3", "ImgLoja", "imgBancoCarne"}) {
        for (const PageItem& entry : page.FindAll(name)) {
            shown.push_back(!entry.item->AsImage()->picture.isNull());
        }
    }
    return shown;
}

TEST_F(Output, BankLogoFromTheLogoFolderAsBmpOrPng) {
    engine.ComprovanteEntrega = true;
    EnsureQtApplication();
    // No logo: the boxes stay empty and printing goes on.
    EXPECT_EQ(LogosShown(fc.PreparePages().pages[0]), std::vector<bool>(3, false));

    WriteLogo(folder / "Logos" / "001.png", "PNG");
    EXPECT_EQ(LogosShown(fc.PreparePages().pages[0]), std::vector<bool>(3, true));
    fs::remove(folder / "Logos" / "001.png");

    WriteLogo(folder / "Logos" / "001.bmp", "BMP");
    EXPECT_EQ(LogosShown(fc.PreparePages().pages[0]), std::vector<bool>(3, true));
    fc.LayOut = TWexoBolLayOut::lCarne;
    EXPECT_EQ(LogosShown(fc.PreparePages().pages[0]), std::vector<bool>(6, true));
}

TEST_F(Output, LogoEventReplacesTheLogoFolder) {
    WriteLogo(folder / "Logos" / "001.bmp", "BMP");
    int asked = 0;
    fc.OnObterLogo = [&](TWexoPicture& picture, int bank) {
        ++asked;
        EXPECT_EQ(bank, 1);
        picture.Bytes.clear();  // this program prints without logos
    };
    EXPECT_EQ(LogosShown(fc.PreparePages().pages[0]), std::vector<bool>(2, false));
    EXPECT_EQ(asked, 3);  // one per title: the compensation form reuses the receipt's picture
}

}  // namespace
}  // namespace wexo
