// The window's staging fields and what moves through them: a row of the integration table is
// staged into the fields (StageRow), and title entry turns the fields into one title of the
// engine (EnterTitle). The fields are plain texts, so the run needs no window.
//
// A date text has eight characters "dd/mm/yy"; the blank one is "  /  /  ". Reading accepts
// "dd/mm/yy" and "dd/mm/yyyy"; a two-digit year lies in the century of the reference year,
// raised by 100 years when it would lie more than 50 years before it. Money texts are in
// Brazilian notation ("150,5", "1.234,56").
#pragma once

#include <string>
#include <vector>

#include "util/date.hpp"
#include "util/money.hpp"

namespace wexo {

class TableCursor;
class TWexoBoleto;
class TWexoTitulo;

inline constexpr const char* kBlankDateText = "  /  /  ";

// The optional column of the integration table with the PIX copia e cola the bank returned for
// the title; a table without it works as before.
inline constexpr const char* kPixColumn = "PIX_COPIA_COLA";

// "dd/mm/yy"; the blank date text for no date.
std::string DateText(Date date);
// Raises the conversion failure "'<text>' não é uma data válida" for a blank or invalid text.
Date ReadDateText(const std::string& text, int reference_year);
// No date (0) for a blank or invalid text.
Date ReadDateTextOrZero(const std::string& text, int reference_year);

// Raises the conversion failure "'<text>' não é um valor válido" for a blank or invalid text.
Money ReadMoneyText(const std::string& text);
// 0 for a blank or invalid text.
Money ReadMoneyTextOrZero(const std::string& text);

// The pattern "0.00" in Brazilian notation: 1.505 gives "1,51", 3 gives "3,00".
std::string FormatTwoDecimals(double value);

// The staging fields with their initial texts; each keeps its text from row to row unless the
// batch writes it.
struct StagingFields {
    std::string edtLocalPag = "Pagar preferêncialmente nas agências do Bradesco";
    std::string edtEspecieDoc;
    std::string edtEspecieMod = "$";
    std::string cbxAceite = "Sim";
    std::string edtCarteira = "SR";
    std::string edtNossoNro = "00000000000";
    std::string edtMoraJuros = "5";
    std::string edtValorDesconto = "0";
    std::string edtValorAbatimento = "0";
    std::string edtMulta = "5";
    std::string edtDataMora = kBlankDateText;
    std::string edtDataDesconto = kBlankDateText;
    std::string edtDataAbatimento = kBlankDateText;
    std::string edtDataProtesto = kBlankDateText;
    std::string edtDataDoc = kBlankDateText;
    std::string edtVencimento = kBlankDateText;
    std::vector<std::string> memMensagem{"Cobrar Juros Após o Vencimento"};
    std::string edtInstrucoes1 = "Cobrar Juros Após o Vencimento";
    std::string edtInstrucoes2;
    std::string edtNumeroDoc = "0000000001";
    std::string edtValorDoc = "100";
    std::string Edit1;  // instalment number
    std::string Edit2;  // total instalments
    std::string edtNome = "Maria Aparecida de Souza";
    std::string edtCPFCNPJ = "529.982.247-25";
    std::string edtEmail = "maria.souza@exemplo.com.br";
    std::string edtEndereco = "Rua Onze de Agosto";
    std::string edtNumero = "1000";
    std::string edtComplemento;
    std::string edtBairro = "Centro";
    std::string edtCidade = "Tatuí";
    std::string edtCEP = "18270-000";
    std::string edtUF = "SP";

    // The title's PIX copia e cola (kPixColumn, blanks around it dropped); the window has no
    // field for it.
    std::string PixCopiaECola;

    // The characters title entry removes from the payer's document and CEP.
    std::vector<std::string> IgnoredChars;
};

// The window's starting texts: today as the document date, a month later as the due date, the
// day after that as the interest date; and the ignored characters.
void SetStartingTexts(StagingFields& fields, Date today, int reference_year);

// Copies the current row of the integration table into the fields and the engine's beneficiary
// and bank, in the order the title entry relies on. Raises a wexo::Error naming the column for a
// date column whose value is no date or that the two-digit year of a date text would turn into
// another date, and for a null VENCIMENTO.
void StageRow(const TableCursor& row, int reference_year, TWexoBoleto& engine,
              StagingFields& fields);

// What a failed conversion calls each required field of title entry: in the batch the column
// of the integration table it was staged from.
struct RequiredFieldNames {
    std::string vencimento = "VENCIMENTO";
    std::string data_doc = "DATA_NOTA";
    std::string valor = "VALOR";
    std::string pix = kPixColumn;
};

// A new title in the engine's list made from the fields (it stays in the list also when a
// conversion fails halfway, which raises naming the field: "VALOR: '' não é um valor válido",
// "VENCIMENTO: vazio (é preciso uma data)", "PIX_COPIA_COLA: PIX copia e cola inválido: …").
// now is the title's processing time.
TWexoTitulo& EnterTitle(const StagingFields& fields, const DateTime& now, int reference_year,
                        TWexoBoleto& engine, const RequiredFieldNames& names = {});

}  // namespace wexo
