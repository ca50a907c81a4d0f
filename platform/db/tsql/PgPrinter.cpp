#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/Printer.h"

namespace db::tsql {

namespace {

class PgPrinter : public Printer
{
public:
    using Printer::Printer;

private:
    void Statement(const Stmt&, std::vector<Step>&) override { Unsupported("PostgreSQL"); }
};

} // namespace

std::unique_ptr<Printer> MakePgPrinter(std::string_view src, const TokenList& toks, SchemaProvider* schema,
                                       const TranslateOptions& opts)
{
    return std::make_unique<PgPrinter>(src, toks, schema, opts);
}

} // namespace db::tsql
