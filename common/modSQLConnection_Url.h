#pragma once
// Whether a web address answers with something other than a web server's error page (the
// document archive's web mirror is checked before a document is opened through it).
#include <string>

namespace modSQLConnection {

// True when the address could be opened, the answer's status is below 400 and the first 1000 bytes
// of the answer hold none of the error-page markers "404 -", "403 -", "505 -", "404.0 -". An error
// shows its description and gives False.
bool CheckUrlReachable(const std::string& address);

} // namespace modSQLConnection
