// pg_test_cluster start|stop FILE: the PostgreSQL cluster shared by a whole test run (a ctest
// fixture runs it). `start` starts one only when the run's engine is PostgreSQL; the cluster lives
// until the program that ran this one (ctest) ends, or until `stop`. A second run in the same build
// folder shares a running one: it lives until the last of the runs ends.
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
        if (std::strcmp(argv[1], "stop") == 0) {
            dbschema::PgCluster::StopShared(file, ::getppid());
            return 0;
        }
        if (dbschema::TestEngine() != dbschema::Engine::Postgres) {
            dbschema::PgCluster::StopShared(file, ::getppid());
            std::printf("the tests run on the embedded engine: no cluster started\n");
            return 0;
        }
        dbschema::PgCluster::StartShared(file, ::getppid());
        std::printf("cluster started: %s\n", file.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
