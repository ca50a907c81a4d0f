// New insured objects: one command per kind, each an empty row of its kind table and a link to the
// term written in one transaction, then the list reloaded on the new link. Set_Predefinido makes
// the new link the term's default when the term's branch insures objects of its kind.
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/risks/frmRisco.h"

using core::Variant;

namespace policies {

namespace {

// A kind's command: its name (the error reports name it), the kind row and the link's head and tail.
struct NewObject
{
    long kind;
    const char* command;
    const char* kindRow;
    const char* linkHead;
    const char* linkTail;
};

constexpr const char* Head = "INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, data) VALUES (";

constexpr NewObject NewObjects[] = {
    {1, "mnInserirAutomovel_Click", "INSERT INTO tbClientes_Rarireze_Bem_Automovel (tipo_bem_id) VALUES (1)", Head,
     ",1, GETDATE())"},
    {2, "mnInserirBarco_Click", "INSERT INTO tbClientes_Rarireze_Bem_Barco (tipo_bem_id) VALUES (2)", Head,
     ",2, GETDATE())"},
    {3, "mnInserirImovel_Click", "INSERT INTO tbClientes_Rarireze_Bem_Imovel (tipo_bem_id) VALUES (3)", Head,
     ",3, GETDATE())"},
    {4, "mnInserirPessoa_Click", "INSERT INTO tbClientes_Rarireze_Bem_Pessoa (tipo_bem_id) VALUES (4)", Head,
     ",4, GETDATE())"},
    {5, "mnInserirOutro_Click", "INSERT INTO tbClientes_Rarireze_Bem_Outro (tipo_bem_id) VALUES (5)", Head,
     ",5, GETDATE())"},
    {6, "mnInserirMoto_Click", "INSERT INTO tbClientes_Rarireze_Bem_Moto (tipo_bem_id) VALUES (6)", Head,
     ",6,GETDATE())"},
    {7, "mnInserirATVar_Click", "INSERT INTO tbClientes_Rarireze_Bem_ATVar (tipo_bem_id) VALUES (7)",
     "INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, data, descrit) VALUES (",
     ",7, GETDATE(), 'AT Variável (Folha de Férias)')"},
};

// The identity the connection's last insert produced; a missing one is an error like any other.
long LastIdentity(db::Connection& cn)
{
    db::Recordset rs(cn, "SELECT @@Identity as last");
    if (rs.EOF()) throw core::RuntimeError(94, "Invalid use of Null");
    return core::CLng(rs["last"].Value());
}

} // namespace

void frmRisco::mnInserirAutomovel_Click() { CreateBem(1); }
void frmRisco::mnInserirBarco_Click() { CreateBem(2); }
void frmRisco::mnInserirImovel_Click() { CreateBem(3); }
void frmRisco::mnInserirPessoa_Click() { CreateBem(4); }
void frmRisco::mnInserirOutro_Click() { CreateBem(5); }
void frmRisco::mnInserirMoto_Click() { CreateBem(6); }
void frmRisco::mnInserirATVar_Click() { CreateBem(7); }

void frmRisco::CreateBem(long kind)
{
    const NewObject& o = NewObjects[kind - 1];
    if (!MayChangeContract()) return;
    if (!Gravar_Risco()) return;
    long link = 0;
    const bool written = Trap(
        "frmRisco", o.command, false,
        [&] {
            db::Connection& cn = Data.SqlServer();
            // Begun here unless the caller has one open: then its owner commits or rolls back.
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, std::string("frmRisco::") + o.command);
            cn.Execute(o.kindRow);
            // The key of this connection's own insert, never another user's newer row.
            const long bem = LastIdentity(cn);
            cn.Execute(o.linkHead + std::to_string(Apolice_ID) + ", " + std::to_string(bem) + o.linkTail);
            link = LastIdentity(cn);
            Set_Predefinido(bem, kind, link);
            tx.Commit();
            return true;
        },
        [&] { return ErrorText(); });
    if (written) Fill_Bens(link);
}

long frmRisco::BranchId()
{
    db::Recordset rs(Data.SqlServer(), "SELECT ramo_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                           std::to_string(Apolice_ID));
    if (rs.EOF()) return 0;
    const Variant id = rs["ramo_id"].Value();
    return core::IsNumeric(id) ? core::CLng(id) : 0;
}

void frmRisco::Set_Predefinido(long bem_id, long kind, long link)
{
    (void)bem_id;
    Trap(
        "frmRisco", "Set_Predefinido", false,
        [&] {
            const long branch = BranchId();
            if (branch == 0) return false;
            db::Connection& cn = Data.SqlServer();
            {
                db::Recordset rs(cn, "SELECT * FROM tbSeguradoras_Ramos LEFT JOIN tbRamos ON tbRamos.ramo_descrit_id = "
                                     "tbSeguradoras_Ramos.ramo_descrit_id LEFT OUTER JOIN tbClientes_Rarireze_Bem_Tipos ON "
                                     "tbRamos.tipo_bem_id = tbClientes_Rarireze_Bem_Tipos.tipo_bem_id WHERE "
                                     "tbSeguradoras_Ramos.ramo_id =" +
                                         std::to_string(branch));
                if (rs.EOF()) return false;
                const Variant branchKind = rs["tipo_bem_id"].Value();
                if (!core::IsNumeric(branchKind) || core::CLng(branchKind) != kind) return false;
            }
            {
                db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Bem_Links WHERE predefinido <> 0 AND apolice_id = " +
                                         std::to_string(Apolice_ID));
                if (!rs.EOF()) return false;
            }
            // The new link itself, never the newest link of another term.
            cn.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 1 WHERE apolice_link_id = " +
                       std::to_string(link));
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
