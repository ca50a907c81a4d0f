#pragma once
// The database engine the tests run on, chosen by $LUMENO_TEST_ENGINE: "embedded" (also when unset
// or empty) or "postgres". Any other value is a mistake in the run's setup and throws.
#include <string>

namespace dbschema {

enum class Engine { Embedded, Postgres };

Engine TestEngine();
// "embedded" or "postgres", as written in the variable and in the deviation list.
const char* EngineName(Engine engine);
// The engine of that name; throws std::invalid_argument for an unknown one.
Engine ParseEngine(const std::string& name);
// The provider the test databases' connection strings name on either engine (the system's own, with
// a network Data Source on PostgreSQL): the backend a test double wraps to see or refuse what a
// component sends.
const char* TestProvider();

} // namespace dbschema
