// TWexoBoletoFCFortesFr: the report form behind TWexoBoletoFCFortes.
//
// The form holds the two boleto reports — LayoutBoleto (standard page: delivery receipt
// RLBand4, payer receipt RLBand1, compensation form RLBand2) and BoletoCarne (booklet coupon
// RLBand3) — and their PDF and HTML save filters. It is built for one Print call and destroyed
// at its end. Every control keeps its name, so a prepared page can be asked for
// "txtNossoNumero2". The band handlers fill the controls of one title, read through
// CurrentTitle; the report runner copies each band onto the page after its handler ran.
//
// The form reads the engine, the bank selector and the beneficiary through BoletoFC, which
// must stay linked to an engine with titles while the form lives.
#pragma once

#include <QImage>

#include <string>
#include <vector>

#include "engine/boleto_fc.hpp"
#include "engine/titulo.hpp"
#include "print/page_model.hpp"
#include "print/report.hpp"

namespace wexo {

class TWexoBoletoFCFortes;
class TWexoTitulo;

// A save filter of the form: writes prepared pages to FileName.
struct TRLSaveFilter {
    std::string DisplayName;
    std::string Creator;
    std::string FileName;
    void (*Write)(const Document& pages, const std::string& path) = nullptr;

    void FilterPages(const Document& pages) const { Write(pages, FileName); }
};

class TWexoBoletoFCFortesFr {
  public:
    // Runs FormCreate. REQUIRES: owner is linked to an engine.
    explicit TWexoBoletoFCFortesFr(TWexoBoletoFCFortes& owner);
    ~TWexoBoletoFCFortesFr();
    TWexoBoletoFCFortesFr(const TWexoBoletoFCFortesFr&) = delete;
    TWexoBoletoFCFortesFr& operator=(const TWexoBoletoFCFortesFr&) = delete;

    static constexpr const char* kObjectName = "WEXOBoletoFCFortesFr";

    // The component that created the form.
    TWexoBoletoFCFortes* BoletoFC = nullptr;
    // Zero-based index of the title being printed.
    int CurrentIndex = 0;
    std::vector<std::string> InstructionLines;

    Report LayoutBoleto;
    Report BoletoCarne;
    TRLSaveFilter RLPDFFilter1;
    TRLSaveFilter RLHTMLFilter1;

    Band RLBand4{"RLBand4", 768, 203};
    Band RLBand1{"RLBand1", 768, 408};
    Band RLBand2{"RLBand2", 768, 419};
    Band RLBand3{"RLBand3", 745, 360};

    TWexoTitulo& CurrentTitle() const;

    // Handlers, bound to their reports and bands by the form.
    void FormCreate();
    void FormDestroy();
    void LayoutBoletoBeforePrint();
    void BoletoCarneBeforePrint();
    int LayoutBoletoDataCount() const;
    int BoletoCarneDataCount() const;
    // Record n counted from 1; false at the end of the data.
    bool LayoutBoletoDataRecord(int n);
    bool BoletoCarneDataRecord(int n);
    void RLBand4BeforePrint();
    void RLBand1BeforePrint();
    void RLBand2BeforePrint();
    void RLBand3BeforePrint();

    // Page label of LayoutBoleto, in the left margin of every page.
    TextItem* txtSwHouse = nullptr;

    // The bank's name in each logo box, shown when the bank has no logo.
    TextItem* lblBanco4 = nullptr;
    TextItem* lblBanco2 = nullptr;
    TextItem* lblBanco3 = nullptr;
    TextItem* lblLoja = nullptr;
    TextItem* lblBancoCarne = nullptr;

    // RLBand4, the delivery receipt.
    ImageItem* imgBanco4 = nullptr;
    TextItem* txtNumeroBanco4 = nullptr;
    TextItem* txtNomeCedente4 = nullptr;
    TextItem* txtCodigoCedente4 = nullptr;
    TextItem* txtNomeSacado4 = nullptr;
    TextItem* txtNossoNumero4 = nullptr;
    TextItem* txtDataVencimento4 = nullptr;
    TextItem* txtNumeroDocumento4 = nullptr;
    TextItem* txtEspecie4 = nullptr;
    TextItem* txtValorDocumento4 = nullptr;
    TextItem* lblLocalPagto4 = nullptr;
    TextItem* txtDataProcessamento4 = nullptr;

    // RLBand1, the payer receipt.
    ImageItem* imgBanco2 = nullptr;
    TextItem* txtNumeroBanco2 = nullptr;
    TextItem* lblLocalPagto = nullptr;
    TextItem* txtDataVencimento2 = nullptr;
    TextItem* txtNomeCedente2 = nullptr;
    TextItem* txtCodigoCedente2 = nullptr;
    TextItem* txtEndCedente = nullptr;
    TextItem* txtNossoNumero2 = nullptr;
    TextItem* txtDataDocumento2 = nullptr;
    TextItem* txtDataProcessamento2 = nullptr;
    TextItem* txtNumeroDocumento2 = nullptr;
    TextItem* txtEspecieDoc2 = nullptr;
    TextItem* txtAceite2 = nullptr;
    TextItem* txtCarteira2 = nullptr;
    TextItem* txtEspecie2 = nullptr;
    TextItem* txtValorDocumento2 = nullptr;
    TextItem* txtInstrucoes2 = nullptr;
    TextItem* txtNomeSacado2 = nullptr;
    TextItem* txtCpfCnpjSacado2 = nullptr;
    TextItem* txtEnderecoSacado2 = nullptr;
    TextItem* txtCidadeSacado2 = nullptr;

    // RLBand2, the compensation form.
    ImageItem* imgBanco3 = nullptr;
    TextItem* txtNumeroBanco3 = nullptr;
    TextItem* txtLinhaDigitavel = nullptr;
    TextItem* txtLocalPagamento3 = nullptr;
    TextItem* txtDataVencimento3 = nullptr;
    TextItem* txtNomeCedente3 = nullptr;
    TextItem* txtCodigoCedente3 = nullptr;
    TextItem* txtDataDocumento3 = nullptr;
    TextItem* txtNumeroDocumento3 = nullptr;
    TextItem* txtEspecieDoc3 = nullptr;
    TextItem* txtAceite3 = nullptr;
    TextItem* txtDataProcessamento3 = nullptr;
    TextItem* txtNossoNumero3 = nullptr;
    TextItem* txtCarteira3 = nullptr;
    TextItem* txtEspecie3 = nullptr;
    TextItem* txtValorDocumento3 = nullptr;
    TextItem* txtInstrucoes3 = nullptr;
    TextItem* txtNomeSacado3 = nullptr;
    TextItem* txtCpfCnpjSacado3 = nullptr;
    TextItem* txtEnderecoSacado3 = nullptr;
    TextItem* txtCidadeSacado3 = nullptr;
    BarcodeItem* imgCodigoBarra = nullptr;
    // The PIX code of a title that has one (PixPayloadOf), in the payer receipt.
    QrCodeItem* imgPix2 = nullptr;
    TextItem* txtPixCopiaECola2 = nullptr;

    // RLBand3, the booklet coupon: stub, then compensation form.
    ImageItem* ImgLoja = nullptr;
    TextItem* txtParcela = nullptr;
    TextItem* txtTotPar = nullptr;
    TextItem* txtVencCanhoto = nullptr;
    TextItem* txtCodCedenteCarne = nullptr;
    TextItem* txtValorCarne = nullptr;
    TextItem* txtNossoNumeroCarne = nullptr;
    TextItem* txtNomeSacadoCarne = nullptr;
    TextItem* txtCPF = nullptr;
    ImageItem* imgBancoCarne = nullptr;
    TextItem* txtNumeroBanco = nullptr;
    TextItem* txtLinhaDigitavelCarne = nullptr;
    TextItem* txtLocal = nullptr;
    TextItem* txtVencCarne2 = nullptr;
    TextItem* txtNomeCedente = nullptr;
    TextItem* txtCodCedenteCarne2 = nullptr;
    TextItem* txtDataDocto = nullptr;
    TextItem* txtNumeroDocto = nullptr;
    TextItem* txtEspecieDoc = nullptr;
    TextItem* txtAceite = nullptr;
    TextItem* txtDataProces = nullptr;
    TextItem* txtNossoNumCan = nullptr;
    TextItem* txtCarteira = nullptr;
    TextItem* txtValorCar = nullptr;
    TextItem* mIntrucoes = nullptr;
    TextItem* txtNomeSacado = nullptr;
    TextItem* txtCPFCarne2 = nullptr;
    TextItem* txtEndSacado = nullptr;
    TextItem* txtCidadeSacado = nullptr;
    BarcodeItem* imgBarrasCarne = nullptr;
    // The PIX code of a title that has one, in the stub.
    QrCodeItem* imgPixCarne = nullptr;
    TextItem* txtPixCopiaEColaCarne = nullptr;

    // Band layers: what a title without a PIX code shows, and what one with a code shows.
    static constexpr int kLayerWithoutPix = 1;
    static constexpr int kLayerWithPix = 2;

  private:
    void BuildLayoutBoleto();
    void BuildRLBand4();
    void BuildRLBand1();
    void BuildRLBand2();
    void BuildBoletoCarne();
    void BuildRLBand3();
    // Shows the stub for a title with a PIX code or without one.
    void ArrangeStub(bool pix);
    void BindHandlers();

    void ComposeInstructionLines(const TWexoTitulo& title);
    // The current title's PIX payload, or empty; a copia e cola that is refused stops the
    // printing naming the title.
    std::string CurrentPixPayload() const;
    // The current title as messages name it: "Título NF4701, nosso número 101".
    std::string CurrentTitleName() const;
    // Warns once per title that its instructions left lines out of a memo.
    void InstructionsLeftOut(int lines);
    // The selected bank's logo through LoadBankLogo, decoded; a null image when there is none.
    QImage BankLogo();
    // The bank's logo in image, or, without one, the bank's name in name: a logo box never
    // stays empty.
    void ShowBank(ImageItem& image, TextItem& name);

    // The title last warned about, -1 for none.
    int warned_index_ = -1;

    // The logo as last loaded: LoadBankLogo leaves the picture as it was when no logo is
    // found, and a picture is decoded only when its bytes change.
    TWexoPicture logo_;
    std::vector<unsigned char> decoded_bytes_;
    QImage decoded_logo_;
};

// Shared value formats of both layouts.
// "001-9"; "001-X" when the digit is 10 or more.
std::string BankNumberText(int numero, int digito);
// "CPF: ", "CNPJ: " or "DOC.: " for the beneficiary's kind of inscription.
std::string DocumentPrefix(TWexoPessoa tipo);
// The payer's CPF or CNPJ as printed: in its mask (111.444.777-35, 11.222.333/0001-81) when it
// holds 11 or 14 digits and nothing else but dots, dashes, slashes and blanks; otherwise as
// stored.
std::string PayerDocumentText(const std::string& stored);

}  // namespace wexo
