/*
 * Checks how titles, the beneficiary and the bank selector normalise what is set on them and what
 * they refuse. Setters work with the bank, registration kind or layout in force at the moment of
 * the call, and values already stored are not reworked when these change later, so the order of
 * calls within a test matters. A refused value raises Error with an exact message and leaves the
 * earlier value in place.
 */
#include <gtest/gtest.h>

#include "engine/banco_class.hpp"
#include "engine/boleto.hpp"
#include "engine/boleto_fc.hpp"
#include "util/error.hpp"

namespace wexo {
namespace {

// No bank is selected here, and the maximum is then 10 digits. Blanks at the ends are trimmed
// before filling, so " 12 " becomes "0000000012", and an empty number becomes ten zeros.
TEST(Titulo, NossoNumeroIsTrimmedAndZeroFilledToTheBankMaximum) {
    TWexoBoleto engine;
    TWexoTitulo& t = engine.AddTitle();
    const std::pair<const char*, const char*> cases[] = {
        {"123", "0000000123"}, {" 12 ", "0000000012"}, {"", "0000000000"}, {"99", "0000000099"}};
    // The last case leaves "0000000099" stored, and the refusals below expect to find it; a case
    // added at the end changes that value.
    for (const auto& [value, stored] : cases) {
        t.SetNossoNumero(value);
        EXPECT_EQ(t.NossoNumero(), stored) << value;
    }
    // Refused, and the stored number stays: too long, or anything but digits.
    const std::pair<const char*, const char*> refused[] = {
        {"12345678901", "Tamanho Máximo do Nosso Número é: 10"},
        {"ABC", "NossoNumero \"ABC\": use apenas dígitos (0 a 9)"},
        {"-5", "NossoNumero \"-5\": use apenas dígitos (0 a 9)"},
        {"12.5", "NossoNumero \"12.5\": use apenas dígitos (0 a 9)"},
        {"1 2", "NossoNumero \"1 2\": use apenas dígitos (0 a 9)"},
        {"7\x1b[2J", "NossoNumero \"7\\x1b[2J\": use apenas dígitos (0 a 9)"},
    };
    for (const auto& [value, message] : refused) {
        try {
            t.SetNossoNumero(value);
            // ADD_FAILURE records the failure and lets the loop go on, where FAIL would leave the
            // test at the first accepted value.
            ADD_FAILURE() << value;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(t.NossoNumero(), "0000000099");
    }
}

// With Banco do Brasil the width is 2. Numbers are filled or lose their leading zeros to fit,
// "0009" giving "09", and "123" keeps its first two digits. "0", "-5" and letters stay as given.
TEST(Titulo, CarteiraFollowsTheWalletWidth) {
    TWexoBoleto engine;
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    const std::pair<const char*, const char*> cases[] = {
        {"9", "09"}, {"0009", "09"}, {"123", "12"}, {"SR", "SR"}, {"0", "0"}, {"-5", "-5"}};
    for (const auto& [value, stored] : cases) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetCarteira(value);
        EXPECT_EQ(t.Carteira(), stored) << value;
    }
    // Without a selected bank nothing of the wallet is kept.
    TWexoBoleto none;
    TWexoTitulo& t = none.AddTitle();
    t.SetCarteira("18");
    EXPECT_EQ(t.Carteira(), "");
}

TEST(Titulo, DefaultsNameTheSelectedBankAndTheClock) {
    TWexoBoleto engine;
    const FixedClock clock(DateTime(Date::FromYmd(2026, 12, 15), 3600));
    // The clock has to be set before the title is added, since the title takes its processing date
    // when it is created.
    engine.SetClock(clock);
    TWexoTitulo& before = engine.AddTitle();
    EXPECT_EQ(before.LocalPagamento, "Pagar preferencialmente nas agencias do Não definido");
    EXPECT_EQ(before.DataProcessamento, clock.Now());
    EXPECT_EQ(before.EspecieDoc, "DM");
    EXPECT_EQ(before.Aceite, TWexoAceite::acNao);
    EXPECT_EQ(before.OcorrenciaOriginal.Titulo, &before);
    // The bank's name goes into the payment text at creation: the title added earlier says "Não
    // definido", and only the one added after this selection names the bank.
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(engine.AddTitle().LocalPagamento,
              "Pagar preferencialmente nas agencias do Banco do Brasil");
    EXPECT_EQ(engine.ListadeBoletos.Count(), 2u);
    engine.ListadeBoletos.Clear();
    EXPECT_TRUE(engine.ListadeBoletos.Empty());
}

TEST(ListadeBoletos, IndexOfFindsEveryTitleInAnyOrder) {
    TWexoBoleto engine;
    std::vector<TWexoTitulo*> titles;
    for (int i = 0; i < 5; ++i)
        titles.push_back(&engine.AddTitle());
    // Steps forward, skips ahead, goes back and repeats, so a lookup that relied on being called
    // in list order would fail.
    for (std::size_t i : {0u, 1u, 2u, 4u, 3u, 3u, 0u, 4u}) {
        EXPECT_EQ(engine.ListadeBoletos.IndexOf(*titles[i]), i);
    }
    TWexoBoleto other;
    // A title of another engine is not found, and the result is then the number of titles in the
    // list, 5.
    EXPECT_EQ(engine.ListadeBoletos.IndexOf(other.AddTitle()), 5u);
    engine.ListadeBoletos.Clear();
    EXPECT_EQ(engine.ListadeBoletos.IndexOf(*titles[0]), 0u) << "an empty list holds nothing";
}

TEST(Titulo, InstalmentsAreCheckedOnlyForBooklets) {
    TWexoBoleto engine;
    TWexoBoletoFCClass printer;
    // The link to the printer is what gives the title a layout to consult; the booklet check
    // depends on it.
    printer.SetWexoBoleto(&engine);
    printer.LayOut = TWexoBolLayOut::lCarne;
    TWexoTitulo& t = engine.AddTitle();
    t.SetTotalParcelas(3);
    t.SetParcela(3);
    // Instalment 3 of 3 is allowed and 4 of 3 is not. The refused call leaves 3 stored.
    EXPECT_THROW(t.SetParcela(4), Error);
    EXPECT_EQ(t.Parcela(), 3);
    try {
        // The same rule seen from the other side: a total of 2 would fall below the current
        // instalment 3. This setter has its own message, different from the one SetParcela gives.
        t.SetTotalParcelas(2);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(
            e.what(),
            "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
    }
    try {
        t.SetParcela(5);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
    }
    // Once the layout is no longer the booklet, the same setters take instalment 5 of a total of
    // 1.
    printer.LayOut = TWexoBolLayOut::lFatura;
    t.SetParcela(5);
    t.SetTotalParcelas(1);
    EXPECT_EQ(t.Parcela(), 5);
    EXPECT_EQ(t.TotalParcelas(), 1);
}

// Before a bank is selected the widths are 4 for the agency and 10 for the account. A lone "0" is
// not filled, while "-5" is filled as plain text to "00-5".
TEST(Cedente, AgencyAndAccountUseTheWidthsOfTheBankSelectedThen) {
    TWexoBoleto engine;
    engine.Cedente.SetAgencia("284");
    engine.Cedente.SetConta("79489");
    EXPECT_EQ(engine.Cedente.Agencia(), "0284");
    EXPECT_EQ(engine.Cedente.Conta(), "0000079489");
    engine.Cedente.SetAgencia("0");
    EXPECT_EQ(engine.Cedente.Agencia(), "0");
    engine.Cedente.SetAgencia("12a4");
    EXPECT_EQ(engine.Cedente.Agencia(), "12a4");
    engine.Cedente.SetAgencia("-5");
    EXPECT_EQ(engine.Cedente.Agencia(), "00-5");
    engine.Cedente.SetConta("12345678");
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(engine.Cedente.Conta(), "0012345678");  // not re-normalised
    // Banco do Brasil has an account width of 5, and a longer number keeps its first five digits.
    engine.Cedente.SetConta("87654321");
    EXPECT_EQ(engine.Cedente.Conta(), "87654");
}

TEST(Cedente, CnpjCpfIsValidatedAndFormattedByKind) {
    TWexoBoleto engine;
    // With no registration kind chosen the text is stored unchecked and unformatted.
    engine.Cedente.SetCNPJCPF("anything");
    EXPECT_EQ(engine.Cedente.CNPJCPF(), "anything");
    engine.Cedente.TipoInscricao = TWexoPessoa::pJuridica;
    engine.Cedente.SetCNPJCPF("11222333000181");
    EXPECT_EQ(engine.Cedente.CNPJCPF(), "11.222.333/0001-81");
    try {
        engine.Cedente.SetCNPJCPF("11144477735");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "CNPJ deve ter 14 digitos. (Apenas numeros)");
    }
    EXPECT_EQ(engine.Cedente.CNPJCPF(), "11.222.333/0001-81");
    // The kind has to be set before the number, because SetCNPJCPF checks against the kind held at
    // that moment: the same 11 digits were refused as a CNPJ just above.
    engine.Cedente.TipoInscricao = TWexoPessoa::pFisica;
    engine.Cedente.SetCNPJCPF("11144477735");
    EXPECT_EQ(engine.Cedente.CNPJCPF(), "111.444.777-35");
}

TEST(Banco, SelectorKeepsOrReplacesTheRuleObject) {
    TWexoBoleto engine;
    EXPECT_EQ(engine.Banco.Nome(), "Não definido");
    EXPECT_EQ(engine.Banco.Numero(), 0);
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    // Compares addresses, not contents: selecting the same bank again must keep the rule object,
    // so that references to it stay good.
    const TWexoBancoClass* rules = &engine.Banco.BankRules();
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(&engine.Banco.BankRules(), rules);
    EXPECT_EQ(engine.Banco.Numero(), 1);
    EXPECT_EQ(engine.Banco.Digito(), 9);
    EXPECT_EQ(engine.Banco.Nome(), "Banco do Brasil");
    EXPECT_EQ(engine.Banco.WalletWidth(), 2);
    try {
        TWexoBanco orphan(nullptr);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Aowner deve ser do tipo TWexoBoleto");
    }
    TWexoTipoCobranca tipo{};
    EXPECT_TRUE(ParseTipoCobranca("cobHSBC", tipo));
    EXPECT_EQ(tipo, TWexoTipoCobranca::cobHSBC);
    EXPECT_FALSE(ParseTipoCobranca("cobNada", tipo));
    EXPECT_EQ(TipoCobrancaName(TWexoTipoCobranca::cobSicred), "cobSicred");
}

}  // namespace
}  // namespace wexo
