#include "batch/frm_demo.hpp"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "batch/data_access.hpp"
#include "batch/row_checks.hpp"
#include "batch/run_lock.hpp"
#include "batch/staging.hpp"
#include "batch/user_interface.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {

TfrmDemo* frmDemo = nullptr;

namespace {

constexpr const char* kErrorBoxText = "Não foi Possivel Executar a Operação de Cobrança!";
constexpr const char* kRemittanceDone = "Geração Arquivo Bancário efetuado com Sucesso!";
// How many withheld rows the error box names; the warnings above it name every one.
constexpr std::size_t kRowsNamed = 10;

std::string TitlesText(std::size_t count) {
    return count == 1 ? "1 título" : std::to_string(count) + " títulos";
}

// "DOCUMENTO 1, VENCTO …; DOCUMENTO 2, VENCTO …" for the first rows, then how many more.
std::string RowList(const std::vector<std::string>& rows) {
    std::string list;
    for (std::size_t i = 0; i < rows.size() && i < kRowsNamed; ++i)
        list += (i == 0 ? "" : "; ") + rows[i];
    if (rows.size() > kRowsNamed) list += "; e mais " + std::to_string(rows.size() - kRowsNamed);
    return list;
}

std::string WriteBackFailure(const std::string& documento, const std::string& vencimento,
                             const std::string& reason) {
    return "CTARECEB not updated for DOCUMENTO " + EscapeControls(documento) + ", VENCTO " +
           (vencimento.empty() ? "(none)" : vencimento) + ": " + reason;
}
// Why a write-back left the ERP without this title's nosso número.
std::string WriteBackProblem(const WriteBackOutcome& outcome) {
    const WriteBack& w = outcome.write_back;
    const std::string key = "DOCUMENTO " + EscapeControls(w.documento) + ", VENCTO " +
                            w.vencimento.Format("dd/mm/yyyy");
    switch (outcome.result) {
        case WriteBackOutcome::Result::kNoMatch:
            return "nenhum título em CTARECEB para " + key + "; NOSSO_NRO " + w.nosso_numero +
                   " não foi gravado";
        case WriteBackOutcome::Result::kAmbiguous:
            return std::to_string(outcome.rows) + " títulos em CTARECEB para " + key +
                   ": correspondência ambígua, nenhum foi alterado; NOSSO_NRO " + w.nosso_numero +
                   " não foi gravado";
        default:
            return WriteBackFailure(w.documento, w.vencimento.Format("dd/mm/yyyy"), outcome.error);
    }
}

constexpr int kEnterKey = 13;

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The file name part that carries NUM_ARQUIVO: at least six characters, never cut.
std::string FileNumberText(const std::string& num_arquivo) {
    const std::size_t length = CharCount(num_arquivo);
    return length >= 6 ? num_arquivo : std::string(6 - length, '0') + num_arquivo;
}

// "What follows the first slash": the instalment number inside DOCUMENTO ("4711/3" gives "3");
// with no slash the first four characters.
std::string InstalmentText(const std::string& documento) {
    const std::size_t slash = documento.find('/');
    if (slash == std::string::npos) return Copy(documento, 1, 4);
    const int slash_position = static_cast<int>(CharCount(documento.substr(0, slash))) + 1;
    return Copy(documento, slash_position + 1, 4);
}

// A whole decimal integer, as an input box answer must be to be accepted.
bool ReadsAsInteger(const std::string& text) {
    const std::string t = Trim(text);
    const std::string digits = !t.empty() && (t[0] == '-' || t[0] == '+') ? t.substr(1) : t;
    if (!IsAllDigits(digits)) return false;
    // Out of the 32-bit range reads as 0 too; only zeros may really mean 0.
    return ToIntOrZero(t) != 0 || digits.find_first_not_of('0') == std::string::npos;
}

}  // namespace

TfrmDemo::TfrmDemo(const BatchSettings& settings, UserInterface& ui, QWidget* parent)
    : QWidget(parent), settings_(settings), ui_(ui) {
    frmDemo = this;
    setAttribute(Qt::WA_DeleteOnClose);
    WexoBoleto1.SetProgramFolder(settings_.program_folder);
    WexoBoleto1.SetClock(*settings_.clock);
    WexoBoleto1.SetWexoBoletoFC(&WexoBoletoFC1);
    ApplyStoredSettings();
    setWindowTitle(QStringLiteral("Geração Boletos"));
    if (settings_.manual) {
        BuildManualView();
    } else {
        BuildBatchView();
    }
    FormCreate();
    RefreshManualView();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TfrmDemo::~TfrmDemo() {
    if (frmDemo == this) frmDemo = nullptr;
    // The title list goes before the component it may still reach.
    WexoBoleto1.ListadeBoletos.Clear();
}

void TfrmDemo::ApplyStoredSettings() {
    WexoBoleto1.LayoutRemessa = TWexoLayoutRemessa::c240;
    WexoBoleto1.ComprovanteEntrega = true;
    WexoBoleto1.ImprimirMensagemPadrao = false;
    WexoBoleto1.NumeroArquivo = 0;
    WexoBoleto1.SetNomeArqRemessa(".");
    WexoBoleto1.Banco.SetTipoCobranca(TWexoTipoCobranca::cobNenhum);
    TWexoCedente& cedente = WexoBoleto1.Cedente;
    cedente.TipoInscricao = TWexoPessoa::pJuridica;
    cedente.Modalidade = "019";
    cedente.Nome = "Comercial Exemplo Ltda";
    cedente.CodigoCedente = "1234567";
    cedente.SetAgencia("1234");
    cedente.AgenciaDigito = "5";
    cedente.SetConta("12345");
    cedente.ContaDigito = "6";
    WexoBoletoFC1.LayOut = TWexoBolLayOut::lFatura;
    WexoBoletoFC1.NomeArquivo = "Boleto.pdf";
    WexoBoletoFC1.SoftwareHouse = "Wexo Sistemas - Automação Comercial";
}

void TfrmDemo::BuildBatchView() {
    auto* status = new QLabel(QStringLiteral("Processando Cobrança....."), this);
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    status->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(status);
    setFixedSize(294, 35);
}

void TfrmDemo::BuildManualView() {
    const std::vector<std::pair<const char*, std::string*>> fields = {
        {"edtLocalPag", &edtLocalPag},
        {"edtEspecieDoc", &edtEspecieDoc},
        {"edtEspecieMod", &edtEspecieMod},
        {"cbxAceite", &cbxAceite},
        {"edtCarteira", &edtCarteira},
        {"edtNossoNro", &edtNossoNro},
        {"edtMoraJuros", &edtMoraJuros},
        {"edtValorDesconto", &edtValorDesconto},
        {"edtValorAbatimento", &edtValorAbatimento},
        {"edtMulta", &edtMulta},
        {"edtDataMora", &edtDataMora},
        {"edtDataDesconto", &edtDataDesconto},
        {"edtDataAbatimento", &edtDataAbatimento},
        {"edtDataProtesto", &edtDataProtesto},
        {"edtDataDoc", &edtDataDoc},
        {"edtVencimento", &edtVencimento},
        {"edtInstrucoes1", &edtInstrucoes1},
        {"edtInstrucoes2", &edtInstrucoes2},
        {"edtNumeroDoc", &edtNumeroDoc},
        {"edtValorDoc", &edtValorDoc},
        {"Edit1", &Edit1},
        {"Edit2", &Edit2},
        {"edtNome", &edtNome},
        {"edtCPFCNPJ", &edtCPFCNPJ},
        {"edtEmail", &edtEmail},
        {"edtEndereco", &edtEndereco},
        {"edtNumero", &edtNumero},
        {"edtComplemento", &edtComplemento},
        {"edtBairro", &edtBairro},
        {"edtCidade", &edtCidade},
        {"edtCEP", &edtCEP},
        {"edtUF", &edtUF},
    };
    auto* grid = new QGridLayout;
    const int rows = static_cast<int>(fields.size() + 1) / 2;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(fields[i].first));
        std::string* slot = fields[i].second;
        connect(edit, &QLineEdit::textEdited, this,
                [slot](const QString& text) { *slot = text.toUtf8().toStdString(); });
        edit->installEventFilter(this);
        mirrors_.emplace_back(edit, slot);
        const int row = static_cast<int>(i) % rows;
        const int column = static_cast<int>(i) / rows * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(fields[i].first), this), row, column);
        grid->addWidget(edit, row, column + 1);
    }

    const std::vector<std::pair<const char*, void (TfrmDemo::*)()>> buttons = {
        {"Gerar HTML", &TfrmDemo::Button1Click},
        {"Gerar PDF", &TfrmDemo::Button2Click},
        {"Zerar Lista de Boletos", &TfrmDemo::Button3Click},
        {"Incluir Boleto", &TfrmDemo::Button4Click},
        {"Incluir Vários Boletos", &TfrmDemo::Button5Click},
        {"Gerar Remessa", &TfrmDemo::Button6Click},
        {"Imprimir", &TfrmDemo::Button7Click},
    };
    auto* panel = new QHBoxLayout;
    int number = 1;
    for (const auto& [caption, handler] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QStringLiteral("Button%1").arg(number++));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, h = handler] { RunCommand(h); });
        panel->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(panel);
    setFixedSize(sizeHint());
}

void TfrmDemo::RefreshManualView() {
    for (const auto& [edit, slot] : mirrors_) {
        if (edit->text() != Q(*slot)) edit->setText(Q(*slot));
    }
}

void TfrmDemo::RunCommand(void (TfrmDemo::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        ui_.ShowError(e.what());
    }
    RefreshManualView();
}

int TfrmDemo::ReferenceYear() const {
    return settings_.clock->Now().date().Year();
}

void TfrmDemo::FormCreate() {
    const int year = ReferenceYear();
    edtDataDoc = DateText(settings_.clock->Now().date());
    edtVencimento = DateText(ReadDateText(edtDataDoc, year).AddMonths(1));
    edtDataMora = DateText(ReadDateText(edtVencimento, year).AddDays(1));
    IgnoredChars = {".", "-", "/", "(", ")", " "};
}

void TfrmDemo::FormShow() {
    if (settings_.manual) return;
    BitBtn1Click();
}

void TfrmDemo::BitBtn1Click() {
    try {
        // A second run in the folder would write the same ERP rows and remittance names.
        if (run_lock_ == nullptr) run_lock_ = RunLock::Acquire(WexoBoleto1.ProgramFolder());
        // Both aliases are read before anything else, so a mistake in their settings ends the
        // run before it writes anything.
        if (table_ == nullptr) {
            table_ = OpenIntegrationTable(
                LoadAlias(kIntegrationAlias, settings_.config_file, WexoBoleto1.ProgramFolder()));
        }
        if (erp_ == nullptr) {
            erp_ = std::make_unique<ErpReceivables>(
                LoadAlias(kErpAlias, settings_.config_file, WexoBoleto1.ProgramFolder()));
        }
        const std::string logos =
            LoadLogoFolder(settings_.config_file, WexoBoleto1.ProgramFolder());
        if (!logos.empty()) WexoBoletoFC1.SetDirLogo(logos);
        TableCursor& table = *table_;
        table.First();
        for (const std::string& warning : table.TakeWarnings())
            ui_.Warning(warning);
        CheckIntegrationRows(table);
        const DateTime started = settings_.clock->Now();
        WexoBoletoFC1.LayOut =
            table.AsText("GERAR_CARNE") == "S" ? TWexoBolLayOut::lCarne : TWexoBolLayOut::lFatura;
        while (!table.Eof()) {
            StageRow();
            Button4Click();
            if (OnTitleEntered) {
                OnTitleEntered(WexoBoleto1.ListadeBoletos[WexoBoleto1.ListadeBoletos.Count() - 1]);
            }
            table.Next();
        }
        // Every nosso número is in the ERP before the file that carries it exists.
        FlushWriteBacks();
        if (table.AsText("TIPO") != "B") {
            if (OutputAllowed("Arquivo bancário não gerado")) WriteRemittance(started);
        } else {
            if (OutputAllowed("Boletos não impressos")) PrintBoletos();
        }
        WexoBoleto1.ListadeBoletos.Clear();
    } catch (const std::exception& e) {
        failed_ = true;
        // The titles entered before the failure keep their write-backs.
        FlushWriteBacks();
        ui_.ShowError(std::string(kErrorBoxText) + "\r\r" + e.what());
    }
    QCoreApplication::exit(ExitStatus());
}

bool TfrmDemo::OutputAllowed(const std::string& output) {
    if (const std::string error = ui_.OutputError(); !error.empty()) {
        // Nobody learned which nosso números reached the ERP: nothing goes to the bank that the
        // caller could not match.
        failed_ = true;
        ui_.ShowError(std::string(kErrorBoxText) + "\r\r" + output + ": a saída padrão falhou (" +
                      error +
                      "); os nossos números gravados em CTARECEB não puderam ser informados.");
        return false;
    }
    if (unstored_.empty() || settings_.allow_unmatched) return true;
    // The bank would learn nosso números the ERP cannot reconcile: nothing goes out until
    // every write-back stored its row. The ones that did stay stored.
    ui_.ShowError(std::string(kErrorBoxText) + "\r\r" + output + ": " +
                  TitlesText(unstored_.size()) + " sem o nosso número gravado em CTARECEB (" +
                  RowList(unstored_) +
                  "). Corrija o CTARECEB e execute de novo, ou use --allow-unmatched para "
                  "gerar assim mesmo.");
    return false;
}

void TfrmDemo::WriteRemittance(const DateTime& started) {
    const TableCursor& table = *table_;
    const std::string name = "CB" + FileNumberText(Trim(table.AsText("NUM_ARQUIVO"))) + "_" +
                             std::to_string(started.Hour()) + "_" +
                             std::to_string(started.Minute()) + "_" +
                             std::to_string(started.Second()) + ".rem";
    WexoBoleto1.SetNomeArqRemessa(name);
    // The name has no sequence to move on to: a file that already has it (the same file number
    // at the same second of an earlier day) is kept, and this run writes nothing.
    WexoBoleto1.SetMayReplaceRemittance(false);
    const std::string path = WexoBoleto1.GenerateRemittance(table.AsInteger("NUM_ARQUIVO"));
    ui_.FileWritten("remittance", path);
    if (unstored_.empty()) {
        ui_.Information(kRemittanceDone);
    } else {
        ui_.Information("Arquivo bancário gerado, mas " + TitlesText(unstored_.size()) +
                        " sem o nosso número gravado em CTARECEB (veja os avisos).");
    }
}

void TfrmDemo::StageRow() {
    const TableCursor& row = *table_;
    const int year = ReferenceYear();
    Edit1.clear();
    Edit2.clear();
    if (row.AsText("GERAR_CARNE") == "S") {
        Edit2 = row.AsText("NUM_PARCELAS");
        Edit1 = InstalmentText(row.AsText("DOCUMENTO"));
    }

    // The beneficiary is filled before the bank is selected, so a first row of Banco do
    // Brasil pads its agency and account with the widths of the bank selected before it.
    TWexoCedente& cedente = WexoBoleto1.Cedente;
    cedente.SetAgencia(row.AsText("AGENCIA"));
    cedente.AgenciaDigito = row.AsText("DIGITO_AGENCIA");
    const std::string cnpj = DigitsOnly(row.AsText("CNPJ_EMPRESA"));
    cedente.SetCNPJCPF(cnpj.empty() ? "00000000000" : cnpj);
    cedente.SetConta(row.AsText("NUMERO_CONTA"));
    cedente.ContaDigito = row.AsText("DIGITO_CONTA");
    cedente.Convenio = row.AsText("CONVENIO");
    cedente.CodigoCedente = row.AsText("CONVENIO");
    cedente.Nome = row.AsText("NOME_EMPRESA");
    if (row.AsInteger("BANCO") == 1) {
        WexoBoleto1.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    }

    const std::string banco = row.AsText("BANCO");
    const std::string carteira = row.AsText("CARTEIRA");
    if (banco != "104") {
        edtCarteira = carteira;
    } else {
        edtCarteira = carteira == "14" ? "RG" : "SR";
    }
    edtNossoNro = row.AsText("NOSSO_NRO");
    edtMoraJuros = FormatTwoDecimals(row.AsFloat("VALOR") * row.AsFloat("VALOR_MORA") / 100);
    if (banco == "001") {
        edtLocalPag = "Pagável em qualquer Banco até o vencimento, após somente no Banco do Brasil";
    } else if (banco == "104") {
        edtLocalPag =
            "Pagável em qualquer Banco até o vencimento, após somente nas Agências da CAIXA";
    }
    edtValorDesconto = row.AsText("VALOR_DESCONTO");
    edtNumeroDoc = row.AsText("DOCUMENTO");
    edtValorDoc = row.AsText("VALOR");
    edtDataDoc = RowDateText("DATA_NOTA", year);
    edtVencimento = RowDateText("VENCIMENTO", year);
    edtDataProtesto = DateText(ReadDateText(edtVencimento, year).AddDays(3));
    edtDataMora = RowDateText("VENCIMENTO", year);
    memMensagem = SplitLines(row.AsText("INSTRUCOES"));
    edtEspecieDoc = "DM";
    edtNome = row.AsText("NOME_SACADO");
    edtCPFCNPJ = row.AsText("CPF_CNPJ");
    edtEmail = row.AsText("EMAIL");
    edtEndereco = row.AsText("ENDERECO");
    edtNumero.clear();
    edtBairro = row.AsText("BAIRRO");
    edtCidade = row.AsText("CIDADE");
    edtCEP = row.AsText("CEP");
    edtUF = row.AsText("UF");
    edtMulta.clear();
    if (row.AsFloat("VALOR_MULTA") > 0) edtMulta = row.AsText("VALOR_MULTA");
}

std::string TfrmDemo::RowDateText(const std::string& column, int reference_year) const {
    const Date date = table_->AsDate(column);
    const std::string where = "Campo " + column + " da tabela " + kIntegrationTable + ": ";
    if (date.IsNull()) {
        // A null stays the blank text whose conversion fails in title entry; anything else
        // is named here, where the column is still known.
        const std::string value = table_->AsText(column);
        if (!value.empty()) throw Error(where + "'" + value + "' não é uma data válida");
        return DateText(date);
    }
    // The date texts keep two digits of the year: a date outside their hundred years would
    // come back as another date and reach the bank and the ERP that way.
    const std::string text = DateText(date);
    const Date read_back = ReadDateTextOrZero(text, reference_year);
    if (read_back != date) {
        throw Error(where + "a data " + date.Format("dd/mm/yyyy") +
                    " não cabe no formato dd/mm/aa (seria lida como " +
                    read_back.Format("dd/mm/yyyy") + ")");
    }
    return text;
}

void TfrmDemo::PrintBoletos() {
    if (!ui_.Headless()) {
        WexoBoleto1.Print();
        return;
    }
    // Nobody can see a preview: the boletos go to the PDF file instead.
    WexoBoletoFC1.Filtro = TWexoBoletoFCFiltro::fiPDF;
    WexoBoletoFC1.MostrarPreview = false;
    WexoBoletoFC1.MostrarSetup = false;
    const std::string path = WexoBoletoFC1.OutputPath();
    WexoBoleto1.Print();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(NativePath(path), ec)) {
        throw Error("O arquivo PDF não foi gerado: " + path);
    }
    ui_.FileWritten("PDF", path);
}

std::string TfrmDemo::CurrentDocumento() const {
    return table_->AsText("DOCUMENTO");
}

std::string TfrmDemo::CurrentVencimento() const {
    const Date vencimento = table_->AsDate("VENCIMENTO");
    return vencimento.IsNull() ? "" : vencimento.Format("dd/mm/yyyy");
}

void TfrmDemo::Button4Click() {
    const int year = ReferenceYear();
    TWexoTitulo& title = WexoBoleto1.AddTitle();
    if (!Edit1.empty() && !Edit2.empty()) {
        title.SetTotalParcelas(ToIntOrZero(Edit2));
        title.SetParcela(ToIntOrZero(Edit1));
    }
    title.OcorrenciaOriginal.Kind = 0;
    title.Vencimento = ReadDateText(edtVencimento, year);
    title.DataDocumento = ReadDateText(edtDataDoc, year);
    title.NumeroDocumento = edtNumeroDoc;
    title.SeuNumero = edtNumeroDoc;
    title.EspecieDoc = edtEspecieDoc;
    title.Aceite = TWexoAceite::acNao;
    title.DataProcessamento = settings_.clock->Now();
    title.SetNossoNumero(edtNossoNro);
    title.SetCarteira(edtCarteira);
    title.ValorDocumento = ReadMoneyText(edtValorDoc);

    TWexoSacado& sacado = title.Sacado;
    sacado.NomeSacado = edtNome;
    sacado.CNPJCPF = RemoveAll(edtCPFCNPJ, IgnoredChars);
    sacado.Pessoa = CharCount(sacado.CNPJCPF) == 11 ? TWexoPessoa::pFisica : TWexoPessoa::pJuridica;
    sacado.Logradouro = edtEndereco;
    sacado.Numero = edtNumero;
    sacado.Bairro = edtBairro;
    sacado.Cidade = edtCidade;
    sacado.UF = edtUF;
    sacado.CEP = RemoveAll(edtCEP, IgnoredChars);
    title.LocalPagamento = edtLocalPag;

    title.ValorMoraJuros = ReadMoneyTextOrZero(edtMoraJuros);
    title.ValorDesconto = ReadMoneyTextOrZero(edtValorDesconto);
    title.ValorAbatimento = ReadMoneyTextOrZero(edtValorAbatimento);
    title.DataMoraJuros = ReadDateTextOrZero(edtDataMora, year);
    title.DataDesconto = ReadDateTextOrZero(edtDataDesconto, year);
    title.DataAbatimento = ReadDateTextOrZero(edtDataAbatimento, year);
    title.DataProtesto = ReadDateTextOrZero(edtDataProtesto, year);
    const Money multa = ReadMoneyTextOrZero(edtMulta);
    if (multa > Money()) title.PercentualMulta = multa.ToDouble();
    title.Instrucao1 = PadRightTo(Trim(edtInstrucoes1), 2, '0');
    title.Instrucao2 = PadRightTo(Trim(edtInstrucoes2), 2, '0');
    title.Mensagem.push_back("Cobrar Juros Após o Vencimento");
    title.Mensagem.push_back("Protestar no 3º dia Útil após o Vencimento");

    // A title typed in by hand has no integration row, so there is no ERP row to update.
    if (table_ == nullptr || table_->Eof()) return;
    AtualizaDados(CurrentDocumento(), CurrentVencimento(), title.NossoNumero());
}

void TfrmDemo::AtualizaDados(const std::string& documento, const std::string& vencimento,
                             const std::string& nosso_numero) {
    // The run goes on when the ERP cannot be updated, but says so: the ERP would otherwise
    // never learn this title's nosso número.
    try {
        if (erp_ == nullptr) {
            erp_ = std::make_unique<ErpReceivables>(
                LoadAlias(kErpAlias, settings_.config_file, WexoBoleto1.ProgramFolder()));
        }
        const Date venc = ReadDateText(vencimento, ReferenceYear());
        ReportWriteBacks(erp_->Store({documento, venc, nosso_numero}));
    } catch (const std::exception& e) {
        WriteBackNotStored(documento, vencimento,
                           WriteBackFailure(documento, vencimento, e.what()));
    }
}

void TfrmDemo::WriteBackNotStored(const std::string& documento, const std::string& vencimento,
                                  const std::string& warning) {
    unstored_.push_back("DOCUMENTO " + EscapeControls(documento) + ", VENCTO " +
                        (vencimento.empty() ? "(none)" : vencimento));
    ui_.Warning(warning);
}

void TfrmDemo::FlushWriteBacks() {
    if (erp_ != nullptr) ReportWriteBacks(erp_->Flush());
}

void TfrmDemo::ReportWriteBacks(const std::vector<WriteBackOutcome>& outcomes) {
    for (const WriteBackOutcome& outcome : outcomes) {
        const WriteBack& w = outcome.write_back;
        if (outcome.result == WriteBackOutcome::Result::kStored) {
            ui_.WriteBackDone("CTARECEB updated: DOCUMENTO " + EscapeControls(w.documento) +
                              ", VENCTO " + w.vencimento.Format("dd/mm/yyyy") + ", NOSSO_NRO " +
                              w.nosso_numero);
        } else {
            WriteBackNotStored(w.documento, w.vencimento.Format("dd/mm/yyyy"),
                               WriteBackProblem(outcome));
        }
    }
}

void TfrmDemo::Button1Click() {
    WexoBoletoFC1.NomeArquivo = WexoBoleto1.ProgramFolder() + "teste.html";
    WexoBoleto1.GenerateHTML();
}

void TfrmDemo::Button2Click() {
    WexoBoletoFC1.NomeArquivo = WexoBoleto1.ProgramFolder() + "teste.pdf";
    WexoBoleto1.GeneratePDF();
}

void TfrmDemo::Button3Click() {
    WexoBoleto1.ListadeBoletos.Clear();
}

void TfrmDemo::Button5Click() {
    std::string answer = "10";
    do {
        if (auto typed = ui_.InputBox("WexoBoleto", "Número de Boletos a incluir", "10")) {
            answer = *typed;
        }
    } while (!ReadsAsInteger(answer));
    const int count = ToIntOrZero(answer);
    for (int i = 1; i <= count; ++i) {
        TWexoTitulo& title = WexoBoleto1.AddTitle();
        title.LocalPagamento = "Pagar preferêncialmente nas agências do Bradesco";
        title.Vencimento = Date::FromYmd(2010, 5, 10).AddMonths(i);
        title.DataDocumento = Date::FromYmd(2010, 4, 10);
        title.NumeroDocumento = PadRightTo(std::to_string(i), 6, '0');
        title.EspecieDoc = "DM";
        title.Aceite = TWexoAceite::acSim;
        title.DataProcessamento = settings_.clock->Now();
        title.SetNossoNumero(ZeroPadInt(11, i));
        title.SetCarteira("09");
        // (i + 0.5) x 100.35, exact in ten-thousandths.
        title.ValorDocumento = Money::FromRaw((2 * static_cast<std::int64_t>(i) + 1) * 501750);
        title.Sacado.NomeSacado = "João Pereira dos Santos";
        title.Sacado.CNPJCPF = "12345678901";
        title.Sacado.Logradouro = "Avenida São João";
        title.Sacado.Numero = "100";
        title.Sacado.Bairro = "Vila Nova";
        title.Sacado.Cidade = "São Paulo";
        title.Sacado.UF = "SP";
        title.Sacado.CEP = "18270000";
        title.ValorAbatimento = Money::FromCents(1000);
        title.DataAbatimento = title.Vencimento.AddDays(-5);
        title.Instrucao1 = "00";
        title.Instrucao2 = "00";
        WexoBoleto1.AddStandardMessages(title, title.Mensagem);
    }
}

void TfrmDemo::Button6Click() {
    const std::string path = WexoBoleto1.GenerateRemittance(1);
    ui_.FileWritten("remittance", path);
}

void TfrmDemo::Button7Click() {
    WexoBoleto1.Print();
}

void TfrmDemo::FormKeyPress(int key) {
    if (key == kEnterKey) close();
}

void TfrmDemo::FormClose() {
    // The window frees itself on close (WA_DeleteOnClose); the destructor clears frmDemo.
}

int TfrmDemo::ExitStatus() const {
    if (failed_) return kExitFailure;
    return unstored_.empty() ? kExitSuccess : kExitWriteBackFailed;
}

void TfrmDemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FormKeyPress(kEnterKey);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmDemo::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: the window sees the keys of its fields and buttons first.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FormKeyPress(kEnterKey);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmDemo::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TfrmDemo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_once_) return;
    shown_once_ = true;
    // After the window is on screen, as the status line should be visible during the run.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

}  // namespace wexo
