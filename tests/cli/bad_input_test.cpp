// Hostile input files at the command line's edge: each is refused with a message naming the
// place (exit 2) or the engine's reason (exit 1), or it is accepted and every record keeps its
// layout's length. Never a crash, a hang or a record of another length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "support/cli_fixture.hpp"
#include "support/record_pieces.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;
using test::L;
using test::S;
using test::Z;

// Each test writes a hostile file, runs a command on it in this process, and compares exit status,
// error text and output file. Status 2 stands for input refused while it is read as JSON or
// options, status 1 for a refusal by the engine or by the table reader.
class BadInput : public test::CliFixture {
  protected:
    // A Banco do Brasil CNAB 240 input with one title due 2027-01-15 in wallet 18 and the
    // given JSON members.
    static std::string OneTitle(const std::string& members) {
        return R"({"TipoCobranca": "cobBancoDoBrasil", "LayoutRemessa": "c240",
          "Cedente": {"Nome": "Empresa", "Agencia": "1234", "AgenciaDigito": "5",
                      "Conta": "12345", "ContaDigito": "6", "Convenio": "1234567",
                      "TipoInscricao": "pJuridica", "CNPJCPF": "11222333000181"},
          "Titulos": [{"Carteira": "18", "Vencimento": "2027-01-15", )" +
               members + "}]}";
    }
};

// Nosso número and value of a well-formed title.
const std::string kUsual = R"("NossoNumero": "1", "ValorDocumento": 10)";

// Builds text nested to any depth with loops, so the helper itself needs no deep stack. Nested(2,
// "[", "", "]") gives "[[]]".
std::string Nested(std::size_t depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    // The final size is known beforehand: 100000 levels of the object text need 100000 * (6 + 1) +
    // 1 = 700001 bytes, reserved once instead of grown step by step.
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Malformed files: exit 2, and the message says where and what.
TEST_F(BadInput, MalformedFilesAreRefusedNamingThePlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // the whole stderr line after "<file>: " or the place
    };
    // Deep enough that a reader using one stack frame per level could exhaust the stack. It is
    // used both as the whole document and as the value of Titulos, because the two are refused at
    // different places.
    const std::string deep_arrays = Nested(100000, "[", "", "]");
    // Places are written as dotted paths with list positions counted from 0, and a line break
    // inside a key is shown as \n, so the message stays on one line. The integers sit just past
    // their limits: -2147483649 is one below the 32-bit minimum, 9223372036854775808 is 2^63 and
    // 18446744073709551616 is 2^64, which no 64-bit integer holds and which therefore gets the
    // message for a wrong type instead of the one for the range.
    const std::vector<Case> cases = {
        {"100000 nested arrays", deep_arrays, "esperado um objeto"},
        {"100000 nested arrays as the titles", R"({"Titulos": )" + deep_arrays + "}",
         "Titulos[0]: esperado um objeto"},
        {"100000 nested objects", Nested(100000, R"({"a": )", "1", "}"), "a: chave desconhecida"},
        {"a number beyond any double", OneTitle(kUsual + R"(, "PercentualMulta": 1e400)"),
         "JSON inválido na linha 5, coluna 131: o número 1e400 é grande demais"},
        {"a duplicate key", R"({"TipoCobranca": "cobItau", "TipoCobranca": "cobBancoDoBrasil"})",
         "TipoCobranca: chave repetida"},
        {"a duplicate key inside a title", OneTitle(kUsual + R"(, "ValorDocumento": 20)"),
         "Titulos[0].ValorDocumento: chave repetida"},
        {"a duplicate key in the second title's payer",
         OneTitle(kUsual +
                  R"(}, {"Sacado": {"NomeSacado": "A", "Cidade": "B", "NomeSacado": "C"})"),
         "Titulos[1].Sacado.NomeSacado: chave repetida"},
        {"a duplicate key deep in an array",
         OneTitle(kUsual + R"(, "Mensagem": ["a", [{"x": {"y": 1, "y": 2}}]])"),
         "Titulos[0].Mensagem[1][0].x.y: chave repetida"},
        {"a key with a line break given twice", R"({"Cedente": {"A\nB": 1, "A\nB": 2}})",
         "Cedente.A\\nB: chave repetida"},
        {"an amount beyond money", OneTitle(kUsual + R"(, "ValorAbatimento": 1e30)"),
         "Titulos[0].ValorAbatimento: não é um valor: 1e+30"},
        {"an amount with 15 integer digits",
         OneTitle(kUsual + R"(, "ValorDesconto": "100000000000000")"),
         "Titulos[0].ValorDesconto: não é um valor: \"100000000000000\""},
        {"an amount as a boolean", OneTitle(kUsual + R"(, "ValorIOF": true)"),
         "Titulos[0].ValorIOF: esperado um valor (número ou texto decimal)"},
        {"an integer beyond 64 bits",
         OneTitle(kUsual + R"(, "TotalParcelas": 18446744073709551616)"),
         "Titulos[0].TotalParcelas: esperado um número inteiro"},
        {"an integer beyond 32 bits", OneTitle(kUsual + R"(, "Parcela": -2147483649)"),
         "Titulos[0].Parcela: fora do intervalo"},
        {"an unsigned integer beyond 32 bits",
         OneTitle(kUsual + R"(, "Parcela": 9223372036854775808)"),
         "Titulos[0].Parcela: fora do intervalo"},
        {"a text as a number", OneTitle(kUsual + R"(, "SeuNumero": 12)"),
         "Titulos[0].SeuNumero: esperado um texto"},
        {"a payer as a text", OneTitle(kUsual + R"(, "Sacado": "Maria")"),
         "Titulos[0].Sacado: esperado um objeto"},
        {"a message line as a number", OneTitle(kUsual + R"(, "Mensagem": ["a", 2])"),
         "Titulos[0].Mensagem[1]: esperado um texto"},
        {"a due date in year 1", R"({"Titulos": [{"Vencimento": "0001-01-01"}]})",
         "Titulos[0].Vencimento: fora do intervalo (1900-01-01 a 2099-12-31)"},
        {"a due date in year 9999", R"({"Titulos": [{"Vencimento": "9999-12-31"}]})",
         "Titulos[0].Vencimento: fora do intervalo (1900-01-01 a 2099-12-31)"},
        {"the day that means no date", R"({"Titulos": [{"DataProtesto": "1899-12-30"}]})",
         "Titulos[0].DataProtesto: fora do intervalo (1900-01-01 a 2099-12-31)"},
        {"a processing time in year 2100",
         R"({"Titulos": [{"DataProcessamento": "2100-01-01T00:00:00"}]})",
         "Titulos[0].DataProcessamento: fora do intervalo (1900-01-01 a 2099-12-31)"},
        {"February 30", R"({"Titulos": [{"DataDocumento": "2027-02-30"}]})",
         "Titulos[0].DataDocumento: não é uma data \"AAAA-MM-DD\": 2027-02-30"},
        {"an amount text with a sign", OneTitle(kUsual + R"(, "ValorDesconto": "-5")"),
         "Titulos[0].ValorDesconto: não é um valor: \"-5\""},
        {"an amount text with a plus", OneTitle(kUsual + R"(, "ValorMoraJuros": "+5")"),
         "Titulos[0].ValorMoraJuros: não é um valor: \"+5\""},
        {"an amount text with an exponent", OneTitle(kUsual + R"(, "ValorIOF": "1e3")"),
         "Titulos[0].ValorIOF: não é um valor: \"1e3\""},
        {"an amount text with blanks", OneTitle(kUsual + R"(, "ValorAbatimento": " 5")"),
         "Titulos[0].ValorAbatimento: não é um valor: \" 5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = Write(c.text);
        EXPECT_EQ(Run({"remittance", input, "--out", (folder / "x.rem").string()}), 2);
        // The text is compared as a whole, so a second line on the error stream, or one left from
        // the case before, would fail the test.
        const std::string line = err.str();
        // Some refusals begin with the file's path and others directly with the place inside it.
        // The path is cut off when it is there, and both forms are then compared with the same
        // expected text.
        const bool names_file = line.rfind(input + ": ", 0) == 0;
        EXPECT_EQ(names_file ? line.substr(input.size() + 2) : line, c.message + "\n");
        // The output path is the same for all cases. No case may create it, so a file found here
        // was written despite a refusal.
        EXPECT_FALSE(fs::exists(folder / "x.rem"));
    }
}

// A file that is no JSON says where, in plain words; a folder is named as one; an unknown bank
// lists the names there are.
TEST_F(BadInput, TheFileAsAWholeIsRefusedInPlainWords) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // after "<file>: "
    };
    const std::vector<Case> cases = {
        {"a missing comma", "{\"TipoCobranca\": \"cobItau\"\n \"LayoutRemessa\": \"c400\"}",
         "JSON inválido na linha 2, coluna 2: não se esperava '\"LayoutRemessa\"' aqui"},
        {"a file cut short", "{\"Titulos\": [\n  {\"NossoNumero\": \"1\"\n\n",
         "JSON inválido na linha 2, coluna 21: o texto termina antes do fim do JSON"},
        {"an empty file", "",
         "JSON inválido na linha 1, coluna 1: o texto termina antes do fim "
         "do JSON"},
        {"a word that is no value", "{\"ComprovanteEntrega\": sim}",
         "JSON inválido na linha 1, coluna 24: não se esperava 'sim' aqui"},
        {"a string with an escaped quote before a missing comma",
         "{\"Cedente\": {\"Nome\": \"A \\\"B\\\"\" \"Cidade\": \"C\"}}",
         "JSON inválido na linha 1, coluna 32: não se esperava '\"Cidade\"' aqui"},
        {"accented letters before the fault, counted as one column each",
         "{\"Cedente\": {\"Nome\": \"Conceição\",, \"Cidade\": \"C\"}}",
         "JSON inválido na linha 1, coluna 34: não se esperava ',' aqui"},
        {"a long text where a key belongs",
         "{\"" + std::string(38, 'k') + "\": 1 \"" + std::string(60, 'x') + "\": 2}",
         "JSON inválido na linha 1, coluna 46: não se esperava '\"" + std::string(39, 'x') +
             "…' aqui"},
        {"a second document after the first", "{}\n{}",
         "JSON inválido na linha 2, coluna 1: não se esperava '{' aqui"},
        {"a tab inside a text", "{\"Nome\": \"a\tb\"}",
         "JSON inválido na linha 1, coluna 12: não se esperava '\\t' aqui"},
        {"a letter beyond ASCII where a value belongs", "{\"Nome\": \xc3\xa9}",
         "JSON inválido na linha 1, coluna 10: não se esperava 'é' aqui"},
        {"an unknown bank", R"({"TipoCobranca": "cobNada"})",
         "TipoCobranca: banco desconhecido \"cobNada\" (um de cobNenhum, cobBancoDoBrasil, "
         "cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco, cobItau, "
         "cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul ou cobHSBC)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = Write(c.text);
        // The fields command is used here, which shows that these refusals do not depend on the
        // remittance command.
        EXPECT_EQ(Run({"fields", input}), 2);
        // The unknown bank is the one case whose message starts with its place and not with the
        // file. The name is compared as a std::string, since comparing two char pointers would
        // compare addresses and not texts.
        EXPECT_EQ(err.str(), (c.name == std::string("an unknown bank") ? "" : input + ": ") +
                                 c.message + "\n");
    }
    // A folder can often be opened like a file and fails only when it is read, so it needs its own
    // message; otherwise it could pass for an empty file.
    EXPECT_EQ(Run({"fields", folder.string()}), 2);
    EXPECT_EQ(err.str(), folder.string() + ": é uma pasta, não um arquivo JSON\n");
}

// Values the engine cannot write: exit 1 with its reason, and no file. A value the engine
// refuses as it is read has its place in front, a title whose record it refuses its index.
TEST_F(BadInput, ValuesNoRecordCanHoldAreRefusedByTheEngine) {
    const std::string kNossoPlace = "Titulos[0].NossoNumero: ";
    // Closes the first title and opens a second one that lacks its value. It ends in a comma, so a
    // case adds its own ValorDocumento, and OneTitle's closing text then ends the second title.
    const std::string kSecondTitle =
        R"(}, {"Carteira": "18", "Vencimento": "2027-01-15", "NossoNumero": "2", )";
    struct Case {
        const char* name;
        std::string members;
        std::string message;
    };
    // The amount in the width case has 14 integer digits, so it passes the reader, which refuses
    // 15. In cents it has 16 digits, and positions 86 to 100 hold 15, so the engine refuses it.
    // The sign is judged before rounding, which is why -0.0001 is refused although it would print
    // as 0,00. Entries 1 and 2 are used again by position after the loop, so new cases belong at
    // the end.
    const std::vector<Case> cases = {
        {"a negative amount", R"("NossoNumero": "1", "ValorDocumento": -0.01)",
         "Titulos[0]: Valor negativo não é aceito: ValorDocumento -0,01"},
        {"a negative amount that rounds to R$ 0,00",
         R"("NossoNumero": "1", "ValorDocumento": -0.0001)",
         "Titulos[0]: Valor negativo não é aceito: ValorDocumento -0,0001"},
        {"a negative amount in the second title",
         kUsual + kSecondTitle + R"("ValorDocumento": -0.01)",
         "Titulos[1]: Valor negativo não é aceito: ValorDocumento -0,01"},
        {"an amount wider than its field",
         R"("NossoNumero": "1", "ValorDocumento": "99999999999999.99")",
         "Titulos[0]: Valor não cabe no arquivo remessa: ValorDocumento R$ 99.999.999.999.999,99 "
         "(BB CNAB "
         "240 segmento P, posições 86 a 100)"},
        {"a nosso número of letters", R"("ValorDocumento": 10, "NossoNumero": "ABC")",
         kNossoPlace + "NossoNumero \"ABC\": use apenas dígitos (0 a 9)"},
        {"a negative nosso número", R"("ValorDocumento": 10, "NossoNumero": "-5")",
         kNossoPlace + "NossoNumero \"-5\": use apenas dígitos (0 a 9)"},
        {"a nosso número with a decimal point", R"("ValorDocumento": 10, "NossoNumero": "12.5")",
         kNossoPlace + "NossoNumero \"12.5\": use apenas dígitos (0 a 9)"},
        {"a nosso número with a line break inside",
         R"("ValorDocumento": 10, "NossoNumero": "1\n2")",
         kNossoPlace + "NossoNumero \"1\\n2\": use apenas dígitos (0 a 9)"},
        {"a nosso número of a million digits",
         R"("ValorDocumento": 10, "NossoNumero": ")" + std::string(1000000, '7') + "\"",
         kNossoPlace + "Tamanho Máximo do Nosso Número é: 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case supplies all members after the due date, including NossoNumero and
        // ValorDocumento; adding kUsual here would repeat keys and end in status 2 instead.
        const std::string input = Write(OneTitle(c.members));
        // Status 1 and not 2: the JSON is well formed, and it is the engine that cannot take the
        // value.
        EXPECT_EQ(Run({"remittance", input, "--out", (folder / "x.rem").string()}), 1);
        EXPECT_EQ(err.str(), c.message + "\n");
        EXPECT_FALSE(fs::exists(folder / "x.rem"));
    }
    // The barcode refuses a negative amount with the remittance's line, naming the same title.
    for (const std::size_t i : {1u, 2u}) {
        EXPECT_EQ(Run({"fields", Write(OneTitle(cases[i].members))}), 1);
        // Expects the very text of the remittance cases, index included: Titulos[0] for the amount
        // that rounds to zero and Titulos[1] for the second title.
        EXPECT_EQ(err.str(), cases[i].message + "\n");
    }
}

// The file number is digits and fits the bank's field, or nothing is written.
TEST_F(BadInput, AFileNumberIsDigitsThatFitTheField) {
    const std::string input = Write(OneTitle(kUsual));
    const fs::path target = folder / "x.rem";
    // None of these is accepted as a number for the option: signs, a decimal point, letters, a
    // leading blank, nothing at all, and eleven digits, which exceed a 32-bit integer. They fail
    // before the engine is asked, hence status 2.
    for (const std::string number : {"-5", "+5", "12.5", "abc", " 7", "", "99999999999"}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Run({"remittance", input, "--file-number", number, "--out", target.string()}), 2);
        // Only the option's name is required in the message; the wording after it is left open.
        EXPECT_NE(err.str().find("--file-number: "), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(target));
    }
    // Seven digits are a valid number for the option, but the bank's field has six, so this
    // refusal comes from the engine with status 1.
    EXPECT_EQ(Run({"remittance", input, "--file-number", "1234567", "--out", target.string()}), 1);
    EXPECT_EQ(err.str(),
              "NumeroArquivo 1234567 não cabe no arquivo remessa (no máximo 6 dígitos: BB CNAB 240 "
              "header de arquivo, posições 158 a 163)\n");
    EXPECT_FALSE(fs::exists(target));
    // The largest number that fits runs last, because it creates the target file and the checks
    // above need that file to be absent.
    ASSERT_EQ(Run({"remittance", input, "--file-number", "999999", "--out", target.string()}), 0)
        << err.str();
    // Positions count from 1 as in the bank's layout: six characters from 158 reach 163, the field
    // named in the refusal above.
    EXPECT_EQ(Copy(Records(target).at(0), 158, 6), "999999");
}

// Texts of any length and content are accepted and fitted: the payer's record is written whole
// from the field table, in Windows-1252, 240 characters.
TEST_F(BadInput, HostileTextsAreFittedIntoWholeRecords) {
    struct Case {
        const char* name;
        std::string payer;                                                 // JSON members of Sacado
        std::string name_field, street_field, district_field, city_field;  // as stored
    };
    const std::string million(1000000, 'M');
    // The stored fields are 40, 40, 15 and 15 characters wide, and longer text is cut on the
    // right. Each control character becomes a blank, but the pair \r\n becomes a single one, and a
    // leading blank is kept, as in " Centro". A character that Windows-1252 lacks becomes one
    // question mark, also when JSON writes it as a surrogate pair, while the euro sign has its own
    // byte, 0x80.
    const std::vector<Case> cases = {
        {"a million characters in every text",
         R"("NomeSacado": ")" + million + R"(", "Logradouro": ")" + million + R"(", "Bairro": ")" +
             million + R"(", "Cidade": ")" + million + "\"",
         std::string(40, 'M'), std::string(40, 'M'), std::string(15, 'M'), std::string(15, 'M')},
        {"control characters",
         R"("NomeSacado": "Ana\u0000Maria\u001aSilva\u001b", "Logradouro": "Rua\tA\r\nBloco 2",
            "Bairro": "\u007fCentro", "Cidade": "Tatu\u00ed\b")",
         L("Ana Maria Silva ", 40), L("Rua A Bloco 2  ", 40), L(" Centro", 15), L("Tatu\xED ", 15)},
        {"characters Windows-1252 cannot hold",
         R"("NomeSacado": "Zo\u00eb \u540d\u524d \ud83d\ude00", "Cidade": "\u20ac")",
         L("Zo\xEB ?? ?", 40), L("  ", 40), S(15), L("\x80", 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The payer's kind and CPF stay the same in all cases, so just the four text fields differ
        // in the expected record.
        const std::string input = Write(
            OneTitle(kUsual + R"(, "Sacado": {"Pessoa": "pFisica", "CNPJCPF": "12345678909", )" +
                     c.payer + "}"));
        const fs::path target = folder / "cb.rem";
        ASSERT_EQ(
            Run({"--now", "2026-12-15T14:07:30", "remittance", input, "--out", target.string()}), 0)
            << err.str();
        const std::vector<std::string> records = Records(target);
        // One title gives six records: file header, batch header, segments P and Q, batch trailer
        // and file trailer. The payer is therefore at index 3, and the ASSERT keeps that index
        // within the vector.
        ASSERT_EQ(records.size(), 6u);
        for (const std::string& record : records)
            EXPECT_EQ(record.size(), 240u) << record;
        // The payer's record piece by piece. The 11 digits of the CPF are filled with four zeros
        // to 15. The pieces up to the name take 33 characters, name, street and district 95,
        // postal code, city and state 8 + 15 + 2 = 25, and the rest 1 + 15 + 40 + 3 + 20 + 8 = 87,
        // which makes 240.
        const std::string segment_q = std::string("001") + "0001" + "3" + "00002" + "Q" + " " +
                                      "01" + "1" + "000012345678909" + c.name_field +
                                      c.street_field + c.district_field + Z(8) + c.city_field +
                                      S(2) + "0" + Z(15) + S(40) + "000" + S(20) + S(8);
        EXPECT_EQ(records[3], segment_q);
    }
}

// A Paradox table of the ERP cut in the middle of a block (a copy interrupted, a full disk):
// exit 1 and the file named with what is missing. The table has a 2048-byte header and four
// data blocks of 2048 bytes.
TEST_F(BadInput, AParadoxTableCutInsideABlockIsNamed) {
    const fs::path shared = fs::path(WEXO_SHARED_DIR) / "fixtures" / "paradox";
    // The table is an optional fixture. Without it the test counts as skipped and not as failed,
    // and the skip leaves the test body before the copies below.
    if (!fs::exists(shared / "CUSTOMER.DB")) GTEST_SKIP() << "CUSTOMER.DB is not in the fixtures";
    // The companion file is copied whole, so the cut table is the only damage in the folder.
    fs::copy_file(shared / "CUSTOMER.MB", folder / "CUSTOMER.MB");
    std::ifstream in(shared / "CUSTOMER.DB", std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file.
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string file = (folder / "CUSTOMER.DB").string();
    // Sizes to keep, with the blocks counted from 1. 1000 bytes end inside the header. 2048 + 952
    // = 3000 leaves no whole block, so block 1 is missing. 2048 + 4096 + 904 = 7048 leaves two, so
    // block 3 is missing. 2048 + 6144 + 1 = 8193 leaves three and a single byte of the fourth,
    // which does not count as a block.
    const std::pair<std::size_t, std::string> cases[] = {
        {1000, "header size 2048 is larger than the file (1000 bytes); the file is truncated"},
        {2048 + 952,
         "the block chain leads to data block 1, outside the file, which holds 0 whole data "
         "blocks (the file is truncated or damaged)"},
        {2048 + 2 * 2048 + 904,
         "the block chain leads to data block 3, outside the file, which holds 2 whole data "
         "blocks (the file is truncated or damaged)"},
        {2048 + 3 * 2048 + 1,
         "the block chain leads to data block 4, outside the file, which holds 3 whole data "
         "blocks (the file is truncated or damaged)"},
    };
    for (const auto& [keep, reason] : cases) {
        SCOPED_TRACE(keep);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the command opens the file. Each case starts again from the whole table in memory
        // and replaces the file of the case before.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << table.substr(0, keep);
        EXPECT_EQ(Run({"paradox", file}), 1);
        EXPECT_EQ(err.str(), file + ": " + reason + "\n");
    }
}

}  // namespace
}  // namespace wexo
