// The printing subcommands of the command line, run as the program itself.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "test_tools.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

class CliPrint : public ::testing::Test {
  protected:
    CliPrint() : dir_("cli") {
        // Three titles with different payers, dates and amounts, enough for three standard pages
        // or one full booklet page. The scratch folder's / operator gives a plain string, which is
        // why paths are joined with + further down. The stream is a temporary, so the file is
        // closed before a test starts the program.
        std::ofstream(dir_ / "in.json") << R"({
          "TipoCobranca": "cobBancoDoBrasil",
          "Cedente": {"Nome": "Loja", "Agencia": "1234", "AgenciaDigito": "5",
                      "Conta": "12345", "ContaDigito": "6", "Convenio": "1234567",
                      "TipoInscricao": "pJuridica", "CNPJCPF": "11222333000181"},
          "Titulos": [
            {"NossoNumero": "1", "Carteira": "18", "Vencimento": "2027-01-15",
             "ValorDocumento": 1250.90, "Sacado": {"NomeSacado": "Cliente Um"}},
            {"NossoNumero": "2", "Carteira": "18", "Vencimento": "2027-02-15",
             "ValorDocumento": 349.99, "Sacado": {"NomeSacado": "Cliente Dois"}},
            {"NossoNumero": "3", "Carteira": "18", "Vencimento": "2027-03-15",
             "ValorDocumento": 10, "Sacado": {"NomeSacado": "Cliente Três"}}]})";
    }

    // Runs the program; returns its exit status, keeps its output.
    int Wexoboleto(const std::string& args) {
        // Paths are put in single quotes for the shell, so a folder name with spaces works but one
        // with a single quote would not. Each run overwrites out.txt and err.txt, and with them
        // out and err: check a run's output before starting the next.
        const std::string command = std::string(WEXO_CLI_PROGRAM) + " " + args + " >'" +
                                    (dir_ / "out.txt") + "' 2>'" + (dir_ / "err.txt") + "'";
        const int status = std::system(command.c_str());
        out = testing::ReadFile(dir_ / "out.txt");
        err = testing::ReadFile(dir_ / "err.txt");
        // std::system returns a wait status, not the exit code itself; on Linux an exit code of 2
        // arrives as 512. WEXITSTATUS extracts the code.
        return WEXITSTATUS(status);
    }

    std::string Input() { return "'" + (dir_ / "in.json") + "'"; }

    testing::ScratchDir dir_;
    std::string out;
    std::string err;
};

TEST_F(CliPrint, PdfOfEachLayout) {
    struct Case {
        const char* layout;
        int pages;
    };
    for (const Case& c : {Case{"lPadrao", 3}, Case{"lCarne", 1}, Case{"lFatura", 3}}) {
        const std::string pdf = dir_ / (std::string(c.layout) + ".pdf");
        // --now is a general option and stands before the subcommand; --out and --layout belong to
        // pdf and follow it. Layout names are spelled like the enumerators.
        ASSERT_EQ(Wexoboleto("--now 2026-12-15T10:00:00 pdf " + Input() + " --out '" + pdf +
                             "' --layout " + c.layout),
                  0)
            << err;
        // The program prints the path it wrote and nothing else, so a script can take the line as
        // it is.
        EXPECT_EQ(out, pdf + "\n");
        EXPECT_EQ(testing::PdfPageCount(pdf), c.pages) << c.layout;
        // The processing date is the fixed "now".
        EXPECT_NE(testing::PdfPageText(pdf, 1).find("15/12/2026"), std::string::npos);
    }
}

TEST_F(CliPrint, HtmlAndPngPages) {
    const std::string html = dir_ / "boletos.html";
    ASSERT_EQ(Wexoboleto("html " + Input() + " --out '" + html + "'"), 0) << err;
    EXPECT_NE(testing::ReadFile(html).find("Cliente Três"), std::string::npos);

    // For png, --out names a folder and not a file. The pages are numbered from 1 in three digits,
    // and their paths are printed in page order.
    ASSERT_EQ(Wexoboleto("png " + Input() + " --out '" + (dir_ / "pages") + "'"), 0) << err;
    const std::string pages = dir_ / "pages";
    EXPECT_EQ(out,
              pages + "/page-001.png\n" + pages + "/page-002.png\n" + pages + "/page-003.png\n");
    const QImage first(QString::fromStdString(pages + "/page-001.png"));
    EXPECT_EQ(first.width(), 1240);  // A4 at 150 dpi
    // A4 is 210 by 297 mm: 210 / 25.4 * 150 is 1240.2 and 297 / 25.4 * 150 is 1753.9, rounded to
    // whole pixels.
    EXPECT_EQ(first.height(), 1754);
    // Each page's barcode, whole, as the fields command builds it.
    ASSERT_EQ(Wexoboleto("fields " + Input()), 0) << err;
    std::size_t at = 0;
    for (int page = 1; page <= 3; ++page) {
        // The search resumes where the last one ended, so the n-th barcode in the output is paired
        // with page n.
        at = out.find("\"BuildBarcode\": \"", at);
        ASSERT_NE(at, std::string::npos);
        // Skips the 17 characters of the key, colon, space and opening quote, leaving at on the
        // first of the 44 barcode digits.
        at += 17;
        const std::string barcode = out.substr(at, 44);
        // The comparison takes in the reader's complete output, so a second or a misread code on
        // the page fails it too.
        EXPECT_EQ(testing::Barcodes(pages + "/page-00" + std::to_string(page) + ".png"),
                  "I2/5:" + barcode + "\n")
            << page;
    }
}

// Two runs with the same input and --now write the same bytes; the PDF is dated by --now.
TEST_F(CliPrint, SameInputAndNowGiveTheSameBytes) {
    const std::string now = "--now 2026-12-15T10:00:00 ";
    for (const char* run : {"a", "b"}) {
        // This local path hides the fixture's out, which holds the program's standard output.
        const std::string out = dir_ / run;
        ASSERT_EQ(Wexoboleto(now + "pdf " + Input() + " --out '" + out + ".pdf'"), 0) << err;
        ASSERT_EQ(Wexoboleto(now + "html " + Input() + " --out '" + out + ".html'"), 0) << err;
        ASSERT_EQ(Wexoboleto(now + "png " + Input() + " --out '" + out + "-png'"), 0) << err;
    }
    for (const std::string file : {".pdf", ".html", "-png/page-001.png", "-png/page-003.png"}) {
        const std::string a = testing::ReadFile(dir_ / ("a" + file));
        // Two empty files would compare equal and prove nothing, so the content is required first.
        EXPECT_FALSE(a.empty()) << file;
        // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would dump both binary files
        // into the test log on a mismatch.
        EXPECT_TRUE(a == testing::ReadFile(dir_ / ("b" + file))) << file;
    }
    const std::string pdf = testing::ReadFile(dir_ / "a.pdf");
    EXPECT_NE(pdf.find("/CreationDate (D:20261215100000)"), std::string::npos);
    // pdfinfo reads the date independently, which shows that the entry is not only present in the
    // bytes but understood by a PDF reader.
    EXPECT_NE(testing::Run("pdfinfo '" + (dir_ / "a.pdf") + "'").find("Dec 15 10:00:00 2026"),
              std::string::npos);

    // A different moment must give a different date; a constant creation date would pass the
    // checks above.
    ASSERT_EQ(Wexoboleto("--now 2027-03-01T08:30:05 pdf " + Input() + " --out '" +
                         (dir_ / "c.pdf") + "'"),
              0);
    EXPECT_NE(testing::ReadFile(dir_ / "c.pdf").find("/CreationDate (D:20270301083005)"),
              std::string::npos);
}

// --logos names the logo folder; without a logo the boxes name the bank.
TEST_F(CliPrint, LogosComeFromTheFolderGiven) {
    const std::string html = dir_ / "b.html";
    ASSERT_EQ(Wexoboleto("html " + Input() + " --out '" + html + "'"), 0) << err;
    // This run has no --logos, so the label stands in for the picture. The same file is then
    // overwritten with the logo, and both checks must turn round.
    EXPECT_EQ(testing::ReadFile(html).find("data:image/png"), std::string::npos);
    EXPECT_NE(testing::ReadFile(html).find(">Banco do Brasil<"), std::string::npos);

    fs::create_directories(dir_ / "marcas");
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString(dir_ / "marcas/001.png"), "PNG"));
    ASSERT_EQ(
        Wexoboleto("html " + Input() + " --out '" + html + "' --logos '" + (dir_ / "marcas") + "'"),
        0)
        << err;
    // The logo is embedded in the page as a data URI, so the HTML file does not depend on the logo
    // folder afterwards.
    EXPECT_NE(testing::ReadFile(html).find("data:image/png"), std::string::npos);
    EXPECT_EQ(testing::ReadFile(html).find(">Banco do Brasil<"), std::string::npos);
}

// Instructions that do not fit: the page says how many lines it left out, and the program
// warns on stderr naming the title, once per title, and succeeds.
TEST_F(CliPrint, InstructionsLeftOutAreCountedOnThePageAndWarnedAbout) {
    std::string lines;
    // Builds the inside of a JSON array, "Instrução 1" to "Instrução 20", with a comma before each
    // item but the first.
    for (int i = 1; i <= 20; ++i)
        lines += std::string(i > 1 ? ", " : "") + "\"Instrução " + std::to_string(i) + "\"";
    std::ofstream(dir_ / "long.json") << R"({"TipoCobranca": "cobBancoDoBrasil",
        "Cedente": {"Nome": "Loja", "Agencia": "1234", "AgenciaDigito": "5", "Conta": "12345",
                    "ContaDigito": "6", "Convenio": "1234567"},
        "Titulos": [{"NossoNumero": "1", "Carteira": "18", "ValorDocumento": 1},
                    {"NossoNumero": "2", "Carteira": "18", "ValorDocumento": 2,
                     "NumeroDocumento": "NF-2", "Mensagem": [)" +
                                             lines + "]}]}";
    const std::string pdf = dir_ / "long.pdf";
    ASSERT_EQ(Wexoboleto("pdf '" + (dir_ / "long.json") + "' --out '" + pdf + "'"), 0) << err;
    // The comparison covers all of stderr. The first title has no long message and must not be
    // mentioned, and the second is named once although its instructions appear in two places on
    // the page. Its number "2" is shown padded to ten digits.
    EXPECT_EQ(err,
              "Título NF-2, nosso número 0000000002: as instruções não cabem no boleto; 11 "
              "linhas não foram impressas\n");
    // Without --layout the standard page is used, so the second title is on page 2. The count
    // printed there must agree with the warning.
    EXPECT_NE(testing::PdfPageText(pdf, 2).find("… mais 11 linhas"), std::string::npos);
}

TEST_F(CliPrint, FailuresGiveTheirStatusAndWriteNothing) {
    const std::string pdf = dir_ / "x.pdf";
    // Status 2 stands for a wrong command line, and the message names the option at fault: an
    // unknown layout here, a missing --out below.
    EXPECT_EQ(Wexoboleto("pdf " + Input() + " --out '" + pdf + "' --layout lOutro"), 2);
    EXPECT_NE(err.find("--layout"), std::string::npos);
    EXPECT_EQ(Wexoboleto("pdf " + Input()), 2);
    EXPECT_NE(err.find("--out"), std::string::npos);

    std::ofstream(dir_ / "bad.json") << R"({"TipoCobranca": "cobBancoDoBrasil",
        "Cedente": {"Nome": "Loja", "Agencia": "1234", "AgenciaDigito": "5", "Conta": "12345",
                    "ContaDigito": "6", "Convenio": "12345678"},
        "Titulos": [{"NossoNumero": "1", "Carteira": "18", "ValorDocumento": 1}]})";
    // Status 1 stands for a well-formed command whose data cannot be printed. The eight-digit
    // Convenio is rejected, and the message quotes it.
    EXPECT_EQ(Wexoboleto("pdf '" + (dir_ / "bad.json") + "' --out '" + pdf + "'"), 1);
    EXPECT_NE(err.find("12345678"), std::string::npos) << err;
    // The rejected layout above used the same path, so this covers both failures.
    EXPECT_FALSE(fs::exists(pdf));

    std::ofstream(dir_ / "empty.json") << R"({"TipoCobranca": "cobBancoDoBrasil",
        "Cedente": {"Nome": "Loja", "Agencia": "1234", "AgenciaDigito": "5", "Conta": "12345",
                    "ContaDigito": "6"}, "Titulos": []})";
    EXPECT_EQ(Wexoboleto("pdf '" + (dir_ / "empty.json") + "' --out '" + pdf + "'"), 1);
    // An empty list passes the JSON reading and is stopped by the component's own check, whose
    // message reaches stderr unchanged.
    EXPECT_EQ(err, "Lista de Boletos está vazia\n");
}

}  // namespace
}  // namespace wexo
