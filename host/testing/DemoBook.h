#pragma once
// The demo desktop on the engine the tests run on ($LUMENO_TEST_ENGINE). Embedded: as `lumeno --demo`
// starts it. PostgreSQL: as a user's desktop reaches a demo that an administrator put on a database
// server: copies of the demo catalog and of its accounting catalog on the run's cluster that serves
// TLS (filled once per cluster with the demo data, as `lumeno-server create --demo` fills them, and
// opened to the demo's logins "sa" and "consulta"), the desktop's settings naming the copy at
// "tcp:127.0.0.1,port" under the login with its password scrambled, and the searches' settings, the
// archive and the templates placed as the demo places them.
#include "db/testing/PgCluster.h"
#include "db/testing/TestDatabase.h"
#include "host/Desktop.h"

#include <memory>
#include <string>
#include <vector>

namespace host::testing {

class DemoBook
{
public:
    DemoBook();
    // The settings of the current $LUMENO_HOME for a desktop of that demo login on this book, and the
    // archive and templates placed in that home.
    void Place(const std::string& login);
    const std::string& Catalog() const { return catalog_.Name(); }
    const std::string& AccountingCatalog() const { return accounting_.Name(); }

private:
    dbschema::TlsTestCluster tls_;
    dbschema::PgDatabase catalog_;
    dbschema::PgDatabase accounting_;
};

// Starts the desktop as `lumeno args` does. On PostgreSQL, "--demo" (with "--user" and a demo login)
// starts it on a demo book instead, which `book` holds while the desktop runs: the book given, or a
// new one.
std::unique_ptr<Desktop> StartDemo(const std::vector<std::string>& args, int& exitCode,
                                   std::unique_ptr<DemoBook>& book);

} // namespace host::testing
