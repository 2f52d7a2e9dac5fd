#include "batch/row_checks.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "batch/data_access.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// The columns that name the bank and the beneficiary's account.
constexpr std::array<const char*, 7> kAccountColumns = {
    "BANCO",        "AGENCIA",  "DIGITO_AGENCIA", "NUMERO_CONTA",
    "DIGITO_CONTA", "CONVENIO", "CNPJ_EMPRESA"};

// "linha 3 (SEQUENCIA 3)": the row's place in the run and its key in the ERP's table.
std::string RowName(const TableCursor& table, std::size_t position) {
    const std::string sequencia = table.AsText("SEQUENCIA");
    return "linha " + std::to_string(position) + " (SEQUENCIA " +
           (sequencia.empty() ? "vazia" : EscapeControls(sequencia)) + ")";
}

std::string Quoted(const std::string& text) {
    return "'" + EscapeControls(text) + "'";
}

[[noreturn]] void RefuseColumn(const TableCursor& table, std::size_t position,
                               const std::string& column, const std::string& problem) {
    throw Error("Campo " + column + " da tabela " + kIntegrationTable + ", " +
                RowName(table, position) + ": " + problem);
}

void CheckNossoNumero(const TableCursor& table, std::size_t position) {
    const std::string nosso = table.AsText("NOSSO_NRO");
    const std::string digits = Trim(nosso);
    if (!digits.empty() && !IsAllDigits(digits)) {
        RefuseColumn(table, position, "NOSSO_NRO",
                     Quoted(nosso) + " não é um nosso número (apenas dígitos)");
    }
}

bool IsFileNumber(const FieldValue& v) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    switch (v.kind) {
        case FieldValue::Kind::Null:
            return true;
        case FieldValue::Kind::Integer:
            return v.integer >= 0 && v.integer <= kMax;
        case FieldValue::Kind::Float:
            return std::isfinite(v.real) && v.real >= 0 && v.real <= kMax &&
                   v.real == std::floor(v.real);
        case FieldValue::Kind::Text: {
            const std::string digits = Trim(v.text);
            if (digits.empty() || !IsAllDigits(digits)) return false;
            const std::size_t first = digits.find_first_not_of('0');
            const std::string significant = first == std::string::npos ? "" : digits.substr(first);
            return significant.size() < 10 ||
                   (significant.size() == 10 && significant <= std::to_string(kMax));
        }
        case FieldValue::Kind::Date:
            return false;
    }
    return false;
}

// The file number becomes part of the remittance's name: anything but a number could steer
// where the file goes or what a report line says.
void CheckFileNumber(const TableCursor& table, std::size_t position) {
    if (!IsFileNumber(table.Field("NUM_ARQUIVO"))) {
        RefuseColumn(table, position, "NUM_ARQUIVO",
                     Quoted(table.AsText("NUM_ARQUIVO")) +
                         " não é um número de arquivo (apenas dígitos, até 2147483647)");
    }
}

// A value as the account's identity: blanks around it do not count, nor the leading zeros of a
// number ("001" is bank 1, "03064" agency 3064), nor the punctuation of a CNPJ. Empty for a
// blank value.
std::string AccountKey(const std::string& column, const std::string& value) {
    std::string key = column == "CNPJ_EMPRESA" ? DigitsOnly(value) : Trim(value);
    if (!key.empty() && IsAllDigits(key)) {
        const std::size_t first = key.find_first_not_of('0');
        key = first == std::string::npos ? "0" : key.substr(first);
    }
    return key;
}

// The account the rows named so far: per column the first value given and the row that gave
// it. A blank cell names no account: it takes no part.
class Account {
  public:
    void Check(const TableCursor& table, std::size_t position) {
        for (std::size_t i = 0; i < kAccountColumns.size(); ++i) {
            const std::string value = table.AsText(kAccountColumns[i]);
            const std::string key = AccountKey(kAccountColumns[i], value);
            if (key.empty()) continue;
            Named& named = named_[i];
            if (named.key.empty()) {
                named = {key, value, RowName(table, position)};
            } else if (key != named.key) {
                throw Error("A " + RowName(table, position) + " da tabela " + kIntegrationTable +
                            " é de outra conta: " + kAccountColumns[i] + " " + Quoted(value) +
                            ", e a " + named.row_name + " tem " + Quoted(named.value) +
                            "; um arquivo de remessa leva os títulos de um só banco e uma só "
                            "conta");
            }
        }
    }

  private:
    struct Named {
        std::string key, value, row_name;
    };
    std::array<Named, kAccountColumns.size()> named_;
};

}  // namespace

void CheckIntegrationRows(TableCursor& table) {
    // DOCUMENTO and the due date's day number, to the name of the row that has them.
    std::unordered_map<std::string, std::string> titles;
    Account account;
    for (std::size_t position = 1; !table.Eof(); ++position, table.Next()) {
        CheckNossoNumero(table, position);
        CheckFileNumber(table, position);
        account.Check(table, position);
        const Date vencimento = table.AsDate("VENCIMENTO");
        // A row without a due date fails in title entry, which names it.
        if (vencimento.IsNull()) continue;
        const std::string documento = table.AsText("DOCUMENTO");
        const std::string key = documento + '\0' + std::to_string(vencimento.Serial());
        const auto [earlier, added] = titles.try_emplace(key, RowName(table, position));
        if (!added) {
            throw Error("DOCUMENTO " + Quoted(documento) + " com VENCIMENTO " +
                        vencimento.Format("dd/mm/yyyy") + " aparece duas vezes na tabela " +
                        kIntegrationTable + ": " + earlier->second + " e " +
                        RowName(table, position) +
                        "; o CTARECEB guardaria um só nosso número para os dois títulos");
        }
    }
    table.Rewind();
}

}  // namespace wexo
