// TWexoBoletoFCFortes: the printing component. Renders every title of the linked engine's list
// with the chosen layout (standard page for lPadrao and lFatura, booklet for lCarne) to the
// preview, the printer, a PDF file or an HTML file.
//
// Each Print call builds its own report form (boleto_form.hpp), prepares the pages and destroys
// the form before it returns. Errors:
// - the base checks (no engine, no titles) raise before anything is built;
// - on the export paths (Filtro fiPDF/fiHTML, so GeneratePDF and GenerateHTML) an error while
//   the pages are prepared passes to the caller, and no file is written: a program that asked
//   for a file must learn that there is none;
// - on the interactive path (Filtro fiNenhum) the error is shown in a message box and Print
//   returns normally, as a user at the preview expects;
// - a cancelled print dialog raises PrintCancelled.
// The preview, the printer and the message box go through Interactive, which tests and
// programs without a display replace.
#pragma once

#include <functional>
#include <string>

#include "engine/boleto_fc.hpp"
#include "print/page_model.hpp"

namespace wexo {

struct InteractiveOutput {
    std::function<void(const Document&, int copies)> preview;
    std::function<void(const Document&, int copies, bool show_setup)> print;
    std::function<void(const std::string& message)> show_error;
};

// Qt's modal preview, printer with its dialog, and error message box.
InteractiveOutput QtInteractiveOutput();

class TWexoBoletoFCFortes : public TWexoBoletoFCClass {
  public:
    TWexoBoletoFCFortes() = default;

    std::string About() const override { return "WEXOBoletoFCFortes ver: 0.0.10a"; }

    void Print() override;

    // The pages Print would output, without output: base checks, a form, the report chosen by
    // LayOut. Errors of the bank rules pass to the caller.
    Document PreparePages();

    InteractiveOutput Interactive = QtInteractiveOutput();
    // Warnings about the pages made (instructions that did not fit); one line each on stderr
    // unless a program routes them elsewhere.
    std::function<void(const std::string& warning)> Warn = WarnOnStderr;

  private:
    static void WarnOnStderr(const std::string& warning);
};

}  // namespace wexo
