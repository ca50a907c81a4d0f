#pragma once
// Document templates and the two fixed blocks merged into them: the brokerage's company data with
// its logo ("FX_owner_..._FX") and the printing user and date ("print_..."). A template is the whole
// text of an RTF or HTML document; placeholders this module does not know stay in the text. The
// module keeps nothing between calls but the logo copy on disk.
#include "platform/core/Variant.h"

#include <string>

namespace db {
class Recordset;
}

namespace modSQLConnection {
struct ConnectionState;
}

namespace modTemplates {

// The template's text: the tbTemplates row of that file name the user may read (public rows too,
// the highest predef first) or, by id, a row the user's rights reach; else the file in the product's
// templates folder ("Emails" for htm/html), else in "Templates" beside the component. With flag,
// every CR LF pair is removed. "" when there is none, and when the table could not be read.
std::string GetTemplate(modSQLConnection::ConnectionState& component, const std::string& fileName, long product,
                        bool flag, long templateId = 0);

// Replaces the first placeholder of the tag (prefix + tag + suffix when both are given, else the
// first of the five standard forms found) by the record set's field: one blank for a closed record
// set, one at its end, a missing or Null field. Without a record set, the placeholders in the form
// prefix + tag + suffix ("FX_" and "_FX" when empty) become one blank instead. An empty field name
// blanks that form and answers False. False when no placeholder is there.
bool PublishFieldN(std::string& source, db::Recordset* rs, const std::string& tagName, const std::string& fieldName,
                   const std::string& format = {}, const std::string& prefix = {}, const std::string& suffix = {});

// The same with a value; Null gives one blank.
bool PublishValueN(std::string& source, const std::string& tagName, const core::Variant& value,
                   const std::string& format = {}, const std::string& prefix = {}, const std::string& suffix = {});

// The company of the product: for product 0 the company of the user's warehouse (an empty user is
// set to the logged-in one), for any other the first company by empresa_id; 0 when none.
long FindEmpresaID(modSQLConnection::ConnectionState& component, std::string& user, long product);
// The same for the logged-in user.
long FindEmpresaID(modSQLConnection::ConnectionState& component, long product);

// The text with the company block merged ("FX_" tag "_FX" only), the logo as an HTML image or an RTF
// picture field; into HTML the values go as text. The source itself is left as it is.
std::string PrintEmpresa(modSQLConnection::ConnectionState& component, const std::string& source, long product,
                         bool html);
// The text with the printing user's block merged, in the five standard forms; into HTML as text.
std::string PrintUserData(modSQLConnection::ConnectionState& component, const std::string& source, long product,
                          bool html = false);

// Writes the logo row the user may read to "logo.jpg" in the common settings folder; False when
// there is no logo or no such folder (an earlier copy then stays).
bool GetLogo(modSQLConnection::ConnectionState& component, long product);
// Where GetLogo keeps the logo copy.
std::string LogoPath();

// The settings key of the product's templates folder.
std::string ProductKey(long product);
// The folder that holds the component's own file, without a closing separator.
std::string ComponentFolder();

} // namespace modTemplates
