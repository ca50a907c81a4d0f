#include "policies/documents/frmImpressoes.h"

#include "common/OpenDocument.h"
#include "common/modComDlg.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowSystem.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/Shell.h"
#include "platform/winreg/WholeFile.h"
#include "policies/documents/logic/ArchiveFiling.h"
#include "policies/documents/logic/modTemplates.h"
#include "policies/documents/modGetDocID.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

#include <cstdio>
#include <memory>

namespace policies {

using core::Variant;

namespace {

constexpr const char* WindowName = "frmImpressoes";
constexpr const char* MailingComposerClassId = "{2C190D21-357D-4754-926E-1B0437F363F4}";
constexpr const char* ProductKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";
// The archive's messages join their parts so.
constexpr const char* Break = "\n\r";
constexpr long errMailProgram = 5;

bool Probe(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

// The composer connected as the component is.
Variant NewComposer()
{
    Variant composer(com::CreateObjectByClsid(MailingComposerClassId));
    Variant user(Data.strCurrentUser), password(Data.strCurrentPassword), sqlUser(Data.strSQLUser),
        sqlPassword(Data.strSQLPassword), catalog(Data.strSQLInitialCatalog), source(Data.strSQLDataSource),
        secondary(Data.strSQLDataSourceSecondary), flags(1L);
    com::CallByName(composer, "SQLConnect", com::vbMethod, user, password, sqlUser, sqlPassword, catalog, source,
                    secondary, flags);
    return composer;
}

// The policy window as the composer receives it: Nothing once it is gone.
Variant MainObject(const std::shared_ptr<frmApolice>& main)
{
    return main ? Variant(core::ObjectPtr(main)) : Variant(core::ObjectPtr());
}

// The default pointer on every way out of a procedure.
struct DefaultPointer
{
    ui::Form& form;
    ~DefaultPointer() { form.SetMousePointer(ui::vbDefault); }
};

} // namespace

frmImpressoes::frmImpressoes() : ui::Form(WindowName, "Impressões", ui::Rect{0, 0, 6330, 4230})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    SetKeyPreview(true);
    Frame1.SetBorderStyle(0);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("letters-32")));
    Label2.SetBackStyle(0);
    ui::Font title;
    title.name = "Arial";
    title.size = 9;
    title.bold = true;
    Label2.SetFont(title);
    Option1.SetValue(true);
    FXActaOpen.SetEnabled(false);
    RichTextBox1.SetVisible(false);

    for (const char* icon : {"print-32", "document-32", "mail-32", "save-32", "attach-32", "cancel-32"})
        ImageList2.Add("", ui::IconPath(icon));
    // A smaller caption lets the eight entries fit the window's width.
    Toolbar2.SetFontSize(7);
    Toolbar2.SetImageList(&ImageList2);
    const struct
    {
        const char* key;
        const char* caption;
        const char* tip;
        int style;
        int image;
    } buttons[] = {
        {"btImpressora", "Impressora", "Imprimir", ui::tbrDefault, 1},
        {"btVisualizar", "Visualizar", "Visualizar", ui::tbrDefault, 2},
        {"", "", "", ui::tbrSeparator, 0},
        {"btEmail", "Email", "Enviar por email", ui::tbrDefault, 3},
        {"btFicheiro", "Ficheiro", "Gravar para um ficheiro", ui::tbrDefault, 4},
        {"btAnexar", "Arquivar", "Anexar documento ao contacto", ui::tbrDefault, 5},
        {"", "", "", ui::tbrSeparator, 0},
        {"btCancelar", "Cancelar", "", ui::tbrDefault, 6},
    };
    for (const auto& b : buttons) Toolbar2.Buttons().Add(-1, b.key, b.caption, b.style, b.image).SetToolTipText(b.tip);

    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
    KeyUp = [this](int& keyCode, int) {
        if (keyCode == ui::vbKeyEscape) ui::Unload(*this);
    };
    Option1.Click = [this] { Option_Click(); };
    Option2.Click = [this] { Option_Click(); };
    Toolbar2.ButtonClick = [this](ui::ToolbarButton& button) { Toolbar2_ButtonClick(button); };
}

void frmImpressoes::Form_Load()
{
    Trap.Bare(WindowName, "Form_Load", false, [&] {
        self_ = weak_from_this().lock();
        if (const auto owner = ObjMain.lock()) ui::CentreOn(*this, *owner);
        int x = 0, y = 0;
        if (OpenInCurLocation && ui::CurrentWindowSystem().PointerPosition(x, y)) {
            double left = core::CLng(Variant(x * 14.844)) - 400;
            if (left + Width() > ui::Screen.Width()) left = ui::Screen.Width() - Width();
            double top = core::CLng(Variant(y * 13.75)) + 550;
            if (top + Height() > ui::Screen.Height()) top = ui::Screen.Height() - Height() - 500;
            Move(left, top);
        }
        modControls::ApplyFontFromConfig(Data, this);
        return true;
    });
}

void frmImpressoes::Option_Click()
{
    const bool letter = Option1.Value();
    for (int i = 1; i <= Toolbar2.Buttons().Count(); ++i) {
        ui::ToolbarButton& button = Toolbar2.Buttons()(i);
        button.SetEnabled(letter || button.Key() == "btEmail" || i == Toolbar2.Buttons().Count());
    }
}

void frmImpressoes::Toolbar2_ButtonClick(ui::ToolbarButton& button)
{
    Trap.Bare(WindowName, "Toolbar2_ButtonClick", false, [&] {
        if (button.Key() == "btCancelar") {
            ui::Unload(*this);
            return true;
        }
        if (!Probe(this)) return false;
        if (Option1.Value())
            Imprimir_Mailings(button.Index());
        else
            Imprimir_Emails(button.Index());
        ui::Unload(*this);
        return true;
    });
}

void frmImpressoes::Imprimir_Mailings(long Button)
{
    Trap.Bare(WindowName, "Imprimir_Mailings", false, [&] {
        if (!Probe(this)) return false;
        const std::string folder = modTemplates::ComponentFolder();
        std::string target;
        if (Button == 5) {
            target = modComDlg::SaveFileName(Variant(folder), Variant("Mailing Personalizado"), Variant(""),
                                             Variant("doc"));
            if (target.empty()) return false;
            if (core::Right(target, 3) != "doc") target += ".doc";
        }
        const std::shared_ptr<frmApolice> main = ObjMain.lock();
        const Variant composer = NewComposer();
        if (main) main->FrmMailings = composer;
        Variant related(Related_ID), view("vwClientes_Rarireze_Completo"), project("Rarireze"), product("Lumeno"),
            caller(MainObject(main)), flag1(1L), flag2(0L);
        const std::string path = core::CStr(
            com::CallByName(composer, "ComposeLetter", com::vbMethod, related, view, project, product, caller, flag1, flag2));
        if (path.empty()) return false;
        switch (Button) {
        case 1:
            report::PrintAndTell([&] { return report::PrintFile(path); });
            break;
        case 2:
            common::OpenDocument("open", path, folder + "/", Caption());
            break;
        case 4:
            EnviarEmail(path);
            break;
        case 5: {
            // The copy is there whole or not at all, and a failed one is told, not only reported.
            int error = 0;
            const std::unique_ptr<std::FILE, int (*)(std::FILE*)> letter(winreg::OpenRegularFile(path, error),
                                                                         &std::fclose);
            if (letter) error = winreg::CopyWholeFile(letter.get(), target);
            if (error != 0) {
                ui::MsgBox(winreg::WriteFailedText("A gravação do ficheiro", target, error), ui::vbExclamation,
                           Caption());
                core::Raise(75, winreg::SystemErrorText(error) + ": " + target);
            }
            common::OpenDocument("open", path, folder + "/", Caption());
            break;
        }
        case 6: {
            if (!Probe(this)) return false;
            if (!main) core::Raise(core::errObjectVariableNotSet);
            const std::string archived = ImportarFicheiro(path, main->Contacto_ID);
            if (archived.empty()) {
                ui::MsgBox("Não foi possível guardar o ficheiro no arquivo documental do contacto.", ui::vbCritical,
                           "Arquivo Documental");
            } else {
                ui::MsgBox(std::string("O documento foi guardado com sucesso no arquivo documental.") + Break + Break +
                               "Para ver os documentos anexados deste contacto abra o separador 'Arquivo Documental'.",
                           ui::vbInformation, "Arquivo Documental");
                common::OpenDocument("open", archived, "", "Arquivo Documental");
            }
            break;
        }
        default:
            break;
        }
        return true;
    });
}

void frmImpressoes::EnviarEmail(const std::string& path)
{
    if (!Probe(this)) return;
    std::string key;
    {
        db::Recordset rs(Data.SqlServer(),
                         "SELECT tbUsers.*, tbContactos.chave FROM tbUsers LEFT JOIN tbContactos ON tbUsers.contacto_id = "
                         "tbContactos.contacto_id WHERE tbUsers.descrit = '" +
                             modData::Trtf(Data.strCurrentUser) + "'");
        if (!rs.EOF() && !rs["chave"].IsNull()) key = core::CStr(rs["chave"].Value());
    }
    const std::string body = std::string(" ") + Break + "Exmos Senhores," + Break + Break +
                             "Junto envio um ficheiro em anexo com a informação sobre os recibos pretendidos." + Break +
                             Break + "Com os nossos melhores cumprimentos." + Break + Break + key;
    if (!winreg::ComposeMail("Informação sobre Recibos", body, path))
        core::Raise(errMailProgram, "Não foi possível abrir o programa de correio electrónico.");
}

void frmImpressoes::Imprimir_Emails(long /*Button*/)
{
    Trap.Bare(WindowName, "Imprimir_Emails", false, [&] {
        if (!Probe(this)) return false;
        const std::shared_ptr<frmApolice> main = ObjMain.lock();
        const Variant composer = NewComposer();
        if (main) main->FrmEmails = composer;
        Variant related(Related_ID), view("vwClientes_Rarireze_Completo"), project("Rarireze"), product("Lumeno"),
            caller(MainObject(main)), flag(0L);
        com::CallByName(composer, "ComposeEmails", com::vbMethod, related, view, project, product, caller, flag);
        return true;
    });
}

std::string frmImpressoes::ImportarFicheiro(const std::string& strFileSource, long Contacto_ID)
{
    return Trap.Every(WindowName, "ImportarFicheiro", std::string(), [&]() -> std::string {
        const DefaultPointer pointer{*this};
        if (strFileSource.empty()) return "";
        const Variant root = modRegistry::ObterValorString(ProductKey, "ArquivoDocumental");
        const std::string rootText = root.IsNull() ? std::string() : core::CStr(root);
        if (rootText.empty()) {
            ui::MsgBox("Não pode anexar o ficheiro porque não foi possível determinar o directório de armazenamento.",
                       ui::vbInformation, "Arquivo Documental");
            return "";
        }
        ArchiveFiling::Filing filing;
        filing.root = rootText;
        filing.contactoId = Contacto_ID;
        filing.source = strFileSource;
        filing.rule = ArchiveFiling::NamingRule::NoFinalDot;
        filing.mode = ArchiveFiling::FilingMode::Copy;
        filing.createdBy = Data.strCurrentUser;
        // A copy that cannot be recorded does not stay in the folder.
        filing.beforeRecord = [this] { return Probe(this); };
        const ArchiveFiling::Filed filed = ArchiveFiling::File(Data.SqlServer(), filing);
        modGetDocID::FilingFailed(filed, ComponentTexts, WindowName, "ImportarFicheiro");
        if (filed.outcome != ArchiveFiling::Filed::Done) return "";
        return filed.folder + filed.storedName;
    });
}

std::string frmImpressoes::StringRTF(const std::string& text)
{
    return Trap.Bare(WindowName, "StringRTF", std::string(), [&] {
        RichTextBox1.SetText(text);
        const std::string rtf = RichTextBox1.TextRTF();
        // The document around the body: its header, and its closing part.
        const std::string empty = ui::RtfOfPlainText("");
        const std::string closing = "\\par\r\n}\r\n";
        const std::size_t header = empty.size() - closing.size();
        if (rtf.size() < empty.size() || rtf.compare(0, header, empty, 0, header) != 0 ||
            rtf.compare(rtf.size() - closing.size(), closing.size(), closing) != 0)
            return std::string();
        return rtf.substr(header, rtf.size() - empty.size());
    });
}

} // namespace policies
