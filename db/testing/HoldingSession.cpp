#include "db/testing/HoldingSession.h"

#include <iostream>

namespace dbschema {

std::vector<std::string>& HoldingSession::HoldAfter()
{
    static std::vector<std::string> texts;
    return texts;
}

long HoldingSession::Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                             const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate)
{
    const long n = ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    auto& holdAfter = HoldAfter();
    bool named = !holdAfter.empty() && text.rfind("SELECT", 0) == 0;
    for (const std::string& part : holdAfter)
        named = named && text.find(part) != std::string_view::npos;
    if (named) {
        holdAfter.clear();
        std::cout << "held" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    return n;
}

} // namespace dbschema
