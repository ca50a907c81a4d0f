// The notice that follows a written cancellation or reinstatement: the term's template merged,
// written beside the user's desktop and mailed to the contract's executive and commercial.
#include "policies/lifecycle/frmApoliceAnular.h"

#include "common/modDirectorios.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/Com.h"
#include "platform/com/standins/SmtpStandIns.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RichTextBox.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/WholeFile.h"
#include "policies/documents/logic/modGetDocID.h"
#include "policies/documents/logic/modTemplates.h"
#include "policies/host/Data.h"
#include "policies/host/MailState.h"
#include "policies/host/Trap.h"
#include "policies/lifecycle/logic/AvisoAnulacao.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace policies {

using core::Variant;

namespace {

constexpr const char* FormName = "frmApoliceAnular";

Variant New(const char* clsid) { return Variant(com::CreateObjectByClsid(clsid)); }

Variant Address(const std::string& address, const std::string& name)
{
    Variant a = New(com::standins::SmtpAddress::ClassId);
    com::CallByName(a, "Address", com::vbLet, address);
    com::CallByName(a, "Name", com::vbLet, name);
    return a;
}

} // namespace

std::string frmApoliceAnular::StringRTF(const std::string& text)
{
    return Trap.Bare(FormName, "StringRTF", std::string(), [&] { return ui::PlainTextOfRtf(text); });
}

bool frmApoliceAnular::PublishValue(std::string& source, const std::string& tagName, const Variant& value,
                                    const std::string& format, bool markup)
{
    return Trap.Bare(FormName, "PublishValue", false, [&] {
        return aviso::PublishValue(
            source, tagName, value, format, [this](const std::string& t) { return StringRTF(t); }, markup);
    });
}

bool frmApoliceAnular::PublishField(std::string& source, db::Recordset* rs, const std::string& tagName,
                                    const std::string& fieldName, const std::string& format)
{
    return Trap.Bare(FormName, "PublishField", false, [&] {
        return aviso::PublishField(source, rs, tagName, fieldName, format,
                                   [this](const std::string& t) { return StringRTF(t); });
    });
}

void frmApoliceAnular::Avisar()
{
    bool unload = false;
    std::string output;
    const bool ran = Trap(FormName, "Command1_Click", [&] {
        Command1.SetEnabled(false);
        Command2.SetEnabled(false);
        FXData.SetEnabled(false);
        FXMotivo.SetLocked(true);
        SetMousePointer(ui::vbHourglass);
        const std::string templateName = cancelled_ ? "Revalidacao.htm" : "Anulacao.htm";
        db::Connection& cn = Data.SqlServer();
        // A probe that fails abandons the notice: the dialog stays open, its controls restored.
        const auto probe = [&] { return modSQLConnection::SQLCheckConnection(Data, this).empty(); };
        aviso::Person executivo{executivoId_, {}, {}}, comercial{comercialId_, {}, {}}, user;
        if (executivoId_ != 0) {
            if (!probe()) return;
            executivo.name = aviso::ContactName(cn, executivoId_);
            if (!probe()) return;
            executivo.email = aviso::ContactEmail(cn, executivoId_);
        }
        if (comercialId_ != 0 && comercialId_ != executivoId_) {
            if (!probe()) return;
            comercial.name = aviso::ContactName(cn, comercialId_);
            if (!probe()) return;
            comercial.email = aviso::ContactEmail(cn, comercialId_);
        }
        if (!probe()) return;
        user.id = aviso::UserContact(cn, Data.strCurrentUser);
        const bool mim = FXMim.Value() == ui::vbChecked;
        if (mim && user.id != 0) {
            if (!probe()) return;
            user.name = aviso::ContactName(cn, user.id);
            if (!probe()) return;
            user.email = aviso::ContactEmail(cn, user.id);
        }
        if (!probe()) return;
        std::map<std::string, std::string> settings;
        {
            db::Recordset rs(cn, "SELECT variavel, valor FROM tbConfig WHERE module_id = 451");
            for (; !rs.EOF(); rs.MoveNext())
                settings[core::CStr(rs["variavel"].ValueOr(Variant("")))] = core::CStr(rs["valor"].ValueOr(Variant("")));
        }
        const auto setting = [&](const char* name) {
            const auto found = settings.find(name);
            return found == settings.end() ? std::string() : found->second;
        };
        for (const char* name : {"FXServidor", "FXTCPPort", "FXEmissor", "FXEmissorEmail"})
            if (core::Trim(setting(name)).empty()) {
                ui::MsgBox("Não estão definidas na base de dados as definições de acesso ao servidor SMTP. Contacto a "
                           "assistencia.",
                           ui::vbInformation);
                unload = true;
                return;
            }

        const std::string reports = modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_DESKTOP) + "/Reports";
        std::error_code ignored;
        fs::create_directories(reports, ignored);
        const std::string path = reports + "/" + templateName;
        std::string body = modTemplates::GetTemplate(Data, templateName, 1, true, 0);
        if (body.empty()) {
            ui::MsgBox("Não foi possivel localizar o template de envio para anulação de rarireze.", ui::vbInformation);
            unload = true;
            return;
        }
        PublishValue(body, "apolice_no", Variant(FXApolice_No.Caption()));
        PublishValue(body, "apolice_seguradora", Variant(FXSeguradora.Caption()));
        PublishValue(body, "apolice_tomador", Variant(FXCliente.Caption()));
        PublishValue(body, "apolice_risco", Variant(FXRisco.Caption()));
        PublishValue(body, "apolice_executivo", Variant(executivo.name));
        PublishValue(body, "apolice_data_anulacao", Variant(FXData.Text()));
        PublishValue(body, "apolice_anulacao_motivo", Variant(FXMotivo.Visible() ? FXMotivo.Text() : std::string()));
        body = modTemplates::PrintEmpresa(Data, body, 1, true);
        body = modTemplates::PrintUserData(Data, body, 1, true);
        const std::string component = modTemplates::ComponentFolder();
        const std::string commonAppData = modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_COMMON_APPDATA);
        PublishValue(body, "logotipo", Variant(aviso::Logotipo(commonAppData, component)), {}, true);
        long docId = 0;
        PublishValue(body, "apolice_http",
                     Variant(aviso::ApoliceHttp(modGetDocID::GetHTTPFilePath(Apolice_ID, 1, docId), component)), {},
                     true);
        // The mail's body is whole or not there, and a file that could not be written is told.
        if (const int error = winreg::WriteWholeFile(path, core::Utf8ToCp1252(body)); error != 0) {
            ui::MsgBox(winreg::WriteFailedText("A gravação do ficheiro", path, error), ui::vbExclamation);
            core::Raise(75, winreg::SystemErrorText(error) + ": " + path);
        }
        output = path;

        const MailTlsSwitches tls = NoticeTlsSwitches(settings.count("FXTLS") ? Variant(setting("FXTLS")) : Variant(),
                                                      !setting("FXUsername").empty());
        MailState.MailClient = New(com::standins::SmtpClient::ClassId);
        com::CallByName(MailState.MailClient, "Host", com::vbLet, setting("FXServidor"));
        com::CallByName(MailState.MailClient, "Port", com::vbLet, core::CLng(Variant(setting("FXTCPPort"))));
        com::CallByName(MailState.MailClient, "Tls", com::vbLet, tls.first);
        com::CallByName(MailState.MailClient, "StartTls", com::vbLet, tls.second);
        com::CallByName(MailState.MailClient, "UserName", com::vbLet, setting("FXUsername"));
        com::CallByName(MailState.MailClient, "Password", com::vbLet, setting("FXPassword"));

        MailState.MailMessage = New(com::standins::SmtpMessage::ClassId);
        com::CallByName(MailState.MailMessage, "Subject", com::vbLet,
                        aviso::NoticeSubject(cancelled_, FXApolice_No.Caption(), FXCliente.Caption(), FXRisco.Caption()));
        com::CallByName(MailState.MailMessage, "BodyFormat", com::vbLet, 1);
        com::CallByName(MailState.MailMessage, "LoadHtmlBody", com::vbMethod, output);
        MailState.MailFrom = Address(setting("FXEmissorEmail"), setting("FXEmissor"));
        com::CallByName(MailState.MailMessage, "From", com::vbSet, MailState.MailFrom);
        for (const aviso::Recipient& r : aviso::NoticeRecipients(executivo, comercial, user, mim)) {
            MailState.MailRecipient = Address(r.address, r.name);
            com::CallByName(MailState.MailMessage, r.copy ? "AddCc" : "AddTo", com::vbMethod, MailState.MailRecipient);
        }
        // The logo and the link's picture travel inline, so that the recipients see them; no other
        // file does, whatever the template or the merged data name.
        com::CallByName(MailState.MailMessage, "EmbedImages", com::vbLet, true);
        for (const std::string& image : aviso::NoticeImages(commonAppData, component))
            com::CallByName(MailState.MailMessage, "AllowImage", com::vbMethod, image);

        sending_ = true;
        const Variant job = com::CallByName(MailState.MailClient, "Send", com::vbMethod, MailState.MailMessage, true);
        // The send ends by itself at the mail layer's time limit (status 4); the wait is paced, not spun.
        ui::WaitWhile([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const long status = core::CLng(com::CallByName(MailState.MailClient, "JobStatus", com::vbMethod, job));
            return status != 2 && status != 3 && status != 4;
        });
        sending_ = false;
        if (core::CLng(com::CallByName(MailState.MailClient, "JobResult", com::vbMethod, job)) != 0)
            ui::MsgBox("Não foi possível enviar o email aos gestores do contrato.\r\n\r\nDescrição: " +
                           core::CStr(com::CallByName(MailState.MailClient, "JobErrorText", com::vbMethod, job)),
                       ui::vbCritical);
        std::remove(output.c_str());
        unload = true;
    });
    sending_ = false;
    if (!ran) SetMousePointer(ui::vbDefault);
    RestoreControls();
    if (unload) ui::Unload(*this);
}

} // namespace policies
