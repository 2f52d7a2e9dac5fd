// The batch program run end to end: headless, fixed clock (2026-12-15 14:07:30), over SQLite
// databases built for each test in a fresh program folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <fstream>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

// The heading and the message that follows come out on one line, so the trailing space is part of
// the expected text and tests append the message directly.
const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";
const std::string kCompany = "DISTRIBUIDORA IPê AMARELO LTDA";  // only a-z are upper-cased

// The pieces that every Banco do Brasil record of the test beneficiary repeats.
const std::string kAgencyAccount = std::string("03064") + "8" + "000000012345" + "6";

// Joins the fields of the expected first record in file order, 240 characters in all. The widths
// put the file number on positions 158 to 163, which the file number test slices out. Date and
// time come from the fixed clock: 2026-12-15 14:07:30 gives 15122026 and 140730. The argument must
// already have six digits, since it goes in as it is and another length would shift the fields
// behind it.
std::string FileHeader(const std::string& file_number6) {
    return std::string("001") + "0000" + "0" + Blanks(9) + "2" + "11222333000181" + "002345678" +
           "0014" + "17" + "019" + Blanks(2) + kAgencyAccount + " " + Left(kCompany, 30) +
           Left("BANCO DO BRASIL", 30) + Blanks(10) + "1" + "15122026" + "140730" + file_number6 +
           "030" + "00000" + Blanks(20) + Zeros(20) + Blanks(11) + "CSP" + "000" + Blanks(12);
}

// Takes the same NUM_ARQUIVO filled to eight digits instead of six: file 12 is 00000012 here and
// 000012 in FileHeader. The CNPJ also has fifteen digits here against fourteen there.
std::string LotHeader(const std::string& file_number8) {
    return std::string("001") + "0001" + "1" + "R" + "01" + "00" + "020" + " " + "2" +
           "011222333000181" + "002345678" + "0014" + "17" + "019" + Blanks(2) + kAgencyAccount +
           " " + Left(kCompany, 30) + Blanks(40) + Blanks(40) + file_number8 + "15122026" +
           "00000000" + Blanks(33);
}

// The values that differ between the titles of the remittance test. SegmentP writes the rest as
// constants, so it matches only rows built on BancoDoBrasilRow. As an example of the conversion,
// VALOR 389.9 is 000000000038990 in valor_cents.
struct Expected {
    std::string documento;      // as in the table
    std::string nosso10;        // the title's nosso número, zero-filled
    std::string vencimento;     // ddmmyyyy
    std::string valor_cents;    // 15 digits
    // The rows leave DT_PROTESTO null, and the record is still expected to carry 03.
    std::string protesto_days;  // 2 digits
};

// i counts titles from 0, and each title takes two numbers within the lot: title 1 gives 00003
// here and 00004 in SegmentQ. The convênio 2345678 and the ten digits of nosso10 make 17
// characters, padded with blanks to 20. The document appears twice: first cut or zero-filled on
// the right to eight characters, so 20481 becomes 20481000, and later padded with blanks to 25.
std::string SegmentP(int i, const Expected& t) {
    return std::string("001") + "0001" + "3" + Right(std::to_string(2 * i + 1), 5) + "P" + " " +
           "01" + kAgencyAccount + " " + Left("2345678" + t.nosso10, 20) + "4" + "1" + "1" + "22" +
           Left(t.documento + "00000000", 8) + Blanks(7) + t.vencimento + t.valor_cents + "000000" +
           "02" + "N" + "15122026" + "0" + "00000000" + Zeros(15) + "0" + "00000000" + Zeros(15) +
           Zeros(15) + Zeros(15) + Left(t.documento, 25) + "2" + t.protesto_days + "2" + "000" +
           "09" + "0000000000" + " ";
}

// The payer is the one of BancoDoBrasilRow, so the record varies only in its number. It shows the
// table's punctuation removed: CPF 123.456.789-09 becomes 000012345678909 and CEP 18270-000
// becomes 18270000.
std::string SegmentQ(int i) {
    return std::string("001") + "0001" + "3" + Right(std::to_string(2 * i + 2), 5) + "Q" + " " +
           "01" + "1" + "000012345678909" + Left("José Antônio Gonçalves", 40) +
           Left("Rua Marechal Deodoro, 412  ", 40) + Left("Centro", 15) + "18270000" +
           Left("Tatuí", 15) + "SP" + "0" + Zeros(15) + Blanks(40) + "000" + Blanks(20) + Blanks(8);
}

std::string LotTrailer(int titles) {
    // Doubled, this counts the lot header, two segments per title and this trailer: 3 titles give
    // 1 + 6 + 1 = 8, written as 000008.
    const int n = titles + 1;
    return std::string("001") + "0001" + "5" + Blanks(9) + Right(std::to_string(2 * n), 6) +
           Zeros(92) + Blanks(8) + Blanks(117);
}

std::string FileTrailer(int titles) {
    // The count below is the lot's own plus the file header and this trailer: for 3 titles 10, the
    // number of records in the whole file.
    const int n = titles + 1;
    return std::string("001") + "9999" + "9" + Blanks(9) + "000001" +
           Right(std::to_string(2 * n + 2), 6) + Blanks(6) + Blanks(205);
}

// Compares whole lines; a line that merely contains the text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BatchRun : public ::testing::Test {
  protected:
    // One file holds both the input table and CTARECEB, as CreateDatabase puts them together.
    std::string Database() const { return folder.File("automacao.sqlite"); }
    std::string Remessa() const { return folder.File("remessa"); }
    TempFolder folder;
};

TEST_F(BatchRun, WritesTheRemittanceAndStoresEachNossoNumeroInTheErp) {
    // The second title gets its own due date and value, so a record or write-back made from the
    // wrong row would show.
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    second["VALOR"] = 389.9;
    // 19877 belongs to no title of the table, and 20481 is there with two due dates. DOCUMENTO and
    // VENCTO must both match, so two of these five rows have to stay null.
    CreateDatabase(Database(),
                   {BancoDoBrasilRow(1, "20481", "101"), second, BancoDoBrasilRow(3, "30999", "7")},
                   {{"20481", "2027-01-15", "", ""},
                    {"20481", "2027-02-15", "", ""},  // same document, another due date
                    {"20482", "2027-01-20", "", ""},
                    {"30999", "2027-01-15", "", ""},
                    {"19877", "2026-11-30", "", ""}});

    const RunResult run = RunBatch(folder.path());

    // ASSERT rather than EXPECT, because without a successful run there is no file to read below.
    ASSERT_EQ(run.status, 0) << run.err;
    // The name joins the number in six digits with hour, minute and second without leading zeros,
    // so 14:07:30 becomes 14_7_30.
    const std::string file = Remessa() + "/CB000012_14_7_30.rem";
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{"CB000012_14_7_30.rem"});
    // Each write-back is reported once committed, before the file is written.
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "CTARECEB atualizado: DOCUMENTO 20481, VENCTO 15/01/2027, NOSSO_NRO 0000000101",
                  "CTARECEB atualizado: DOCUMENTO 20482, VENCTO 20/01/2027, NOSSO_NRO 0000000102",
                  "CTARECEB atualizado: DOCUMENTO 30999, VENCTO 15/01/2027, NOSSO_NRO 0000000007",
                  "arquivo remessa gravado em " + file,
                  ClosingLine(kRemittanceDone, file, 3, "R$ 2.889,90")}));
    // Two headers, a P and Q pair per title in table order, then two trailers. ReadRemittance
    // strips the CR LF endings, so these are bare records.
    const std::vector<std::string> expected = {
        FileHeader("000012"),
        LotHeader("00000012"),
        SegmentP(0, {"20481", "0000000101", "15012027", "000000000125000", "03"}),
        SegmentQ(0),
        SegmentP(1, {"20482", "0000000102", "20012027", "000000000038990", "03"}),
        SegmentQ(1),
        SegmentP(2, {"30999", "0000000007", "15012027", "000000000125000", "03"}),
        SegmentQ(2),
        LotTrailer(3),
        FileTrailer(3),
    };
    EXPECT_EQ(ReadRemittance(file), expected);
    // ReadErp sorts by DOCUMENTO and VENCTO, which puts 19877 first although it was inserted last.
    // A stored number goes into both NOSSO_NRO and COMPH_CX.
    EXPECT_EQ(ReadErp(Database()), (std::vector<ErpRow>{
                                       {"19877", "2026-11-30", "(null)", "(null)"},
                                       {"20481", "2027-01-15", "0000000101", "0000000101"},
                                       {"20481", "2027-02-15", "(null)", "(null)"},
                                       {"20482", "2027-01-20", "0000000102", "0000000102"},
                                       {"30999", "2027-01-15", "0000000007", "0000000007"},
                                   }));
}

// The ERP learns a nosso número only through an update of exactly one row: no row (a missing
// title, a due date stored with a time of day) and several rows (a duplicate title, undone) are
// each a warning. Then the bank gets no file, unless --allow-unmatched; the status is 3.
TEST_F(BatchRun, AWriteBackThatStoresNoRowOrSeveralRowsWithholdsTheRemittance) {
    // One title per outcome: 20481 matches one row, 20482 none, 20483 two, and 20484 one that
    // stops matching after the update below.
    CreateDatabase(Database(),
                   {BancoDoBrasilRow(1, "20481", "101"), BancoDoBrasilRow(2, "20482", "102"),
                    BancoDoBrasilRow(3, "20483", "103"), BancoDoBrasilRow(4, "20484", "104")},
                   {{"20481", "2027-01-15", "", ""},
                    {"20483", "2027-01-15", "", ""},
                    {"20483", "2027-01-15", "", ""},
                    {"20484", "2027-01-15", "", ""}});
    {
        // CreateDatabase binds due dates as QDate and cannot store a time of day, so a separate
        // connection changes the row afterwards. The block ends the life of db before
        // removeDatabase, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "erp-side");
        db.setDatabaseName(QString::fromStdString(Database()));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(
            "update CTARECEB set VENCTO = '2027-01-15 00:00:00' where DOCUMENTO = '20484'"));
    }
    QSqlDatabase::removeDatabase("erp-side");
    const std::vector<std::string> warnings = {
        "aviso: nenhum título em CTARECEB para DOCUMENTO 20482, VENCTO 15/01/2027; "
        "NOSSO_NRO 0000000102 não foi gravado",
        "aviso: 2 títulos em CTARECEB para DOCUMENTO 20483, VENCTO 15/01/2027: "
        "correspondência ambígua, nenhum foi alterado; NOSSO_NRO 0000000103 não foi gravado",
        "aviso: nenhum título em CTARECEB para DOCUMENTO 20484, VENCTO 15/01/2027; "
        "NOSSO_NRO 0000000104 não foi gravado",
    };
    // Both runs are expected to print this line: the second one finds the row of 20481 already
    // holding its number, updates it again and still counts exactly one row.
    const std::string stored =
        "CTARECEB atualizado: DOCUMENTO 20481, VENCTO 15/01/2027, NOSSO_NRO 0000000101";

    const RunResult run = RunBatch(folder.path());

    // Status 3 means missing write-backs. It stands apart from 1, for a run that ended in an
    // error, and 2, for a mistake in the options.
    EXPECT_EQ(run.status, 3);
    std::vector<std::string> err = warnings;
    err.push_back(kErrorBox +
                  "Arquivo bancário não gerado: 3 títulos sem o nosso número gravado em "
                  "CTARECEB (DOCUMENTO 20482, VENCTO 15/01/2027; DOCUMENTO 20483, VENCTO "
                  "15/01/2027; DOCUMENTO 20484, VENCTO 15/01/2027). Corrija o CTARECEB e "
                  "execute de novo, ou use --allow-unmatched para gerar assim mesmo.");
    EXPECT_EQ(ErrorLines(run.err), err);
    EXPECT_EQ(Lines(run.out), std::vector<std::string>{stored});
    // FilesIn gives an empty list for a missing folder too, so this holds whether or not remessa
    // was created.
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    // The write-back that did store its row stays.
    EXPECT_EQ(ReadErp(Database()), (std::vector<ErpRow>{
                                       {"20481", "2027-01-15", "0000000101", "0000000101"},
                                       {"20483", "2027-01-15", "(null)", "(null)"},
                                       {"20483", "2027-01-15", "(null)", "(null)"},
                                       {"20484", "2027-01-15 00:00:00", "(null)", "(null)"},
                                   }));

    // Runs again over the database the first run left. The option changes only what happens to the
    // file: the three warnings and status 3 stay, and the refusal line is gone.
    const RunResult anyway = RunBatch(folder.path(), {"--allow-unmatched"});

    EXPECT_EQ(anyway.status, 3);
    EXPECT_EQ(ErrorLines(anyway.err), warnings);
    const std::string file = Remessa() + "/CB000012_14_7_30.rem";
    EXPECT_EQ(Lines(anyway.out),
              (std::vector<std::string>{stored, "arquivo remessa gravado em " + file,
                                        ClosingLine("Arquivo bancário gerado, mas 3 títulos sem "
                                                    "o nosso número gravado em CTARECEB (veja "
                                                    "os avisos).",
                                                    file, 4, "R$ 5.000,00")}));
    // Two headers, two segments for each of the 4 titles and two trailers make 12 records, so the
    // three unmatched titles are in the file as well.
    EXPECT_EQ(ReadRemittance(file).size(), 2u + 4 * 2 + 2);
}

// The boletos of a run whose write-backs failed are not printed either.
TEST_F(BatchRun, AWriteBackThatStoresNoRowWithholdsThePrintout) {
    Row row = BancoDoBrasilRow(1, "20481", "101");
    row["TIPO"] = "B";
    // CTARECEB is created without rows, so the only title finds no match.
    CreateDatabase(Database(), {row}, {});

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(
        ErrorLines(run.err),
        (std::vector<std::string>{
            "aviso: nenhum título em CTARECEB para DOCUMENTO 20481, VENCTO 15/01/2027; "
            "NOSSO_NRO 0000000101 não foi gravado",
            kErrorBox + "Boletos não impressos: 1 título sem o nosso número gravado em CTARECEB "
                        "(DOCUMENTO 20481, VENCTO 15/01/2027). Corrija o CTARECEB e execute de "
                        "novo, ou use --allow-unmatched para gerar assim mesmo."}));
    // Neither a write-back nor a PDF is reported, since neither took place.
    EXPECT_EQ(run.out, "");
    // An input stream does not create its file, so a stream that is not good means there is no
    // PDF.
    EXPECT_FALSE(std::ifstream(folder.File("Boleto.pdf")).good());

    const RunResult anyway = RunBatch(folder.path(), {"--allow-unmatched"});

    EXPECT_EQ(anyway.status, 3);
    EXPECT_EQ(Lines(anyway.out),
              std::vector<std::string>{"PDF gravado em " + folder.File("Boleto.pdf")});
}

// The first row asks for B and the last has a null TIPO, which counts as a remittance. The file is
// therefore written and no PDF appears.
TEST_F(BatchRun, OnlyTheLastRowsTipoChoosesBetweenRemittanceAndPrint) {
    Row first = BancoDoBrasilRow(1, "20481", "101");
    first["TIPO"] = "B";
    Row last = BancoDoBrasilRow(2, "20482", "102");
    last["TIPO"] = QVariant();
    CreateDatabase(Database(), {first, last}, ErpRowsFor({first, last}));

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{"CB000012_14_7_30.rem"});
    EXPECT_FALSE(std::ifstream(folder.File("Boleto.pdf")).good());
}

// The reverse case: R on the first row, B on the last. Both titles are printed, including the one
// whose own TIPO is R.
TEST_F(BatchRun, TipoBOnTheLastRowWritesThePdfInsteadOfTheRemittance) {
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["TIPO"] = "B";
    second["NOME_SACADO"] = QString::fromUtf8("Márcia Conceição Araújo");
    const std::vector<Row> rows = {BancoDoBrasilRow(1, "20481", "101"), second};
    CreateDatabase(Database(), rows, ErpRowsFor(rows));

    const RunResult run = RunBatch(folder.path());

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = folder.File("Boleto.pdf");
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "CTARECEB atualizado: DOCUMENTO 20481, VENCTO 15/01/2027, NOSSO_NRO 0000000101",
                  "CTARECEB atualizado: DOCUMENTO 20482, VENCTO 15/01/2027, NOSSO_NRO 0000000102",
                  "PDF gravado em " + pdf}));
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    // The write-backs happen before printing, as for the remittance.
    EXPECT_EQ(ReadErp(Database()).at(0).nosso_nro, "0000000101");
    // Reading the text back shows that both payers and documents reached the page with their
    // accents intact, which the mere presence of the file would not.
    const std::string text = PdfText(pdf);
    for (const char* expected :
         {"José Antônio Gonçalves", "Márcia Conceição Araújo", "20481", "20482"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

TEST_F(BatchRun, AFileNumberFillsItsFieldOrIsRefusedAndANullOneGivesSixZeros) {
    struct Case {
        QVariant num_arquivo;
        std::string name;
        std::string header_number;
    };
    for (const Case& c : {Case{999999, "CB999999_14_7_30.rem", "999999"},
                          Case{QVariant(), "CB000000_14_7_30.rem", "000000"}}) {
        // A folder per case, so that FilesIn sees only the file of this number.
        TempFolder here;
        Row row = BancoDoBrasilRow(1, "20481", "101");
        row["NUM_ARQUIVO"] = c.num_arquivo;
        CreateDatabase(here.File("automacao.sqlite"), {row}, ErpRowsFor({row}));
        const RunResult run = RunBatch(here.path());
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(FilesIn(here.File("remessa")), std::vector<std::string>{c.name});
        // Positions count characters from 1. The ê of the company name, earlier in the record,
        // takes two bytes in UTF-8, so a byte offset would start one place too early.
        EXPECT_EQ(Slice(ReadRemittance(here.File("remessa/" + c.name)).at(0), 158, 163),
                  c.header_number);
    }
    // The field holds six digits: a longer number is refused, never cut to another one.
    TempFolder here;
    Row row = BancoDoBrasilRow(1, "20481", "101");
    // Seven digits, one more than fits. A cut would give 123456 or 234567, each the number of some
    // other file.
    row["NUM_ARQUIVO"] = 1234567;
    CreateDatabase(here.File("automacao.sqlite"), {row}, ErpRowsFor({row}));
    const RunResult run = RunBatch(here.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("NumeroArquivo 1234567 não cabe no arquivo remessa (no máximo 6 "
                           "dígitos: BB CNAB 240 header de arquivo, posições 158 a 163)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(FilesIn(here.File("remessa")), std::vector<std::string>{});
}

// Each failure ends the run with one error line, status 1 and no remittance file.
TEST_F(BatchRun, FailuresEndWithTheErrorBoxAndNoRemittance) {
    // rows also feeds ErpRowsFor, so titles with a due date find their CTARECEB row and the run
    // stops at the failure under test, not at a missing match.
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::string message;
        // The titles entered before the failure keep their write-backs.
        std::vector<std::string> written = {};
    };
    const std::string written_20481 =
        "CTARECEB atualizado: DOCUMENTO 20481, VENCTO 15/01/2027, NOSSO_NRO 0000000101";
    const std::string written_20482 =
        "CTARECEB atualizado: DOCUMENTO 20482, VENCTO 15/01/2027, NOSSO_NRO 0000000102";
    // Refused at row 1 before any write-back, so this case leaves written empty.
    Row no_cnpj = BancoDoBrasilRow(1, "20481", "101");
    no_cnpj["CNPJ_EMPRESA"] = "";
    // Rows with BANCO 104 get through the entry of titles, write-backs included. The refusal comes
    // only when the file or the printout is to be made, which is why both CTARECEB lines are
    // expected.
    Row caixa1 = BancoDoBrasilRow(1, "20481", "101");
    caixa1["BANCO"] = "104";
    Row caixa2 = BancoDoBrasilRow(2, "20482", "102");
    caixa2["BANCO"] = "104";
    // TIPO B on the last row is enough to take the printing path, where the same bank is refused
    // with another message.
    Row caixa_print = caixa2;
    caixa_print["TIPO"] = "B";
    // A good row goes before this one, to show that its write-back stays when the second row
    // fails.
    Row no_due_date = BancoDoBrasilRow(2, "20482", "102");
    no_due_date["VENCIMENTO"] = QVariant();
    const std::vector<Case> cases = {
        {"empty table", {}, "Lista de Boletos está vazia"},
        {"no CNPJ_EMPRESA",
         {no_cnpj},
         "Linha 1 (SEQUENCIA 1, DOCUMENTO 20481): CNPJ deve ter 14 digitos. (Apenas numeros)"},
        {"BANCO 104 on every row",
         {caixa1, caixa2},
         "Geracao do arquivo Remessa em 240 colunas não implementada para o banco Não "
         "definido.",
         {written_20481, written_20482}},
        {"BANCO 104 on every row, printing",
         {caixa1, caixa_print},
         "Banco não definido, impossivel listar boleto",
         {written_20481, written_20482}},
        {"null VENCIMENTO",
         {BancoDoBrasilRow(1, "20481", "101"), no_due_date},
         "Linha 2 (SEQUENCIA 2, DOCUMENTO 20482): VENCIMENTO: vazio (é preciso uma data)",
         {written_20481}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        CreateDatabase(here.File("automacao.sqlite"), c.rows, ErpRowsFor(c.rows));
        const RunResult run = RunBatch(here.path());
        EXPECT_EQ(run.status, 1);
        // Searched for among the lines rather than compared with the whole output, as Qt may add
        // lines of its own to standard error.
        EXPECT_TRUE(Contains(Lines(run.err), kErrorBox + c.message)) << run.err;
        EXPECT_EQ(Lines(run.out), c.written);
        EXPECT_EQ(FilesIn(here.File("remessa")), std::vector<std::string>{});
        EXPECT_FALSE(std::ifstream(here.File("Boleto.pdf")).good());
    }
}

// No database is created here. The message must name the alias, the driver and the full path in
// the program folder where the file was expected.
TEST_F(BatchRun, AMissingDatabaseIsReportedInTheErrorBox) {
    const RunResult run = RunBatch(folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(kErrorBox + "Não foi possível abrir alias AUTOMACAO (QSQLITE " +
                           Database() + "): arquivo do banco de dados não encontrado"),
              std::string::npos)
        << run.err;
}

// Separates the two aliases: AUTOMACAO, the source of the titles, exists, while AUTOMAC, where
// CTARECEB is updated, points to a file that is not there.
TEST_F(BatchRun, AnUnreachableErpWithholdsTheRemittanceAndEndsWithStatus3) {
    const std::string integration = folder.File("integracao.sqlite");
    Row second = BancoDoBrasilRow(2, "20482", "102");
    second["VENCIMENTO"] = "2027-01-20";
    // This file gets an empty CTARECEB too, but the updates go to AUTOMAC and do not touch it.
    CreateDatabase(integration, {BancoDoBrasilRow(1, "20481", "101"), second}, {});
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the program starts. Its relative paths are taken from the program folder, as the
    // expected reason below shows.
    std::ofstream(folder.File("wexoboleto-batch.ini"))
        << "[AUTOMACAO]\nDriver=QSQLITE\nDatabase=integracao.sqlite\n\n"
        << "[AUTOMAC]\nDriver=QSQLITE\nDatabase=servidor/erp.sqlite\n";

    const RunResult run = RunBatch(folder.path());

    // The failed connection does not stop the run at the first title: both get a warning of their
    // own, and the status is the one for unmatched titles.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});
    const std::string reason = ": Não foi possível abrir alias AUTOMAC (QSQLITE " +
                               folder.File("servidor/erp.sqlite") +
                               "): arquivo do banco de dados não encontrado";
    EXPECT_EQ(
        ErrorLines(run.err),
        (std::vector<std::string>{
            "aviso: CTARECEB não atualizado para DOCUMENTO 20481, VENCTO 15/01/2027" + reason,
            "aviso: CTARECEB não atualizado para DOCUMENTO 20482, VENCTO 20/01/2027" + reason,
            kErrorBox + "Arquivo bancário não gerado: 2 títulos sem o nosso número gravado em "
                        "CTARECEB (DOCUMENTO 20481, VENCTO 15/01/2027; DOCUMENTO 20482, VENCTO "
                        "20/01/2027). Corrija o CTARECEB e execute de novo, ou use "
                        "--allow-unmatched para gerar assim mesmo."}));
}

// While one run holds the folder, a second one refuses at its start and writes nothing.
TEST_F(BatchRun, ASecondRunInTheSameFolderIsRefusedAndWritesNothing) {
    const std::vector<Row> rows = {BancoDoBrasilRow(1, "20481", "101")};
    CreateDatabase(Database(), rows, ErpRowsFor(rows));
    // The test takes the lock itself instead of timing two runs against each other, which makes
    // the overlap certain. O_CREAT is needed because no run has yet used this folder.
    const int held = open(folder.File("wexoboleto-batch.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    // The lock belongs to this open file, so it shuts out the program's own opening of the same
    // path. LOCK_NB makes an unexpected holder fail the test instead of hanging it.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    const RunResult second = RunBatch(folder.path());

    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(ErrorLines(second.err),
              std::vector<std::string>{kErrorBox +
                                       "Outra execução do wexoboleto-batch já está em andamento "
                                       "na pasta " +
                                       folder.path() + "/; esta execução não fez nada"});
    EXPECT_EQ(second.out, "");
    // The second run stops before the write-back, not merely before the file.
    EXPECT_EQ(ReadErp(Database()).at(0).nosso_nro, "(null)");
    EXPECT_EQ(FilesIn(Remessa()), std::vector<std::string>{});

    // Closing the descriptor gives up the lock, and the test deletes nothing. The next run then
    // succeeds, so it is the lock that counts and not the presence of the file.
    close(held);
    EXPECT_EQ(RunBatch(folder.path()).status, 0);
}

TEST_F(BatchRun, QuotesAndASemicolonInDocumentoUpdateOnlyTheirOwnRow) {
    // Both kinds of quotes, a semicolon and the SQL comment sign. As part of the statement's text
    // this would end the string after 47 and change the condition; as a bound value it is just an
    // odd document number.
    const std::string hostile = "47' OR '1'='1\";--";
    Row row = BancoDoBrasilRow(1, hostile, "55");
    // 47 and 48 are bystanders with the same due date: 47 is what remains if the value ends at its
    // first quote, and 48 would be hit if the condition became true for every row.
    CreateDatabase(Database(), {row},
                   {{hostile, "2027-01-15", "", ""},
                    {"47", "2027-01-15", "", ""},
                    {"48", "2027-01-15", "", ""}});

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadErp(Database()), (std::vector<ErpRow>{
                                       {"47", "2027-01-15", "(null)", "(null)"},
                                       {hostile, "2027-01-15", "0000000055", "0000000055"},
                                       {"48", "2027-01-15", "(null)", "(null)"},
                                   }));
}

// Needs no database and so does without the fixture. The statuses differ by kind: 0 for help and
// version, 2 for a mistake in the options, 1 for a well-formed option whose file is missing.
TEST(BatchProgram, OptionsHelpVersionAndMistakes) {
    TempFolder folder;
    const RunResult help = RunBatch(folder.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the start, so this checks the first line and leaves
    // the rest of the help free to change.
    EXPECT_EQ(help.out.rfind("Uso: wexoboleto-batch [opções]\n", 0), 0u) << help.out;
    const RunResult version = RunBatch(folder.path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("wexoboleto-batch ", 0), 0u);
    struct Wrong {
        std::vector<std::string> options;
        std::string message;
    };
    // RunBatch puts these after its own --headless, --dir and --now. --config is therefore the
    // last argument with no value behind it, and the wrong --now and --dir follow valid ones and
    // must still be refused.
    const std::vector<Wrong> wrongs = {
        {{"--bogus"}, "opção desconhecida --bogus"},
        {{"--manual"}, "--manual precisa de uma tela; não pode rodar sem janela"},
        {{"--config"}, "--config: falta o valor"},
        {{"--now", "15/12/2026"}, "--now: esperado AAAA-MM-DDTHH:MM:SS, recebido 15/12/2026"},
        {{"--dir", "/nenhuma/pasta"}, "--dir: a pasta /nenhuma/pasta não existe"},
    };
    for (const Wrong& wrong : wrongs) {
        SCOPED_TRACE(wrong.options[0]);
        const RunResult run = RunBatch(folder.path(), wrong.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(ErrorLines(run.err),
                  std::vector<std::string>{"wexoboleto-batch: " + wrong.message +
                                           " (veja wexoboleto-batch --help)"});
        // The folder stays empty, so a mistake in the options is found before the program creates
        // a file there.
        EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});
    }
    // The option itself is correct and its file is missing, which gives the error box and not the
    // pointer to --help.
    const RunResult missing = RunBatch(folder.path(), {"--config", folder.File("none.ini")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Contains(Lines(missing.err), kErrorBox +
                                                 "Arquivo de configuração não "
                                                 "encontrado: " +
                                                 folder.File("none.ini")))
        << missing.err;
}

}  // namespace
}  // namespace wexo::test
