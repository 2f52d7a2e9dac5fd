// TWexoValidador: checks a CPF (11 digits, a person) or a CNPJ (14 digits, a company) and
// gives it in its display mask.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "util/calc_digito.hpp"

namespace wexo {

enum class TWexoAboutInfo : std::uint8_t { WexoAbout };

// Base of the engine's components: only the about marker.
class TWexoComponent {
  public:
    virtual ~TWexoComponent() = default;
    TWexoAboutInfo AboutWexo = TWexoAboutInfo::WexoAbout;
};

enum class TWexoValTipoDocto : std::uint8_t { docCPF = 0, docCNPJ = 1 };

using TWexoValidadorMsg = std::function<void(const std::string& Mensagem)>;

class TWexoValidador : public TWexoComponent {
  public:
    TWexoValTipoDocto TipoDocto = TWexoValTipoDocto::docCPF;
    std::string Complemento;
    // Append the computed digits to the "invalid" message.
    bool ExibeDigitoCorreto = false;
    // Characters dropped before checking.
    std::string IgnorarChar = "./-";
    // Left-fill a short document with "0" to its full length before checking.
    bool AjustarTamanho = false;
    bool PermiteVazio = false;
    // Raise wexo::Error with the message instead of only returning false.
    bool RaiseExcept = false;
    TWexoValidadorMsg OnMsgErro;

    const std::string& Documento() const { return documento_; }
    void SetDocumento(const std::string& value) { documento_ = value; }

    // Drops the IgnorarChar characters, upper-cases a-z, trims.
    std::string CleanDocument(const std::string& text) const;
    // True for a valid document; otherwise reports the message (OnMsgErro, then an exception
    // with RaiseExcept) and returns false.
    bool Validate();
    // The document in its mask (ddd.ddd.ddd-dd or dd.ddd.ddd/dddd-dd); does not validate.
    std::string FormatDocument() const;

    const std::string& ErrorMessage() const { return error_message_; }
    const std::string& CalculatedDigits() const { return calculated_digits_; }

  private:
    void CheckCpf(std::string d);
    void CheckCnpj(std::string d);

    std::string documento_;
    std::string cleaned_document_;
    std::string error_message_;
    std::string calculated_digits_;
    TWexoCalcDigito calculator_;
};

}  // namespace wexo
