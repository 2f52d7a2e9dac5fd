#include "banks/cnab400_fields.hpp"

#include <array>
#include <cmath>

#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

constexpr std::array<const char*, 16> kMovementCodes = {
    "01", "02", "01", "04", "05", "01", "01", "06", "09", "01", "18", "19", "01", "01", "08", "31"};

struct KindCode {
    std::string_view especie;
    const char* code;
};
constexpr std::array<KindCode, 6> kDocumentKinds = {
    {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}}};

}  // namespace

const char* MovementCode400(const TWexoTitulo& title) {
    return CodeForKind(kMovementCodes, title);
}

const char* PersonKind400(TWexoPessoa kind) {
    switch (kind) {
        case TWexoPessoa::pFisica:
            return "01";
        case TWexoPessoa::pJuridica:
            return "02";
        case TWexoPessoa::pOutras:
            break;
    }
    return "99";
}

std::string DocumentKind400(const std::string& especie) {
    const std::string kind = Trim(especie);
    for (const KindCode& k : kDocumentKinds) {
        if (kind == k.especie) return k.code;
    }
    return especie;
}

std::string DateOrZeros400(Date date) {
    if (date < Date::FromYmd(2000, 1, 1)) return "000000";
    return date.Format("ddmmyy");
}

bool HasProtest400(const TWexoTitulo& title) {
    return title.DataProtesto.Serial() > 0 && title.DataProtesto > title.Vencimento;
}

std::string ProtestDays400(const TWexoTitulo& title) {
    if (!HasProtest400(title)) return "00";
    return ZeroPadInt(2, DaysBetween(title.Vencimento, title.DataProtesto));
}

std::string InstructionCodes400(const TWexoTitulo& title, std::string_view occurrence_code) {
    if (HasProtest400(title)) return "06" + ProtestDays400(title);
    if (occurrence_code == "31") return "9999";
    return ZeroPadText(title.Instrucao1, 2) + ZeroPadText(title.Instrucao2, 2);
}

std::string RunTogetherAddress(const TWexoSacado& payer) {
    return payer.Logradouro + payer.Numero + payer.Bairro + payer.Cidade + payer.UF;
}

std::string CepDigits8(const std::string& cep) {
    return PadRightTo(DigitsOnly(cep), 8, '0');
}

std::int64_t FinePercentHundredths(double percent) {
    const double hundredths = std::nearbyint(percent * 100);
    if (!(std::fabs(hundredths) < 1e12)) {
        throw Error("PercentualMulta fora do limite do arquivo remessa");
    }
    return static_cast<std::int64_t>(hundredths);
}

std::int64_t TrailerSequence400(const TRemittanceLines& lines) {
    return static_cast<std::int64_t>(lines.size()) + 1;
}

}  // namespace wexo
