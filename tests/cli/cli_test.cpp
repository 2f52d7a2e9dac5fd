/*
 * Runs the command line in process on JSON inputs written to the test folder, then checks the exit
 * status, the two output streams and the files produced. One test skips the commands, loads an
 * engine directly and reads its properties back. Status 0 means success, 1 a refusal by the
 * engine, and 2 bad usage or input that cannot be read. The fixture's out and err hold the latest
 * run alone, so a test copies them if it needs them after another run. The last test starts the
 * built program and compares it with the in-process run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/commands.hpp"
#include "engine/boleto.hpp"
#include "support/cli_fixture.hpp"
#include "support/program_run.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

class Cli : public test::CliFixture {
  protected:
    static std::string BancoBrasilInput(const std::string& titles) {
        // The text opens with the brace itself, and one test relies on that when it inserts a key
        // at index 1. Titles go in unchanged between the brackets, so an empty string gives an
        // empty list.
        return R"({"TipoCobranca": "cobBancoDoBrasil", "LayoutRemessa": "c240",
          "Cedente": {"Nome": "Empresa", "Agencia": "1234", "AgenciaDigito": "5",
                      "Conta": "12345", "ContaDigito": "6", "Convenio": "1234567",
                      "TipoInscricao": "pJuridica", "CNPJCPF": "11222333000181"},
          "Titulos": [)" +
               titles + "]}";
    }
};

TEST_F(Cli, FieldsOfBancoDoBrasilTitles) {
    // An amount may be a number or a string: 100.00 and "100" both put 0000010000 in the barcode.
    const std::string input = Write("in.json", BancoBrasilInput(R"(
        {"NossoNumero": "1", "Carteira": "18", "Vencimento": "2010-05-10", "ValorDocumento": 100.00},
        {"NossoNumero": "12345", "Carteira": "17", "Vencimento": "2010-05-10", "ValorDocumento": "100"})"));
    ASSERT_EQ(Run({"fields", input}), 0) << err.str();
    // The check digit takes Convenio and the ten-digit number, weighted from the right 9 down to 2
    // and then from 9 again, and the remainder by 11 is the digit itself. Number 1 sums to 157,
    // remainder 3; 12345 sums to 263, remainder 10, written X.
    const auto expected = nlohmann::json::parse(R"([
      {"NossoNumero": "0000000001", "NossoNumeroCheckDigit": "3",
       "FormatNossoNumero": "12345670000000001",
       "BuildBarcode": "00191459800000100000000001234567000000000118",
       "BuildTypeableLine": "00190.00009 01234.567004 00000.001180 1 45980000010000",
       "FormatBeneficiaryCode": "1234-5/12345-6"},
      {"NossoNumero": "0000012345", "NossoNumeroCheckDigit": "X",
       "FormatNossoNumero": "12345670000012345",
       "BuildBarcode": "00194459800000100000000001234567000001234517",
       "BuildTypeableLine": "00190.00009 01234.567004 00012.345179 4 45980000010000",
       "FormatBeneficiaryCode": "1234-5/12345-6"}])");
    EXPECT_EQ(nlohmann::json::parse(out.str()), expected);
    // Keys come in the order they are computed.
    EXPECT_LT(out.str().find("NossoNumeroCheckDigit"), out.str().find("BuildBarcode"));
}

// Every key of the input lands on the engine's property of its name, through the property's
// setter and after the bank is selected, wherever the bank stands in the text: a key read into
// the wrong place or too early would reach every bank's records wrong.
TEST_F(Cli, EveryKeyReachesItsProperty) {
    // TipoCobranca stands last, so agency, account, nosso número and carteira come before it in
    // the text and still have to get the chosen bank's widths. Many values repeat their key's
    // name, which makes a swapped key visible.
    const std::string input = Write("in.json", R"({
      "LayoutRemessa": "c240", "ImprimirMensagemPadrao": false, "ComprovanteEntrega": true,
      "DirArqRemessa": "/tmp/remessas/", "NomeArqRemessa": "banco.rem",
      "Cedente": {"Nome": "Nome", "CodigoCedente": "Codigo", "CodigoTransmissao": "Transmissao",
        "Agencia": "12", "AgenciaDigito": "AD", "Conta": "34", "ContaDigito": "CD",
        "Modalidade": "Modalidade", "Convenio": "Convenio", "ResponEmissao": "tbBancoReemite",
        "TipoInscricao": "pFisica", "CNPJCPF": "11144477735", "Logradouro": "Logradouro",
        "NumeroRes": "NumeroRes", "Complemento": "Complemento", "Bairro": "Bairro",
        "Cidade": "Cidade", "UF": "UF", "CEP": "CEP"},
      "Titulos": [{"Instrucao1": "I1", "Instrucao2": "I2", "LocalPagamento": "Local",
        "OcorrenciaOriginal": 14, "TotalParcelas": 3, "Parcela": 2, "PercentualMulta": 2.5,
        "SeuNumero": "Seu", "Vencimento": "2027-01-15", "DataDocumento": "2026-12-01",
        "NumeroDocumento": "Documento", "EspecieDoc": "NP", "Aceite": "acSim",
        "DataProcessamento": "2026-12-02T10:11:12", "NossoNumero": "19", "Carteira": "5",
        "ValorDocumento": "1250.90", "Mensagem": ["um", "dois"],
        "Sacado": {"Pessoa": "pJuridica", "NomeSacado": "Sacado", "CNPJCPF": "Documento",
          "Avalista": "Avalista", "Logradouro": "Rua", "Numero": "Numero",
          "Complemento": "Compl", "Bairro": "Bairro S", "Cidade": "Cidade S", "UF": "US",
          "CEP": "CEP S"},
        "DataAbatimento": "2027-01-05", "DataDesconto": "2027-01-06",
        "DataMoraJuros": "2027-01-07", "DataProtesto": "2027-01-08", "ValorAbatimento": 1.01,
        "ValorDesconto": 2.02, "ValorMoraJuros": 3.03, "ValorIOF": 4.04}],
      "TipoCobranca": "cobSantander"})");
    TWexoBoleto engine;
    // Loading without a command gives the test direct access to the properties. The input sets the
    // dates checked below, so the system clock does not decide any expected value.
    LoadEngineFromFile(input, Clock::System(), engine);
    ASSERT_EQ(engine.ListadeBoletos.Count(), 1u);
    const TWexoCedente& c = engine.Cedente;
    const TWexoTitulo& t = engine.ListadeBoletos[0];
    const TWexoSacado& s = t.Sacado;
    const auto yes_no = [](bool b) { return std::string(b ? "true" : "false"); };
    // Holding every value as text lets strings, enums, dates and amounts share one loop, and key
    // tells which row failed.
    struct Case {
        const char* key;
        std::string value;
        std::string expected;
    };
    // Some rows differ from the input. DirArqRemessa reads back without its final slash, and
    // amounts are compared in cents, "1250.90" becoming 125090 and 1.01 becoming 101. Most enums
    // are compared through the integer of the named enumerator. Mensagem is joined only when it
    // has exactly two entries, so a wrong count gives an empty text and fails its row instead of
    // indexing past the end.
    const Case cases[] = {
        {"TipoCobranca", TipoCobrancaName(engine.Banco.TipoCobranca()), "cobSantander"},
        {"LayoutRemessa", engine.LayoutRemessa == TWexoLayoutRemessa::c240 ? "c240" : "c400",
         "c240"},
        {"ImprimirMensagemPadrao", yes_no(engine.ImprimirMensagemPadrao), "false"},
        {"ComprovanteEntrega", yes_no(engine.ComprovanteEntrega), "true"},
        {"DirArqRemessa", engine.DirArqRemessa(), "/tmp/remessas"},
        {"NomeArqRemessa", engine.NomeArqRemessa(), "banco.rem"},
        {"Cedente.Nome", c.Nome, "Nome"},
        {"Cedente.CodigoCedente", c.CodigoCedente, "Codigo"},
        {"Cedente.CodigoTransmissao", c.CodigoTransmissao, "Transmissao"},
        // Widths of the bank chosen: 4 digits of agency, 8 of account.
        {"Cedente.Agencia", c.Agencia(), "0012"},
        {"Cedente.AgenciaDigito", c.AgenciaDigito, "AD"},
        {"Cedente.Conta", c.Conta(), "00000034"},
        {"Cedente.ContaDigito", c.ContaDigito, "CD"},
        {"Cedente.Modalidade", c.Modalidade, "Modalidade"},
        {"Cedente.Convenio", c.Convenio, "Convenio"},
        {"Cedente.ResponEmissao", std::to_string(static_cast<int>(c.ResponEmissao)),
         std::to_string(static_cast<int>(TWexoResponEmissao::tbBancoReemite))},
        {"Cedente.TipoInscricao", std::to_string(static_cast<int>(c.TipoInscricao)),
         std::to_string(static_cast<int>(TWexoPessoa::pFisica))},
        // Checked and written as the CPF of the kind given before it.
        {"Cedente.CNPJCPF", c.CNPJCPF(), "111.444.777-35"},
        {"Cedente.Logradouro", c.Logradouro, "Logradouro"},
        {"Cedente.NumeroRes", c.NumeroRes, "NumeroRes"},
        {"Cedente.Complemento", c.Complemento, "Complemento"},
        {"Cedente.Bairro", c.Bairro, "Bairro"},
        {"Cedente.Cidade", c.Cidade, "Cidade"},
        {"Cedente.UF", c.UF, "UF"},
        {"Cedente.CEP", c.CEP, "CEP"},
        {"Instrucao1", t.Instrucao1, "I1"},
        {"Instrucao2", t.Instrucao2, "I2"},
        {"LocalPagamento", t.LocalPagamento, "Local"},
        {"OcorrenciaOriginal", std::to_string(t.OcorrenciaOriginal.Kind), "14"},
        {"TotalParcelas", std::to_string(t.TotalParcelas()), "3"},
        {"Parcela", std::to_string(t.Parcela()), "2"},
        {"PercentualMulta", std::to_string(t.PercentualMulta), "2.500000"},
        {"SeuNumero", t.SeuNumero, "Seu"},
        {"Vencimento", t.Vencimento.Iso(), "2027-01-15"},
        {"DataDocumento", t.DataDocumento.Iso(), "2026-12-01"},
        {"NumeroDocumento", t.NumeroDocumento, "Documento"},
        {"EspecieDoc", t.EspecieDoc, "NP"},
        {"Aceite", std::to_string(static_cast<int>(t.Aceite)),
         std::to_string(static_cast<int>(TWexoAceite::acSim))},
        {"DataProcessamento", t.DataProcessamento.Iso(), "2026-12-02T10:11:12"},
        // The bank's widths: 12 digits of nosso número, 3 of carteira.
        {"NossoNumero", t.NossoNumero(), "000000000019"},
        {"Carteira", t.Carteira(), "005"},
        {"ValorDocumento", std::to_string(t.ValorDocumento.Cents()), "125090"},
        {"Mensagem", t.Mensagem.size() == 2 ? t.Mensagem[0] + "|" + t.Mensagem[1] : "", "um|dois"},
        {"Sacado.Pessoa", std::to_string(static_cast<int>(s.Pessoa)),
         std::to_string(static_cast<int>(TWexoPessoa::pJuridica))},
        {"Sacado.NomeSacado", s.NomeSacado, "Sacado"},
        {"Sacado.CNPJCPF", s.CNPJCPF, "Documento"},
        {"Sacado.Avalista", s.Avalista, "Avalista"},
        {"Sacado.Logradouro", s.Logradouro, "Rua"},
        {"Sacado.Numero", s.Numero, "Numero"},
        {"Sacado.Complemento", s.Complemento, "Compl"},
        {"Sacado.Bairro", s.Bairro, "Bairro S"},
        {"Sacado.Cidade", s.Cidade, "Cidade S"},
        {"Sacado.UF", s.UF, "US"},
        {"Sacado.CEP", s.CEP, "CEP S"},
        {"DataAbatimento", t.DataAbatimento.Iso(), "2027-01-05"},
        {"DataDesconto", t.DataDesconto.Iso(), "2027-01-06"},
        {"DataMoraJuros", t.DataMoraJuros.Iso(), "2027-01-07"},
        {"DataProtesto", t.DataProtesto.Iso(), "2027-01-08"},
        {"ValorAbatimento", std::to_string(t.ValorAbatimento.Cents()), "101"},
        {"ValorDesconto", std::to_string(t.ValorDesconto.Cents()), "202"},
        {"ValorMoraJuros", std::to_string(t.ValorMoraJuros.Cents()), "303"},
        {"ValorIOF", std::to_string(t.ValorIOF.Cents()), "404"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(row.value, row.expected) << row.key;
}

TEST_F(Cli, FailingTitleIsReportedInPlace) {
    // The first title fails on its carteira SR and the second is accepted, which shows that a
    // failure does not stop the titles after it.
    const std::string input = Write("in.json", BancoBrasilInput(R"(
        {"NossoNumero": "1", "Carteira": "SR", "Vencimento": "2010-05-10", "ValorDocumento": 1},
        {"NossoNumero": "2", "Carteira": "18", "Vencimento": "2010-05-10", "ValorDocumento": 1})"));
    EXPECT_EQ(Run({"fields", input}), 1);
    const auto result = nlohmann::json::parse(out.str());
    ASSERT_EQ(result.size(), 2u);
    const std::string message = result[0]["error"];
    EXPECT_NE(message.find("Carteira"), std::string::npos);
    EXPECT_EQ(result[1]["BuildBarcode"].get<std::string>().size(), 44u);
    // The same message goes to both streams: in the JSON as the title's error, and on err behind
    // the title's index, counted from zero.
    EXPECT_EQ(err.str(), "Titulos[0]: " + message + "\n");
}

// A relative --out is the current folder's, and without --out the remittance goes to the
// current folder: never beside the program, which may be installed where nobody can write.
TEST_F(Cli, RelativePathsAreTakenFromTheCurrentFolder) {
    const std::string input = Write("in.json", BancoBrasilInput(R"(
        {"NossoNumero": "1", "Carteira": "18", "Vencimento": "2027-01-15", "ValorDocumento": 10})"));
    // The current folder belongs to the whole process, so it is saved here and put back before
    // anything is checked; a fatal assertion in between would leave later tests in the wrong
    // folder.
    const fs::path before = fs::current_path();
    fs::create_directories(folder / "work" / "sub");
    // The input is read after this change, so its path must not depend on the current folder.
    fs::current_path(folder / "work");
    const int named =
        Run({"--now", "2026-12-15T14:07:30", "remittance", input, "--out", "sub/x.rem"});
    const std::string named_out = out.str();
    const int unnamed = Run({"--now", "2026-12-15T14:07:30", "remittance", input});
    const std::string unnamed_out = out.str();
    const int bare = Run({"--now", "2026-12-15T14:07:30", "remittance", input, "--out", "y.rem"});
    fs::current_path(before);

    EXPECT_EQ(named, 0) << err.str();
    EXPECT_EQ(named_out, (folder / "work" / "sub" / "x.rem").string() + "\n");
    EXPECT_EQ(unnamed, 0);
    // The name is built from the fixed date, 15 and 12, and a two-digit counter that starts at 01.
    EXPECT_EQ(unnamed_out, (folder / "work" / "cb151201.rem").string() + "\n");
    EXPECT_EQ(bare, 0);
    EXPECT_EQ(Records(folder / "work" / "y.rem").size(), 6u);
}

TEST_F(Cli, RemittanceWithFixedClock) {
    const std::string input = Write("in.json", BancoBrasilInput(R"(
        {"NossoNumero": "1", "Carteira": "18", "Vencimento": "2027-01-15", "ValorDocumento": 10})"));
    // The test does not create the out folder, so the command has to make it.
    const std::string target = (folder / "out" / "CB000012.rem").string();
    ASSERT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance", input, "--file-number", "12",
                   "--out", target}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), target + "\n");
    std::ifstream in(target, std::ios::binary);
    std::string header;
    // The line keeps its CR, since getline stops at LF alone; the columns read below lie well
    // before it.
    std::getline(in, header);
    EXPECT_EQ(header.substr(143, 20), "15122026140730000012");
}

// --out replaces the file it names, keeping its mode; without --out the default name never
// replaces a file, also one the same day a year ago left.
TEST_F(Cli, OutReplacesKeepingTheModeAndDefaultNamesReplaceNothing) {
    const std::string input = Write("in.json", BancoBrasilInput(R"(
        {"NossoNumero": "1", "Carteira": "18", "Vencimento": "2027-01-15", "ValorDocumento": 10})"));
    const fs::path target = folder / "banco.rem";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // mode is set and the command runs.
    std::ofstream(target) << "older";
    // Owner-only access differs from what a new file commonly gets, so a command that deleted and
    // recreated the file would show up in the mode check.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance", input, "--out", target.string()}),
              0)
        << err.str();
    EXPECT_EQ(Records(target).size(), 6u);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Index 1 is right after the opening brace, so DirArqRemessa becomes the first key of the
    // object and the default name is looked for in that folder.
    const std::string with_folder = Write(
        "dir.json", BancoBrasilInput(R"({"NossoNumero": "1", "Carteira": "18",
            "Vencimento": "2027-01-15", "ValorDocumento": 10})")
                        .insert(1, "\"DirArqRemessa\": \"" + folder.string() + "/remessa/\", "));
    fs::create_directories(folder / "remessa");
    // The first name for that day is already taken, so the counter must move on to 02.
    std::ofstream(folder / "remessa" / "cb151201.rem") << "a year ago";
    ASSERT_EQ(Run({"--now", "2026-12-15T14:07:30", "remittance", with_folder}), 0) << err.str();
    EXPECT_EQ(out.str(), (folder / "remessa" / "cb151202.rem").string() + "\n");
    EXPECT_EQ(ReadBytes(folder / "remessa" / "cb151201.rem"), "a year ago");
}

// A "\" in the name given is a folder mark on this system: the file is written under out/, and
// the path printed is the one written, not the one given.
TEST_F(Cli, RemittancePrintsThePathItWrote) {
    const std::string input = Write("in.json", BancoBrasilInput(R"(
        {"NossoNumero": "1", "Carteira": "18", "Vencimento": "2027-01-15", "ValorDocumento": 10})"));
    const std::string written = (folder / "out" / "cb.rem").string();
    // The escaped pairs are single backslashes in the argument. No --now is given, because neither
    // the name nor the checks depend on the date.
    ASSERT_EQ(Run({"remittance", input, "--out", folder.string() + "\\out\\cb.rem"}), 0)
        << err.str();
    EXPECT_EQ(out.str(), written + "\n");
    EXPECT_TRUE(fs::is_regular_file(written));
}

TEST_F(Cli, EngineErrorsExitOne) {
    // A CNPJ of three digits is refused while the input is loaded. The JSON itself is well formed,
    // so the status is 1 and not the 2 of malformed input, and the message starts with the path of
    // the key.
    const std::string cnpj = Write("cnpj.json", R"({"Cedente": {"TipoInscricao": "pJuridica",
                                                     "CNPJCPF": "123"}})");
    EXPECT_EQ(Run({"fields", cnpj}), 1);
    EXPECT_EQ(err.str(), "Cedente.CNPJCPF: CNPJ deve ter 14 digitos. (Apenas numeros)\n");
    // An empty list is accepted as input, and it is the remittance command that refuses it.
    const std::string empty = Write("empty.json", BancoBrasilInput(""));
    EXPECT_EQ(Run({"remittance", empty}), 1);
    EXPECT_EQ(err.str(), "Lista de Boletos está vazia\n");
    const std::string layout = Write("layout.json", R"({"TipoCobranca": "cobNenhum",
        "LayoutRemessa": "c240", "Cedente": {"Nome": "E", "Agencia": "1", "AgenciaDigito": "1",
        "Conta": "1", "ContaDigito": "1"}, "Titulos": [{}]})");
    EXPECT_EQ(Run({"remittance", layout, "--out", (folder / "x.rem").string()}), 1);
    EXPECT_EQ(err.str(),
              "Geracao do arquivo Remessa em 240 colunas não implementada para o banco Não "
              "definido.\n");
    EXPECT_FALSE(fs::exists(folder / "x.rem"));
}

TEST_F(Cli, MalformedInputNamesThePlaceAndExitsTwo) {
    // Each text is paired with a part of its message. Nested faults carry the full path, with list
    // indexes from zero. Nome is unknown in Sacado because the key there is NomeSacado. Dates are
    // read in ISO form and amounts with a decimal point, so 10/05/2010 and 1,50 are refused, and
    // 256 lies outside the range accepted for OcorrenciaOriginal.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "JSON inválido"},
        {R"({"Banco": 1})", "Banco: chave desconhecida"},
        {R"({"Titulos": [{"Sacado": {"Nome": "x"}}]})",
         "Titulos[0].Sacado.Nome: chave desconhecida"},
        {R"({"Titulos": [{"Vencimento": "10/05/2010"}]})", "Titulos[0].Vencimento: não é uma data"},
        {R"({"Titulos": [{"ValorDocumento": "1,50"}]})",
         "Titulos[0].ValorDocumento: não é um valor"},
        {R"({"Titulos": [{"OcorrenciaOriginal": 256}]})",
         "Titulos[0].OcorrenciaOriginal: fora do intervalo"},
        {R"({"TipoCobranca": "cobNada"})", "TipoCobranca: banco desconhecido"},
        {R"({"Cedente": {"TipoInscricao": "juridica"}})",
         "Cedente.TipoInscricao: valor desconhecido"},
        {R"({"Titulos": {}})", "Titulos: esperada uma lista"},
        {R"([1])", "esperado um objeto"},
    };
    for (const auto& [text, message] : cases) {
        const std::string input = Write("bad.json", text);
        EXPECT_EQ(Run({"fields", input}), 2) << text;
        EXPECT_NE(err.str().find(message), std::string::npos) << text << " -> " << err.str();
    }
    EXPECT_EQ(Run({"fields", (folder / "missing.json").string()}), 2);
    EXPECT_NE(err.str().find("não pode ser lido"), std::string::npos);
}

TEST_F(Cli, UsageErrors) {
    // No command at all is a usage error, while --help and --version below succeed and print to
    // out.
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"nothing"}), 2);
    EXPECT_NE(err.str().find("comando desconhecido nothing"), std::string::npos);
    EXPECT_EQ(Run({"fields"}), 2);
    EXPECT_EQ(Run({"--now", "yesterday", "fields", "x.json"}), 2);
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("remittance ENTRADA.json"), std::string::npos);
    EXPECT_EQ(Run({"--version"}), 0);
    // Searching with rfind from position 0 can match only at the start, so this tests the prefix
    // and leaves the version number free.
    EXPECT_EQ(out.str().rfind("wexoboleto ", 0), 0u);
}

TEST_F(Cli, TheProgramItselfReportsItsStatus) {
    // A refused title makes both streams non-empty, so the comparison covers out and err as well
    // as the status.
    const std::string input = Write("in.json", BancoBrasilInput(R"({"Carteira": "SR"})"));
    const test::ProgramOutcome run = test::RunProgram(WEXO_CLI_PROGRAM, {"fields", input});
    // The program prints what the command line does in process, and nothing besides.
    EXPECT_EQ(run.status, Run({"fields", input}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, out.str());
    EXPECT_EQ(run.err, err.str());
    EXPECT_NE(run.out.find("\"error\""), std::string::npos);
}

}  // namespace
}  // namespace wexo
