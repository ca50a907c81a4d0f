#include "policies/lifecycle/logic/AvisoAnulacao.h"

#include "common/HtmlText.h"
#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <filesystem>

namespace fs = std::filesystem;
using core::Variant;

namespace policies::aviso {

namespace {

const std::pair<const char*, const char*> Forms[] = {
    {"FX_", "_FX"}, {"<<", ">>"}, {"<", ">"}, {"##", "##"}, {"&lt;&lt;", "&gt;&gt;"},
};

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

std::string Text(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.ends_with('/') ? folder + name : folder + "/" + name;
}

} // namespace

bool PublishValue(std::string& source, const std::string& tagName, const Variant& value, const std::string& format,
                  const TextConversion& convert, bool markup)
{
    for (const auto& [prefix, suffix] : Forms) {
        const std::string placeholder = prefix + tagName + suffix;
        if (core::InStr(source, placeholder, core::vbTextCompare) <= 0) continue;
        std::string text = " ";
        if (!value.IsNull()) {
            text = format.empty() ? core::CStr(value) : core::Format(value, format);
            if (convert) text = convert(text);
            if (!markup) text = HtmlText::EscapeMerged(text);
        }
        source = core::Replace(source, placeholder, text, 1, -1, core::vbTextCompare);
        return true;
    }
    return false;
}

bool PublishField(std::string& source, db::Recordset* rs, const std::string& tagName, const std::string& fieldName,
                  const std::string& format, const TextConversion& convert)
{
    if (!rs) {
        const std::string placeholder = "FX_" + tagName + "_FX";
        if (core::InStr(source, placeholder, core::vbTextCompare) <= 0) return false;
        source = core::Replace(source, placeholder, " ", 1, -1, core::vbTextCompare);
        return true;
    }
    Variant value = Variant::Null();
    if (rs->State() != 0 && !rs->EOF())
        if (db::Field* f = rs->Fields().Find(fieldName)) value = f->Value();
    return PublishValue(source, tagName, value, format, convert);
}

std::string ContactName(db::Connection& cn, long contactoId)
{
    db::Recordset rs(cn, "SELECT TOP 1 chave, nome_union FROM tbContactos WHERE contacto_id = " + Id(contactoId));
    if (rs.EOF()) return {};
    const std::string chave = Text(rs["chave"].Value());
    return chave.empty() ? Text(rs["nome_union"].Value()) : chave;
}

std::string ContactEmail(db::Connection& cn, long contactoId)
{
    db::Recordset rs(cn, "SELECT email FROM tbContactos_Emails WHERE email is not null AND contacto_id = " +
                             Id(contactoId) + " ORDER BY email_default DESC");
    return rs.EOF() ? std::string() : Text(rs["email"].Value());
}

long UserContact(db::Connection& cn, const std::string& user)
{
    db::Recordset rs(cn, "SELECT TOP 1 contacto_id FROM tbUsers WHERE descrit = " +
                             modData::FormatSQLValue(Variant(user), 3));
    if (rs.EOF()) return 0;
    const Variant id = rs["contacto_id"].Value();
    return id.IsNull() ? 0 : core::CLng(id);
}

std::vector<Recipient> NoticeRecipients(const Person& executivo, const Person& comercial, const Person& user,
                                        bool userCopy)
{
    std::vector<Recipient> out;
    if (executivo.id != 0 && !executivo.email.empty()) out.push_back({executivo.email, executivo.name, false});
    if (comercial.id != 0 && comercial.id != executivo.id && !comercial.email.empty() &&
        comercial.email != executivo.email)
        out.push_back({comercial.email, comercial.name, true});
    if (userCopy && user.id != 0 && user.id != executivo.id && user.id != comercial.id && !user.email.empty() &&
        user.email != executivo.email)
        out.push_back({user.email, user.name.empty() ? user.email : user.name, true});
    return out;
}

std::string NoticeSubject(bool reinstatement, const std::string& numero, const std::string& cliente,
                          const std::string& risco)
{
    std::string subject = reinstatement ? "Revalidação da Apólice nº " : "Atenção! Anulação da Apólice nº ";
    subject += numero + " de " + cliente;
    if (!risco.empty()) subject += " (" + risco + ")";
    return subject;
}

std::string Logotipo(const std::string& commonAppData, const std::string& componentFolder)
{
    const std::string logo = Joined(Joined(commonAppData, "Velmor Software"), "logo.jpg");
    std::error_code ec;
    if (fs::exists(logo, ec)) return logo;
    return componentFolder + "/limpo.png";
}

std::vector<std::string> NoticeImages(const std::string& commonAppData, const std::string& componentFolder)
{
    // The company's logo placeholder names logo.jpg whether or not it is there.
    std::vector<std::string> images{Joined(Joined(commonAppData, "Velmor Software"), "logo.jpg")};
    if (const std::string logotipo = Logotipo(commonAppData, componentFolder); logotipo != images[0])
        images.push_back(logotipo);
    images.push_back(componentFolder + "/pdf.jpg");
    return images;
}

std::string ApoliceHttp(const std::string& address, const std::string& componentFolder)
{
    const std::string picture = componentFolder + "/pdf.jpg";
    std::error_code ec;
    if (address.empty() || !fs::exists(picture, ec)) return {};
    const std::string q = "\"";
    return "<a href=" + q + address + q + "><img id=" + q + "_x0000_i1026" + q + " src=" + q + picture + q +
           " alt=" + q + "Descrição: " + picture + q + "></a>";
}

} // namespace policies::aviso
