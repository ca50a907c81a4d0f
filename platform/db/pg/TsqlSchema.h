#pragma once
// The `tsql` schema of a PostgreSQL catalog: the server's types, text collation, built-in functions
// and catalogue views, as one script to run when the catalog is created.

namespace db::pg {

const char* TsqlSchemaSql();

} // namespace db::pg
