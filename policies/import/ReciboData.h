#pragma once
// The receipt a host hands to the import, as values: the 68 fields in the order hosts know them,
// and the one table of their names and kinds that the class Recibo and the import file read.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace policies::modImport {

// The kinds of a new receipt (tipo_id); Tipo holds any kind, the returned and provisional ones too.
enum tpRecibos : long {
    zbReciboPremio = 1,
    zbReciboEstorno = 3,
    zbReciboIndeminizacao = 5,
    zbReciboReembolso = 9,
};

struct ReciboData
{
    long Tipo = 0;
    long Tipo_Premio_ID = 0;
    long Recibo_ID = 0;
    std::string Aux_ID;
    long Apolice_ID = 0;
    long Apolice_Main_ID = 0;
    long Contacto_ID = 0;
    long Seguradora_ID = 0;
    long Sinistro_ID = 0;
    core::DateTime Data_Emissao;
    core::DateTime Data_Vencimento;
    core::DateTime Data_Resolucao;
    core::DateTime Data_Inicio;
    core::DateTime Data_Fim;
    core::Currency Pagamento;
    core::DateTime Data_Cobranca;
    long Modo_Pagamento_ID = 0;
    core::Currency Premio_Simples;
    core::Currency Premio_Simples_Bonus;
    core::Currency Premio_Simples_Agravamento;
    core::Currency Premio_Simples_Bonus2;
    core::Currency Premio_comercial;
    core::Currency Premio_Comercial_Bonus;
    core::Currency Premio_Comercial_Agravamento;
    core::Currency Premio_Comercial_Bonus2;
    core::Currency Premio_total;
    core::Currency Premio_Total_Bonus;
    core::Currency Premio_Total_Agravamento;
    core::Currency Premio_Total_Bonus2;
    core::Currency Comissao_M;
    double Comissao_m_Perc = 0;
    core::Currency Comissao_C;
    double Comissao_c_Perc = 0;
    core::Currency Comissao_CR;
    double Comissao_cr_Perc = 0;
    core::Currency Comissao;
    double Comissao_Perc = 0;
    std::string Guia_No;
    std::string Recibo_No;
    std::string Apolice_No;
    std::string Apolice_Aux_ID;
    std::string Motivo;
    std::string Created_BY;
    core::DateTime Created_Date;
    std::string Modified_BY;
    core::DateTime Modified_Date;
    long PContas = 0;
    core::DateTime Data_Liquidacao;
    long P_Directo = 0;
    long P_Directo_Efectuado = 0;
    core::DateTime P_Directo_Data;
    std::string P_Directo_Num;
    long P_Pagamentos = 0;
    core::Currency PP_Valor;
    core::Currency PP_Entrada;
    std::string PP_Num;
    core::Currency PP_Prestacao_Min;
    core::DateTime PP_Data_Inicio;
    long PP_Modo_Pag = 0;
    std::string Devolucao_BY;
    std::string Motivo_Devolucao;
    core::DateTime Data_Devolucao;
    long Pagamento_Site = 0;
    long Pagamento_Site_Data = 0;
    bool Aviso_Cobranca = false;
    core::DateTime Aviso_Cobranca_Data;
    bool Aviso_Cobranca_Segundo = false;
    core::DateTime Aviso_Cobranca_Segundo_Data;
};

// One field of the record: its name and where it lives, which also says its kind.
struct ReciboField
{
    using Slot = std::variant<long ReciboData::*, core::Currency ReciboData::*, double ReciboData::*,
                              core::DateTime ReciboData::*, std::string ReciboData::*, bool ReciboData::*>;
    std::string_view name;
    Slot slot;

    // The field's value as a host reads it: Long, Currency, Double, Date, String or Boolean.
    core::Variant Get(const ReciboData& r) const;
    // Takes what converts to the field's kind: amounts and percentages a Single (read at its
    // shortest decimal), Double, Currency, whole number or numeric text; dates a date, a date text
    // or a serial; longs, Booleans and texts as the platform converts them. Raises 13 otherwise.
    void Set(ReciboData& r, const core::Variant& value) const;
};

// The 68 fields in the record's order.
std::span<const ReciboField> ReciboFields();
// The field of that name, without regard to case; nullptr when there is none.
const ReciboField* FindReciboField(std::string_view name);

} // namespace policies::modImport
