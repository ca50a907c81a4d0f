// The writer of the policy term: its checks, its state, its columns and what follows them across
// the contract (other terms, sub-policies, guide lines, note), the commission agents and the
// automatic view rights. Everything it asks is asked before its transaction begins; everything it
// writes is in that one transaction; what it shows follows the commit.
#include "policies/host/ConvertNumber.h"
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/logic/SaveRules.h"

#include <optional>
#include <vector>

using core::Variant;

namespace policies {

namespace {

namespace pw = policy_window;

std::string Decimal(long n) { return std::to_string(n); }

bool Present(const Variant& v) { return !v.IsNull() && !v.IsEmpty(); }

long IdOr(const Variant& v, long none) { return Present(v) ? core::CLng(v) : none; }

std::string Sql(ui::Control& control, modControls::ControlFieldType code)
{
    return modControls::GetControlSQLValue(control, code);
}

std::optional<long> Selected(const ui::ComboBox& combo)
{
    if (combo.ListIndex() < 0) return std::nullopt;
    return combo.ItemData(combo.ListIndex());
}

std::string Literal(const std::optional<long>& id) { return id ? Decimal(*id) : std::string("null"); }

// A contact id held in a locked box's tag.
std::string TagValue(const ui::TextBox& box) { return box.Tag().empty() ? std::string("null") : box.Tag(); }

const char* const NoRightsMessage =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este "
    "lhe estabeleça as permissões necessárias.";

// One view-rights section: a role whose holder may have changed.
struct Role
{
    std::optional<long> selected; // the holder chosen (after the "#0051" rule)
    long previous = 0;            // the holder stored before this save; -1 none
};

struct Notice
{
    std::string title, text;
};

} // namespace

std::string frmApolice::CancellationLiterals()
{
    return Sql(FXAnulacao_Data, modControls::cftDate) + "|" + Sql(FXAnulacao_Motivo, 3);
}

bool frmApolice::CancellationDateRefused()
{
    const std::string empty = modControls::EmptyMask(FXAnulacao_Data.Mask(), FXAnulacao_Data.PromptChar());
    const std::string text = FXAnulacao_Data.Text();
    if (text == empty || text.empty() || core::IsDate(Variant(text))) return false;
    // A box that kept the focus has told the user already.
    if (ActiveControl() != &FXAnulacao_Data) {
        modControls::ValidateDateControl(FXAnulacao_Data, modControls::cftDate);
        if (Visible() && FXAnulacao_Data.Enabled() && FXAnulacao_Data.VisibleInWindow()) FXAnulacao_Data.SetFocus();
    }
    return true;
}

bool frmApolice::Gravar_Apolice()
{
    if (!changed_) return true;
    db::Connection& cn = Data.SqlServer();
    const std::string& user = Data.strCurrentUser;
    const auto probe = [&] { return modSQLConnection::SQLCheckConnection(Data, this).empty(); };

    // Everything the save will show, applied only once it is committed.
    std::optional<pw::TermStateOnSave> state;
    bool restricted = false;
    long storedComercial = -1, storedExecutivo = -1, storedOrigem = -1;
    bool formaPagamentoChanged = false;
    std::vector<Notice> notices;
    std::optional<db::Transaction> tx;
    std::string changedByAnother;
    std::optional<LoadedRows::Values> renewed;

    const bool saved = Trap(
        "frmApolice", "Gravar_Apolice", false,
        [&] {
            // ---- Checks: nothing is written and no transaction is open when one refuses ----
            if (!modCheckPermissions::CheckObjectSecurity(Data, user, Apolice_Main_ID, 5, 1)) {
                ui::MsgBox(NoRightsMessage, ui::vbCritical | ui::vbSystemModal | ui::vbOKOnly, "Sistema de Segurança");
                return false;
            }
            // A hidden window (or page) cannot take the focus.
            if (Visible() && TabStrip1.VisibleInWindow()) TabStrip1.SetFocus();
            ui::DoEvents();
            pw::TermFields fields;
            fields.formaPagamento = FXForma_Pagamento_id.ListIndex() >= 0;
            fields.localPagamento = FXLocal_Pagamento_id.ListIndex() >= 0;
            fields.dataInicio = modControls::GetControlDate(FXData_Inicio, 1);
            fields.dataTermo = modControls::GetControlDate(FXData_Termo, 1);
            fields.duracao = FXDuracao_id.ListIndex() >= 0;
            fields.duracaoFirstEntry = FXDuracao_id.ListIndex() == 0;
            if (fields.duracaoFirstEntry && FXDuracao_id.ListCount() == 1) {
                // A list not filled yet holds the stored duration alone: the first is the one that sorts first.
                db::Recordset rs(cn, "SELECT TOP 1 duracao_id FROM tbClientes_Rarireze_Duracoes ORDER BY descrit");
                fields.duracaoFirstEntry = !rs.EOF() && IdOr(rs["duracao_id"].Value(), 0) == FXDuracao_id.ItemData(0);
            }
            fields.seguradora = FXSeguradora_ID.ListIndex() >= 0;
            fields.ramo = FXRamo_id.ListIndex() >= 0;
            if (CancellationDateRefused()) return false;
            const pw::TermCheck check = pw::CheckTermFields(fields, [&] {
                return ui::MsgBox(pw::ShortPeriodQuestion(), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton1,
                                  Caption()) == ui::vbYes;
            });
            if (check.number != 0) {
                if (!check.message.empty()) ui::MsgBox(check.message, ui::vbCritical | ui::vbOKOnly, Caption());
                if (Visible()) {
                    ui::Control* focus = nullptr;
                    switch (check.focus) {
                    case pw::CheckFocus::FXForma_Pagamento_id:
                        focus = &FXForma_Pagamento_id;
                        break;
                    case pw::CheckFocus::FXLocal_Pagamento_id:
                        focus = &FXLocal_Pagamento_id;
                        break;
                    case pw::CheckFocus::FXData_Inicio:
                        focus = &FXData_Inicio;
                        break;
                    case pw::CheckFocus::FXData_Termo:
                        focus = &FXData_Termo;
                        break;
                    case pw::CheckFocus::FXDuracao_id:
                        focus = &FXDuracao_id;
                        break;
                    case pw::CheckFocus::None:
                        break;
                    }
                    if (focus && focus->VisibleInWindow()) focus->SetFocus();
                }
                return false;
            }
            const std::string ramo = Decimal(FXRamo_id.ItemData(FXRamo_id.ListIndex()));

            // ---- What the save needs of the stored rows, read before anything is written ----
            if (!probe()) return false;
            db::Recordset stateRs(cn,
                                  std::string("SELECT tbClientes_Rarireze") + ".* FROM tbClientes_Rarireze" +
                                      " LEFT OUTER JOIN tbClientes_Rarireze_Formas_Pagamento ON tbClientes_Rarireze" +
                                      ".forma_pagamento_id = tbClientes_Rarireze_Formas_Pagamento.forma_pagamento_id "
                                      "WHERE apolice_id = " +
                                      Decimal(Apolice_ID),
                                  db::adOpenKeyset, db::adLockReadOnly);
            long previousComercial = 0, previousExecutivo = 0;
            if (!stateRs.EOF()) {
                previousComercial = IdOr(stateRs["comercial_id"].Value(), -1);
                previousExecutivo = IdOr(stateRs["executivo_id"].Value(), -1);
                const Variant forma = stateRs["forma_pagamento_id"].Value();
                const auto chosen = Selected(FXForma_Pagamento_id);
                formaPagamentoChanged = forma.IsNull() ? chosen.has_value() : (!chosen || *chosen != core::CLng(forma));
                state = pw::SettleTermState(stateRs["tipo_id"].Value(), FXapolice_no.Text(), FXMotivo_Reprovacao.Text(),
                                            notInForce_);
            }
            stateRs.Close();
            const std::string envioContacto = Literal(Selected(FXEnvio_Contacto_ID));
            const std::string envioMorada = Literal(Selected(FXEnvio_Morada_ID));
            if (!probe()) return false;
            {
                db::Recordset rs(cn,
                                 IsNew ? "SELECT * FROM tbClientes WHERE contacto_id = " + Decimal(Contacto_ID)
                                       : "SELECT * FROM tbClientes_Rarireze WHERE apolice_id = " + Decimal(Apolice_ID));
                if (!rs.EOF()) {
                    storedComercial = IdOr(rs["comercial_id"].Value(), storedComercial);
                    storedExecutivo = IdOr(rs["executivo_id"].Value(), storedExecutivo);
                    storedOrigem = IdOr(rs["origem_id"].Value(), storedOrigem);
                }
            }
            if (!probe()) return false;
            std::string creator;
            {
                db::Recordset rs(cn, "SELECT created_by FROM tbClientes_Rarireze WHERE apolice_main_id = " +
                                         Decimal(Apolice_Main_ID));
                if (!rs.EOF() && Present(rs["created_by"].Value())) creator = core::CStr(rs["created_by"].Value());
            }
            if (!probe()) return false;
            restricted = creator != user && modCheckPermissions::CheckSecurityPolicy(Data, user, "#0051");

            // The sales people as the save leaves them: a holder of "#0051" who did not create the
            // contract keeps the stored ones (no selection for none, the user's where the stored one
            // is not listed).
            const auto effective = [&](const ui::ComboBox& combo, long stored) -> std::optional<long> {
                if (!restricted) return Selected(combo);
                if (stored == -1) return std::nullopt;
                for (int i = 0; i < combo.ListCount(); ++i)
                    if (combo.ItemData(i) == stored) return stored;
                return Selected(combo);
            };
            Role executivo{effective(FXExecutivo_Id, storedExecutivo), previousExecutivo};
            Role comercial{effective(FXComercial_id, storedComercial), previousComercial};
            Role origem{effective(FXOrigem_ID, storedOrigem), 0};

            // The commission agents: the questions are asked now, their answers written with the rest.
            if (!probe()) return false;
            long agentCount = 0, onlyAgent = 0;
            std::string agentName;
            {
                db::Recordset rs(cn, "SELECT tbClientes_Rarireze_Comissoes.*,tbContactos.nome_union FROM "
                                     "tbClientes_Rarireze_Comissoes LEFT JOIN tbContactos ON "
                                     "tbClientes_Rarireze_Comissoes.comissionista_id = tbContactos.contacto_id WHERE "
                                     "apolice_main_id = " +
                                         Decimal(Apolice_Main_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    if (++agentCount == 1) {
                        onlyAgent = IdOr(rs["comissionista_id"].Value(), 0);
                        if (Present(rs["nome_union"].Value())) agentName = core::CStr(rs["nome_union"].Value());
                    }
                }
            }
            bool hasConfig = false;
            std::string configInsert, configName;
            const auto readConfig = [&](const std::string& sql, bool named) {
                db::Recordset rs(cn, sql);
                if (rs.EOF()) return;
                hasConfig = true;
                configInsert = "INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, "
                               "base_id, comissao, franquia, maximo, minimo) VALUES (" +
                               Decimal(Apolice_Main_ID);
                for (const char* column :
                     {"contacto_id", "tipo_id", "base_id", "comissao", "franquia", "maximo", "minimo"})
                    configInsert += "," + modData::FormatSQLValue(rs[column].Value(), 2);
                configInsert += ")";
                if (named && Present(rs["nome_union"].Value())) configName = core::CStr(rs["nome_union"].Value());
            };
            if (agentCount == 0 && comercial.selected) {
                readConfig("SELECT * FROM tbComissionistas_Comissoes WHERE tipo_id = 1 and contacto_id = " +
                               Literal(comercial.selected),
                           false);
            } else if (agentCount == 1 && comercial.selected && *comercial.selected != comercial.previous) {
                readConfig("SELECT tbComissionistas_Comissoes.*,tbContactos.nome_union FROM tbComissionistas_Comissoes "
                           "LEFT JOIN tbContactos ON tbComissionistas_Comissoes.contacto_id = tbContactos.contacto_id "
                           "WHERE tipo_id = 1 AND tbComissionistas_Comissoes.contacto_id = " +
                               Literal(comercial.selected),
                           true);
            }
            const pw::AgentStep agentStep =
                pw::ChooseAgentStep(agentCount, onlyAgent, comercial.previous, comercial.selected, hasConfig);
            bool deleteAgents = false, insertAgent = false;
            const auto ask = [&](const std::string& question) {
                return ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, "Comissionistas") == ui::vbYes;
            };
            switch (agentStep) {
            case pw::AgentStep::Nothing:
                break;
            case pw::AgentStep::InsertAutomatic:
                insertAgent = true;
                notices.push_back({"Novo Comissionista!", "O sistema definiu automaticamente o comissionista desta "
                                                          "apólice, de acordo com o comercial selecionado."});
                break;
            case pw::AgentStep::AskRemoved:
                deleteAgents = ask(pw::AgentRemovedQuestion(agentName));
                break;
            case pw::AgentStep::AskNotRegistered:
                deleteAgents = ask(pw::AgentNotRegisteredQuestion(agentName));
                break;
            case pw::AgentStep::AskReplace:
                deleteAgents = insertAgent = ask(pw::AgentReplaceQuestion(agentName, configName));
                break;
            case pw::AgentStep::NoticeSeveral:
                notices.push_back({"Comissionistas...", "Existem vários comissionistas nesta apólice que não estão "
                                                        "relacionados com o comercial que selecionou. Deve rever a "
                                                        "tabela de comissionistas."});
                break;
            }

            // ---- The writes, in one transaction ----
            tx.emplace(cn, db::Transaction::JoinOrBegin, "frmApolice.Gravar_Apolice");
            if (!probe()) return false;
            // The contract's agents are written under its lock, as read when the questions were asked:
            // two saves of the contract at once add its automatic agent once.
            if (deleteAgents || insertAgent) {
                HoldUntilEnd(cn, ContractTermsLock(Apolice_Main_ID));
                long count = 0, first = 0;
                db::Recordset rs(cn,
                                 "SELECT comissionista_id FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " +
                                     Decimal(Apolice_Main_ID));
                for (; !rs.EOF(); rs.MoveNext())
                    if (++count == 1) first = IdOr(rs["comissionista_id"].Value(), 0);
                if (count != agentCount || (count == 1 && first != onlyAgent)) {
                    // Another user's save set them meanwhile: they stay as that save left them.
                    deleteAgents = insertAgent = false;
                    std::erase_if(notices, [](const Notice& n) { return n.title == "Novo Comissionista!"; });
                }
            }
            // Another user's save since the window loaded the term is never written over.
            if (auto changed = LoadedTerm.ChangedSinceLoaded(cn, Apolice_ID)) {
                changedByAnother = *changed;
                return false;
            }
            if (state && (state->tipoId || state->nvigor)) {
                // The state read joins the payment forms, which the data layer cannot update through.
                std::string set;
                if (state->nvigor) set = "nvigor = " + Decimal(*state->nvigor);
                if (state->tipoId)
                    set += (set.empty() ? "" : ", ") + std::string("tipo_id = ") + Decimal(*state->tipoId);
                cn.Execute("UPDATE tbClientes_Rarireze SET " + set + " WHERE apolice_id = " + Decimal(Apolice_ID));
            }

            if (!probe()) return false;
            std::string sql =
                std::string("UPDATE tbClientes_Rarireze SET ") + " contacto_id = " + Decimal(Contacto_ID) + ", " +
                " credor_id = " + TagValue(FXCredor_id) + ", " + " tomador_id = " + TagValue(FXTomador_id) + ", " +
                (IsNew ? " seguradora_id = " + Sql(FXSeguradora_ID, 2) + ", " : std::string());
            if (!restricted)
                sql += " comercial_id = " + Sql(FXComercial_id, 0) + ", " + " executivo_id=" + Sql(FXExecutivo_Id, 0) +
                       ", " + " envio_contacto_id=" + envioContacto;
            else
                sql += " envio_contacto_id = " + envioContacto;
            sql += std::string(", ") + " envio_morada_id=" + envioMorada;
            if (!restricted) sql += ", origem_id = " + Sql(FXOrigem_ID, 0);
            sql += std::string(", ") + " proposta_no = " + Sql(FXProposta_No, 3) + ", " +
                   " apolice_no = " + Sql(FXapolice_no, 3) + ", apolice_no_converted = " +
                   modData::FormatSQLValue(Variant(ConvertNumber(FXapolice_no.Text())), 3) + ", " +
                   " ramo_id = " + ramo + ", " + " produto_id=" + Sql(FXProduto_id, 0) + ", " +
                   " duracao_id=" + Sql(FXDuracao_id, 0) + ", " + " modo_pag_id=" + Sql(FXModo_Pag_id, 0) + ", " +
                   " data_inicio = " + Sql(FXData_Inicio, 1) + ", " + " data_termo = " + Sql(FXData_Termo, 1) + ", " +
                   " forma_pagamento_id = " + Sql(FXForma_Pagamento_id, 0) +
                   ", updates_not_allowed = " + Sql(FXUpdates, 6) + ", " +
                   " local_pagamento_id = " + Sql(FXLocal_Pagamento_id, 0) + ", " +
                   " premio_simples = " + Sql(FXPremio_Simples, 4) + ", " + " premio = " + Sql(FXPremio, 4) + ", " +
                   " premio_total = " + Sql(FXPremio_Total, 4) + ", " + " nib_iban = " + Sql(FXNIB, 3) + ", " +
                   " balcao_id = " + Sql(FXBalcao_ID, 2) + ", " +
                   " modified_date = GETDATE(), modified_by = " + modData::FormatSQLValue(Variant(Username), 3) +
                   (restricted ? " WHERE apolice_id = " : " WHERE apolice_id=") + Decimal(Apolice_ID);
            cn.Execute(sql);
            if (restricted && IsNew)
                cn.Execute("UPDATE tbClientes_Rarireze SET comercial_id = " + Literal(comercial.selected) +
                           ", executivo_id = " + Literal(executivo.selected) +
                           ", origem_id = " + Literal(origem.selected) + " WHERE apolice_id = " + Decimal(Apolice_ID));

            // Contract-wide dates and reasons, on every term of the contract with this insurer. The
            // cancellation goes along only when it was changed here: a term saved with the boxes as
            // loaded leaves the other terms' cancellation as stored.
            const bool cancellationEdited = CancellationLiterals() != loadedCancellation_;
            cn.Execute(std::string("UPDATE tbClientes_Rarireze SET ") + " data_contrato = " + Sql(FXData_Contrato, 1) +
                       ", " + " data_reprovacao = " + Sql(FXData_Reprovacao, 1) + ", " + " motivo_reprovacao = " +
                       Sql(FXMotivo_Reprovacao, 3) + ", " + " data_envio_cliente = " + Sql(FXData_Envio_Cliente, 1) +
                       (cancellationEdited ? std::string(", ") + " anulacao_data = " + Sql(FXAnulacao_Data, 1) + ", " +
                                                 " anulacao_motivo = " + Sql(FXAnulacao_Motivo, 3)
                                           : std::string()) +
                       " " + " WHERE apolice_main_id = " + Decimal(Apolice_Main_ID) +
                       " AND seguradora_id = " + Sql(FXSeguradora_ID, 0));

            // The contract's newest term gives its contract columns to every term of its sub-policies.
            {
                db::Recordset rs(cn,
                                 "SELECT apolice_id, data_contrato, data_reprovacao, motivo_reprovacao, "
                                 "data_envio_cliente, data_envio_segur, anulacao_data, anulacao_motivo, comercial_id, "
                                 "origem_id, executivo_id, proposta_no, duracao_id, Forma_Pagamento_id, "
                                 "Local_Pagamento_id, Modo_Pag_id, envio_contacto_id, envio_morada_id, nib_iban "
                                 "FROM tbClientes_Rarireze WHERE apolice_main_id =" +
                                     Decimal(Apolice_Main_ID) + " ORDER BY data_inicio DESC, apolice_id");
                if (!rs.EOF() && IdOr(rs["apolice_id"].Value(), 0) == Apolice_ID) {
                    const auto f = [&](const char* column, int type) {
                        return modData::FormatSQLValue(rs[column].Value(), type);
                    };
                    cn.Execute(std::string("UPDATE tbClientes_Rarireze SET ") + " data_contrato = " +
                               f("data_contrato", 1) + ", " + " data_reprovacao = " + f("data_reprovacao", 1) + ", " +
                               " motivo_reprovacao = " + f("motivo_reprovacao", 3) + ", " + " data_envio_cliente = " +
                               f("data_envio_cliente", 1) + ", " + " data_envio_segur = " + f("data_envio_segur", 1) +
                               ", " + " anulacao_data = " + f("anulacao_data", 1) + ", " +
                               " anulacao_motivo = " + f("anulacao_motivo", 3) + ", " +
                               " comercial_id = " + f("comercial_id", 2) + ", " + " origem_id = " + f("origem_id", 2) +
                               ", " + " executivo_id = " + f("executivo_id", 2) + ", " +
                               " proposta_no = " + f("proposta_no", 3) + ", " + " duracao_id = " + f("duracao_id", 2) +
                               ", " + " Forma_Pagamento_id = " + f("Forma_Pagamento_id", 2) + ", " +
                               " Local_Pagamento_id = " + f("Local_Pagamento_id", 2) + ", " + " Modo_Pag_id = " +
                               f("Modo_Pag_id", 2) + ", " + " envio_contacto_id = " + f("envio_contacto_id", 2) + ", " +
                               " envio_morada_id = " + f("envio_morada_id", 2) + ", " +
                               " balcao_id = " + Sql(FXBalcao_ID, 2) + ", " + " nib_iban = " + f("nib_iban", 3) + " " +
                               " WHERE apolice_master_id = " + Decimal(Apolice_Main_ID));
                }
            }

            if (!probe()) return false;
            cn.Execute("UPDATE tbGuias_Details SET apolice_main_id = " + Decimal(Apolice_Main_ID) +
                       " FROM tbGuias_Details LEFT JOIN tbGuias ON tbGuias.guia_id = tbGuias_Details.guia_id WHERE "
                       "tbGuias.seguradora_id = " +
                       Sql(FXSeguradora_ID, 0) +
                       " AND (apolice_main_id is null OR apolice_main_id = 0) AND tbGuias_Details.apolice_no = " +
                       Sql(FXapolice_no, 3));

            // The note, when it was shown for this term: an empty one removes the term's notes.
            if (ObsLoaded()) {
                const std::string content = ucVxObs1.Text();
                if (!content.empty()) {
                    db::Recordset rs(cn,
                                     "SELECT * FROM tbClientes_Rarireze_Obs WHERE apolice_id=" + Decimal(Apolice_ID));
                    const std::string value = "'" + modData::Trtf(content) + "'";
                    if (rs.EOF())
                        cn.Execute(std::string("INSERT INTO tbClientes_Rarireze_Obs") +
                                   " (apolice_id, descrit) VALUES (" + Decimal(Apolice_ID) + "," + value + ")");
                    else
                        cn.Execute(std::string("UPDATE tbClientes_Rarireze_Obs") + " SET descrit = " + value +
                                   " WHERE apolice_id = " + Decimal(Apolice_ID));
                } else {
                    cn.Execute("DELETE FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + Decimal(Apolice_ID));
                }
            }

            if (deleteAgents || insertAgent) {
                if (!probe()) return false;
                if (deleteAgents)
                    cn.Execute("DELETE FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " +
                               Decimal(Apolice_Main_ID));
                if (insertAgent) cn.Execute(configInsert);
            }

            // ---- Automatic view rights ----
            const auto userCode = [&](long person) -> std::string {
                db::Recordset rs(cn, "SELECT * FROM tbUsers WHERE contacto_id = " + Decimal(person));
                if (rs.EOF() || !Present(rs["code"].Value())) return {};
                return core::CStr(rs["code"].Value());
            };
            // The contract's user entries; nothing when it has no rights row.
            const auto rightsRow = [&]() -> std::optional<Variant> {
                db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " +
                                         Decimal(Apolice_Main_ID));
                if (rs.EOF()) return std::nullopt;
                return rs["user_code"].Value();
            };
            const auto writeUsers = [&](const std::string& value) {
                cn.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = " +
                           modData::FormatSQLValue(Variant(value), 4) +
                           " WHERE apolice_main_id = " + Decimal(Apolice_Main_ID));
            };
            const auto grant = [&](long person, const char* mask, const char* text) {
                const std::string code = userCode(person);
                if (code.empty()) return;
                const auto row = rightsRow();
                if (!row || row->IsNull()) return;
                const std::string users = core::CStr(*row);
                if (pw::HasRightsEntry(users, code)) return;
                writeUsers(pw::GrantRightsEntry(users, code, mask));
                notices.push_back({"Permissões Alteradas!", text});
            };
            const auto withdraw = [&](long holder, const Role& other1, const Role& other2) {
                if (holder == -1 || holder == 0) return;
                // The holder keeps the entry while still the client or in another role.
                if (holder == Contacto_ID || other1.selected == holder || other2.selected == holder) return;
                const std::string code = userCode(holder);
                if (code.empty()) return;
                const auto row = rightsRow();
                if (!row || row->IsNull()) return;
                const std::string users = core::CStr(*row);
                if (!pw::HasRightsEntry(users, code)) return;
                writeUsers(pw::WithdrawRightsEntry(users, code));
            };
            const auto changedRole = [&](const Role& role, const Role& other1, const Role& other2, const char* text) {
                if (!probe()) return false;
                if (!role.selected) {
                    withdraw(role.previous, other1, other2);
                } else if (*role.selected != role.previous) {
                    withdraw(role.previous, other1, other2);
                    grant(*role.selected, "1100", text);
                }
                return true;
            };
            if (!changedRole(executivo, comercial, origem,
                             "O sistema definiu automaticamente o executivo com permissões para visualizar este "
                             "Contrato."))
                return false;
            const char* const comercialText =
                "O sistema definiu automaticamente o comercial com permissões para visualizar este contrato.";
            const char* const origemText =
                "O sistema definiu automaticamente o angariador com permissões para visualizar este contrato.";
            if (!changedRole(comercial, executivo, origem, comercialText)) return false;
            if (!probe()) return false;
            if (origem.selected && *origem.selected != 0) grant(*origem.selected, "1000", origemText);
            if (!probe()) return false;
            if (executivo.selected)
                grant(*executivo.selected, "1100",
                      "O sistema definiu automaticamente o executivo com permissões para visualizar este contrato.");
            if (!probe()) return false;
            if (comercial.selected) grant(*comercial.selected, "1100", comercialText);
            if (!probe()) return false;
            if (origem.selected) grant(*origem.selected, "1000", origemText);
            if (!probe()) return false;
            if (Contacto_ID != 0) {
                const std::string code = userCode(Contacto_ID);
                const auto row = code.empty() ? std::nullopt : rightsRow();
                if (row) {
                    std::optional<std::string> value;
                    if (row->IsNull())
                        value = code + "1000";
                    else if (!pw::HasRightsEntry(core::CStr(*row), code))
                        value = pw::AppendRightsEntry(core::CStr(*row), code, "1000");
                    if (value)
                        cn.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = " +
                                   modData::FormatSQLValue(Variant(*value), 3) +
                                   " WHERE apolice_main_id = " + Decimal(Apolice_Main_ID));
                }
            }

            // What the window now holds as loaded is the term as this save leaves it.
            renewed = LoadedTerm.Current(cn, Apolice_ID);
            tx->Commit();
            loadedCancellation_ = CancellationLiterals();
            LoadedTerm.Renew(Apolice_ID, renewed);

            // ---- Committed: the window shows what was saved ----
            if (state) {
                notInForce_ = state->notInForce;
                Descrit2.SetCaption(state->caption);
                auto& anular = Toolbar1.Buttons()("btAnular");
                auto& renovar = Toolbar1.Buttons()("btRenovar");
                if (state->mnAnularCaption) menus_->mnAnular.SetCaption(*state->mnAnularCaption);
                if (state->btAnularCaption) anular.SetCaption(*state->btAnularCaption);
                if (state->anularEnabled) {
                    menus_->mnAnular.SetEnabled(*state->anularEnabled);
                    anular.SetEnabled(*state->anularEnabled);
                }
                if (state->renovarEnabled) {
                    menus_->mnRenovar.SetEnabled(*state->renovarEnabled);
                    renovar.SetEnabled(*state->renovarEnabled);
                }
                if (state->unlockNumber) FXapolice_no.SetLocked(false);
            }
            if (restricted) {
                const auto back = [](long stored) { return stored == -1 ? Variant::Null() : Variant(stored); };
                modControls::SetControlValue(FXExecutivo_Id, back(storedExecutivo), 0);
                modControls::SetControlValue(FXComercial_id, back(storedComercial), 0);
                modControls::SetControlValue(FXOrigem_ID, back(storedOrigem), 0);
            }
            return true;
        },
        [&] {
            const ui::Tab* tab = TabStrip2.SelectedItem();
            return ErrorText() + "| TabStrip2 = " + std::to_string(tab ? tab->Index() : 0);
        });
    if (!saved) {
        if (!changedByAnother.empty()) {
            // Nothing of this save is kept; the edits stay in the window unless the user reloads.
            tx.reset();
            if (ui::MsgBox(changedByAnother + "\n\n" + ReloadQuestion, ui::vbExclamation | ui::vbYesNo, Caption()) ==
                ui::vbYes) {
                SetChanged(false);
                Working = false;
                Fill();
            }
        }
        return false;
    }

    // A notice that cannot be shown no longer undoes a save already committed: it is reported.
    for (const auto& n : notices)
        Trap(
            "frmApolice", "Gravar_Apolice", false, [&] { return ShowNotice(n.title, n.text), true; },
            [&] { return ErrorText(); });
    // A premium receipt the chain is about to save is not asked about in the middle of it: its saver
    // rebuilds the list afterwards.
    if (formaPagamentoChanged && Recibos.Fill_Recibos && !ReceiptPending(ReceiptPane::Premio)) Recibos.Fill_Recibos();
    IsNew = false;
    SetChanged(false);
    newPolicyCreated_ = false;
    return true;
}

} // namespace policies
