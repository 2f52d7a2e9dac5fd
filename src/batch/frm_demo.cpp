/*
 * Runs one window in either of two forms: a batch view that processes the table once and ends the
 * application with the run's status, or a manual view that edits the staging texts and the
 * engine's beneficiary. In batch, the first show event queues FormShow, which starts the run; the
 * run calls back here for progress, and the events handled inside that callback are what let a
 * cancel request arrive. In manual mode a button goes through RunCommand, which checks the bank,
 * calls the handler, shows done_ or the error and refreshes the fields. It all happens on the GUI
 * thread, so the flags shared by the run and the event handlers are plain bools.
 */
#include "batch/frm_demo.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "batch/data_access.hpp"
#include "batch/messages.hpp"
#include "batch/return_import.hpp"
#include "batch/user_interface.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {

TfrmDemo* frmDemo = nullptr;

namespace {

// Return and keypad Enter are both turned into this one code, so FormKeyPress has a single value
// to compare.
constexpr int kEnterKey = 13;

// The texts kept in std::string are UTF-8. Passing the length, instead of relying on a terminator,
// keeps a text with an embedded zero byte whole.
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A whole decimal integer, as an input box answer must be to be accepted.
bool ReadsAsInteger(const std::string& text) {
    // The sign is set aside only for the digit check; the conversion below still reads the signed
    // text. " +5 " trims to "+5" and is checked as "5", and "12a" fails at once. "000" converts to
    // 0 and holds no other digit, so it passes, while "99999999999" converts to 0 but holds a 9,
    // so it is refused.
    const std::string t = Trim(text);
    const std::string digits = !t.empty() && (t[0] == '-' || t[0] == '+') ? t.substr(1) : t;
    if (!IsAllDigits(digits)) return false;
    // Out of the 32-bit range reads as 0 too; only zeros may really mean 0.
    return ToIntOrZero(t) != 0 || digits.find_first_not_of('0') == std::string::npos;
}

}  // namespace

// The order of the steps matters. The engine needs its folder before ProgramFolder() is read for
// the sources, the sources must exist before the run takes a reference to them, and the run must
// exist before a view hangs its callbacks on it. The settings are copied, but the clock inside
// them stays a pointer and ui a reference.
TfrmDemo::TfrmDemo(const BatchSettings& settings, UserInterface& ui, QWidget* parent)
    : QWidget(parent), settings_(settings), ui_(ui) {
    // A second window would take this over; the destructor therefore clears it only while it still
    // points to the window being freed.
    frmDemo = this;
    setAttribute(Qt::WA_DeleteOnClose);
    WexoBoleto1.SetProgramFolder(settings_.program_folder);
    WexoBoleto1.SetClock(*settings_.clock);
    WexoBoleto1.SetWexoBoletoFC(&WexoBoletoFC1);
    sources_ = MakeProgramSources(settings_.config_file, WexoBoleto1.ProgramFolder());
    run_ = std::make_unique<BatchRun>(WexoBoleto1, *this, *sources_, ui_, *settings_.clock,
                                      settings_.allow_unmatched);
    run_->repeat_remittance = settings_.repeat_remittance;
    // OnTitleEntered is looked up at each call, not copied here, so a callback assigned after
    // construction is still heard.
    run_->on_title_entered = [this](const TWexoTitulo& title) {
        if (OnTitleEntered) OnTitleEntered(title);
    };
    WexoBoletoFC1.Warn = [this](const std::string& warning) { ui_.Warning(warning); };
    ApplyStoredSettings();
    setWindowTitle(QStringLiteral("Geração Boletos"));
    if (settings_.manual) {
        BuildManualView();
    } else {
        BuildBatchView();
    }
    // The starting texts go into the staging members first and are then copied into the fields. In
    // the batch view the mirrors are empty and the count label is null, so the refresh changes
    // nothing.
    FormCreate();
    RefreshManualView();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The view has already fixed its size, so rect() is final here. A 400 x 200 window on a
        // free area of 1920 x 1040 at the origin goes to (959 - 199, 519 - 99), which is (760,
        // 420).
        move(screen->availableGeometry().center() - rect().center());
    }
}

TfrmDemo::~TfrmDemo() {
    if (frmDemo == this) frmDemo = nullptr;
    // The title list goes before the component it may still reach.
    WexoBoleto1.ListadeBoletos.Clear();
}

void TfrmDemo::ApplyStoredSettings() {
    ApplyStoredBatchSettings(WexoBoleto1, settings_.manual);
}

void TfrmDemo::BuildBatchView() {
    auto* status = new QLabel(QString::fromUtf8(batch_text::kRunning), this);
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    status->setAlignment(Qt::AlignCenter);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAlignment(Qt::AlignCenter);
    cancel_ = new QPushButton(QString::fromUtf8(batch_text::kCancel), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    connect(cancel_, &QPushButton::clicked, this, [this] { RequestCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(progress_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    // Room for the longest progress line ("Processando 1.000.000 de 1.000.000 títulos").
    progress_->setMinimumWidth(progress_->fontMetrics().horizontalAdvance(QString::fromUtf8(
                                   batch_text::Progress(1000000, 1000000).c_str())) +
                               20);
    // Taken after the minimum width is set, so the hint already holds the widest expected line and
    // the window keeps one size as the numbers grow.
    setFixedSize(sizeHint());
    // The value returned here is how a cancel request gets to the run. The callbacks keep plain
    // pointers to this window and its labels; the run is a member, so it is gone before QWidget
    // deletes the child labels.
    run_->on_progress = [this](std::size_t done, std::size_t rows) {
        return ShowProgress(done, rows);
    };
    // The run waits on this thread: the new line is painted at once.
    run_->on_status = [status](const std::string& text) {
        status->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        status->repaint();
    };
}

// Called by the run with the rows done so far; it both paints and answers whether to stop, so a
// request is noticed at the next call and not in the middle of a row.
bool TfrmDemo::ShowProgress(std::size_t done, std::size_t rows) {
    // A look at the clock per row costs nothing next to a title; the window is redrawn a few
    // times a second, and then the Cancelar button and the window's keys are heard.
    const auto now = std::chrono::steady_clock::now();
    // The first and last calls are drawn whatever the time. In between, with an interval of 200
    // ms, calls 50 and 210 ms after a drawing give one redraw, at 210.
    if (done == 0 || done == rows || now - last_progress_ >= kProgressInterval) {
        last_progress_ = now;
        // Once cancelling, the text set by RequestCancel stays; a new count would paint over it.
        if (!cancel_requested_) progress_->setText(Q(batch_text::Progress(done, rows)));
        // A click or a close handled here can call RequestCancel, so the flag is read only after
        // this call and takes effect in the same step.
        QCoreApplication::processEvents();
    }
    return cancel_requested_;
}

// Only raises the flag; the run ends by itself after ShowProgress has returned it. Both the button
// and closeEvent come here, and a second request, or one made while nothing runs, does nothing.
void TfrmDemo::RequestCancel() {
    if (cancel_requested_ || !running_) return;
    cancel_requested_ = true;
    cancel_->setEnabled(false);
    progress_->setText(QString::fromUtf8(batch_text::kCancelling));
}

void TfrmDemo::BuildManualView() {
    using batch_text::FieldCaption;
    // Links the field names of the caption tables to the staging members. The map is local, but
    // the addresses copied out of it point into this window and stay good. A name in a caption
    // table that is absent here makes at() throw while the window is built, so a new staging field
    // needs an entry in both places.
    std::map<std::string, std::string*> texts = {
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
    // A field of the staging texts: what is typed is the text title entry reads.
    const auto staging_group = [&](const char* title, const auto& captions, int columns) {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(group);
        const int count = static_cast<int>(std::size(captions));
        // Rounds up, so the last column may be shorter. Seven fields in two columns give (7 + 1) /
        // 2 = 4 rows: fields 0 to 3 go down the first column and 4 to 6 down the second.
        const int rows = (count + columns - 1) / columns;
        int i = 0;
        for (const FieldCaption& field : captions) {
            std::string* slot = texts.at(field.name);
            auto* edit = new QLineEdit(group);
            edit->setObjectName(QString::fromLatin1(field.name));
            // textEdited is raised by typing and not by setText, so RefreshManualView can fill the
            // field without the text being written back into its own source.
            connect(edit, &QLineEdit::textEdited, this,
                    [slot](const QString& text) { *slot = text.toUtf8().toStdString(); });
            edit->installEventFilter(this);
            mirrors_.emplace_back(edit, slot);
            auto* label = new QLabel(QString::fromUtf8(field.caption), group);
            label->setBuddy(edit);
            // Each field takes two grid columns, label then edit. With 4 rows, field 5 lands on
            // row 1 with its label in column 2 and its edit in column 3.
            grid->addWidget(label, i % rows, i / rows * 2);
            grid->addWidget(edit, i % rows, i / rows * 2 + 1);
            ++i;
        }
        return group;
    };

    auto* beneficiary = new QGroupBox(QString::fromUtf8(batch_text::kBeneficiaryGroup), this);
    auto* beneficiary_form = new QFormLayout(beneficiary);
    // The functions below keep this reference after the method returns; that holds because the
    // engine is a member of the window.
    TWexoCedente& cedente = WexoBoleto1.Cedente;
    // Each field of the beneficiary goes through its setter when the person leaves it, so the
    // padding and the CNPJ check of the chosen bank apply as they do in the batch.
    const std::vector<std::pair<std::function<std::string()>, std::function<void(std::string)>>>
        access = {
            {[&cedente] { return cedente.Nome; }, [&cedente](std::string v) { cedente.Nome = v; }},
            {[&cedente] { return cedente.CNPJCPF(); },
             [&cedente](std::string v) { cedente.SetCNPJCPF(DigitsOnly(v)); }},
            {[&cedente] { return cedente.Agencia(); },
             [&cedente](std::string v) { cedente.SetAgencia(v); }},
            {[&cedente] { return cedente.AgenciaDigito; },
             [&cedente](std::string v) { cedente.AgenciaDigito = v; }},
            {[&cedente] { return cedente.Conta(); },
             [&cedente](std::string v) { cedente.SetConta(v); }},
            {[&cedente] { return cedente.ContaDigito; },
             [&cedente](std::string v) { cedente.ContaDigito = v; }},
            {[&cedente] { return cedente.Convenio; },
             [&cedente](std::string v) { cedente.Convenio = v; }},
            {[&cedente] { return cedente.CodigoCedente; },
             [&cedente](std::string v) { cedente.CodigoCedente = v; }},
        };
    // Captions and accessors are paired by position alone, so kBeneficiaryFields must have the
    // same order and number of entries as access.
    std::size_t index = 0;
    for (const FieldCaption& field : batch_text::kBeneficiaryFields) {
        auto* edit = new QLineEdit(beneficiary);
        edit->setObjectName(QString::fromLatin1(field.name));
        edit->installEventFilter(this);
        // Both names refer into the local vector, so copies are handed on: set into the slot, get
        // into the mirrors.
        const auto& [get, set] = access[index++];
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, caption = field.caption, set = set] {
                    // A setter may refuse a value by throwing, and an exception must not leave a
                    // Qt slot. The refresh afterwards shows what the engine now holds: the padded
                    // value, or the earlier one if the setter threw before storing anything.
                    try {
                        set(edit->text().toUtf8().toStdString());
                    } catch (const std::exception& e) {
                        ShowStatus(batch_text::CommandFailed(caption, e.what()), true);
                    }
                    RefreshManualView();
                });
        beneficiary_mirrors_.emplace_back(edit, get);
        beneficiary_form->addRow(QString::fromUtf8(field.caption), edit);
    }

    auto* bank = new QGroupBox(QString::fromUtf8(batch_text::kBankGroup), this);
    auto* bank_form = new QFormLayout(bank);
    bank_ = new QComboBox(bank);
    bank_->setObjectName(QStringLiteral("bank"));
    bank_->addItem(QString::fromUtf8(batch_text::kNoBank),
                   static_cast<int>(TWexoTipoCobranca::cobNenhum));
    {
        // The names and numbers come from the banks' own rules.
        TWexoBoleto scratch;
        // Every number between the two ends is taken as a bank, so the enumeration has to keep its
        // banks in one unbroken run. A separate engine is stepped through them, which leaves the
        // bank of WexoBoleto1 as it is.
        for (int kind = static_cast<int>(TWexoTipoCobranca::cobBancoDoBrasil);
             kind <= static_cast<int>(TWexoTipoCobranca::cobHSBC); ++kind) {
            scratch.Banco.SetTipoCobranca(static_cast<TWexoTipoCobranca>(kind));
            bank_->addItem(Q(batch_text::BankChoice(scratch.Banco.Numero(), scratch.Banco.Nome())),
                           kind);
        }
    }
    // Connected after the items are in: adding the first item to an empty box moves its index to
    // 0, which would otherwise call this and set the engine's bank. The item data carries the
    // enumeration value, so the choice does not depend on list position. The refresh shows the
    // beneficiary values as the new bank leaves them.
    connect(bank_, &QComboBox::currentIndexChanged, this, [this] {
        WexoBoleto1.Banco.SetTipoCobranca(
            static_cast<TWexoTipoCobranca>(bank_->currentData().toInt()));
        RefreshManualView();
    });
    bank_form->addRow(QString::fromUtf8(batch_text::kBankCaption), bank_);
    layout_ = new QComboBox(bank);
    layout_->setObjectName(QStringLiteral("layout"));
    layout_->addItem(QStringLiteral("CNAB 240"), static_cast<int>(TWexoLayoutRemessa::c240));
    layout_->addItem(QStringLiteral("CNAB 400"), static_cast<int>(TWexoLayoutRemessa::c400));
    connect(layout_, &QComboBox::currentIndexChanged, this, [this] {
        WexoBoleto1.LayoutRemessa = static_cast<TWexoLayoutRemessa>(layout_->currentData().toInt());
    });
    bank_form->addRow(QString::fromUtf8(batch_text::kLayoutCaption), layout_);
    count_ = new QLabel(bank);
    count_->setObjectName(QStringLiteral("count"));
    bank_form->addRow(count_);

    // The order here sets both the place of a button and its object name, Button1 onwards, so a
    // new command belongs at the end if the existing names are to hold. The last value is false
    // for clearing the list and for importing, which work with no bank chosen.
    const std::vector<Command> commands = {
        {"Gerar HTML", &TfrmDemo::Button1Click, true},
        {"Gerar PDF", &TfrmDemo::Button2Click, true},
        {"Zerar Lista de Boletos", &TfrmDemo::Button3Click, false},
        {"Incluir Boleto", &TfrmDemo::Button4Click, true},
        {"Incluir Vários Boletos", &TfrmDemo::Button5Click, true},
        {"Gerar Remessa", &TfrmDemo::Button6Click, true},
        {"Imprimir", &TfrmDemo::Button7Click, true},
        // The file names its bank.
        {batch_text::kImportReturn, &TfrmDemo::Button8Click, false},
    };
    auto* panel = new QHBoxLayout;
    int number = 1;
    for (const Command& command : commands) {
        auto* button = new QPushButton(QString::fromUtf8(command.caption), this);
        button->setObjectName(QStringLiteral("Button%1").arg(number++));
        button->installEventFilter(this);
        // The command is captured by copy because the vector it comes from ends with this method.
        connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
        panel->addWidget(button);
    }
    status_line_ = new QLabel(this);
    status_line_->setObjectName(QStringLiteral("status"));
    status_line_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(beneficiary);
    top->addWidget(bank, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(staging_group(batch_text::kTitleGroup, batch_text::kTitleFields, 2));
    layout->addWidget(staging_group(batch_text::kPayerGroup, batch_text::kPayerFields, 2));
    layout->addLayout(panel);
    layout->addWidget(status_line_);
    setFixedSize(sizeHint());
}

// Copies data to the fields, never the other way. setText moves the cursor to the end, so a field
// is touched only when its text differs. A staging field is normally equal to its slot, as each
// keystroke is stored.
void TfrmDemo::RefreshManualView() {
    for (const auto& [edit, slot] : mirrors_) {
        if (edit->text() != Q(*slot)) edit->setText(Q(*slot));
    }
    for (const auto& [edit, get] : beneficiary_mirrors_) {
        // Beneficiary text is stored only when the field is left, so the one with the focus may
        // hold half-typed input that the engine's value would wipe out.
        if (!edit->hasFocus() && edit->text() != Q(get())) edit->setText(Q(get()));
    }
    if (count_ != nullptr) {
        count_->setText(Q(batch_text::TitlesInList(WexoBoleto1.ListadeBoletos.Count())));
    }
}

void TfrmDemo::ShowStatus(const std::string& text, bool failed) {
    if (status_line_ == nullptr) return;
    // An empty style sheet removes the red left by an earlier failure.
    status_line_->setStyleSheet(failed ? QStringLiteral("color: #b00020;") : QString());
    status_line_->setText(Q(text));
}

// Handlers report success by filling done_ and failure by throwing. It is cleared first, so a
// handler that sets nothing shows an empty line instead of the previous command's result.
void TfrmDemo::RunCommand(const Command& command) {
    done_.clear();
    if (command.needs_bank && WexoBoleto1.Banco.TipoCobranca() == TWexoTipoCobranca::cobNenhum) {
        ShowStatus(batch_text::ChooseBankFirst(command.caption), true);
        return;
    }
    try {
        (this->*command.handler)();
        ShowStatus(done_, false);
    } catch (const std::exception& e) {
        ShowStatus(batch_text::CommandFailed(command.caption, e.what()), true);
        ui_.ShowError(e.what());
    }
    // Also reached after a failure, since a command may have changed the list before it threw.
    RefreshManualView();
}

void TfrmDemo::FormCreate() {
    // The clock is read once, so the date and the year passed beside it agree even if midnight on
    // the last day of the year falls in between.
    const Date today = settings_.clock->Now().date();
    SetStartingTexts(*this, today, today.Year());
}

void TfrmDemo::FormShow() {
    if (settings_.manual) return;
    BitBtn1Click();
}

void TfrmDemo::BitBtn1Click() {
    // While this is set, closeEvent refuses to close and RequestCancel is accepted. It is set
    // before the events below are handled, so a cancel made at that early point is kept and
    // returned by the first ShowProgress call.
    running_ = true;
    // Painted before the table is read: the window shows what it is doing from the start.
    if (progress_ != nullptr) {
        progress_->setText(QString::fromUtf8(batch_text::kReadingTable));
        repaint();
        QCoreApplication::processEvents();
    }
    const int status = run_->Run();
    running_ = false;
    // exit() affects only an event loop that is already running. That holds on the usual path,
    // because showEvent leaves FormShow to a timer instead of calling it directly.
    QCoreApplication::exit(status);
}

void TfrmDemo::Button4Click() {
    run_->EnterTitle();
    done_ = batch_text::TitlesAdded(1);
}

void TfrmDemo::AtualizaDados(const std::string& documento, const std::string& vencimento,
                             const std::string& nosso_numero) {
    run_->WriteBack(documento, vencimento, nosso_numero);
}

void TfrmDemo::Button1Click() {
    // The component is linked to the engine, so the name is set before generating. It is appended
    // with no separator, which means ProgramFolder() has to end in one.
    WexoBoletoFC1.NomeArquivo = WexoBoleto1.ProgramFolder() + "teste.html";
    WexoBoleto1.GenerateHTML();
    done_ = batch_text::FileSaved("HTML", WexoBoletoFC1.NomeArquivo);
}

void TfrmDemo::Button2Click() {
    WexoBoletoFC1.NomeArquivo = WexoBoleto1.ProgramFolder() + "teste.pdf";
    WexoBoleto1.GeneratePDF();
    done_ = batch_text::FileSaved("PDF", WexoBoletoFC1.NomeArquivo);
}

void TfrmDemo::Button3Click() {
    WexoBoleto1.ListadeBoletos.Clear();
    done_ = batch_text::kListCleared;
}

void TfrmDemo::Button5Click() {
    std::string answer = "10";
    do {
        // With no reply the answer stays as it was, so a first box left without one counts as 10.
        if (auto typed = ui_.InputBox("WexoBoleto", "Número de Boletos a incluir", "10")) {
            answer = *typed;
        }
    } while (!ReadsAsInteger(answer));
    // The message tells how far the list really grew, not the number asked for: 3 titles before
    // and 13 after give 10.
    const std::size_t before = WexoBoleto1.ListadeBoletos.Count();
    AddSampleTitles(WexoBoleto1, ToIntOrZero(answer), settings_.clock->Now());
    done_ = batch_text::TitlesAdded(WexoBoleto1.ListadeBoletos.Count() - before);
}

void TfrmDemo::Button6Click() {
    const std::string path = WexoBoleto1.GenerateRemittance(1);
    ui_.FileWritten("arquivo remessa", path);
    done_ = batch_text::FileSaved("Arquivo remessa", path);
}

void TfrmDemo::Button7Click() {
    WexoBoleto1.Print();
    done_ = batch_text::kPrinted;
}

void TfrmDemo::Button8Click() {
    std::optional<std::string> path =
        ui_.ChooseFile(batch_text::kImportReturn, WexoBoleto1.DirArqRetorno());
    // Without a chosen file the engine's own folder and file name are used, provided a name is
    // set. If there is none either, the handler ends normally, so kNoReturnFile appears as a plain
    // status and not in red.
    if (!path && !WexoBoleto1.NomeArqRetorno().empty()) {
        path = NativePath(JoinPath(WexoBoleto1.DirArqRetorno(), WexoBoleto1.NomeArqRetorno()));
    }
    if (!path) {
        done_ = batch_text::kNoReturnFile;
        return;
    }
    const ReturnImport import = ImportReturnFile(
        *path, LoadAlias(kIntegrationAlias, settings_.config_file, settings_.program_folder),
        LoadAlias(kErpAlias, settings_.config_file, settings_.program_folder), *settings_.clock);
    ReportReturnImport(import, ui_);
    // For a file imported earlier the count is of the rows found from that time; for a new one it
    // is of the entries just read.
    done_ = import.already_imported
                ? batch_text::ReturnAlreadyImported(import.file_name, import.sha256,
                                                    static_cast<std::size_t>(import.rows_before))
                : batch_text::ReturnImported(import.file_name, import.file.entries.size()) + ".";
}

void TfrmDemo::FormKeyPress(int key) {
    // During a run close() is refused by closeEvent and becomes a cancel request, so Enter stops
    // the batch instead of closing its window.
    if (key == kEnterKey) close();
}

void TfrmDemo::FormClose() {
    // The window frees itself on close (WA_DeleteOnClose); the destructor clears frmDemo.
}

int TfrmDemo::ExitStatus() const {
    return run_->ExitStatus();
}

int TfrmDemo::FailedWriteBacks() const {
    return run_->FailedWriteBacks();
}

// Takes keys sent to the window itself or passed up by a child. The batch view installs no event
// filter, so there this is the only route to FormKeyPress.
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
            // The key goes no further, so Enter on a focused button closes the window and does not
            // press the button. The watched widget still exists here, because deletion on close is
            // left to the event loop.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmDemo::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The run owns the window until it ends: closing it asks the run to stop instead.
        RequestCancel();
        // The run is still on the call stack, below processEvents, and uses this window; accepting
        // the event would let the window be deleted under it.
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmDemo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again when a window is hidden and shown or restored, and the batch must not
    // run a second time.
    if (shown_once_) return;
    shown_once_ = true;
    // After the window is on screen, as the status line should be visible during the run.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

}  // namespace wexo
