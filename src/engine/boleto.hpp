// TWexoBoleto: the boleto engine. Owns the beneficiary, the bank selector and the title list;
// writes the remittance file through the selected bank's rules; composes the standard
// instruction messages; hands printing to a linked printing component.
//
// Every "now" of the engine and its banks comes from clock() (the system clock by default).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/banco.hpp"
#include "engine/cedente.hpp"
#include "engine/titulo.hpp"
#include "util/clock.hpp"
#include "util/error.hpp"
#include "util/validador.hpp"

namespace wexo {

class TWexoBoletoFCClass;
struct ReturnFile;

// A refusal raised while one title's detail record was written: the bank's own message, and the
// title's place among the titles of the remittance (from 0) for a caller that names it.
class TitleRecordError : public Error {
  public:
    TitleRecordError(const std::string& message, std::size_t index)
        : Error(message), index_(index) {}
    std::size_t Index() const { return index_; }

  private:
    std::size_t index_;
};

class TWexoBoleto : public TWexoComponent {
  public:
    TWexoBoleto();
    ~TWexoBoleto() override;
    TWexoBoleto(const TWexoBoleto&) = delete;
    TWexoBoleto& operator=(const TWexoBoleto&) = delete;

    static constexpr const char* kAbout = "WexoBoleto Ver: 0.0.31a";
    std::string About() const { return kAbout; }

    TWexoCedente Cedente{this};
    TWexoBanco Banco{this};

    // NomeArqRemessa and DirArqRemessa share one setter: the text is split after its last
    // "\" or "/" into a folder (stored without trailing separators) and a file name; an empty
    // part leaves its setting unchanged.
    const std::string& NomeArqRemessa() const { return nome_arq_remessa_; }
    void SetNomeArqRemessa(const std::string& value) { SetRemessaPath(value); }
    // The stored folder; the program folder + "remessa" when none is stored.
    const std::string& DirArqRemessa();
    void SetDirArqRemessa(const std::string& value) { SetRemessaPath(value); }
    const std::string& NomeArqRetorno() const { return nome_arq_retorno_; }
    void SetNomeArqRetorno(const std::string& value) { SetRetornoPath(value); }
    const std::string& DirArqRetorno();
    void SetDirArqRetorno(const std::string& value) { SetRetornoPath(value); }

    std::int32_t NumeroArquivo = 0;
    DateTime DataArquivo;
    DateTime DataCreditoLanc;
    bool LeCedenteRetorno = false;
    TWexoLayoutRemessa LayoutRemessa = TWexoLayoutRemessa::c400;
    bool ComprovanteEntrega = false;
    bool ImprimirMensagemPadrao = true;

    TWexoBoletoFCClass* WexoBoletoFC() const { return boleto_fc_; }
    // Links both ways; the old component's link is cleared.
    void SetWexoBoletoFC(TWexoBoletoFCClass* component);

    TListadeBoletos ListadeBoletos;

    // Creates a title owned by the list, appends it and returns it for filling.
    TWexoTitulo& AddTitle();
    // Appends the standard instruction lines of the title (protest, rebate, discount, interest,
    // fine) when ImprimirMensagemPadrao is on.
    void AddStandardMessages(const TWexoTitulo& title, std::vector<std::string>& lines) const;
    // Writes header, one detail per title and trailer of LayoutRemessa to the remittance file
    // and returns its path. The file is written to a temporary file in the same folder and
    // named only when complete and on disk: a failure never leaves a partial file and never
    // touches an existing one. Without NomeArqRemessa the file takes the first of today's
    // default names that no file has at that moment, so two runs never get the same name and
    // no earlier file is replaced; a NomeArqRemessa given replaces a file of that name, in one
    // step and keeping its mode, unless SetMayReplaceRemittance(false). A title whose detail
    // record cannot be written raises TitleRecordError.
    std::string GenerateRemittance(std::int32_t file_number);
    // Adds the next title with AddTitle and fills it; false when there is none left.
    using TitleFeed = std::function<bool(TWexoBoleto&)>;
    // GenerateRemittance for more titles than memory should hold: after the titles already in
    // the list come the ones feed adds, one at a time, and each title is freed once its records
    // are written, so the list ends empty. Record numbers run on as if every title had stayed.
    // A feed that raises, or a file beyond its record limit, leaves nothing written.
    std::string GenerateRemittance(std::int32_t file_number, const TitleFeed& feed);
    // 0-based position of title among the titles of the remittance being written (its place in
    // ListadeBoletos outside one).
    std::int64_t RemittanceIndex(const TWexoTitulo& title) const {
        return titles_written_ + static_cast<std::int64_t>(ListadeBoletos.IndexOf(title));
    }
    // The most titles one remittance file of the selected bank and LayoutRemessa can number
    // when every title takes the fewest records (no fine, no message of its own).
    std::int64_t RemittanceTitleLimit();
    // False: a remittance whose NomeArqRemessa is already taken fails and writes nothing.
    bool MayReplaceRemittance() const { return may_replace_remittance_; }
    void SetMayReplaceRemittance(bool value) { may_replace_remittance_ = value; }
    // Reads the return file DirArqRetorno + NomeArqRetorno with the selected bank's reader.
    // Raises wexo::Error when no file name is set, the file cannot be read, it comes from
    // another bank, or as ReadReturnFile (engine/return_file.hpp).
    ReturnFile ReadReturn();
    // Raises "Informações do Cedente Imcompletas" unless Nome, Conta, ContaDigito, Agencia and
    // AgenciaDigito are all set.
    void ChecarDadosObrigatorios() const;
    void Print();
    void GeneratePDF();
    void GenerateHTML();

    // Folder of the program, ending in a separator (the executable's folder by default);
    // default folders of the engine and its printing component live there.
    const std::string& ProgramFolder() const { return program_folder_; }
    void SetProgramFolder(const std::string& folder);

    // REQUIRES: clock outlives the engine (or is replaced before it dies).
    void SetClock(const Clock& clock) { clock_ = &clock; }
    const Clock& clock() const { return *clock_; }

    // Called by a printing component that links or unlinks itself from its side.
    void LinkFromComponent(TWexoBoletoFCClass* component) { boleto_fc_ = component; }

  private:
    void SetRemessaPath(const std::string& value);
    void SetRetornoPath(const std::string& value);
    void RequireComponent() const;
    std::string WriteRemittance(std::int32_t file_number, const TitleFeed* feed);

    std::string nome_arq_remessa_;
    std::string dir_arq_remessa_;
    std::string nome_arq_retorno_;
    std::string dir_arq_retorno_;
    std::string program_folder_;
    TWexoBoletoFCClass* boleto_fc_ = nullptr;
    const Clock* clock_ = &Clock::System();
    bool may_replace_remittance_ = true;
    // Titles of the remittance being written that were freed before the ones in the list.
    std::int64_t titles_written_ = 0;
};

}  // namespace wexo
