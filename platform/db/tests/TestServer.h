#pragma once
// A server for one test, in a temporary $LUMENO_HOME, with one empty catalog and an open
// connection; values are shown with dates as yyyy-mm-dd hh:mm:ss so expectations read plainly.
// On the engine the run chooses: an embedded server, or a PostgreSQL database copied from the
// template holding only the tsql schema (the login "sa" is then the cluster's superuser).
#include "db/testing/TestEngine.h"
#include "db/testing/WriteCheck.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/winreg/testing/TempHome.h"

#include <memory>
#include <string>

namespace dbschema {
class PgDatabase;
}

namespace dbtest {

inline const char* kPassword = "p4ss-de-teste";

class TestServer
{
public:
    // A parity test compares a server with the embedded engine: it asks for that one.
    explicit TestServer(dbschema::Engine engine = dbschema::TestEngine());
    ~TestServer();
    std::string ConnectionString(const std::string& user = "sa", const std::string& password = kPassword) const;
    // The administrator's login and password as the server knows them ("sa" on the embedded server).
    std::string AdminLogin() const;
    std::string AdminPassword() const;
    // Ends every other session on the catalog, as an administrator disconnecting its users.
    void DropConnections();

    // The first value of the first row; raises when there is none.
    core::Variant Scalar(const std::string& sql);
    // Every row: values joined by "|", rows by "\n".
    std::string Rows(const std::string& sql);
    // Fixes the server's clock at a moment (nothing: the real clock again). The embedded server
    // reads the platform's clock; a PostgreSQL catalog keeps its own setting, read by the
    // connections opened after it (cn is opened again).
    void PinServerClock(const core::DateTime* fixed);

    // The data layer's tests write tables of their own making: no writer of the system runs here.
    dbschema::FixtureWrites fixture;
    winreg::TempHome home;
    std::unique_ptr<dbschema::PgDatabase> pg;
    db::Connection cn;
};

// Kind and value: Long(8), String("ab"), Date(2015-03-07 00:00:00), Currency(3.5), Null.
std::string Show(const core::Variant& v);
std::string Plain(const core::Variant& v);

// The number, native number and description of the error a statement raises ("" when none).
std::string ErrorOf(db::Connection& cn, const std::string& sql);

} // namespace dbtest
