/*
 * Runs one print job from the linked engine to its output. Print and PreparePages both start with
 * the base class checks, then build a form, choose one of its two reports by LayOut and turn it
 * into a dated Document. Print then hands the pages to the preview or printer callbacks, or to a
 * file filter that belongs to the form.
 */
#include "print/boleto_fc_fortes.hpp"

#include <QMessageBox>

#include <iostream>
#include <memory>

#include "engine/boleto.hpp"
#include "print/boleto_form.hpp"
#include "print/qt_renderer.hpp"

namespace wexo {
namespace {

// Every layout except lCarne uses the standard report.
Report& ChosenReport(TWexoBoletoFCFortesFr& form, TWexoBolLayOut layout) {
    return layout == TWexoBolLayOut::lCarne ? form.BoletoCarne : form.LayoutBoleto;
}

// The report's pages, dated by the engine's clock like everything else the engine makes.
Document RunDated(Report& report, const TWexoBoleto& engine) {
    Document pages = RunReport(report);
    pages.created = engine.clock().Now();
    return pages;
}

}  // namespace

InteractiveOutput QtInteractiveOutput() {
    InteractiveOutput output;
    output.preview = PreviewDocument;
    output.print = PrintDocument;
    output.show_error = [](const std::string& message) {
        // Qt needs an application object before any widget is created.
        EnsureQtApplication();
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), QString::fromStdString(message));
    };
    return output;
}

void TWexoBoletoFCFortes::WarnOnStderr(const std::string& warning) {
    std::cerr << warning << std::endl;
}

Document TWexoBoletoFCFortes::PreparePages() {
    TWexoBoletoFCClass::Print();
    // Built only after the checks, because the form's constructor already reads from the engine.
    const auto form = std::make_unique<TWexoBoletoFCFortesFr>(*this);
    return RunDated(ChosenReport(*form, LayOut), *WexoBoleto());
}

void TWexoBoletoFCFortes::Print() {
    TWexoBoletoFCClass::Print();
    // The form lives for this call only; unique_ptr destroys it on every path.
    const auto form = std::make_unique<TWexoBoletoFCFortesFr>(*this);
    Report& report = ChosenReport(*form, LayOut);
    const int copies = NumCopias();

    if (Filtro == TWexoBoletoFCFiltro::fiNenhum) {
        // Declared outside the try block so that only preparation errors become a message box;
        // exceptions from the preview or the printer reach the caller.
        Document pages;
        try {
            pages = RunDated(report, *WexoBoleto());
        } catch (const std::exception& e) {
            Interactive.show_error(e.what());
            return;
        }
        if (MostrarPreview) {
            Interactive.preview(pages, copies);
        } else {
            Interactive.print(pages, copies, MostrarSetup);
        }
        return;
    }

    const Document pages = RunDated(report, *WexoBoleto());
    // Any filter other than fiNenhum and fiPDF writes HTML.
    TRLSaveFilter& filter =
        Filtro == TWexoBoletoFCFiltro::fiPDF ? form->RLPDFFilter1 : form->RLHTMLFilter1;
    filter.FileName = OutputPath();
    filter.FilterPages(pages);
}

}  // namespace wexo
