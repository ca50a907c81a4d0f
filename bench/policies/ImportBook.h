#pragma once
// The book the import benchmarks import into: the insurers, the brokerage, one client holding every
// contract ("AU-c" at insurer c % insurers, one annual term for 2026, collected at the brokerage),
// and the importing user in the brokers' group.
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <string>
#include <vector>

namespace benchimport {

inline long Insert(db::Connection& cn, const std::string& sql)
{
    db::Recordset rs = cn.Execute(sql + "\nSELECT @@Identity AS last");
    return core::CLng(rs["last"].Value());
}

// Fills the book on cn; the insurers' contacts.
inline std::vector<long> FillBook(db::Connection& cn, int contracts, int insurerCount, const std::string& user)
{
    const auto contact = [&](const std::string& table, const std::string& key, long value, const std::string& name) {
        const long id = Insert(cn, "INSERT INTO tbContactos (nome_union) VALUES ('" + name + "')");
        cn.Execute("INSERT INTO " + table + " (contacto_id, " + key + ") VALUES (" + std::to_string(id) + ", " +
                   std::to_string(value) + ")");
        return id;
    };
    const long client = contact("tbClientes", "cliente_id", 1, "Cliente");
    contact("tbEmpresas", "empresa_id", 1, "Mediadora");
    std::vector<long> insurers;
    for (int i = 0; i < insurerCount; ++i)
        insurers.push_back(contact("tbSeguradoras", "seguradora_id", 10 + i, "Seguradora " + std::to_string(i)));
    const long userId = Insert(cn, "INSERT INTO tbUsers (descrit, code) VALUES ('" + user + "', '" +
                                       policies::testing::ConnectedComponent::UserCode + "')");
    const long groupId = Insert(cn, std::string("INSERT INTO tbGroups (descrit, code) VALUES ('Mediadores', '") +
                                        policies::testing::ConnectedComponent::GroupCode + "')");
    cn.Execute("INSERT INTO tbGroups_Users_Links (user_id, group_id, predef) VALUES (" + std::to_string(userId) +
               ", " + std::to_string(groupId) + ", 1)");
    cn.BeginTrans("bench");
    for (int c = 0; c < contracts; ++c)
        cn.Execute("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, "
                   "tipo_id, nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id) VALUES (" +
                   std::to_string(client) + ", " + std::to_string(insurers[c % insurerCount]) + ", 'AU-" +
                   std::to_string(c) + "', 'AU" + std::to_string(c) + "', 1, 0, '2026-01-01', '2026-12-31', 1, 2)");
    cn.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
    cn.CommitTrans();
    return insurers;
}

} // namespace benchimport
