#include "policies/host/LoadedRows.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace policies {

namespace {
// A value as text that differs whenever the value does (its kind included).
std::string Fingerprint(const core::Variant& v) { return v.ToDebugString(); }

bool Present(const core::Variant& v) { return !v.IsNull() && !v.IsEmpty(); }
} // namespace

const char* const ReloadQuestion = "Deseja voltar a carregar o registo? As alterações que fez perdem-se.";

LoadedRows::LoadedRows(std::string table, std::string key, std::vector<std::string> columns)
    : table_(std::move(table)), key_(std::move(key)), columns_(std::move(columns))
{
}

std::string LoadedRows::Select(bool lock) const
{
    std::string sql = "SELECT " + key_;
    for (const auto& c : columns_) sql += ", " + c;
    return sql + ", modified_by, modified_date FROM " + table_ + (lock ? " WITH (UPDLOCK)" : "") + " WHERE ";
}

void LoadedRows::Load(db::Connection& cn, const std::string& filterColumn, long id)
{
    rows_.clear();
    db::Recordset rs(cn, Select() + filterColumn + " = " + modData::FormatSQLValue(core::Variant(id), 2));
    // Each column found by name once, not once a row: a list loads hundreds of rows.
    std::vector<db::Field*> fields;
    for (const auto& c : columns_) fields.push_back(&rs[c]);
    db::Field& key = rs[key_];
    for (; !rs.EOF(); rs.MoveNext()) {
        std::vector<std::string> values;
        values.reserve(fields.size());
        for (db::Field* f : fields) values.push_back(Fingerprint(f->Value()));
        rows_[core::CLng(key.Value())] = std::move(values);
    }
}

std::optional<LoadedRows::Values> LoadedRows::Current(db::Connection& cn, long id) const
{
    db::Recordset rs(cn, Select() + key_ + " = " + modData::FormatSQLValue(core::Variant(id), 2));
    if (rs.EOF()) return std::nullopt;
    Values values;
    for (const auto& c : columns_) values.push_back(Fingerprint(rs[c].Value()));
    return values;
}

void LoadedRows::Renew(long id, const std::optional<Values>& now, const std::vector<std::string>& only)
{
    const auto loaded = rows_.find(id);
    if (loaded == rows_.end()) return;
    if (!now) {
        rows_.erase(loaded);
        return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        bool named = only.empty();
        for (const auto& c : only) named = named || core::LCase(c) == core::LCase(columns_[i]);
        if (named) loaded->second[i] = (*now)[i];
    }
}

std::optional<std::string> LoadedRows::ChangedSinceLoaded(db::Connection& cn, long id) const
{
    const auto loaded = rows_.find(id);
    if (loaded == rows_.end()) return std::nullopt;
    // The row stays locked until the writer's transaction ends: a second writer waits here, then
    // finds the first one's values, instead of both passing the check and the later one winning.
    db::Recordset rs(cn, Select(true) + key_ + " = " + modData::FormatSQLValue(core::Variant(id), 2));
    if (rs.EOF()) return std::nullopt;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (Fingerprint(rs[columns_[i]].Value()) != loaded->second[i])
            return ChangedByAnotherText(rs["modified_by"].Value(), rs["modified_date"].Value());
    return std::nullopt;
}

LoadedRows ReceiptColumns()
{
    return LoadedRows("tbClientes_Rarireze_Recibos", "recibo_id",
                      {"recibo_no", "guia_no", "premio_comercial", "premio_simples", "premio_total", "data_emissao",
                       "data_vencimento", "data_resolucao", "data_inicio", "data_fim", "comissao_m", "comissao_m_perc",
                       "comissao_c", "comissao_c_perc", "comissao_cr", "comissao_cr_perc", "comissao", "motivo",
                       "sinistro_id", "data_devolucao", "motivo_devolucao"});
}

std::string ChangedByAnotherText(const core::Variant& by, const core::Variant& when)
{
    std::string who;
    if (Present(by) && !core::CStr(by).empty() && Present(when))
        who = " por " + core::CStr(by) + " em " + core::Format(when, "dd-mm-yyyy Hh:Nn");
    return "Este registo foi alterado" + who + " depois de o ter aberto. As suas alterações não foram gravadas.";
}

} // namespace policies
