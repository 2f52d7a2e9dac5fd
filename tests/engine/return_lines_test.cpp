// Reading the lines of a return file: what real files carry gives the same result as the
// clean file; what no return file can be is refused naming the line; faults inside fields and
// totals that disagree are problems beside the entries.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/return_file.hpp"
#include "support/engine_fixture.hpp"
#include "support/return_files.hpp"
#include "util/cp1252.hpp"
#include "util/error.hpp"
#include "util/system_error.hpp"

namespace wexo::test {
namespace {

// A line of blanks alone, or an empty one, comes out empty: find_last_not_of gives npos, adding 1
// wraps it to 0, and erase(0) clears the string.
std::string TrimEveryLine(const std::string& text) {
    std::vector<std::string> lines = SplitAtLf(text);
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return JoinWith(lines, "\n");
}

// Takes off one byte, not one line end, so text ending in CR LF needs two calls. The text must not
// be empty, because pop_back on an empty string is undefined.
std::string WithoutFinalLineEnd(std::string text) {
    text.pop_back();
    return text;
}

// One way of altering the clean text. The lambdas below capture nothing, which is what lets them
// convert to the plain function pointer in make.
struct Variant {
    const char* name;
    std::string (*make)(const std::string& clean);
};

// Runs each variant against both layouts, 9 variants by 2 files, and compares the whole ReturnFile
// with the one read from the clean text, so a variant that only adds a problem or shifts a line
// fails too.
TEST(ReturnLines, RealFileShapesReadAsTheCleanFile) {
    const std::vector<Variant> variants = {
        {"CR LF", [](const std::string& t) { return JoinWith(SplitAtLf(t), "\r\n"); }},
        {"CR", [](const std::string& t) { return JoinWith(SplitAtLf(t), "\r"); }},
        {"no final line end", [](const std::string& t) { return WithoutFinalLineEnd(t); }},
        {"CR LF, no final line end",
         [](const std::string& t) {
             // Two calls, one for the LF and one for the CR; a single call would leave a lone CR
             // after the trailer.
             return WithoutFinalLineEnd(WithoutFinalLineEnd(JoinWith(SplitAtLf(t), "\r\n")));
         }},
        {"byte-order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
        {"trailing blanks removed", [](const std::string& t) { return TrimEveryLine(t); }},
        {"one extra blank",
         [](const std::string& t) {
             std::vector<std::string> lines = SplitAtLf(t);
             // The second line becomes one character longer than its layout. Only a blank is
             // forgiven there: an "X" in column 241 is refused in the test of refusals below.
             lines[1] += " ";
             return JoinWith(lines, "\n");
         }},
        {"end-of-file byte", [](const std::string& t) { return t + "\x1A"; }},
        {"blank lines at the end", [](const std::string& t) { return t + "\r\n\r\n"; }},
    };
    for (const char* name : {"bb_240.ret", "bradesco_400.ret"}) {
        const std::string clean = ExampleReturnFile(name);
        const ReturnFile expected = ReadReturnFile(clean);
        // Without this check two empty results would compare equal and the variants would pass
        // having read nothing.
        ASSERT_EQ(expected.entries.size(), 2u) << name;
        for (const Variant& v : variants) {
            EXPECT_EQ(ReadReturnFile(v.make(clean)), expected) << name << ": " << v.name;
        }
    }
}

TEST(ReturnLines, Windows1252AndUtf8TextReadAlike) {
    // The company's name with accents, in both encodings: widths count characters.
    const std::string clean = ExampleReturnFile("bb_240.ret");
    std::vector<std::string> lines = SplitAtLf(clean);
    // Offset 72 counts from 0, so this fills columns 73 to 102. The new text is 30 characters but
    // 32 bytes in UTF-8, as Ç and Ã take two bytes each; a reader that measured bytes would see
    // the later columns shifted by 2.
    lines[0].replace(72, 30, "EMPRESA EXEMPLO AÇÃO LTDA     ");
    const std::string utf8 = JoinWith(lines, "\n");
    const std::string cp1252 = Utf8ToCp1252(utf8);
    // Proves that the conversion changed the bytes; with equal texts the comparison below would
    // show nothing about encodings.
    ASSERT_NE(cp1252.size(), utf8.size());
    const ReturnFile from_utf8 = ReadReturnFile(utf8);
    EXPECT_EQ(ReadReturnFile(cp1252), from_utf8);
    // Mark, accents and trimmed lines together: the missing blanks have to be made up by
    // characters, after the text is decoded.
    EXPECT_EQ(ReadReturnFile("\xEF\xBB\xBF" + TrimEveryLine(utf8)), from_utf8);
    // Only the entries are compared with the clean file, since the header now carries another
    // company name.
    EXPECT_EQ(from_utf8.entries, ReadReturnFile(clean).entries);
}

// Lines and columns passed to WithField count from 1, like those in the messages, and a column
// past the end lengthens the line: "00" at column 401 of a 400 line gives 402 characters.
TEST(ReturnLines, WhatNoReturnFileCanBeIsRefusedNamingTheLine) {
    const std::string bb = ExampleReturnFile("bb_240.ret");
    const std::string bradesco = ExampleReturnFile("bradesco_400.ret");
    std::vector<std::string> bb_lines = SplitAtLf(bb);
    const std::string bb_without_trailer =
        JoinWith(std::vector<std::string>(bb_lines.begin(), bb_lines.end() - 1), "\n");
    std::vector<std::string> bradesco_lines = SplitAtLf(bradesco);
    const std::string bradesco_without_trailer =
        JoinWith(std::vector<std::string>(bradesco_lines.begin(), bradesco_lines.end() - 1), "\n");

    const struct {
        const char* name;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"line too long", WithField(bb, 3, 241, "X"),
         "Linha 3: registro com 241 caracteres; o layout CNAB 240 tem 240"},
        {"400 line too long", WithField(bradesco, 2, 401, "00"),
         "Linha 2: registro com 402 caracteres; o layout CNAB 400 tem 400"},
        {"record kind 240", WithField(bb, 4, 8, "7"),
         "Linha 4: tipo de registro \"7\" não existe no layout CNAB 240"},
        {"record kind 400", WithField(bradesco, 3, 1, "5"),
         "Linha 3: tipo de registro \"5\" não existe no layout CNAB 400 do banco Bradesco"},
        {"remittance 240", WithField(bb, 1, 143, "1"),
         "Linha 1: o arquivo é uma remessa (posição 143 = \"1\"), não um retorno"},
        {"remittance 400", WithField(bradesco, 1, 1, "01REMESSA"),
         "Linha 1: o arquivo é uma remessa (\"01REMESSA\"), não um retorno"},
        {"unknown bank 240", WithField(bb, 1, 1, "999"),
         "Linha 1: banco 999 não é conhecido pelo sistema"},
        {"unknown bank 400", WithField(bradesco, 1, 77, "422"),
         "Linha 1: banco 422 não é conhecido pelo sistema"},
        {"layout the bank does not have", WithField(bb, 1, 1, "237"),
         "Linha 1: layout de retorno CNAB 240 do banco Bradesco não suportado"},
        {"missing trailer 240", bb_without_trailer,
         "Linha 7: falta o trailer do arquivo (registro tipo 9)"},
        {"missing trailer 400", bradesco_without_trailer,
         "Linha 3: falta o trailer do arquivo (registro tipo 9)"},
        {"missing lot trailer", WithField(bb, 7, 8, "3"),
         "Linha 8: trailer do arquivo antes do trailer do lote"},
        {"record after the trailer", bradesco + bradesco_lines[1] + "\n",
         "Linha 5: registro depois do trailer do arquivo"},
        {"second header", WithField(bradesco, 2, 1, "0"),
         "Linha 2: segundo header de arquivo (registro tipo 0)"},
        {"not a bank file", "hello\nworld\n",
         "Linha 1: não é um arquivo retorno CNAB 240 nem CNAB 400 (header não reconhecido)"},
        {"empty", "\r\n", "Linha 1: arquivo vazio, não é um arquivo retorno"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadError(c.bytes), c.error) << c.name;
    }
}

TEST(ReturnLines, FieldFaultsAndTotalsThatDisagreeAreProblemsBesideTheEntries) {
    const std::string bb = ExampleReturnFile("bb_240.ret");
    // The 15 characters cover columns 78 to 92 exactly, so the neighbouring fields stay intact.
    // Each later change starts from damaged, not from bb, so the four faults add up in one file.
    std::string damaged = WithField(bb, 4, 78, "00000000001537X");  // valor pago
    damaged = WithField(damaged, 5, 74, "31022025");                // vencimento
    damaged = WithField(damaged, 7, 18, "000007");                  // records of the lot
    damaged = WithField(damaged, 8, 24, "000009");                  // records of the file
    const ReturnFile file = ReadReturnFile(damaged);

    const std::vector<ReturnProblem> expected = {
        {4, "valor pago (78-92) não é numérico: \"00000000001537X\""},
        {5, "vencimento (74-81) não é uma data: \"31022025\""},
        {7, "o trailer do lote declara 7 registros; o lote tem 6"},
        {8, "o trailer do arquivo declara 9 registros; o arquivo tem 8"},
    };
    EXPECT_EQ(file.problems, expected);
    ASSERT_EQ(file.entries.size(), 2u);
    // A field that can't be read leaves its default value and the entry stays, here with zero
    // money and below with a null date.
    EXPECT_EQ(file.entries[0].amount_paid, Money());
    EXPECT_TRUE(file.entries[1].due_date.IsNull());
    // The title value on the same damaged entry is still read, R$ 89,90.
    EXPECT_EQ(file.entries[1].title_value, Cents(8990));
}

class EngineReturnFile : public EngineFixture {
  protected:
    // Gives "" when the read succeeds, so an unexpected success shows up as a mismatch with the
    // expected message. Exceptions other than Error pass through and fail the test.
    std::string EngineReadError() {
        try {
            engine.ReadReturn();
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(EngineReturnFile, TheEngineReadsItsReturnFileWithTheSelectedBank) {
    std::filesystem::create_directories(folder / "retorno");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the engine reads them. Binary mode keeps the line ends as they are.
    std::ofstream(folder / "retorno" / "CB150301.RET", std::ios::binary)
        << ExampleReturnFile("bb_240.ret");
    engine.SetNomeArqRetorno("CB150301.RET");

    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(engine.ReadReturn(), ReadReturnFile(ExampleReturnFile("bb_240.ret")));

    // The file is unchanged; only the selected bank differs from the bank in its header, and that
    // alone makes the read fail.
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobItau);
    EXPECT_EQ(EngineReadError(),
              "Linha 1: o arquivo retorno é do banco 001, não do banco selecionado (Banco Itau)");

    engine.SetNomeArqRetorno("FALTA.RET");
    EXPECT_EQ(EngineReadError(), "Não foi possível ler o arquivo retorno " +
                                     (folder / "retorno" / "FALTA.RET").string() + ": " +
                                     SystemErrorText(ENOENT));
    // The name now belongs to a folder. On Linux opening a folder for reading can succeed and the
    // read then fails with EISDIR, so this covers a failure after the opening, unlike the missing
    // file above.
    engine.SetNomeArqRetorno("PASTA.RET");
    std::filesystem::create_directories(folder / "retorno" / "PASTA.RET");
    EXPECT_EQ(EngineReadError(), "Não foi possível ler o arquivo retorno " +
                                     (folder / "retorno" / "PASTA.RET").string() + ": " +
                                     SystemErrorText(EISDIR));
}

}  // namespace
}  // namespace wexo::test
