#pragma once
// The criteria of Recordset.Find and Recordset.Filter: "campo op valor" clauses (=, <>, <, >, <=,
// >=, LIKE) with texts in quotes, dates between #, numbers and NULL, joined by AND and OR.
#include "platform/core/Variant.h"

#include <functional>
#include <memory>
#include <string>

namespace db {

class Criteria
{
public:
    // Throws DbError 3001 when the text is not such criteria.
    static Criteria Parse(const std::string& text);
    bool Matches(const std::function<core::Variant(const std::string& field)>& valueOf) const;
    int Clauses() const;

    struct Node;

private:
    std::shared_ptr<Node> root_;
};

// Ordering of field values for Sort: Null first, numbers by value, texts as the server orders them.
int CompareValues(const core::Variant& a, const core::Variant& b);

} // namespace db
