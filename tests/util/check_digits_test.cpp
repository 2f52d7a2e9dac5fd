/*
 * Checks the check-digit calculator and the CNPJ and CPF validator, mostly through tables of
 * inputs and expected results. The calculator is set up through its fields, run with Calculate,
 * and read back through the sum, remainder and digit it leaves there. The validator is given a
 * kind and a document, and its verdict is compared by return value, stored message and callback.
 */
#include <gtest/gtest.h>

#include "util/calc_digito.hpp"
#include "util/error.hpp"
#include "util/validador.hpp"

namespace wexo {
namespace {

struct CalcCase {
    TWexoCalcFormula formula;
    int first, last, current;
    const char* document;
    int sum, remainder, digit;
};

TEST(CalcDigito, Table) {
    using F = TWexoCalcFormula;
    // Weights run from the rightmost character and start over after the last one. For "123456789"
    // the sum is 18+24+28+30+30+28+24+18+2 = 202, which leaves 4 modulo 11, and 11-4 gives 7. In
    // "1A1" the letter adds nothing but uses up a weight: 2+4 = 6. A first weight above the last
    // counts down: 9+8 = 17.
    const CalcCase cases[] = {
        {F::Modulo11, 2, 9, 0, "123456789", 202, 4, 7},
        {F::Modulo11, 2, 9, 0, "0", 0, 0, 0},
        {F::Modulo11, 2, 9, 0, "", 0, 0, 0},
        {F::Modulo11, 2, 9, 0, "1A1", 6, 6, 5},
        {F::Modulo11, 2, 9, 0, "6", 12, 1, 0},  // remainder 1 also gives 0
        {F::Modulo10, 1, 2, 2, "123", 10, 0, 0},
        {F::Modulo10, 1, 2, 2, "5", 1, 1, 9},
        {F::Modulo10, 1, 2, 2, "9", 9, 9, 1},  // 18 counts 9
        {F::Modulo11, 9, 2, 0, "11", 17, 6, 5},
        {F::Modulo11Alt, 2, 9, 0, "123456789", 202, 4, 7},
    };
    for (const auto& c : cases) {
        TWexoCalcDigito calc;
        calc.Formula = c.formula;
        calc.FirstWeight = c.first;
        calc.LastWeight = c.last;
        calc.CurrentWeight = c.current;
        calc.Document = c.document;
        calc.Calculate();
        EXPECT_EQ(calc.DigitSum, c.sum) << c.document;
        EXPECT_EQ(calc.Remainder, c.remainder) << c.document;
        EXPECT_EQ(calc.FinalDigit, c.digit) << c.document;
    }
}

TEST(CalcDigito, SettingsPersistAndDocumentIsTrimmed) {
    TWexoCalcDigito calc;
    calc.Formula = TWexoCalcFormula::Modulo10;
    calc.FirstWeight = 1;
    calc.LastWeight = 2;
    calc.CurrentWeight = 2;
    calc.Document = " 123 ";
    calc.Calculate();
    EXPECT_EQ(calc.Document, "123");
    calc.Document = "5";
    calc.Calculate();
    // The weight starts at 2 again: 5 doubled is 10, which counts 1 and gives 9. Had the weight
    // carried on from "123", it would be 1 and the digit 5.
    EXPECT_EQ(calc.FinalDigit, 9);
    calc.ResetDefaults();
    // The reset restores the formula but leaves the document and the last result alone.
    EXPECT_EQ(calc.Document, "5");
    EXPECT_EQ(calc.Formula, TWexoCalcFormula::Modulo11);
    EXPECT_EQ(calc.FinalDigit, 9);
}

struct DocCase {
    TWexoValTipoDocto kind;
    const char* document;
    const char* error;  // empty when valid
};

TEST(Validador, Messages) {
    using K = TWexoValTipoDocto;
    // Punctuation is accepted, a blank inside the number is not. All zeros would satisfy the
    // modulo 11 arithmetic, yet is refused.
    const DocCase cases[] = {
        {K::docCNPJ, "11222333000181", ""},
        {K::docCNPJ, "11.222.333/0001-81", ""},
        {K::docCNPJ, "11.222.333/0001-82", "CNPJ inválido."},
        {K::docCNPJ, "11222333 000181", "CNPJ deve ter 14 digitos. (Apenas numeros)"},
        {K::docCNPJ, "00000000000000", "CNPJ inválido."},
        {K::docCNPJ, "11111111111111", "CNPJ inválido."},
        {K::docCNPJ, "", "CNPJ não pode ser vazio."},
        {K::docCPF, "11144477735", ""},
        {K::docCPF, "111.444.777-35", ""},
        {K::docCPF, "11144477736", "CPF inválido."},
        {K::docCPF, "00000000000", "CPF inválido !"},
        {K::docCPF, "1114447773", "CPF deve ter 11 digitos. (Apenas numeros)"},
        {K::docCPF, "", "CPF não pode ser vazio."},
    };
    for (const auto& c : cases) {
        TWexoValidador v;
        v.TipoDocto = c.kind;
        v.SetDocumento(c.document);
        std::string reported;
        v.OnMsgErro = [&](const std::string& m) { reported = m; };
        EXPECT_EQ(v.Validate(), c.error[0] == '\0') << c.document;
        EXPECT_EQ(v.ErrorMessage(), c.error) << c.document;
        // For a valid document reported must still be empty.
        EXPECT_EQ(reported, c.error) << c.document;
    }
}

TEST(Validador, RaisesShowsDigitsAdjustsAndFormats) {
    TWexoValidador v;
    v.TipoDocto = TWexoValTipoDocto::docCNPJ;
    v.RaiseExcept = true;
    v.ExibeDigitoCorreto = true;
    v.SetDocumento("11222333000182");
    try {
        v.Validate();
        FAIL();
    } catch (const Error& e) {
        // The message gives the calculated digits, 81, not the 82 that was set.
        EXPECT_STREQ(e.what(), "CNPJ inválido... Digito calculado: 81");
    }
    v.SetDocumento("11222333000181");
    EXPECT_EQ(v.FormatDocument(), "11.222.333/0001-81");

    TWexoValidador cpf;
    cpf.PermiteVazio = true;
    // No kind or document was set: the empty document passes because of PermiteVazio.
    EXPECT_TRUE(cpf.Validate());
    cpf.SetDocumento("1144477735");
    cpf.AjustarTamanho = true;
    EXPECT_FALSE(cpf.Validate());  // 01144477735 has other digits
    cpf.SetDocumento("12345678901");
    // Formatting does not need valid check digits; 123456789 would call for 09.
    EXPECT_EQ(cpf.FormatDocument(), "123.456.789-01");
    cpf.SetDocumento("2345678901");
    // AjustarTamanho is still on, so the ten digits get a zero in front.
    EXPECT_EQ(cpf.FormatDocument(), "023.456.789-01");
}

}  // namespace
}  // namespace wexo
