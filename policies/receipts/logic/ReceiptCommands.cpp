#include "policies/receipts/logic/ReceiptCommands.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/ledger/modFechos.h"
#include "policies/payments/logic/ReceiptLock.h"
#include "policies/receipts/logic/ReceiptRemoval.h"

#include <algorithm>

namespace policies::modRecibos {

using core::Currency;
using core::Variant;

namespace {

const char* Security = "Sistema de Segurança";
const std::string Tail = ", contacte o administrador do sistema para que este lhe estabeleça as permissões necessárias.";
const std::string LfCr2 = "\n\r\n\r";

bool Probe() { return modSQLConnection::SQLCheckConnection(Data, nullptr).empty(); }
bool Holds(const char* code) { return modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, code); }
// The record right to change the contract, as every other writer of the contract's rows tests it.
bool MayChangeContract(const CommandContext& c)
{
    return modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, c.Apolice_Main_ID, 5, 1);
}
void Refuse(const std::string& text) { ui::MsgBox(text, ui::vbCritical | ui::vbSystemModal, Security); }
void Info(const std::string& text, const std::string& title = {}) { ui::MsgBox(text, ui::vbInformation, title); }
bool Yes(const std::string& text, const std::string& title)
{
    return ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, title) == ui::vbYes;
}

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

// The receipt id of a row key "#id"; 0 for a row without one (a receipt never saved).
long KeyId(const std::string& key)
{
    if (key.size() < 2) return 0;
    const Variant id(key.substr(1));
    return core::IsNumeric(id) ? core::CLng(id) : 0;
}

bool NonZero(const Variant& v) { return !v.IsNull() && !v.IsEmpty() && core::CDbl(v) != 0; }
// Equal to 0: a Null is not.
bool IsZero(const Variant& v) { return !v.IsNull() && !v.IsEmpty() && core::CDbl(v) == 0; }

struct StoredRow
{
    bool found = false;
    long tipo_id = 0; // 0 for a Null kind
    long contacto_id = 0, apolice_id = 0;
    std::string recibo_no;
    Currency premio_total;
    Variant pcontas, pp_valor, p_directo, created_date;
};

StoredRow ReadRow(long id)
{
    StoredRow row;
    db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + Id(id));
    if (rs.EOF()) return row;
    row.found = true;
    row.tipo_id = core::CLng(rs["tipo_id"].ValueOr(Variant(0L)));
    row.contacto_id = core::CLng(rs["contacto_id"].ValueOr(Variant(0L)));
    row.apolice_id = core::CLng(rs["apolice_id"].ValueOr(Variant(0L)));
    const Variant no = rs["recibo_no"].Value();
    row.recibo_no = no.IsNull() ? std::string() : core::CStr(no);
    row.premio_total = core::CCur(rs["premio_total"].ValueOr(Variant(Currency())));
    row.pcontas = rs["pcontas"].Value();
    row.pp_valor = rs["pp_valor"].Value();
    row.p_directo = rs["p_directo"].Value();
    row.created_date = rs["created_date"].Value();
    return row;
}

long PaidInstalments(long id)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT Count(*) as num FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago>0 AND recibo_id = " +
                         Id(id));
    return rs.EOF() ? 0 : core::CLng(rs["num"].ValueOr(Variant(0L)));
}

// The kinds a command's list holds that post reversing legs.
bool PostsFor(ReceiptKind kind, long tipo_id)
{
    switch (kind) {
    case ReceiptKind::Premio:
        return tipo_id == 1;
    case ReceiptKind::Estorno:
        return tipo_id == 3;
    case ReceiptKind::Sinistro:
        break;
    }
    return tipo_id == 5 || tipo_id == 9;
}

// The insurer of a term (its contact), 0 when it has none.
long TermInsurer(long apolice_id)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT seguradora_id FROM tbClientes_Rarireze WHERE apolice_id = " + Id(apolice_id));
    return rs.EOF() ? 0 : core::CLng(rs["seguradora_id"].ValueOr(Variant(0L)));
}

// The client of a stored receipt: its own, or the window's when the row has none.
long Client(const CommandContext& c, const StoredRow& row) { return row.contacto_id ? row.contacto_id : c.Contacto_ID; }

// The reversing legs of a stored receipt, in the caller's transaction: the mirror of what was
// posted for it, whoever holds it now; the stored client, amount and term's insurer when nothing
// was. The description is plain text: the ledger quotes it, so a typed or imported number cannot
// reach the SQL.
bool ReverseLegs(const CommandContext& c, const LegPlan& legs, long recibo_id, const StoredRow& row)
{
    modCode::ReversalBasis basis;
    basis.Contacto_ID = Client(c, row);
    basis.Seguradora_ID = TermInsurer(row.apolice_id);
    basis.Valor = row.premio_total;
    basis.ClientCredit = legs.ClientCredit;
    return modCode::ReverseReceipt(legs.Tipo_ID, recibo_id, PostingText(row.recibo_no, c.Apolice_No), basis);
}

bool ContractUpdate(const CommandContext& c, long apolice_id)
{
    return !c.ContractUpdate || c.ContractUpdate(apolice_id);
}

// Runs a command's body under the window's error tail; a failed command leaves no movement half
// collected for the next one.
template <class Body> CommandResult Run(const char* procedure, const CommandContext& c, Body&& body)
{
    CommandResult result;
    const std::function<std::string()> details = c.ErrorText ? c.ErrorText : std::function<std::string()>{};
    result.Done = Trap("frmApolice", procedure, false, [&]() -> bool { return body(result); }, details);
    if (!result.Done) modCode::PendingPosting.Reset();
    return result;
}

const std::string ClosedPeriod = "Não é possivel realizar o comando! Este registo foi bloqueado." + LfCr2 +
                                 "Não tem permissões para alterar registos dentro do periodo de fecho" + Tail;

} // namespace

long ReturnedKind(long tipo_id)
{
    switch (tipo_id) {
    case 1:
        return 6;
    case 3:
        return 7;
    case 5:
        return 8;
    case 9:
        return 10;
    default:
        return 0;
    }
}

LegPlan ReturnLegs(long tipo_id)
{
    switch (tipo_id) {
    case 1:
        return {18, true};
    case 3:
        return {21, false};
    case 5:
        return {27, false};
    case 9:
        return {39, true};
    default:
        return {};
    }
}

LegPlan DeleteLegs(long tipo_id)
{
    switch (tipo_id) {
    case 1:
        return {3, true};
    case 3:
        return {22, false};
    case 5:
        return {23, false};
    case 9:
        return {40, true};
    default:
        return {};
    }
}

long ToggledPremio(const Variant& stored)
{
    if (stored.IsNull() || stored.IsEmpty()) return 2;
    return core::CDbl(stored) > 1 ? 1 : 2;
}

const char* ReturnProcedure(ReceiptKind kind)
{
    switch (kind) {
    case ReceiptKind::Premio:
        return "mnDevolverRecibo_Click";
    case ReceiptKind::Estorno:
        return "mnDevolverEstorno_Click";
    case ReceiptKind::Sinistro:
        break;
    }
    return "mnDevolverSinistro_Click";
}

const char* DeleteProcedure(ReceiptKind kind)
{
    switch (kind) {
    case ReceiptKind::Premio:
        return "mnEliminarRegisto_Click";
    case ReceiptKind::Estorno:
        return "mnEliminarEstorno_Click";
    case ReceiptKind::Sinistro:
        break;
    }
    return "mnEliminarSinistro_Click";
}

// ---------------------------------------------------------------- return to the insurer

CommandResult Devolver(ReceiptKind kind, const CommandContext& c)
{
    return Run(ReturnProcedure(kind), c, [&](CommandResult& r) -> bool {
        if (!Probe()) return false;
        if (kind == ReceiptKind::Premio && !c.HasRows) return false;
        const long id = KeyId(c.RowKey);
        if (id == 0) return false;
        db::Connection& cn = Data.SqlServer();
        // The kind refusal comes before the right: no user returns an advance or provisional receipt.
        if (kind == ReceiptKind::Premio) {
            db::Recordset rs(cn, "SELECT tipo_id, tipo FROM vwClientes_Recibos WHERE recibo_id = " + Id(id));
            if (!rs.EOF()) {
                const long tipo = core::CLng(rs["tipo_id"].ValueOr(Variant(0L)));
                if (tipo == 2 || tipo == 4) {
                    ui::MsgBox(tipo == 2 ? "Os recibos antecipados não podem ser devolvidos ao Segurador."
                                         : "Os recibos provisórios não podem ser devolvidos ao Segurador.",
                               ui::vbCritical | ui::vbSystemModal, "Gestão de Apólices");
                    return false;
                }
            }
        }
        if (kind == ReceiptKind::Sinistro) {
            if (!Holds("#0032"))
                return Refuse("Não tem permissões para alterar recibos de indemnização ou de reembolso" + Tail), false;
        } else if (!Holds("#0031")) {
            return Refuse("Não tem permissões para alterar recibos" + Tail), false;
        }
        std::string question;
        switch (kind) {
        case ReceiptKind::Premio:
            question = "Deseja devolver o recibo de prémio nº " + c.RowNumber + "?";
            break;
        case ReceiptKind::Estorno:
            question = "Deseja devolver o recibo de estorno nº " + c.RowNumber + "?";
            break;
        case ReceiptKind::Sinistro:
            question = std::string("Deseja devolver o recibo de ") + (c.RowTag == 10 ? "reembolso" : "sinistro") +
                       " nº " + c.RowNumber + "?";
            break;
        }
        if (!Yes(question, c.Caption)) return false;

        const std::string paid = "Não é possível devolver este recibo porque o cliente já realizou pagamentos.";
        if (!Probe()) return false;
        // One unit of work: the checks on the stored receipt, its legs, the kind change and the
        // contract's premiums, under the receipt's money lock and its row. A second return, or a
        // payment, of the same receipt waits for this one and then reads what it left.
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, ReturnProcedure(kind));
        // A refusal ends the unit before its message: nobody waits on a question left open.
        const auto info = [&](const std::string& text, const std::string& title = {}) {
            tx.Rollback();
            Info(text, title);
            return false;
        };
        // The term's premiums are recomputed in the unit: its lock comes before the receipt's.
        HoldUntilEnd(cn, TermPremiumsLock(c.Apolice_ID));
        payments::LockReceiptRoute(cn, id);
        // Only from the term the window shows: a receipt moved since belongs to another term's premiums.
        const StoredRow row = ReadRow(id);
        if (row.found && row.apolice_id != c.Apolice_ID) return info(ChangedMeanwhileText, c.Caption);
        if (kind == ReceiptKind::Premio && PaidInstalments(id) > 0) return info(paid, c.Caption);
        if (!Probe()) return false;
        if (row.found) {
            if (NonZero(row.pcontas))
                return info("Não é possível devolver este recibo porque já foi incluído na prestação de contas com a "
                            "seguradora.");
            const bool paidOut = NonZero(row.pp_valor) && IsZero(row.p_directo);
            const std::string paidOutText =
                "Não é possível eliminar este recibo porque já foi registado o pagamento ao cliente.";
            if (kind == ReceiptKind::Estorno && paidOut) return info(paidOutText);
            if (kind == ReceiptKind::Sinistro) {
                if (row.tipo_id == 9 || row.tipo_id == 10) {
                    if (PaidInstalments(id) > 0) return info(paid, c.Caption);
                } else if (paidOut) {
                    return info(paidOutText);
                }
            }
        }

        if (row.found && IsZero(row.p_directo) && PostsFor(kind, row.tipo_id)) {
            if (!ReverseLegs(c, ReturnLegs(row.tipo_id), id, row)) return false;
        }
        switch (kind) {
        case ReceiptKind::Premio:
            cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET tipo_id = 6, data_devolucao = GETDATE(), devolucao_by = " +
                       modData::FormatSQLValue(Variant(Data.strCurrentUser), 3) + " WHERE recibo_id = " + Id(id));
            break;
        case ReceiptKind::Estorno:
            cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET tipo_id = 7, data_devolucao = GETDATE() WHERE recibo_id = " +
                       Id(id));
            break;
        case ReceiptKind::Sinistro:
            // Collected at the insurer or not, an indemnity or reimbursement returns as premiums and
            // refunds do; only the legs depend on it.
            if (row.found && (row.tipo_id == 5 || row.tipo_id == 9))
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET tipo_id=" + Id(ReturnedKind(row.tipo_id)) +
                           ", data_devolucao=GETDATE() WHERE recibo_id = " + Id(id));
            break;
        }
        if (!ContractUpdate(c, c.Apolice_ID)) return false;
        tx.Commit();
        r.Recibo_ID = id;
        return true;
    });
}

// ---------------------------------------------------------------- delete

CommandResult Eliminar(ReceiptKind kind, const CommandContext& c)
{
    return Run(DeleteProcedure(kind), c, [&](CommandResult& r) -> bool {
        if (!Probe()) return false;
        if (kind == ReceiptKind::Premio && !c.HasRows) return false;
        const long id = KeyId(c.RowKey);
        if (id == 0) return false;
        db::Connection& cn = Data.SqlServer();
        const std::string removeText = "Não tem permissões para remover recibos" + Tail;
        std::string label;
        switch (kind) {
        case ReceiptKind::Premio: {
            db::Recordset rs(cn, "SELECT tipo_id, tipo FROM vwClientes_Recibos WHERE recibo_id = " + Id(id));
            // A receipt gone since the list was filled still needs the right to remove receipts.
            const long tipo = rs.EOF() ? 0 : core::CLng(rs["tipo_id"].ValueOr(Variant(0L)));
            if (tipo == 4) {
                if (!Holds("#0083")) return Refuse("Não tem permissões para remover recibos provisórios" + Tail), false;
            } else if (!Holds("#0007")) {
                return Refuse(removeText), false;
            }
            if (!rs.EOF()) {
                const Variant t = rs["tipo"].Value();
                label = t.IsNull() ? std::string() : core::CStr(t);
            }
            break;
        }
        case ReceiptKind::Estorno:
            if (!Holds("#0007")) return Refuse(removeText), false;
            break;
        case ReceiptKind::Sinistro:
            if (!Holds("#0013"))
                return Refuse("Não tem permissões para remover recibos de indemnização ou de reembolso" + Tail), false;
            break;
        }
        std::string question;
        switch (kind) {
        case ReceiptKind::Premio:
            question = "Deseja apagar o " + label + " com número de série: " + c.RowKey.substr(1) + "?";
            break;
        case ReceiptKind::Estorno:
            question = "Deseja apagar o recibo de estorno nº " + c.RowNumber + "?";
            break;
        case ReceiptKind::Sinistro:
            question = std::string("Deseja apagar o recibo de ") +
                       (c.RowTag == 10 || c.RowTag == 11 ? "reembolso" : "sinistro") + " nº " + c.RowNumber + "?";
            break;
        }
        if (!Yes(question, c.Caption)) return false;

        if (!Probe()) return false;
        // One unit of work, begun before the checks on the stored receipt so that they are made under
        // its money lock and its row: a second delete, or a payment, of the same receipt waits for
        // this one and then reads what it left. The legs, the receipt with every row that hangs on
        // it, and the premiums follow in it.
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, DeleteProcedure(kind));
        // A refusal ends the unit before its message: nobody waits on a question left open.
        const auto info = [&](const std::string& text, const std::string& title = {}) {
            tx.Rollback();
            Info(text, title);
            return false;
        };
        const auto refuse = [&](const std::string& text) {
            tx.Rollback();
            Refuse(text);
            return false;
        };
        HoldUntilEnd(cn, TermPremiumsLock(c.Apolice_ID));
        payments::LockReceiptRoute(cn, id);
        // Only from the term the window shows: a receipt moved since belongs to another term's premiums.
        const StoredRow row = ReadRow(id);
        if (row.found && row.apolice_id != c.Apolice_ID) return info(ChangedMeanwhileText, c.Caption);
        if (kind == ReceiptKind::Premio) {
            if (!Probe()) return false;
            if (PaidInstalments(id) > 0)
                return info("Não é possível apagar este registo porque o cliente já realizou pagamentos a este recibo.",
                            c.Caption);
        }
        if (!Probe()) return false;
        if (row.found) {
            if (NonZero(row.pcontas))
                return info("Não é possível eliminar este registo porque já foi incluído na prestação de contas com a "
                            "seguradora.");
            const bool paidOut = NonZero(row.pp_valor) && IsZero(row.p_directo);
            if (kind == ReceiptKind::Estorno && paidOut)
                return info("Não é possível eliminar este recibo de estorno porque já foi registado o pagamento ao "
                            "cliente.");
            if (kind == ReceiptKind::Sinistro) {
                // A reimbursement, returned or not, is collected from the client in instalments; its
                // pp_valor is its plan, not a payment made.
                if (row.tipo_id == 9 || row.tipo_id == 10) {
                    if (!Probe()) return false;
                    if (PaidInstalments(id) > 0)
                        return info("Não é possível devolver este recibo porque o cliente já realizou pagamentos.",
                                    c.Caption);
                } else if (paidOut) {
                    return info("Não é possível eliminar este recibo de sinistro porque já foi registado o pagamento "
                                "ao cliente.");
                }
                if (!Probe()) return false;
            }
            // Among premium receipts only normal and returned ones are held by the closed period.
            const bool dated = kind != ReceiptKind::Premio || row.tipo_id == 1 || row.tipo_id == 6;
            if (dated && !Holds("#0024")) {
                switch (modFechos::ClosedDateState(row.created_date, &cn)) {
                case modFechos::ClosedState::Open:
                    break;
                case modFechos::ClosedState::Closed:
                    return refuse(ClosedPeriod);
                case modFechos::ClosedState::Unanswered:
                    return refuse(modFechos::UnansweredText);
                }
            }
        }

        // A receipt some instalment of which was paid keeps all of them.
        if (!RemoveReceipt(id)) return info(PaidInstalmentsText, c.Caption);
        if (row.found && IsZero(row.p_directo) && PostsFor(kind, row.tipo_id)) {
            if (!ReverseLegs(c, DeleteLegs(row.tipo_id), id, row)) return false;
        }
        if (!ContractUpdate(c, c.Apolice_ID)) return false;
        tx.Commit();
        r.Recibo_ID = id;
        return true;
    });
}

// ---------------------------------------------------------------- convert

CommandResult Converter(const CommandContext& c)
{
    const char* title = "Conversão de Recibo";
    return Run("mnConverter_Click", c, [&](CommandResult& r) -> bool {
        if (!Probe()) return false;
        if (!Holds("#0006")) return Refuse("Não tem permissões para alterar recibos de prémios" + Tail), false;
        if (!Yes("Deseja converter este recibo para recibo normal?", c.Caption)) return false;
        const long id = KeyId(c.RowKey);
        if (id == 0) return false;
        if (!Probe()) return false;
        const StoredRow row = ReadRow(id);
        if (!row.found) return false;
        if (row.tipo_id != 2 && row.tipo_id != 4)
            return Info("Só os recibos provisórios ou antecipados podem ser convertidos em recibos normais.", c.Caption),
                   false;
        const std::string number =
            ui::InputBox("Digite o nº do Recibo:\n\r\n\rNota: o nº de recibo que introduzir será gravado neste recibo "
                         "após a conversão.",
                         title);
        if (core::Trim(number).empty())
            return Info("Não é possível converter o recibo sem indicar o número do recibo.", title), false;
        if (!Probe()) return false;

        // One unit of work: the stored total posted under the new number, and the row made normal,
        // from the row read again under the receipt's money lock: another user's conversion, change
        // or removal since the question was asked leaves this one nothing to do.
        db::Connection& cn = Data.SqlServer();
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "mnConverter_Click");
        payments::LockReceiptRoute(cn, id);
        const StoredRow now = ReadRow(id);
        if (!now.found || now.tipo_id != row.tipo_id || now.premio_total != row.premio_total ||
            now.apolice_id != row.apolice_id || IsZero(now.p_directo) != IsZero(row.p_directo)) {
            tx.Rollback();
            Info(ChangedMeanwhileText, c.Caption);
            return false;
        }
        if (IsZero(row.p_directo)) {
            // First legs, not a reversal: against the insurer of the receipt's own term.
            const long insurer = TermInsurer(row.apolice_id);
            if (insurer == 0) core::Raise(core::errInvalidProcedureCall, "A anuidade do recibo não tem seguradora.");
            modCode::Movement m;
            m.Tipo_ID = 1;
            m.Related_ID = id;
            m.Descrit = PostingText(number, c.Apolice_No);
            m.Legs = {{Client(c, row), row.premio_total, Currency()}, {insurer, Currency(), row.premio_total}};
            if (!modCode::PostMovement(m)) return false;
        }
        long affected = 0;
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET recibo_no = " + modData::FormatSQLValue(Variant(number), 3) +
                       ", recibo_no_converted = " + modData::FormatSQLValue(Variant(ConvertNumber(number)), 3) +
                       ", tipo_id = 1 WHERE recibo_id = " + Id(id) + " AND (tipo_id = 2 OR tipo_id = 4)",
                   &affected);
        // Converted or removed by someone else since it was read: nothing of this one stays.
        if (affected != 1) core::Raise(core::errNoCurrentRecord, "O recibo já não é provisório nem antecipado.");
        tx.Commit();
        r.Recibo_ID = id;
        return true;
    });
}

// ---------------------------------------------------------------- move to another annual term

CommandResult Transferir(ReceiptKind kind, const CommandContext& c, const std::string& targetTag,
                         const std::string& targetCaption, const std::function<bool()>& settlePending)
{
    const char* procedure = kind == ReceiptKind::Premio    ? "mnPremioAnuidade_Click"
                            : kind == ReceiptKind::Estorno ? "mnEstornoAnuidade_Click"
                                                           : "mnSinistroAnuidade_Click";
    const std::string title = kind == ReceiptKind::Premio ? "Anuidade" : "Anuidade?";
    return Run(procedure, c, [&](CommandResult& r) -> bool {
        if (!c.HasRows) return false;
        const long id = KeyId(c.RowKey);
        if (id == 0 || !core::IsNumeric(Variant(targetTag))) return false;
        const long target = core::CLng(Variant(targetTag));
        if (target == c.Apolice_ID) return false;
        if (!Probe()) return false;
        if (!MayChangeContract(c)) return Refuse("Não tem permissões para alterar este registo" + Tail), false;
        if (!Yes("Deseja transferir o recibo selecionado para a anuidade de " + targetCaption + "?", title)) return false;
        if (settlePending && !settlePending()) return false;
        if (!Probe()) return false;

        // One unit of work: the receipt's term, its legs moved to the target's insurer, and the
        // premiums of both terms; under the receipt's money lock and its row, as the import's move
        // takes them, and only from the term the window shows.
        db::Connection& cn = Data.SqlServer();
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, procedure);
        const auto info = [&](const std::string& text) {
            tx.Rollback();
            Info(text, title);
            return false;
        };
        // Both terms' premiums are recomputed: their locks, the lower id first as every writer of two
        // terms takes them, before the receipt's.
        HoldUntilEnd(cn, TermPremiumsLock(std::min(c.Apolice_ID, target)));
        HoldUntilEnd(cn, TermPremiumsLock(std::max(c.Apolice_ID, target)));
        payments::LockReceiptRoute(cn, id);
        const StoredRow row = ReadRow(id);
        if (!row.found || row.apolice_id != c.Apolice_ID) return info(ChangedMeanwhileText);
        const long targetInsurer = TermInsurer(target);
        if (targetInsurer == 0 && !modCode::PostedPosition(id).Saldos.empty())
            return info("Não é possível transferir este recibo para uma anuidade sem seguradora.");
        long moved = 0;
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + Id(target) + " WHERE recibo_id = " + Id(id) +
                       " AND apolice_id = " + Id(c.Apolice_ID),
                   &moved);
        if (moved != 1) return info(ChangedMeanwhileText);
        if (targetInsurer != 0) {
            const KindCodes codes = CodesOfKind(row.tipo_id);
            if (codes.Anulacao != 0 &&
                !modCode::MoveReceiptLegs(codes.Anulacao, codes.Emissao, id, PostingText(row.recibo_no, c.Apolice_No),
                                          Client(c, row), targetInsurer))
                return false;
        }
        if (!ContractUpdate(c, c.Apolice_ID) || !ContractUpdate(c, target)) return false;
        tx.Commit();
        r.Recibo_ID = id;
        r.Value = target;
        return true;
    });
}

// ---------------------------------------------------------------- additional-premium flag

CommandResult AlternarAdicional(const CommandContext& c)
{
    return Run("mnPremioAdicional_Click", c, [&](CommandResult& r) -> bool {
        if (!c.HasRows) return false;
        if (!Probe()) return false;
        const long id = KeyId(c.RowKey);
        if (id == 0) return false;
        if (!MayChangeContract(c)) return Refuse("Não tem permissões para alterar este registo" + Tail), false;
        db::Connection& cn = Data.SqlServer();
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "mnPremioAdicional_Click");
        // The flag decides the term's premiums, recomputed in the unit: the term's lock, then the
        // receipt's.
        HoldUntilEnd(cn, TermPremiumsLock(c.Apolice_ID));
        payments::LockReceiptRoute(cn, id);
        Variant stored;
        long apolice = 0;
        {
            db::Recordset rs(
                cn, "SELECT tipo_premio_id, apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + Id(id));
            if (rs.EOF()) return false;
            stored = rs["tipo_premio_id"].Value();
            apolice = core::CLng(rs["apolice_id"].ValueOr(Variant(0L)));
        }
        // Only on the term the window shows: a receipt moved since counts in another term's premiums.
        if (apolice != c.Apolice_ID) {
            tx.Rollback();
            Info(ChangedMeanwhileText, c.Caption);
            return false;
        }
        // The flag flips from what the list showed the user: written only while the row still holds
        // it, so that two users flipping it at once flip it once.
        const Variant shown = c.PremioShown ? *c.PremioShown : stored;
        const long value = ToggledPremio(shown);
        long changed = 0;
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET tipo_premio_id = " + Id(value) + " WHERE recibo_id = " +
                       Id(id) +
                       (value == 2 ? " AND (tipo_premio_id IS NULL OR tipo_premio_id <= 1)" : " AND tipo_premio_id > 1"),
                   &changed);
        if (changed != 1) {
            tx.Rollback();
            Info(ChangedMeanwhileText, c.Caption);
            return false;
        }
        if (!ContractUpdate(c, c.Apolice_ID)) return false;
        tx.Commit();
        r.Recibo_ID = id;
        r.Value = value;
        return true;
    });
}

// ---------------------------------------------------------------- duplicate

const std::vector<std::string>& CopyColumns(ReceiptKind kind)
{
    static const std::vector<std::string> premium = {
        "recibo_no",    "data_emissao",    "data_vencimento", "data_resolucao", "premio_simples", "premio_comercial",
        "premio_total", "guia_no",         "data_inicio",     "data_fim",       "comissao_c",     "comissao_c_perc",
        "comissao_m",   "comissao_m_perc", "comissao_cr",     "comissao_cr_perc", "comissao"};
    static const std::vector<std::string> refund = {
        "recibo_no",   "data_emissao", "premio_simples",  "premio_comercial", "premio_total", "guia_no",
        "motivo",      "data_inicio",  "data_fim",        "comissao_c",       "comissao_c_perc", "comissao_m",
        "comissao_m_perc", "comissao_cr", "comissao_cr_perc", "comissao"};
    return kind == ReceiptKind::Estorno ? refund : premium;
}

CopyRow DuplicateRow(ReceiptKind kind, const CopyPane& p)
{
    const auto date = [](core::DateTime d) { return core::Format(Variant(d), "dd-mm-yyyy"); };
    const std::string none = date(core::NoDate);
    const std::string number = p.Recibo_No + " (Cópia)";
    CopyRow row;
    if (kind == ReceiptKind::Estorno) {
        row.Text = date(p.Data_Emissao);
        row.SmallIcon = 13;
        row.Tag = "5";
        row.SubItems = {number,          p.Premio_Total_Text, date(p.Data_Emissao), p.Guia_No,
                        p.Comissao_cr,   p.Comissao_cr_Perc,  p.Premio_Total,       "0",
                        p.Motivo,        "0",                 none,                 "",
                        "0",             none,                "",                   "",
                        "0",             p.Premio_Simples,    p.Premio_Comercial,   p.Comissao_m,
                        p.Comissao_m_Perc, p.Comissao_c,      p.Comissao_c_Perc,    p.Comissao,
                        none,            none,                "0",                  date(p.Data_Inicio),
                        date(p.Data_Fim)};
        for (int i = 30; i <= 35; ++i)
            row.SubItems.push_back(" ");
        row.SubItems.push_back(p.User);
        row.SubItems.push_back(" ");
        row.SubItems.push_back(" ");
        return row;
    }
    row.Text = date(p.Data_Vencimento);
    row.SmallIcon = 7;
    row.Tag = "1";
    row.SubItems = {number,           p.Premio_Total_Text,   date(p.Data_Emissao),    date(p.Data_Resolucao),
                    date(p.Data_Fim), p.Guia_No,             p.Comissao_m,            p.Comissao_m_Perc,
                    p.Comissao_c,     p.Comissao_c_Perc,     p.Comissao,              date(p.Data_Inicio),
                    p.Premio_Total,   date(p.Data_Vencimento), "0",                   p.Directo ? "1" : "0",
                    "-1",             "-1",                  p.Comissao_cr,           p.Comissao_cr_Perc,
                    none,             "",                    p.Premio_Simples,        p.Premio_Comercial,
                    none,             none,                  none,                    "0",
                    p.User};
    for (int i = 30; i <= 38; ++i)
        row.SubItems.push_back(" ");
    return row;
}

} // namespace policies::modRecibos
