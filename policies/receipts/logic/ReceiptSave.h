#pragma once
// Saving one receipt of the policy window's panes, on values: the checks and questions that come
// before any write, and the one write of a premium receipt, a refund or a claim receipt (new or
// stored) with its instalment, plan columns, current-account legs, guide link and contract update,
// all in one transaction. The three kinds share this shape; what differs between them is data
// (ReceiptKind).
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "policies/host/LoadedRows.h"

#include <functional>
#include <string>

namespace policies::modRecibos {

enum class ReceiptKind { Premio, Estorno, Sinistro };

// What a pane holds, read once by the window procedure. Dates are NoDate when blank; amounts 0 when
// blank or not a number.
struct ReceiptValues
{
    // The term, as the window shows it.
    long Apolice_ID = 0;
    long Apolice_Main_ID = 0;
    long Contacto_ID = 0;
    std::string Username;
    long Seguradora_ID = 0; // 0: no insurer chosen
    std::string Apolice_No;
    long Local_Pagamento = -1; // the payment place's item data; -1: none chosen
    long Modo_Pag = 1;         // the payment mode's item data; 1 when none chosen
    core::DateTime Termo_Inicio = core::NoDate;
    core::DateTime Termo_Fim = core::NoDate;
    bool NotInForce = false;

    // The receipt: a new one (no key), or the stored one of the selected row.
    bool IsNew = false;
    long Recibo_ID = 0;
    long RowTag = 0;     // the selected row's state code
    long NewTipo = 0;    // kind of a new premium receipt: 1 normal, 2 advance
    bool Returned = false;       // the closed-period rule judges it by its return dates
    bool DevolucaoShown = false; // the return frame is shown: its date and reason are written
    core::DateTime Data_Devolucao = core::NoDate;
    std::string Motivo_Devolucao;

    std::string Recibo_No, Guia_No, Motivo;
    bool ValorNumeric = true; // the amount box holds a number (claim receipts)
    core::Currency Premio_Simples, Premio_Comercial, Premio_Total;
    core::Currency Comissao_m, Comissao_c, Comissao_cr, Comissao;
    double Comissao_m_Perc = 0, Comissao_c_Perc = 0, Comissao_cr_Perc = 0;
    core::DateTime Data_Emissao = core::NoDate, Data_Vencimento = core::NoDate, Data_Resolucao = core::NoDate;
    core::DateTime Data_Inicio = core::NoDate, Data_Fim = core::NoDate;
    long Sinistro_ID = 0; // the claim file; 0: none chosen
    bool SinistroListed = true; // the claim files were listed to choose from (else the stored link stays)

    // What the window loaded of the stored receipts: a stored one changed by someone else since is
    // not written. None: not checked.
    const LoadedRows* Loaded = nullptr;
};

// The posting description of a receipt: "Recibo nº <number>, Apólice nº <policy>" (plain text).
std::string PostingText(const std::string& recibo_no, const std::string& apolice_no);

// The amount as a premium of the new premium receipt is stored: rounded to three decimals, halves
// to even.
core::Currency PremiumThousandths(core::Currency value);

// The movement codes of a receipt kind (a returned kind by the kind it was): the posting of a new
// one, its deletion and a change of its total. Zeros for a kind that is never posted.
struct KindCodes
{
    long Emissao = 0, Anulacao = 0, Alteracao = 0;
};
KindCodes CodesOfKind(long tipo_id);

// The plan columns of a receipt created with one instalment row for its whole amount: one
// instalment of `total` from `inicio`, in the payment mode given.
void WriteSinglePlan(long Recibo_ID, core::Currency total, core::DateTime inicio, long modo_pag);

// 0 or 1: the receipt is collected or paid through the insurer, not the brokerage.
long PagoDirecto(ReceiptKind kind, const ReceiptValues& v);

enum class Verdict {
    Refused, // a message was shown (or the user said No): nothing written
    Renew,   // a new receipt after the term: keep it for the next term, write nothing
    Save,
};

// The rights, the closed period, the field checks and the questions, in the order of the kind.
// changed / devolucao: which of the pane's two flags are set. Shows its own messages.
Verdict Preflight(ReceiptKind kind, const ReceiptValues& v, bool changed, bool devolucao,
                  const std::string& caption);

// What the write left for the window to do afterwards.
struct WriteResult
{
    bool Saved = false;
    long Recibo_ID = 0;     // the receipt written (the new one's id); 0 when a stored row was gone
    bool Reposted = false;  // a changed total was posted again
    bool CreditPending = false;     // one instalment paid beyond the new total: offer a credit
    bool PlanWindowPending = false; // several instalments: open the payment plan
    // The stored receipt was changed by someone else since the window loaded it: the message to
    // show (nothing was written, and nothing shown yet).
    std::string ChangedByAnother;
};

// Writes the receipt in one transaction on the shared connection: begun here, or joined when the
// caller holds one (then left to the caller). ContractUpdate runs inside it after a new receipt or
// a reposting where the kind recomputes the term's premiums. Saved is False after any failure
// (reported, or its message shown); nothing of the receipt is then left when the transaction was
// begun here.
// errorText: the ids and numbers the window's reports carry ("| apolice_id = ..."); by default the
// term, client, policy and receipt of the values.
WriteResult Write(ReceiptKind kind, const ReceiptValues& v, const std::function<void()>& ContractUpdate = {},
                  const std::string& caption = {}, const std::function<std::string()>& errorText = {});

// The procedure name of the kind's saver, for reports.
const char* Procedure(ReceiptKind kind);

// After a premium receipt's save: the amount to offer as a credit for its lowest instalment, read
// from the database (0 when there is none to offer), and that instalment's id.
struct CreditOffer
{
    long P_Pagamento_ID = 0;
    core::Currency Valor;
};
CreditOffer CreditAfterOverpayment(long Recibo_ID);

} // namespace policies::modRecibos
