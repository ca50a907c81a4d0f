#include "policies/host/testing/ConnectedComponent.h"

#include "common/modCheckPermissions.h"
#include "common/modEncriptSerial.h"
#include "db/Migrations.h"
#include "db/testing/WriteCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"

namespace policies::testing {

void ResetComponent()
{
    com::standins::RegisterStandIns();
    Data.Reset();
    HostState.Reset();
}

void ConnectComponent(const std::string& connectionString, const std::string& user)
{
    Data.strSQLMasterConnString = modEncriptSerial::EncriptSerial(connectionString, Data.texts);
    Data.SqlServer().Open(connectionString);
    Data.strCurrentUser = user;
    Data.bSQLConnected = true;
}

ConnectedComponent::ConnectedComponent(const std::string& userName, bool connect) : user(userName)
{
    ResetComponent();
    if (connect) ConnectComponent(database.ConnectionString(), user);
    const long userId = Insert("INSERT INTO tbUsers (descrit, code) VALUES ('" + user + "', '" + UserCode + "')");
    const long groupId =
        Insert(std::string("INSERT INTO tbGroups (descrit, code) VALUES ('Mediadores', '") + GroupCode + "')");
    Execute("INSERT INTO tbGroups_Users_Links (user_id, group_id, predef) VALUES (" + std::to_string(userId) + ", " +
            std::to_string(groupId) + ", 1)");
}

ConnectedComponent::~ConnectedComponent()
{
    Data.Reset();
    HostState.Reset();
}

void ConnectedComponent::Execute(const std::string& sql)
{
    dbschema::FixtureWrites fixture;
    database.Connection().Execute(sql);
}

long ConnectedComponent::Insert(const std::string& sql)
{
    dbschema::FixtureWrites fixture;
    db::Recordset rs = database.Connection().Execute(sql + "\nSELECT @@Identity AS last");
    return static_cast<long>(rs["last"].Value().NumberValue());
}

std::string ConnectedComponent::AddAccountingCatalog()
{
    const std::string catalog = database.AddCatalog("Tivane", dbschema::AccountingMigrations());
    Execute("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('FXiDatabase_db', 354, '" + catalog + "')");
    Execute("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('FXiDatabase_host', 354, '" +
            database.DataSource() + "')");
    return catalog;
}

core::Variant ConnectedComponent::Scalar(const std::string& sql)
{
    db::Recordset rs = database.Connection().Execute(sql);
    if (rs.State() != db::adStateOpen || rs.EOF()) return core::Variant();
    return rs.Fields(0L).Value();
}

void ConnectedComponent::PinClock(const core::DateTime* fixed)
{
    database.PinClock(fixed);
    if (database.DatabaseEngine() == dbschema::Engine::Embedded || Data.SqlServer().State() == db::adStateClosed) return;
    Data.SqlServer().Close();
    Data.SqlServer().Open();
}

void ConnectedComponent::GrantContract(long apoliceMainId, const std::string& rights)
{
    Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code) VALUES (" +
            std::to_string(apoliceMainId) + ", '" + UserCode + rights + "', '')");
}

void ConnectedComponent::GrantCreate()
{
    Execute(std::string("INSERT INTO tbClientes_Rarireze_Permitions_Criar_Groups (code, group_code, user_code) "
                        "VALUES ('") +
            GroupCode + "', '" + GroupCode + "1111', '')");
}

} // namespace policies::testing
