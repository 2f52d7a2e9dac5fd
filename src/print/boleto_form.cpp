/*
 * Builds the report form and supplies its data while a report runs. The constructor lays out both
 * reports, connects their callbacks and resets the state. During a run the data_record callback
 * moves CurrentIndex to the next title, and the band handlers then read that title through
 * CurrentTitle. Text helpers format bank numbers and payer documents, and the bank's logo is
 * decoded once and reused for as long as its bytes stay the same.
 */
#include "print/boleto_form.hpp"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include "engine/boleto.hpp"
#include "engine/title_pix.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "print/html_renderer.hpp"
#include "print/qt_renderer.hpp"
#include "util/error.hpp"
#include "util/text.hpp"
#include "util/validador.hpp"

namespace wexo {

// Bank 1 with digit 9 gives "001-9"; a check digit of 10 or more is written as X.
std::string BankNumberText(int numero, int digito) {
    return ZeroPadInt(3, numero) + "-" + (digito >= 10 ? std::string("X") : ZeroPadInt(1, digito));
}

std::string DocumentPrefix(TWexoPessoa tipo) {
    switch (tipo) {
        case TWexoPessoa::pFisica:
            return "CPF: ";
        case TWexoPessoa::pJuridica:
            return "CNPJ: ";
        case TWexoPessoa::pOutras:
            break;
    }
    return "DOC.: ";
}

// Formats a document only when it is certain what it is: 11 digits make a CPF and 14 a CNPJ, after
// dots, dashes, slashes and spaces are dropped. Any other character or length returns the stored
// text untouched.
std::string PayerDocumentText(const std::string& stored) {
    std::string digits;
    for (char c : stored) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c != '.' && c != '-' && c != '/' && c != ' ') {
            return stored;
        }
    }
    if (digits.size() != 11 && digits.size() != 14) return stored;
    TWexoValidador validator;
    validator.TipoDocto =
        digits.size() == 11 ? TWexoValTipoDocto::docCPF : TWexoValTipoDocto::docCNPJ;
    validator.SetDocumento(digits);
    return validator.FormatDocument();
}

// The controls must exist before the handlers that fill them are bound, and FormCreate comes last
// because it changes a band already built.
TWexoBoletoFCFortesFr::TWexoBoletoFCFortesFr(TWexoBoletoFCFortes& owner) : BoletoFC(&owner) {
    BuildLayoutBoleto();
    BuildBoletoCarne();
    RLPDFFilter1 = {"Documento PDF (wexoboleto)", "wexoboleto - boletos", {}, &WritePdf};
    RLHTMLFilter1 = {"Página HTML (wexoboleto)", "wexoboleto - boletos", {}, &WriteHtml};
    BindHandlers();
    FormCreate();
}

TWexoBoletoFCFortesFr::~TWexoBoletoFCFortesFr() {
    FormDestroy();
}

// The callbacks capture this form's address, so the form must stay where it was built while a
// report can still call them.
void TWexoBoletoFCFortesFr::BindHandlers() {
    LayoutBoleto.before_print = [this] { LayoutBoletoBeforePrint(); };
    LayoutBoleto.data_record = [this](int n) { return LayoutBoletoDataRecord(n); };
    BoletoCarne.before_print = [this] { BoletoCarneBeforePrint(); };
    BoletoCarne.data_record = [this](int n) { return BoletoCarneDataRecord(n); };
    RLBand4.before_print = [this] { RLBand4BeforePrint(); };
    RLBand1.before_print = [this] { RLBand1BeforePrint(); };
    RLBand2.before_print = [this] { RLBand2BeforePrint(); };
    RLBand3.before_print = [this] { RLBand3BeforePrint(); };
    for (Report* report : {&LayoutBoleto, &BoletoCarne}) {
        report->record_name = [this] { return CurrentTitleName(); };
        report->lines_left_out = [this](const Item&, int lines) { InstructionsLeftOut(lines); };
    }
}

void TWexoBoletoFCFortesFr::FormCreate() {
    CurrentIndex = 0;
    InstructionLines.clear();
    // Read once per form; changing the setting afterwards has no effect on this form.
    RLBand4.visible = BoletoFC->WexoBoleto()->ComprovanteEntrega;
}

void TWexoBoletoFCFortesFr::FormDestroy() {
    InstructionLines.clear();
}

// Valid only while CurrentIndex points into the list, that is, after a data_record call that
// returned true.
TWexoTitulo& TWexoBoletoFCFortesFr::CurrentTitle() const {
    return BoletoFC->WexoBoleto()->ListadeBoletos[static_cast<std::size_t>(CurrentIndex)];
}

void TWexoBoletoFCFortesFr::LayoutBoletoBeforePrint() {
    CurrentIndex = 0;
    txtSwHouse->text = BoletoFC->SoftwareHouse;
}

void TWexoBoletoFCFortesFr::BoletoCarneBeforePrint() {
    CurrentIndex = 0;
    txtSwHouse->text = BoletoFC->SoftwareHouse;
}

int TWexoBoletoFCFortesFr::LayoutBoletoDataCount() const {
    return static_cast<int>(BoletoFC->WexoBoleto()->ListadeBoletos.Count());
}

int TWexoBoletoFCFortesFr::BoletoCarneDataCount() const {
    return LayoutBoletoDataCount();
}

// Records count from 1 and titles from 0. With 3 titles, n = 4 sets the index to 3 and returns
// false, which ends the run; no title may be read after that.
bool TWexoBoletoFCFortesFr::LayoutBoletoDataRecord(int n) {
    CurrentIndex = n - 1;
    return n <= LayoutBoletoDataCount();
}

bool TWexoBoletoFCFortesFr::BoletoCarneDataRecord(int n) {
    CurrentIndex = n - 1;
    return n <= BoletoCarneDataCount();
}

void TWexoBoletoFCFortesFr::ComposeInstructionLines(const TWexoTitulo& title) {
    InstructionLines.clear();
    // Works on a copy, so the standard messages added next do not pile up in the title when it is
    // printed again.
    InstructionLines = title.Mensagem;
    BoletoFC->WexoBoleto()->AddStandardMessages(title, InstructionLines);
}

std::string TWexoBoletoFCFortesFr::CurrentPixPayload() const {
    try {
        return PixPayloadOf(CurrentTitle());
    } catch (const Error& e) {
        // Adds the title's name so that the user can tell which of many titles failed. Exceptions
        // of other types pass unchanged.
        throw Error(CurrentTitleName() + ": " + e.what());
    }
}

std::string TWexoBoletoFCFortesFr::CurrentTitleName() const {
    const TWexoTitulo& title = CurrentTitle();
    std::string name = "Título ";
    // A title without a document number is named by its nosso número alone.
    if (!title.NumeroDocumento.empty()) name += title.NumeroDocumento + ", ";
    return name + "nosso número " + title.NossoNumero();
}

// The only memos are the instructions; the payer receipt's and the compensation form's show
// the same lines, so one warning tells of both.
void TWexoBoletoFCFortesFr::InstructionsLeftOut(int lines) {
    if (warned_index_ == CurrentIndex) return;
    // Remembers only the last title warned about, which is enough because titles are printed one
    // after another.
    warned_index_ = CurrentIndex;
    BoletoFC->Warn(CurrentTitleName() + ": as instruções não cabem no boleto; " +
                   std::to_string(lines) +
                   (lines == 1 ? " linha não foi impressa" : " linhas não foram impressas"));
}

namespace {

// A logo drawing (SVG) becomes a picture 600 pixels high, sharp at 1200 dpi in the 42 pixel
// logo boxes; BMP and PNG files are taken as they are.
QImage DecodeLogo(const TWexoPicture& logo) {
    const QByteArray bytes(reinterpret_cast<const char*>(logo.Bytes.data()),
                           qsizetype(logo.Bytes.size()));
    // The length test keeps size() - 4 from wrapping around on short names.
    const bool drawing = logo.FileName.size() >= 4 &&
                         UpperAscii(logo.FileName.substr(logo.FileName.size() - 4)) == ".SVG";
    if (!drawing) return QImage::fromData(bytes);
    QSvgRenderer renderer(bytes);
    const QSize natural = renderer.defaultSize();
    // A null image makes ShowBank print the bank's name instead.
    if (!renderer.isValid() || natural.isEmpty()) return {};
    // The width limit is so generous that the height decides: a 200 by 100 drawing becomes 1200 by
    // 600.
    QImage picture(natural.scaled(natural.width() * 600, 600, Qt::KeepAspectRatio),
                   QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

}  // namespace

QImage TWexoBoletoFCFortesFr::BankLogo() {
    BoletoFC->LoadBankLogo(logo_, BoletoFC->WexoBoleto()->Banco.Numero());
    // Bands ask for the logo for each title, so the bytes are compared to avoid decoding again. A
    // logo that cannot be decoded is remembered too, as a null image.
    if (logo_.Bytes != decoded_bytes_) {
        decoded_bytes_ = logo_.Bytes;
        decoded_logo_ = DecodeLogo(logo_);
    }
    return decoded_logo_;
}

void TWexoBoletoFCFortesFr::ShowBank(ImageItem& image, TextItem& name) {
    image.picture = BankLogo();
    // The name is blanked when there is a logo, because both may occupy the same box.
    name.text = image.picture.isNull() ? BoletoFC->WexoBoleto()->Banco.Nome() : std::string();
}

}  // namespace wexo
