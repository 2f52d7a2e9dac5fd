// The two example return files (Banco do Brasil CNAB 240, Bradesco CNAB 400) read to the
// values worked out by hand from the banks' tables.
#include <gtest/gtest.h>

#include "engine/return_file.hpp"
#include "support/return_files.hpp"

namespace wexo::test {
namespace {

using C = ReturnCategory;

// Reads each example file once and compares header, entries, totals and problems with hand-built
// values. The comparisons are of whole structures, so a field left out below is expected at its
// default, and a change to an example file must be matched here. Between them the files cover both
// layouts, each with a paid title and one that is not.
TEST(ReturnExamples, BancoDoBrasil240) {
    const ReturnFile file = ReadReturnFile(ExampleReturnFile("bb_240.ret"));

    ReturnHeader header;
    header.bank = 1;
    header.bank_name = "Banco do Brasil";
    header.layout = TWexoLayoutRemessa::c240;
    header.file_sequence = 123;
    header.generated = Ymd(2025, 3, 15);
    header.credit_date = Ymd(2025, 3, 17);
    EXPECT_EQ(file.header, header);

    ReturnEntry paid;
    paid.line = 3;
    // Seven digits of convênio, 1234567, followed by the ten that nosso_numero keeps.
    paid.bank_nosso_numero = "12345670000000101";
    paid.nosso_numero = "0000000101";
    paid.company_use = "PED-1001";
    paid.document_number = "NF1001";
    paid.occurrence = "06";
    paid.occurrence_text = "Liquidação";
    paid.category = C::kLiquidacao;
    paid.closes_title = true;
    paid.reasons = {{"04", "Compensação eletrônica"}};
    paid.occurrence_date = Ymd(2025, 3, 14);
    paid.due_date = Ymd(2025, 3, 10);
    paid.credit_date = Ymd(2025, 3, 17);
    paid.title_value = Cents(15000);
    paid.amount_paid = Cents(15375);
    // The amounts balance in this file: 150.00 + 3.75 interest is the 153.75 paid, and less the
    // 2.50 tariff it is the 151.25 credited.
    paid.amount_credited = Cents(15125);
    paid.interest_and_fine = Cents(375);
    paid.tariff = Cents(250);

    ReturnEntry registered;
    registered.line = 5;
    registered.bank_nosso_numero = "12345670000000102";
    registered.nosso_numero = "0000000102";
    registered.company_use = "PED-1002";
    registered.document_number = "NF1002";
    registered.occurrence = "02";
    registered.occurrence_text = "Entrada confirmada";
    registered.category = C::kEntradaConfirmada;
    registered.reasons = {{"A4", "Pagador DDA"}};
    registered.occurrence_date = Ymd(2025, 3, 14);
    registered.due_date = Ymd(2025, 4, 30);
    registered.title_value = Cents(8990);
    // Nothing was paid, yet the field is set to zero and not left at its default.
    registered.amount_credited = Money();
    registered.tariff = Cents(120);

    EXPECT_EQ(file.entries, (std::vector<ReturnEntry>{paid, registered}));
    // One lot, eight records and two titles. The records are two headers, four segments and two
    // trailers; the value is 150.00 + 89.90 = 239.90.
    EXPECT_EQ(file.totals, (ReturnTotals{1, 8, 2, Cents(23990)}));
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

TEST(ReturnExamples, Bradesco400) {
    const ReturnFile file = ReadReturnFile(ExampleReturnFile("bradesco_400.ret"));

    ReturnHeader header;
    header.bank = 237;
    header.bank_name = "Bradesco";
    header.layout = TWexoLayoutRemessa::c400;
    header.file_sequence = 42;
    header.generated = Ymd(2025, 3, 15);
    header.credit_date = Ymd(2025, 3, 17);
    EXPECT_EQ(file.header, header);

    ReturnEntry paid;
    paid.line = 2;
    // Eleven digits and a check digit, joined by a hyphen; nosso_numero drops the check digit but
    // keeps the leading zeros.
    paid.bank_nosso_numero = "00000002001-2";
    paid.nosso_numero = "00000002001";
    paid.company_use = "PED-2001";
    paid.document_number = "NF2001";
    paid.occurrence = "06";
    paid.occurrence_text = "Liquidação normal";
    paid.category = C::kLiquidacao;
    paid.closes_title = true;
    paid.occurrence_date = Ymd(2025, 3, 14);
    paid.due_date = Ymd(2025, 3, 10);
    paid.credit_date = Ymd(2025, 3, 17);
    paid.title_value = Cents(25000);
    // 250.00 + 3.40 interest. The credited amount is left unset for this bank, even on a paid
    // title.
    paid.amount_paid = Cents(25340);
    paid.interest_and_fine = Cents(340);
    paid.tariff = Cents(250);

    ReturnEntry rejected;
    rejected.line = 3;
    rejected.bank_nosso_numero = "00000002002-0";
    rejected.nosso_numero = "00000002002";
    rejected.company_use = "PED-2002";
    rejected.document_number = "NF2002";
    rejected.occurrence = "03";
    rejected.occurrence_text = "Entrada rejeitada";
    rejected.category = C::kEntradaRejeitada;
    // Reason texts depend on the bank and layout: 08 is an invalid number here, but concerns the
    // payer's name in Itaú's CNAB 240 table.
    rejected.reasons = {{"08", "Nosso número inválido"}, {"16", "Data de vencimento inválida"}};
    rejected.occurrence_date = Ymd(2025, 3, 14);
    rejected.due_date = Ymd(2025, 4, 30);
    rejected.title_value = Cents(8990);

    EXPECT_EQ(file.entries, (std::vector<ReturnEntry>{paid, rejected}));
    // Four records, counting header and trailer. The title count and value are zero although one
    // title was paid: the liquidations declared in this trailer are checked against the entries
    // but are not part of these totals.
    EXPECT_EQ(file.totals, (ReturnTotals{std::nullopt, 4, 0, Money()}));
    EXPECT_EQ(file.problems, std::vector<ReturnProblem>{});
}

}  // namespace
}  // namespace wexo::test
