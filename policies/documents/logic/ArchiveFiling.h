#pragma once
// Files a chosen file into its contact's folder of the document archive: the folder made (one level
// below the root), a free name chosen, the file copied under it, the archive row inserted and linked
// to its owner in one transaction, and, when moving, the source removed once that is committed.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace policies::ArchiveFiling {

// How a taken name gives way. DotAlways: base "_" i "." extension, so a name without extension
// gets candidates ending in "." ("LEIAME_1."); NoFinalDot: such a name gets "_" i alone.
enum class NamingRule { DotAlways, NoFinalDot };
enum class FilingMode { Move, Copy };

// The first candidate of name that is none of the folder's entries, letters compared without
// regard to case; start skips the candidates before it (0: the name itself).
std::string FreeName(const std::vector<std::string>& entries, const std::string& name, NamingRule rule,
                     long start = 0);

// The Open dialog's filter for the scans of a numbered record: prefix and the number's last four
// characters as name, "*" those "*.*" as pattern (the whole number when it is shorter once
// trimmed); "Todos os Ficheiros", "*.*" for a blank number.
std::pair<std::string, std::string> NumberFilter(const std::string& prefix, const std::string& number);

struct Filing
{
    std::string root;   // the archive root, as the settings hold it
    long contactoId = 0;
    std::string source; // the user's file
    NamingRule rule = NamingRule::DotAlways;
    FilingMode mode = FilingMode::Move;
    // The archive row.
    std::optional<long> tipoId;
    std::optional<long> relatedId;
    std::string createdBy;
    std::string descrit;
    // Links the new doc_id to its owner, inside the filing's transaction.
    std::function<void(db::Connection&, long docId)> link;
    // Runs once row and link are committed, before the source is removed.
    std::function<void(long docId)> committed;
    // Asked once the copy is made, before anything is recorded: false abandons the filing.
    std::function<bool()> beforeRecord;
};

struct Filed
{
    enum Outcome { Done, FolderFailed, CopyFailed, Abandoned } outcome = Done;
    long docId = 0;
    std::string description; // why a folder or copy failed, as the user is told it
    std::string detail;      // the same for the error log: the system's text and the path
    std::string folder;      // the contact folder, with its closing separator
    std::string storedName;
};

// The contact folder of a root: root, separator, contact id (the form the archive's guard,
// common/ArchivedDocuments.h, knows a contact folder by).
std::string ContactFolder(const std::string& root, long contactoId);

// The local file of a stored document: its folder read with either separator, then its name,
// when that is one name inside the folder and, links resolved, the file stays in it; "" for a row
// whose name would lead out of its folder.
std::string StoredFile(const std::string& path, const std::string& filename);

// Files the source under its last path component ("/" and "\\" both separating; a source without a
// file's name, or named "." or "..", or that is no regular file, fails as a copy, and is never
// waited on). A contact folder that, links resolved, lies outside the root fails as a folder, and
// nothing is filed into it. A failed folder or copy, or a filing
// abandoned before the record, is an outcome (nothing recorded, no copy kept, the source left); a
// failing statement, or an identity that comes back Null, rolls back, removes the copy, leaves the
// source and raises. A source that cannot be removed after the commit raises too, row and link kept.
// A source that lies inside the archive root is never removed: it may be another row's document.
Filed File(db::Connection& cn, const Filing& filing);

} // namespace policies::ArchiveFiling
