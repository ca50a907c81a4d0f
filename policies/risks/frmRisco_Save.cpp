// Saving the object shown: each kind with unsaved edits is one unit of work (its row, notes,
// description, the description of every link of the object, and the shown link's dates, exclusion
// and capital); then the term's default is moved off an excluded default link, and the list reloads.
#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modFormDataOperations.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLogic.h"

using core::Variant;

namespace policies {

namespace {

constexpr const char* NoChangeRight =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este lhe "
    "estabeleça as permissões necessárias.";

// The displayed text of a panel control: a list's chosen entry, a box's text.
std::string Shown(const ui::Control* control)
{
    if (!control) return "";
    if (auto* combo = dynamic_cast<const ui::ComboBox*>(control)) return core::Trim(combo->Text());
    if (auto* text = dynamic_cast<const ui::TextBox*>(control)) return core::Trim(text->Text());
    return "";
}

} // namespace

bool frmRisco::Gravar_Risco()
{
    return Trap(
        "frmRisco", "Gravar_Risco", false,
        [&] {
            // A box that loses the focus and the notes hand over their last edit first.
            if (Visible() && FXObs.Visible() && FXObs.Enabled()) FXObs.SetFocus();
            ui::DoEvents();
            if (Changed() && !ShownIsHighlighted()) return false;
            db::Connection& cn = Data.SqlServer();
            const std::string bem = std::to_string(CurrentBem_ID);
            for (const risks::SaveStep& step : risks::SaveSteps()) {
                if (!flags_[step.kind]) continue;
                if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) {
                    ui::MsgBox(NoChangeRight, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
                    return false;
                }
                // The vehicle, motorcycle and payroll steps name their kind; the others the kind shown.
                const bool fixed = step.kind == risks::ATVar || step.kind == risks::Automovel || step.kind == risks::Moto;
                const long kind = fixed ? step.kind : CurrentKind;
                const std::string prefix = "FX" + std::to_string(kind);
                const std::string table = step.table;
                db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmRisco::Gravar_Risco");
                Variant key = CurrentBem_ID;
                const std::string failure =
                    modFormDataOperations::SaveFormData(Data, *this, table, "bem_id", key, prefix);
                if (!failure.empty()) {
                    ui::MsgBox("Erro: " + failure, ui::vbInformation | ui::vbOKOnly);
                    if (tx.Owned()) tx.Rollback();
                    return false;
                }
                const std::string notes = core::Trim(FXObs.Text()).empty()
                                              ? "null"
                                              : modData::FormatSQLValue(Variant(FXObs.TextRTF()), 3);
                const auto part = [&](const char* name) { return Shown(PanelControl(prefix + name)); };
                std::string descrit;
                switch (step.kind) {
                case risks::ATVar:
                    descrit = modData::FormatSQLValue(Variant("AT Prémio Variável (Folha de Férias)"), 3);
                    break;
                case risks::Pessoa:
                    descrit = modData::FormatSQLValue(Variant(part("Nome")), 3);
                    break;
                default: {
                    std::vector<std::string> parts;
                    if (step.kind == risks::Automovel || step.kind == risks::Moto)
                        parts = {part("Marca_id"), part("Modelo"), part("Matricula")};
                    else if (step.kind == risks::Barco)
                        parts = {part("construtor"), part("modelo"), part("Nome"), part("registo_no")};
                    else if (step.kind == risks::Imovel)
                        parts = {part("Tipo_id"), part("Nome_Reduzido"), part("Morada")};
                    else
                        parts = {part("Tipo_Obj"), part("Nome")};
                    const std::string text = risks::Description(step.kind, parts);
                    descrit = text.empty() ? "null" : modData::FormatSQLValue(Variant(text), 3);
                    break;
                }
                }
                const auto description = risks::DescriptionStatements(kind, table, descrit, CurrentBem_ID);
                if (step.kind != risks::Imovel) cn.Execute(risks::NotesStatement(table, notes, CurrentBem_ID));
                for (const std::string& sql : description)
                    cn.Execute(sql);
                if (step.kind == risks::Imovel) cn.Execute(risks::NotesStatement(table, notes, CurrentBem_ID));
                if (ListView4.ListItems().Count() > 0) {
                    std::string capital;
                    if (step.kind == risks::Imovel) {
                        // A box the user emptied keeps its last tag: it adds nothing, as a blank box
                        // is no value anywhere else.
                        const auto value = [&](const char* name) {
                            auto* box = dynamic_cast<ui::TextBox*>(PanelControl(name));
                            return Variant(box && !core::Trim(box->Text()).empty() ? box->Tag() : std::string());
                        };
                        capital = modData::FormatSQLValue(
                            Variant(risks::PropertyCapital(value("FX3Valor_Seguro"), value("FX3valor_recheio"))), 2);
                    } else {
                        const char* box = step.kind == risks::ATVar ? "capital_previsional" : "Valor_Seguro";
                        ui::Control* control = PanelControl(prefix + box);
                        capital = control ? modControls::GetControlSQLValue(*control, modControls::cftEuro) : "null";
                    }
                    cn.Execute(risks::LinkRowStatement(
                        FXExcluido.Value() != 0 ? "1" : "0",
                        modControls::GetControlSQLValue(FXExcluido_Data, modControls::cftDate),
                        modControls::GetControlSQLValue(FXData, modControls::cftDate), capital, ShownLink_ID));
                }
                tx.Commit();
            }

            // The term's default stays on an object that is still insured.
            const std::string shownKey = "#" + std::to_string(ShownLink_ID);
            auto& items = ListView4.ListItems();
            if (items.Count() > 0 && items.Exists(shownKey) &&
                items(shownKey).Text().find("[Predefinido]") != std::string::npos && FXExcluido.Value() != 0 &&
                Apolice_ID != 0) {
                Variant next;
                {
                    db::Recordset rs(cn, risks::DefaultRiskQuery(Apolice_ID));
                    if (!rs.EOF()) next = rs["apolice_link_id"].Value();
                }
                if (!next.IsEmpty()) {
                    db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmRisco::Gravar_Risco");
                    for (const std::string& sql : risks::DefaultRiskStatements(Apolice_ID, core::CLng(next)))
                        cn.Execute(sql);
                    tx.Commit();
                }
            }
            Fill_Bens(items.Count() > 0 ? ShownLink_ID : 0);
            HasSaved = true;
            SetChanged(false);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
