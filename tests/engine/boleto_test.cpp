/*
 * Exercises the engine object from the fixture through remittance writing, path splitting,
 * standard messages, printing and logo lookup, mostly by comparing exact texts. Tests start from
 * an engine that is not yet ready and add state step by step, so the order of statements matters:
 * each refusal shows which check comes next. CompleteCedente supplies the beneficiary data, and
 * MessageOf turns a thrown Error into a string that can be compared. RecordingPrinter stands at
 * the far end of the printing calls and keeps the settings it saw, which the engine may put back
 * before the test can look.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/banco_class.hpp"
#include "engine/boleto_fc.hpp"
#include "support/engine_fixture.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

using test::EngineFixture;

class Boleto : public EngineFixture {
  protected:
    // Enough to pass the beneficiary check. Blanking AgenciaDigito alone brings the refusal back,
    // so a field left out here can change which error a test meets.
    void CompleteCedente() {
        engine.Cedente.Nome = "Empresa";
        engine.Cedente.SetAgencia("1234");
        engine.Cedente.AgenciaDigito = "5";
        engine.Cedente.SetConta("12345");
        engine.Cedente.ContaDigito = "6";
    }

    // Only Error and classes derived from it are turned into text; another exception escapes and
    // fails the test. The fixed text for a normal return makes a missing refusal show up as a
    // plain mismatch.
    std::string MessageOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(Boleto, RemittanceChecksListThenBeneficiary) {
    // The beneficiary is incomplete here too, so this message shows that the empty list is
    // reported first.
    EXPECT_EQ(MessageOf([&] { engine.GenerateRemittance(1); }), "Lista de Boletos está vazia");
    engine.AddTitle();
    EXPECT_EQ(MessageOf([&] { engine.GenerateRemittance(1); }),
              "Informações do Cedente Imcompletas");
    CompleteCedente();
    engine.Cedente.AgenciaDigito = "";
    EXPECT_EQ(MessageOf([&] { engine.GenerateRemittance(1); }),
              "Informações do Cedente Imcompletas");
}

TEST_F(Boleto, RemittanceCreatesTheFolderAndWritesCrLfAfterEveryEntry) {
    CompleteCedente();
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    for (int i = 0; i < 3; ++i) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetCarteira("18");
        t.ValorDocumento = Money::FromCents(100);
    }
    // Neither folder exists yet. The closing slash matters: without it "b" would be taken as the
    // file name.
    engine.SetDirArqRemessa((folder / "a" / "b").string() + "/");
    const std::string path = engine.GenerateRemittance(7);
    // The 01 is the first free number for a default name in this folder, not the file number 7
    // passed in.
    EXPECT_EQ(path, (folder / "a" / "b" / "cb151201.rem").string());
    const std::string text = ReadFile(path);
    // header, three titles of two records each, trailer
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    // A record is 400 bytes plus CR LF, so the 8 records take 8 * 402 = 3216 bytes, with the
    // trailer ended like the others.
    EXPECT_EQ(text.size(), 8u * 402u);
    EXPECT_EQ(text.substr(400, 2), "\r\n");
}

TEST_F(Boleto, FailedRemittanceLeavesOlderFileUntouchedAndNoPartialFile) {
    CompleteCedente();
    engine.SetNomeArqRemessa((folder / "out.rem").string());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // engine runs.
    std::ofstream(folder / "out.rem") << "older";
    engine.AddTitle();
    // No bank selected: the header fails before anything is written.
    EXPECT_EQ(MessageOf([&] { engine.GenerateRemittance(1); }),
              "Geracao do arquivo Remessa em 400 colunas não implementada o banco Não definido.");
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    engine.AddTitle().ValorDocumento = Money::FromCents(-100);  // fails in its detail
    EXPECT_NE(MessageOf([&] { engine.GenerateRemittance(1); }), "(no error)");
    EXPECT_EQ(ReadFile(folder / "out.rem"), "older");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++files;
    // Only out.rem may remain: a temporary file left behind by either failed run would raise the
    // count to 2.
    EXPECT_EQ(files, 1);
}

// The bank's refusal of one title's record names that title by its place in the list and keeps
// the bank's text; a failure of the file as a whole names no title.
TEST_F(Boleto, ARefusedTitleRecordNamesTheTitle) {
    CompleteCedente();
    engine.SetNomeArqRemessa((folder / "out.rem").string());
    // Only k == 1 gets a negative amount, so the refused title is the second of three and its
    // zero-based place is 1.
    const auto add_title = [&](int k) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetCarteira("18");
        t.ValorDocumento = Money::FromCents(k == 1 ? -100 : 100);
    };
    for (int k = 0; k < 3; ++k)
        add_title(k);
    // Gives "index: text" for a refusal tied to a title and "(no title): text" for another Error.
    // The TitleRecordError handler stands first because handlers are tried in order and the
    // general one would take it too.
    const auto place_of_refusal = [&](const TWexoBoleto::TitleFeed* feed) -> std::string {
        try {
            if (feed != nullptr)
                engine.GenerateRemittance(1, *feed);
            else
                engine.GenerateRemittance(1);
        } catch (const TitleRecordError& e) {
            return std::to_string(e.Index()) + ": " + e.what();
        } catch (const Error& e) {
            return std::string("(no title): ") + e.what();
        }
        return "(no error)";
    };
    EXPECT_EQ(place_of_refusal(nullptr),
              "(no title): Geracao do arquivo Remessa em 400 colunas "
              "não implementada o banco Não definido.");
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    // Place 1 in the list. The reference is used only until the list is cleared further down.
    TWexoTitulo& refused = **std::next(engine.ListadeBoletos.begin());
    std::string bank_text[2];
    for (const TWexoLayoutRemessa layout : {TWexoLayoutRemessa::c400, TWexoLayoutRemessa::c240}) {
        engine.LayoutRemessa = layout;
        const bool c240 = layout == TWexoLayoutRemessa::c240;
        // Asking the bank directly for its refusal gives the expected text without writing it out
        // here. The bool serves as index: 0 for c400, 1 for c240.
        bank_text[c240] = MessageOf([&] {
            if (c240)
                engine.Banco.RemittanceDetail240(refused);
            else
                engine.Banco.RemittanceDetail400(refused);
        });
        EXPECT_EQ(place_of_refusal(nullptr), "1: " + bank_text[c240]);
    }
    // Fed one title at a time, the refused title keeps its place among all of the file's.
    engine.ListadeBoletos.Clear();
    int fed = 0;
    // Returning false ends the feed. The loop above left the layout at c240, which is why the
    // expected text afterwards is bank_text[1].
    const TWexoBoleto::TitleFeed feed = [&](TWexoBoleto&) {
        if (fed == 3) return false;
        add_title(fed++);
        return true;
    };
    EXPECT_EQ(place_of_refusal(&feed), "1: " + bank_text[1]);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.rem"));
}

TEST_F(Boleto, UnwritableFolderIsAClearError) {
    CompleteCedente();
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    engine.AddTitle().SetCarteira("18");
    // A regular file stands where a folder is needed, so "file/sub" cannot be created whatever
    // rights the user running the test has.
    std::ofstream(folder / "file") << "x";
    engine.SetDirArqRemessa((folder / "file" / "sub").string() + "/");
    EXPECT_EQ(MessageOf([&] { engine.GenerateRemittance(1); }),
              "Diretório inválido:\r\n" + (folder / "file" / "sub").string());
}

TEST_F(Boleto, PathSettersSplitFolderAndName) {
    engine.SetNomeArqRemessa("C:\\out\\cb.rem");
    EXPECT_EQ(engine.DirArqRemessa(), "C:\\out");
    EXPECT_EQ(engine.NomeArqRemessa(), "cb.rem");
    // A path ending in a separator sets the folder alone and keeps the earlier name.
    engine.SetDirArqRemessa("C:\\other\\");
    EXPECT_EQ(engine.DirArqRemessa(), "C:\\other");
    EXPECT_EQ(engine.NomeArqRemessa(), "cb.rem");
    engine.SetNomeArqRemessa("/out/x.rem");
    EXPECT_EQ(engine.DirArqRemessa(), "/out");
    EXPECT_EQ(engine.NomeArqRemessa(), "x.rem");
    // With no closing separator the last part becomes the name: "/data/last" gives folder "/data"
    // and name "last".
    engine.SetDirArqRemessa("/data/last");
    EXPECT_EQ(engine.DirArqRemessa(), "/data");
    EXPECT_EQ(engine.NomeArqRemessa(), "last");
    TWexoBoleto fresh;
    fresh.SetProgramFolder("/prog");
    EXPECT_EQ(fresh.DirArqRemessa(), "/prog/remessa");
    EXPECT_EQ(fresh.DirArqRetorno(), "/prog/retorno");
}

TEST_F(Boleto, StandardMessages) {
    TWexoTitulo& t = engine.AddTitle();
    t.Vencimento = Date::FromYmd(2027, 1, 10);
    t.ValorDocumento = Money::FromCents(10000);
    std::vector<std::string> lines;
    engine.AddStandardMessages(t, lines);
    EXPECT_TRUE(lines.empty());

    // With no DataMoraJuros the line has no starting date; the next case sets one and gains "a
    // partir de".
    t.ValorMoraJuros = Money::FromDouble(1.5);
    engine.AddStandardMessages(t, lines);
    EXPECT_EQ(lines, std::vector<std::string>{"Cobrar juros de R$ 1,50 por dia de atraso"});

    lines.clear();
    t.DataProtesto = Date::FromYmd(2027, 1, 20);
    t.ValorAbatimento = Money::FromDouble(1234.5);
    t.ValorDesconto = Money::FromCents(500);
    t.DataMoraJuros = Date::FromYmd(2027, 1, 11);
    t.PercentualMulta = 2;
    engine.AddStandardMessages(t, lines);
    // The order of lines is fixed and differs from the order of assignment above. With no
    // DataAbatimento the rebate runs to the due date, 10/01/2027; with no DataDesconto the
    // discount is worded per day of early payment. The fine is 2% of 100,00, so 2,00.
    const std::vector<std::string> expected = {
        "Protestar em 20/01/2027",
        "Conceder abatimento de R$ 1.234,50 para pagamento ate 10/01/2027",
        "Conceder desconto de R$ 5,00 por dia de antecipaçao",
        "Cobrar juros de R$ 1,50 por dia de atraso para pagamento a partir de 11/01/2027",
        "Cobrar Multa de R$ 2,00 após o vencimento.",
    };
    EXPECT_EQ(lines, expected);

    lines.clear();
    t.DataAbatimento = Date::FromYmd(2027, 1, 5);
    t.DataDesconto = Date::FromYmd(2027, 1, 3);
    // A zero amount, a zero percentage and an empty date each drop their line, leaving just the
    // rebate and the discount, now with their own dates.
    t.ValorMoraJuros = Money();
    t.PercentualMulta = 0;
    t.DataProtesto = Date();
    engine.AddStandardMessages(t, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Conceder abatimento de R$ 1.234,50 para pagamento ate 05/01/2027",
                         "Conceder desconto de R$ 5,00 para pagamento até 03/01/2027"}));

    lines.clear();
    engine.ImprimirMensagemPadrao = false;
    engine.AddStandardMessages(t, lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Boleto, AFineNoAmountCanHoldIsRefusedInsteadOfPrintedWrong) {
    TWexoTitulo& t = engine.AddTitle();
    t.ValorDocumento = Money::FromCents(9999999999);
    // Infinity and NaN need cases of their own, as comparisons with NaN are false and can slip
    // past a simple range test. The last value is an ordinary number: 1e9 percent of 99.999.999,99
    // is 999.999.999.900.000,00, still too large.
    for (const double percent : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(), 1e9}) {
        SCOPED_TRACE(percent);
        t.PercentualMulta = percent;
        std::vector<std::string> lines;
        EXPECT_EQ(MessageOf([&] { engine.AddStandardMessages(t, lines); }),
                  "PercentualMulta fora do limite: a multa não cabe em um valor monetário");
        EXPECT_TRUE(lines.empty());
    }
    t.PercentualMulta = 1e5;
    std::vector<std::string> lines;
    engine.AddStandardMessages(t, lines);
    EXPECT_EQ(lines,
              std::vector<std::string>{"Cobrar Multa de R$ 99.999.999.990,00 após o vencimento."});
}

// A printing component that records what it was asked to do.
class RecordingPrinter : public TWexoBoletoFCClass {
  public:
    // The base call comes first, so if its checks throw, nothing is recorded. The failure is
    // thrown last, so the settings seen during a failing job are still available.
    void Print() override {
        TWexoBoletoFCClass::Print();
        ++prints;
        seen_filter = Filtro;
        seen_preview = MostrarPreview;
        if (fail) throw Error("falhou");
    }
    int prints = 0;
    bool fail = false;
    TWexoBoletoFCFiltro seen_filter = TWexoBoletoFCFiltro::fiNenhum;
    // Starts as true so that a false value proves Print ran with the preview switched off.
    bool seen_preview = true;
};

TEST_F(Boleto, PrintingChecksAndDelegation) {
    EXPECT_EQ(MessageOf([&] { engine.Print(); }), "Nenhum componente \"WexoBoletoFC\" associado");
    EXPECT_EQ(MessageOf([&] { engine.GeneratePDF(); }),
              "Nenhum componente \"WexoBoletoFC\" associado");
    RecordingPrinter printer;
    engine.SetWexoBoletoFC(&printer);
    EXPECT_EQ(printer.WexoBoleto(), &engine);
    EXPECT_EQ(MessageOf([&] { engine.Print(); }), "Banco não definido, impossivel listar boleto");
    // Same state as the line before, yet another message: GeneratePDF asks for the beneficiary
    // where Print asks for the bank. The next steps supply one missing item at a time:
    // beneficiary, file name, then a title.
    EXPECT_EQ(MessageOf([&] { engine.GeneratePDF(); }), "Informações do Cedente Imcompletas");
    CompleteCedente();
    EXPECT_EQ(MessageOf([&] { engine.GeneratePDF(); }), "NomeArquivo não especificado");
    printer.NomeArquivo = "b.pdf";
    EXPECT_EQ(MessageOf([&] { engine.GeneratePDF(); }), "Lista de Boletos está vazia");
    engine.AddTitle();
    engine.GeneratePDF();
    EXPECT_EQ(printer.prints, 1);
    EXPECT_EQ(printer.seen_filter, TWexoBoletoFCFiltro::fiPDF);
    EXPECT_FALSE(printer.seen_preview);
    // Makes the job fail midway. The recorded filter is fiHTML while the printer's own is fiNenhum
    // again, so the temporary settings are put back even when Print throws.
    printer.fail = true;
    EXPECT_EQ(MessageOf([&] { engine.GenerateHTML(); }), "falhou");
    EXPECT_EQ(printer.seen_filter, TWexoBoletoFCFiltro::fiHTML);
    EXPECT_EQ(printer.Filtro, TWexoBoletoFCFiltro::fiNenhum);
    EXPECT_TRUE(printer.MostrarPreview);
    EXPECT_TRUE(printer.MostrarSetup);
    // A bare file name is placed in the test folder; an absolute one is used as given.
    EXPECT_EQ(printer.OutputPath(), folder.string() + "/b.pdf");
    printer.NomeArquivo = "/out/c.pdf";
    EXPECT_EQ(printer.OutputPath(), "/out/c.pdf");
}

TEST_F(Boleto, LinkIsTwoWayAndClearedOnDestruction) {
    TWexoBoleto other;
    {
        RecordingPrinter printer;
        printer.SetWexoBoleto(&engine);
        EXPECT_EQ(engine.WexoBoletoFC(), &printer);
        // A printer has one engine at a time: linking it to the second must also clear the first
        // engine's pointer, or that engine would keep a printer no longer its own.
        other.SetWexoBoletoFC(&printer);
        EXPECT_EQ(engine.WexoBoletoFC(), nullptr);
        EXPECT_EQ(printer.WexoBoleto(), &other);
        printer.SetWexoBoleto(nullptr);
        EXPECT_EQ(other.WexoBoletoFC(), nullptr);
        // Linked again so that the printer's destructor, at the end of this block, has a link to
        // clear.
        printer.SetWexoBoleto(&engine);
    }
    EXPECT_EQ(engine.WexoBoletoFC(), nullptr);
    RecordingPrinter printer;
    {
        // The opposite order: the engine dies first, and the printer must not keep a pointer to
        // it.
        TWexoBoleto short_lived;
        printer.SetWexoBoleto(&short_lived);
    }
    EXPECT_EQ(printer.WexoBoleto(), nullptr);
    EXPECT_EQ(MessageOf([&] { printer.Print(); }), "Componente não está associado a WexoBoleto");
}

TEST_F(Boleto, PrintSettingsAndLogos) {
    RecordingPrinter printer;
    printer.SetWexoBoleto(&engine);
    printer.SetNumCopias(0);
    EXPECT_EQ(printer.NumCopias(), 1);
    printer.SetNumCopias(-3);
    EXPECT_EQ(printer.NumCopias(), 1);
    EXPECT_EQ(printer.DirLogo(), folder.string() + "/logos");
    printer.SetDirLogo("C:\\img\\");
    EXPECT_EQ(printer.DirLogo(), "C:\\img");
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    // The bank number is padded to three digits and joined with "/", even after a folder written
    // with backslashes.
    EXPECT_EQ(printer.LogoFileName(), "C:\\img/001.bmp");

    printer.SetDirLogo(folder.string());
    TWexoPicture picture;
    printer.LoadBankLogo(picture, 1);
    EXPECT_TRUE(picture.Empty());  // no file, no event: left as it is
    // Files are added from least to most preferred without removing the earlier ones, so each new
    // result shows precedence: bmp over png over svg.
    std::ofstream(folder / "001.svg") << "SVG";
    printer.LoadBankLogo(picture, 1);
    EXPECT_EQ(std::string(picture.Bytes.begin(), picture.Bytes.end()), "SVG");
    std::ofstream(folder / "001.png") << "PNG";
    printer.LoadBankLogo(picture, 1);
    EXPECT_EQ(std::string(picture.Bytes.begin(), picture.Bytes.end()), "PNG");
    std::ofstream(folder / "001.bmp") << "BMP";
    printer.LoadBankLogo(picture, 1);
    EXPECT_EQ(std::string(picture.Bytes.begin(), picture.Bytes.end()), "BMP");
    int asked = 0;
    // The handler has the last word: 001.bmp still exists, yet the picture ends up with the
    // handler's single byte.
    printer.OnObterLogo = [&](TWexoPicture& p, int bank) {
        asked = bank;
        p.Bytes = {'E'};
    };
    printer.LoadBankLogo(picture, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(picture.Bytes, std::vector<unsigned char>{'E'});
}

}  // namespace
}  // namespace wexo
