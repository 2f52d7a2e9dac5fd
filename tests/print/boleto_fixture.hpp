// An engine with a fixed clock, a beneficiary and sample titles, linked to the printing
// component; the interactive outputs are recorded instead of opening windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/banco_class.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "support/engine_fixture.hpp"

namespace wexo::test {

// A bank as the printing tests use it: its selector value, the carteira of its sample titles
// and the settings its rules need beyond the common ones.
struct PrintBankCase {
    TWexoTipoCobranca tipo;
    const char* carteira;
    std::function<void(TWexoCedente&, TWexoTitulo&)> adjust;
};

inline void PrintTo(const PrintBankCase& bank, std::ostream* os) {
    *os << TipoCobrancaName(bank.tipo);
}

class PrintFixture : public EngineFixture {
  protected:
    PrintFixture() {
        fc.SetWexoBoleto(&engine);
        fc.SoftwareHouse = "Wexo Sistemas";
        fc.SetDirLogo((folder / "Logos").string());
        fc.Interactive.preview = [this](const Document& pages, int copies) {
            previews.push_back(pages.pages.size());
            preview_copies = copies;
        };
        fc.Interactive.print = [this](const Document& pages, int copies, bool setup) {
            printed.push_back(pages.pages.size());
            print_copies = copies;
            print_setup = setup;
        };
        fc.Interactive.show_error = [this](const std::string& message) {
            errors.push_back(message);
        };
    }

    void SetUpBeneficiary(const PrintBankCase& bank) {
        engine.Banco.SetTipoCobranca(bank.tipo);
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Loja";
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
        c.Logradouro = "Rua das Flores";
        c.NumeroRes = "100";
        c.Bairro = "Centro";
        c.Cidade = "São Paulo";
        c.UF = "SP";
        c.CEP = "01001-000";
    }

    // Title i (from 1) with values that differ from title to title.
    TWexoTitulo& AddSampleTitle(const PrintBankCase& bank, int i) {
        TWexoTitulo& t = engine.AddTitle();
        t.SetNossoNumero(std::to_string(100 + i));
        t.SetCarteira(bank.carteira);
        t.Vencimento = Date::FromYmd(2027, 1, 10).AddDays(i);
        t.DataDocumento = Date::FromYmd(2026, 12, 1);
        t.DataProcessamento = DateTime(Date::FromYmd(2026, 11, 30), 0);
        t.NumeroDocumento = "NF" + std::to_string(4700 + i);
        t.ValorDocumento = Money::FromCents(123456 + 111 * i);
        t.Mensagem = {"Referente à parcela " + std::to_string(i)};
        t.Sacado.Pessoa = TWexoPessoa::pFisica;
        t.Sacado.NomeSacado = "Cliente Número " + std::to_string(i);
        t.Sacado.CNPJCPF = "11144477735";
        t.Sacado.Logradouro = "Av. Paulista";
        t.Sacado.Numero = std::to_string(1000 + i);
        t.Sacado.Bairro = "Bela Vista";
        t.Sacado.Cidade = "São Paulo";
        t.Sacado.UF = "SP";
        t.Sacado.CEP = "01310-100";
        if (bank.adjust) bank.adjust(engine.Cedente, t);
        return t;
    }

    // A title whose texts are as long as the integration table's columns allow (names of 40
    // characters, a city of 30), in capitals, with a long payment place and beneficiary
    // address, more instructions than the memos hold and the largest amount a barcode takes.
    TWexoTitulo& AddLongestTitle(const PrintBankCase& bank) {
        TWexoCedente& c = engine.Cedente;
        c.Nome = "DISTRIBUIDORA DE MATERIAIS ELETRICOS LTD";
        c.Logradouro = "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK";
        c.NumeroRes = "12345";
        c.Complemento = "CONJUNTO 1501 BLOCO B";
        c.Bairro = "PARQUE INDUSTRIAL TOMAS";
        c.Cidade = "SAO JOSE DOS CAMPOS";
        TWexoTitulo& t = AddSampleTitle(bank, 1);
        t.NumeroDocumento = "NFE 000123456/2026-A";
        t.ValorDocumento = Money::FromCents(9999999999);
        t.LocalPagamento =
            "PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO; APOS O VENCIMENTO SOMENTE NAS AGENCIAS "
            "DO BANCO EMISSOR";
        t.Mensagem = {"NAO RECEBER APOS 30 DIAS DO VENCIMENTO",
                      "APOS O VENCIMENTO COBRAR MULTA DE 2% SOBRE O VALOR DO DOCUMENTO E JUROS DE "
                      "MORA DE 1% AO MES PRO RATA DIE",
                      "REFERENTE AS NOTAS FISCAIS 123456, 123457 E 123458",
                      "SUJEITO A PROTESTO APOS 5 DIAS UTEIS DO VENCIMENTO",
                      "EM CASO DE DUVIDAS LIGUE PARA O NOSSO ATENDIMENTO",
                      "SEXTA LINHA DAS INSTRUCOES",
                      "SETIMA LINHA DAS INSTRUCOES",
                      "OITAVA LINHA DAS INSTRUCOES",
                      "NONA LINHA DAS INSTRUCOES",
                      "DECIMA LINHA DAS INSTRUCOES",
                      "DECIMA PRIMEIRA LINHA DAS INSTRUCOES",
                      "DECIMA SEGUNDA LINHA DAS INSTRUCOES"};
        t.Sacado.Pessoa = TWexoPessoa::pJuridica;
        t.Sacado.NomeSacado = "COMERCIAL DE ALIMENTOS E BEBIDAS MW LTDA";
        t.Sacado.CNPJCPF = "11444777000161";
        t.Sacado.Logradouro = "AVENIDA GOVERNADOR JORGE LACERDA FILHO";
        t.Sacado.Numero = "99999";
        t.Sacado.Complemento = " SALA 1234 TORRE SUL";
        t.Sacado.Cidade = "VILA BELA DA SANTISSIMA TRINDA";
        t.Sacado.UF = "MT";
        t.Sacado.CEP = "78245-000";
        return t;
    }

    void AddSampleTitles(const PrintBankCase& bank, int count) {
        for (int i = 1; i <= count; ++i)
            AddSampleTitle(bank, i);
    }

    TWexoBoletoFCFortes fc;
    std::vector<std::size_t> previews;
    std::vector<std::size_t> printed;
    std::vector<std::string> errors;
    int preview_copies = 0;
    int print_copies = 0;
    bool print_setup = false;
};

// The banks whose titles the printing tests render; Banco do Brasil first.
inline const std::vector<PrintBankCase>& PrintBanks() {
    static const std::vector<PrintBankCase> banks = {
        {TWexoTipoCobranca::cobBancoDoBrasil, "18", nullptr},
        {TWexoTipoCobranca::cobCaixaEconomica, "RG",
         [](TWexoCedente& c, TWexoTitulo&) { c.CodigoCedente = "123456"; }},
        {TWexoTipoCobranca::cobCaixaSicob, "",
         [](TWexoCedente& c, TWexoTitulo&) { c.CodigoCedente = "87000012345"; }},
        {TWexoTipoCobranca::cobBancoob, "1", nullptr},
        {TWexoTipoCobranca::cobBradesco, "09", nullptr},
        {TWexoTipoCobranca::cobItau, "109", nullptr},
    };
    return banks;
}

}  // namespace wexo::test
