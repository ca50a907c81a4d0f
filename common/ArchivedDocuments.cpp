#include "common/ArchivedDocuments.h"

#include "common/modRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/winreg/WholeFile.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace common {

namespace {

// A folder's path without a closing separator, so that two spellings of one folder compare equal.
fs::path Unclosed(fs::path p) { return p.has_filename() || !p.has_parent_path() ? p : p.parent_path(); }

// Every write of the program that may replace a file passes this guard, whatever window or
// component saves it: the save dialogs ask no overwrite question, and an archived document the
// user's chosen name comes to would be gone while its row still names it. It lives here, in a
// library every program and component loads, so that no process is without it.
const winreg::ReplaceGuard ArchiveGuard(
    [](const std::string& path) {
        const core::Variant root =
            modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental");
        return !root.IsNull() && !root.IsEmpty() && ReplacesArchivedFile(core::CStr(root), path);
    },
    ArchivedDocumentText);

} // namespace

bool ReplacesArchivedFile(const std::string& root, const std::string& path)
{
    if (root.empty() || path.empty()) return false;
    std::error_code ec;
    const fs::path target = fs::absolute(path, ec);
    if (ec) return false;
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") return false;
    const fs::path folder = Unclosed(fs::weakly_canonical(target.parent_path(), ec));
    if (ec) return false;
    const fs::path archive = Unclosed(fs::weakly_canonical(fs::absolute(root, ec), ec));
    if (ec || archive.empty() || folder.parent_path() != archive) return false;
    // A contact folder is named by its contact's id, as the archive's filing writes it.
    const std::string contact = folder.filename().string();
    long id = 0;
    const auto [end, error] = std::from_chars(contact.data(), contact.data() + contact.size(), id);
    if (error != std::errc() || end != contact.data() + contact.size() || std::to_string(id) != contact) return false;
    const fs::file_status entry = fs::symlink_status(folder / name, ec);
    return !ec && fs::exists(entry) && !fs::is_directory(entry);
}

} // namespace common
