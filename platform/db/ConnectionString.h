#pragma once
// Connection strings as the system writes them ("Provider=SQLOLEDB.1;Persist Security Info=True;
// User ID=...;Password=...;Initial Catalog=...;Data Source=...;Connect Timeout=15"), read with the
// OLE DB rules: keys without regard to case, values quoted with ' or " (the quote doubled inside),
// the last occurrence of a key wins.
#include <map>
#include <string>

namespace db {

class ConnectionString
{
public:
    // Throws DbError -2147217805 when the text does not follow the rules.
    static ConnectionString Parse(const std::string& text);

    // The value of a key or of one of its synonyms ("Data Source", "Server"); empty when absent.
    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const;

private:
    std::map<std::string, std::string> values_; // keys in lower case
};

} // namespace db
