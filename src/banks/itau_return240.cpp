// Itaú CNAB 240 return: the standard frame with Itaú's own segment T (carteira at 38-40, nosso
// número at 41-48 and its DAC at 49, seu número at 59-68, up to four error codes at 214-221 and
// the liquidation channel at 222-223) and Itaú's occurrence table. Both U 78-92 and 93-107 are
// labelled "valor creditado" by the bank; 78-92 is read as the amount paid, as U has it for
// every other bank.
#include "banks/cnab240_return.hpp"
#include "banks/itau.hpp"
#include "banks/itau_return_codes.hpp"

namespace wexo {
namespace {

class ItauReturn240 : public Cnab240ReturnReader {
  protected:
    void ReadNossoNumero(const ReturnRecord& t, ReturnEntry& e) const override {
        const std::string number = t.Trimmed(41, 48);
        e.bank_nosso_numero = t.Trimmed(38, 40) + "/" + WithCheckDigit(number, t.Text(49, 49));
        e.nosso_numero = StoredNossoNumero(number, 8);
    }

    OccurrenceTable Occurrences() const override { return ItauOccurrences(); }

    ReasonTable Reasons(const ReturnEntry& e) const override {
        if (e.occurrence == "03" || e.occurrence == "60") return ItauEntryErrors();
        return {};
    }

    std::vector<std::string> ReasonCodes(const ReturnRecord& t, const ReturnEntry&) const override {
        return wexo::ReasonCodes(t, 214, 221, 2);
    }

    std::string DocumentNumber(const ReturnRecord& t) const override { return t.Trimmed(59, 68); }
};

}  // namespace

ReturnFile TWexoBancoItau::ReadReturn240(const ReturnLines& lines) {
    return ItauReturn240().Read(lines, *this);
}

}  // namespace wexo
