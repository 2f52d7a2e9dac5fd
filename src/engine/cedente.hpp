// TWexoCedente: the beneficiary who issues the titles and owns the bank account.
//
// Agency and account are normalised with the widths of the bank selected at the moment of the
// assignment; the CNPJ/CPF is validated and stored in its display mask.
#pragma once

#include <cstdint>
#include <string>

#include "engine/titulo.hpp"

namespace wexo {

class TWexoBoleto;

enum class TWexoResponEmissao : std::uint8_t {
    tbCliEmite = 0,
    tbBancoEmite = 1,
    tbBancoReemite = 2,
    tbBancoNaoReemite = 3
};

class TWexoCedente {
  public:
    explicit TWexoCedente(TWexoBoleto* owner) : owner_(owner) {}
    TWexoCedente(const TWexoCedente&) = delete;
    TWexoCedente& operator=(const TWexoCedente&) = delete;

    std::string CodigoTransmissao;
    std::string Logradouro;
    std::string Bairro;
    std::string NumeroRes;
    std::string CEP;
    std::string Cidade;
    std::string CodigoCedente;
    std::string Complemento;
    std::string Nome;
    std::string AgenciaDigito;
    std::string ContaDigito;
    std::string Modalidade;
    std::string Convenio;
    TWexoResponEmissao ResponEmissao = TWexoResponEmissao::tbCliEmite;
    TWexoPessoa TipoInscricao = TWexoPessoa::pOutras;
    std::string UF;
    // The beneficiary's PIX key: titles without a copia-e-cola of their own get a static PIX
    // payload for it (see PixPayloadOf).
    std::string ChavePix;

    const std::string& Agencia() const { return agencia_; }
    // A non-zero numeric agency is zero-filled (or cut) to the selected bank's AgencyWidth.
    void SetAgencia(const std::string& value);
    const std::string& Conta() const { return conta_; }
    // A non-zero numeric account is zero-filled (or cut) to the selected bank's AccountWidth.
    void SetConta(const std::string& value);
    const std::string& CNPJCPF() const { return cnpjcpf_; }
    // pFisica/pJuridica: validated as CPF/CNPJ (raising its message, keeping the old value) and
    // stored formatted; pOutras: stored as given.
    void SetCNPJCPF(const std::string& value);

    TWexoBoleto& WexoBoleto() const { return *owner_; }

  private:
    std::string agencia_;
    std::string conta_;
    std::string cnpjcpf_;
    TWexoBoleto* owner_;
};

}  // namespace wexo
