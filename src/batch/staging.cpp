/*
 * Carries a table row to an engine title in two steps: StageRow copies the row into text fields
 * and fills the engine's beneficiary, then EnterTitle parses those texts into a new title. The
 * fields live on between rows, so whatever StageRow does not write or clear keeps its earlier
 * text. SetStartingTexts must come first, since it fills the ignored characters that EnterTitle
 * strips from the payer's document and CEP. Both steps need the same reference year, because dates
 * pass between them with two-digit years. Required texts raise when unreadable, while optional
 * ones become zero or no date.
 */
#include "batch/staging.hpp"

#include <cmath>
#include <cstdio>

#include "batch/messages.hpp"
#include "batch/table_cursor.hpp"
#include "engine/boleto.hpp"
#include "engine/title_pix.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// "What follows the first slash": the instalment number inside DOCUMENTO ("4711/3" gives "3");
// with no slash the first four characters.
std::string InstalmentText(const std::string& documento) {
    const std::size_t slash = documento.find('/');
    if (slash == std::string::npos) return Copy(documento, 1, 4);
    // find returns a byte offset but Copy counts characters from 1, so the text before the slash
    // is counted in characters. For "4711/3" the slash is at 5 and copying starts at 6. At most
    // four characters are taken: "20481/12345" gives "1234".
    const int slash_position = static_cast<int>(CharCount(documento.substr(0, slash))) + 1;
    return Copy(documento, slash_position + 1, 4);
}

// The date text of a date column of the current row (blank for null).
std::string RowDateText(const TableCursor& row, const std::string& column, int reference_year) {
    const Date date = row.AsDate(column);
    if (date.IsNull()) {
        // A null stays the blank text whose conversion fails in title entry; anything else
        // is named here, where the column is still known.
        const std::string value = row.AsText(column);
        if (!value.empty()) throw Error(batch_text::NotADate(column, value));
        return DateText(date);
    }
    // The date texts keep two digits of the year: a date outside their hundred years would
    // come back as another date and reach the bank and the ERP that way.
    const std::string text = DateText(date);
    // With reference year 2024, 15/03/1999 is written "15/03/99", reads back as 15/03/2099 and is
    // refused.
    const Date read_back = ReadDateTextOrZero(text, reference_year);
    if (read_back != date) {
        throw Error(batch_text::DateOutOfRange(column, date.Format("dd/mm/yyyy"),
                                               read_back.Format("dd/mm/yyyy")));
    }
    return text;
}

// A required date of title entry, its failure named after the field's source.
Date RequiredDate(const std::string& name, const std::string& text, int reference_year) {
    // Tested before parsing so that an empty date gets its own message instead of being reported
    // as an invalid one.
    if (text == kBlankDateText) throw Error(batch_text::NoDate(name));
    const auto date = Date::ParseBrazilian(text, reference_year);
    if (!date || date->IsNull()) throw Error(batch_text::NotADate(name, text));
    return *date;
}

}  // namespace

std::string DateText(Date date) {
    return date.IsNull() ? kBlankDateText : date.Format("dd/mm/yy");
}

Date ReadDateText(const std::string& text, int reference_year) {
    const auto date = Date::ParseBrazilian(text, reference_year);
    if (!date || date->IsNull()) throw Error("'" + text + "' não é uma data válida");
    return *date;
}

Date ReadDateTextOrZero(const std::string& text, int reference_year) {
    return Date::ParseBrazilian(text, reference_year).value_or(Date());
}

Money ReadMoneyText(const std::string& text) {
    const auto value = Money::ParseBrazilian(text);
    if (!value) throw Error("'" + text + "' não é um valor válido");
    return *value;
}

// Blank and unreadable texts both become 0 here; a caller that must tell them from a real zero
// needs ReadMoneyText.
Money ReadMoneyTextOrZero(const std::string& text) {
    return Money::ParseBrazilian(text).value_or(Money());
}

// The small nudge before rounding moves a product just under a half over it: 1.005 * 100 is about
// 100.49999999999999, becomes 100.5000001 and rounds to 101. NaN and infinities come out as
// "0,00".
std::string FormatTwoDecimals(double value) {
    if (!std::isfinite(value)) value = 0;
    // Rounded on the decimal digits a person sees, half away from zero: 1.005 gives "1,01"
    // although its binary value lies just below.
    const double cents = std::round(value * 100 + (value >= 0 ? 1e-7 : -1e-7));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", cents / 100);
    std::string out(buffer);
    for (char& c : out) {
        if (c == '.') c = ',';
    }
    // A tiny negative such as -0.001 rounds to negative zero, which would otherwise print with a
    // sign.
    return out == "-0,00" ? "0,00" : out;
}

// Each date is read back from the text set just before it, so the order matters: 15/03/24 gives a
// due date of 15/04/24 and an interest date of 16/04/24.
void SetStartingTexts(StagingFields& fields, Date today, int reference_year) {
    fields.edtDataDoc = DateText(today);
    fields.edtVencimento = DateText(ReadDateText(fields.edtDataDoc, reference_year).AddMonths(1));
    fields.edtDataMora = DateText(ReadDateText(fields.edtVencimento, reference_year).AddDays(1));
    fields.IgnoredChars = {".", "-", "/", "(", ")", " "};
}

void StageRow(const TableCursor& row, int reference_year, TWexoBoleto& engine,
              StagingFields& fields) {
    // Cleared for each row, so that a row without a carnê does not inherit the instalment of the
    // one before; EnterTitle sets instalments only when both texts are filled.
    fields.Edit1.clear();
    fields.Edit2.clear();
    if (row.AsText("GERAR_CARNE") == "S") {
        fields.Edit2 = row.AsText("NUM_PARCELAS");
        fields.Edit1 = InstalmentText(row.AsText("DOCUMENTO"));
    }

    // The beneficiary is filled before the bank is selected, so a first row of Banco do
    // Brasil pads its agency and account with the widths of the bank selected before it.
    TWexoCedente& cedente = engine.Cedente;
    cedente.SetAgencia(row.AsText("AGENCIA"));
    cedente.AgenciaDigito = row.AsText("DIGITO_AGENCIA");
    const std::string cnpj = DigitsOnly(row.AsText("CNPJ_EMPRESA"));
    cedente.SetCNPJCPF(cnpj.empty() ? "00000000000" : cnpj);
    cedente.SetConta(row.AsText("NUMERO_CONTA"));
    cedente.ContaDigito = row.AsText("DIGITO_CONTA");
    cedente.Convenio = row.AsText("CONVENIO");
    cedente.CodigoCedente = row.AsText("CONVENIO");
    cedente.Nome = row.AsText("NOME_EMPRESA");
    // Compared as a number, and any other bank leaves the engine's selection as it was. The tests
    // below compare the text, so they depend on the three-digit form "001".
    if (row.AsInteger("BANCO") == 1) {
        engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    }

    const std::string banco = row.AsText("BANCO");
    const std::string carteira = row.AsText("CARTEIRA");
    if (banco != "104") {
        fields.edtCarteira = carteira;
    } else {
        fields.edtCarteira = carteira == "14" ? "RG" : "SR";
    }
    fields.edtNossoNro = row.AsText("NOSSO_NRO");
    // VALOR_MORA is a percentage of the title's value: 1500 at 0.033 gives 0.495, staged as
    // "0,50". EnterTitle reads this text back as money, so the rounding here is final.
    fields.edtMoraJuros = FormatTwoDecimals(row.AsFloat("VALOR") * row.AsFloat("VALOR_MORA") / 100);
    // Other banks leave edtLocalPag untouched, so it keeps its starting text or what an earlier
    // row put there.
    if (banco == "001") {
        fields.edtLocalPag =
            "Pagável em qualquer Banco até o vencimento, após somente no Banco do Brasil";
    } else if (banco == "104") {
        fields.edtLocalPag =
            "Pagável em qualquer Banco até o vencimento, após somente nas Agências da CAIXA";
    }
    fields.edtValorDesconto = row.AsText("VALOR_DESCONTO");
    fields.edtNumeroDoc = row.AsText("DOCUMENTO");
    fields.edtValorDoc = row.AsText("VALOR");
    fields.edtDataDoc = RowDateText(row, "DATA_NOTA", reference_year);
    fields.edtVencimento = RowDateText(row, "VENCIMENTO", reference_year);
    // A null VENCIMENTO raises here, before EnterTitle has added a title, while a null DATA_NOTA
    // passes as blank text and fails only in EnterTitle. A due date of 30/01/24 gives 02/02/24.
    fields.edtDataProtesto =
        DateText(RequiredDate("VENCIMENTO", fields.edtVencimento, reference_year).AddDays(3));
    fields.edtDataMora = RowDateText(row, "VENCIMENTO", reference_year);
    fields.memMensagem = SplitLines(row.AsText("INSTRUCOES"));
    fields.edtEspecieDoc = "DM";
    fields.edtNome = row.AsText("NOME_SACADO");
    fields.edtCPFCNPJ = row.AsText("CPF_CNPJ");
    fields.edtEmail = row.AsText("EMAIL");
    fields.edtEndereco = row.AsText("ENDERECO");
    // No separate number is read from the row; without this the starting text "1000" would reach
    // the payer's address.
    fields.edtNumero.clear();
    fields.edtBairro = row.AsText("BAIRRO");
    fields.edtCidade = row.AsText("CIDADE");
    fields.edtCEP = row.AsText("CEP");
    fields.edtUF = row.AsText("UF");
    // Cleared first because the field starts as "5" and would otherwise keep that or an earlier
    // row's fine. Only a positive VALOR_MULTA fills it.
    fields.edtMulta.clear();
    if (row.AsFloat("VALOR_MULTA") > 0) fields.edtMulta = row.AsText("VALOR_MULTA");
    // The column is optional, so its presence is asked before it is read; an empty result makes
    // EnterTitle skip the PIX check.
    fields.PixCopiaECola = row.HasColumn(kPixColumn) ? Trim(row.AsText(kPixColumn)) : "";
}

TWexoTitulo& EnterTitle(const StagingFields& fields, const DateTime& now, int reference_year,
                        TWexoBoleto& engine, const RequiredFieldNames& names) {
    const int year = reference_year;
    TWexoTitulo& title = engine.AddTitle();
    // DOCUMENTO "20481/2" with NUM_PARCELAS 3 sets a total of 3 and instalment 2.
    if (!fields.Edit1.empty() && !fields.Edit2.empty()) {
        title.SetTotalParcelas(ToIntOrZero(fields.Edit2));
        title.SetParcela(ToIntOrZero(fields.Edit1));
    }
    title.OcorrenciaOriginal.Kind = 0;
    title.Vencimento = RequiredDate(names.vencimento, fields.edtVencimento, year);
    title.DataDocumento = RequiredDate(names.data_doc, fields.edtDataDoc, year);
    title.NumeroDocumento = fields.edtNumeroDoc;
    title.SeuNumero = fields.edtNumeroDoc;
    title.EspecieDoc = fields.edtEspecieDoc;
    title.Aceite = TWexoAceite::acNao;
    title.DataProcessamento = now;
    title.SetNossoNumero(fields.edtNossoNro);
    title.SetCarteira(fields.edtCarteira);
    // Parsed directly instead of through ReadMoneyText, so that the error can name the field.
    const auto valor = Money::ParseBrazilian(fields.edtValorDoc);
    if (!valor) throw Error(batch_text::NotAValue(names.valor, fields.edtValorDoc));
    title.ValorDocumento = *valor;
    // Must follow the assignment of ValorDocumento, which the copia e cola is checked against. A
    // failure is raised again with the column name in front.
    if (!fields.PixCopiaECola.empty()) {
        try {
            title.PixCopiaECola = CheckedCopiaECola(fields.PixCopiaECola, title.ValorDocumento);
        } catch (const Error& e) {
            throw Error(names.pix + ": " + e.what());
        }
    }

    TWexoSacado& sacado = title.Sacado;
    sacado.NomeSacado = fields.edtNome;
    sacado.CNPJCPF = RemoveAll(fields.edtCPFCNPJ, fields.IgnoredChars);
    // Counted after the punctuation is removed: "529.982.247-25" becomes 11 characters and a
    // natural person. Any other length, empty included, is taken as a company.
    sacado.Pessoa = CharCount(sacado.CNPJCPF) == 11 ? TWexoPessoa::pFisica : TWexoPessoa::pJuridica;
    sacado.Logradouro = fields.edtEndereco;
    sacado.Numero = fields.edtNumero;
    sacado.Bairro = fields.edtBairro;
    sacado.Cidade = fields.edtCidade;
    sacado.UF = fields.edtUF;
    sacado.CEP = RemoveAll(fields.edtCEP, fields.IgnoredChars);
    title.LocalPagamento = fields.edtLocalPag;

    // From here on unreadable texts do not stop the title. StageRow writes neither the abatement
    // fields nor the discount date, so these keep their starting zero and blank texts unless
    // something else fills them.
    title.ValorMoraJuros = ReadMoneyTextOrZero(fields.edtMoraJuros);
    title.ValorDesconto = ReadMoneyTextOrZero(fields.edtValorDesconto);
    title.ValorAbatimento = ReadMoneyTextOrZero(fields.edtValorAbatimento);
    title.DataMoraJuros = ReadDateTextOrZero(fields.edtDataMora, year);
    title.DataDesconto = ReadDateTextOrZero(fields.edtDataDesconto, year);
    title.DataAbatimento = ReadDateTextOrZero(fields.edtDataAbatimento, year);
    title.DataProtesto = ReadDateTextOrZero(fields.edtDataProtesto, year);
    const Money multa = ReadMoneyTextOrZero(fields.edtMulta);
    // The fine is a percentage parsed with the money reader, so "2,5" gives 2.5. A blank or zero
    // text leaves the title's own initial value in place.
    if (multa > Money()) title.PercentualMulta = multa.ToDouble();
    // Short codes are filled with zeros on the right, so an empty text becomes "00".
    title.Instrucao1 = PadRightTo(Trim(fields.edtInstrucoes1), 2, '0');
    title.Instrucao2 = PadRightTo(Trim(fields.edtInstrucoes2), 2, '0');
    title.Mensagem.push_back("Cobrar Juros Após o Vencimento");
    title.Mensagem.push_back("Protestar no 3º dia Útil após o Vencimento");
    return title;
}

}  // namespace wexo
