/*
 * Builds the sample engines that the benchmarks run on. SampleEngine sets up one beneficiary,
 * replaces the codes for the banks that need another width, then appends the titles and has
 * FillSampleTitle fill each with the carteira from SampleCarteira. A caller that feeds titles one
 * at a time asks for an engine with 0 titles and uses the other two functions itself. Title values
 * depend only on the title number and the carteira, so runs repeat the same input.
 */
#include "bank_samples.hpp"

namespace wexo::bench {

std::string SampleCarteira(TWexoTipoCobranca tipo) {
    switch (tipo) {
        case TWexoTipoCobranca::cobBancoDoBrasil:
            return "18";
        case TWexoTipoCobranca::cobCaixaEconomica:
            return "SR";
        case TWexoTipoCobranca::cobHSBC:
            return "000";
        default:
            return "1";
    }
}

void FillSampleTitle(TWexoTitulo& t, int i, const std::string& carteira) {
    // The remainder keeps the number within six digits; title 1000001 gets "1" again.
    t.SetNossoNumero(std::to_string(i % 1000000));
    t.SetCarteira(carteira);
    // Due dates cycle through 300 days: title 299 falls on 2027-10-27 and title 300 on 2027-01-01.
    t.Vencimento = Date::FromYmd(2027, 1, 1).AddDays(i % 300);
    t.DataDocumento = Date::FromYmd(2026, 12, 15);
    t.NumeroDocumento = "NF" + std::to_string(i);
    // Amounts run from 100.00 to 599.99, so neighbouring titles differ by one cent.
    t.ValorDocumento = Money::FromCents(10000 + i % 50000);
    t.Sacado.NomeSacado = "José da Silva Conceição";
    t.Sacado.CNPJCPF = "11144477735";
    t.Sacado.Logradouro = "Av. Paulista";
    t.Sacado.Numero = "1000";
    t.Sacado.Bairro = "Bela Vista";
    t.Sacado.Cidade = "São Paulo";
    t.Sacado.UF = "SP";
    t.Sacado.CEP = "01310100";
}

std::unique_ptr<TWexoBoleto> SampleEngine(TWexoTipoCobranca tipo, int titles, const Clock& clock) {
    auto engine = std::make_unique<TWexoBoleto>();
    engine->SetClock(clock);
    engine->Banco.SetTipoCobranca(tipo);
    TWexoCedente& c = engine->Cedente;
    c.Nome = "Empresa de Benchmark Ltda";
    c.CodigoCedente = "1234567";
    c.CodigoTransmissao = "12345678901234567890";
    c.TipoInscricao = TWexoPessoa::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.Modalidade = "01";
    c.Convenio = "1234567";
    // The beneficiary codes whose width the bank's barcode fixes.
    if (tipo == TWexoTipoCobranca::cobCaixaEconomica) c.CodigoCedente = "123456";
    if (tipo == TWexoTipoCobranca::cobSicred) {
        c.CodigoCedente = "12345";
        c.Modalidade = "1";
    }
    c.Cidade = "São Paulo";
    c.UF = "SP";
    c.CEP = "01001000";
    const std::string carteira = SampleCarteira(tipo);
    for (int i = 1; i <= titles; ++i)
        FillSampleTitle(engine->AddTitle(), i, carteira);
    return engine;
}

}  // namespace wexo::bench
