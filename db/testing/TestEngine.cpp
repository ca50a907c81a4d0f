#include "db/testing/TestEngine.h"

#include <cstdlib>
#include <stdexcept>

namespace dbschema {

Engine ParseEngine(const std::string& name)
{
    if (name.empty() || name == "embedded") return Engine::Embedded;
    if (name == "postgres") return Engine::Postgres;
    throw std::invalid_argument("unknown test engine \"" + name + "\": embedded or postgres");
}

Engine TestEngine()
{
    const char* value = std::getenv("LUMENO_TEST_ENGINE");
    return ParseEngine(value ? value : "");
}

const char* EngineName(Engine engine) { return engine == Engine::Postgres ? "postgres" : "embedded"; }

// Either engine's test databases are named as a host names a server: under the system's provider.
const char* TestProvider() { return "SQLOLEDB"; }

} // namespace dbschema
