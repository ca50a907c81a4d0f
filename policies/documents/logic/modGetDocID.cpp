#include "policies/documents/logic/modGetDocID.h"

#include "common/modData.h"
#include "common/modSQLConnection_Url.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

namespace policies::modGetDocID {

namespace {

using core::Variant;
using policies::Data;

// GetHTTPFolder reports under its own project.
constexpr modErrors::ErrorTail FolderTrap{modErrors::ErrorSource{"Ombrix Software", "GetDocID"}};

// A path segment of an address: UTF-8 bytes, letters, digits and "-._~" kept.
std::string Segment(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Present(const Variant& v) { return !v.IsNull() && !v.IsEmpty(); }

// The four documents of a term.
struct Kind {
    const char* statement;
};
const Kind Kinds[] = {
    {"SELECT cond_doc_id as doc_id FROM tbClientes_Rarireze WHERE apolice_id = "},
    {"SELECT pro_doc_id as doc_id FROM tbClientes_Rarireze WHERE apolice_id = "},
    {"SELECT gerais_doc_id as doc_id FROM tbClientes_Rarireze WHERE apolice_id = "},
    {"SELECT declara_doc_id as doc_id FROM tbClientes_Rarireze WHERE apolice_id = "},
};

} // namespace

std::string GetHTTPFolder(const std::string& path, const std::string& contactoId)
{
    return FolderTrap("GetDocID", "GetHTTPFolder", std::string("Internal"), [&]() -> std::string {
        const long p = core::InStr(1, path, contactoId, core::vbTextCompare);
        if (p == 0) return "Internal";
        // Positions count characters: the folder's letters may take more than one byte each.
        const std::u32string text = core::utf8::Decode(path);
        // The character just before the id is the contact folder's separator: never tested.
        long b = 0;
        for (long i = p - 2; i >= 1; --i)
            if (text[std::size_t(i - 1)] == U'\\' || text[std::size_t(i - 1)] == U'/') {
                b = i;
                break;
            }
        const long length = p - b - 2;
        if (length < 0) core::Raise(core::errInvalidProcedureCall);
        return core::utf8::Encode(std::u32string_view(text).substr(std::size_t(b), std::size_t(length)));
    });
}

std::string MirrorBase()
{
    std::string base;
    {
        db::Recordset rs(Data.SqlServer(), "SELECT TOP 1 * FROM tbArquivo_Documental_Defs");
        if (!rs.EOF() && Present(rs["http"].Value())) base = core::Trim(core::CStr(rs["http"].Value()));
    }
    db::Recordset rs(Data.SqlServer(), "SELECT valor FROM tbConfig WHERE variavel = 'FXHTTPServer' AND module_id = 11");
    if (!rs.EOF() && Present(rs["valor"].Value())) base = core::Trim(core::CStr(rs["valor"].Value()));
    return base;
}

std::string MirrorAddress(const std::string& base, const std::string& path, const std::string& contactoId,
                          const std::string& filename)
{
    return base + "/" + Segment(GetHTTPFolder(path, contactoId)) + "/" + Segment(contactoId) + "/" + Segment(filename);
}

std::string GetHTTPFilePath(long apoliceId, long kind, long& docId)
{
    return policies::Trap("GetDocID", "GetHTTPFilePath", std::string(), [&]() -> std::string {
        if (docId == 0) {
            if (kind < 1 || kind > 4) core::Raise(core::errInvalidProcedureCall);
            db::Recordset rs(Data.SqlServer(), std::string(Kinds[kind - 1].statement) +
                                                    modData::FormatSQLValue(Variant(apoliceId), 2));
            if (!rs.EOF() && Present(rs["doc_id"].Value())) docId = core::CLng(rs["doc_id"].Value());
        }
        if (docId == 0) return "";
        const std::string base = MirrorBase();
        if (base.empty()) return "";
        std::string path, filename, contacto;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT path, filename, contacto_id FROM tbArquivo_Documental WHERE doc_id = " +
                                                    modData::FormatSQLValue(Variant(docId), 2));
            if (rs.EOF()) return "";
            const Variant p = rs["path"].Value(), f = rs["filename"].Value(), c = rs["contacto_id"].Value();
            if (!Present(p) || !Present(f) || !Present(c)) return "";
            path = core::CStr(p);
            filename = core::CStr(f);
            contacto = core::CStr(c);
        }
        const std::string address = MirrorAddress(base, path, contacto, filename);
        return modSQLConnection::CheckUrlReachable(address) ? address : std::string();
    });
}

} // namespace policies::modGetDocID
