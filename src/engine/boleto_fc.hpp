// TWexoBoletoFCClass: the base of every printing component. Holds the print settings, keeps the
// two-way link with one engine, checks what printing needs, turns PDF and HTML requests into a
// print run with an export filter, and finds the bank's logo picture. A subclass renders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/validador.hpp"

namespace wexo {

class TWexoBoleto;

enum class TWexoBolLayOut : std::uint8_t { lPadrao = 0, lCarne = 1, lFatura = 2 };
enum class TWexoBoletoFCFiltro : std::uint8_t { fiNenhum = 0, fiPDF = 1, fiHTML = 2 };

// A picture as the engine passes it around: a file's bytes and name (BMP, PNG or SVG). Decoding
// is the renderer's business.
struct TWexoPicture {
    std::string FileName;
    std::vector<unsigned char> Bytes;

    bool Empty() const { return Bytes.empty(); }
    // Replaces the picture with the file's contents; false (picture unchanged) when it cannot
    // be read.
    bool LoadFromFile(const std::string& path);
};

using TWexoBoletoFCOnObterLogo = std::function<void(TWexoPicture& PictureLogo, int NumeroBanco)>;

class TWexoBoletoFCClass : public TWexoComponent {
  public:
    TWexoBoletoFCClass();
    ~TWexoBoletoFCClass() override;
    TWexoBoletoFCClass(const TWexoBoletoFCClass&) = delete;
    TWexoBoletoFCClass& operator=(const TWexoBoletoFCClass&) = delete;

    virtual std::string About() const { return "WexoBoletoFCClass"; }

    TWexoBoletoFCOnObterLogo OnObterLogo;

    TWexoBoleto* WexoBoleto() const { return boleto_; }
    // Links both ways; the old engine's link is cleared.
    void SetWexoBoleto(TWexoBoleto* engine);

    TWexoBolLayOut LayOut = TWexoBolLayOut::lPadrao;
    // The stored logo folder; the program folder + "logos" when none is stored.
    const std::string& DirLogo();
    void SetDirLogo(const std::string& value);
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    std::int32_t NumCopias() const { return num_copias_; }
    // Stores the larger of value and 1.
    void SetNumCopias(std::int32_t value) { num_copias_ = value < 1 ? 1 : value; }
    TWexoBoletoFCFiltro Filtro = TWexoBoletoFCFiltro::fiNenhum;
    std::string NomeArquivo;
    std::string SoftwareHouse;
    // The stored output folder for PDF and HTML; the program folder when none is stored.
    const std::string& DirArqPDF_HTML();
    void SetDirArqPDF_HTML(const std::string& value);

    // Base checks: raises "Componente não está associado a WexoBoleto" without an engine and
    // "Lista de Boletos está vazia" without titles. A subclass calls this first, then renders.
    virtual void Print();
    // Print with Filtro fiPDF (fiHTML), no preview, no set-up; the three settings are restored
    // afterwards, also on failure. Raises "NomeArquivo não especificado" without a file name.
    virtual void GeneratePDF();
    virtual void GenerateHTML();

    // OnObterLogo when set; otherwise the logo file when it exists (or, instead of ".bmp", the
    // one with ".png" or ".svg", in this order); otherwise the picture is left as it is.
    void LoadBankLogo(TWexoPicture& picture, int bank_number);
    // DirLogo + separator + the engine's bank number in three digits + ".bmp".
    std::string LogoFileName();

    // The file that GeneratePDF/GenerateHTML writes: DirArqPDF_HTML + separator + NomeArquivo,
    // or NomeArquivo itself when it is a full path.
    std::string OutputPath();

    // Called by an engine that links or unlinks itself from its side.
    void LinkFromEngine(TWexoBoleto* engine) { boleto_ = engine; }

  private:
    void GenerateWith(TWexoBoletoFCFiltro filtro);
    std::string ProgramFolder() const;

    TWexoBoleto* boleto_ = nullptr;
    std::string dir_logo_;
    std::int32_t num_copias_ = 1;
    std::string dir_arq_pdf_html_;
};

}  // namespace wexo
