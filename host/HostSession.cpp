#include "host/HostSession.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "db/Migrations.h"
#include "host/HostCallback.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComErrors.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace host {

namespace {
std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// While a request runs: forwards every prompt to those in force and notes the error message with
// which a component refuses it (no right to the record). A refused request brings no window forward.
class RefusalWatch : public ui::Prompts
{
public:
    RefusalWatch() : outer_(ui::CurrentPrompts()), before_(ui::Screen.ActiveForm())
    {
        previous_ = ui::SetPrompts(this);
    }
    ~RefusalWatch() override { ui::SetPrompts(previous_); }
    RefusalWatch(const RefusalWatch&) = delete;
    RefusalWatch& operator=(const RefusalWatch&) = delete;
    bool Refused() const
    {
        const ui::Form* now = ui::Screen.ActiveForm();
        return refused_ && !(now && now != before_ && now->Visible());
    }

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        if ((buttons & 0x70) == ui::vbCritical) refused_ = true;
        return outer_.MsgBox(prompt, buttons, title);
    }
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& text) override
    {
        return outer_.InputBox(prompt, title, text);
    }
    std::string MaskedInputBox(const std::string& prompt, const std::string& title) override
    {
        return outer_.MaskedInputBox(prompt, title);
    }
    std::string OpenFileName(ui::FileDialogOptions& request) override { return outer_.OpenFileName(request); }
    std::string SaveFileName(ui::FileDialogOptions& request) override { return outer_.SaveFileName(request); }
    void ShowModal(ui::Form& form, ui::Form* owner) override { outer_.ShowModal(form, owner); }
    void ModalShowing(ui::Form& form) override { outer_.ModalShowing(form); }
    ui::Menu* PopupMenu(ui::Form& owner, ui::Menu& menu, int flags, double x, double y, ui::Menu* menuDefault) override
    {
        return outer_.PopupMenu(owner, menu, flags, x, y, menuDefault);
    }
    void DoEvents() override { outer_.DoEvents(); }
    ui::Rect ScreenArea() override { return outer_.ScreenArea(); }
    ui::Rect WorkArea() override { return outer_.WorkArea(); }
    void MousePointerChanged(int pointer) override { outer_.MousePointerChanged(pointer); }

private:
    ui::Prompts& outer_;
    ui::Prompts* previous_ = nullptr;
    const ui::Form* before_;
    bool refused_ = false;
};
} // namespace

namespace {
StoredRow RowOf(db::Recordset& rs)
{
    StoredRow row;
    for (long i = 0; i < rs.Fields().Count(); ++i) {
        db::Field& f = rs.Fields(i);
        row.emplace_back(f.Name(), f.Value().IsNull() ? std::string() : core::CStr(f.Value()));
    }
    return row;
}
} // namespace

HostSession::HostSession(std::optional<ConnectionSettings> settings)
    : settings_(std::move(settings)), callback_(std::make_shared<HostCallback>())
{
    callback_->SetRowReader(
        [this](const std::string& table, const std::string& keyField, long key) -> std::optional<StoredRow> {
            db::Recordset rs(Connection(),
                             "SELECT * FROM " + table + " WHERE " + keyField + " = " + modData::FormatSQLValue(key, 2));
            if (rs.EOF()) return std::nullopt;
            return RowOf(rs);
        });
}

HostSession::~HostSession()
{
    // The components may hold the callback object longer than the desktop's connection lives.
    callback_->SetRowReader(nullptr);
    ShutDown();
}

core::Variant HostSession::CallbackObject() const { return core::Variant(callback_); }

namespace {
bool IsSearch(const DesktopCommand& command)
{
    return command.request == Request::Search || command.request == Request::BrowseSearch ||
           command.request == Request::RegistrySearch;
}
std::string InstanceKey(const DesktopCommand& command)
{
    return IsSearch(command) ? command.progId + "|" + command.name : command.progId;
}

// What stands between this computer's settings and the catalog, in the user's words: the catalog
// missing, the login refused, the encrypted link refused (the search always asks for one), the
// server out of reach; empty when the settings do open it.
std::string WhyNoConnection(const ConnectionSettings& settings, bool encrypted)
{
    try {
        db::Connection cn;
        cn.Open(settings.ConnectionString() + (encrypted ? ";Encrypt=yes" : ""));
        return {};
    } catch (const db::DbError& e) {
        if (std::string refused = ConnectionRefusal(e, settings); !refused.empty()) return refused;
        if (e.Number() == db::errTimeoutExpired) return "O servidor de dados não respondeu a tempo.";
        return e.Description();
    } catch (const core::RuntimeError& e) {
        return e.Description();
    }
}
} // namespace

core::Variant HostSession::Instance(const DesktopCommand& command, std::string& message)
{
    auto found = instances_.find(InstanceKey(command));
    if (found != instances_.end()) return found->second;
    const std::string what = Quoted(PlainCaption(command));
    if (!settings_) {
        message = "Não há definições de ligação à base de dados neste computador, pelo que " + what +
                  " não pode ser usado. Arranque o programa com «lumeno --demo» para usar a base de dados de "
                  "demonstração.";
        return core::Variant::Nothing();
    }
    core::Variant object;
    try {
        object = core::Variant(com::CreateObject(command.progId));
    } catch (const core::RuntimeError& e) {
        if (e.Number() == com::errCantCreateObject)
            message = "O componente " + Quoted(command.progId) + " não está registado neste computador, pelo que " +
                      what + " ainda não está disponível.";
        else
            message = "Não foi possível criar o componente " + Quoted(command.progId) + ": " + e.Description();
        return core::Variant::Nothing();
    }
    // Every argument by reference, as the components expect.
    core::Variant user = settings_->user, password = settings_->password;
    core::Variant cnUser = settings_->user, cnPassword = settings_->password;
    core::Variant catalog = settings_->initialCatalog, dataSource = settings_->dataSource;
    bool connected = false;
    try {
        connected = core::CBool(com::CallByName(object, "SQLConnect", com::vbMethod, user, password, cnUser, cnPassword,
                                                catalog, dataSource));
    } catch (const core::RuntimeError& e) {
        message = "O componente " + Quoted(command.progId) + " não aceitou a ligação: " + e.Description();
        return core::Variant::Nothing();
    }
    if (!connected) {
        message = "O componente " + Quoted(command.progId) + " não conseguiu ligar-se à base de dados " +
                  Quoted(settings_->initialCatalog) + " no servidor " + Quoted(settings_->dataSource) + ".";
        if (const std::string why = WhyNoConnection(*settings_, IsSearch(command)); !why.empty())
            message += "\n\n" + why;
        return core::Variant::Nothing();
    }
    // A search takes its user's own rows and rights from Login, called after SQLConnect.
    if (IsSearch(command)) {
        core::Variant extUser = settings_->user, extPassword = settings_->password;
        bool loggedIn = false;
        try {
            loggedIn = core::CBool(com::CallByName(object, "Login", com::vbMethod, extUser, extPassword));
        } catch (const core::RuntimeError& e) {
            message = "O componente " + Quoted(command.progId) + " não aceitou o início de sessão: " + e.Description();
            return core::Variant::Nothing();
        }
        if (!loggedIn) {
            message = "O componente " + Quoted(command.progId) + " não conseguiu iniciar a sessão de " +
                      Quoted(settings_->user) + " com as definições deste computador.";
            return core::Variant::Nothing();
        }
    }
    instances_[InstanceKey(command)] = object;
    return object;
}

template <class Call> Outcome HostSession::Request(const DesktopCommand& command, Call&& call)
{
    Outcome outcome;
    core::Variant object = Instance(command, outcome.text);
    if (object.IsNothing()) return outcome;
    try {
        outcome.text = call(object);
        outcome.ok = true;
    } catch (const core::RuntimeError& e) {
        outcome.text = Quoted(PlainCaption(command)) + " falhou: " + e.Description() + " (erro " +
                       std::to_string(e.Number()) + ").";
    }
    return outcome;
}

db::Connection& HostSession::Connection()
{
    if (connection_.State() == db::adStateClosed) connection_.Open(settings_->ConnectionString());
    return connection_;
}

bool HostSession::Holds(const std::string& code)
{
    if (!settings_) return modCheckPermissions::IsRestriction(code);
    try {
        modSQLConnection::ConnectionScope scope(rights_, Connection());
        return modCheckPermissions::CheckSecurityPolicy(rights_, settings_->user, code);
    } catch (const std::exception&) {
        // No connection to read them on.
        return modCheckPermissions::IsRestriction(code);
    }
}

namespace {

// A key typed by the user: a whole number from 1 to the largest Long, or 0 when it is none.
std::int32_t KeyOf(const std::string& text)
{
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const long long n = std::stoll(text);
    return n <= 0x7FFFFFFF ? static_cast<std::int32_t>(n) : 0;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A LIKE pattern that holds the text as typed: its pattern characters stand for themselves.
std::string Containing(const std::string& text)
{
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '[')
            out += std::string("[") + c + "]";
        else
            out += c;
    }
    return out + "%";
}

std::string Describe(db::Recordset& rs)
{
    std::string out;
    for (int i = 1; i < rs.Fields().Count(); ++i) {
        const core::Variant value = rs.Fields()[i].Value();
        if (value.IsNull()) continue;
        std::string text = value.IsDate()                              ? core::Format(value, "dd-mm-yyyy")
                           : value.VarType() == core::vbCurrency ? core::Format(value, "€ #,##0.00;€ -#,##0.00")
                                                                     : core::CStr(value);
        if (text.empty()) continue;
        out += (out.empty() ? "" : " — ") + text;
    }
    return out;
}

} // namespace

std::vector<FoundRecord> HostSession::FindRecords(const DesktopCommand& command, const std::string& text)
{
    std::vector<FoundRecord> found;
    const auto lookUp = [&](bool partial) {
        for (std::string sql : command.lookups) {
            if ((sql.find("{contem}") != std::string::npos) != partial) continue;
            ReplaceAll(sql, "{texto}", modData::FormatSQLValue(text, 4));
            ReplaceAll(sql, "{contem}", modData::FormatSQLValue(Containing(text), 4));
            db::Recordset rs(Connection(), sql);
            for (; !rs.EOF(); rs.MoveNext()) {
                const core::Variant key = rs.Fields()[0].Value();
                if (!key.IsNull()) found.push_back({core::CLng(key), Describe(rs)});
            }
            if (!found.empty()) return;
        }
    };
    // A whole number or text first; then the internal key, which still opens what it always opened;
    // a part of a description last, as digits typed for a key are part of many.
    lookUp(false);
    if (!found.empty()) return found;
    if (const std::int32_t key = KeyOf(text); key != 0) {
        db::Recordset rs(Connection(), "SELECT " + command.keyField + " FROM " + command.table + " WHERE " +
                                           command.keyField + " = " + modData::FormatSQLValue(key, 2));
        if (!rs.EOF()) return {{key, {}}};
    }
    lookUp(true);
    return found;
}

Outcome HostSession::OpenRecord(const DesktopCommand& command, std::int32_t key)
{
    Outcome outcome;
    if (Instance(command, outcome.text).IsNothing()) return outcome;
    // The desktop's list holds the key's row alone; it keeps no list position.
    core::Variant tRs;
    OpenedRecord opened{command.table, command.keyField, key, {}};
    try {
        db::Recordset rs(Connection(), "SELECT * FROM " + command.table + " WHERE " + command.keyField + " = " +
                                           modData::FormatSQLValue(key, 2));
        if (rs.EOF()) return {false, "O registo " + std::to_string(key) + " já não existe."};
        opened.row = RowOf(rs);
        rs.MoveFirst();
        tRs = std::make_shared<db::RecordsetObject>(std::move(rs));
    } catch (const core::RuntimeError& e) {
        return {false, "Não foi possível ler o registo " + std::to_string(key) + ": " + e.Description()};
    }
    return Request(command, [&](core::Variant& object) {
        RefusalWatch watch;
        core::Variant pKey = key, tabela = "", strWhere = "", caller = CallbackObject();
        // Before the call: a window shown modal calls back before it returns.
        callback_->Opened(std::move(opened));
        com::CallByName(object, "ObjectOpen", com::vbMethod, tRs, pKey, tabela, strWhere, caller);
        if (watch.Refused())
            return PlainCaption(command) + ": pedido recusado para o registo " + std::to_string(key) + ".";
        return PlainCaption(command) + ": pedido enviado para o registo " + std::to_string(key) + ".";
    });
}

Outcome HostSession::PaymentPlan(const DesktopCommand& command, std::int32_t key)
{
    Outcome outcome;
    if (Instance(command, outcome.text).IsNothing()) return outcome;
    core::Variant contacto, seguradora;
    try {
        db::Recordset rs(Connection(), "SELECT " + command.table +
                                           ".contacto_id, tbClientes_Rarireze.seguradora_id FROM " + command.table +
                                           " LEFT JOIN tbClientes_Rarireze ON " + command.table +
                                           ".apolice_id = tbClientes_Rarireze.apolice_id WHERE " + command.table + "." +
                                           command.keyField + " = " + modData::FormatSQLValue(key, 2));
        if (rs.EOF()) return {false, "O registo " + std::to_string(key) + " já não existe."};
        contacto = rs["contacto_id"].ValueOr(0L);
        seguradora = rs["seguradora_id"].ValueOr(0L);
    } catch (const core::RuntimeError& e) {
        return {false, "Não foi possível ler o registo " + std::to_string(key) + ": " + e.Description()};
    }
    return Request(command, [&](core::Variant& object) {
        core::Variant recibo = key;
        com::CallByName(object, "Registo", com::vbMethod, contacto, recibo, seguradora);
        return PlainCaption(command) + ": fechado o plano do registo " + std::to_string(key) + ".";
    });
}

Outcome HostSession::NewRecord(const DesktopCommand& command)
{
    return Request(command, [&](core::Variant& object) {
        RefusalWatch watch;
        core::Variant table = "", pKey, caller = CallbackObject();
        com::CallByName(object, "NovoRegisto", com::vbMethod, table, pKey, com::Missing, caller);
        if (watch.Refused()) return PlainCaption(command) + ": pedido recusado.";
        return PlainCaption(command) + ": pedido enviado.";
    });
}

Outcome HostSession::Search(const DesktopCommand& command, const std::string& searchKey)
{
    return Request(command, [&](core::Variant& object) {
        // Selection mode: the call returns once the user has chosen a row or closed the search.
        core::Variant entry = searchKey, browse = false, caller = CallbackObject();
        core::Variant chosen = com::CallByName(object, "OpenSearch", com::vbMethod, entry, browse, com::Missing,
                                               com::Missing, com::Missing, com::Missing, com::Missing, caller);
        const std::string key = chosen.IsEmpty() || chosen.IsNull() ? std::string() : core::CStr(chosen);
        if (key.empty()) return "Pesquisa " + Quoted(searchKey) + " fechada sem escolha.";
        return "Pesquisa " + Quoted(searchKey) + ": escolhido o registo " + key + ".";
    });
}

Outcome HostSession::BrowseSearch(const DesktopCommand& command)
{
    return Request(command, [&](core::Variant& object) {
        // Browse mode: the call returns with the window shown; rows open in the viewer class, whose
        // windows call the search back.
        core::Variant entry = command.searchKey, browse = true, viewer = command.viewerClass, caller = CallbackObject();
        com::CallByName(object, "OpenSearch", com::vbMethod, entry, browse, viewer, com::Missing, com::Missing,
                        com::Missing, com::Missing, caller);
        return PlainCaption(command) + " aberta.";
    });
}

Outcome HostSession::RegistrySearch(const DesktopCommand& command)
{
    return Request(command, [&](core::Variant& object) {
        core::Variant entry = command.searchKey;
        const core::Variant chosen = com::CallByName(object, "GetRecordset", com::vbMethod, entry);
        auto list = chosen.ObjectAs<db::RecordsetObject>();
        if (!list) return "Pesquisa " + Quoted(command.searchKey) + " fechada sem escolha.";
        const long rows = list->Get().State() == db::adStateOpen ? list->Get().RecordCount() : 0;
        return "Pesquisa " + Quoted(command.searchKey) + ": o recordset devolvido tem " + std::to_string(rows) +
               (rows == 1 ? " linha." : " linhas.");
    });
}

bool HostSession::ConnectSearch()
{
    for (const DesktopCommand& command : DesktopCommands()) {
        if (command.request != Request::Search) continue;
        std::string message;
        return !Instance(command, message).IsNothing();
    }
    return false;
}

std::string HostSession::OutdatedCatalog()
{
    if (!settings_) return {};
    try {
        return dbschema::OutdatedCatalogText(Connection());
    } catch (const std::exception&) {
        // Not reached: the commands say why when they are used.
        return {};
    }
}

void HostSession::ShutDown()
{
    for (auto& [progId, object] : instances_) {
        try {
            com::CallByName(object, "ShutDown", com::vbMethod);
        } catch (const core::RuntimeError&) {
        }
    }
    instances_.clear();
}

} // namespace host
