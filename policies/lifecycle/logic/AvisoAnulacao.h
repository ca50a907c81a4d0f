#pragma once
// The e-mail notice of a cancelled or reinstated term, without a window: the placeholders merged
// into its HTML template, who receives it, its subject, and the pictures its body names.
#include "platform/core/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace policies::aviso {

// Every occurrence (any letter case) of the first of the five placeholder forms of the tag found in
// source ("FX_" tag "_FX", "<<" tag ">>", "<" tag ">", "##" tag "##", then the double angles as HTML
// stores them) takes the value: one blank for Null, else the value formatted (or as text), passed
// through convert, and HTML-escaped unless markup. False when no form is there.
using TextConversion = std::function<std::string(const std::string&)>;
bool PublishValue(std::string& source, const std::string& tagName, const core::Variant& value,
                  const std::string& format, const TextConversion& convert, bool markup = false);
// The field of the current row: one blank for a closed record set, one at its end, one without the
// field or a Null; without a record set only the "FX_" form takes the blank.
bool PublishField(std::string& source, db::Recordset* rs, const std::string& tagName, const std::string& fieldName,
                  const std::string& format, const TextConversion& convert);

// A contact's display name (chave, else nome_union) and first address (the default first); "" when
// there is none.
std::string ContactName(db::Connection& cn, long contactoId);
std::string ContactEmail(db::Connection& cn, long contactoId);
// The contact of the user with that login; 0 when none.
long UserContact(db::Connection& cn, const std::string& user);

struct Person
{
    long id = 0;
    std::string name;
    std::string email;
};
struct Recipient
{
    std::string address;
    std::string name;
    bool copy = false;
};
// The executive as "To"; the commercial and (when asked) the user as copies, each only when a
// contact of its own with an address the executive's does not already receive (compared exactly).
std::vector<Recipient> NoticeRecipients(const Person& executivo, const Person& comercial, const Person& user,
                                        bool userCopy);

std::string NoticeSubject(bool reinstatement, const std::string& numero, const std::string& cliente,
                          const std::string& risco);

// "logo.jpg" of the shared application-data folder when it is there, else the component's "limpo.png".
std::string Logotipo(const std::string& commonAppData, const std::string& componentFolder);
// The pictures the notice's body may carry inline: the logo ("logo.jpg", or "limpo.png" in its
// stead) and the link's "pdf.jpg"; any other file a template names stays a name in the text.
std::vector<std::string> NoticeImages(const std::string& commonAppData, const std::string& componentFolder);
// The link to the particular conditions with the component's "pdf.jpg" as its picture; "" without an
// address or without the picture.
std::string ApoliceHttp(const std::string& address, const std::string& componentFolder);

} // namespace policies::aviso
