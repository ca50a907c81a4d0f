#pragma once
// The amendment printout on values: the placeholders of the "Acta.doc" template filled from the
// amendment, the printing user and the insurer, and the bytes of the document the word processor
// opens. No window; the window hands in its fields and its RTF escaping.
#include "platform/core/Variant.h"

#include <functional>
#include <optional>
#include <string>

namespace db {
class Connection;
}

namespace policies::amendments {

// The amendment's own values, as the window shows them.
struct ActaFields
{
    std::string acta_no, tipo, descrit, cliente, apolice_no;
    core::Variant data_efeito; // 01-01-1900 for none
};

// The insurer's values for the five insurer placeholders.
struct Insurer
{
    bool onWindow = false; // the window names an insurer
    bool found = false;    // and its contact row exists
    core::Variant nome, morada, codigo, localidade, contribuinte;
};

// The printing user's contact name: nothing when the user has no row (Null when the name is).
std::optional<core::Variant> ReadUserName(db::Connection& cn, const std::string& user);
// The insurer of the contact id in insurerTag ("" for no insurer), with its default address.
Insurer ReadInsurer(db::Connection& cn, const std::string& insurerTag);

using RtfEscape = std::function<std::string(const std::string&)>;
// The template with the amendment's placeholders replaced; every value goes in through rtf.
std::string MergeActa(std::string text, const std::optional<core::Variant>& userName, const Insurer& insurer,
                      const core::Variant& today, const ActaFields& fields, const RtfEscape& rtf);

// True when the document cannot be written: it is locked, or a word processor holds it open (its
// lock file lies beside it).
bool DocumentInUse(const std::string& path);
// The document's bytes: the text in Windows-1252 followed by one line break.
std::string DocumentBytes(const std::string& text);

} // namespace policies::amendments
