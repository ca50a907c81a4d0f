#include "db/testing/TestDatabase.h"

#include "db/ServerSetup.h"

#include <random>

namespace dbschema {

TestDatabase::TestDatabase()
{
    std::random_device rd;
    const char* alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 20; ++i) password_ += alphabet[rd() % 56];
    CreateServer(dataSource_, {catalog_}, user_, password_);
}

TestDatabase::~TestDatabase()
{
    if (connection_.State() != db::adStateClosed) connection_.Close();
}

std::string TestDatabase::ConnectionString() const { return ConnectionStringFor(dataSource_, catalog_, user_, password_); }

db::Connection& TestDatabase::Connection()
{
    if (connection_.State() == db::adStateClosed) connection_.Open(ConnectionString());
    return connection_;
}

} // namespace dbschema
