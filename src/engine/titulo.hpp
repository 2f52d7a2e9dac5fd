// Titles (receivables), their payers and occurrences, and the engine's owning title list.
//
// A title is always created by an engine (TWexoBoleto::AddTitle) and keeps a reference to it:
// its NossoNumero and Carteira setters read the selected bank's widths, and the instalment
// setters read the linked printing component's layout. Nothing is computed ahead: check digits,
// barcodes and records are derived from the title by the bank rules each time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/date.hpp"
#include "util/money.hpp"

namespace wexo {

class TWexoBoleto;
class TWexoTitulo;

enum class TWexoAceite : std::uint8_t { acSim = 0, acNao = 1 };
enum class TWexoPessoa : std::uint8_t { pFisica = 0, pJuridica = 1, pOutras = 2 };

class TWexoSacado {
  public:
    TWexoPessoa Pessoa = TWexoPessoa::pFisica;
    std::string NomeSacado;
    std::string CNPJCPF;
    std::string Avalista;
    std::string Logradouro;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string UF;
    std::string CEP;
};

// The command the remittance asks of the bank for a title. Kind 0 registers the title; the bank
// rules map each kind to their own movement code.
class TWexoOcorrencia {
  public:
    explicit TWexoOcorrencia(TWexoTitulo* titulo) : Titulo(titulo) {}
    std::uint8_t Kind = 0;
    TWexoTitulo* Titulo;
};

class TWexoTitulo {
  public:
    // Runs the defaults: LocalPagamento names the bank selected now, DataProcessamento is the
    // engine clock's now.
    explicit TWexoTitulo(TWexoBoleto& owner);
    TWexoTitulo(const TWexoTitulo&) = delete;
    TWexoTitulo& operator=(const TWexoTitulo&) = delete;

    std::string Instrucao1;
    std::string Instrucao2;
    std::string LocalPagamento;
    TWexoOcorrencia OcorrenciaOriginal{this};

    std::int32_t Parcela() const { return parcela_; }
    // Raises "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê" when the
    // value exceeds TotalParcelas and the linked printing component prints booklets.
    void SetParcela(std::int32_t value);

    double PercentualMulta = 0;
    std::string SeuNumero;

    std::int32_t TotalParcelas() const { return total_parcelas_; }
    // Raises "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê" when
    // the value is below Parcela and the linked printing component prints booklets.
    void SetTotalParcelas(std::int32_t value);

    Date Vencimento;
    Date DataDocumento;
    std::string NumeroDocumento;
    std::string EspecieDoc = "DM";
    TWexoAceite Aceite = TWexoAceite::acNao;
    DateTime DataProcessamento;

    const std::string& NossoNumero() const { return nosso_numero_; }
    // Trims and zero-fills to the bank's TamanhoMaximoNossoNum; a longer value raises
    // "Tamanho Máximo do Nosso Número é: <max>", one with anything but digits an error naming
    // NossoNumero; either keeps the old value.
    void SetNossoNumero(const std::string& value);

    const std::string& Carteira() const { return carteira_; }
    // A positive numeric wallet is zero-filled (or cut) to the bank's WalletWidth; any other
    // text is stored as given.
    void SetCarteira(const std::string& value);

    Money ValorDocumento;
    std::vector<std::string> Mensagem;
    TWexoSacado Sacado;
    Date DataAbatimento;
    Date DataDesconto;
    Date DataMoraJuros;
    Date DataProtesto;
    Money ValorAbatimento;
    Money ValorDesconto;
    Money ValorMoraJuros;
    Money ValorIOF;
    // The PIX payload the bank returned when it registered the title (copia e cola), printed as
    // a QR code beside the barcode; empty when it has none.
    std::string PixCopiaECola;

    TWexoBoleto& Owner() const { return *owner_; }

  private:
    // Keeps the values the setters stored, to give them back unchanged.
    friend class PackedTitles;

    bool PrintsBooklet() const;

    std::int32_t parcela_ = 0;
    std::int32_t total_parcelas_ = 0;
    std::string nosso_numero_;
    std::string carteira_;
    TWexoBoleto* owner_;
};

// Ordered, owning list of titles: list order is the order of remittance details and pages.
class TListadeBoletos {
  public:
    std::size_t Add(std::unique_ptr<TWexoTitulo> title);
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    // REQUIRES: index < Count().
    TWexoTitulo& operator[](std::size_t index) const { return *items_[index]; }
    // Frees every title.
    void Clear() { items_.clear(); }
    // 0-based position of title in the list; Count() when it is not in it.
    std::size_t IndexOf(const TWexoTitulo& title) const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<std::unique_ptr<TWexoTitulo>> items_;
    mutable std::size_t last_index_ = 0;
};

}  // namespace wexo
