#include "host/frmEmailTeste.h"

#include "platform/com/Com.h"
#include "platform/com/standins/SmtpStandIns.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "platform/winreg/LumenoHome.h"
#include "platform/winreg/WholeFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace host {

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Value(const std::map<std::string, std::string>& settings, const std::string& name)
{
    const auto found = settings.find(name);
    return found == settings.end() ? std::string() : found->second;
}

bool Present(const std::map<std::string, std::string>& settings, const std::string& name)
{
    return settings.count(name) != 0;
}

// "FXTLS" as the amendment e-mail reads it for "0", "1" and no row: "0" or no row plain, any other
// value TLS required.
bool TlsRequired(const std::map<std::string, std::string>& settings)
{
    return Present(settings, "FXTLS") && Value(settings, "FXTLS") != "0";
}

// With a login and no "FXTLS" row, STARTTLS when offered: the login never goes in clear, and a
// server without it is refused.
bool StartTls(const std::map<std::string, std::string>& settings)
{
    return TlsRequired(settings) || (!Present(settings, "FXTLS") && !Value(settings, "FXUsername").empty());
}

core::Variant NewObject(const char* clsid) { return core::Variant(com::CreateObjectByClsid(clsid)); }

} // namespace

frmEmailTeste::frmEmailTeste(std::string connectionString)
    : ui::Form("frmEmailTeste", "Enviar email de teste", ui::Rect{0, 0, 6720, 3240}),
      connectionString_(std::move(connectionString))
{
    SetBorderStyle(3);
    cmdEnviar.SetDefault(true);
    cmdFechar.SetCancel(true);
    cmdEnviar.Click = [this] { cmdEnviar_Click(); };
    cmdFechar.Click = [this] { ui::Unload(*this); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

std::shared_ptr<frmEmailTeste> frmEmailTeste::Open(const std::string& connectionString, std::string& message,
                                                   ui::Form& owner)
{
    std::shared_ptr<frmEmailTeste> window(new frmEmailTeste(connectionString));
    try {
        window->ShowSettings(window->ReadSettings());
    } catch (const core::RuntimeError& e) {
        message = "Não foi possível ler as definições de email da base de dados: " + e.Description();
        return nullptr;
    }
    window->self_ = window;
    window->Show(ui::vbModeless, &owner);
    window->FXDestino.SetFocus();
    return window;
}

std::map<std::string, std::string> frmEmailTeste::ReadSettings() const
{
    db::Connection cn;
    cn.Open(connectionString_);
    db::Recordset rs(cn, "SELECT * FROM tbConfig WHERE module_id = 451");
    std::map<std::string, std::string> settings;
    for (; !rs.EOF(); rs.MoveNext()) {
        const core::Variant name = rs["variavel"].Value();
        if (name.IsNull()) continue;
        const core::Variant value = rs["valor"].Value();
        settings[core::CStr(name)] = value.IsNull() ? std::string() : core::CStr(value);
    }
    return settings;
}

void frmEmailTeste::ShowSettings(const std::map<std::string, std::string>& settings)
{
    const std::string user = Value(settings, "FXUsername");
    lbDefinicoes.SetCaption(
        "Servidor: " + Value(settings, "FXServidor") + ", porta " + Value(settings, "FXTCPPort") + ", " +
        (TlsRequired(settings) ? "com TLS" : StartTls(settings) ? "com STARTTLS" : "sem TLS") + ", " +
        (user.empty() ? std::string("sem utilizador") : "utilizador " + user) + ".\r\nRemetente: " +
        Value(settings, "FXEmissor") + " <" + Value(settings, "FXEmissorEmail") + ">.\r\n" +
        "As definições são as do módulo 451 da tabela tbConfig.");
}

void frmEmailTeste::cmdEnviar_Click()
{
    const std::string title = Caption();
    const std::string to = Trimmed(FXDestino.Text());
    if (to.empty()) {
        ui::MsgBox("Tem de indicar o endereço de email para onde enviar o teste.", ui::vbExclamation, title);
        FXDestino.SetFocus();
        return;
    }
    std::map<std::string, std::string> settings;
    try {
        settings = ReadSettings();
    } catch (const core::RuntimeError& e) {
        ui::MsgBox("Não foi possível ler as definições de email da base de dados: " + e.Description(),
                   ui::vbExclamation, title);
        return;
    }
    ShowSettings(settings);
    for (const char* required : {"FXServidor", "FXTCPPort", "FXEmissor", "FXEmissorEmail"})
        if (Trimmed(Value(settings, required)).empty()) {
            ui::MsgBox("Não estão definidas na base de dados as definições de acesso ao servidor SMTP. Contacto a "
                       "assistencia.",
                       ui::vbInformation, title);
            return;
        }
    const std::string port = Trimmed(Value(settings, "FXTCPPort"));
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        ui::MsgBox("A porta «" + port + "» do servidor SMTP não é um número.", ui::vbExclamation, title);
        return;
    }

    // The body is a file, as the component takes it; it goes once the send has ended.
    const std::string body = winreg::LumenoHome() + "/email_teste.htm";
    if (const int error = winreg::WriteWholeFile(
            body, "<html><head><meta charset=\"UTF-8\"></head><body><p>Este é um email de teste enviado pelo Lumeno "
                  "com as definições de email da base de dados.</p></body></html>");
        error != 0) {
        ui::MsgBox(winreg::WriteFailedText("A gravação do ficheiro", body, error), ui::vbExclamation, title);
        return;
    }
    cmdEnviar.SetEnabled(false);
    ui::Screen.SetMousePointer(ui::vbHourglass);
    std::int32_t result = -1;
    std::string error;
    try {
        core::Variant client = NewObject(com::standins::SmtpClient::ClassId);
        com::CallByName(client, "Host", com::vbLet, Trimmed(Value(settings, "FXServidor")));
        com::CallByName(client, "Port", com::vbLet, core::CLng(core::Variant(port)));
        com::CallByName(client, "Tls", com::vbLet, TlsRequired(settings));
        com::CallByName(client, "StartTls", com::vbLet, StartTls(settings));
        com::CallByName(client, "UserName", com::vbLet, Value(settings, "FXUsername"));
        com::CallByName(client, "Password", com::vbLet, Value(settings, "FXPassword"));
        core::Variant message = NewObject(com::standins::SmtpMessage::ClassId);
        com::CallByName(message, "Subject", com::vbLet, Subject);
        com::CallByName(message, "BodyFormat", com::vbLet, 3);
        com::CallByName(message, "LoadHtmlBody", com::vbMethod, body);
        core::Variant from = NewObject(com::standins::SmtpAddress::ClassId);
        com::CallByName(from, "Address", com::vbLet, Value(settings, "FXEmissorEmail"));
        com::CallByName(from, "Name", com::vbLet, Value(settings, "FXEmissor"));
        com::CallByName(message, "From", com::vbSet, from);
        core::Variant recipient = NewObject(com::standins::SmtpAddress::ClassId);
        com::CallByName(recipient, "Address", com::vbLet, to);
        com::CallByName(recipient, "Name", com::vbLet, to);
        com::CallByName(message, "AddTo", com::vbMethod, recipient);
        com::CallByName(message, "Prepare", com::vbMethod);
        com::CallByName(message, "EmbedImages", com::vbLet, true);
        const core::Variant job = com::CallByName(client, "Send", com::vbMethod, message, true);
        // The send has its own time limit: the wait ends with it, paced so as not to spin.
        ui::WaitWhile([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return core::CLng(com::CallByName(client, "JobStatus", com::vbMethod, job)) == 1;
        });
        result = core::CLng(com::CallByName(client, "JobResult", com::vbMethod, job));
        error = core::CStr(com::CallByName(client, "JobErrorText", com::vbMethod, job));
    } catch (const core::RuntimeError& e) {
        error = e.Description();
    }
    std::remove(body.c_str());
    ui::Screen.SetMousePointer(ui::vbDefault);
    cmdEnviar.SetEnabled(true);
    if (result == 0)
        ui::MsgBox("O email foi enviado com sucesso.", ui::vbInformation, title);
    else
        ui::MsgBox("O email não foi enviado com sucesso.\r\n\r\nDescrição: " + error, ui::vbCritical, title);
}

void frmEmailTeste::Form_Unload(int& cancel) { ui::ReleaseLater(std::move(self_)); }

} // namespace host
