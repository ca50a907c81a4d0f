// The toolbar's commands (save, a new object of the branch's kind or of the dropdown's, delete, the
// holder's client card, the policy, exit) and the host's refresh of the holder.
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/risks/frmRisco.h"

using core::Variant;

namespace policies {

namespace {

using Command = void (frmRisco::*)();

struct Dispatch
{
    const char* key;
    Command command;
};

} // namespace

void frmRisco::Toolbar1_ButtonClick(ui::ToolbarButton& Button)
{
    static const Dispatch buttons[] = {
        {"btGravar", &frmRisco::ToolbarGravar},   {"btNovoBem", &frmRisco::ToolbarNovoBem},
        {"btEliminarBem", &frmRisco::mnEliminar_Click}, {"btImprimir", nullptr},
        {"btCliente", &frmRisco::ToolbarCliente}, {"btApolice", &frmRisco::ToolbarApolice},
        {"btSair", &frmRisco::ToolbarSair},
    };
    SetMousePointer(ui::vbHourglass);
    Trap(
        "frmRisco", "Toolbar1_ButtonClick", false,
        [&] {
            for (const Dispatch& d : buttons)
                if (Button.Key() == d.key && d.command) (this->*d.command)();
            return true;
        },
        [&] {
            SetEnabled(true);
            SetMousePointer(ui::vbDefault);
            return ErrorText();
        });
    if (IsLoaded()) SetMousePointer(ui::vbDefault);
}

void frmRisco::Toolbar1_ButtonMenuClick(ui::ButtonMenu& ButtonMenu)
{
    static const Dispatch entries[] = {
        {"btInserirAutomovel", &frmRisco::mnInserirAutomovel_Click}, {"btInserirMoto", &frmRisco::mnInserirMoto_Click},
        {"btInserirBarco", &frmRisco::mnInserirBarco_Click},         {"btInserirImovel", &frmRisco::mnInserirImovel_Click},
        {"btInserirPessoa", &frmRisco::mnInserirPessoa_Click},       {"btInserirOutro", &frmRisco::mnInserirOutro_Click},
        {"btInserirATVar", &frmRisco::mnInserirATVar_Click},
    };
    Trap(
        "frmRisco", "Toolbar1_ButtonMenuClick", false,
        [&] {
            for (const Dispatch& d : entries)
                if (ButtonMenu.Key() == d.key) (this->*d.command)();
            return true;
        },
        [&] { return ErrorText(); });
}

void frmRisco::ToolbarGravar() { Gravar_Risco(); }

void frmRisco::ToolbarNovoBem()
{
    Variant kind;
    {
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbRamos, tbSeguradoras_Ramos WHERE "
                                           "tbSeguradoras_Ramos.ramo_descrit_id = tbRamos.ramo_descrit_id AND ramo_id=" +
                                               std::to_string(BranchId()));
        if (rs.EOF()) return;
        kind = rs["tipo_bem_id"].Value();
    }
    if (!core::IsNumeric(kind)) return;
    // Variable-premium objects come from the dropdown only.
    static const Command byKind[] = {nullptr,
                                     &frmRisco::mnInserirAutomovel_Click,
                                     &frmRisco::mnInserirBarco_Click,
                                     &frmRisco::mnInserirImovel_Click,
                                     &frmRisco::mnInserirPessoa_Click,
                                     &frmRisco::mnInserirOutro_Click,
                                     &frmRisco::mnInserirMoto_Click};
    const long k = core::CLng(kind);
    if (k >= 1 && k <= 6) (this->*byKind[k])();
}

void frmRisco::ToolbarCliente()
{
    auto holder = std::make_shared<db::RecordsetObject>(
        db::Recordset(Data.SqlServer(), "SELECT " + std::to_string(Contacto_ID) + " as contacto_id"));
    if (holder->Get().EOF()) return;
    ClientCardViewer = com::CreateObjectByClsid(ClientCardClassId);
    Variant user(Data.strCurrentUser), password(Data.strCurrentPassword), sqlUser(Data.strSQLUser),
        sqlPassword(Data.strSQLPassword), catalog(Data.strSQLInitialCatalog), source(Data.strSQLDataSource),
        secondary(Data.strSQLDataSourceSecondary), flags(0L);
    com::CallByName(ClientCardViewer, "SQLConnect", com::vbMethod, user, password, sqlUser, sqlPassword, catalog, source,
                    secondary, flags);
    Variant rs{core::ObjectPtr(holder)};
    Variant id(Contacto_ID);
    Variant caller{core::ObjectPtr(std::dynamic_pointer_cast<core::Object>(shared_from_this()))};
    com::CallByName(ClientCardViewer, "ObjectOpen", com::vbMethod, rs, id, Variant(""), Variant(""), caller, Variant(0L),
                    Variant(0L), Variant(0L));
}

void frmRisco::ToolbarApolice()
{
    auto window = std::make_shared<frmApolice>();
    frmApolice& w = *window;
    w.Apolice_ID = Apolice_ID;
    w.Apolice_Main_ID = Apolice_Main_ID;
    w.Contacto_ID = Contacto_ID;
    // Its saves are stamped with the user's name.
    w.Username = Username;
    w.Working = false;
    w.IsNew = false;
    w.OpenWithCliente = false;
    w.Inactivos = false;
    w.OpenInRecibo = 0;
    w.Force_Activate = true;
    ui::Load(w);
    w.Fill();
    w.Show(ui::vbModeless, this);
}

void frmRisco::ToolbarSair()
{
    SetMousePointer(ui::vbDefault);
    ui::Unload(*this);
}

void frmRisco::RefreshContacto(long ID)
{
    Trap(
        "frmRisco", "RefreshContacto", false,
        [&] {
            const bool was = ChangedValue;
            // The holder's own name may have changed too: the caption is read again for any id.
            if (ID != 0) Fill_Descrit();
            SetChanged(false);
            if (was) SetChanged(true);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
