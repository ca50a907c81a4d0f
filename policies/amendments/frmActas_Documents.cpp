// The amendment's scanned document: the scan button opens it or offers to import one; a right click
// offers "Substituir Acta", which files a chosen file as the amendment's new document and opens it.
#include "policies/amendments/frmActas.h"

#include "common/OpenDocument.h"
#include "common/modCheckPermissions.h"
#include "common/modComDlg.h"
#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/Shell.h"
#include "policies/documents/logic/ArchiveFiling.h"
#include "policies/documents/modGetDocID.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <optional>

namespace policies {

namespace {

constexpr const char* Unsaved = "Tem de gravar a acta antes de poder incluir um documento.";
constexpr const char* NoContract = "Não foi possivel determinar a apolice principal desta acta.";

std::string N(long v) { return modData::FormatSQLValue(core::Variant(v), 2); }
bool Usable(ui::Form* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }
std::string Text(const core::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

// The contract of a term: its apolice_main_id, or the term itself when that is Null; nullopt
// when the term cannot be read.
std::optional<long> ContractOf(long apoliceId)
{
    db::Recordset rs(Data.SqlServer(), "SELECT Apolice_main_ID FROM tbClientes_Rarireze WHERE apolice_id = " + N(apoliceId));
    if (rs.EOF()) return std::nullopt;
    const core::Variant main = rs["Apolice_main_ID"].Value();
    return main.IsNull() ? apoliceId : core::CLng(main);
}

} // namespace

void frmActas::Toolbar7_ButtonClick()
{
    if (Acta_ID == 0) return;
    std::string regKey = "Lumeno";
    modGetDocID::GetDocID(3, Acta_ID, Contacto_ID, "doc_id", "Acta de Alteração", Toolbar7, "", this, 0, regKey, 0);
}

void frmActas::Toolbar7_MouseUp(int button, int, double, double)
{
    Trap(
        "frmActas", "Toolbar7_MouseUp", false,
        [&] {
            if (Acta_ID == 0) {
                ui::MsgBox(Unsaved, ui::vbInformation);
                return true;
            }
            if (!Usable(this)) return true;
            {
                db::Recordset rs(Data.SqlServer(),
                                 "SELECT apolice_id, doc_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + N(Acta_ID));
                if (rs.EOF()) return true;
                if (!rs["apolice_id"].Value().IsNull()) Apolice_ID = core::CLng(rs["apolice_id"].Value());
            }
            if (!Usable(this)) return true;
            const std::optional<long> contract = ContractOf(Apolice_ID);
            if (!contract) {
                ui::MsgBox(NoContract, ui::vbCritical);
                return true;
            }
            if (!Usable(this)) return true;
            if (button != ui::vbRightButton) return true;
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, *contract, 5, 1)) return true;
            PopupMenu(mnImportarActa);
            return true;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID) + "| contacto_id = " + std::to_string(Contacto_ID); });
}

void frmActas::mnImportarActaSubstituir_Click()
{
    // Once set, the pointer goes back to the default on every way out.
    struct Pointer
    {
        frmActas& w;
        bool set = false;
        void Hourglass()
        {
            set = true;
            w.SetMousePointer(ui::vbHourglass);
        }
        ~Pointer()
        {
            if (set) w.SetMousePointer(ui::vbDefault);
        }
    } pointer{*this};
    Trap("frmActas", "mnImportarActaSubstituir_Click", false, [&] {
        if (Acta_ID == 0) {
            ui::MsgBox(Unsaved, ui::vbInformation);
            return true;
        }
        if (!Usable(this)) return true;
        long current = 0, term = 0;
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT apolice_id, doc_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + N(Acta_ID));
            if (rs.EOF()) return true;
            current = core::CLng(rs["doc_id"].ValueOr(0));
            term = core::CLng(rs["apolice_id"].ValueOr(0));
        }
        if (!Usable(this)) return true;
        const std::optional<long> contract = ContractOf(term);
        if (!contract) {
            ui::MsgBox(NoContract, ui::vbCritical);
            return true;
        }
        pointer.Hourglass();
        modComDlg::MSAOF request;
        request.title = "Importar Digitalização de Acta";
        const auto [filterName, pattern] = ArchiveFiling::NumberFilter("Apólice Nº ***", FXApolice.Tag());
        request.filter = modComDlg::MSA_CreateFilterString({filterName, pattern});
        modComDlg::MSA_GetOpenFileName(request);
        pointer.Hourglass();

        if (!request.fullPath.empty()) {
            const core::Variant root =
                modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental");
            if (core::Trim(Text(root)).empty()) {
                ui::MsgBox("Não pode importar ficheiros porque não foi possível determinar o directório de armazenamento.",
                           ui::vbInformation, "Arquivo Documental");
            } else {
                // The dialog's own record: the folder part of the path, then the name up to its NUL.
                const std::string name = request.fileTitle.substr(0, request.fileTitle.find('\0'));
                ArchiveFiling::Filing filing;
                filing.root = Text(root);
                filing.contactoId = Contacto_ID;
                filing.source = request.fullPath.substr(0, std::size_t(request.fileOffset)) + name;
                filing.rule = ArchiveFiling::NamingRule::NoFinalDot;
                filing.mode = ArchiveFiling::FilingMode::Move;
                filing.tipoId = 1;
                filing.relatedId = *contract;
                filing.createdBy = Username;
                filing.descrit = FXActa_ID.Caption() + " (" + FXTipo.Text() + ")";
                filing.beforeRecord = [&] { return Usable(this); };
                filing.link = [&](db::Connection& cn, long docId) {
                    cn.Execute("UPDATE tbClientes_Rarireze_Actas SET doc_id = " + N(docId) + " WHERE acta_id = " +
                               N(Acta_ID));
                };
                filing.committed = [&](long docId) { current = docId; };
                const ArchiveFiling::Filed filed = ArchiveFiling::File(Data.SqlServer(), filing);
                // A connection lost before the record ends the command where it stands.
                if (filed.outcome == ArchiveFiling::Filed::Abandoned) return true;
                modGetDocID::FilingFailed(filed, ComponentTexts, "frmActas", "mnImportarActaSubstituir_Click");
            }
        }

        if (current == 0) return true;
        if (!Usable(this)) return true;
        std::string path, filename;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbArquivo_Documental WHERE doc_id = " + N(current));
            if (rs.EOF()) {
                // Only while the amendment still names the row that is gone.
                Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Actas SET doc_id = null WHERE acta_id = " +
                                         N(Acta_ID) + " AND doc_id = " + N(current));
                return true;
            }
            path = Text(rs["path"].Value());
            filename = Text(rs["filename"].Value());
        }
        if (modGetDocID::OpenStored(path, filename, Caption()) == winreg::SE_ERR_FNF)
            modGetDocID::MissingFile(filename, path, "Arquivo Documental");
        return true;
    });
}

} // namespace policies
