/*
 * Checks the bank rules an engine hands out before any bank is chosen, then the naming of
 * remittance files. Each rule test builds its own engine and keeps it alive while it uses the
 * reference from BankRules, so calculator settings left by one test cannot reach another. The
 * barcode tests build on each other's numbers: the digit computed for 43 digits is the fifth digit
 * of the barcode that is then turned into a typeable line. The file name tests work on real files
 * in the fixture's folder, since a name counts as taken once its file exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/banco_class.hpp"
#include "support/engine_fixture.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

using test::EngineFixture;

// The factor counts days from 1997-10-07, and a day before that is negative, not clamped. After
// 9999 it restarts at 1000, not 0, so a cycle lasts 9,000 days. 2026-12-15 is 661 days after the
// restart of 2025-02-22, hence 1661.
TEST(BaseRules, DueDateFactor) {
    TWexoBoleto engine;
    TWexoBancoClass& rules = engine.Banco.BankRules();
    const std::pair<Date, const char*> cases[] = {
        {Date::FromYmd(1997, 10, 7), "0"},     {Date::FromYmd(2000, 7, 3), "1000"},
        {Date::FromYmd(2010, 5, 10), "4598"},  {Date::FromYmd(1997, 10, 6), "-1"},
        {Date::FromYmd(2025, 2, 21), "9999"},  {Date::FromYmd(2025, 2, 22), "1000"},
        {Date::FromYmd(2026, 12, 15), "1661"}, {Date::FromYmd(2049, 10, 13), "9999"},
        {Date::FromYmd(2049, 10, 14), "1000"},
    };
    for (const auto& [date, factor] : cases) {
        EXPECT_EQ(rules.DueDateFactor(date), factor) << date.Iso();
    }
}

// Modulo 11 with weights 2 to 9 from the right. "123456789" sums to 202, remainder 4, and 11 - 4 =
// 7. Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 1.
TEST(BaseRules, BarcodeCheckDigitIsNeverZero) {
    TWexoBoleto engine;
    TWexoBancoClass& rules = engine.Banco.BankRules();
    EXPECT_EQ(rules.BarcodeCheckDigit("0"), "1");          // remainder 0
    EXPECT_EQ(rules.BarcodeCheckDigit("6"), "1");          // remainder 1
    EXPECT_EQ(rules.BarcodeCheckDigit("123456789"), "7");  // remainder 4
    EXPECT_EQ(rules.BarcodeCheckDigit("0019459800000100000000001234567000000000118"), "1");
}

TEST(BaseRules, TypeableLineAlwaysCarriesCurrencyNineAndLeavesModulo10) {
    TWexoBoleto engine;
    TWexoBancoClass& rules = engine.Banco.BankRules();
    // In field 1 the digits 001900000, weighted 2 and 1 from the right, sum to 2 + 9 = 11, so 9
    // completes the next ten. The general digit 1 stands alone, before factor and value.
    EXPECT_EQ(rules.BuildTypeableLine("00191459800000100000000001234567000000000118"),
              "00190.00009 01234.567004 00000.001180 1 45980000010000");
    // Position 4 is not "9": field 1 still carries "9" (and so the same digits).
    EXPECT_EQ(rules.BuildTypeableLine("00111459800000100000000001234567000000000118").substr(0, 11),
              "00190.00009");
    // Building the line changes the calculator held by the rules, and the settings stay after the
    // call. Code that uses it next must set its own formula and weights.
    EXPECT_EQ(rules.Calculator.Formula, TWexoCalcFormula::Modulo10);
    EXPECT_EQ(rules.Calculator.FirstWeight, 1);
    EXPECT_EQ(rules.Calculator.LastWeight, 2);
    EXPECT_EQ(rules.Calculator.CurrentWeight, 2);
    // A short or empty barcode never reads past its end.
    EXPECT_NO_THROW(rules.BuildTypeableLine(""));
    EXPECT_NO_THROW(rules.BuildTypeableLine("0019"));
}

TEST(BaseRules, NeutralDefaultsAndLayoutMessages) {
    TWexoBoleto engine;
    TWexoBancoClass& rules = engine.Banco.BankRules();
    TWexoTitulo& t = engine.AddTitle();
    t.SetNossoNumero("7");
    // With no bank chosen the number is only padded to ten digits; what depends on a bank comes
    // back empty instead of failing.
    EXPECT_EQ(rules.FormatNossoNumero(t), "0000000007");
    EXPECT_EQ(rules.BuildBarcode(t), "");
    EXPECT_EQ(rules.NossoNumeroCheckDigit(t), "");
    EXPECT_EQ(rules.FormatBeneficiaryCode(t), "");
    try {
        rules.RemittanceHeader240(1);
        // Reached only when the call returns without throwing, which would otherwise pass
        // unnoticed.
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Geracao do arquivo Remessa em 240 colunas não implementada para o banco Não "
                     "definido.");
    }
    try {
        rules.RemittanceHeader400(1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Geracao do arquivo Remessa em 400 colunas não implementada o banco Não "
                     "definido.");
    }
}

class FileNames : public EngineFixture {};

// The name is cb, day, month and a two-digit number: with 01 and 02 of 15 December present, 03 is
// next. A name set by the user replaces all of this but stays in the same folder.
TEST_F(FileNames, DefaultNameIsTheFirstFreeOfTheDay) {
    const std::filesystem::path dir = folder / "remessa";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "cb151201.rem") << "x";
    std::ofstream(dir / "cb151202.rem") << "x";
    EXPECT_EQ(engine.Banco.RemittanceFileName(), (dir / "cb151203.rem").string());
    engine.SetNomeArqRemessa("meu.rem");
    EXPECT_EQ(engine.Banco.RemittanceFileName(), (dir / "meu.rem").string());
}

TEST_F(FileNames, AllNinetyNineNamesTakenIsAnError) {
    const std::filesystem::path dir = folder / "remessa";
    std::filesystem::create_directories(dir);
    for (int n = 1; n <= 99; ++n) {
        // The temporary stream closes at once, so each file exists before the name is asked for.
        // Numbers below 10 need the leading zero to match the program's names.
        std::ofstream(dir /
                      ("cb1512" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".rem"));
    }
    try {
        engine.Banco.RemittanceFileName();
        FAIL();
    } catch (const Error& e) {
        // The number never grows to three digits; the error names the last one tried.
        EXPECT_NE(std::string(e.what()).find("cb151299.rem"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace wexo
