// The batch over the ERP's own Paradox file: the integration table read through a "PARADOX"
// alias (zirovuzudadadavizWEXO.DB with its .MB, written by other software), the write-back into
// CTARECEB in SQLite. Headless runs of the real program with the fixed clock 2026-12-15 14:07:30,
// and one run inside this process to see what each row stages.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "batch/frm_demo.hpp"
#include "batch/paradox_cursor.hpp"
#include "batch/user_interface.hpp"
#include "batch_support.hpp"
#include "paradox/field.hpp"
#include "util/text.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

// Runs the batch over a Paradox integration table and compares its results with records composed
// here by hand. The helpers prepare the table's bytes and build the expected 240-column records in
// UTF-8, which ExpectedRemittance then turns into Windows-1252. The ParadoxBatch fixture lays out
// a program folder and each test adds the table files it needs before it runs the program. Two
// more tests work inside this process: one records what the window holds for each row, the other
// converts single Paradox values.
const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";
// The name is made of file number 12, padded to six digits, and the time 14:07:30 without padding,
// so minute 07 appears as 7.
const std::string kRemittanceName = "CB000012_14_7_30.rem";

// The extension includes its dot: ".DB" for the table, ".MB" for its memos.
fs::path FixtureTable(const std::string& extension) {
    return fs::path(WEXO_TEST_DATA_DIR) / "paradox" / ("zirovuzudadadavizWEXO" + extension);
}

// The table as the ERP writes it, except NOSSO_NRO: the file holds the composed 17-digit
// numbers (convênio 1234567 followed by the ten digits), which Banco do Brasil's ten-digit
// nosso número refuses; the copy holds the ten digits the ERP hands over, in place, with the
// NUL padding of an alpha field.
std::string TableWithTenDigitNossoNumeros() {
    // The file is edited as raw bytes, so every replacement must keep the length: a shift of even
    // one byte would move all the fields and blocks that follow.
    std::string bytes = ReadBytes(FixtureTable(".DB").string());
    for (int n = 1; n <= 5; ++n) {
        // For n = 1 this is the fifteen characters 123456700000000 followed by 01, which makes the
        // 17 digits 12345670000000001.
        const std::string composed =
            "123456700000000" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        const std::size_t at = bytes.find(composed);
        EXPECT_NE(at, std::string::npos) << composed;
        // The failure is already recorded; going on would make replace throw on a position past
        // the end.
        if (at == std::string::npos) continue;
        const std::string ten = "000000000" + std::to_string(n);
        // Ten digits and seven NUL bytes take the place of the 17 digits.
        bytes.replace(at, composed.size(), ten + std::string(composed.size() - ten.size(), '\0'));
    }
    return bytes;
}

// UTF-8 text as the Windows-1252 bytes a remittance holds (the characters these records use).
std::string Windows1252(const std::string& utf8) {
    // Decoding to code points first gives one output byte for each character, however many bytes
    // it had in UTF-8. The accented letters used here have the same value in Unicode and in
    // Windows-1252.
    std::string out;
    for (const char32_t c : QString::fromStdString(utf8).toUcs4()) {
        if (c < 0x100) {
            out += static_cast<char>(c);
        } else if (c == U'–') {
            // The en dash is U+2013, above the range copied directly, and has byte 0x96 in
            // Windows-1252. It occurs in the address of the fourth title.
            out += '\x96';
        } else {
            // An unmapped character fails the test and adds no byte, so its record would also come
            // out too short.
            ADD_FAILURE() << "no Windows-1252 byte for U+" << std::hex << unsigned(c);
        }
    }
    return out;
}

// Records of a remittance file, split at CR LF, bytes as written.
std::vector<std::string> RawRecords(const fs::path& file) {
    // A CR LF ends a record rather than separating two: "A", CR LF, "B", CR LF gives two records
    // and no empty third one. An empty file gives none.
    const std::string bytes = ReadBytes(file);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // The unfinished tail is still returned, so that the comparison that follows can show
            // it.
            ADD_FAILURE() << "last record of " << file << " does not end in CR LF";
            out.push_back(bytes.substr(start));
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// The whole line must match; a line that only contains the text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Banco do Brasil CNAB 240 records of the table's beneficiary (the last row's data): agency
// 1234-3, account 56789-2, convênio 1234567, carteira 17.
const std::string kAgencyAccount = std::string("01234") + "3" + "000000056789" + "2";
// The name has 31 characters and its field 30 columns, so both headers also check that a long name
// is cut instead of pushing the following fields to the right.
const std::string kCompany = "DISTRIBUIDORA IPÊ COMÉRCIO LTDA";

std::string FileHeader() {
    // The pieces add up to 240 columns. Date, time and file number repeat the fixed clock and the
    // number in kRemittanceName: 15122026, 140730 and 000012.
    return std::string("001") + "0000" + "0" + Blanks(9) + "2" + "11222333000181" + "001234567" +
           "0014" + "17" + "019" + Blanks(2) + kAgencyAccount + " " + Left(kCompany, 30) +
           Left("BANCO DO BRASIL", 30) + Blanks(10) + "1" + "15122026" + "140730" + "000012" +
           "030" + "00000" + Blanks(20) + Zeros(20) + Blanks(11) + "CSP" + "000" + Blanks(12);
}

std::string LotHeader() {
    // Also 240 columns, but some fields are wider than in the file header: the registration number
    // has 15 digits instead of 14 and the file number 8 instead of 6.
    return std::string("001") + "0001" + "1" + "R" + "01" + "00" + "020" + " " + "2" +
           "011222333000181" + "001234567" + "0014" + "17" + "019" + Blanks(2) + kAgencyAccount +
           " " + Left(kCompany, 30) + Blanks(40) + Blanks(40) + "00000012" + "15122026" +
           "00000000" + Blanks(33);
}

// Values are kept as they appear in the record, already padded, so that the expected file does not
// depend on the formatting under test: 000000000150075 stands for R$ 1.500,75. The free texts are
// in UTF-8 and are fitted to their columns by the segment functions.
struct Title {
    std::string documento;
    std::string vencimento;  // ddmmyyyy
    std::string valor;       // cents, 15 digits
    std::string data_nota;   // ddmmyyyy
    std::string desconto;    // cents, 15 digits; empty: no discount
    std::string payer_kind;
    std::string payer_document;  // 15 digits
    std::string nome, endereco, bairro, cep, cidade, uf;
};

std::string SegmentP(int i, const Title& t) {
    // A discount without a date: code 4 and the date of day zero.
    const std::string discount = t.desconto.empty() ? "0" + Zeros(8) + Zeros(15)
                                                    : "4" + std::string("30121899") + t.desconto;
    // With i counted from 0, title i takes record 2i + 1 of the lot, so the P records are 1, 3, 5,
    // 7 and 9. The nosso número is the convênio followed by the ten digits, which gives again the
    // 17 digits that the table's copy had lost. The document appears twice: in 8 columns filled
    // with zeros, where 4711/3 becomes 4711/300, and whole in 25 columns.
    return std::string("001") + "0001" + "3" + Right(std::to_string(2 * i + 1), 5) + "P" + " " +
           "01" + kAgencyAccount + " " + Left("1234567" + Right(std::to_string(i + 1), 10), 20) +
           "4" + "1" + "1" + "22" + Left(t.documento + "00000000", 8) + Blanks(7) + t.vencimento +
           t.valor + "000000" + "02" + "N" + t.data_nota + "0" + Zeros(8) + Zeros(15) + discount +
           Zeros(15) + Zeros(15) + Left(t.documento, 25) + "2" + "03" + "2" + "000" + "09" +
           Zeros(10) + " ";
}

std::string SegmentQ(int i, const Title& t) {
    // The Q record follows the P record of the same title, hence 2i + 2. The address of the fourth
    // title fills its 40 columns exactly, so the two blanks added to it are cut off again.
    return std::string("001") + "0001" + "3" + Right(std::to_string(2 * i + 2), 5) + "Q" + " " +
           "01" + t.payer_kind + t.payer_document + Left(t.nome, 40) + Left(t.endereco + "  ", 40) +
           Left(t.bairro, 15) + t.cep + Left(t.cidade, 15) + t.uf + "0" + Zeros(15) + Blanks(40) +
           "000" + Blanks(20) + Blanks(8);
}

std::string LotTrailer(int titles) {
    // The count covers the lot header, two segments for each title and this trailer: 2 × 5 + 2 =
    // 12.
    return std::string("001") + "0001" + "5" + Blanks(9) +
           Right(std::to_string(2 * titles + 2), 6) + Zeros(92) + Blanks(8) + Blanks(117);
}

std::string FileTrailer(int titles) {
    // The file's own header and trailer are added to the lot's records: 2 × 5 + 4 = 14.
    return std::string("001") + "9999" + "9" + Blanks(9) + "000001" +
           Right(std::to_string(2 * titles + 4), 6) + Blanks(6) + Blanks(205);
}

// The five rows of the table as the remittance carries them. Row 3 is the null row: no
// district, no discount.
const std::vector<Title> kTitles = {
    {"NF4711/1", "10032026", "000000000150075", "10022026", "", "1", "000012345678909",
     "JOÃO DA SILVA ARAÚJO", "RUA DAS FLORES, 123", "CENTRO", "01001000", "São Paulo", "SP"},
    {"4711/3", "15062026", "000000000024990", "15032026", "000000000001050", "2", "045723174000110",
     "COMERCIAL MINAS GERAIS LTDA", "AV. AFONSO PENA, 1500 - SALA 802", "FUNCIONÁRIOS", "30130005",
     "Belo Horizonte", "MG"},
    {"NF4720", "30092026", "000000000008000", "01092026", "", "1", "000052998224725",
     "PEDRO HENRIQUE COSTA", "RUA XV DE NOVEMBRO, 50", "", "80020310", "Curitiba", "PR"},
    {"NF4731/1", "21122026", "000000000327540", "21112026", "", "1", "000011144477735",
     "MARIA DA CONCEIÇÃO ÁVILA", "AV. BEIRA-MAR NORTE, Nº 2000 – APTO 1204", "CENTRO", "88015700",
     "Florianópolis", "SC"},
    {"NF4799/2", "15012027", "000000001234567", "15122026", "000000000005000", "2",
     "007426291000123", "SUPERMERCADO GAÚCHO EIRELI", "RUA DOS ANDRADAS, 1001", "CENTRO HISTÓRICO",
     "90020007", "Porto Alegre", "RS"},
};

std::vector<std::string> ExpectedRemittance() {
    // The order is that of the file: two headers, a P and Q pair for each title in table order,
    // two trailers. The conversion to Windows-1252 comes last, once each record is whole.
    std::vector<std::string> records = {FileHeader(), LotHeader()};
    for (std::size_t i = 0; i < kTitles.size(); ++i) {
        records.push_back(SegmentP(static_cast<int>(i), kTitles[i]));
        records.push_back(SegmentQ(static_cast<int>(i), kTitles[i]));
    }
    records.push_back(LotTrailer(5));
    records.push_back(FileTrailer(5));
    for (std::string& record : records)
        record = Windows1252(record);
    return records;
}

// The CTARECEB rows of the titles in the table.
std::vector<ErpRow> TitlesOfTheTable() {
    // The rows are in the order in which ReadErp returns them, not in that of the Paradox table,
    // where NF4711/1 comes first. The two empty fields become NULL and read back as "(null)" until
    // a write-back fills them.
    return {{"4711/3", "2026-06-15", "", ""},
            {"NF4711/1", "2026-03-10", "", ""},
            {"NF4720", "2026-09-30", "", ""},
            {"NF4731/1", "2026-12-21", "", ""},
            {"NF4799/2", "2027-01-15", "", ""}};
}

// A program folder whose integration alias is a folder of Paradox files ("dados") and whose
// ERP alias is the SQLite file erp.sqlite, holding a CTARECEB row for each title.
class ParadoxBatch : public ::testing::Test {
  protected:
    // Only the folders' layout, the configuration and the ERP database are made here. The Paradox
    // folder stays empty, so that each test decides whether the table and its memo file are there,
    // whole or damaged. The stream is a temporary, closed at the end of its statement, so the file
    // is complete before any run reads it.
    ParadoxBatch() {
        fs::create_directory(Data());
        std::ofstream(folder.File("wexoboleto-batch.ini"))
            << "[AUTOMACAO]\nDriver=PARADOX\nDatabase=dados\n\n"
            << "[AUTOMAC]\nDriver=QSQLITE\nDatabase=erp.sqlite\n";
        CreateDatabase(Erp(), {}, TitlesOfTheTable());
    }
    // The ERP's names come in any case; the reader finds them.
    fs::path Data() const { return folder.File("dados"); }
    // The spelling is deliberately unlike the zirovuzudadadavizWEXO.DB that the program asks for,
    // and the memo file is spelled in yet another way.
    fs::path Table() const { return Data() / "ZIROVUZUDADADAVIZWEXO.DB"; }
    fs::path Memo() const { return Data() / "zirovuzudadadavizwexo.mb"; }
    std::string Erp() const { return folder.File("erp.sqlite"); }
    std::string Remessa() const { return folder.File("remessa"); }

    // Only the table's bytes are changed; the memo file is copied as it is.
    void CopyTable() {
        WriteBytes(Table(), TableWithTenDigitNossoNumeros());
        fs::copy_file(FixtureTable(".MB"), Memo());
    }

    // A member, so it exists before the constructor's body writes into it, and each test gets a
    // folder of its own.
    TempFolder folder;
};

TEST_F(ParadoxBatch, WritesEveryTitleOfTheTableWithItsAccentsInWindows1252) {
    CopyTable();

    const RunResult run = RunBatch(folder.path());

    // Without a successful run there is no file to compare, so the test stops here and shows the
    // program's errors.
    ASSERT_EQ(run.status, 0) << run.err;
    // A clean exit is not enough: warnings also go to stderr, and here there must be none.
    EXPECT_EQ(ErrorLines(run.err), std::vector<std::string>{});
    const std::string file = Remessa() + "/" + kRemittanceName;
    // The write-backs are reported in table order, before the line about the file. The total is
    // the sum of the five amounts in kTitles: 150075 + 24990 + 8000 + 327540 + 1234567 = 1745172
    // cents.
    EXPECT_EQ(
        Lines(run.out),
        (std::vector<std::string>{
            "CTARECEB atualizado: DOCUMENTO NF4711/1, VENCTO 10/03/2026, NOSSO_NRO 0000000001",
            "CTARECEB atualizado: DOCUMENTO 4711/3, VENCTO 15/06/2026, NOSSO_NRO 0000000002",
            "CTARECEB atualizado: DOCUMENTO NF4720, VENCTO 30/09/2026, NOSSO_NRO 0000000003",
            "CTARECEB atualizado: DOCUMENTO NF4731/1, VENCTO 21/12/2026, NOSSO_NRO 0000000004",
            "CTARECEB atualizado: DOCUMENTO NF4799/2, VENCTO 15/01/2027, NOSSO_NRO 0000000005",
            "arquivo remessa gravado em " + file,
            ClosingLine(kRemittanceDone, file, 5, "R$ 17.451,72")}));
    EXPECT_EQ(RawRecords(file), ExpectedRemittance());
    // Both number columns receive the nosso número. 4711/3 holds number 2 because numbers follow
    // the table's rows, not the order of this list.
    EXPECT_EQ(ReadErp(Erp()), (std::vector<ErpRow>{
                                  {"4711/3", "2026-06-15", "0000000002", "0000000002"},
                                  {"NF4711/1", "2026-03-10", "0000000001", "0000000001"},
                                  {"NF4720", "2026-09-30", "0000000003", "0000000003"},
                                  {"NF4731/1", "2026-12-21", "0000000004", "0000000004"},
                                  {"NF4799/2", "2027-01-15", "0000000005", "0000000005"},
                              }));
}

TEST_F(ParadoxBatch, TheErpsComposedNossoNumeroIsRefusedAtTheFirstRow) {
    // The fixture is copied unchanged, with its 17-digit numbers, instead of going through
    // CopyTable.
    fs::copy_file(FixtureTable(".DB"), Table());
    fs::copy_file(FixtureTable(".MB"), Memo());

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 1);
    // The message names the row by its position, SEQUENCIA and document. Only the presence of this
    // line is checked, not that it is the only one.
    EXPECT_TRUE(Contains(Lines(run.err), kErrorBox +
                                             "Linha 1 (SEQUENCIA 1, DOCUMENTO NF4711/1): Tamanho "
                                             "Máximo do Nosso Número é: 10"))
        << run.err;
    // A refused row leaves no remittance, not even one with fewer titles.
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
}

TEST_F(ParadoxBatch, AMissingMemoFileIsAWarningAndTheRunGoesOn) {
    // Only the table is written; the memo file is left out on purpose.
    WriteBytes(Table(), TableWithTenDigitNossoNumeros());

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 0) << run.err;
    // The memo file's name in the warning follows the table's name as found on disk, in upper
    // case, not the spelling the program asks for.
    EXPECT_EQ(ErrorLines(run.err),
              std::vector<std::string>{"aviso: " + Table().string() +
                                       ": memo file ZIROVUZUDADADAVIZWEXO.MB not found; memo and "
                                       "blob values kept outside the records are unavailable"});
    // The memos never reach the remittance: it is the same file.
    EXPECT_EQ(RawRecords(Remessa() + "/" + kRemittanceName), ExpectedRemittance());
}

TEST_F(ParadoxBatch, ADamagedOrMissingTableEndsTheRunNamingTheFile) {
    struct Case {
        // The message is the beginning of what must follow the error box. For a damaged table that
        // is just the file's path, so the reader's wording after it may change freely; a missing
        // table is matched with its full explanation.
        const char* name;
        std::size_t keep;  // bytes of the table kept; 0: no table at all
        std::string message;
    };
    const std::string table = TableWithTenDigitNossoNumeros();
    // The second cut falls 500 bytes after the first 2048, so the header is complete and the data
    // is not.
    for (const Case& c : {Case{"cut in the header", 1000, Table().string()},
                          Case{"cut in the data block", 2048 + 500, Table().string()},
                          Case{"no table", 0,
                               "Não foi possível abrir a tabela zirovuzudadadavizWEXO.DB: "
                               "arquivo não encontrado em " +
                                   Data().string()}}) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. In the first pass there is no file yet, which remove
        // accepts without an error.
        fs::remove(Table());
        if (c.keep > 0) WriteBytes(Table(), table.substr(0, c.keep));

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, 1);
        const auto err = ErrorLines(run.err);
        ASSERT_EQ(err.size(), 1u) << run.err;
        // A search that may match only at position 0 tests whether the line begins with the
        // expected text.
        EXPECT_EQ(err[0].rfind(kErrorBox + c.message, 0), 0u) << run.err;
        // No write-back may be reported or stored before the damage is noticed, even when some of
        // the rows could still be read.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
        EXPECT_EQ(ReadErp(Erp())[0].nosso_nro, "(null)");
    }
}

TEST_F(ParadoxBatch, TheErpWriteBackCannotBeAParadoxFolder) {
    CopyTable();
    // Replaces the configuration written by the constructor; this time both aliases point to the
    // same Paradox folder.
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << "[AUTOMACAO]\nDriver=PARADOX\nDatabase=dados\n\n"
        << "[AUTOMAC]\nDriver=PARADOX\nDatabase=dados\n";

    const RunResult run = RunBatch(folder.path());

    // The status differs from the 1 of a refused row or an unreadable table: here the titles are
    // read, but their write-backs cannot be stored, and no remittance is made.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    const auto err = ErrorLines(run.err);
    // Only the first of the six lines is compared, the warning for the first title.
    ASSERT_EQ(err.size(), 6u) << run.err;
    EXPECT_EQ(err[0],
              "aviso: CTARECEB não atualizado para DOCUMENTO NF4711/1, VENCTO 10/03/2026: Não foi "
              "possível abrir alias AUTOMAC (PARADOX " +
                  Data().string() +
                  "): os arquivos Paradox são só de leitura; este alias precisa de um driver SQL");
}

// What each row stages: the memo split into lines, and the null row's empty texts.
TEST(ParadoxBatchWindow, StagesTheMemoOfEachRowAndTheNullRowAsEmpty) {
    // The window runs in this process, which therefore needs its own Qt application; the other
    // tests leave that to the program they start.
    EnsureApplication();
    TempFolder folder;
    fs::create_directory(folder.File("dados"));
    WriteBytes(folder.File("dados/zirovuzudadadavizWEXO.DB"), TableWithTenDigitNossoNumeros());
    fs::copy_file(FixtureTable(".MB"), folder.File("dados/zirovuzudadadavizWEXO.MB"));
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << "[AUTOMACAO]\nDriver=PARADOX\nDatabase=dados\n\n[AUTOMAC]\nDatabase=automacao.sqlite\n";
    // The ERP rows must be there for the write-backs, or the run would not end with status 0.
    CreateDatabase(folder.File("automacao.sqlite"), {}, TitlesOfTheTable());

    std::ostringstream out, err;
    const auto ui = MakeHeadlessInterface(out, err);
    // The time of day is given in seconds: 14:07:30 is 50850. The settings keep only a pointer to
    // this clock, so it must live as long as the window.
    const FixedClock clock(DateTime(Date::FromYmd(2026, 12, 15), 14 * 3600 + 7 * 60 + 30));
    BatchSettings settings;
    // The folder is given with its final slash.
    settings.program_folder = folder.path() + "/";
    settings.clock = &clock;
    TfrmDemo window(settings, *ui);
    struct Staged {
        std::vector<std::string> mensagem;
        std::string bairro, email, multa, desconto, edit1, edit2;
    };
    std::vector<Staged> seen;
    // The window has one set of fields that every row overwrites, so the values are copied at the
    // moment each title is entered. The callback must be set before FormShow, which goes through
    // all the rows before it returns.
    window.OnTitleEntered = [&](const TWexoTitulo&) {
        seen.push_back({window.memMensagem, window.edtBairro, window.edtEmail, window.edtMulta,
                        window.edtValorDesconto, window.Edit1, window.Edit2});
    };
    window.FormShow();

    ASSERT_EQ(window.ExitStatus(), 0) << err.str();
    // The checks below index all five entries, so a shorter list must end the test here.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].mensagem, std::vector<std::string>{"Sem multa."});
    // One memo gives three entries, one for each of its lines.
    EXPECT_EQ(seen[1].mensagem,
              (std::vector<std::string>{"Parcela 3 de 12 do carnê.",
                                        "Após o vencimento cobrar juros de 0,033% ao dia.",
                                        "Não aceitar pagamento em cheque."}));
    EXPECT_EQ(seen[1].edit1, "3");
    EXPECT_EQ(seen[1].edit2, "12");
    EXPECT_EQ(seen[3].mensagem,
              std::vector<std::string>{"Cobrar juros após o vencimento. Atenção: endereço de "
                                       "entrega – Florianópolis/SC."});
    // The 3,232-byte memo of a single .MB block: a title line, sixteen numbered lines, a last one.
    ASSERT_EQ(seen[4].mensagem.size(), 18u);
    EXPECT_EQ(seen[4].mensagem[0],
              "INSTRUÇÕES DE COBRANÇA – CONTRATO DE FORNECIMENTO Nº 2026/0457");
    EXPECT_EQ(seen[4].mensagem[16],
              "16) Após o vencimento cobrar multa de 2% e juros de mora de 1,5% ao mês; não "
              "conceder abatimento sem autorização expressa do cedente; em caso de dúvida contatar "
              "o setor financeiro (ramal 216).");
    EXPECT_EQ(seen[4].mensagem[17],
              "Protestar no 10º dia útil após o vencimento. Fim das instruções.");

    // Row 3: every null column staged as empty text and 0, none keeps the row before's text.
    const Staged& null_row = seen[2];
    // Compared with what SplitLines makes of an empty text, so the test does not fix whether that
    // is no line or one empty line.
    EXPECT_EQ(null_row.mensagem, SplitLines(""));
    EXPECT_EQ(null_row.bairro, "");
    EXPECT_EQ(null_row.email, "");
    EXPECT_EQ(null_row.multa, "");
    EXPECT_EQ(null_row.desconto, "");
    EXPECT_EQ(null_row.edit1, "");
    EXPECT_EQ(null_row.edit2, "");
    // The row before did have a fine and a discount, which proves that the empty values above come
    // from clearing the fields and not from fields that were never filled.
    EXPECT_EQ(seen[1].multa, "2");
    EXPECT_EQ(seen[1].desconto, "10,5");
}

// Every kind of Paradox value against the batch's readers, as an SQL driver's would read.
TEST(ParadoxFieldValue, ReadsAsTheSqlSourcesDo) {
    using paradox::Value;
    const Date day = Date::FromYmd(2026, 3, 10);
    // Kind and text are both needed: a null and an empty text read alike as text, and so do an
    // integer and a float of the same value.
    struct Case {
        const char* name;
        Value value;
        FieldValue::Kind kind;
        std::string text;
    };
    // Some kinds have no direct counterpart. A timestamp keeps only its date, so 3600000 ms, one
    // o'clock, disappears; a logical becomes 1 or 0; a time of day becomes text, 50850000 ms
    // giving 14:07:30; a memo that cannot be read counts as null. Numbers are written with a
    // decimal comma.
    const std::vector<Case> cases = {
        {"null", Value{}, FieldValue::Kind::Null, ""},
        {"text", Value{std::string("São Paulo")}, FieldValue::Kind::Text, "São Paulo"},
        {"long", Value{std::int64_t{-12}}, FieldValue::Kind::Integer, "-12"},
        {"number", Value{1500.75}, FieldValue::Kind::Float, "1500,75"},
        {"date", Value{day}, FieldValue::Kind::Date, "10/03/2026"},
        {"timestamp", Value{paradox::Timestamp{day, 3600000}}, FieldValue::Kind::Date,
         "10/03/2026"},
        {"logical true", Value{true}, FieldValue::Kind::Integer, "1"},
        {"logical false", Value{false}, FieldValue::Kind::Integer, "0"},
        {"time", Value{paradox::TimeOfDay{(14 * 3600 + 7 * 60 + 30) * 1000}},
         FieldValue::Kind::Text, "14:07:30"},
        {"memo without its .MB", Value{paradox::UnavailableBlob{42}}, FieldValue::Kind::Null, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldValue v = FromParadoxValue(c.value);
        EXPECT_EQ(v.kind, c.kind);
        struct One : TableCursor {
            FieldValue v;
            void First() override {}
            void Rewind() override {}
            bool Eof() const override { return false; }
            void Next() override {}
            FieldValue Field(const std::string&) const override { return v; }
        } one;
        // The smallest possible cursor gives this value for any column name, so AsText can be
        // tested without a table and the "X" below has no meaning.
        one.v = v;
        EXPECT_EQ(one.AsText("X"), c.text);
    }
}

}  // namespace
}  // namespace wexo::test
