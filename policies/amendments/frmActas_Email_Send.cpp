// "&Enviar" and "&Cancelar" of the amendment e-mail window: the report sent through the SMTP
// component to the recipient and the copies, the send counted on the amendment row, and the first
// opening mail filed in the client's archive.
#include "policies/amendments/frmActas_Email.h"

#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/Com.h"
#include "platform/com/standins/SmtpStandIns.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/amendments/frmActas.h"
#include "policies/amendments/logic/ActaMail.h"
#include "policies/host/Data.h"
#include "policies/host/MailState.h"
#include "policies/host/Trap.h"
#include "policies/lifecycle/logic/AvisoAnulacao.h"

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;
using core::Variant;

namespace policies {

namespace {

constexpr const char* FormName = "frmActas_Email";
// A blank line in the window's messages.
constexpr const char* Blank = "\n\r\n\r";

bool Probe(ui::Form* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

Variant New(const char* clsid) { return Variant(com::CreateObjectByClsid(clsid)); }

Variant Address(const std::string& address, const std::string& name)
{
    Variant a = New(com::standins::SmtpAddress::ClassId);
    com::CallByName(a, "Address", com::vbLet, address);
    com::CallByName(a, "Name", com::vbLet, name);
    return a;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

void frmActas_Email::Command2_Click()
{
    Trap(FormName, "Command2_Click", [&] { ui::Unload(*this); });
}

void frmActas_Email::Lock()
{
    for (ui::CommandButton* b : {&Command1, &Command2, &Command3}) b->SetEnabled(false);
    ListView2.SetEnabled(false);
    ListView2.SetBackColor(ui::vbButtonFace);
    FXDestinatario.SetLocked(true);
    FXDestinatario.SetEnabled(false);
    FXDestinatario.SetBackColor(ui::vbButtonFace);
    for (ui::CheckBox* c : {&FXCC, &FXCC_User, &FXIncluirAnexos, &FXAnexar}) c->SetEnabled(false);
    Toolbar1.SetVisible(false);
    if (const std::shared_ptr<frmActas> main = Main.lock()) main->SetVisible(false);
    SetMousePointer(ui::vbHourglass);
}

void frmActas_Email::Unlock()
{
    for (ui::CommandButton* b : {&Command1, &Command2, &Command3}) b->SetEnabled(true);
    ListView2.SetEnabled(true);
    ListView2.SetBackColor(ui::vbWindowBackground);
    FXDestinatario.SetLocked(false);
    FXDestinatario.SetEnabled(true);
    FXDestinatario.SetBackColor(ui::vbWindowBackground);
    for (ui::CheckBox* c : {&FXCC, &FXCC_User, &FXIncluirAnexos, &FXAnexar}) c->SetEnabled(true);
    Toolbar1.SetVisible(true);
    if (const std::shared_ptr<frmActas> main = Main.lock(); main && main->IsLoaded()) main->SetVisible(true);
    SetMousePointer(ui::vbDefault);
}

void frmActas_Email::Command3_Click()
{
    bool locked = false, unload = false;
    Trap(FormName, "Command3_Click", [&] {
        const std::string recipient = FXDestinatario.Text();
        if (recipient.empty()) {
            ui::MsgBox("Tem de indicar um destinatário para esta acta.", ui::vbInformation);
            return;
        }
        if (FXApolice.Tag().empty()) {
            ui::MsgBox("Não foi possivel determinar a apolice deste cliente.", ui::vbInformation);
            return;
        }
        {
            const Variant root =
                modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental");
            const std::string folder = root.IsNull() || root.IsEmpty() ? std::string() : core::CStr(root);
            std::error_code ec;
            if ((folder.empty() || !fs::is_directory(folder, ec)) &&
                ui::MsgBox(std::string("Não foi possivel aceder à pasta de armazenamento do Arquivo Documental.") +
                               Blank +
                               "Pode efectuar o envio da Acta, mas não será possivel arquivar uma cópia dos ficheiros "
                               "no Arquivo Documental." +
                               Blank + "Pretende continua mesmo assim?",
                           ui::vbQuestion | ui::vbYesNo, "Arquivar Documentos") == ui::vbNo)
                return;
        }
        Lock();
        locked = true;

        db::Connection& cn = Data.SqlServer();
        amendments::ActaMailPerson executivo, user;
        if (FXCC.Value() == ui::vbChecked) {
            if (!Probe(this)) return;
            {
                db::Recordset rs(cn, "SELECT TOP 1 executivo_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                         modData::FormatSQLValue(Variant(Apolice_ID), 2));
                if (!rs.EOF() && !rs["executivo_id"].IsNull()) executivo.id = core::CLng(rs["executivo_id"].Value());
            }
            if (executivo.id != 0) {
                if (!Probe(this)) return;
                executivo.name = aviso::ContactName(cn, executivo.id);
                if (!Probe(this)) return;
                executivo.email = aviso::ContactEmail(cn, executivo.id);
            }
        }
        if (FXCC_User.Value() == ui::vbChecked) {
            if (!Probe(this)) return;
            user.id = aviso::UserContact(cn, Data.strCurrentUser);
            if (user.id != 0) {
                if (!Probe(this)) return;
                user.name = aviso::ContactName(cn, user.id);
                if (!Probe(this)) return;
                user.email = aviso::ContactEmail(cn, user.id);
            }
        }
        if (!Probe(this)) return;
        std::map<std::string, Variant> settings;
        {
            db::Recordset rs(cn, "SELECT * FROM tbConfig WHERE module_id = 451");
            settings = amendments::ActaMailSettings(rs);
        }
        const auto setting = [&](const char* name) { return amendments::SettingText(settings, name); };
        for (const char* name : {"FXTCPPort", "FXServidor", "FXEmissor", "FXEmissorEmail"})
            if (setting(name).empty()) {
                ui::MsgBox("Não estão definidas na base de dados as definições de acesso ao servidor SMTP. Contacto a "
                           "assistencia.",
                           ui::vbInformation);
                return;
            }
        amendments::ActaMailCase mailCase;
        if (!FXActa_ID.Tag().empty()) {
            if (!Probe(this)) return;
            db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Actas WHERE acta_id = " +
                                     modData::FormatSQLValue(Variant(core::CLng(Variant(FXActa_ID.Tag()))), 2));
            if (!rs.EOF() && !rs["email_intro"].IsNull()) mailCase.n = core::CLng(rs["email_intro"].Value());
        }
        mailCase.hasMain = Main.lock() != nullptr;
        mailCase.state = MainState();

        const std::string report = DoReport();
        if (report.empty()) {
            ui::MsgBox("Não foi possivel gerar a mensagem da ACTA em HTML a partir do template.", ui::vbInformation);
            return;
        }

        const auto tlsRow = settings.find("FXTLS");
        const MailTlsSwitches tls = AmendmentTlsSwitches(tlsRow == settings.end() ? Variant() : tlsRow->second,
                                                         !setting("FXUsername").empty());
        MailState.MailClient = New(com::standins::SmtpClient::ClassId);
        com::CallByName(MailState.MailClient, "Host", com::vbLet, setting("FXServidor"));
        com::CallByName(MailState.MailClient, "Port", com::vbLet, core::CLng(Variant(setting("FXTCPPort"))));
        com::CallByName(MailState.MailClient, "Tls", com::vbLet, tls.first);
        com::CallByName(MailState.MailClient, "StartTls", com::vbLet, tls.second);
        com::CallByName(MailState.MailClient, "UserName", com::vbLet, setting("FXUsername"));
        com::CallByName(MailState.MailClient, "Password", com::vbLet, setting("FXPassword"));

        const std::string caption = FXActa_ID.Caption();
        MailState.MailMessage = New(com::standins::SmtpMessage::ClassId);
        com::CallByName(MailState.MailMessage, "Subject", com::vbLet,
                        amendments::ActaSubject(mailCase, caption, FXApolice.Caption()));
        com::CallByName(MailState.MailMessage, "BodyFormat", com::vbLet, 3);
        com::CallByName(MailState.MailMessage, "LoadHtmlBody", com::vbMethod, report);
        MailState.MailFrom = Address(setting("FXEmissorEmail"), setting("FXEmissor"));
        com::CallByName(MailState.MailMessage, "From", com::vbSet, MailState.MailFrom);
        MailState.MailRecipient = Address(recipient, recipient);
        com::CallByName(MailState.MailMessage, "AddTo", com::vbMethod, MailState.MailRecipient);
        for (const amendments::ActaMailCopy& copy : amendments::ActaCopies(executivo, user, recipient)) {
            MailState.MailRecipient = Address(copy.address, copy.name);
            com::CallByName(MailState.MailMessage, "AddCc", com::vbMethod, MailState.MailRecipient);
        }
        com::CallByName(MailState.MailMessage, "Prepare", com::vbMethod);

        const bool withFiles = FXIncluirAnexos.Value() == ui::vbChecked;
        const int rows = ListView2.ListItems().Count();
        const auto file = [&](int row) {
            const ui::ListItem& item = ListView2.ListItems()(row);
            return item.SubItems(1) + "/" + item.Text();
        };
        if (withFiles)
            for (int row = 1; row <= rows; ++row) {
                if (!Exists(file(row))) {
                    ui::MsgBox("Não foi possivel anexar ao email o seguinte ficheiro porque já não existe no caminho "
                               "indicado:" + std::string(Blank) + ListView2.ListItems()(row).Text(),
                               ui::vbInformation);
                    continue;
                }
                MailState.MailAttachment = New(com::standins::SmtpAttachment::ClassId);
                com::CallByName(MailState.MailAttachment, "File", com::vbLet, file(row));
                com::CallByName(MailState.MailMessage, "AddAttachment", com::vbMethod, MailState.MailAttachment);
            }

        com::CallByName(MailState.MailMessage, "EmbedImages", com::vbLet, true);
        const Variant job = com::CallByName(MailState.MailClient, "Send", com::vbMethod, MailState.MailMessage, true);
        // The job ends by itself at the mail layer's time limit (status 4); its status is read at a
        // steady pace while the windows stay live, and the window cannot be closed meanwhile.
        Sending = true;
        ui::DoEvents();
        auto next = std::chrono::steady_clock::now();
        ui::WaitWhile([&] {
            if (std::chrono::steady_clock::now() < next) return true;
            next = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
            const long status = core::CLng(com::CallByName(MailState.MailClient, "JobStatus", com::vbMethod, job));
            Sending = status != 2 && status != 3 && status != 4;
            return Sending;
        });
        const long result = core::CLng(com::CallByName(MailState.MailClient, "JobResult", com::vbMethod, job));
        SetWindowState(ui::vbNormal);
        if (result != 0) {
            ui::MsgBox("O email não foi enviado com sucesso." + std::string(Blank) + "Descrição: " +
                           core::CStr(com::CallByName(MailState.MailClient, "JobErrorText", com::vbMethod, job)),
                       ui::vbCritical);
            unload = true;
            return;
        }

        const amendments::ActaCounterUpdate update = amendments::ActaCounter(mailCase);
        if (update.kind != amendments::ActaCounterUpdate::None)
            cn.Execute(amendments::ActaCounterSql(update.kind, Acta_ID));
        // Filing is asked by its tick box; the archive message only when every file went in.
        if (update.file && FXAnexar.Value() == ui::vbChecked) {
            const long contacto = core::CLng(Variant(FXCliente.Tag()));
            bool filed = !ImportarFicheiro(report, contacto, Apolice_Main_ID, caption).empty();
            if (withFiles && rows > 0) {
                for (int row = 1; row <= rows; ++row)
                    if (Exists(file(row)))
                        filed = !ImportarFicheiro(file(row), contacto, Apolice_Main_ID,
                                                  caption + " (Anexo " + std::to_string(row) + ")")
                                     .empty() &&
                                filed;
                if (filed) ui::MsgBox("Todos os documentos foram importados para o Arquivo Documental.", ui::vbInformation);
            }
        }
        ui::MsgBox("O email foi enviado com sucesso.", ui::vbInformation);
        unload = true;
    });
    Sending = false;
    if (locked) Unlock();
    if (unload) ui::Unload(*this);
}

} // namespace policies
