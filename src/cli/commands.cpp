#include "cli/commands.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/input.hpp"
#include "cli/messages.hpp"
#include "cli/payment_commands.hpp"
#include "cli/return_output.hpp"
#include "engine/banco_class.hpp"
#include "engine/boleto.hpp"
#include "engine/return_file.hpp"
#include "engine/title_pix.hpp"
#include "paradox/listing.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

constexpr const char* kVersion = "wexoboleto 0.1.0";

std::string OnlyInput(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
        throw UsageError(args.empty() ? cli_text::kMissingInput
                                      : cli_text::UnexpectedArgument(args.back()));
    }
    return args[0];
}

// The place of the title at index (from 0) in the input, as a message names it.
std::string TitlePlace(std::size_t index) {
    return "Titulos[" + std::to_string(index) + "]";
}

// Per title: the printed and computed fields, in this order on the one rule object of the run
// (the calculator keeps its settings between calls, so the order is part of the result).
int Fields(CommandContext& ctx) {
    const std::string input = OnlyInput(ctx.args);
    TWexoBoleto engine;
    LoadEngineFromFile(input, ctx.clock, engine);
    TWexoBancoClass& rules = engine.Banco.BankRules();
    nlohmann::ordered_json result = nlohmann::ordered_json::array();
    std::string first_error;
    std::size_t index = 0;
    for (const auto& title : engine.ListadeBoletos) {
        const std::string place = TitlePlace(index++);
        nlohmann::ordered_json item;
        try {
            item["NossoNumero"] = title->NossoNumero();
            item["NossoNumeroCheckDigit"] = rules.NossoNumeroCheckDigit(*title);
            item["FormatNossoNumero"] = rules.FormatNossoNumero(*title);
            const std::string barcode = rules.BuildBarcode(*title);
            item["BuildBarcode"] = barcode;
            item["BuildTypeableLine"] = rules.BuildTypeableLine(barcode);
            item["FormatBeneficiaryCode"] = rules.FormatBeneficiaryCode(*title);
            // Only for a title with a PIX payload: other titles' output stays as it was.
            if (const std::string pix = PixPayloadOf(*title); !pix.empty()) item["Pix"] = pix;
        } catch (const Error& e) {
            item = nlohmann::ordered_json{{"error", e.what()}};
            if (first_error.empty()) first_error = cli_text::AtPlace(place, e.what());
        }
        result.push_back(item);
    }
    // Control characters of the input stay escaped in the JSON: none reaches the terminal.
    ctx.out << EscapeJsonControls(
                   result.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))
            << "\n";
    if (!first_error.empty()) {
        ctx.err << first_error << "\n";
        return 1;
    }
    return 0;
}

int Remittance(CommandContext& ctx) {
    const std::string number = TakeOption(ctx.args, "--file-number", "1");
    const std::string out_path = TakeOption(ctx.args, "--out", "");
    const std::string input = OnlyInput(ctx.args);
    // Digits only: a sign, blanks or a decimal point would make another number of the text.
    if (!IsAllDigits(number)) {
        throw UsageError(cli_text::FileNumberNotANumber(EscapeControls(number)));
    }
    const std::int32_t file_number = ToIntOrZero(number);
    if (file_number == 0 && number.find_first_not_of('0') != std::string::npos) {
        throw UsageError(cli_text::FileNumberOutOfRange(EscapeControls(number)));
    }
    TWexoBoleto engine;
    // Without --out (and without DirArqRemessa in the input) the file goes to the current
    // folder: the program's own folder may not be writable where it is installed.
    engine.SetDirArqRemessa(FromCurrentFolder(".") + kPathSeparator);
    engine.SetClock(ctx.clock);
    // Titles are read as the file is written: an input of a million titles is never held whole.
    StreamedInput titles(input);
    titles.LoadSettings(engine);
    if (!out_path.empty()) engine.SetNomeArqRemessa(FromCurrentFolder(out_path));
    std::string path;
    try {
        path = engine.GenerateRemittance(
            file_number, [&titles](TWexoBoleto& e) { return titles.AddNextTitle(e); });
    } catch (const TitleRecordError& e) {
        throw Error(cli_text::AtPlace(TitlePlace(e.Index()), e.what()));
    }
    // The path as the file system was given it: on Linux a "\" of the name is a folder mark.
    ctx.out << EscapeControls(NativePath(path)) << "\n";
    return 0;
}

// The fields and rows of a Paradox table, for integrators checking what the ERP wrote.
int Paradox(CommandContext& ctx) {
    const bool as_json = std::erase(ctx.args, std::string("--json")) > 0;
    if (ctx.args.size() != 1 || ctx.args[0].rfind("--", 0) == 0) {
        throw UsageError(ctx.args.empty() ? cli_text::kMissingTable
                                          : cli_text::UnexpectedArgument(ctx.args.back()));
    }
    const std::vector<std::string> warnings =
        as_json ? paradox::WriteTableJson(ctx.args[0], ctx.out)
                : paradox::WriteTableListing(ctx.args[0], ctx.out);
    for (const std::string& warning : warnings)
        ctx.err << warning << "\n";
    return 0;
}

// A bank's return file as JSON or CSV; its problems on stderr, one per line, and status 3.
int Retorno(CommandContext& ctx) {
    const bool as_csv = std::erase(ctx.args, std::string("--csv")) > 0;
    if (ctx.args.size() != 1 || ctx.args[0].rfind("--", 0) == 0) {
        throw UsageError(ctx.args.empty() ? cli_text::kMissingReturnFile
                                          : cli_text::UnexpectedArgument(ctx.args.back()));
    }
    const ReturnFile file = ReadReturnFile(LoadReturnFileBytes(ctx.args[0]));
    if (as_csv) {
        WriteReturnCsv(file, ctx.out);
    } else {
        WriteReturnJson(file, ctx.out);
    }
    for (const ReturnProblem& problem : file.problems)
        ctx.err << problem.Describe() << "\n";
    return file.problems.empty() ? 0 : 3;
}

void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCommand("fields", {cli_text::kFieldsUsage, Fields});
    RegisterCommand("remittance", {cli_text::kRemittanceUsage, Remittance});
    RegisterCommand("paradox", {cli_text::kParadoxUsage, Paradox});
    RegisterPaymentCommands();
    RegisterCommand("retorno", {cli_text::kRetornoUsage, Retorno});
}

void PrintHelp(std::ostream& out) {
    out << cli_text::kHelpHead;
    for (const auto& [name, command] : Commands())
        out << "  wexoboleto " << command.usage << "\n";
    out << cli_text::kHelpTail << cli_text::kRetornoHelp;
}

}  // namespace

std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

void RegisterCommand(const std::string& name, Command command) {
    Commands()[name] = std::move(command);
}

std::string TakeOption(std::vector<std::string>& args, const std::string& name,
                       const std::string& fallback) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) throw UsageError(cli_text::MissingValue(name));
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return value;
    }
    return fallback;
}

std::string FromCurrentFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(NativePath(path), ec);
    if (ec) return path;
    return absolute.lexically_normal().string();
}

void LoadEngineFromFile(const std::string& path, const Clock& clock, TWexoBoleto& engine) {
    engine.SetClock(clock);
    LoadInput(ReadInputFile(path), engine);
}

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    RegisterBuiltins();
    std::vector<std::string> args = arguments;
    try {
        const std::string now = TakeOption(args, "--now", "");
        if (args.empty() || args[0] == "--help" || args[0] == "-h") {
            PrintHelp(args.empty() ? err : out);
            return args.empty() ? 2 : 0;
        }
        if (args[0] == "--version") {
            out << kVersion << "\n";
            return 0;
        }
        const auto found = Commands().find(args[0]);
        if (found == Commands().end()) throw UsageError(cli_text::UnknownCommand(args[0]));
        std::optional<FixedClock> fixed;
        if (!now.empty()) {
            const auto at = DateTime::ParseIso(now);
            if (!at) throw UsageError(cli_text::BadClock(now));
            fixed.emplace(*at);
        }
        CommandContext ctx{std::vector<std::string>(args.begin() + 1, args.end()),
                           fixed ? static_cast<const Clock&>(*fixed) : Clock::System(), out, err};
        return found->second.run(ctx);
    } catch (const UsageError& e) {
        err << "wexoboleto: " << EscapeControls(e.what()) << cli_text::kUsageHint << "\n";
        return 2;
    } catch (const InputError& e) {
        err << EscapeControls(e.what()) << "\n";
        return 2;
    } catch (const Error& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace wexo
