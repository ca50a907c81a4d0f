#pragma once
// A fresh machine for one test, with one embedded server and catalog and a component connected
// to it the way the host connects one (the probe then has nothing to reopen).
#include "common/modErrors.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/winreg/testing/TempHome.h"

#include <string>

struct TestDatabase
{
    winreg::TempHome home;
    modSQLConnection::ConnectionState data{modErrors::PoliciesTexts};

    TestDatabase()
    {
        db::Server::Create("S");
        db::Server::CreateCatalog("S", "Lumeno");
        db::Server::SetLogin("S", "sa", "segredo", true);
        data.SqlServer().Open("Provider=SQLOLEDB.1;User ID=sa;Password=segredo;Initial Catalog=Lumeno;Data Source=S");
    }
    db::Connection& Cn() { return data.SqlServer(); }
    void Run(const std::string& sql) { Cn().Execute(sql); }
    // The first column of the first row, Empty when there is none.
    core::Variant Scalar(const std::string& sql)
    {
        db::Recordset rs(Cn(), sql);
        return rs.EOF() ? core::Variant() : rs[0].Value();
    }
};
