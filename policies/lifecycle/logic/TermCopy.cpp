#include "policies/lifecycle/logic/TermCopy.h"

#include "platform/core/Conversions.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"

#include <map>
#include <utility>

namespace policies::TermCopy {

using core::Variant;

namespace {

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

std::string Names(const Columns& columns)
{
    std::string names;
    for (const Column& c : columns)
        names += ", " + c.name;
    return names;
}

std::string Values(db::Recordset& rs, const Columns& columns)
{
    std::string values;
    for (const Column& c : columns)
        values += ", " + modData::FormatSQLValue(rs[c.name].Value(), c.kind);
    return values;
}

// A stored text as it is: null stays null, an empty text stays empty.
std::string Stored(const Variant& v) { return v.IsNull() ? std::string("null") : modData::FormatSQLValue(v, 4); }

// The identity of the last insert on the shared connection; 0 when there is none.
long LastIdentity()
{
    db::Recordset rs(Data.SqlServer(), "SELECT @@Identity as last");
    if (rs.EOF()) return 0;
    return core::CLng(rs["last"].ValueOr(0L));
}

} // namespace

const Columns& RenewalLinkColumns()
{
    static const Columns columns{{"tipo_bem_id", 2}, {"predefinido", 2}, {"descrit", 3}, {"excluido", 2}};
    return columns;
}

const Columns& RenewalCoverageColumns()
{
    static const Columns columns{{"valor", 2}, {"texto", 3}};
    return columns;
}

const Columns& RenewalUserCoverageColumns()
{
    static const Columns columns{{"descrit", 3}, {"depende_id", 2}, {"valor", 2}, {"texto", 3}};
    return columns;
}

long CopyTerm(long Apolice_ID, const std::string& columns)
{
    long newId = 0;
    // With every column the table's first, the identity, is left out.
    const long first = columns == "*" ? 1 : 0;
    if (!modCode::TransferirDados("SELECT " + columns + " FROM tbClientes_Rarireze WHERE apolice_id=" + Id(Apolice_ID),
                                  "tbClientes_Rarireze", false, first, &newId))
        return 0;
    return newId;
}

void CopyLinks(long fromId, long toId, const Columns& columns, Kind7 kind7)
{
    db::Connection& cn = Data.SqlServer();
    db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + Id(fromId));
    for (; !rs.EOF(); rs.MoveNext()) {
        Variant bemId = rs["bem_id"].Value();
        const Variant tipo = rs["tipo_bem_id"].Value();
        if (kind7 == Kind7::OwnCopy && !tipo.IsNull() && core::CLng(tipo) == 7) {
            // A variable-premium object belongs to one term: the new term gets a copy of its own.
            db::Recordset obj(cn, "SELECT capital_previsional, capital_efetivo, fat, inem, selo, taxa_comercial FROM "
                                  "tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " +
                                      modData::FormatSQLValue(bemId, 2));
            if (obj.EOF()) continue;
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_ATVar (tipo_bem_id, capital_previsional, capital_efetivo, "
                       "fat, inem, selo, taxa_comercial) VALUES (7, " +
                       modData::FormatSQLValue(obj["capital_previsional"].Value(), 2) + ", 0, " +
                       modData::FormatSQLValue(obj["fat"].Value(), 2) + ", " +
                       modData::FormatSQLValue(obj["inem"].Value(), 2) + ", " +
                       modData::FormatSQLValue(obj["selo"].Value(), 2) + ", " +
                       modData::FormatSQLValue(obj["taxa_comercial"].Value(), 2) + ")");
            const long copy = LastIdentity();
            if (copy == 0) continue;
            bemId = Variant(copy);
        }
        cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id" + Names(columns) + ") VALUES (" +
                   Id(toId) + ", " + modData::FormatSQLValue(bemId, 2) + Values(rs, columns) + ")");
    }
}

void CopyCoverages(long fromId, long toId, const Columns& columns, CoverageRows rows)
{
    db::Connection& cn = Data.SqlServer();
    db::Recordset rs(cn, std::string("SELECT * FROM tbClientes_Rarireze_Coberturas WHERE ") +
                             (rows == CoverageRows::Catalogue ? "cobertura_id < 10000000 AND " : "") +
                             "apolice_id = " + Id(fromId));
    for (; !rs.EOF(); rs.MoveNext())
        cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id" + Names(columns) +
                   ") VALUES (" + Id(toId) + ", " + modData::FormatSQLValue(rs["cobertura_id"].Value(), 2) +
                   Values(rs, columns) + ")");
}

void CopyUserCoverages(long fromId, long toId, const Columns& columns)
{
    db::Connection& cn = Data.SqlServer();
    db::Recordset rs(
        cn, "SELECT tbClientes_Rarireze_Coberturas_UserSpecific.*, tbClientes_Rarireze_Coberturas.cobertura_id, "
            "tbClientes_Rarireze_Coberturas.valor as cobertura_valor, tbClientes_Rarireze_Coberturas.texto as "
            "cobertura_texto FROM tbClientes_Rarireze_Coberturas_UserSpecific LEFT JOIN tbClientes_Rarireze_Coberturas "
            "ON tbClientes_Rarireze_Coberturas.cobertura_id = tbClientes_Rarireze_Coberturas_UserSpecific.cobertura_user_id "
            "WHERE tbClientes_Rarireze_Coberturas_UserSpecific.apolice_id = " +
                Id(fromId));
    // The copy of each own coverage, and the copies whose parent is copied after them.
    std::map<long, long> copies;
    std::vector<std::pair<long, long>> parentLater;
    for (; !rs.EOF(); rs.MoveNext()) {
        const long oldId = core::CLng(rs["cobertura_user_id"].ValueOr(0L));
        const Variant parent = rs["depende_id"].Value();
        const long parentId = parent.IsNull() ? 0 : core::CLng(parent);
        std::string values;
        for (const Column& c : columns) {
            Variant value = rs[c.name].Value();
            if (c.name == "depende_id") {
                if (auto it = copies.find(parentId); it != copies.end()) value = Variant(it->second);
            }
            values += ", " + modData::FormatSQLValue(value, c.kind);
        }
        cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id" + Names(columns) +
                   ") VALUES (" + Id(toId) + values + ")");
        const long newId = LastIdentity();
        if (newId == 0) continue;
        copies[oldId] = newId;
        if (parentId != 0 && !copies.count(parentId)) parentLater.emplace_back(newId, parentId);
        if (!rs["cobertura_id"].Value().IsNull())
            cn.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto) VALUES (" +
                       Id(toId) + ", " + Id(newId) + ", " +
                       modData::FormatSQLValue(rs["cobertura_valor"].Value(), 2) + ", " +
                       modData::FormatSQLValue(rs["cobertura_texto"].Value(), 3) + ")");
    }
    for (const auto& [copy, parent] : parentLater)
        if (auto it = copies.find(parent); it != copies.end())
            cn.Execute("UPDATE tbClientes_Rarireze_Coberturas_UserSpecific SET depende_id = " + Id(it->second) +
                       " WHERE cobertura_user_id = " + Id(copy));
}

void CopyNotes(long fromId, long toId)
{
    db::Connection& cn = Data.SqlServer();
    db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + Id(fromId));
    for (; !rs.EOF(); rs.MoveNext()) {
        const Variant descrit = rs["descrit"].Value();
        cn.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + Id(toId) + ", " +
                   Stored(descrit) + ")");
    }
}

void CopyRights(long fromMainId, long toMainId)
{
    db::Connection& cn = Data.SqlServer();
    db::Recordset rs(cn, "SELECT user_code, group_code FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " +
                             Id(fromMainId));
    for (; !rs.EOF(); rs.MoveNext())
        cn.Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code) VALUES (" +
                   Id(toMainId) + ", " + Stored(rs["user_code"].Value()) + ", " + Stored(rs["group_code"].Value()) +
                   ")");
}

} // namespace policies::TermCopy
