#pragma once
// The policy finder's lookup: the newest term whose policy number, proposal, insured object or
// receipt number is the key, or failing that ends with it (holds it, for an object).
#include <string>

namespace db {
class Connection;
}

namespace policies::finder {

enum class Key
{
    Apolice_No = 0,
    Proposta_No = 1,
    Risco = 2,
    Recibo_No = 3,
};

struct Found
{
    bool found = false;
    long apolice_id = 0;
    long apolice_main_id = 0;
    long contacto_id = 0;
    // Only for a receipt number.
    long recibo_id = 0;
};

// exactLiteral: the key as an SQL literal ("null" for none); typed: the text as the user typed it,
// placed in the pattern with its apostrophes escaped.
Found Search(db::Connection& cn, Key key, const std::string& exactLiteral, const std::string& typed);

} // namespace policies::finder
