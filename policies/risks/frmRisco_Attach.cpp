// Attaching an object that another term already insures: picked in the search component, linked to
// this term once; the object's row is shared, never copied.
#include "common/modData.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/risks/frmRisco.h"

using core::Variant;

namespace policies {

void frmRisco::mnRiscoImputar_Click()
{
    if (!MayChangeContract()) return;
    // Pending edits first, as a new object's commands do: the reload below would drop them.
    if (Changed() && !Gravar_Risco()) return;
    Trap(
        "frmRisco", "mnRiscoImputar_Click", false,
        [&] {
            // One instance per run, released (and so shut down) when the command ends.
            Variant general(com::CreateObjectByClsid(frmApolice::SearchClassId));
            Variant user(Data.strCurrentUser), password(Data.strCurrentPassword), sqlUser(Data.strSQLUser),
                sqlPassword(Data.strSQLPassword), catalog(Data.strSQLInitialCatalog), source(Data.strSQLDataSource),
                secondary(Data.strSQLDataSourceSecondary), flags(0L);
            com::CallByName(general, "SQLConnect", com::vbMethod, user, password, sqlUser, sqlPassword, catalog, source,
                            secondary, flags);
            Variant entry = "LUMENO_RISCO", browse = false, condition = "(tipo_bem_id <> 7)";
            Variant caller = Variant::Nothing(), index(0L), object(0L), related(0L);
            const Variant picked =
                com::CallByName(general, "OpenSearch", com::vbMethod, entry, browse, com::Missing, com::Missing, condition,
                                com::Missing, com::Missing, caller, index, object, related);
            const long key = picked.IsEmpty() || (picked.IsString() && core::CStr(picked).empty()) ? 0 : core::CLng(picked);
            if (key == 0 || !IsLoaded()) return false;

            db::Connection& cn = Data.SqlServer();
            std::string bem, kind, descrit;
            {
                db::Recordset rs(cn, "SELECT * FROM vwBensSegurados WHERE id = " + std::to_string(key));
                if (rs.EOF()) return false;
                bem = std::to_string(core::CLng(rs["bem_id"].Value()));
                kind = std::to_string(core::CLng(rs["tipo_bem_id"].Value()));
                const Variant text = rs["descrit"].Value();
                descrit = text.IsNull() ? "null" : modData::FormatSQLValue(text, 4);
            }
            const std::string term = std::to_string(Apolice_ID);
            // The check and the insert are one statement: two users attaching the same object to the
            // same term at once get one link between them.
            long inserted = 0;
            cn.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id,bem_id,tipo_bem_id, descrit) SELECT " + term +
                           ", " + bem + "," + kind + "," + descrit +
                           " WHERE NOT EXISTS (SELECT * FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + term +
                           " AND bem_id = " + bem + " AND tipo_bem_id = " + kind + ")",
                       &inserted);
            if (inserted == 0) {
                ui::MsgBox("Não é possível associar o bem pretendido porque ele já existe nesta apólice.",
                           ui::vbInformation | ui::vbOKOnly, "Apólices de Seguros");
                return false;
            }
            // Written: closing the window tells the opener, whatever happens next.
            HasSaved = true;
            long link = 0;
            {
                db::Recordset rs(cn, "SELECT @@Identity as last");
                if (!rs.EOF()) link = core::CLng(rs["last"].Value());
            }
            Fill_Bens(link);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
