#pragma once
// The web addresses of archived documents: the archive's web mirror shows the archive folder tree
// at its base address, so a document's address is built from its folder, contact and file name.
#include <string>

namespace policies::modGetDocID {

// The name of the folder just above the contact's folder in a stored folder path ("\" or "/"
// separate folders); "Internal" when the contact's id is not in the path.
std::string GetHTTPFolder(const std::string& path, const std::string& contactoId);

// The web mirror's base address: the archive's definitions, overridden by the 'FXHTTPServer'
// setting of module 11 (even when that is empty). Empty: no mirror.
std::string MirrorBase();

// base/folder/contact/file, the folder, contact and file name encoded as path segments.
std::string MirrorAddress(const std::string& base, const std::string& path, const std::string& contactoId,
                          const std::string& filename);

// The web address of one of the term's four documents (kind 1 particular conditions, 2 proposal,
// 3 general conditions, 4 insurance declaration), or of docId when it is not 0, only when the
// address answers; else "". The document looked up is written back to docId.
std::string GetHTTPFilePath(long apoliceId, long kind, long& docId);

} // namespace policies::modGetDocID
