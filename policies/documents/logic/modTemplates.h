#pragma once
// Document templates and the two fixed blocks merged into them: the brokerage's company data with
// its logo ("FX_owner_..._FX") and the printing user and date ("print_..."). A template is the whole
// text of an RTF or HTML document; placeholders this module does not know stay in the text.
#include "platform/core/Variant.h"

#include <string>

namespace modSQLConnection {
struct ConnectionState;
}

namespace modTemplates {

// The template's text: the tbTemplates row of that file name the user may read (public rows too,
// the highest predef first) or, by id, a row the user's rights reach; else the file in the product's
// templates folder ("\Emails" for htm/html), else in "Templates" beside the component. With flag,
// every CR LF pair is removed. "" when there is none.
std::string GetTemplate(modSQLConnection::ConnectionState& component, const std::string& fileName, long product,
                        bool flag, long templateId = 0);

// Replaces the first placeholder of the tag (prefix + tag + suffix when both are given, else the
// first of the standard forms found) by the value; Null gives one blank. False when none is there.
bool PublishValueN(std::string& source, const std::string& tagName, const core::Variant& value,
                   const std::string& format = {}, const std::string& prefix = {}, const std::string& suffix = {});

// The company of the product (product 1: the first company by empresa_id); 0 when none.
long FindEmpresaID(modSQLConnection::ConnectionState& component, long product);
// The text with the company block merged ("FX_" tag "_FX" only), the logo as an HTML image or an RTF
// picture field.
std::string PrintEmpresa(modSQLConnection::ConnectionState& component, const std::string& source, long product,
                         bool html);
// The text with the printing user's block merged, in the five standard forms.
std::string PrintUserData(modSQLConnection::ConnectionState& component, const std::string& source, long product);

// The settings key of the product's templates folder.
std::string ProductKey(long product);
// The folder that holds the component's own file, without a closing separator.
std::string ComponentFolder();

} // namespace modTemplates
