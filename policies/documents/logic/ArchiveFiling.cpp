#include "policies/documents/logic/ArchiveFiling.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;
using core::Variant;

namespace policies::ArchiveFiling {

namespace {

constexpr long errPermissionDenied = 70;

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File_ = std::unique_ptr<std::FILE, FileCloser>;

std::string Candidate(const std::string& name, NamingRule rule, long i)
{
    if (i == 0) return name;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + "_" + std::to_string(i) + (rule == NamingRule::DotAlways ? "." : "");
    return name.substr(0, dot) + "_" + std::to_string(i) + name.substr(dot);
}

// The source's last path component, either separator counting; "" for a name that is no file's
// ("", "." or "..").
std::string SourceName(const std::string& source)
{
    const std::size_t cut = source.find_last_of("/\\");
    std::string name = cut == std::string::npos ? source : source.substr(cut + 1);
    return name == "." || name == ".." ? std::string() : name;
}

std::unordered_set<std::string> Entries(const fs::path& folder)
{
    std::unordered_set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(core::LCase(it->path().filename().string()));
    return names;
}

// True when path lies in root or below it.
bool Inside(const fs::path& path, const fs::path& root)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path r = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec || r.empty()) return false;
    auto pi = p.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue; // a closing separator
        if (pi == p.end() || *pi != *ri) return false;
    }
    return true;
}

std::string Literal(long v) { return modData::FormatSQLValue(Variant(v), 2); }
std::string Literal(const std::optional<long>& v) { return v ? Literal(*v) : std::string("null"); }
std::string Text(const std::string& v) { return modData::FormatSQLValue(Variant(v), 3); }

} // namespace

std::string FreeName(const std::vector<std::string>& entries, const std::string& name, NamingRule rule, long start)
{
    std::unordered_set<std::string> taken;
    for (const std::string& e : entries) taken.insert(core::LCase(e));
    for (long i = start;; ++i) {
        std::string candidate = Candidate(name, rule, i);
        if (!taken.count(core::LCase(candidate))) return candidate;
    }
}

std::pair<std::string, std::string> NumberFilter(const std::string& prefix, const std::string& number)
{
    const std::string trimmed = core::Trim(number);
    if (trimmed.empty()) return {"Todos os Ficheiros", "*.*"};
    const std::string t = core::Len(trimmed) < 4 ? number : core::Right(number, 4);
    return {prefix + t, "*" + t + "*.*"};
}

std::string ContactFolder(const std::string& root, long contactoId)
{
    return (fs::path(root) / std::to_string(contactoId)).string();
}

std::string StoredFile(const std::string& path, const std::string& filename)
{
    if (!winreg::IsPlainFileName(filename)) return "";
    const std::string folder = winreg::LocalPath(path);
    const std::string file = folder.empty() || folder.back() == '/' ? folder + filename : folder + "/" + filename;
    return Inside(file, folder) ? file : std::string();
}

Filed File(db::Connection& cn, const Filing& filing)
{
    Filed out;
    const fs::path folder = ContactFolder(filing.root, filing.contactoId);
    out.folder = (folder / "").string();
    const auto fail = [&](Filed::Outcome outcome, int error, const std::string& path) {
        out.outcome = outcome;
        out.description = winreg::FileErrorText(error);
        out.detail = winreg::SystemErrorText(error) + ": " + path;
        return out;
    };
    std::error_code ec;
    // One level only: the root must exist.
    fs::create_directory(folder, ec);
    if (!fs::is_directory(folder)) return fail(Filed::FolderFailed, ec ? ec.value() : EEXIST, folder.string());
    // A contact folder that is a link to elsewhere would take the file out of the archive.
    if (!Inside(folder, filing.root)) {
        fail(Filed::FolderFailed, EACCES, folder.string());
        out.description = "A pasta de armazenamento está fora do arquivo documental.";
        return out;
    }

    const std::string name = SourceName(filing.source);
    int error = 0;
    File_ in(name.empty() ? nullptr : winreg::OpenRegularFile(filing.source, error));
    if (!in) return fail(Filed::CopyFailed, name.empty() ? EINVAL : error, filing.source);
    // The stored name is taken only while it is free, whole or not at all: a name another import
    // took since the listing gives way to the next candidate, and no file is ever replaced.
    std::unordered_set<std::string> taken = Entries(folder);
    fs::path stored;
    for (long i = 0;; ++i) {
        const std::string candidate = Candidate(name, filing.rule, i);
        if (taken.count(core::LCase(candidate))) continue;
        stored = folder / candidate;
        const int copyError = winreg::CopyWholeFile(in.get(), stored.string(), winreg::WriteMode::NeverReplace);
        if (copyError == 0) break;
        if (copyError != EEXIST || std::fseek(in.get(), 0, SEEK_SET) != 0)
            return fail(Filed::CopyFailed, copyError, stored.string());
    }
    const auto discard = [&] {
        std::error_code ignored;
        fs::remove(stored, ignored);
    };
    in.reset();
    out.storedName = stored.filename().string();
    if (filing.beforeRecord) {
        bool go = false;
        try {
            go = filing.beforeRecord();
        } catch (...) {
            discard();
            throw;
        }
        if (!go) {
            out.outcome = Filed::Abandoned;
            discard();
            return out;
        }
    }

    try {
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "ArchiveFiling::File");
        cn.Execute("INSERT INTO tbArquivo_Documental (contacto_id, tipo_id, related_id, filename, path, created_date, "
                   "created_by, descrit) VALUES (" +
                   Literal(filing.contactoId) + ", " + Literal(filing.tipoId) + ", " + Literal(filing.relatedId) + ", " +
                   Text(out.storedName) + ", " + Text(out.folder) + ", GETDATE(), " + Text(filing.createdBy) + ", " +
                   Text(filing.descrit) + ")");
        Variant last;
        {
            db::Recordset rs(cn, "SELECT @@Identity as last");
            if (!rs.EOF()) last = rs["last"].Value();
        }
        if (last.IsNull() || last.IsEmpty()) core::Raise(core::errInvalidUseOfNull);
        out.docId = core::CLng(last);
        if (filing.link) filing.link(cn, out.docId);
        tx.Commit();
    } catch (...) {
        discard();
        throw;
    }
    if (filing.committed) filing.committed(out.docId);
    if (filing.mode == FilingMode::Move && !Inside(filing.source, filing.root)) {
        fs::remove(filing.source, ec);
        if (ec || fs::exists(filing.source))
            core::Raise(errPermissionDenied, ec ? ec.message() : std::string("Permission denied"));
    }
    return out;
}

} // namespace policies::ArchiveFiling
