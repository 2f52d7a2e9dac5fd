// CNAB 240 return readers of Caixa, Itaú and Banrisul: segments written by hand from each
// bank's table, in a file whose header, lot and trailers are the standard ones, read to whole
// entries. Banco do Brasil's is read from the example file (return_examples_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/boleto.hpp"
#include "engine/return_file.hpp"
#include "support/return_files.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo::test {
namespace {

using C = ReturnCategory;

// File header, lot header, the segments, lot trailer and file trailer with their counts.
std::string File240(const std::string& bank, const std::vector<TableRecord>& segments) {
    // Put takes the first and last position of a field, counted from 1 and both included. The
    // sequence 000077 comes back as file_sequence 77 in the Caixa test.
    TableRecord h(240);
    h.Put(1, 3, bank).Put(4, 7, "0000").Put(8, 8, "0").Put(143, 143, "2");
    h.Put(144, 151, "15032025").Put(152, 157, "083015").Put(158, 163, "000077");
    TableRecord lot(240);
    lot.Put(1, 3, bank).Put(4, 7, "0001").Put(8, 8, "1").Put(9, 9, "T").Put(10, 11, "01");
    lot.Put(200, 207, "17032025");
    TableRecord lot_trailer(240);
    lot_trailer.Put(1, 3, bank).Put(4, 7, "0001").Put(8, 8, "5");
    // The lot count covers the segments, the lot header and this trailer; the file trailer adds
    // the file header and itself. Two segments give 000004 here and 000006 below. Both are derived
    // from segments.size(), so a test may pass any number of segments, even none.
    lot_trailer.Put(18, 23, PadLeftTo(std::to_string(segments.size() + 2), 6, '0'));
    TableRecord trailer(240);
    trailer.Put(1, 3, bank).Put(4, 7, "9999").Put(8, 8, "9").Put(18, 23, "000001");
    trailer.Put(24, 29, PadLeftTo(std::to_string(segments.size() + 4), 6, '0'));
    std::vector<TableRecord> records = {h, lot};
    records.insert(records.end(), segments.begin(), segments.end());
    records.push_back(lot_trailer);
    records.push_back(trailer);
    return ReturnFileOf(records);
}

TableRecord Segment(const std::string& bank, const std::string& letter, int sequence,
                    const std::string& movement) {
    TableRecord s(240);
    s.Put(1, 3, bank).Put(4, 7, "0001").Put(8, 8, "3");
    s.Put(9, 13, PadLeftTo(std::to_string(sequence), 5, '0')).Put(14, 14, letter);
    s.Put(16, 17, movement);
    return s;
}

// A U segment with every amount distinct.
TableRecord SegmentU(const std::string& bank, int sequence, const std::string& movement) {
    // Amounts are 15 digits with the last two as cents, so 000000000012500 is 125.00. The title's
    // value, due date and tariff are not here: they travel in the T segment.
    TableRecord u = Segment(bank, "U", sequence, movement);
    u.Put(18, 32, "000000000000155").Put(33, 47, "000000000000030");
    u.Put(48, 62, "000000000000020").Put(63, 77, "000000000000007");
    u.Put(78, 92, "000000000012500").Put(93, 107, "000000000012350");
    u.Put(138, 145, "14032025").Put(146, 153, "17032025");
    return u;
}

ReturnEntry PaidFromU(int line) {
    ReturnEntry e;
    e.line = line;
    e.occurrence_date = Ymd(2025, 3, 14);
    e.credit_date = Ymd(2025, 3, 17);
    e.due_date = Ymd(2025, 3, 10);
    e.title_value = Cents(12345);
    e.tariff = Cents(150);
    e.interest_and_fine = Cents(155);
    e.discount = Cents(30);
    e.rebate = Cents(20);
    e.iof = Cents(7);
    e.amount_paid = Cents(12500);
    e.amount_credited = Cents(12350);
    return e;
}

// The bank's number joins positions 40-41, 42-56 and 57 as 14 + 000000000000042 + "-7", while
// nosso_numero keeps just the middle 15 digits.
TEST(Cnab240Return, CaixaNossoNumeroAndLiquidationChannel) {
    TableRecord t = Segment("104", "T", 1, "06");
    t.Put(18, 23, "000000").Put(24, 29, "123456").Put(39, 39, "0");
    t.Put(40, 41, "14").Put(42, 56, "000000000000042").Put(57, 57, "7").Put(58, 58, "1");
    t.Put(59, 69, "NF104      ").Put(74, 81, "10032025").Put(82, 96, "000000000012345");
    t.Put(97, 99, "104").Put(106, 130, "PED-104                  ").Put(131, 132, "09");
    // On this liquidation only the first pair, 03, becomes a reason, with the text of a payment
    // channel; the 01 and 02 after it must not add reasons.
    t.Put(199, 213, "000000000000150").Put(214, 223, "030102    ");
    const ReturnFile file = ReadReturnFile(File240("104", {t, SegmentU("104", 2, "06")}));

    ReturnEntry e = PaidFromU(3);
    e.bank_nosso_numero = "14000000000000042-7";
    e.nosso_numero = "000000000000042";
    e.company_use = "PED-104";
    e.document_number = "NF104";
    e.occurrence = "06";
    e.occurrence_text = "Liquidação";
    e.category = C::kLiquidacao;
    e.closes_title = true;
    e.reasons = {{"03", "Agências CAIXA"}};
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.header.bank_name, "Caixa Economica Federal");
    EXPECT_EQ(file.header.file_sequence, 77);
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

TEST(Cnab240Return, CaixaSicobHasNoKnownReturnLayout) {
    TWexoBoleto engine;
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobCaixaSicob);
    const ReturnLines lines = ReturnLines::Parse(File240("104", {}));
    try {
        engine.Banco.ReadReturn(lines);
        // Reached only when nothing was thrown. An exception not derived from Error would escape
        // the catch and fail the test too.
        ADD_FAILURE() << "a SICOB return was read";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Linha 1: layout de retorno CNAB 240 do banco Caixa Economica Federal "
                     "(SICOB) não suportado");
    }
}

// The wallet is part of the bank's number here: 109, 00000333 and 4 become "109/00000333-4", and
// nosso_numero is the eight digits alone.
TEST(Cnab240Return, ItauOwnSegmentT) {
    TableRecord t = Segment("341", "T", 1, "03");
    t.Put(18, 18, "0").Put(19, 22, "0057").Put(31, 35, "12345").Put(37, 37, "6");
    t.Put(38, 40, "109").Put(41, 48, "00000333").Put(49, 49, "4").Put(59, 68, "NF341     ");
    t.Put(74, 81, "10032025")
        .Put(82, 96, "000000000012345")
        .Put(106, 130, "PED-341                  ");
    // The reason field is cut into pairs: 14 and 08 are kept in file order, while the two 00 pairs
    // and the blanks yield nothing.
    t.Put(199, 213, "000000000000150").Put(214, 221, "14080000").Put(222, 223, "  ");
    TableRecord u = Segment("341", "U", 2, "03");
    // Only the occurrence date is filled. The blank amounts and credit date must be accepted
    // without a problem being reported.
    u.Put(138, 145, "14032025");
    const ReturnFile file = ReadReturnFile(File240("341", {t, u}));

    ReturnEntry e;
    e.line = 3;
    e.bank_nosso_numero = "109/00000333-4";
    e.nosso_numero = "00000333";
    e.company_use = "PED-341";
    e.document_number = "NF341";
    e.occurrence = "03";
    e.occurrence_text = "Entrada rejeitada";
    e.category = C::kEntradaRejeitada;
    e.reasons = {{"14", "Nosso número já registrado no cadastro do banco ou fora da faixa"},
                 {"08", "Nome do pagador não informado ou deslocado"}};
    e.occurrence_date = Ymd(2025, 3, 14);
    e.due_date = Ymd(2025, 3, 10);
    e.title_value = Cents(12345);
    e.tariff = Cents(150);
    // Set explicitly because this entry has a U segment, even though its credited amount is blank.
    // The Banrisul entries without a U leave this field at its default.
    e.amount_credited = Money();
    EXPECT_EQ(file.entries, std::vector<ReturnEntry>{e});
    EXPECT_EQ(file.header.bank_name, "Banco Itau");
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

TEST(Cnab240Return, BanrisulLetterMovementsAndSegmentsUOnlyForSome) {
    // Registration (02, no U), liquidation (06 with its U), a title in transit (AB, no U).
    TableRecord registered = Segment("041", "T", 1, "02");
    registered.Put(38, 45, "00001111").Put(46, 47, "12").Put(58, 58, "1");
    registered.Put(59, 73, "NF1            ").Put(74, 81, "10032025");
    registered.Put(82, 96, "000000000012345").Put(199, 213, "000000000000150");
    registered.Put(214, 223, "A4        ");
    TableRecord paid = Segment("041", "T", 2, "06");
    paid.Put(38, 45, "00002222").Put(46, 47, "34").Put(58, 58, "1");
    paid.Put(59, 73, "NF2            ").Put(74, 81, "10032025");
    paid.Put(82, 96, "000000000012345").Put(199, 213, "000000000000150");
    paid.Put(214, 223, "04        ");
    TableRecord transit = Segment("041", "T", 4, "AB");
    // No due date and no tariff are written for this title, so the expected entry leaves both at
    // their defaults.
    transit.Put(38, 45, "00003333").Put(46, 47, "56").Put(58, 58, "B");
    transit.Put(82, 96, "000000000012345").Put(214, 223, "03        ");
    const ReturnFile file =
        ReadReturnFile(File240("041", {registered, paid, SegmentU("041", 3, "06"), transit}));

    ReturnEntry first;
    first.line = 3;
    first.bank_nosso_numero = "00001111-12";
    first.nosso_numero = "00001111";
    first.document_number = "NF1";
    first.occurrence = "02";
    first.occurrence_text = "Entrada confirmada";
    first.category = C::kEntradaConfirmada;
    first.reasons = {{"A4", "Pagador DDA"}};
    first.due_date = Ymd(2025, 3, 10);
    first.title_value = Cents(12345);
    first.tariff = Cents(150);

    // Starts from the shared U values since this is the one title with a U; the other two are
    // built from an empty entry and so have no occurrence date or payment.
    ReturnEntry second = PaidFromU(4);
    second.bank_nosso_numero = "00002222-34";
    second.nosso_numero = "00002222";
    second.document_number = "NF2";
    second.occurrence = "06";
    second.occurrence_text = "Liquidação";
    second.category = C::kLiquidacao;
    second.closes_title = true;
    second.reasons = {{"04", "Compensação eletrônica"}};

    ReturnEntry third;
    third.line = 6;
    third.bank_nosso_numero = "00003333-56";
    third.nosso_numero = "00003333";
    third.occurrence = "AB";
    third.occurrence_text = "Cobrança a creditar (em trânsito)";
    third.reasons = {{"03", "No próprio banco"}};
    third.title_value = Cents(12345);

    EXPECT_EQ(file.entries, (std::vector<ReturnEntry>{first, second, third}));
    EXPECT_EQ(file.header.bank_name, "Banrisul");
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

TEST(Cnab240Return, SegmentsOutOfPlaceAreProblems) {
    TableRecord t = Segment("341", "T", 1, "06");
    t.Put(41, 48, "00000333");
    // The order in the file is that of the list passed to File240, not the order of declaration:
    // the orphan, sequence 3, goes last.
    TableRecord orphan = SegmentU("341", 3, "06");
    TableRecord other = SegmentU("341", 2, "02");
    const ReturnFile file = ReadReturnFile(File240("341", {t, other, orphan}));
    EXPECT_EQ(file.problems,
              (std::vector<ReturnProblem>{
                  {4, "o segmento U tem o movimento \"02\" e o segmento T da linha 3 tem \"06\""},
                  {5, "segmento U sem segmento T antes dele"}}));
    // Stops the test here on a wrong count, since entries[0] would be out of range if the list
    // were empty. The amount below shows that a mismatched U is reported and still applied.
    ASSERT_EQ(file.entries.size(), 1u);
    EXPECT_EQ(file.entries[0].amount_paid, Cents(12500));
}

}  // namespace
}  // namespace wexo::test
