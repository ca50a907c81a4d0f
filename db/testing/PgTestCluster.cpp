// pg_test_cluster start|stop FILE: the PostgreSQL cluster shared by a whole test run (a ctest
// fixture runs it), and beside it one that also serves TLS, described in PgCluster::TlsFile(FILE),
// for the tests whose components ask for an encrypted connection. `start` starts them only when the
// run's engine is PostgreSQL; they live until the program that ran this one (ctest) ends, or until
// `stop`. A second run in the same build folder shares running ones: they live until the last of
// the runs ends.
#include "db/testing/PgCluster.h"
#include "db/testing/TestEngine.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "stop") != 0)) {
        std::fprintf(stderr, "usage: pg_test_cluster start|stop FILE\n");
        return 2;
    }
    const std::string file = argv[2];
    try {
        const std::string tlsFile = dbschema::PgCluster::TlsFile(file);
        if (std::strcmp(argv[1], "stop") == 0) {
            dbschema::PgCluster::StopShared(file, ::getppid());
            dbschema::PgCluster::StopShared(tlsFile, ::getppid());
            return 0;
        }
        if (dbschema::TestEngine() != dbschema::Engine::Postgres) {
            dbschema::PgCluster::StopShared(file, ::getppid());
            dbschema::PgCluster::StopShared(tlsFile, ::getppid());
            std::printf("the tests run on the embedded engine: no cluster started\n");
            return 0;
        }
        dbschema::PgCluster::StartShared(file, ::getppid());
        dbschema::PgCluster::StartShared(tlsFile, ::getppid(), true);
        std::printf("cluster started: %s\n", file.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
