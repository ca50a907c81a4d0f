#include "db/testing/BalancedBooks.h"

#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dbschema {

namespace {

core::Currency Money(db::Connection& cn, const std::string& sql)
{
    db::Recordset rs(cn, sql);
    return rs.EOF() ? core::Currency() : core::CCur(rs.Fields()[0].Value());
}

} // namespace

void ExpectBalancedBooks(db::Connection& cn)
{
    std::map<long, std::pair<core::Currency, core::Currency>> entries;
    {
        db::Recordset rs(cn, "SELECT lancamento_id, debito, credito FROM tbPOC_Lancamentos_Details");
        for (; !rs.EOF(); rs.MoveNext()) {
            auto& e = entries[core::CLng(rs["lancamento_id"].Value())];
            e.first += core::CCur(rs["debito"].Value());
            e.second += core::CCur(rs["credito"].Value());
        }
    }
    for (const auto& [id, e] : entries)
        EXPECT_EQ(e.first, e.second) << "entry " << id;
    {
        db::Recordset rs(cn, "SELECT COUNT(*) FROM tbPOC_Lancamentos");
        EXPECT_EQ(core::CLng(rs.Fields()[0].Value()), long(entries.size()));
    }
    db::Recordset rs(cn, "SELECT contacto_id, tdebitos, tcreditos FROM tbContactos_Totais_Acumulados");
    for (; !rs.EOF(); rs.MoveNext()) {
        const std::string id = std::to_string(core::CLng(rs["contacto_id"].Value()));
        EXPECT_EQ(core::CCur(rs["tdebitos"].Value()),
                  Money(cn, "SELECT COALESCE(SUM(debito), 0) FROM tbContactos_ContasCorrentes WHERE contacto_id = " + id))
            << "contact " << id;
        EXPECT_EQ(core::CCur(rs["tcreditos"].Value()),
                  Money(cn, "SELECT COALESCE(SUM(credito), 0) FROM tbContactos_ContasCorrentes WHERE contacto_id = " + id))
            << "contact " << id;
    }
}

} // namespace dbschema
