#pragma once
// Recursive-descent parser of the T-SQL the system writes. Anything it does not know fails with an
// error that names it: a statement is never passed on half understood.
#include "platform/db/tsql/Ast.h"

#include <vector>

namespace db::tsql {

// Throws DbError: 102 "Incorrect syntax near ..." or an unsupported-construct error naming it.
std::vector<StmtPtr> ParseBatch(const TokenList& tokens, std::string_view source);
// A column's default as its definition writes it after DEFAULT (what DefaultText keeps).
ExprPtr ParseDefault(const TokenList& tokens, std::string_view source);

// The error for a construct the embedded engine does not take.
[[noreturn]] void Unsupported(const std::string& what);

// Canonical code of a date part name ("yy", "mm", "dd", ...); empty when it is none.
std::string CanonicalDatePart(std::string_view name);

} // namespace db::tsql
