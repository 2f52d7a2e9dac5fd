/*
 * Joins what is left of a command's arguments into one text, decodes it, and prints the result as
 * a JSON object whose keys keep the order they are set in. A misused command line raises
 * UsageError before anything is printed. A boleto decoded with problems and a refused PIX text
 * still give JSON on stdout, with the reasons repeated on stderr and status 1.
 * RegisterPaymentCommands puts both handlers in the command table.
 */
#include "cli/payment_commands.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/messages.hpp"
#include "engine/boleto_decoder.hpp"
#include "util/brcode.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

using Json = nlohmann::ordered_json;

Json DateOrNull(Date date) {
    return date.IsNull() ? Json(nullptr) : Json(date.Iso());
}

// The arguments that are no option, joined by blanks: a line may be typed as it is printed.
std::string TextOf(const std::vector<std::string>& args, const char* missing) {
    std::string text;
    for (const std::string& arg : args) {
        // Known options have been taken out by now, so whatever still starts with "--" is refused.
        if (arg.rfind("--", 0) == 0) throw UsageError(cli_text::UnexpectedArgument(arg));
        // The blank comes before every piece but the first: "00190.5" and "12345" give "00190.5
        // 12345".
        text += (text.empty() ? "" : " ") + arg;
    }
    // Also reached when the arguments given are all empty strings.
    if (text.empty()) throw UsageError(missing);
    return text;
}

// The replace handler turns invalid UTF-8 into U+FFFD; the default handler would throw on it.
void Print(std::ostream& out, const Json& json) {
    // Control characters of the input stay escaped: none reaches the terminal.
    out << EscapeJsonControls(json.dump(2, ' ', false, Json::error_handler_t::replace)) << "\n";
}

int Linha(CommandContext& ctx) {
    // Must be taken out before TextOf runs, which would refuse it as an unexpected argument.
    const std::string reference_text = TakeOption(ctx.args, "--data-referencia", "");
    Date reference = ctx.clock.Now().date();
    if (!reference_text.empty()) {
        const auto parsed = Date::ParseIso(reference_text);
        // Holds the text to exactly the ten characters of AAAA-MM-DD.
        if (!parsed || reference_text.size() != 10) {
            throw UsageError(cli_text::BadReferenceDate(EscapeControls(reference_text)));
        }
        reference = *parsed;
    }
    const DecodedBoleto d = DecodeBoleto(TextOf(ctx.args, cli_text::kMissingLine), reference);
    Json json;
    json["codigo_de_barras"] = d.barcode;
    json["linha_digitavel"] = d.typeable_line;
    json["banco"] = d.bank;
    json["moeda"] = d.currency;
    json["fator_vencimento"] = d.factor;
    json["vencimento"] = DateOrNull(d.due);
    // Which of the factor's cycles the due date was taken from.
    json["fator_1000_no_ciclo"] = DateOrNull(d.cycle_start);
    json["data_referencia"] = reference.Iso();
    json["valor"] = d.value.FormatPlain();
    json["campo_livre"] = d.free_field;
    json["valido"] = d.Valid();
    json["problemas"] = d.problems;
    Print(ctx.out, json);
    for (const std::string& problem : d.problems)
        ctx.err << problem << "\n";
    return d.Valid() ? 0 : 1;
}

int Pix(CommandContext& ctx) {
    const std::string text = TextOf(ctx.args, cli_text::kMissingPix);
    PixPayload p;
    try {
        p = ReadPixPayload(text);
    } catch (const Error& e) {
        Print(ctx.out, Json{{"valido", false}, {"erro", e.what()}});
        ctx.err << e.what() << "\n";
        return 1;
    }
    Json json;
    json["dinamico"] = p.dynamic;
    json["chave"] = p.key;
    json["url"] = p.location;
    json["descricao"] = p.description;
    // A payload without an amount prints null, which differs from an amount of zero.
    json["valor"] = p.amount ? Json(p.amount->FormatPlain()) : Json(nullptr);
    json["nome"] = p.name;
    json["cidade"] = p.city;
    json["cep"] = p.cep;
    json["txid"] = p.txid;
    json["valido"] = true;
    Print(ctx.out, json);
    return 0;
}

}  // namespace

void RegisterPaymentCommands() {
    RegisterCommand("linha", {cli_text::kLinhaUsage, Linha});
    RegisterCommand("pix", {cli_text::kPixUsage, Pix});
}

}  // namespace wexo
