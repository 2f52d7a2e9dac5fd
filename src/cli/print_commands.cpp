/*
 * Exports the boletos of a JSON input to a PDF or HTML file, or to a folder of PNG pages. Each
 * command parses its request, loads a fresh engine under the context's clock, exports, and prints
 * the path or paths it gets back. Mistakes in the command line raise UsageError before the input
 * is opened.
 */
#include "cli/print_commands.hpp"

#include <ostream>

#include "cli/commands.hpp"
#include "cli/messages.hpp"
#include "engine/boleto.hpp"
#include "print/export.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

struct PrintRequest {
    std::string input;
    std::string out;
    TWexoBolLayOut layout = TWexoBolLayOut::lPadrao;
    std::string logos;
};

// Takes the options out of ctx.args first, so that the one argument left must be the input file.
PrintRequest ParseRequest(CommandContext& ctx) {
    PrintRequest request;
    request.out = TakeOption(ctx.args, "--out", "");
    // A relative file or folder is the person's current folder's, not the program's.
    if (!request.out.empty()) request.out = FromCurrentFolder(request.out);
    const std::string layout = TakeOption(ctx.args, "--layout", "lPadrao");
    request.logos = TakeOption(ctx.args, "--logos", "");
    if (!ParseLayOut(layout, request.layout)) {
        throw UsageError(cli_text::BadLayout(layout));
    }
    if (request.out.empty()) throw UsageError(cli_text::kMissingOut);
    // With nothing left the input is missing; with "a.json b.json" the message names the last one,
    // "b.json".
    if (ctx.args.size() != 1 || ctx.args[0].rfind("--", 0) == 0) {
        throw UsageError(ctx.args.empty() ? cli_text::kMissingInput
                                          : cli_text::UnexpectedArgument(ctx.args.back()));
    }
    request.input = ctx.args[0];
    return request;
}

int ExportFile(CommandContext& ctx, ExportFormat format) {
    const PrintRequest request = ParseRequest(ctx);
    TWexoBoleto engine;
    LoadEngineFromFile(request.input, ctx.clock, engine);
    // A path may hold control characters, so it is escaped before it is printed.
    ctx.out << EscapeControls(
                   ExportBoletos(engine, format, request.out, request.layout, request.logos))
            << "\n";
    return 0;
}

int Pdf(CommandContext& ctx) {
    return ExportFile(ctx, ExportFormat::Pdf);
}

int Html(CommandContext& ctx) {
    return ExportFile(ctx, ExportFormat::Html);
}

int Png(CommandContext& ctx) {
    const PrintRequest request = ParseRequest(ctx);
    TWexoBoleto engine;
    LoadEngineFromFile(request.input, ctx.clock, engine);
    for (const std::string& path :
         ExportPngPages(engine, request.out, request.layout, 150, request.logos)) {
        ctx.out << EscapeControls(path) << "\n";
    }
    return 0;
}

}  // namespace

void RegisterPrintCommands() {
    // A std::string because the usage texts are const char*, and two of those cannot be joined
    // with +.
    const std::string layout = cli_text::kLayoutOptions;
    RegisterCommand("pdf", {cli_text::kPdfUsage + layout, Pdf});
    RegisterCommand("html", {cli_text::kHtmlUsage + layout, Html});
    RegisterCommand("png", {cli_text::kPngUsage + layout, Png});
}

}  // namespace wexo
