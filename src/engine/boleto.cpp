/*
 * Runs the engine side of a boleto job: folder and name settings, the two-way link to the printing
 * component, the instruction lines and the remittance file. A remittance run checks the titles,
 * the beneficiary data, the record limit and the folder, then builds header, details and trailer
 * through the selected bank and commits the file last. With a feed, titles are written and freed
 * in rounds, and titles_written_ carries their count so that positions keep running. Print, PDF
 * and HTML calls check their preconditions here and then go to the linked component.
 */
#include "engine/boleto.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/banco_class.hpp"
#include "engine/boleto_fc.hpp"
#include "engine/remittance_file.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// Money holds up to about 9.2e14; FromDouble wants its value below this.
constexpr double kLargestFine = 9e14;

// Splits value into folder and file name; an empty part leaves its setting as it is.
void AssignPath(const std::string& value, std::string& folder, std::string& name) {
    // Only text that ends in a separator is purely a folder: "/out/" sets the folder, "a.rem" sets
    // the name and "/out/a.rem" sets both. A part made of blanks counts as empty because it is
    // trimmed before the test.
    const SplitPathResult parts = SplitPath(value);
    const std::string new_folder = Trim(parts.folder);
    const std::string new_name = Trim(parts.name);
    if (!new_folder.empty()) folder = StripTrailingDelims(new_folder);
    if (!new_name.empty()) name = new_name;
}

// The file's detail records against the layout's capacity, refused before a record beyond it
// is written: the bank would read a repeated sequence number or a cut count as another file.
class RecordLimit {
  public:
    // Holds rules by reference, so the bank object must outlive the limit. The capacity is read
    // once, for one layout.
    RecordLimit(TWexoBancoClass& rules, TWexoLayoutRemessa layout)
        : rules_(rules), layout_(layout), capacity_(rules.DetailRecordCapacity(layout)) {}

    // Must be called once per title and before Require, which judges only what has been counted so
    // far.
    void Count(const TWexoTitulo& title) {
        const std::int32_t n = rules_.DetailRecordCount(layout_, title);
        records_ += n;
        ++titles_;
        most_ = std::max(most_, n);
        least_ = std::min(least_, n);
    }

    // whole_file: every title of the file is counted, so the message can give its totals.
    void Require(bool whole_file) const {
        // A file that fills the capacity exactly is accepted.
        if (records_ <= capacity_) return;
        const std::string name = layout_ == TWexoLayoutRemessa::c240 ? "CNAB 240" : "CNAB 400";
        // When each counted title took the same number of records, the limit can be given in
        // titles: 99.999 segments at 2 per title make 49.999 titles, the odd segment being dropped
        // by the integer division.
        if (most_ == least_) {
            throw Error(name + ": no máximo " + GroupThousands(capacity_ / most_) +
                        " títulos por arquivo para este banco");
        }
        // Titles of this bank take different numbers of records: the limit is in records.
        throw Error(
            name + ": no máximo " + GroupThousands(capacity_) +
            " registros de título por arquivo para este banco; os " + GroupThousands(titles_) +
            (whole_file ? " títulos deste arquivo ocupam " : " primeiros títulos já ocupam ") +
            GroupThousands(records_));
    }

  private:
    TWexoBancoClass& rules_;
    TWexoLayoutRemessa layout_;
    std::int64_t capacity_;
    std::int64_t records_ = 0;
    std::int64_t titles_ = 0;
    std::int32_t most_ = 0;
    // Starts at the largest value so that the first title counted always sets it.
    std::int32_t least_ = INT32_MAX;
};

}  // namespace

TWexoBoleto::TWexoBoleto() : program_folder_(ExecutableFolder()) {}

TWexoBoleto::~TWexoBoleto() {
    // Titles first: nothing may reach a half-destroyed engine through them.
    ListadeBoletos.Clear();
    // The component does not belong to the engine and may live on, so its pointer back is cleared.
    if (boleto_fc_ != nullptr) boleto_fc_->LinkFromEngine(nullptr);
}

// Default folders are built by appending a name directly to this text, so it must end in a
// separator; either kind is accepted as it stands.
void TWexoBoleto::SetProgramFolder(const std::string& folder) {
    program_folder_ = folder;
    if (program_folder_.empty() ||
        (program_folder_.back() != '/' && program_folder_.back() != '\\')) {
        program_folder_.push_back(kPathSeparator);
    }
}

// The default is stored on the first read, so a program folder set after that no longer changes
// it.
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

// Keeps both sides of the link in agreement, with at most one engine per component. Linking the
// same component again does nothing, and null only unlinks.
void TWexoBoleto::SetWexoBoletoFC(TWexoBoletoFCClass* component) {
    if (component == boleto_fc_) return;
    TWexoBoletoFCClass* old = boleto_fc_;
    boleto_fc_ = component;
    // An old component that has already moved to another engine keeps that newer link.
    if (old != nullptr && old->WexoBoleto() == this) old->LinkFromEngine(nullptr);
    if (component != nullptr) {
        if (TWexoBoleto* previous = component->WexoBoleto();
            previous != nullptr && previous != this) {
            // The engine that had this component must forget it, or two engines would print
            // through one component. This call only sets a pointer, so it does not come back here.
            previous->LinkFromComponent(nullptr);
        }
        component->LinkFromEngine(this);
    }
}

TWexoTitulo& TWexoBoleto::AddTitle() {
    auto title = std::make_unique<TWexoTitulo>(*this);
    // Taken before the move empties the pointer. The title itself stays where it is on the heap,
    // so the reference holds until the list drops the title.
    TWexoTitulo& ref = *title;
    ListadeBoletos.Add(std::move(title));
    return ref;
}

void TWexoBoleto::AddStandardMessages(const TWexoTitulo& t, std::vector<std::string>& lines) const {
    if (!ImprimirMensagemPadrao) return;
    auto date = [](Date d) { return d.Format("dd/mm/yyyy"); };
    if (!t.DataProtesto.IsNull()) lines.push_back("Protestar em " + date(t.DataProtesto));
    if (!t.ValorAbatimento.IsZero()) {
        // A rebate without its own limit date runs until the due date.
        const Date until = t.DataAbatimento.IsNull() ? t.Vencimento : t.DataAbatimento;
        lines.push_back("Conceder abatimento de " + t.ValorAbatimento.FormatCurrency() +
                        " para pagamento ate " + date(until));
    }
    // The date selects the kind of discount: with one it is a single amount valid until that day,
    // without one it is an amount per day of early payment.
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
        const double amount = (1 + t.PercentualMulta / 100) * t.ValorDocumento.ToDouble() -
                              t.ValorDocumento.ToDouble();
        // A fine beyond any amount of money would print as a made-up figure.
        if (!std::isfinite(amount) || std::abs(amount) >= kLargestFine) {
            throw Error("PercentualMulta fora do limite: a multa não cabe em um valor monetário");
        }
        const Money fine = Money::FromDouble(amount);
        lines.push_back("Cobrar Multa de " + fine.FormatCurrency() + " após o vencimento.");
    }
}

void TWexoBoleto::ChecarDadosObrigatorios() const {
    if (Cedente.Nome.empty() || Cedente.Conta().empty() || Cedente.ContaDigito.empty() ||
        Cedente.Agencia().empty() || Cedente.AgenciaDigito.empty()) {
        throw Error("Informações do Cedente Imcompletas");
    }
}

// An upper bound, worked out from a blank title: with the base CNAB 240 rules, 99.999 / 2 =
// 49.999. Real titles may take more records, so the run itself still counts each one. The max
// keeps a count of zero from dividing.
std::int64_t TWexoBoleto::RemittanceTitleLimit() {
    TWexoBancoClass& rules = Banco.BankRules();
    const TWexoTitulo plain(*this);
    return rules.DetailRecordCapacity(LayoutRemessa) /
           std::max(1, rules.DetailRecordCount(LayoutRemessa, plain));
}

std::string TWexoBoleto::GenerateRemittance(std::int32_t file_number) {
    return WriteRemittance(file_number, nullptr);
}

std::string TWexoBoleto::GenerateRemittance(std::int32_t file_number, const TitleFeed& feed) {
    return WriteRemittance(file_number, &feed);
}

std::string TWexoBoleto::WriteRemittance(std::int32_t file_number, const TitleFeed* feed) {
    // Sets the count back to zero on every way out, exceptions included; a leftover count would
    // shift the positions RemittanceIndex reports afterwards.
    struct ResetOnExit {
        std::int64_t& count;
        ~ResetOnExit() { count = 0; }
    } reset{titles_written_};
    // A header may read the first title (Banco do Brasil's CNAB 240 lot names its wallet).
    if (feed != nullptr && ListadeBoletos.Empty()) (*feed)(*this);
    if (ListadeBoletos.Empty()) throw Error("Lista de Boletos está vazia");
    ChecarDadosObrigatorios();
    TWexoBancoClass& rules = Banco.BankRules();
    RecordLimit limit(rules, LayoutRemessa);
    for (const auto& title : ListadeBoletos)
        limit.Count(*title);
    // Without a feed the list is the whole file, so an oversized one is refused before the folder
    // or the file is touched.
    limit.Require(feed == nullptr);
    const std::string folder = DirArqRemessa();
    std::error_code ec;
    // The error code is not examined here, since the folder test that follows decides, and it also
    // accepts a folder that already existed.
    fs::create_directories(NativePath(folder), ec);
    if (!fs::is_directory(NativePath(folder), ec)) {
        throw Error("Diretório inválido:\r\n" + EscapeControls(folder));
    }
    const bool named = !nome_arq_remessa_.empty();
    std::vector<std::string> names;
    if (named) {
        names.push_back(JoinPath(DirArqRemessa(), nome_arq_remessa_));
    } else {
        // Refuses a day whose names are all taken before anything is written.
        Banco.RemittanceFileName();
        for (int n = 1; n <= TWexoBancoClass::kDefaultRemittanceNames; ++n)
            names.push_back(rules.DefaultRemittanceName(n));
    }
    using Naming = RemittanceFileWriter::Naming;
    // Replacing is possible only for a name the caller has set; default names go to the writer as
    // candidates in order, to be taken only when new.
    RemittanceFileWriter file(
        names, named && may_replace_remittance_ ? Naming::kReplace : Naming::kNewName);
    const bool keep = rules.TrailerReadsEntries(LayoutRemessa);
    // When streaming, each entry pushed goes straight to the writer. The callback refers to file,
    // so file has to be declared before lines and outlive it.
    TRemittanceLines lines =
        keep
            ? TRemittanceLines()
            : TRemittanceLines::Streaming([&file](const std::string& entry) { file.Write(entry); });
    if (feed == nullptr) lines.reserve(ListadeBoletos.Count() + 2);
    const bool c240 = LayoutRemessa == TWexoLayoutRemessa::c240;
    lines.push_back(c240 ? Banco.RemittanceHeader240(file_number)
                         : Banco.RemittanceHeader400(file_number));
    // Only the bank's refusal of a title is that title's: the file's own failures stay apart.
    const auto detail = [&](TWexoTitulo& title, std::int64_t index) {
        try {
            return c240 ? Banco.RemittanceDetail240(title) : Banco.RemittanceDetail400(title);
        } catch (const Error& e) {
            throw TitleRecordError(e.what(), static_cast<std::size_t>(index));
        }
    };
    const auto write_details = [&] {
        // Starts after the titles already freed: if three were written and cleared, the next one
        // gets index 3, matching RemittanceIndex.
        std::int64_t index = titles_written_;
        for (const auto& title : ListadeBoletos)
            lines.push_back(detail(*title, index++));
    };
    write_details();
    if (feed != nullptr) {
        const auto free_written = [&] {
            // Has to come before Clear, which would leave nothing to count. It also has to wait
            // until the details are written, because a title's position is this count plus its
            // place in the list.
            titles_written_ += static_cast<std::int64_t>(ListadeBoletos.Count());
            ListadeBoletos.Clear();
        };
        free_written();
        // Each round counts and checks its titles before writing them, so no record beyond the
        // capacity reaches the file.
        while ((*feed)(*this)) {
            for (const auto& title : ListadeBoletos)
                limit.Count(*title);
            limit.Require(false);
            write_details();
            free_written();
        }
    }
    // The trailer is built while lines holds the header and details only, and is appended
    // afterwards.
    lines.push_back(c240 ? Banco.RemittanceTrailer240(lines) : Banco.RemittanceTrailer400(lines));
    if (keep) {
        // Kept entries are written only now, because building the trailer may have changed them.
        for (const std::string& entry : lines.Entries())
            file.Write(entry);
    }
    // An empty path means that no candidate name could be taken; the naming mode then decides
    // which error is raised.
    const std::string path = file.Commit();
    if (!path.empty()) return path;
    if (!named) throw rules.NoFreeRemittanceName();
    throw Error("O arquivo remessa " + EscapeControls(names.front()) +
                " já existe: nada foi gravado");
}

void TWexoBoleto::RequireComponent() const {
    if (boleto_fc_ == nullptr) throw Error("Nenhum componente \"WexoBoletoFC\" associado");
}

void TWexoBoleto::Print() {
    RequireComponent();
    // Zero is the number of the base rules, which are in use while no bank is selected.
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

}  // namespace wexo
