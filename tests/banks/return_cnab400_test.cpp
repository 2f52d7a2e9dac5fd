// CNAB 400 return readers, bank by bank: a header, a detail and a trailer written by hand from
// each bank's table (every field the reader takes at its positions), read to whole entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/return_file.hpp"
#include "support/return_files.hpp"

namespace wexo::test {
namespace {

using C = ReturnCategory;

// Checks how each bank's CNAB 400 file becomes entries, header data and totals. The helpers build
// header and trailer, each test adds the detail with its bank's positions, and the joined records
// go through ReadReturnFile, which is given no bank: the code in the header is what tells the
// files apart. Expected entries are compared whole, so a field a test does not set must come back
// at its default. The last test damages an example file to see which problems are reported.
TableRecord Header400(const std::string& bank_code, const std::string& bank_name) {
    TableRecord h(400);
    h.Put(1, 1, "0").Put(2, 2, "2").Put(3, 9, "RETORNO").Put(10, 11, "01");
    // The name's end follows from its length: BANCODOBRASIL has 13 characters and fills 80 to 92.
    // The header's own sequence is fixed at 000001 since it is the first line.
    h.Put(12, 19, "COBRANCA")
        .Put(77, 79, bank_code)
        .Put(80, 79 + static_cast<int>(bank_name.size()), bank_name);
    h.Put(395, 400, "000001");
    return h;
}

// The sequence must equal the trailer's line number: 000003 after one detail, 000004 when an extra
// record precedes it. A difference is reported as a problem.
TableRecord Trailer400(const std::string& sequence) {
    TableRecord t(400);
    t.Put(1, 1, "9").Put(395, 400, sequence);
    return t;
}

// The amounts every detail below carries, each distinct so that a field read from the wrong
// place shows.
ReturnEntry Paid(int line, const std::string& occurrence, const std::string& text, C category) {
    // Leaves out the credit date, credited amount and IOF, which the banks place or derive
    // differently; a test adds those it expects.
    ReturnEntry e;
    e.line = line;
    e.occurrence = occurrence;
    e.occurrence_text = text;
    e.category = category;
    // Tied to the category and not to the code: Mercantil passes "06" with kOutros and so expects
    // a title that is not closed.
    e.closes_title = category == C::kLiquidacao;
    e.occurrence_date = Ymd(2025, 3, 14);
    e.due_date = Ymd(2025, 3, 10);
    e.title_value = Cents(12345);
    e.tariff = Cents(150);
    e.rebate = Cents(20);
    e.discount = Cents(30);
    e.amount_paid = Cents(12500);
    e.interest_and_fine = Cents(155);
    return e;
}

// The 17-digit number starts with the seven digits of the convênio: 1234567 + 0000000555. The
// bank's number keeps all 17 and nosso_numero the last ten.
TEST(Cnab400Return, BancoDoBrasilConvenioOfSevenDigits) {
    TableRecord d(400);
    d.Put(1, 1, "7").Put(39, 63, "PED-9                    ").Put(64, 80, "12345670000000555");
    d.Put(87, 88, "01").Put(109, 110, "06").Put(111, 116, "140325").Put(117, 126, "NF9       ");
    d.Put(147, 152, "100325").Put(153, 165, "0000000012345").Put(176, 181, "170325");
    // The tariff has seven digits here, unlike the 13 of the other amounts, but still ends in two
    // decimals: 0000150 is 1.50.
    d.Put(182, 188, "0000150").Put(215, 227, "0000000000007").Put(228, 240, "0000000000020");
    d.Put(241, 253, "0000000000030").Put(254, 266, "0000000012500").Put(267, 279, "0000000000155");
    d.Put(306, 318, "0000000012350").Put(395, 400, "000002");
    TableRecord h = Header400("001", "BANCODOBRASIL");
    h.Put(95, 100, "150325").Put(101, 107, "0000042");
    TableRecord t = Trailer400("000003");
    t.Put(2, 2, "2").Put(3, 4, "01").Put(5, 7, "001").Put(18, 25, "00000001");
    t.Put(26, 39, "00000000012345");

    const ReturnFile file = ReadReturnFile(ReturnFileOf({h, d, t}));
    ReturnEntry e = Paid(2, "06", "Liquidação normal", C::kLiquidacao);
    e.bank_nosso_numero = "12345670000000555";
    e.nosso_numero = "0000000555";
    e.company_use = "PED-9";
    e.document_number = "NF9";
    // Code 01 from positions 87-88 is looked up separately from the occurrence 06, though both
    // give the same text.
    e.reasons = {{"01", "Liquidação normal"}};
    e.credit_date = Ymd(2025, 3, 17);
    e.iof = Cents(7);
    e.amount_credited = Cents(12350);
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.header.file_sequence, 42);
    EXPECT_EQ(file.header.generated, Ymd(2025, 3, 15));
    // The first total stays empty, as CNAB 400 has no lots. Then come three records, the one title
    // of positions 18-25 and the 123.45 of positions 26-39.
    EXPECT_EQ(file.totals, (ReturnTotals{std::nullopt, 3, 1, Cents(12345)}));
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});

    // Shorter convênios send detail type 1, whose positions are not known.
    d.Put(1, 1, "1");
    // The same records are read again with only the detail type changed. The whole file is
    // refused, with the detail's line in the message, instead of being read at doubtful positions.
    EXPECT_EQ(ReadError(ReturnFileOf({h, d, t})),
              "Linha 2: layout de retorno CNAB 400 do banco Banco do Brasil (convênio de até 6 "
              "dígitos, detalhe tipo 1) não suportado");
}

TEST(Cnab400Return, BancoobWithItsCedillaHeader) {
    TableRecord h = Header400("756", "BANCOOBSA");
    h.Put(95, 100, "150325").Put(101, 107, "0000007");
    std::string header = h.str();
    // Index 17 is position 18, the second C of COBRANCA. Every later field moves one byte but no
    // character, so positions must be counted in characters: by bytes, the sequence at 101-107
    // would read 5000000 instead of 7.
    header.replace(17, 1, "Ç");  // "COBRANÇA": 400 characters, 401 bytes
    TableRecord d(400);
    d.Put(1, 1, "1").Put(38, 62, "PED-7                    ").Put(63, 73, "00001234567");
    d.Put(74, 74, "8").Put(81, 82, "05").Put(109, 110, "02").Put(111, 116, "140325");
    d.Put(117, 126, "NF7       ").Put(147, 152, "100325").Put(153, 165, "0000000012345");
    d.Put(182, 188, "0000150").Put(395, 400, "000002");
    TableRecord t = Trailer400("000003");
    t.Put(164, 171, "00000001");

    // Joined by hand because the header is now a plain string and no longer a TableRecord. The
    // last record has no line break, which must be accepted.
    const ReturnFile file = ReadReturnFile(header + "\r\n" + d.str() + "\r\n" + t.str());
    ReturnEntry e;
    e.line = 2;
    e.bank_nosso_numero = "00001234567-8";
    // Seven digits remain of the eleven in the file: 00001234567 loses its four leading zeros,
    // while bank_nosso_numero keeps them and adds the check digit.
    e.nosso_numero = "1234567";
    e.company_use = "PED-7";
    e.document_number = "NF7";
    e.occurrence = "02";
    e.occurrence_text = "Confirmação de entrada de título";
    e.category = C::kEntradaConfirmada;
    // The code is kept with an empty text and causes no problem.
    e.reasons = {{"05", ""}};
    e.occurrence_date = Ymd(2025, 3, 14);
    e.due_date = Ymd(2025, 3, 10);
    e.title_value = Cents(12345);
    e.tariff = Cents(150);
    e.amount_credited = Money();
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    // The header says BANCOOBSA, so the expected name comes from the engine's data for the bank
    // and not from the file.
    EXPECT_EQ(file.header.bank_name, "BANCO COOPERATIVO DO BRASIL S.A.");
    EXPECT_EQ(file.header.file_sequence, 7);
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

// This bank's field at 254-266 holds what was credited, 123.50. The amount paid is that plus the
// tariff: 123.50 + 1.50 = 125.00.
TEST(Cnab400Return, ItauCreditsThePrincipalNetOfTheTariff) {
    TableRecord h = Header400("341", "BANCO ITAU SA");
    h.Put(95, 100, "150325").Put(109, 113, "00031").Put(114, 119, "170325");
    TableRecord d(400);
    d.Put(1, 1, "1").Put(38, 62, "PED-3                    ").Put(83, 85, "109");
    d.Put(86, 93, "00000333").Put(94, 94, "4").Put(109, 110, "06").Put(111, 116, "140325");
    d.Put(117, 126, "NF3       ").Put(147, 152, "100325").Put(153, 165, "0000000012345");
    d.Put(176, 188, "0000000000150").Put(215, 227, "0000000000007");
    d.Put(228, 240, "0000000000020").Put(241, 253, "0000000000030");
    d.Put(254, 266, "0000000012350").Put(267, 279, "0000000000155").Put(296, 301, "170325");
    d.Put(378, 385, "00000000").Put(393, 394, "AA").Put(395, 400, "000002");
    // A record of type 3 gives no entry, but it takes a line, so the trailer becomes 000004 and
    // the totals count four records.
    TableRecord pix(400);
    pix.Put(1, 1, "3").Put(395, 400, "000003");
    TableRecord t = Trailer400("000004");
    t.Put(2, 2, "2").Put(3, 4, "01").Put(5, 7, "341").Put(213, 220, "00000002");
    t.Put(221, 234, "00000000012345");

    const ReturnFile file = ReadReturnFile(ReturnFileOf({h, d, pix, t}));
    ReturnEntry e = Paid(2, "06", "Liquidação normal", C::kLiquidacao);
    e.bank_nosso_numero = "109/00000333-4";
    e.nosso_numero = "00000333";
    e.company_use = "PED-3";
    e.document_number = "NF3";
    e.credit_date = Ymd(2025, 3, 17);
    e.iof = Cents(7);
    e.amount_credited = Cents(12350);
    e.amount_paid = Cents(12500);
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.header.file_sequence, 31);
    EXPECT_EQ(file.header.credit_date, Ymd(2025, 3, 17));
    // The title count of 2 is the trailer's own figure, taken as declared even though the file
    // yields one entry.
    EXPECT_EQ(file.totals, (ReturnTotals{std::nullopt, 4, 2, Cents(12345)}));
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});

    // A rejected entry names its errors from the bank's table.
    d.Put(109, 110, "03").Put(254, 266, "0000000000000").Put(378, 385, "14150000");
    const ReturnFile rejected = ReadReturnFile(ReturnFileOf({h, d, pix, t}));
    ASSERT_EQ(rejected.entries.size(), 1u);
    EXPECT_EQ(rejected.entries[0].category, C::kEntradaRejeitada);
    EXPECT_EQ(rejected.entries[0].reasons,
              (std::vector<ReturnReason>{
                  {"14", "Nosso número já registrado no cadastro do banco ou fora da faixa"},
                  {"15", "Nosso número em duplicidade no mesmo movimento"}}));
}

// The occurrence and the reason are both 16 but have separate tables: the first is a change of
// data, the second an invalid due date. The entry is expected as a rejected instruction.
TEST(Cnab400Return, BanrisulRejectedChangeAndUnregisteredTitle) {
    TableRecord h = Header400("041", "BANRISUL   ");
    h.Put(95, 100, "150325");
    TableRecord d(400);
    d.Put(1, 1, "1").Put(38, 62, "PED-4                    ").Put(63, 70, "00004444");
    d.Put(71, 72, "85").Put(109, 110, "16").Put(111, 116, "140325").Put(117, 126, "NF4       ");
    // SEMREG stands where the due date would be. It must leave the date unset and not be reported
    // as a bad date.
    d.Put(147, 152, "SEMREG").Put(153, 165, "0000000012345").Put(176, 188, "0000000000150");
    // Five pairs fit in this field; only the first is not zero, so one reason is expected.
    d.Put(383, 392, "1600000000").Put(395, 400, "000002");
    TableRecord t = Trailer400("000003");

    const ReturnFile file = ReadReturnFile(ReturnFileOf({h, d, t}));
    ReturnEntry e;
    e.line = 2;
    e.bank_nosso_numero = "00004444-85";
    e.nosso_numero = "00004444";
    e.company_use = "PED-4";
    e.document_number = "NF4";
    e.occurrence = "16";
    e.occurrence_text = "Alteração de dados";
    e.category = C::kInstrucaoRejeitada;
    e.reasons = {{"16", "Data de vencimento inválida"}};
    e.occurrence_date = Ymd(2025, 3, 14);
    e.title_value = Cents(12345);
    e.tariff = Cents(150);
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

// Two date forms meet in one file: the header at 95-102 and the credit date at 329-336 are year
// first with eight digits, while the occurrence and due dates remain day first with six.
TEST(Cnab400Return, SicrediDatesYearFirstAndFineApart) {
    TableRecord h = Header400("748", "BANSICREDI");
    h.Put(95, 102, "20250315").Put(111, 117, "0000012");
    TableRecord d(400);
    // The check digit has no field of its own: 250012345 is split before its last digit, giving
    // 25001234-5.
    d.Put(1, 1, "1").Put(14, 14, "A").Put(48, 62, "250012345      ").Put(109, 110, "06");
    d.Put(111, 116, "140325").Put(117, 126, "NF5       ").Put(147, 152, "100325");
    d.Put(153, 165, "0000000012345").Put(176, 188, "0000000000150");
    d.Put(228, 240, "0000000000020").Put(241, 253, "0000000000030");
    d.Put(254, 266, "0000000012500").Put(267, 279, "0000000000100");
    // The fine is separate from the interest at 267-279, and the entry holds their sum: 1.00 +
    // 0.55 = 1.55.
    d.Put(280, 292, "0000000000055").Put(319, 328, "H5        ").Put(329, 336, "20250317");
    d.Put(395, 400, "000002");
    TableRecord t = Trailer400("000003");
    t.Put(2, 2, "2").Put(3, 5, "748");

    const ReturnFile file = ReadReturnFile(ReturnFileOf({h, d, t}));
    ReturnEntry e = Paid(2, "06", "Liquidação normal", C::kLiquidacao);
    e.bank_nosso_numero = "25001234-5";
    e.nosso_numero = "25001234";
    e.document_number = "NF5";
    e.reasons = {{"H5", "Liquidação recebida fora da rede Sicredi"}};
    e.credit_date = Ymd(2025, 3, 17);
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.header.generated, Ymd(2025, 3, 15));
    EXPECT_EQ(file.header.file_sequence, 12);
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

TEST(Cnab400Return, MercantilAtTheUnverifiedPositions) {
    TableRecord h = Header400("389", "MERCANTIL");
    TableRecord d(400);
    // The eleven digits end in the check digit, so they become 2209000061-7; nosso_numero is the
    // last six of the first ten, 000061.
    d.Put(1, 1, "1").Put(38, 62, "PED-6                    ").Put(67, 77, "22090000617");
    d.Put(109, 110, "06").Put(111, 116, "140325").Put(117, 126, "NF6       ");
    // Several amounts are 11 digits wide here, but the amount paid at 254-266 has 13. Both widths
    // end in two decimals.
    d.Put(147, 152, "100325").Put(153, 163, "00000012345").Put(176, 186, "00000000150");
    d.Put(228, 238, "00000000020").Put(241, 251, "00000000030");
    d.Put(254, 266, "0000000012500").Put(267, 277, "00000000155").Put(296, 301, "170325");
    d.Put(378, 387, "0000000000").Put(395, 400, "000002");
    TableRecord t = Trailer400("000003");

    const ReturnFile file = ReadReturnFile(ReturnFileOf({h, d, t}));
    // Code 06 is expected without text, in the category kOutros and without a problem. An entry
    // like this must not close the title, even though an amount was paid.
    ReturnEntry e = Paid(2, "06", "", C::kOutros);
    e.bank_nosso_numero = "2209000061-7";
    e.nosso_numero = "000061";
    e.company_use = "PED-6";
    e.document_number = "NF6";
    e.credit_date = Ymd(2025, 3, 17);
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

TEST(Cnab400Return, HsbcCreditsWhatWasPaid) {
    TableRecord h = Header400("399", "HSBC");
    // The credit date is given once, in the header, and is expected in file.header; this rejected
    // entry leaves its own credit date unset.
    h.Put(95, 100, "150325").Put(120, 125, "170325").Put(389, 393, "00009");
    TableRecord d(400);
    d.Put(1, 1, "1").Put(38, 62, "PED-8                    ").Put(63, 72, "0000088888");
    // The check character may be a letter, so P has to survive as text in 0000088888-P.
    d.Put(73, 73, "P").Put(109, 110, "03").Put(111, 116, "140325").Put(117, 126, "NF8       ");
    d.Put(147, 152, "100325").Put(153, 165, "0000000012345").Put(176, 188, "0000000000150");
    d.Put(302, 303, "18").Put(395, 400, "000002");
    TableRecord t = Trailer400("000003");

    const ReturnFile file = ReadReturnFile(ReturnFileOf({h, d, t}));
    ReturnEntry e;
    e.line = 2;
    e.bank_nosso_numero = "0000088888-P";
    e.nosso_numero = "0000088888";
    e.company_use = "PED-8";
    e.document_number = "NF8";
    e.occurrence = "03";
    e.occurrence_text = "Entrada rejeitada ou instrução rejeitada";
    e.category = C::kEntradaRejeitada;
    e.reasons = {{"18", "Nosso número já existente"}};
    e.occurrence_date = Ymd(2025, 3, 14);
    e.due_date = Ymd(2025, 3, 10);
    e.title_value = Cents(12345);
    e.tariff = Cents(150);
    // Nothing is written as paid, so the credited amount is expected as zero, but set.
    e.amount_credited = Money();
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.header.credit_date, Ymd(2025, 3, 17));
    EXPECT_EQ(file.header.file_sequence, 9);
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

TEST(Cnab400Return, SantanderUnderEitherBankCode) {
    TableRecord d(400);
    d.Put(1, 1, "1").Put(38, 62, "PED-1                    ").Put(63, 69, "0001111");
    d.Put(70, 70, "2").Put(109, 110, "03").Put(111, 116, "140325").Put(117, 126, "NF1       ");
    // Reasons have three digits here: 092042 followed by blanks gives 092 and 042, and the blank
    // third group gives none.
    d.Put(135, 136, "01").Put(137, 145, "092042   ").Put(147, 152, "100325");
    d.Put(153, 165, "0000000012345").Put(395, 400, "000002");
    // A type 2 record after the detail is passed over without an entry or a problem.
    TableRecord pix(400);
    pix.Put(1, 1, "2").Put(395, 400, "000003");
    TableRecord t = Trailer400("000004");

    ReturnEntry e;
    e.line = 2;
    e.bank_nosso_numero = "0001111-2";
    // The file has seven digits, 0001111, and the result is widened to twelve with zeros on the
    // left; bank_nosso_numero stays as the file gives it.
    e.nosso_numero = "000000001111";
    e.company_use = "PED-1";
    e.document_number = "NF1";
    e.occurrence = "03";
    e.occurrence_text = "Entrada título rejeitada";
    e.category = C::kEntradaRejeitada;
    e.reasons = {{"092", "Nosso número já cadastrado"}, {"042", "Conta cobrança inválida"}};
    e.occurrence_date = Ymd(2025, 3, 14);
    e.due_date = Ymd(2025, 3, 10);
    e.title_value = Cents(12345);
    // Only the header changes between the two rounds, so both codes must lead to the same reader,
    // entry and bank name. The code is added to the failure message to tell the rounds apart.
    for (const char* code : {"033", "353"}) {
        TableRecord h = Header400(code, "SANTANDER");
        h.Put(95, 100, "150325");
        const ReturnFile file = ReadReturnFile(ReturnFileOf({h, d, pix, t}));
        EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e}) << code;
        EXPECT_EQ(file.header.bank_name, "Santander");
        EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
    }
}

TEST(Cnab400Return, SequenceNumbersAndUnknownCodesAreProblems) {
    const std::string bradesco = ExampleReturnFile("bradesco_400.ret");
    std::string damaged = WithField(bradesco, 3, 395, "000007");
    damaged = WithField(damaged, 2, 109, "77");
    const ReturnFile file = ReadReturnFile(damaged);
    EXPECT_EQ(file.problems,
              (std::vector<ReturnProblem>{
                  {2, "código de ocorrência \"77\" desconhecido para o banco"},
                  {3, "número sequencial do registro \"000007\" difere da linha"},
                  {4, "o trailer declara 1 liquidações (06); o arquivo tem 0"},
                  {4,
                   "o trailer declara para as liquidações (06) o valor 250.00; as entradas "
                   "somam 0.00 (valor dos títulos) e 0.00 (valor pago)"}}));
    // Problems do not remove entries: the detail with the wrong sequence and the one with the
    // unknown code are both still returned.
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_EQ(file.entries[0].category, C::kOutros);
}

}  // namespace
}  // namespace wexo::test
