// Reading a boleto back from its typeable line or barcode: the worked Bradesco title both ways,
// each check digit that does not hold named, the due-date factor's two cycles, and what is no
// bank boleto refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/boleto_decoder.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

// Bradesco, carteira 09, nosso número 1, R$ 100,00, factor 4598: due 2010-05-10 before the
// factor restarted, 2034-12-30 after.
const std::string kBarcode = "23799459800000100001234090000000000100123450";
const std::string kLine = "23791.23405 90000.000001 01001.234507 9 45980000010000";
const Date kToday = Date::FromYmd(2026, 12, 16);

std::string ErrorOf(const std::string& text) {
    try {
        DecodeBoleto(text, kToday);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(BoletoDecoder, ALineAndItsBarcodeSayTheSame) {
    for (const std::string& text :
         {kLine, kBarcode, std::string("23791-23405 90000.000001 0100123450794598 0000010000")}) {
        SCOPED_TRACE(text);
        const DecodedBoleto d = DecodeBoleto(text, Date::FromYmd(2010, 1, 1));
        EXPECT_EQ(d.barcode, kBarcode);
        EXPECT_EQ(d.typeable_line, kLine);
        EXPECT_EQ(d.bank, "237");
        EXPECT_EQ(d.currency, "9");
        EXPECT_EQ(d.factor, "4598");
        EXPECT_EQ(d.due, Date::FromYmd(2010, 5, 10));
        EXPECT_EQ(d.cycle_start, Date::FromYmd(2000, 7, 3));
        EXPECT_EQ(d.value, Money::FromCents(10000));
        EXPECT_EQ(d.free_field, "1234090000000000100123450");
        EXPECT_EQ(d.problems, std::vector<std::string>{});
    }
}

// One digit changed in each field of the line, and in the barcode's value.
TEST(BoletoDecoder, EachCheckDigitThatDoesNotHoldIsNamed) {
    const auto changed = [](std::string text, std::size_t at) {
        text[at] = text[at] == '9' ? '0' : static_cast<char>(text[at] + 1);
        return text;
    };
    struct Case {
        std::string text;
        std::vector<std::string> problems;
    };
    const std::string general = "dígito geral do código de barras: dígito ";
    const std::vector<Case> cases = {
        {changed(kLine, 2), {"campo 1: dígito 5, deveria ser 3", general + "9, deveria ser 7"}},
        {changed(kLine, 10), {"campo 1: dígito 6, deveria ser 5"}},
        {changed(kLine, 14), {"campo 2: dígito 1, deveria ser 0", general + "9, deveria ser 6"}},
        {changed(kLine, 27), {"campo 3: dígito 7, deveria ser 6", general + "9, deveria ser 1"}},
        {changed(kLine, 38), {general + "0, deveria ser 9"}},
        {changed(kLine, 49), {general + "9, deveria ser 2"}},
        {changed(kBarcode, 14), {general + "9, deveria ser 2"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DecodedBoleto d = DecodeBoleto(c.text, kToday);
        EXPECT_EQ(d.problems, c.problems);
        EXPECT_FALSE(d.Valid());
    }
}

// The factor restarted at 1000 on 2025-02-22: one factor names days 9,000 days apart, and the
// one closest to the reference date is taken.
TEST(BoletoDecoder, TheFactorNamesTheDueDateClosestToTheReference) {
    // Banco do Brasil, factor 1000, R$ 10,00.
    std::string barcode = "00190100000000010000000000000000000000000017";
    for (char digit = '1'; digit <= '9'; ++digit) {
        barcode[4] = digit;
        if (DecodeBoleto(barcode, kToday).Valid()) break;
    }
    struct Case {
        Date reference, due, cycle_start;
    };
    const std::vector<Case> cases = {
        {Date::FromYmd(2025, 3, 1), Date::FromYmd(2025, 2, 22), Date::FromYmd(2025, 2, 22)},
        {Date::FromYmd(2001, 1, 1), Date::FromYmd(2000, 7, 3), Date::FromYmd(2000, 7, 3)},
        {Date::FromYmd(1998, 1, 1), Date::FromYmd(2000, 7, 3), Date::FromYmd(2000, 7, 3)},
        {Date::FromYmd(2050, 1, 1), Date::FromYmd(2049, 10, 14), Date::FromYmd(2049, 10, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference.Iso());
        const DecodedBoleto d = DecodeBoleto(barcode, c.reference);
        EXPECT_TRUE(d.Valid());
        EXPECT_EQ(d.due, c.due);
        EXPECT_EQ(d.cycle_start, c.cycle_start);
    }
    barcode.replace(5, 4, "0000");
    for (char digit = '1'; digit <= '9'; ++digit) {
        barcode[4] = digit;
        if (DecodeBoleto(barcode, kToday).Valid()) break;
    }
    EXPECT_TRUE(DecodeBoleto(barcode, kToday).due.IsNull());
    // The worked title, read today, lies in the second cycle.
    EXPECT_EQ(DecodeBoleto(kBarcode, kToday).due, Date::FromYmd(2034, 12, 30));
    EXPECT_EQ(DecodeBoleto(kBarcode, kToday).cycle_start, Date::FromYmd(2025, 2, 22));
}

TEST(BoletoDecoder, WhatIsNoBankBoletoIsRefused) {
    EXPECT_EQ(ErrorOf("836200000005 667800481000 180975657313 001589636081"),
              "Começa com 8: é uma guia de arrecadação (concessionárias e tributos, 48 dígitos), "
              "não um boleto bancário");
    EXPECT_EQ(ErrorOf(kBarcode.substr(1)),
              "Tem 43 dígitos: uma linha digitável tem 47 e um código de barras 44");
    EXPECT_EQ(ErrorOf("2379x"),
              "\"2379x\" não é uma linha digitável nem um código de barras: só "
              "dígitos, espaços, pontos e hífens");
}

}  // namespace
}  // namespace wexo
