#pragma once
// The insured-risk window's rules on values: where it is placed, its two captions, the rows of the
// object list with their count and total, and the questions asked before unsaved edits are lost.
// The window reads its rows and controls, asks these, and shows the answers.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace policies::risks {

// The kinds of insured object (tipo_bem_id).
enum Kind : long {
    Automovel = 1,
    Barco = 2,
    Imovel = 3,
    Pessoa = 4,
    Outro = 5,
    Moto = 6,
    ATVar = 7,
};
inline bool IsKind(long kind) { return kind >= 1 && kind <= 7; }

// The caption of a kind, shown for a link without a description; "" for no kind.
std::string KindCaption(long kind);

// The window's place in twips.
struct Rect
{
    double left = 0, top = 0, width = 0, height = 0;
};

// Where the window goes on a screen of sw × sh twips, from the four values the policy window stored
// (Null when missing); workAreaHeightPx is the work area's height in pixels, negative when unknown.
// Empty when any value is missing: the window keeps its designed place.
std::optional<Rect> RiskPlacement(const core::Variant& left, const core::Variant& top, const core::Variant& width,
                                  const core::Variant& height, double sw, double sh, long workAreaHeightPx);

// The state caption of a term from its row; current is the caption before (what stays when the
// kind of term names none).
std::string StateCaption(const std::string& current, const core::Variant& tipoId, const core::Variant& nvigor,
                         const core::Variant& apoliceNo, const core::Variant& motivoReprovacao);

// The holder's caption: a company (genero_id 2) by its nome_union, a person by title, surname and
// first names.
std::string CompanyCaption(const core::Variant& nomeUnion);
std::string PersonHolderCaption(const core::Variant& titulo, const core::Variant& apelido, const core::Variant& nome);

// One link of a term as the object list shows it.
struct LinkRow
{
    bool listed = false; // a kind of 1 to 7
    std::string key;     // "#" and apolice_link_id
    std::string text;
    int icon = 0;
    std::string tag; // bem_id, "0" when it has none
    std::string capitalText;
    bool grey = false;
    bool isDefault = false;
    bool excluded = false;
    core::Currency capital;
};
LinkRow MakeLinkRow(const core::Variant& apoliceLinkId, const core::Variant& descrit, const core::Variant& bemId,
                    const core::Variant& excluido, const core::Variant& tipoBemId, const core::Variant& predefinido,
                    const core::Variant& capital);

// The count and total under the list: every link counts, the excluded ones add nothing.
struct LinkTotals
{
    long count = 0;
    core::Currency total;
    void Add(const LinkRow& row)
    {
        ++count;
        if (!row.excluded) total += row.capital;
    }
};

// The question of unsaved edits of a kind, in the order they are asked.
struct SaveQuestion
{
    long kind;
    std::string closingLine;
    std::string clickLine;
};
const std::vector<SaveQuestion>& SaveQuestions();
// The whole text of the question for a line.
std::string SaveQuestionText(const std::string& line);

} // namespace policies::risks

namespace policies::risks {

// ---- Saving an object ----

// The kinds in the order the save writes them, with their tables.
struct SaveStep
{
    long kind;
    const char* table;
};
const std::vector<SaveStep>& SaveSteps();
// The table of a kind; "" for no kind.
std::string KindTable(long kind);

// An object's description from the texts of its parts, in their order (kinds 1, 6: brand, model,
// plate; 2: builder, model, name, registration number; 3: type, short name, address; 5: type, name):
// the first part written stands alone, each later one follows its separator. "" when every part is
// empty.
std::string Description(long kind, const std::vector<std::string>& parts);

// A property's capital: the sum of its insured value and its contents value (raw tags; a tag that is
// not a number adds nothing), exactly.
core::Currency PropertyCapital(const core::Variant& valorSeguro, const core::Variant& valorRecheio);

// The statements of a save, each with its own kind's table. notesLiteral and descritLiteral are SQL
// literals ("null" for none).
std::string NotesStatement(const std::string& table, const std::string& notesLiteral, long bemId);
std::vector<std::string> DescriptionStatements(long kind, const std::string& table, const std::string& descritLiteral,
                                               long bemId);
std::string LinkRowStatement(const std::string& excluido, const std::string& excluidoData, const std::string& data,
                             const std::string& capital, long linkId);
std::string DefaultRiskQuery(long apoliceId);
std::vector<std::string> DefaultRiskStatements(long apoliceId, long linkId);

} // namespace policies::risks

namespace policies::risks {

// ---- The capital breakdown of a link ----

// A capital typed for a part: none (the box cancelled or emptied), not a number, below 0, or the
// amount. Read by the one rule of typed amounts ("10.555" as "10,555") and rounded half to even to
// cents on the decimal value, so "2,675" gives 2,68 and "0,125" gives 0,12.
struct CapitalAnswer
{
    enum State { None, NotANumber, Negative, Amount } state = None;
    core::Currency amount;
};
CapitalAnswer ReadCapitalAnswer(const std::string& answer);

// The sum of the parts' raw capitals (the tags that hold numbers), exactly.
core::Currency PartsTotal(const std::vector<std::string>& tags);

} // namespace policies::risks
