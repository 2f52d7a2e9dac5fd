/*
 * Writes a parsed return file as JSON or as CSV. EntryJson and the rows of WriteReturnCsv give the
 * same fields in the same order and under the same names, so a change to one belongs in the other
 * and in the CSV heading. Missing dates and a missing credited amount become null in JSON and an
 * empty field in CSV. The CSV form carries the entries alone; the file's header, totals and
 * problems appear only in the JSON.
 */
#include "cli/return_output.hpp"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "util/text.hpp"

namespace wexo {
namespace {

using Json = nlohmann::ordered_json;

Json DateJson(Date date) {
    return date.IsNull() ? Json(nullptr) : Json(date.Iso());
}

std::string DateText(Date date) {
    return date.IsNull() ? std::string() : date.Iso();
}

// Any value other than c240 is written as c400.
std::string LayoutText(TWexoLayoutRemessa layout) {
    return layout == TWexoLayoutRemessa::c240 ? "c240" : "c400";
}

// An empty optional becomes null. Money is written as decimal text, so "153.75" keeps both
// decimals; other types go in as they are. The choice is made with if constexpr so that the branch
// not taken is never instantiated: Money needs no conversion to JSON, and the other types need no
// FormatPlain.
template <typename T>
Json OptionalJson(const std::optional<T>& value) {
    if (!value) return nullptr;
    if constexpr (std::is_same_v<T, Money>) {
        return value->FormatPlain();
    } else {
        return *value;
    }
}

Json EntryJson(const ReturnEntry& e) {
    // Made an array from the start, so an entry without reasons prints [] and not null.
    Json reasons = Json::array();
    for (const ReturnReason& r : e.reasons)
        reasons.push_back(Json{{"codigo", r.code}, {"texto", r.text}});
    // A list made up wholly of pairs that begin with a string becomes a JSON object, and
    // ordered_json keeps the pairs in the order written here.
    return Json{
        {"linha", e.line},
        {"nosso_numero_banco", e.bank_nosso_numero},
        {"nosso_numero", e.nosso_numero},
        {"uso_empresa", e.company_use},
        {"seu_numero", e.document_number},
        {"ocorrencia", e.occurrence},
        {"ocorrencia_texto", e.occurrence_text},
        {"categoria", std::string(CategoryText(e.category))},
        {"encerra_titulo", e.closes_title},
        {"motivos", reasons},
        {"data_ocorrencia", DateJson(e.occurrence_date)},
        {"vencimento", DateJson(e.due_date)},
        {"data_credito", DateJson(e.credit_date)},
        {"valor_titulo", e.title_value.FormatPlain()},
        {"valor_pago", e.amount_paid.FormatPlain()},
        {"valor_creditado", OptionalJson(e.amount_credited)},
        {"juros_multa", e.interest_and_fine.FormatPlain()},
        {"desconto", e.discount.FormatPlain()},
        {"abatimento", e.rebate.FormatPlain()},
        {"iof", e.iof.FormatPlain()},
        {"tarifa", e.tariff.FormatPlain()},
    };
}

// A CSV field: control characters escaped (a field read from the file cannot break its row
// or steer a terminal), quoted when it holds the separator or a quote.
std::string CsvField(const std::string& field) {
    // Escaping comes first, so the test for a separator or quote and the quoting itself work on
    // the text that is really written.
    const std::string text = EscapeControls(field);
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled: a"b,c is written as "a""b,c".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Each field goes through CsvField, the heading's too; the separator is written before every field
// but the first, so a row has none at its end.
void WriteCsvRow(const std::vector<std::string>& fields, std::ostream& out) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        out << (i == 0 ? "" : ",") << CsvField(fields[i]);
    out << "\n";
}

}  // namespace

void WriteReturnJson(const ReturnFile& file, std::ostream& out) {
    const ReturnHeader& h = file.header;
    Json entries = Json::array();
    for (const ReturnEntry& e : file.entries)
        entries.push_back(EntryJson(e));
    // Like the entries, an explicit array: a file read without problems shows [].
    Json problems = Json::array();
    for (const ReturnProblem& p : file.problems)
        problems.push_back(Json{{"linha", p.line}, {"mensagem", p.message}});
    // The bank number is text padded to three digits, so 1 prints as "001" with its zeros kept.
    // The totals are optional one by one, and each one absent is null.
    const Json result{
        {"banco", ZeroPadInt(3, h.bank)},
        {"nome_banco", h.bank_name},
        {"layout", LayoutText(h.layout)},
        {"sequencia_arquivo", h.file_sequence},
        {"data_geracao", DateJson(h.generated)},
        {"data_credito", DateJson(h.credit_date)},
        {"entradas", entries},
        {"totais", Json{{"lotes", OptionalJson(file.totals.lots)},
                        {"registros", OptionalJson(file.totals.records)},
                        {"titulos", OptionalJson(file.totals.titles)},
                        {"valor", OptionalJson(file.totals.value)}}},
        {"problemas", problems},
    };
    // Control characters of the file stay escaped in the JSON: none reaches the terminal.
    out << EscapeJsonControls(result.dump(2, ' ', false, Json::error_handler_t::replace)) << "\n";
}

void WriteReturnCsv(const ReturnFile& file, std::ostream& out) {
    // The names must stay in step with the values of the rows below, which are matched to them by
    // position alone.
    WriteCsvRow(
        {"linha",           "nosso_numero_banco", "nosso_numero", "uso_empresa",    "seu_numero",
         "ocorrencia",      "ocorrencia_texto",   "categoria",    "encerra_titulo", "motivos",
         "data_ocorrencia", "vencimento",         "data_credito", "valor_titulo",   "valor_pago",
         "valor_creditado", "juros_multa",        "desconto",     "abatimento",     "iof",
         "tarifa"},
        out);
    for (const ReturnEntry& e : file.entries) {
        // Only the codes go into the single CSV field: "A1" and "B2" give "A1 B2". Their texts are
        // in the JSON form.
        std::string reasons;
        for (const ReturnReason& r : e.reasons)
            reasons += (reasons.empty() ? "" : " ") + r.code;
        // Where JSON has a boolean, encerra_titulo is "sim" or "não" here. An empty
        // valor_creditado means there is no such amount, as distinct from one of zero.
        WriteCsvRow({std::to_string(e.line),
                     e.bank_nosso_numero,
                     e.nosso_numero,
                     e.company_use,
                     e.document_number,
                     e.occurrence,
                     e.occurrence_text,
                     std::string(CategoryText(e.category)),
                     e.closes_title ? "sim" : "não",
                     reasons,
                     DateText(e.occurrence_date),
                     DateText(e.due_date),
                     DateText(e.credit_date),
                     e.title_value.FormatPlain(),
                     e.amount_paid.FormatPlain(),
                     e.amount_credited ? e.amount_credited->FormatPlain() : std::string(),
                     e.interest_and_fine.FormatPlain(),
                     e.discount.FormatPlain(),
                     e.rebate.FormatPlain(),
                     e.iof.FormatPlain(),
                     e.tariff.FormatPlain()},
                    out);
    }
}

}  // namespace wexo
