/*
 * Each export lends the engine a printing component for one call and hands the earlier one back
 * afterwards, also when an exception ends the export. PDF and HTML run through the engine's
 * generate methods, which need folder and file name set on the component first. PNG pages come
 * straight from the component, so the mandatory-data check is called explicitly before they are
 * prepared.
 */
#include "print/export.hpp"

#include <filesystem>

#include "engine/boleto.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "print/qt_renderer.hpp"
#include "util/paths.hpp"

namespace wexo {
namespace {

// Links a component to the engine for one export, and the engine's own component back after.
class ExportComponent {
  public:
    // previous_ has to be read before the body links component_, which takes its place in the
    // engine.
    ExportComponent(TWexoBoleto& engine, TWexoBolLayOut layout, const std::string& logo_folder)
        : engine_(engine), previous_(engine.WexoBoletoFC()) {
        component_.LayOut = layout;
        if (!logo_folder.empty()) component_.SetDirLogo(logo_folder);
        component_.SetWexoBoleto(&engine);
    }
    ~ExportComponent() {
        // Unlinking comes first, while component_ still exists, so that the engine keeps no
        // pointer to a destroyed member; then the earlier component can return.
        component_.SetWexoBoleto(nullptr);
        if (previous_ != nullptr) engine_.SetWexoBoletoFC(previous_);
    }
    ExportComponent(const ExportComponent&) = delete;
    ExportComponent& operator=(const ExportComponent&) = delete;

    TWexoBoletoFCFortes& operator*() { return component_; }
    TWexoBoletoFCFortes* operator->() { return &component_; }

  private:
    TWexoBoleto& engine_;
    TWexoBoletoFCClass* previous_;
    TWexoBoletoFCFortes component_;
};

}  // namespace

std::string ExportBoletos(TWexoBoleto& engine, ExportFormat format, const std::string& path,
                          TWexoBolLayOut layout, const std::string& logo_folder) {
    ExportComponent component(engine, layout, logo_folder);
    // A bare "out.pdf" has no parent folder, and an empty folder would mean the program's, so the
    // path is first made absolute against the working directory.
    const std::filesystem::path target = std::filesystem::absolute(NativePath(path));
    std::string folder = target.parent_path().string();
    // The folder setter drops trailing separators, and an empty folder means the program's.
    if (folder == "/") folder = "/.";
    component->SetDirArqPDF_HTML(folder);
    component->NomeArquivo = target.filename().string();
    if (format == ExportFormat::Pdf) {
        engine.GeneratePDF();
    } else {
        engine.GenerateHTML();
    }
    return component->OutputPath();
}

std::vector<std::string> ExportPngPages(TWexoBoleto& engine, const std::string& folder,
                                        TWexoBolLayOut layout, int dpi,
                                        const std::string& logo_folder) {
    ExportComponent component(engine, layout, logo_folder);
    engine.ChecarDadosObrigatorios();
    return WritePngPages(component->PreparePages(), folder, dpi);
}

// Names match exactly, case included; layout keeps its value when the result is false.
bool ParseLayOut(const std::string& name, TWexoBolLayOut& layout) {
    if (name == "lPadrao") {
        layout = TWexoBolLayOut::lPadrao;
    } else if (name == "lCarne") {
        layout = TWexoBolLayOut::lCarne;
    } else if (name == "lFatura") {
        layout = TWexoBolLayOut::lFatura;
    } else {
        return false;
    }
    return true;
}

}  // namespace wexo
