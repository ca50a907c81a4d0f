#include "policies/receipts/logic/ReceiptSave.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/core/Variant.h"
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

#include <optional>
#include <vector>

namespace policies::modRecibos {

using core::Currency;
using core::DateTime;
using core::Variant;

namespace {

const std::string LfCr2 = "\n\r\n\r";
const std::string CrLf2 = "\r\n\r\n";
const std::string CrLf = "\r\n";
const char* Security = "Sistema de Segurança";
const std::string ClosedText = "Não tem permissões para alterar registos dentro do periodo de fecho, contacte o "
                               "administrador do sistema para que este lhe estabeleça as permissões necessárias.";
const std::string OtherTerm = "Deve registar este recibo noutra anuidade, correspondente ao periodo do recibo.";
const std::string AskThisTerm = "Deseja mesmo registar este recibo neste periodo?";
const char* OutOfTermTitle = "Recibo Fora do Periodo da Apólice";

std::string Number(const Variant& v) { return modData::FormatSQLValue(v, 2); }
std::string Id(long id) { return Number(Variant(id)); }
std::string Money(Currency c) { return Number(Variant(c)); }
std::string Rate(double r) { return Number(Variant(r)); }
// A typed text between apostrophes, as typed; null when empty.
std::string Typed(const std::string& text) { return text.empty() ? "null" : "'" + modData::Trtf(text) + "'"; }
std::string Quoted(const std::string& text) { return modData::FormatSQLValue(Variant(text), 4); }
bool Blank(DateTime d) { return d == core::NoDate || d == core::ZeroDate; }
// A date as the receipt writers write it: the day at midnight, or null.
std::string DateSql(DateTime d)
{
    return Blank(d) ? "null" : "CONVERT(DATETIME,'" + core::Format(Variant(d), "yyyy-mm-dd") + " 0:00:00',102)";
}
// The day part, so two dates compare as days.
double WholeDay(DateTime d) { return double(long(d.Serial())); }
Variant DateOrNull(DateTime d) { return Blank(d) ? Variant::Null() : Variant(d); }
Variant TextOrNull(const std::string& t) { return t.empty() ? Variant::Null() : Variant(t); }

bool Holds(const char* code) { return modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, code); }
bool Probe() { return modSQLConnection::SQLCheckConnection(Data, nullptr).empty(); }

void Critical(const std::string& text, const std::string& title) { ui::MsgBox(text, ui::vbCritical, title); }
void Refuse(const std::string& text) { ui::MsgBox(text, ui::vbCritical | ui::vbSystemModal, Security); }
bool Yes(const std::string& text, const std::string& title)
{
    return ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, title) == ui::vbYes;
}

struct Rights
{
    const char* change;
    const char* devolucao;
    std::string changeText, devolucaoText;
};

Rights RightsOf(ReceiptKind kind)
{
    const std::string tail = ", contacte o administrador do sistema para que este lhe estabeleça as permissões "
                             "necessárias.";
    switch (kind) {
    case ReceiptKind::Premio:
        return {"#0006", "#0031", "Não tem permissões para alterar recibos de prémio" + tail,
                "Não tem permissões para devolver recibos de prémio ou estorno" + tail};
    case ReceiptKind::Estorno:
        return {"#0006", "#0031", "Não tem permissões para alterar recibos de prémio" + tail,
                "Não tem permissões para devolver recibos de prémio ou estorno" + tail};
    case ReceiptKind::Sinistro:
        break;
    }
    return {"#0012", "#0032", "Não tem permissões para alterar (ou gravar) recibos de indemnização ou de reembolso" + tail,
            "Não tem permissões para devolver recibos de indemnização ou reembolso" + tail};
}

// The closed-period rule for a stored receipt. Its creation date is read from the row itself.
// False when refused (message shown) or when the probe failed.
bool OutsideClosedPeriod(const ReceiptValues& v, bool& failed)
{
    if (v.IsNew || Holds("#0024")) return true;
    db::Connection& cn = Data.SqlServer();
    if (!Probe()) return failed = true, false;
    if (!v.Returned) {
        Variant created = Variant::Null();
        {
            db::Recordset rs(cn, "SELECT created_date FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                     Id(v.Recibo_ID));
            if (!rs.EOF()) created = rs["created_date"].Value();
        }
        switch (modFechos::ClosedDateState(created, &cn)) {
        case modFechos::ClosedState::Open:
            break;
        case modFechos::ClosedState::Closed:
            Refuse("Não é possivel realizar o comando! Este registo foi bloqueado." + LfCr2 + ClosedText);
            return false;
        case modFechos::ClosedState::Unanswered:
            Refuse(modFechos::UnansweredText);
            return false;
        }
        return true;
    }
    db::Recordset rs(cn, "SELECT data_devolucao FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + Id(v.Recibo_ID));
    if (rs.EOF()) return true;
    const Variant stored = rs["data_devolucao"].Value();
    rs.Close();
    const DateTime closing = modFechos::LastClosedDate(&cn);
    if (!stored.IsNull() && core::CDate(stored) < closing) {
        Refuse("Não é possivel realizar o comando! Este registo foi bloqueado porque a data de devolução é inferior à "
               "data de fecho do período de laboração." +
               LfCr2 + ClosedText);
        return false;
    }
    if (closing > v.Data_Devolucao) {
        Refuse("Não é possivel realizar o comando! Não pode definir a data de devolução inferior à data de fecho do "
               "período de laboração.");
        return false;
    }
    return true;
}

const std::string NoInsurer = "Não é possivel processar os registos porque esta apólice não tem nenhuma seguradora "
                              "atribuida";

// The field checks of the kind, in order: the first that fails gives its message.
std::optional<std::string> FieldCheck(ReceiptKind kind, const ReceiptValues& v)
{
    const Currency zero;
    struct Check
    {
        bool fails;
        std::string text;
    };
    std::vector<Check> checks;
    const std::string invalid = "Não é possivel processar o registo, tem de indicar um valor númerico válido, ";
    switch (kind) {
    case ReceiptKind::Premio:
        checks = {
            {v.Seguradora_ID == 0, NoInsurer},
            {Blank(v.Data_Vencimento), "Não é possivel gravar o recibo sem indicar uma data de vencimento."},
            {Blank(v.Data_Resolucao), "Não é possivel gravar o recibo sem indicar uma data de resolução."},
            {v.Recibo_No.empty(), "Não é possivel gravar o recibo sem indicar o número de recibo."},
            {!(v.Premio_Total > zero), invalid + "superior a 0 (zero), para o premio total."},
            {!(v.Premio_Comercial > zero), invalid + "superior a 0 (zero), para o prémio comercial."},
            {v.Premio_Simples < zero, invalid + "não negativo, para o prémio simples."},
        };
        break;
    case ReceiptKind::Estorno:
        checks = {
            {v.Seguradora_ID == 0, NoInsurer},
            {v.Premio_Simples < zero, invalid + "não negativo, para o Prémio Simples."},
            {!(v.Premio_Comercial > zero), invalid + "superior a 0 (zero), para o Prémio Comercial."},
            {!(v.Premio_Total > zero), invalid + "superior a 0 (zero), para o Prémio Total."},
        };
        break;
    case ReceiptKind::Sinistro:
        checks = {
            {v.Seguradora_ID == 0, NoInsurer},
            {!v.ValorNumeric || !(v.Premio_Total > zero),
             "Não é possivel processar o registo, tem de indicar um valor númerico válido para o valor do recibo."},
            {v.Recibo_No.empty(), "Não é possivel processar o registo, tem de indicar o número do recibo."},
        };
        break;
    }
    for (const Check& c : checks)
        if (c.fails) return c.text;
    return std::nullopt;
}

// The renewal can only be offered when the user may change the contract and the connection holds.
bool RenewalPossible(const ReceiptValues& v)
{
    if (!Probe()) return false;
    return modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, v.Apolice_Main_ID, 5, 1);
}

Verdict PeriodQuestions(ReceiptKind kind, const ReceiptValues& v, const std::string& caption)
{
    if (WholeDay(v.Data_Inicio) > WholeDay(v.Data_Fim)) {
        Critical("A data de inicio do periodo do recibo não pode ser superior à data de fim de periodo do mesmo.",
                 caption);
        return Verdict::Refused;
    }
    if (WholeDay(v.Data_Inicio) < WholeDay(v.Termo_Inicio)) {
        const std::string first = kind == ReceiptKind::Premio
                                      ? "Atenção! A data de inicio do periodo da apólice é superior à data de inicio do recibo."
                                      : "Atenção! A data de inicio da apólice é superior à data de inicio do periodo do recibo.";
        if (!Yes(first + CrLf2 + OtherTerm + CrLf + AskThisTerm, OutOfTermTitle)) return Verdict::Refused;
    }
    if (!v.IsNew) return Verdict::Save;
    if (!(WholeDay(v.Data_Inicio) > WholeDay(v.Termo_Fim) || WholeDay(v.Data_Fim) > WholeDay(v.Termo_Fim))) return Verdict::Save;
    const std::string outside = "O recibo que pretende gravar está fora do periodo da apólice";
    if (v.NotInForce || !RenewalPossible(v)) {
        const std::string first = "Atenção! " + outside + (kind == ReceiptKind::Premio ? ".." : "...");
        return Yes(first + CrLf2 + OtherTerm + CrLf + AskThisTerm, OutOfTermTitle) ? Verdict::Save : Verdict::Refused;
    }
    return Yes(outside + "." + CrLf2 + "Pretende renovar a apólice, registando o recibo na próxima anuidade?",
               "Periodo do Recibo é Inválido?")
               ? Verdict::Renew
               : Verdict::Save;
}

// ---------------------------------------------------------------- writing

struct Leg
{
    long contacto;
    Currency debito, credito;
    std::string descrit;
};

// One movement, leg by leg, inside the save's transaction; the legs may carry different
// descriptions (a reposting's reversal keeps the stored number).
bool Post(long tipo, long related, const std::vector<Leg>& legs)
{
    modCode::BeginPostingEvent();
    for (const Leg& leg : legs)
        if (!modCode::WriteInContasCorrentes(leg.contacto, tipo, related, leg.debito, leg.credito, leg.descrit))
            return false;
    if (modCode::PendingPosting.InProgress) {
        modCode::PendingPosting.Reset();
        core::Raise(core::errInvalidProcedureCall, "O movimento do tipo " + std::to_string(tipo) +
                                                       " ficou incompleto.");
    }
    return true;
}

// The insurer of a term (its contact), 0 when it has none.
long TermInsurer(long apolice_id)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT seguradora_id FROM tbClientes_Rarireze WHERE apolice_id = " + Id(apolice_id));
    return rs.EOF() ? 0 : core::CLng(rs["seguradora_id"].ValueOr(Variant(0L)));
}

long Identity(db::Connection& cn, const std::string& insert)
{
    db::Recordset rs = cn.Execute(insert + "SELECT @@Identity as last");
    if (rs.State() != db::adStateOpen || rs.EOF() || rs["last"].Value().IsNull())
        core::Raise(core::errNoCurrentRecord, "O novo recibo não devolveu o seu número.");
    // Its instalment and plan are written under its money lock, as every writer of them names it.
    const long id = core::CLng(rs["last"].Value());
    HoldUntilEnd(cn, ReceiptMoneyLock(id));
    return id;
}

std::string PremiumInsert(const ReceiptValues& v, long p_directo)
{
    const long tipo = v.RowTag > 2 ? 2 : 1;
    const auto premium = [](Currency c) { return Money(PremiumThousandths(c)); };
    std::string sql =
        "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no, recibo_no_converted, "
        "guia_no, premio_comercial, premio_simples, premio_total, data_emissao, data_vencimento, data_resolucao, "
        "data_inicio, data_fim, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc,comissao_cr, "
        "comissao_cr_perc, comissao, created_by, created_date, modified_by, modified_date, p_directo, p_pagamentos) "
        "VALUES ( ";
    for (const std::string& value :
         {Id(v.Apolice_ID), Id(v.Contacto_ID), Id(tipo), Typed(v.Recibo_No),
          modData::FormatSQLValue(Variant(ConvertNumber(v.Recibo_No)), 3), Typed(v.Guia_No),
          premium(v.Premio_Comercial), premium(v.Premio_Simples), premium(v.Premio_Total)})
        sql += value + ", ";
    for (DateTime d : {v.Data_Emissao, v.Data_Vencimento, v.Data_Resolucao, v.Data_Inicio, v.Data_Fim})
        sql += DateSql(d) + " , ";
    for (const std::string& value :
         {Money(v.Comissao_m), Rate(v.Comissao_m_Perc), Money(v.Comissao_c), Rate(v.Comissao_c_Perc),
          Money(v.Comissao_cr), Rate(v.Comissao_cr_Perc), Money(v.Comissao)})
        sql += value + ", ";
    const std::string user = Quoted(v.Username);
    return sql + user + ", " + "GETDATE(), " + user + ", " + "GETDATE()," + Id(p_directo) + ",1); ";
}

std::string RefundInsert(const ReceiptValues& v, long p_directo)
{
    const std::string user = Quoted(v.Username);
    const std::vector<std::string> values = {
        Id(v.Apolice_ID), Id(v.Contacto_ID), "3", Typed(v.Recibo_No),
        modData::FormatSQLValue(Variant(ConvertNumber(v.Recibo_No)), 3), Typed(v.Guia_No), Money(v.Premio_Simples),
        Money(v.Premio_Comercial), Money(v.Premio_Total), DateSql(v.Data_Emissao), DateSql(v.Data_Inicio),
        DateSql(v.Data_Fim), Money(v.Comissao_cr), Rate(v.Comissao_cr_Perc), Money(v.Comissao_m),
        Rate(v.Comissao_m_Perc), Money(v.Comissao_c), Rate(v.Comissao_c_Perc), Money(v.Comissao), Typed(v.Motivo),
        Id(p_directo), user, "GETDATE()", user, "GETDATE()", "0", "null", "0", "null", "0"};
    std::string sql = std::string("INSERT INTO tbClientes_Rarireze_Recibos") +
                      " (apolice_id, contacto_id, tipo_id, recibo_no, recibo_no_converted, guia_no, premio_simples, "
                      "premio_comercial, premio_total, data_emissao, data_inicio, data_fim, comissao_cr, "
                      "comissao_cr_perc, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao, motivo, "
                      "p_directo, created_by, created_date, modified_by, modified_date, tipo_pag_devolucao, "
                      "pp_data_inicio, pp_modo_pag, p_directo_num, pp_valor ) VALUES ( ";
    for (std::size_t i = 0; i < values.size(); ++i)
        sql += (i ? ", " : "") + values[i];
    return sql + "); ";
}

std::string ClaimInsert(const ReceiptValues& v, long p_directo)
{
    const std::string user = "'" + modData::Trtf(v.Username) + "'";
    const std::vector<std::string> values = {
        Id(v.Apolice_ID), v.Sinistro_ID ? Id(v.Sinistro_ID) : "null", Id(v.Contacto_ID),
        v.RowTag == 10 ? "9" : "5", "'" + modData::Trtf(v.Recibo_No) + "'",
        modData::FormatSQLValue(Variant(ConvertNumber(v.Recibo_No)), 3), Typed(v.Guia_No), Money(v.Premio_Total),
        DateSql(v.Data_Emissao), Typed(v.Motivo), Id(p_directo), user, "GETDATE()", user, "GETDATE()",
        // Registered unpaid: the payment flag is never left empty.
        "0"};
    std::string sql = std::string("INSERT INTO tbClientes_Rarireze_Recibos") +
                      " (apolice_id, sinistro_id, contacto_id, tipo_id, recibo_no, recibo_no_converted, guia_no, "
                      "premio_total, data_emissao, motivo, p_directo, created_by, created_date, modified_by, "
                      "modified_date, pp_valor) VALUES ( ";
    for (std::size_t i = 0; i < values.size(); ++i)
        sql += (i ? ", " : "") + values[i];
    return sql + "); ";
}

// A new receipt: its row, legs, instalment and plan columns. The new id, or 0 after a failed leg.
long WriteNew(ReceiptKind kind, const ReceiptValues& v, bool& contractDue)
{
    db::Connection& cn = Data.SqlServer();
    const long p_directo = PagoDirecto(kind, v);
    const std::string text = PostingText(v.Recibo_No, v.Apolice_No);
    const Currency zero;
    // What is posted and planned is what the receipt row stores.
    const Currency total = kind == ReceiptKind::Premio ? PremiumThousandths(v.Premio_Total) : v.Premio_Total;
    switch (kind) {
    case ReceiptKind::Premio: {
        const long id = Identity(cn, PremiumInsert(v, p_directo));
        if (!Probe()) return 0;
        contractDue = true;
        if (p_directo == 1) return id;
        if (v.NewTipo == 1 &&
            !Post(1, id, {{v.Contacto_ID, total, zero, text}, {v.Seguradora_ID, zero, total, text}}))
            return 0;
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, modo_pag_id, "
                   "valor, pago) VALUES ( " +
                   Id(id) + ", " + Id(v.Contacto_ID) + ", " + DateSql(v.Data_Vencimento) + " , " + Id(v.Modo_Pag) +
                   "," + Money(total) + ", 0)");
        WriteSinglePlan(id, total, v.Data_Vencimento, v.Modo_Pag);
        return id;
    }
    case ReceiptKind::Estorno: {
        const long id = Identity(cn, RefundInsert(v, p_directo));
        if (p_directo == 1) return id;
        if (!Post(11, id, {{v.Contacto_ID, zero, total, text}, {v.Seguradora_ID, total, zero, text}})) return 0;
        contractDue = true;
        return id;
    }
    case ReceiptKind::Sinistro:
        break;
    }
    if (!Probe()) return 0;
    const long id = Identity(cn, ClaimInsert(v, p_directo));
    if (p_directo == 1) return id;
    if (v.RowTag != 10)
        return Post(24, id, {{v.Contacto_ID, zero, total, text}, {v.Seguradora_ID, total, zero, text}}) ? id : 0;
    if (!Post(37, id, {{v.Contacto_ID, total, zero, text}, {v.Seguradora_ID, zero, total, text}})) return 0;
    cn.Execute(std::string("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos") +
               " (recibo_id, contacto_id, data, modo_pag_id, valor, pago) VALUES ( " + Id(id) + ", " +
               Id(v.Contacto_ID) + ", " + DateSql(v.Data_Emissao) + ", 1, " + Money(total) + ", 0)");
    // The client pays a reimbursement as a premium: a plan of one instalment, so that a change of
    // its amount is followed by the instalment.
    WriteSinglePlan(id, total, v.Data_Emissao, 1);
    return id;
}

const std::string PaymentRecorded = "Não é possível gravar este registo porque já tem um pagamento associado.";
const std::string CancelPayment = "Tem de anular o pagamento antes de poder efectuar esta alteração.";

// A single-instalment plan follows the new total; an instalment already paid beyond it stays.
void AdjustPlan(ReceiptKind kind, db::Recordset& row, const ReceiptValues& v, WriteResult& result,
                const std::string& caption)
{
    const Variant ppNum = row["pp_num"].Value();
    const Currency total = v.Premio_Total;
    if (ppNum.IsNull() || core::CLng(ppNum) != 1) {
        if (kind == ReceiptKind::Premio)
            ui::MsgBox("O plano de pagamentos não pode ser alterado de acordo com o novo valor do recibo." + LfCr2 +
                           "É muito recomendado que altere manualmente o plano de pagamentos deste recibo.",
                       ui::vbInformation);
        else
            ui::MsgBox("O plano de pagamentos não pode ser alterado de acordo com o novo valor do recibo." + LfCr2 +
                           "É muito recomendado que verifique o plano de cobranças deste recibo.",
                       ui::vbInformation);
        return;
    }
    row["pp_valor"].SetValue(Variant(total));
    row["pp_prestacao_min"].SetValue(Variant(total));
    row["pp_data_inicio"].SetValue(Variant(kind == ReceiptKind::Premio ? v.Data_Vencimento : v.Data_Emissao));
    db::Recordset plan(Data.SqlServer(),
                       "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id=" + Id(v.Recibo_ID),
                       db::adOpenKeyset, db::adLockOptimistic);
    if (plan.EOF()) return;
    const Currency pago = core::CCur(plan["pago"].ValueOr(Variant(Currency())));
    if (pago > total) {
        if (kind != ReceiptKind::Premio) {
            ui::MsgBox("Não é possivel actualizar o plano de pagamentos do cliente porque este já realizou um "
                       "pagamento superior à redução do valor do recibo que pretende gravar." +
                           LfCr2 + "É muito recomendado que altere manualmente o plano de pagamentos deste recibo.",
                       ui::vbInformation);
            return;
        }
        ui::MsgBox("Não é possivel actualizar o plano de pagamentos automaticamente porque o cliente já realizou "
                   "pagamentos superiores à redução do valor do recibo que pretende gravar." +
                       LfCr2 +
                       "É muito importante que modifique manualmente o plano de pagamentos deste recibo ou proceda "
                       "ao registo de créditos a favor do mesmo.",
                   ui::vbInformation);
        plan.Close();
        db::Recordset count(Data.SqlServer(),
                            "SELECT COUNT(*) as no FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                Id(v.Recibo_ID));
        const long n = count.EOF() ? 0 : core::CLng(count["no"].ValueOr(Variant(0L)));
        if (n == 1) result.CreditPending = true;
        if (n > 1) result.PlanWindowPending = true;
        return;
    }
    plan["valor"].SetValue(Variant(total));
    plan.Update();
}

bool OwnKind(ReceiptKind kind, long tipo)
{
    switch (kind) {
    case ReceiptKind::Premio:
        return tipo == 1 || tipo == 2 || tipo == 4 || tipo == 6;
    case ReceiptKind::Estorno:
        return tipo == 3 || tipo == 7;
    case ReceiptKind::Sinistro:
        break;
    }
    return tipo == 5 || tipo == 8 || tipo == 9 || tipo == 10;
}

// Whether the term holds a receipt of the pane's kinds under this converted number that the window
// did not list.
bool CreatedMeanwhile(ReceiptKind kind, const ReceiptValues& v, const std::string& number)
{
    db::Recordset rs(Data.SqlServer(), "SELECT recibo_id, tipo_id FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " +
                                           Id(v.Apolice_ID) + " AND recibo_no_converted = " +
                                           modData::FormatSQLValue(Variant(number), 3));
    for (; !rs.EOF(); rs.MoveNext())
        if (OwnKind(kind, core::CLng(rs["tipo_id"].ValueOr(Variant(0L)))) &&
            !v.Loaded->Holds(core::CLng(rs["recibo_id"].Value())))
            return true;
    return false;
}

// A stored receipt: reposting of a changed total, the plan, and the pane's columns. False after a
// failed leg or a refused change (its message shown).
bool WriteStored(ReceiptKind kind, const ReceiptValues& v, WriteResult& result, bool& contractDue,
                 const std::string& caption)
{
    db::Connection& cn = Data.SqlServer();
    if (!Probe()) return false;
    db::Recordset row(cn, "SELECT * FROM tbClientes_Rarireze_Recibos WHERE Recibo_id=" + Id(v.Recibo_ID),
                      db::adOpenKeyset, db::adLockOptimistic);
    if (row.EOF()) return true;
    result.Recibo_ID = v.Recibo_ID;
    const Currency stored = core::CCur(row["premio_total"].ValueOr(Variant(Currency())));
    const long tipo = core::CLng(row["tipo_id"].ValueOr(Variant(0L)));
    // A pane writes only onto a receipt of its own kinds.
    if (!OwnKind(kind, tipo))
        core::Raise(core::errInvalidProcedureCall, "O recibo " + std::to_string(v.Recibo_ID) + " (tipo " +
                                                       std::to_string(tipo) + ") não pertence a este separador.");
    const long directo = core::CLng(row["p_directo"].ValueOr(Variant(0L)));
    const Variant storedNo = row["recibo_no"].Value();
    const std::string oldText = PostingText(storedNo.IsNull() ? std::string() : core::CStr(storedNo), v.Apolice_No);
    const std::string newText = PostingText(v.Recibo_No, v.Apolice_No);
    const Currency total = v.Premio_Total, zero;
    const bool changed = total != stored;
    const long storedClient = core::CLng(row["contacto_id"].ValueOr(Variant(0L)));
    const long apolice = core::CLng(row["apolice_id"].ValueOr(Variant(0L)));
    // Moved to another term since the window listed it under this one: not written from here.
    if (v.Loaded && v.Loaded->Holds(v.Recibo_ID) && apolice != v.Apolice_ID) {
        result.ChangedByAnother = ChangedMeanwhileText;
        return false;
    }
    // A changed total reverses what was posted for the receipt and posts the new total against the
    // insurer of the receipt's own term.
    const auto repost = [&](bool clientCredit) {
        modCode::ReceiptChange change;
        const KindCodes codes = CodesOfKind(tipo);
        change.Tipo_ID = codes.Alteracao;
        change.Recibo_ID = v.Recibo_ID;
        change.DescritAntes = oldText;
        change.DescritDepois = newText;
        change.Basis.Contacto_ID = storedClient ? storedClient : v.Contacto_ID;
        const long termInsurer = TermInsurer(apolice);
        change.Basis.Seguradora_ID = termInsurer ? termInsurer : v.Seguradora_ID;
        change.Basis.Valor = stored;
        change.Basis.ClientCredit = clientCredit;
        change.Seguradora_ID = change.Basis.Seguradora_ID;
        change.Valor = total;
        change.Anulacao_Tipo_ID = codes.Anulacao;
        change.Emissao_Tipo_ID = codes.Emissao;
        return modCode::PostReceiptChange(change);
    };

    switch (kind) {
    case ReceiptKind::Premio:
        if (changed && tipo == 1 && directo == 0) {
            if (!repost(true)) return false;
            result.Reposted = contractDue = true;
        }
        if (changed && (tipo == 1 || tipo == 2 || tipo == 4)) AdjustPlan(kind, row, v, result, caption);
        break;
    case ReceiptKind::Estorno:
        if (changed && tipo != 7 && directo == 0) {
            if (core::CCur(row["pp_valor"].ValueOr(Variant(Currency()))) != zero) {
                ui::MsgBox(PaymentRecorded + LfCr2 + CancelPayment, ui::vbInformation, "Recibos");
                return false;
            }
            if (!repost(false)) return false;
            result.Reposted = contractDue = true;
        }
        break;
    case ReceiptKind::Sinistro:
        // A returned indemnity or reimbursement is never posted again.
        if (changed && tipo != 8 && tipo != 10 && directo == 0) {
            if (tipo != 9) {
                if (core::CCur(row["pp_valor"].ValueOr(Variant(Currency()))) != zero) {
                    ui::MsgBox(PaymentRecorded + LfCr2 + CancelPayment, ui::vbInformation, "Recibos");
                    return false;
                }
                if (!repost(false)) return false;
            } else {
                if (!repost(true)) return false;
                AdjustPlan(kind, row, v, result, caption);
            }
            result.Reposted = true;
        }
        break;
    }

    const std::string converted = ConvertNumber(v.Recibo_No);
    auto set = [&](const char* column, const Variant& value) { row[column].SetValue(value); };
    if (kind == ReceiptKind::Sinistro) {
        // A list of claim files never filled chose nothing: the stored link is kept.
        if (v.SinistroListed) set("sinistro_id", v.Sinistro_ID ? Variant(v.Sinistro_ID) : Variant::Null());
        set("recibo_no", Variant(v.Recibo_No));
        set("recibo_no_converted", Variant(converted));
        set("guia_no", TextOrNull(v.Guia_No));
        set("premio_total", Variant(total));
        set("data_emissao", DateOrNull(v.Data_Emissao));
        set("motivo", TextOrNull(v.Motivo));
    } else {
        set("recibo_no", TextOrNull(v.Recibo_No));
        set("recibo_no_converted", v.Recibo_No.empty() ? Variant::Null() : Variant(converted));
        set("guia_no", TextOrNull(v.Guia_No));
        set("premio_comercial", Variant(v.Premio_Comercial));
        set("premio_simples", Variant(v.Premio_Simples));
        set("premio_total", Variant(total));
        set("data_emissao", DateOrNull(v.Data_Emissao));
        if (kind == ReceiptKind::Premio) {
            set("data_vencimento", DateOrNull(v.Data_Vencimento));
            set("data_resolucao", DateOrNull(v.Data_Resolucao));
        }
        set("data_inicio", DateOrNull(v.Data_Inicio));
        set("data_fim", DateOrNull(v.Data_Fim));
        set("comissao_m", Variant(v.Comissao_m));
        set("comissao_m_perc", Variant(v.Comissao_m_Perc));
        set("comissao_c", Variant(v.Comissao_c));
        set("comissao_c_perc", Variant(v.Comissao_c_Perc));
        set("comissao_cr", Variant(v.Comissao_cr));
        set("comissao_cr_perc", Variant(v.Comissao_cr_Perc));
        set("comissao", Variant(v.Comissao));
        if (kind == ReceiptKind::Estorno) set("motivo", TextOrNull(v.Motivo));
    }
    if (v.DevolucaoShown) {
        set("data_devolucao", Variant(v.Data_Devolucao));
        set("motivo_devolucao", Variant(v.Motivo_Devolucao));
    }
    // Who changed the receipt last, and when: what another user is told when his edits meet these.
    set("modified_by", Variant(v.Username));
    set("modified_date", Variant(core::Now()));
    row.Update();
    return true;
}

} // namespace

std::string PostingText(const std::string& recibo_no, const std::string& apolice_no)
{
    return "Recibo nº " + recibo_no + ", Apólice nº " + apolice_no;
}

Currency PremiumThousandths(Currency value)
{
    std::int64_t raw = value.Raw();
    const std::int64_t rest = raw % 10;
    raw -= rest;
    const std::int64_t step = rest < 0 ? -10 : 10;
    const std::int64_t half = rest < 0 ? -rest : rest;
    if (half > 5 || (half == 5 && (raw / 10) % 2 != 0)) raw += step;
    return Currency::FromRaw(raw);
}

void WriteSinglePlan(long Recibo_ID, Currency total, DateTime inicio, long modo_pag)
{
    Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor=" + Money(total) +
                             ", pp_num=1, pp_prestacao_min=" + Money(total) + ", pp_data_inicio=" + DateSql(inicio) +
                             ", pp_modo_pag = " + Id(modo_pag) + " WHERE recibo_id =" + Id(Recibo_ID));
}

KindCodes CodesOfKind(long tipo_id)
{
    switch (tipo_id) {
    case 1: case 2: case 4: case 6:
        return {1, 3, 2};
    case 3: case 7:
        return {11, 22, 20};
    case 5: case 8:
        return {24, 23, 25};
    case 9: case 10:
        return {37, 40, 38};
    default:
        return {};
    }
}

long PagoDirecto(ReceiptKind kind, const ReceiptValues& v)
{
    if (v.Local_Pagamento < 0 || v.Local_Pagamento == 1) return 0;
    if (kind == ReceiptKind::Premio && v.NewTipo == 2) return 0;
    return 1;
}

const char* Procedure(ReceiptKind kind)
{
    switch (kind) {
    case ReceiptKind::Premio:
        return "Gravar_Premios";
    case ReceiptKind::Estorno:
        return "Gravar_Estornos";
    case ReceiptKind::Sinistro:
        break;
    }
    return "Gravar_Sinistros";
}

Verdict Preflight(ReceiptKind kind, const ReceiptValues& v, bool changed, bool devolucao, const std::string& caption)
{
    const Rights rights = RightsOf(kind);
    if (changed && !Holds(rights.change)) return Refuse(rights.changeText), Verdict::Refused;
    if (devolucao && !Holds(rights.devolucao)) return Refuse(rights.devolucaoText), Verdict::Refused;
    bool failed = false;
    if (!OutsideClosedPeriod(v, failed)) return Verdict::Refused;
    if (const std::optional<std::string> text = FieldCheck(kind, v)) {
        Critical(*text, caption);
        return Verdict::Refused;
    }
    if (kind == ReceiptKind::Sinistro) return Verdict::Save;
    if (kind == ReceiptKind::Premio) {
        if (v.Premio_Comercial >= v.Premio_Total &&
            !Yes("O prémio total é inferior ao premio comercial." + LfCr2 + "Deseja continuar na mesma?", "Erro?"))
            return Verdict::Refused;
        if (v.Premio_Simples >= v.Premio_Comercial &&
            !Yes("O prémio comercial é inferior ao premio simples." + LfCr2 + "Deseja continuar?", "Erro?"))
            return Verdict::Refused;
    }
    return PeriodQuestions(kind, v, caption);
}

WriteResult Write(ReceiptKind kind, const ReceiptValues& v, const std::function<void()>& ContractUpdate,
                  const std::string& caption, const std::function<std::string()>& errorText)
{
    WriteResult result;
    const auto details = [&] {
        if (errorText) return errorText();
        return "| apolice_id = " + std::to_string(v.Apolice_ID) + "| contacto_id = " + std::to_string(v.Contacto_ID) +
               " | Apolice_no = " + v.Apolice_No + " | recibo_id = " + std::to_string(v.Recibo_ID);
    };
    result.Saved = Trap(
        "frmApolice", Procedure(kind), false,
        [&]() -> bool {
            if (!Probe()) return false;
            db::Connection& cn = Data.SqlServer();
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, Procedure(kind));
            // The locks in their one order. A new receipt's number first, as the import looks for the
            // receipt it may create: an import of the same receipt waits and then finds this one.
            const std::string number = ConvertNumber(v.Recibo_No);
            if (v.IsNew && !number.empty()) HoldUntilEnd(cn, ReceiptNumberLock(number, ""));
            // The term whose premiums follow its premium receipts and refunds.
            if (kind != ReceiptKind::Sinistro) HoldUntilEnd(cn, TermPremiumsLock(v.Apolice_ID));
            // A stored receipt is read and written under its money lock and its row, as the import's
            // correction and the payments take them: neither writes between this one's read and write.
            if (!v.IsNew && v.Recibo_ID != 0) payments::LockReceiptRoute(cn, v.Recibo_ID);
            // Another user's save since the window loaded the receipt is never written over.
            if (!v.IsNew && v.Loaded) {
                if (auto changed = v.Loaded->ChangedSinceLoaded(cn, v.Recibo_ID)) {
                    result.ChangedByAnother = *changed;
                    return false;
                }
            }
            // A receipt of this number that another user (the import) stored in the term since the
            // window listed its receipts is the one the user is typing: it is not stored twice.
            if (v.IsNew && v.Loaded && !number.empty() && CreatedMeanwhile(kind, v, number)) {
                result.ChangedByAnother = ChangedMeanwhileText;
                return false;
            }
            bool contractDue = false;
            if (!v.IsNew && v.Recibo_ID == 0)
                core::Raise(core::errInvalidProcedureCall, "Não há nenhum recibo seleccionado na lista deste separador.");
            if (v.IsNew) {
                result.Recibo_ID = WriteNew(kind, v, contractDue);
                if (result.Recibo_ID == 0) return false;
            } else if (!WriteStored(kind, v, result, contractDue, caption)) {
                return false;
            }
            if (contractDue && ContractUpdate) ContractUpdate();
            if (!Probe()) return false;
            // A stored row that was gone links no guide line.
            if (result.Recibo_ID != 0)
                cn.Execute("UPDATE tbGuias_Details SET recibo_id = " + Id(result.Recibo_ID) +
                       " FROM tbGuias_Details LEFT JOIN tbGuias ON tbGuias.guia_id = tbGuias_Details.guia_id WHERE "
                       "tbGuias.seguradora_id = " +
                       Id(v.Seguradora_ID) + " AND (recibo_id is null OR recibo_id = 0) AND tbGuias_Details.recibo_no = " +
                       modData::FormatSQLValue(Variant(v.Recibo_No), 3));
            tx.Commit();
            return true;
        },
        details);
    if (!result.Saved) modCode::PendingPosting.Reset();
    return result;
}

CreditOffer CreditAfterOverpayment(long Recibo_ID)
{
    return Trap("frmApolice", "Gravar_Premios", CreditOffer{}, [&] {
        CreditOffer offer;
        if (!Probe()) return offer;
        db::Connection& cn = Data.SqlServer();
        Currency total;
        {
            db::Recordset rs(cn, "SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + Id(Recibo_ID));
            if (!rs.EOF()) total = core::CCur(rs["premio_total"].ValueOr(Variant(Currency())));
        }
        {
            db::Recordset rs(cn, "SELECT SUM(valor) as pagamentos, MIN(p_pagamento_id) as p_pagamento_id FROM "
                                 "tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                     Id(Recibo_ID));
            if (!rs.EOF()) offer.P_Pagamento_ID = core::CLng(rs["p_pagamento_id"].ValueOr(Variant(0L)));
        }
        // What the instalment was paid beyond the receipt's total: the plan's sum less the total counts
        // money never paid when the instalment was paid only in part (100 due, 30 paid, total 20).
        if (offer.P_Pagamento_ID != 0) {
            db::Recordset rs(cn, "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                                     Id(offer.P_Pagamento_ID));
            if (!rs.EOF()) offer.Valor = core::CCur(rs["pago"].ValueOr(Variant(Currency()))) - total;
        }
        return offer;
    });
}

} // namespace policies::modRecibos
