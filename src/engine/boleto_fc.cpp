/*
 * Ties a printing component to one engine and prepares what a subclass needs to render: logo
 * bytes, folders and export settings. Engine and component point at each other, so a change on one
 * side has to reach the other. A PDF or HTML request goes through GenerateWith, which swaps the
 * settings, runs the virtual Print and puts them back. A folder left empty gets its default on
 * first reading.
 */
#include "engine/boleto_fc.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/boleto.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {

// The bytes go to a local vector and are moved in only at the end, which is what keeps the old
// picture on a false return. A file of zero bytes gives true, with Empty() true as well.
bool TWexoPicture::LoadFromFile(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    Bytes = std::move(bytes);
    FileName = path;
    return true;
}

TWexoBoletoFCClass::TWexoBoletoFCClass() = default;

TWexoBoletoFCClass::~TWexoBoletoFCClass() {
    // The engine is told only while it still points here; one already linked to another component
    // keeps that link.
    if (boleto_ != nullptr && boleto_->WexoBoletoFC() == this) boleto_->LinkFromComponent(nullptr);
}

void TWexoBoletoFCClass::SetWexoBoleto(TWexoBoleto* engine) {
    if (engine == boleto_) return;
    if (engine != nullptr) {
        engine->SetWexoBoletoFC(this);  // clears the links of both old partners
        return;
    }
    TWexoBoleto* old = boleto_;
    // Cleared before the old engine is told, so a call back from it would find this side already
    // unlinked.
    boleto_ = nullptr;
    if (old != nullptr && old->WexoBoletoFC() == this) old->LinkFromComponent(nullptr);
}

std::string TWexoBoletoFCClass::ProgramFolder() const {
    return boleto_ != nullptr ? boleto_->ProgramFolder() : ExecutableFolder();
}

const std::string& TWexoBoletoFCClass::DirLogo() {
    // One folder for every program, "logos" beside it, as the README tells the user.
    if (dir_logo_.empty()) dir_logo_ = ProgramFolder() + "logos";
    return dir_logo_;
}

void TWexoBoletoFCClass::SetDirLogo(const std::string& value) {
    dir_logo_ = StripTrailingDelims(value);
}

const std::string& TWexoBoletoFCClass::DirArqPDF_HTML() {
    if (dir_arq_pdf_html_.empty()) dir_arq_pdf_html_ = ProgramFolder();
    return dir_arq_pdf_html_;
}

void TWexoBoletoFCClass::SetDirArqPDF_HTML(const std::string& value) {
    dir_arq_pdf_html_ = StripTrailingDelims(value);
}

void TWexoBoletoFCClass::Print() {
    if (boleto_ == nullptr) throw Error("Componente não está associado a WexoBoleto");
    if (boleto_->ListadeBoletos.Empty()) throw Error("Lista de Boletos está vazia");
}

void TWexoBoletoFCClass::GenerateWith(TWexoBoletoFCFiltro filtro) {
    // Checked before anything is changed, so this throw leaves no setting to restore.
    if (NomeArquivo.empty()) throw Error("NomeArquivo não especificado");
    const TWexoBoletoFCFiltro old_filtro = Filtro;
    const bool old_preview = MostrarPreview;
    const bool old_setup = MostrarSetup;
    Filtro = filtro;
    MostrarPreview = false;
    MostrarSetup = false;
    try {
        Print();
    } catch (...) {
        Filtro = old_filtro;
        MostrarPreview = old_preview;
        MostrarSetup = old_setup;
        throw;
    }
    Filtro = old_filtro;
    MostrarPreview = old_preview;
    MostrarSetup = old_setup;
}

void TWexoBoletoFCClass::GeneratePDF() {
    GenerateWith(TWexoBoletoFCFiltro::fiPDF);
}
void TWexoBoletoFCClass::GenerateHTML() {
    GenerateWith(TWexoBoletoFCFiltro::fiHTML);
}

std::string TWexoBoletoFCClass::LogoFileName() {
    const int bank = boleto_ != nullptr ? boleto_->Banco.Numero() : 0;
    // Bank 1 gives "001.bmp"; without an engine the number is 0 and the name "000.bmp".
    return JoinPath(DirLogo(), ZeroPadInt(3, bank) + ".bmp");
}

void TWexoBoletoFCClass::LoadBankLogo(TWexoPicture& picture, int bank_number) {
    if (OnObterLogo) {
        OnObterLogo(picture, bank_number);
        return;
    }
    const std::string bmp = LogoFileName();
    // Cuts the four characters of ".bmp", so "001.bmp" leaves "001" for the other endings.
    const std::string stem = bmp.substr(0, bmp.size() - 4);
    if (picture.LoadFromFile(bmp) || picture.LoadFromFile(stem + ".png")) return;
    picture.LoadFromFile(stem + ".svg");
}

std::string TWexoBoletoFCClass::OutputPath() {
    // A full path in NomeArquivo names the file itself; prefixing the folder would double it.
    const std::string& n = NomeArquivo;
    // The size test comes first so that n[1] and n[2] exist: "C:/a.pdf" is taken as it is, "a.pdf"
    // goes under the folder.
    const bool absolute =
        !n.empty() && (n[0] == '/' || n[0] == '\\' ||
                       (n.size() >= 3 && n[1] == ':' && (n[2] == '\\' || n[2] == '/')));
    return absolute ? n : JoinPath(DirArqPDF_HTML(), n);
}

}  // namespace wexo
