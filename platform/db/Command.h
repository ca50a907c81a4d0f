#pragma once
// A statement to run on a connection, with values for its "?" markers.
#include "platform/core/Variant.h"
#include "platform/db/Constants.h"

#include <memory>
#include <string>
#include <vector>

namespace db {

class Connection;
class Recordset;
struct ConnectionState;

class Command
{
public:
    Command() = default;
    explicit Command(Connection& connection, std::string commandText = {});

    void SetActiveConnection(Connection& connection);
    const std::string& CommandText() const { return text_; }
    void SetCommandText(std::string text) { text_ = std::move(text); }
    long CommandType() const { return type_; }
    void SetCommandType(long type) { type_ = type; }
    // Seconds; -1 (the default) keeps the connection's.
    long CommandTimeout() const { return timeout_; }
    void SetCommandTimeout(long seconds) { timeout_ = seconds; }

    // The rows of the last statement that returned rows (a closed recordset when none did).
    Recordset Execute(long* recordsAffected = nullptr, const std::vector<core::Variant>& parameters = {});

private:
    std::shared_ptr<ConnectionState> connection_;
    std::string text_;
    long type_ = adCmdText;
    long timeout_ = -1;
};

} // namespace db
