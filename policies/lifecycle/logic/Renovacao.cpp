#include "policies/lifecycle/logic/Renovacao.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/lifecycle/logic/TermCopy.h"

namespace policies {

using core::Variant;

namespace {

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

} // namespace

long RenovarAnuidade(long Apolice_ID, const RenovacaoPassos& passos)
{
    const auto probe = [&] {
        db::Connection* cn = nullptr;
        return modSQLConnection::SQLCheckConnection(Data, passos.form, cn, false, true).empty();
    };
    const auto step = [&] {
        if (passos.Progress) passos.Progress();
    };
    return Trap(
        "frmRenovacao", "Command1_Click", 0L,
        [&]() -> long {
            db::Connection& cn = Data.SqlServer();
            long mainId = Apolice_ID;
            {
                db::Recordset rs(cn, "SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                         Id(Apolice_ID));
                if (!rs.EOF()) mainId = core::CLng(rs["apolice_main_id"].ValueOr(Apolice_ID));
            }
            // Nothing of a renewal is ever committed by halves: a caller without a transaction
            // gets one here, holding the contract's terms to its end; a caller's own (the window's,
            // the import's) holds them already.
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "RenovarAnuidade");
            if (tx.Owned()) HoldUntilEnd(cn, ContractTermsLock(mainId));
            const long newId = TermCopy::CopyTerm(Apolice_ID);
            if (newId == 0) return 0;
            if (passos.NovoTermo) passos.NovoTermo(newId);
            step();
            step();
            if (!probe()) return 0;
            {
                db::Recordset rs(cn, "SELECT data_termo FROM tbClientes_Rarireze WHERE apolice_id = " + Id(newId));
                if (rs.EOF()) {
                    // A term that cannot be read back gets nothing attached to it.
                    if (passos.NovoRegistoEmFalta) passos.NovoRegistoEmFalta();
                    return 0;
                }
                const core::DateTime termo = core::CDate(rs["data_termo"].Value());
                cn.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 2, data_inicio = " +
                           modData::FormatSQLValue(Variant(core::DateTime(termo.Serial() + 1)), 1) +
                           " , data_termo = " + modData::FormatSQLValue(Variant(modCode::GetNextDate(termo, 12)), 1) +
                           " WHERE apolice_id = " + Id(newId));
            }
            step();
            if (!probe()) return 0;
            cn.Execute("UPDATE tbClientes_Rarireze SET nvigor = 1 WHERE apolice_id = " + Id(Apolice_ID));
            step();
            if (!probe()) return 0;
            TermCopy::CopyLinks(Apolice_ID, newId, TermCopy::RenewalLinkColumns());
            step();
            if (!probe()) return 0;
            TermCopy::CopyCoverages(Apolice_ID, newId, TermCopy::RenewalCoverageColumns());
            step();
            if (!probe()) return 0;
            TermCopy::CopyUserCoverages(Apolice_ID, newId, TermCopy::RenewalUserCoverageColumns());
            step();
            if (!probe()) return 0;
            cn.Execute("UPDATE tbClientes_Rarireze_Actas SET apolice_id=" + Id(newId) + " WHERE apolice_id = " +
                       Id(Apolice_ID));
            step();
            // The receipts the save kept enter the new term, each under its money lock.
            if (!passos.AdiantadosFicam) {
                const std::vector<long> kept = Adiantados(cn, Apolice_ID);
                for (long id : kept)
                    HoldUntilEnd(cn, ReceiptMoneyLock(id));
                MoverAdiantados(cn, Apolice_ID, newId, kept);
            }
            step();
            if (!probe()) return 0;
            TermCopy::CopyNotes(Apolice_ID, newId);
            step();
            tx.Commit();
            return newId;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
}

std::vector<long> Adiantados(db::Connection& cn, long Apolice_ID)
{
    std::vector<long> ids;
    db::Recordset rs(cn, "SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 2 AND apolice_id = " +
                             Id(Apolice_ID) + " ORDER BY recibo_id");
    for (; !rs.EOF(); rs.MoveNext()) ids.push_back(core::CLng(rs["recibo_id"].Value()));
    return ids;
}

void MoverAdiantados(db::Connection& cn, long de, long para, const std::vector<long>& ids)
{
    std::string list;
    for (long id : ids)
        list += (list.empty() ? "" : ", ") + Id(id);
    // Only the receipts the caller locked: one that became an advance receipt since its read stays.
    if (!list.empty())
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + Id(para) +
                   " WHERE tipo_id = 2 AND apolice_id=" + Id(de) + " AND recibo_id IN (" + list + ")");
}

} // namespace policies
