#include "cli/print_commands.hpp"

#include <ostream>

#include "cli/commands.hpp"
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

PrintRequest ParseRequest(CommandContext& ctx) {
    PrintRequest request;
    request.out = TakeOption(ctx.args, "--out", "");
    const std::string layout = TakeOption(ctx.args, "--layout", "lPadrao");
    request.logos = TakeOption(ctx.args, "--logos", "");
    if (!ParseLayOut(layout, request.layout)) {
        throw UsageError("--layout: expected lPadrao, lCarne or lFatura, got " + layout);
    }
    if (request.out.empty()) throw UsageError("missing --out");
    if (ctx.args.size() != 1 || ctx.args[0].rfind("--", 0) == 0) {
        throw UsageError(ctx.args.empty() ? "missing INPUT.json"
                                          : "unexpected argument " + ctx.args.back());
    }
    request.input = ctx.args[0];
    return request;
}

int ExportFile(CommandContext& ctx, ExportFormat format) {
    const PrintRequest request = ParseRequest(ctx);
    TWexoBoleto engine;
    LoadEngineFromFile(request.input, ctx.clock, engine);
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
    const std::string layout = " [--layout lPadrao|lCarne|lFatura] [--logos DIR]";
    RegisterCommand("pdf", {"pdf INPUT.json --out FILE" + layout, Pdf});
    RegisterCommand("html", {"html INPUT.json --out FILE" + layout, Html});
    RegisterCommand("png", {"png INPUT.json --out DIR" + layout, Png});
}

}  // namespace wexo
