#pragma once
// A database for one test: a temporary $LUMENO_HOME holding a server "Teste" with the catalog
// "Lumeno" built from db/, and an administrator login with a password made for this fixture.
#include "platform/db/Connection.h"
#include "platform/winreg/testing/TempHome.h"

#include <string>

namespace dbschema {

class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& DataSource() const { return dataSource_; }
    const std::string& Catalog() const { return catalog_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    std::string ConnectionString() const;
    const std::string& Home() const { return home_.Path(); }
    // An open connection to the catalog, made on first use.
    db::Connection& Connection();

private:
    winreg::TempHome home_;
    std::string dataSource_ = "Teste";
    std::string catalog_ = "Lumeno";
    std::string user_ = "sa";
    std::string password_;
    db::Connection connection_;
};

} // namespace dbschema
