#include "batch/row_checks.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

#include "batch/messages.hpp"
#include "batch/staging.hpp"
#include "engine/title_pix.hpp"
#include "util/brcode.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// The columns that name the bank and the beneficiary's account.
constexpr std::array<const char*, 7> kAccountColumns = {
    "BANCO",        "AGENCIA",  "DIGITO_AGENCIA", "NUMERO_CONTA",
    "DIGITO_CONTA", "CONVENIO", "CNPJ_EMPRESA"};

using batch_text::Quoted;

// The columns the batch reads, looked up once before the first row so that a table without
// one is refused as a whole, not at a row.
constexpr std::array<const char*, 31> kReadColumns = {
    "SEQUENCIA",    "BANCO",      "AGENCIA",    "DIGITO_AGENCIA", "NUMERO_CONTA", "DIGITO_CONTA",
    "DOCUMENTO",    "CARTEIRA",   "CONVENIO",   "NOSSO_NRO",      "INSTRUCOES",   "VALOR",
    "NOME_SACADO",  "CPF_CNPJ",   "ENDERECO",   "BAIRRO",         "CIDADE",       "UF",
    "CEP",          "EMAIL",      "VALOR_MORA", "VALOR_DESCONTO", "TIPO",         "NOME_EMPRESA",
    "CNPJ_EMPRESA", "VENCIMENTO", "DATA_NOTA",  "GERAR_CARNE",    "NUM_PARCELAS", "VALOR_MULTA",
    "NUM_ARQUIVO"};

[[noreturn]] void RefuseColumn(const std::string& column, const std::string& problem) {
    throw Error(column + ": " + problem);
}

void CheckNossoNumero(const TableCursor& table) {
    const std::string nosso = table.AsText("NOSSO_NRO");
    const std::string digits = Trim(nosso);
    if (!digits.empty() && !IsAllDigits(digits)) {
        RefuseColumn("NOSSO_NRO", Quoted(nosso) + " não é um nosso número (apenas dígitos)");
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
void CheckFileNumber(const TableCursor& table) {
    if (!IsFileNumber(table.Field("NUM_ARQUIVO"))) {
        RefuseColumn("NUM_ARQUIVO",
                     Quoted(table.AsText("NUM_ARQUIVO")) +
                         " não é um número de arquivo (apenas dígitos, até 2147483647)");
    }
}

// The bank's copia e cola, checked before anything is written: printing would refuse it after
// the ERP had the title's nosso número.
void CheckPixCopiaECola(const TableCursor& table) {
    const std::string text = Trim(table.AsText(kPixColumn));
    if (text.empty()) return;
    // A VALOR that is no value fails in title entry, which names it.
    const std::optional<Money> value = Money::ParseBrazilian(table.AsText("VALOR"));
    try {
        if (value) {
            CheckedCopiaECola(text, *value);
        } else {
            ReadPixPayload(text);
        }
    } catch (const Error& e) {
        RefuseColumn(kPixColumn, e.what());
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
                throw Error(std::string(kAccountColumns[i]) + " " + Quoted(value) +
                            " é de outra conta: a " + named.row_name + " tem " +
                            Quoted(named.value) +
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

std::string RowName(const TableCursor& table, std::size_t position) {
    const auto read = [&](const char* column) {
        try {
            return table.AsText(column);
        } catch (const std::exception&) {
            return std::string("?");
        }
    };
    return batch_text::RowName(position, read("SEQUENCIA"), read("DOCUMENTO"));
}

std::size_t CheckIntegrationRows(TableCursor& table) {
    for (const char* column : kReadColumns)
        table.Field(column);
    // DOCUMENTO and the due date's day number, to the name of the row that has them.
    std::unordered_map<std::string, std::string> titles;
    Account account;
    const bool pix = table.HasColumn(kPixColumn);
    std::size_t position = 1;
    for (; !table.Eof(); ++position, table.Next()) {
        try {
            CheckNossoNumero(table);
            CheckFileNumber(table);
            account.Check(table, position);
            if (pix) CheckPixCopiaECola(table);
            const Date vencimento = table.AsDate("VENCIMENTO");
            // A row without a due date fails in title entry, which names it.
            if (vencimento.IsNull()) continue;
            const std::string documento = table.AsText("DOCUMENTO");
            const std::string key = documento + '\0' + std::to_string(vencimento.Serial());
            const auto [earlier, added] = titles.try_emplace(key, RowName(table, position));
            if (!added) {
                throw Error("DOCUMENTO " + Quoted(documento) + " com VENCIMENTO " +
                            vencimento.Format("dd/mm/yyyy") + " já está na " + earlier->second +
                            "; o CTARECEB guardaria um só nosso número para os dois títulos");
            }
        } catch (const std::exception& e) {
            throw Error(batch_text::AtRow(RowName(table, position), e.what()));
        }
    }
    table.Rewind();
    return position - 1;
}

}  // namespace wexo
