#include "policies/import/ReciboData.h"

#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace policies::modImport {

using core::Variant;

namespace {

const std::array<ReciboField, 68> Fields{{
        {"Tipo", &ReciboData::Tipo},
        {"Tipo_Premio_ID", &ReciboData::Tipo_Premio_ID},
        {"Recibo_ID", &ReciboData::Recibo_ID},
        {"Aux_ID", &ReciboData::Aux_ID},
        {"Apolice_ID", &ReciboData::Apolice_ID},
        {"Apolice_Main_ID", &ReciboData::Apolice_Main_ID},
        {"Contacto_ID", &ReciboData::Contacto_ID},
        {"Seguradora_ID", &ReciboData::Seguradora_ID},
        {"Sinistro_ID", &ReciboData::Sinistro_ID},
        {"Data_Emissao", &ReciboData::Data_Emissao},
        {"Data_Vencimento", &ReciboData::Data_Vencimento},
        {"Data_Resolucao", &ReciboData::Data_Resolucao},
        {"Data_Inicio", &ReciboData::Data_Inicio},
        {"Data_Fim", &ReciboData::Data_Fim},
        {"Pagamento", &ReciboData::Pagamento},
        {"Data_Cobranca", &ReciboData::Data_Cobranca},
        {"Modo_Pagamento_ID", &ReciboData::Modo_Pagamento_ID},
        {"Premio_Simples", &ReciboData::Premio_Simples},
        {"Premio_Simples_Bonus", &ReciboData::Premio_Simples_Bonus},
        {"Premio_Simples_Agravamento", &ReciboData::Premio_Simples_Agravamento},
        {"Premio_Simples_Bonus2", &ReciboData::Premio_Simples_Bonus2},
        {"Premio_comercial", &ReciboData::Premio_comercial},
        {"Premio_Comercial_Bonus", &ReciboData::Premio_Comercial_Bonus},
        {"Premio_Comercial_Agravamento", &ReciboData::Premio_Comercial_Agravamento},
        {"Premio_Comercial_Bonus2", &ReciboData::Premio_Comercial_Bonus2},
        {"Premio_total", &ReciboData::Premio_total},
        {"Premio_Total_Bonus", &ReciboData::Premio_Total_Bonus},
        {"Premio_Total_Agravamento", &ReciboData::Premio_Total_Agravamento},
        {"Premio_Total_Bonus2", &ReciboData::Premio_Total_Bonus2},
        {"Comissao_M", &ReciboData::Comissao_M},
        {"Comissao_m_Perc", &ReciboData::Comissao_m_Perc},
        {"Comissao_C", &ReciboData::Comissao_C},
        {"Comissao_c_Perc", &ReciboData::Comissao_c_Perc},
        {"Comissao_CR", &ReciboData::Comissao_CR},
        {"Comissao_cr_Perc", &ReciboData::Comissao_cr_Perc},
        {"Comissao", &ReciboData::Comissao},
        {"Comissao_Perc", &ReciboData::Comissao_Perc},
        {"Guia_No", &ReciboData::Guia_No},
        {"Recibo_No", &ReciboData::Recibo_No},
        {"Apolice_No", &ReciboData::Apolice_No},
        {"Apolice_Aux_ID", &ReciboData::Apolice_Aux_ID},
        {"Motivo", &ReciboData::Motivo},
        {"Created_BY", &ReciboData::Created_BY},
        {"Created_Date", &ReciboData::Created_Date},
        {"Modified_BY", &ReciboData::Modified_BY},
        {"Modified_Date", &ReciboData::Modified_Date},
        {"PContas", &ReciboData::PContas},
        {"Data_Liquidacao", &ReciboData::Data_Liquidacao},
        {"P_Directo", &ReciboData::P_Directo},
        {"P_Directo_Efectuado", &ReciboData::P_Directo_Efectuado},
        {"P_Directo_Data", &ReciboData::P_Directo_Data},
        {"P_Directo_Num", &ReciboData::P_Directo_Num},
        {"P_Pagamentos", &ReciboData::P_Pagamentos},
        {"PP_Valor", &ReciboData::PP_Valor},
        {"PP_Entrada", &ReciboData::PP_Entrada},
        {"PP_Num", &ReciboData::PP_Num},
        {"PP_Prestacao_Min", &ReciboData::PP_Prestacao_Min},
        {"PP_Data_Inicio", &ReciboData::PP_Data_Inicio},
        {"PP_Modo_Pag", &ReciboData::PP_Modo_Pag},
        {"Devolucao_BY", &ReciboData::Devolucao_BY},
        {"Motivo_Devolucao", &ReciboData::Motivo_Devolucao},
        {"Data_Devolucao", &ReciboData::Data_Devolucao},
        {"Pagamento_Site", &ReciboData::Pagamento_Site},
        {"Pagamento_Site_Data", &ReciboData::Pagamento_Site_Data},
        {"Aviso_Cobranca", &ReciboData::Aviso_Cobranca},
        {"Aviso_Cobranca_Data", &ReciboData::Aviso_Cobranca_Data},
        {"Aviso_Cobranca_Segundo", &ReciboData::Aviso_Cobranca_Segundo},
        {"Aviso_Cobranca_Segundo_Data", &ReciboData::Aviso_Cobranca_Segundo_Data},
}};

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// A Single as the host wrote it: 100.1 is 100.1, not the binary neighbour a double widening shows.
double ShortestDecimal(float value)
{
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, value);
    *r.ptr = '\0';
    return std::strtod(text, nullptr);
}

bool IsWholeNumber(const Variant& v)
{
    const auto t = v.VarType();
    return t == core::vbInteger || t == core::vbLong || t == core::vbByte;
}

core::Currency ToAmount(const Variant& v)
{
    switch (v.VarType()) {
    case core::vbEmpty: return {};
    case core::vbCurrency: return v.CurrencyValue();
    case core::vbSingle: return core::Currency::FromDouble(ShortestDecimal(std::get<float>(v.Raw())));
    case core::vbDouble: return core::Currency::FromDouble(std::get<double>(v.Raw()));
    case core::vbString: return core::CCur(v);
    default:
        if (IsWholeNumber(v)) return core::Currency(static_cast<long long>(v.NumberValue()));
        core::Raise(core::errTypeMismatch);
    }
}

double ToPercentage(const Variant& v)
{
    switch (v.VarType()) {
    case core::vbEmpty: return 0;
    case core::vbCurrency: return v.CurrencyValue().ToDouble();
    case core::vbSingle: return ShortestDecimal(std::get<float>(v.Raw()));
    case core::vbDouble: return std::get<double>(v.Raw());
    case core::vbString: return core::CDbl(v);
    default:
        if (IsWholeNumber(v)) return v.NumberValue();
        core::Raise(core::errTypeMismatch);
    }
}

core::DateTime ToDate(const Variant& v)
{
    switch (v.VarType()) {
    case core::vbEmpty: return core::ZeroDate;
    case core::vbDate: return v.DateValue();
    case core::vbString:
        if (!core::IsDate(v)) core::Raise(core::errTypeMismatch);
        return core::CDate(v);
    case core::vbSingle:
    case core::vbDouble:
    case core::vbCurrency: return core::DateTime(core::CDbl(v));
    default:
        if (IsWholeNumber(v)) return core::DateTime(v.NumberValue());
        core::Raise(core::errTypeMismatch);
    }
}

} // namespace

Variant ReciboField::Get(const ReciboData& r) const
{
    return std::visit([&](auto member) { return Variant(r.*member); }, slot);
}

void ReciboField::Set(ReciboData& r, const Variant& value) const
{
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(r.*member)>;
            if (value.IsObject() || value.IsArray()) core::Raise(core::errTypeMismatch);
            if constexpr (std::is_same_v<T, long>) r.*member = core::CLng(value);
            else if constexpr (std::is_same_v<T, bool>) r.*member = core::CBool(value);
            else if constexpr (std::is_same_v<T, std::string>) r.*member = core::CStr(value);
            else if constexpr (std::is_same_v<T, core::Currency>) r.*member = ToAmount(value);
            else if constexpr (std::is_same_v<T, double>) r.*member = ToPercentage(value);
            else r.*member = ToDate(value);
        },
        slot);
}

std::span<const ReciboField> ReciboFields() { return Fields; }

const ReciboField* FindReciboField(std::string_view name)
{
    for (const ReciboField& f : Fields)
        if (SameName(f.name, name)) return &f;
    return nullptr;
}

} // namespace policies::modImport
