#include "engine/boleto.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/boleto_fc.hpp"
#include "util/cp1252.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// Splits value into folder and file name; an empty part leaves its setting as it is.
void AssignPath(const std::string& value, std::string& folder, std::string& name) {
    const SplitPathResult parts = SplitPath(value);
    const std::string new_folder = Trim(parts.folder);
    const std::string new_name = Trim(parts.name);
    if (!new_folder.empty()) folder = StripTrailingDelims(new_folder);
    if (!new_name.empty()) name = new_name;
}

std::string TemporaryNameBeside(const fs::path& target) {
    std::random_device rd;
    return target.string() + ".tmp" + std::to_string(rd() % 1000000);
}

}  // namespace

TWexoBoleto::TWexoBoleto() : program_folder_(ExecutableFolder()) {}

TWexoBoleto::~TWexoBoleto() {
    // Titles first: nothing may reach a half-destroyed engine through them.
    ListadeBoletos.Clear();
    if (boleto_fc_ != nullptr) boleto_fc_->LinkFromEngine(nullptr);
}

void TWexoBoleto::SetProgramFolder(const std::string& folder) {
    program_folder_ = folder;
    if (program_folder_.empty() ||
        (program_folder_.back() != '/' && program_folder_.back() != '\\')) {
        program_folder_.push_back(kPathSeparator);
    }
}

const std::string& TWexoBoleto::DirArqRemessa() {
    if (dir_arq_remessa_.empty()) dir_arq_remessa_ = program_folder_ + "remessa";
    return dir_arq_remessa_;
}

const std::string& TWexoBoleto::DirArqRetorno() {
    if (dir_arq_retorno_.empty()) dir_arq_retorno_ = program_folder_ + "retorno";
    return dir_arq_retorno_;
}

void TWexoBoleto::SetRemessaPath(const std::string& value) {
    AssignPath(value, dir_arq_remessa_, nome_arq_remessa_);
}

void TWexoBoleto::SetRetornoPath(const std::string& value) {
    AssignPath(value, dir_arq_retorno_, nome_arq_retorno_);
}

void TWexoBoleto::SetWexoBoletoFC(TWexoBoletoFCClass* component) {
    if (component == boleto_fc_) return;
    TWexoBoletoFCClass* old = boleto_fc_;
    boleto_fc_ = component;
    if (old != nullptr && old->WexoBoleto() == this) old->LinkFromEngine(nullptr);
    if (component != nullptr) {
        if (TWexoBoleto* previous = component->WexoBoleto();
            previous != nullptr && previous != this) {
            previous->LinkFromComponent(nullptr);
        }
        component->LinkFromEngine(this);
    }
}

TWexoTitulo& TWexoBoleto::AddTitle() {
    auto title = std::make_unique<TWexoTitulo>(*this);
    TWexoTitulo& ref = *title;
    ListadeBoletos.Add(std::move(title));
    return ref;
}

void TWexoBoleto::AddStandardMessages(const TWexoTitulo& t, std::vector<std::string>& lines) const {
    if (!ImprimirMensagemPadrao) return;
    auto date = [](Date d) { return d.Format("dd/mm/yyyy"); };
    if (!t.DataProtesto.IsNull()) lines.push_back("Protestar em " + date(t.DataProtesto));
    if (!t.ValorAbatimento.IsZero()) {
        const Date until = t.DataAbatimento.IsNull() ? t.Vencimento : t.DataAbatimento;
        lines.push_back("Conceder abatimento de " + t.ValorAbatimento.FormatCurrency() +
                        " para pagamento ate " + date(until));
    }
    if (!t.ValorDesconto.IsZero()) {
        if (!t.DataDesconto.IsNull()) {
            lines.push_back("Conceder desconto de " + t.ValorDesconto.FormatCurrency() +
                            " para pagamento até " + date(t.DataDesconto));
        } else {
            lines.push_back("Conceder desconto de " + t.ValorDesconto.FormatCurrency() +
                            " por dia de antecipaçao");
        }
    }
    if (!t.ValorMoraJuros.IsZero()) {
        if (!t.DataMoraJuros.IsNull()) {
            lines.push_back("Cobrar juros de " + t.ValorMoraJuros.FormatCurrency() +
                            " por dia de atraso para pagamento a partir de " +
                            date(t.DataMoraJuros));
        } else {
            lines.push_back("Cobrar juros de " + t.ValorMoraJuros.FormatCurrency() +
                            " por dia de atraso");
        }
    }
    if (t.PercentualMulta != 0) {
        // (1 + p/100) * value - value, held at money precision.
        const Money fine =
            Money::FromDouble((1 + t.PercentualMulta / 100) * t.ValorDocumento.ToDouble() -
                              t.ValorDocumento.ToDouble());
        lines.push_back("Cobrar Multa de " + fine.FormatCurrency() + " após o vencimento.");
    }
}

void TWexoBoleto::ChecarDadosObrigatorios() const {
    if (Cedente.Nome.empty() || Cedente.Conta().empty() || Cedente.ContaDigito.empty() ||
        Cedente.Agencia().empty() || Cedente.AgenciaDigito.empty()) {
        throw Error("Informações do Cedente Imcompletas");
    }
}

std::string TWexoBoleto::ChooseRemittancePath() {
    if (!nome_arq_remessa_.empty()) return JoinPath(DirArqRemessa(), nome_arq_remessa_);
    return Banco.RemittanceFileName();
}

std::string TWexoBoleto::GenerateRemittance(std::int32_t file_number) {
    if (ListadeBoletos.Empty()) throw Error("Lista de Boletos está vazia");
    ChecarDadosObrigatorios();
    const std::string folder = DirArqRemessa();
    std::error_code ec;
    fs::create_directories(NativePath(folder), ec);
    if (!fs::is_directory(NativePath(folder), ec)) {
        throw Error("Diretório inválido:\r\n" + folder);
    }
    const std::string path = ChooseRemittancePath();
    TRemittanceLines lines;
    lines.reserve(ListadeBoletos.Count() + 2);
    if (LayoutRemessa == TWexoLayoutRemessa::c240) {
        lines.push_back(Banco.RemittanceHeader240(file_number));
        for (const auto& title : ListadeBoletos)
            lines.push_back(Banco.RemittanceDetail240(*title));
        lines.push_back(Banco.RemittanceTrailer240(lines));
    } else {
        lines.push_back(Banco.RemittanceHeader400(file_number));
        for (const auto& title : ListadeBoletos)
            lines.push_back(Banco.RemittanceDetail400(*title));
        lines.push_back(Banco.RemittanceTrailer400(lines));
    }
    SaveRemittanceFile(path, lines);
    return path;
}

void TWexoBoleto::RequireComponent() const {
    if (boleto_fc_ == nullptr) throw Error("Nenhum componente \"WexoBoletoFC\" associado");
}

void TWexoBoleto::Print() {
    RequireComponent();
    if (Banco.Numero() == 0) throw Error("Banco não definido, impossivel listar boleto");
    ChecarDadosObrigatorios();
    boleto_fc_->Print();
}

void TWexoBoleto::GeneratePDF() {
    RequireComponent();
    ChecarDadosObrigatorios();
    boleto_fc_->GeneratePDF();
}

void TWexoBoleto::GenerateHTML() {
    RequireComponent();
    ChecarDadosObrigatorios();
    boleto_fc_->GenerateHTML();
}

void SaveRemittanceFile(const std::string& path, const TRemittanceLines& lines) {
    const fs::path target(NativePath(path));
    const std::string temporary = TemporaryNameBeside(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw Error("Não foi possível gravar o arquivo remessa " + path + ": " +
                        std::strerror(errno));
        }
        for (const std::string& entry : lines) {
            const std::string bytes = Utf8ToCp1252(entry);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.write("\r\n", 2);
        }
        out.close();
        if (out.fail()) {
            const std::string reason = std::strerror(errno);
            std::remove(temporary.c_str());
            throw Error("Não foi possível gravar o arquivo remessa " + path + ": " + reason);
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        std::remove(temporary.c_str());
        throw Error("Não foi possível gravar o arquivo remessa " + path + ": " + ec.message());
    }
}

}  // namespace wexo
