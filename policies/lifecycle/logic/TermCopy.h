#pragma once
// Copying an annual term into a new one, step by step, on ids: the term row, its insured-object
// links, its catalogue and own coverages, its notes, the contract's rights. The renewal, the
// changes of holder and insurer and the duplication each pass the columns they carry. Every step
// writes on the shared connection inside the caller's transaction and raises on an error.
#include "common/modData.h"

#include <string>
#include <vector>

namespace policies::TermCopy {

// A carried column and the literal kind its value takes (FormatSQLValue).
struct Column
{
    std::string name;
    modData::SQLValueType kind;
};
using Columns = std::vector<Column>;

// What the renewal carries of a link, a catalogue coverage and an own coverage.
const Columns& RenewalLinkColumns();
const Columns& RenewalCoverageColumns();
const Columns& RenewalUserCoverageColumns();

// Copies the term's row ("*": every column but the identity) and returns the id of the row the copy
// inserted; 0 when the copy failed (the copier has reported it).
long CopyTerm(long Apolice_ID, const std::string& columns = "*");

// Whether a new term gets its own variable-premium objects (a new annual term), or shares them with
// the old term as it shares every other object (the same term moved to another holder or insurer).
enum class Kind7 { OwnCopy, Shared };

// One link of the new term per link of the old one, with the columns given after apolice_id and
// bem_id. With OwnCopy, objects of kind 7 are duplicated (forecast capital and rates, effective
// capital 0) and the new link points to the copy; a kind-7 link whose object is missing is not
// carried. Other kinds share the object.
void CopyLinks(long fromId, long toId, const Columns& columns, Kind7 kind7 = Kind7::OwnCopy);

// Which coverage rows of the old term the new one gets: the catalogue coverages only (ids below
// 10000000; the own coverages are re-created by CopyUserCoverages), or every row as it is.
enum class CoverageRows { Catalogue, All };

// The coverages chosen in the old term, with the columns given after apolice_id and cobertura_id.
void CopyCoverages(long fromId, long toId, const Columns& columns, CoverageRows rows = CoverageRows::Catalogue);

// The term's own coverages, re-created for the new term with the columns given after apolice_id,
// each with the coverage row the old term had for it. A depende_id that names another own coverage
// of the old term names that coverage's copy.
void CopyUserCoverages(long fromId, long toId, const Columns& columns);

// One note of the new term per note of the old one, the stored text unchanged.
void CopyNotes(long fromId, long toId);

// The rights rows of one contract given to another, their codes as stored.
void CopyRights(long fromMainId, long toMainId);

} // namespace policies::TermCopy
