#include "policies/amendments/logic/ActaPrintout.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/winreg/FileLock.h"

#include <filesystem>

namespace fs = std::filesystem;
using core::Variant;

namespace policies::amendments {

namespace {

// A null column prints two blanks.
std::string TextOr2(const Variant& v) { return v.IsNull() || v.IsEmpty() ? "  " : core::CStr(v); }

} // namespace

std::optional<Variant> ReadUserName(db::Connection& cn, const std::string& user)
{
    db::Recordset rs(cn, "SELECT tbContactos.nome_union FROM tbUsers LEFT JOIN tbContactos ON tbUsers.contacto_id = "
                         "tbContactos.contacto_id WHERE tbUsers.descrit = " +
                             modData::FormatSQLValue(Variant(user), 3));
    if (rs.EOF()) return std::nullopt;
    return rs["nome_union"].Value();
}

Insurer ReadInsurer(db::Connection& cn, const std::string& insurerTag)
{
    Insurer insurer;
    if (insurerTag.empty()) return insurer;
    insurer.onWindow = true;
    // The tag is the insurer's contact id, which the window set from a number column.
    const std::string id = std::to_string(core::CLng(Variant(insurerTag)));
    db::Recordset rs(
        cn, "SELECT tbContactos.nome_union, tbContactos.nif AS no_contribuinte, tbContactos_Moradas.*, "
            "tbContactos_Moradas_Cpostais.*, m1.nome_union as utilizador FROM tbContactos LEFT JOIN tbContactos_Moradas "
            "ON (tbContactos.contacto_id = tbContactos_Moradas.contacto_id AND tbContactos_Moradas.morada_default <> "
            "0) LEFT OUTER JOIN tbContactos_Moradas_Cpostais ON tbContactos_Moradas.cpostal_id = "
            "tbContactos_Moradas_Cpostais.cpostal_id LEFT OUTER JOIN tbUsers ON tbContactos.created_by "
            "=tbUsers.descrit LEFT OUTER JOIN tbContactos As M1 ON tbUsers.contacto_id=M1.contacto_id WHERE "
            "tbContactos.contacto_id= " +
                id);
    if (rs.EOF()) return insurer;
    insurer.found = true;
    insurer.nome = rs["nome_union"].Value();
    insurer.morada = rs["morada"].Value();
    const bool ownCode = rs["cpostal_id"].Value().IsNull();
    insurer.codigo = ownCode ? rs["cpostal"].Value() : rs["codigo"].Value();
    insurer.localidade = ownCode ? rs["localidade_descrit"].Value() : rs["localidade"].Value();
    insurer.contribuinte = rs["no_contribuinte"].Value();
    return insurer;
}

std::string MergeActa(std::string text, const std::optional<Variant>& userName, const Insurer& insurer,
                      const Variant& today, const ActaFields& fields, const RtfEscape& rtf)
{
    const auto exact = [&](const char* placeholder, const std::string& value) {
        text = core::Replace(text, placeholder, value);
    };
    const auto anyCase = [&](const char* placeholder, const std::string& value) {
        text = core::Replace(text, placeholder, value, 1, -1, core::vbTextCompare);
    };
    if (userName) anyCase("<<user>>", rtf(TextOr2(*userName)));
    const std::pair<const char*, const Variant*> insurerPlaceholders[] = {
        {"<<nome>>", &insurer.nome},         {"<<morada>>", &insurer.morada},
        {"<<codigo>>", &insurer.codigo},     {"<<localidade>>", &insurer.localidade},
        {"<<contribuinte_no>>", &insurer.contribuinte},
    };
    for (const auto& [placeholder, value] : insurerPlaceholders) {
        if (!insurer.onWindow)
            exact(placeholder, " ");
        else if (insurer.found)
            exact(placeholder, rtf(TextOr2(*value)));
    }
    anyCase("<<today>>", rtf(core::Format(today, "dd mmmm") + " " + core::Format(today, "yyyy")));
    const bool noDate = !fields.data_efeito.IsDate() || fields.data_efeito.DateValue() == core::NoDate;
    exact("<<data_efeito>>", noDate ? " " : rtf(core::Format(fields.data_efeito, "dd-mm-yyyy")));
    // Every value is escaped: a brace or backslash typed in the notes would break the document.
    exact("<<acta_no>>", rtf(fields.acta_no));
    exact("<<tipo>>", rtf(fields.tipo));
    exact("<<descrit>>", rtf(fields.descrit));
    exact("<<cliente>>", rtf(fields.cliente));
    exact("<<apolice_no>>", rtf(fields.apolice_no));
    return text;
}

bool DocumentInUse(const std::string& path)
{
    const fs::path p(path);
    const std::string name = p.filename().string();
    // The lock files office suites leave beside a document they hold open for writing.
    for (const std::string& lock : {".~lock." + name + "#", "~$" + name})
        if (fs::exists(p.parent_path() / lock)) return true;
    return winreg::LockedElsewhere(path);
}

std::string DocumentBytes(const std::string& text) { return core::Utf8ToCp1252(text) + "\r\n"; }

} // namespace policies::amendments
