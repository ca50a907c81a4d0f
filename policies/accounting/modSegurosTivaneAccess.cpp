#include "policies/accounting/modSegurosTivaneAccess.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modEncriptSerial.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "db/Migrations.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Backend.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "policies/accounting/LumpedGoes.h"
#include "policies/accounting/TransferOwner.h"
#include "policies/host/Data.h"
#include "policies/ledger/modFechos.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

namespace policies::modSegurosTivaneAccess {

using core::Currency;
using core::Variant;

void TivaneLinkData::Reset()
{
    if (cnTivane.State() != db::adStateClosed) {
        try {
            cnTivane.Close();
        } catch (...) {
        }
    }
    cnTivane = db::Connection();
    strTivaneDatabase.clear();
    strTivaneHost.clear();
    strTivaneLastError.clear();
    unverified = false;
    currentCatalogs.clear();
    toldOutdated.clear();
}

namespace {

// The texts of the link's error reports.
constexpr modErrors::ErrorSource LinkTexts{"Ombrix Software", "Admin_Lumn"};
const std::string SettingsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";

const std::string MissingLocation =
    "O Ombrix não tem informação sobre a localização da base de dados do Tivane.\r\n\r\n"
    "Contacte o administrador do sistema. Obrigado.";
const std::string Unreachable = "Não foi possivel aceder à base de dados Tivane.";

std::string Number(const Variant& value) { return modData::FormatSQLValue(value, 2); }
std::string Text(const Variant& value) { return modData::FormatSQLValue(value, 3); }
std::string Date(core::DateTime value) { return modData::FormatSQLValue(Variant(value), 1); }
std::string Ddmmyyyy(core::DateTime value) { return core::Format(Variant(value), "dd-mm-yyyy"); }

std::string TextOr(const Variant& value, const std::string& fallback = {})
{
    return value.IsNull() || value.IsEmpty() ? fallback : core::CStr(value);
}

long LongOr0(const Variant& value) { return value.IsNull() || value.IsEmpty() ? 0 : long(core::CLng(value)); }

void CloseIfOpen(db::Connection& cn)
{
    if (cn.State() == db::adStateOpen) cn.Close();
}

// Raised for a setting the link needs and does not find; its text is what the caller shows.
[[noreturn]] void MissingSetting(const char* name)
{
    throw core::RuntimeError(5, "A definição \"" + std::string(name) + "\" em " + SettingsKey +
                                    " não está preenchida: sem ela não é possível ligar à base de dados do Tivane.");
}

std::string Setting(const char* name)
{
    const Variant value = modRegistry::ObterValorString(SettingsKey, name, core::Null, false);
    const std::string text = TextOr(value);
    if (text.empty()) MissingSetting(name);
    return text;
}

// Step 2 of the opening: the location from tbConfig, else tbDefs, copied into tbConfig.
void FindLocation()
{
    TivaneLinkData& t = Tivane;
    t.strTivaneDatabase.clear();
    t.strTivaneHost.clear();
    db::Connection& shared = Data.SqlServer();
    {
        db::Recordset rs(shared, "SELECT * FROM tbConfig WHERE (variavel = 'FXiDatabase_db' OR variavel = "
                                 "'FXiDatabase_host') AND module_id = 354");
        for (; !rs.EOF(); rs.MoveNext()) {
            const Variant name = rs["variavel"].Value();
            if (name.IsNull()) continue;
            if (core::CStr(name) == "FXiDatabase_db") t.strTivaneDatabase = core::CStr(rs["valor"].Value());
            if (core::CStr(name) == "FXiDatabase_host") t.strTivaneHost = core::CStr(rs["valor"].Value());
        }
    }
    if (!t.strTivaneDatabase.empty() && !t.strTivaneHost.empty()) return;
    {
        db::Recordset rs(shared, "SELECT * FROM tbDefs WHERE variavel = 'iDatabase_db' OR variavel = 'iDatabase_host'");
        for (; !rs.EOF(); rs.MoveNext()) {
            const Variant name = rs["variavel"].Value();
            if (name.IsNull()) continue;
            if (core::CStr(name) == "iDatabase_db" && t.strTivaneDatabase.empty())
                t.strTivaneDatabase = core::CStr(rs["valor"].Value());
            if (core::CStr(name) == "iDatabase_host" && t.strTivaneHost.empty())
                t.strTivaneHost = core::CStr(rs["valor"].Value());
        }
    }
    const std::pair<const char*, const std::string*> rows[] = {{"FXiDatabase_db", &t.strTivaneDatabase},
                                                               {"FXiDatabase_host", &t.strTivaneHost}};
    for (const auto& [name, value] : rows) {
        if (value->empty()) continue;
        shared.Execute("DELETE FROM tbConfig WHERE variavel = '" + std::string(name) + "' AND module_id = 354");
        shared.Execute("INSERT INTO tbConfig (variavel, module_id, valor) VALUES ('" + std::string(name) + "', 354, " +
                       Text(Variant(*value)) + ")");
    }
}

// The description of the link the callers receive: the connection string without the password. The
// link is encrypted and verified as the component's own connection is, whatever form tbConfig or
// tbDefs give the server: the service login's password goes over it.
std::string Description(const std::string& login)
{
    return modSQLConnection::ComposeVerified({{"Provider", "SQLOLEDB.1"},
                                              {"Persist Security Info", "False"},
                                              {"User ID", login},
                                              {"Initial Catalog", Tivane.strTivaneDatabase},
                                              {"Data Source", Tivane.strTivaneHost},
                                              {"Connect Timeout", "120"}});
}

// The server as the link reaches it, for the texts that name it.
std::string Reached(const std::string& host) { return db::EncryptedDataSource(host); }

// Why a link whose server could not be verified was refused, and what the configuration must say.
std::string UnverifiedText(const std::string& host, const std::string& catalog)
{
    return "A base de dados da contabilidade (" + catalog + " em " + Reached(host) +
           ") não foi usada: não foi possível verificar o servidor (não aceita ligações cifradas, ou o seu "
           "certificado não é de uma autoridade em que este computador confia ou não indica o nome com que é "
           "alcançado), e a palavra-passe não é enviada a um servidor que não foi verificado. Peça ao "
           "administrador que indique em tbConfig, na linha 'FXiDatabase_host' (module_id 354), o servidor com "
           "o nome que o seu certificado indica, na forma tls:<nome>,<porta>.";
}

// TivaneEmpresaID with its own account of why it failed: the opening's failure is an answer, any
// other error is reported.
std::string OpenLink(const Variant& Abrir, const std::string& User, const std::string& ScrambledPassword)
{
    TivaneLinkData& t = Tivane;
    t.strTivaneLastError.clear();
    t.unverified = false;
    const bool needsOpening = t.cnTivane.State() != db::adStateOpen;
    try {
        if (needsOpening) FindLocation();
        if (t.strTivaneDatabase.empty() || t.strTivaneHost.empty()) {
            t.strTivaneLastError = MissingLocation;
            return {};
        }
        const std::string login = User.empty() ? Setting(TivaneUserSetting) : User;
        const std::string scrambled = ScrambledPassword.empty() ? Setting(TivanePasswordSetting) : ScrambledPassword;
        std::string result = Description(login);
        if (core::CBool(Abrir) && needsOpening) {
            if (t.cnTivane.State() != db::adStateClosed) t.cnTivane.Close();
            t.cnTivane.SetConnectionTimeout(30);
            t.cnTivane.SetCommandTimeout(120);
            try {
                // The password goes to the opening alone, never into the connection's string.
                t.cnTivane.Open(result, login, modEncriptSerial::DencriptSerial(scrambled, ComponentTexts));
            } catch (const core::RuntimeError& e) {
                const auto* refused = dynamic_cast<const db::DbError*>(&e);
                t.unverified = refused && refused->NativeError() == db::nativeServerUnverified;
                t.strTivaneLastError =
                    t.unverified ? UnverifiedText(t.strTivaneHost, t.strTivaneDatabase) : e.Description();
                if (t.strTivaneLastError.empty()) t.strTivaneLastError = Unreachable;
                t.strTivaneDatabase.clear();
                t.strTivaneHost.clear();
                return {};
            }
        }
        return result;
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "TivaneEmpresaID", e.number, e.description);
        t.strTivaneLastError = e.description.empty() ? Unreachable : e.description;
        return {};
    }
}

// What the caller must be told when the link cannot be opened.
std::string LinkFailure() { return Tivane.strTivaneLastError.empty() ? Unreachable : Tivane.strTivaneLastError; }

// Empty when the catalog the link has open holds every version of this program's accounting
// migrations (its transfers carry the payment's key, its reversals name what they undo); otherwise
// the text that names the upgrade. Reads without writing; a catalog found current is not read again
// until a statement of the link is refused for what it lacks (OutdatedAfterRefusal).
std::string OutdatedLink()
{
    TivaneLinkData& t = Tivane;
    const std::pair<std::string, std::string> place{t.strTivaneHost, t.strTivaneDatabase};
    if (t.currentCatalogs.contains(place)) return {};
    if (dbschema::MissingVersions(t.cnTivane, dbschema::AccountingMigrations()).empty()) {
        t.currentCatalogs.insert(place);
        return {};
    }
    return dbschema::OutdatedAccountingText(Reached(t.strTivaneHost), t.strTivaneDatabase);
}

// The link checked before anything of a payment is written: empty when it is current, not in use, or
// cannot be reached (each writer tells that as before); otherwise the text for the user. The catalog
// the link last found, once found current, costs no opening; else the link is opened and checked, and
// closed again, as each operation leaves it (the payment's own opening checks the catalog it finds).
std::string OutdatedLinkBeforeWriting()
{
    if (Tivane.currentCatalogs.contains({Tivane.strTivaneHost, Tivane.strTivaneDatabase})) return {};
    if (OpenLink(true, Data.strSQLUser, Data.strSQLPassword).empty()) return {};
    std::string outdated;
    try {
        outdated = OutdatedLink();
    } catch (...) {
        CloseIfOpen(Tivane.cnTivane);
        throw;
    }
    CloseIfOpen(Tivane.cnTivane);
    return outdated;
}

// The shared catalog's check at the gate: empty when it holds every version of this program, else the
// text that names its upgrade. What it lacks is noted on the connection, so that an upgrade another
// process ran since has this session read again the tables it changed.
std::string OutdatedShared(db::Connection& shared)
{
    std::vector<std::string> missing;
    for (int version : dbschema::MissingVersions(shared)) missing.push_back(std::to_string(version));
    shared.NoteCatalogVersion(core::Join(missing, ","));
    return missing.empty() ? std::string() : dbschema::OutdatedCatalogText(shared);
}

// Inside a catch of a link statement: one refused for a column or table the catalog lacks (a catalog
// found current, put back since from an older copy) has the catalog's versions read again, and a
// catalog that lacks one is named by the text of its upgrade, not by the engine's words. Empty for any
// other failure, or a catalog still current.
std::string OutdatedAfterRefusal()
{
    try {
        throw;
    } catch (const db::DbError& e) {
        if (e.NativeError() != 207 && e.NativeError() != 208) return {};
    } catch (...) {
        return {};
    }
    TivaneLinkData& t = Tivane;
    if (t.cnTivane.State() != db::adStateOpen) return {};
    t.currentCatalogs.erase({t.strTivaneHost, t.strTivaneDatabase});
    try {
        return OutdatedLink();
    } catch (...) {
        return {};
    }
}

// The label of a transfer that undoes one whose payment was never kept, apart from a user's undo.
constexpr const char* WithoutEffect = "(Anulação sem efeito)";

// The key of the payment whose unit is being written (RecordPayment); every transfer written
// meanwhile carries it. Empty outside one.
std::string CurrentKey;

struct TransferRequest
{
    long Conta_ID = 0;
    Currency Valor;
    long Modo_Pag_ID = 0;
    long Contacto_ID = 0;
    long Sentido = 0;
    long Tipo = 0;
    core::DateTime DataMovimento;
    long Related_ID = 0;
    std::string Doc_No;
    std::string Descricao;
};

struct TransferRow;

struct SourceKind
{
    const char* label;  // the document's type and number
    const char* update; // trf_id update
    const char* clause; // its key
    const char* stored; // the stored trf_id, for the reversal; nullptr for kind 4
};

const SourceKind& Kind(long Tipo)
{
    static const SourceKind kinds[] = {
        {"SELECT recibo_no, tbClientes_Rarireze_Recibos_Tipos.descrit as tipo FROM "
         "tbClientes_Rarireze_Recibos_Pagamentos "
         "LEFT JOIN tbClientes_Rarireze_Recibos ON tbClientes_Rarireze_Recibos.recibo_id = "
         "tbClientes_Rarireze_Recibos_Pagamentos.recibo_id LEFT JOIN tbClientes_Rarireze_Recibos_Tipos ON "
         "tbClientes_Rarireze_Recibos_Tipos.tipo_id = tbClientes_Rarireze_Recibos.tipo_id WHERE "
         "tbClientes_Rarireze_Recibos_Pagamentos.p_pagamento_id = ",
         "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET trf_id = ", " WHERE p_pagamento_id = ",
         "SELECT tbClientes_Rarireze_Recibos_Pagamentos.trf_id, recibo_no, tbClientes_Rarireze_Recibos_Tipos.descrit "
         "as "
         "tipo FROM tbClientes_Rarireze_Recibos_Pagamentos LEFT JOIN tbClientes_Rarireze_Recibos ON "
         "tbClientes_Rarireze_Recibos.recibo_id = tbClientes_Rarireze_Recibos_Pagamentos.recibo_id LEFT JOIN "
         "tbClientes_Rarireze_Recibos_Tipos ON tbClientes_Rarireze_Recibos_Tipos.tipo_id = "
         "tbClientes_Rarireze_Recibos.tipo_id WHERE tbClientes_Rarireze_Recibos_Pagamentos.p_pagamento_id = "},
        {"SELECT recibo_no, tbClientes_Rarireze_Recibos_Tipos.descrit as tipo FROM tbClientes_Rarireze_Recibos LEFT "
         "JOIN "
         "tbClientes_Rarireze_Recibos_Tipos ON tbClientes_Rarireze_Recibos_Tipos.tipo_id = "
         "tbClientes_Rarireze_Recibos.tipo_id WHERE recibo_id = ",
         "UPDATE tbClientes_Rarireze_Recibos SET trf_id = ", " WHERE recibo_id = ",
         "SELECT trf_id, recibo_no, tbClientes_Rarireze_Recibos_Tipos.descrit as tipo FROM tbClientes_Rarireze_Recibos "
         "LEFT JOIN tbClientes_Rarireze_Recibos_Tipos ON tbClientes_Rarireze_Recibos_Tipos.tipo_id = "
         "tbClientes_Rarireze_Recibos.tipo_id WHERE recibo_id = "},
        {"SELECT p_contas_id as recibo_no, 'Liquidação' as tipo FROM tbSeguradoras_P_Contas WHERE p_contas_id = ",
         "UPDATE tbSeguradoras_P_Contas SET trf_id = ", " WHERE p_contas_id = ",
         "SELECT trf_id FROM tbSeguradoras_P_Contas WHERE p_contas_id = "},
        {"SELECT 'Devolução de saldo ao tomador' as tipo, '(sem número)' as recibo_no FROM tbClientes_Creditos_Caixa "
         "WHERE caixa_id = ",
         "UPDATE tbClientes_Creditos_Caixa SET trf_id = ", " WHERE caixa_id = ", nullptr},
        {"SELECT pcontas_id as recibo_no, 'Liquidação Comissionista' as tipo FROM tbComissionistas_PContas WHERE "
         "pcontas_id = ",
         "UPDATE tbComissionistas_PContas SET trf_id = ", " WHERE pcontas_id = ",
         "SELECT trf_id FROM tbComissionistas_PContas WHERE pcontas_id = "},
    };
    if (Tipo < 1 || Tipo > 5) throw core::RuntimeError(5, "Invalid procedure call or argument");
    return kinds[Tipo - 1];
}

// The brokerage's own account, created with its opening balance when there is none; 0 when no key
// comes back.
long BrokerageAccount()
{
    db::Connection& cn = Tivane.cnTivane;
    {
        db::Recordset rs(cn, "SELECT conta_id FROM tbContas_Bancarias WHERE descrit = 'Ombrix'");
        if (!rs.EOF()) return LongOr0(rs["conta_id"].Value());
    }
    db::Connection& shared = Data.SqlServer();
    Currency s1;
    {
        db::Recordset rs(shared, "SELECT SUM(CASE WHEN total_pago IS NULL THEN 0 ELSE total_pago END) as valor FROM "
                                 "vwClientes_Recibos_Cobrados WHERE pcontas = 0");
        if (!rs.EOF() && !rs["valor"].Value().IsNull()) s1 = core::CCur(rs["valor"].Value());
    }
    {
        db::Recordset rs(shared, "SELECT SUM(CASE WHEN total_pago IS NULL THEN 0 ELSE total_pago END) as valor FROM "
                                 "vwClientes_Recibos_ACobranca WHERE pcontas <> 0");
        if (!rs.EOF() && !rs["valor"].Value().IsNull()) s1 = s1 - core::CCur(rs["valor"].Value());
    }
    db::Recordset rs = cn.Execute("INSERT INTO tbContas_Bancarias (descrit, tipo_id, code, system, saldo, saldo_data) "
                                  "VALUES ('Ombrix',1, null, 1, " +
                                  Number(Variant(Currency() - s1)) + ", GETDATE() )\nSELECT @@identity as last");
    return rs.State() == db::adStateOpen && !rs.EOF() ? LongOr0(rs["last"].Value()) : 0;
}

// The accounting product's payment mode of a mode of the shared database: by name, else by SAF-T
// code or a default mode; 0 when none.
long AccountingMode(long Modo_Pag_ID)
{
    std::string name, code;
    {
        db::Recordset rs(Data.SqlServer(), "SELECT descrit, codigo_saft FROM tbModos_Pagamento WHERE modo_pag_id = " +
                                               Number(Modo_Pag_ID));
        if (!rs.EOF()) {
            name = TextOr(rs["descrit"].Value());
            code = TextOr(rs["codigo_saft"].Value());
        }
    }
    db::Connection& cn = Tivane.cnTivane;
    {
        db::Recordset rs(cn, "SELECT modo_pagamento_id, descrit FROM tbModos_Pagamento WHERE descrit = " +
                                 Text(Variant(name)) + " ORDER BY descrit");
        if (!rs.EOF() && !rs["modo_pagamento_id"].Value().IsNull()) return LongOr0(rs["modo_pagamento_id"].Value());
    }
    db::Recordset rs(cn, "SELECT modo_pagamento_id, descrit FROM tbModos_Pagamento WHERE codigo_saft = " +
                             Text(Variant(code)) + " OR predef <> 0 ORDER BY descrit, predef");
    if (!rs.EOF()) return LongOr0(rs["modo_pagamento_id"].Value());
    return 0;
}

std::string ContactLabel(long Contacto_ID)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT nome_union, chave FROM tbContactos WHERE contacto_id = " + Number(Contacto_ID));
    if (rs.EOF()) return {};
    const Variant chave = rs["chave"].Value();
    if (!chave.IsNull()) return core::CStr(chave);
    return TextOr(rs["nome_union"].Value());
}

std::string DocumentLabel(const SourceKind& kind, long Related_ID, const std::string& Descricao,
                          db::Connection& cn = Data.SqlServer())
{
    std::string label;
    {
        db::Recordset rs(cn, kind.label + Number(Related_ID));
        if (!rs.EOF()) {
            label = TextOr(rs["tipo"].Value());
            const Variant number = rs["recibo_no"].Value();
            if (!number.IsNull())
                label = label.empty() ? "Recibo nº " + core::CStr(number) : label + " nº " + core::CStr(number);
        }
    }
    if (label.empty() && Related_ID == 0) label = Descricao.empty() ? "(Vários recibos)" : Descricao;
    return label;
}

// One row of tbContas_Bancarias_Transferencias as it is written.
struct TransferRow
{
    bool in = false; // the money reaches the chosen account from the brokerage's
    long conta = 0, brokerage = 0, mode = 0, related = 0;
    Currency valor;
    std::string obs, doc_no;
    core::DateTime data;
    std::string pendente; // the key of the payment it is written for; empty for none
    long anula = 0;       // the transfer it undoes, for a reversal of one whose payment was not kept
};

// What a recording did: its message ("" when recorded or when there was nothing to do), the key of
// the transfer it wrote (0 for none) and the row.
struct Outcome
{
    std::string message;
    std::string notice; // kept with the payment: what the user is asked to check in the link
    long trf_id = 0;
    TransferRequest request;
    TransferRow row;
};

// The width of a transfer's description in the accounting catalog, in characters.
constexpr std::size_t ObsWidth = 255;

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Chars(const std::string& s)
{
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return !Continuation(c); }));
}

// The byte where the character numbered n begins (the text's size when it has no more).
std::size_t CharStart(const std::string& s, std::size_t n)
{
    std::size_t i = 0;
    for (; i < s.size(); ++i)
        if (!Continuation(s[i]) && n-- == 0) break;
    return i;
}

// A description that fits its column: the contact's text in front (head) is cut at its end, so that
// the document's label and the " (Doc: ...)" ending (tail) stay whole; a tail too long for the
// column alone keeps its end.
std::string FitObs(const std::string& head, const std::string& tail)
{
    const std::size_t room = Chars(tail);
    if (room >= ObsWidth) return tail.substr(CharStart(tail, room - ObsWidth));
    if (Chars(head) + room <= ObsWidth) return head + tail;
    return head.substr(0, CharStart(head, ObsWidth - room)) + tail;
}

TransferRow BuildRow(const TransferRequest& r, long brokerage, long mode)
{
    const SourceKind& kind = Kind(r.Tipo);
    const std::string contact = ContactLabel(r.Contacto_ID);
    const std::string document = DocumentLabel(kind, r.Related_ID, r.Descricao);
    const bool settlement = r.Tipo == 3 || r.Tipo == 5;
    const std::string separator = settlement && contact.empty() ? std::string() : ": ";
    const std::string suffix = r.Doc_No.empty() ? std::string() : " (Doc: " + r.Doc_No + ")";
    const bool movement = r.Sentido > 0;
    TransferRow row;
    row.valor = r.Valor;
    // IN for an instalment collected, a settlement that brings money in, and the undoing of what
    // went out; OUT otherwise.
    if (r.Tipo == 1) {
        row.in = movement;
    } else if (r.Tipo == 2 || r.Tipo == 4) {
        row.in = !movement;
    } else if (r.Valor > Currency()) {
        row.in = !movement;
    } else {
        row.in = movement;
        row.valor = Currency() - r.Valor;
    }
    row.conta = r.Conta_ID;
    row.brokerage = brokerage;
    row.mode = mode;
    row.related = r.Related_ID;
    row.obs = FitObs(contact, separator + document + (movement ? std::string() : suffix));
    row.doc_no = r.Doc_No;
    row.data = r.DataMovimento;
    return row;
}

// Writes the row on cnTivane and returns its key (0 for none).
long WriteRow(const TransferRow& row)
{
    const std::string date = Date(row.data);
    std::string values;
    if (row.in) {
        values = date + ", " + date + ", " + Number(row.brokerage) + ", " + Number(row.conta) + ", " +
                 Number(row.valor) + ", " + Text(Variant(row.obs)) + ", " + date + ", null";
    } else {
        values = date + ", null, " + Number(row.conta) + ", " + Number(row.brokerage) + ", " + Number(row.valor) +
                 ", " + Text(Variant(row.obs)) + ", " + date + ", " + date;
    }
    values += ", 1, " + Number(row.related) + ", " + Number(row.mode) + ", " + Text(Variant(row.doc_no));
    // A payment's transfers carry its key, so that they can be found if the payment is never kept.
    const bool keyed = !row.pendente.empty();
    if (keyed) values += ", " + Text(Variant(row.pendente));
    // A reversal of a transfer whose payment was not kept names it: the recovery knows its own
    // reversals by that, never by a text a user may type.
    if (row.anula != 0) values += ", " + Number(row.anula);
    db::Recordset rs = Tivane.cnTivane.Execute(
        "INSERT INTO tbContas_Bancarias_Transferencias (data, data_debito, origem_id, destino_id, valor, obs, "
        "data_destino, data_debito_destino, system, related_id, modo_pagamento_id, doc_no" +
        std::string(keyed ? ", pendente" : "") + std::string(row.anula != 0 ? ", anula_trf_id" : "") + ") VALUES (" +
        values + ")\nSELECT @@Identity as last");
    return rs.State() == db::adStateOpen && !rs.EOF() ? LongOr0(rs["last"].Value()) : 0;
}

// The transfer that undoes trf, one whose payment was not kept: the same accounts and amount the
// other way, under the same payment key, labelled apart from a user's undo, naming trf.
TransferRow Mirror(const TransferRow& row, long trf)
{
    TransferRow mirror = row;
    mirror.in = !mirror.in;
    mirror.doc_no = WithoutEffect;
    mirror.anula = trf;
    // The description of what is undone, without the document it named.
    std::string text = row.obs;
    const std::string suffix = " (Doc: " + row.doc_no + ")";
    if (!row.doc_no.empty() && text.size() >= suffix.size() &&
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        text.erase(text.size() - suffix.size());
    // The contact's text ends at the first ": "; it is what is cut to make room for the new ending.
    const std::size_t contact = text.find(": ");
    const std::string ending = " (Doc: " + std::string(WithoutEffect) + ")";
    mirror.obs = contact == std::string::npos ? FitObs({}, text + ending)
                                              : FitObs(text.substr(0, contact), text.substr(contact) + ending);
    return mirror;
}

// What the user is told of a transfer of a payment not kept that could not be undone yet.
std::string Standing(long trf_id, const std::string& why)
{
    return "A transferência nº " + std::to_string(trf_id) +
           " ficou registada no Tivane sem o pagamento que a originou: será anulada quando o Tivane voltar a "
           "responder e se abrir de novo o pagamento deste recibo." +
           (why.empty() ? std::string() : " " + why);
}

// The transfer that undoes one just written, written from the row alone (the shared connection may
// be the one that failed). It points no source row at itself: the row keeps what the caller's
// rollback left in it. Empty when it was written.
std::string Compensate(const Outcome& done)
{
    const TransferRow mirror = Mirror(done.row, done.trf_id);
    long key = 0;
    std::string why;
    try {
        if (Tivane.cnTivane.State() != db::adStateOpen) throw core::RuntimeError(3709, Unreachable);
        key = WriteRow(mirror);
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "TivaneTransferencia", e.number, e.description);
        why = e.description;
    }
    if (key != 0) return {};
    return Standing(done.trf_id, why);
}

// Set when the shared catalog refused a statement of a recording after its transfer was written (the
// transfer is then undone): a payment's unit tells the user its own side failed, not the link.
struct SharedSideFailure
{
    bool failed = false;
    bool victim = false; // chosen as a deadlock's victim
};
SharedSideFailure LocalFailure;

// Set when a transfer of the payment being written was refused as the link's catalog lacks a version
// of this program: nothing of it reached the accounting catalog.
bool RefusedAsOutdated = false;

// Inside a catch: whether the error is the server choosing this unit as a deadlock's victim.
bool VictimOf()
{
    try {
        throw;
    } catch (const db::DbError& e) {
        return e.NativeError() == 1205;
    } catch (...) {
        return false;
    }
}

// The recording. checkClosed and pointSource as the routine does them; keepOpen leaves cnTivane
// open for a compensation that may follow.
Outcome Record(const TransferRequest& r, bool keepOpen)
{
    Outcome out;
    out.request = r;
    if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0024")) {
        // A closing that could not be read refuses too, but says the connection failed.
        switch (modFechos::ClosedDateState(Variant(r.DataMovimento), &Data.SqlServer())) {
        case modFechos::ClosedState::Open:
            break;
        case modFechos::ClosedState::Closed:
            out.message = "Não é possivel registar o pagamento deste documento no Tivane porque a data indicada (" +
                          Ddmmyyyy(r.DataMovimento) + ") está dentro do periodo de fecho de contas.";
            return out;
        case modFechos::ClosedState::Unanswered:
            out.message = modFechos::UnansweredText;
            return out;
        }
    }
    try {
        Kind(r.Tipo);
        if (OpenLink(true, Data.strSQLUser, Data.strSQLPassword).empty()) {
            out.message = LinkFailure();
            return out;
        }
        // A payment's gate knew the catalog the link found before; this opening may have found another.
        if (!CurrentKey.empty()) {
            out.message = OutdatedLink();
            RefusedAsOutdated = !out.message.empty();
            if (RefusedAsOutdated) return out;
        }
        const long brokerage = BrokerageAccount();
        if (brokerage == 0) {
            out.message = "Não foi possivel criar a conta 'Ombrix' no Tivane.";
            return out;
        }
        out.row = BuildRow(r, brokerage, AccountingMode(r.Modo_Pag_ID));
        out.row.pendente = CurrentKey;
        out.trf_id = WriteRow(out.row);
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "TivaneTransferencia", e.number, e.description);
        out.message = OutdatedAfterRefusal();
        RefusedAsOutdated = !out.message.empty();
        if (!RefusedAsOutdated) out.message = e.description.empty() ? Unreachable : e.description;
        return out;
    }
    if (out.trf_id != 0) {
        try {
            const SourceKind& kind = Kind(r.Tipo);
            Data.SqlServer().Execute(kind.update + Number(out.trf_id) + kind.clause + Number(r.Related_ID));
            // The payment's key goes with the number: after the accounting database is put back from a
            // copy, another payment may get this number, never this key.
            const std::string key = CurrentKey.empty() ? std::string("NULL") : Text(Variant(CurrentKey));
            if (r.Tipo != 1) {
                const std::string row = " WHERE tipo = " + Number(r.Tipo) + " AND related_id = " + Number(r.Related_ID);
                Data.SqlServer().Execute("DELETE FROM tbTransferencias_Chaves" + row);
                Data.SqlServer().Execute("INSERT INTO tbTransferencias_Chaves (tipo, related_id, trf_id, pendente) "
                                         "VALUES (" +
                                         Number(r.Tipo) + ", " + Number(r.Related_ID) + ", " + Number(out.trf_id) +
                                         ", " + key + ")");
            }
            // An instalment may be paid in several goes, each from its own account: every go is kept,
            // so that its undo returns each part to where it went.
            if (r.Tipo == 1 && r.Sentido > 0)
                Data.SqlServer().Execute("INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor, "
                                         "anulado, pendente) VALUES (" +
                                         Number(r.Tipo) + ", " + Number(r.Related_ID) + ", " + Number(out.trf_id) +
                                         ", " + Number(r.Valor) + ", 0, " + key + ")");
        } catch (...) {
            // The transfer is written and the caller will roll its row back: undo the transfer now.
            const modErrors::TrappedError e = modErrors::CurrentError();
            modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "TivaneTransferencia", e.number, e.description);
            out.message = e.description.empty() ? Unreachable : e.description;
            LocalFailure = {true, VictimOf()};
            const std::string undone = Compensate(out);
            if (!undone.empty()) out.message += "\n\r\n\r" + undone;
            out.trf_id = 0;
            return out;
        }
    }
    if (!keepOpen) CloseIfOpen(Tivane.cnTivane);
    return out;
}

long OmbrixAccount()
{
    db::Recordset rs(Tivane.cnTivane, "SELECT TOP 1 conta_id FROM tbContas_Bancarias WHERE descrit = 'Ombrix'");
    return rs.EOF() ? 0 : LongOr0(rs["conta_id"].Value());
}

// The bank-side account of the transfer a go names: its destination (fromDestination) or its origin,
// read as stored; 0 when the accounting database does not show it is the go's (JudgeTransfer), and
// why then says why. A go naming no transfer has no account, and nothing to say.
long TransferAccount(long Tipo, long Related_ID, const NamedGo& go, const std::vector<NamedGo>& live,
                     bool fromDestination, long brokerage, NotTheGos& why)
{
    why = NotTheGos::No;
    if (go.trf == 0) return 0;
    long account = 0;
    {
        db::Recordset rs(Tivane.cnTivane,
                         (fromDestination ? "SELECT destino_id, origem_id as aux_conta_id FROM "
                                            "tbContas_Bancarias_Transferencias WHERE trf_id = "
                                          : "SELECT origem_id as destino_id, destino_id as aux_conta_id FROM "
                                            "tbContas_Bancarias_Transferencias WHERE trf_id = ") +
                             Number(go.trf));
        if (rs.EOF()) {
            why = NotTheGos::Missing;
            return 0;
        }
        if (!rs["destino_id"].Value().IsNull()) {
            account = LongOr0(rs["destino_id"].Value());
            if (account == brokerage) account = LongOr0(rs["aux_conta_id"].Value());
        }
    }
    why = JudgeTransfer(Data.SqlServer(), Tipo, Related_ID, go, live, brokerage, fromDestination).why;
    return why == NotTheGos::No ? account : 0;
}

long UserAccount()
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT conta_id FROM tbUsers WHERE descrit = " + Text(Variant(Data.strCurrentUser)));
    return rs.EOF() ? 0 : LongOr0(rs["conta_id"].Value());
}

// A default account, else the first that is not the brokerage's; 0 when there is none.
long AnyAccount()
{
    {
        db::Recordset rs(Tivane.cnTivane, "SELECT conta_id FROM tbContas_Bancarias WHERE predef <> 0");
        if (!rs.EOF() && LongOr0(rs["conta_id"].Value()) != 0) return LongOr0(rs["conta_id"].Value());
    }
    db::Recordset rs(Tivane.cnTivane, "SELECT TOP 1 conta_id FROM tbContas_Bancarias WHERE descrit <> 'Ombrix'");
    return rs.EOF() ? 0 : LongOr0(rs["conta_id"].Value());
}

const char* NoAccount = "Não existem contas disponiveis no Tivane para registar a operação.";

std::string AccountName(long conta)
{
    db::Recordset rs(Tivane.cnTivane, "SELECT descrit FROM tbContas_Bancarias WHERE conta_id = " + Number(conta));
    return rs.EOF() ? std::to_string(conta) : TextOr(rs["descrit"].Value(), std::to_string(conta));
}

// What the user is told when the transfer a go names is not the go's, and the money went back from
// another account.
std::string ForeignTransferText(long Tipo, long Related_ID, long trf, NotTheGos why, Currency valor, long account)
{
    const char* because = "";
    switch (why) {
    case NotTheGos::No:
    case NotTheGos::OtherDocument:
        because = " indicada para este pagamento não é, no Tivane, uma transferência deste documento";
        break;
    case NotTheGos::Missing:
        because = " indicada para este pagamento já não existe no Tivane (foi apagada)";
        break;
    case NotTheGos::OtherPayment:
        because = " indicada para este pagamento é, no Tivane, a transferência de outro pagamento";
        break;
    case NotTheGos::Doubtful:
        because = " é indicada por mais de um pagamento deste documento registado antes da actualização, e não é "
                  "possível saber de qual deles é";
        break;
    }
    return DocumentLabel(Kind(Tipo), Related_ID, {}) + ": a transferência nº " + std::to_string(trf) + because +
           ": o valor (" + core::Format(Variant(valor), "#,##0.00") + ") foi devolvido da conta " +
           AccountName(account) + "; confirme no Tivane.";
}

// The key kept with the row's trf_id (kinds that keep no record of their goes); empty for none, and
// for a row whose trf_id has changed since.
std::string RowKey(long Tipo, long Related_ID, long trf)
{
    db::Recordset rs(Data.SqlServer(), "SELECT trf_id, pendente FROM tbTransferencias_Chaves WHERE tipo = " +
                                           Number(Tipo) + " AND related_id = " + Number(Related_ID));
    return rs.EOF() || LongOr0(rs["trf_id"].Value()) != trf ? std::string() : TextOr(rs["pendente"].Value());
}

long ReversalMode()
{
    db::Recordset rs(Data.SqlServer(), "SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit like 'Num%' OR "
                                       "codigo_saft = 'NU' OR predef <> 0 ORDER BY predef");
    return rs.EOF() ? 0 : LongOr0(rs["modo_pag_id"].Value());
}

// The account and mode of a reversal; a message, or nothing to do (no request), otherwise. notice
// tells of a stored transfer that was not the row's.
std::optional<TransferRequest> ReversalRequest(Currency Valor, long Contacto_ID, long Tipo,
                                               core::DateTime DataMovimento, long Related_ID, std::string& message,
                                               std::string& notice)
{
    if (OpenLink(true, Data.strSQLUser, Data.strSQLPassword).empty()) {
        message = LinkFailure();
        return std::nullopt;
    }
    const long brokerage = OmbrixAccount();
    // The money goes back to the account it left, whoever undoes the payment: the reversed
    // transfer's account first, the user's own only when no transfer names one.
    const SourceKind& kind = Kind(Tipo);
    NamedGo go;
    if (kind.stored) {
        db::Recordset rs(Data.SqlServer(), kind.stored + Number(Related_ID));
        if (!rs.EOF()) go.trf = LongOr0(rs["trf_id"].Value());
    }
    if (go.trf != 0 && Tipo != 1) go.key = RowKey(Tipo, Related_ID, go.trf);
    const long trf = go.trf;
    NotTheGos why = NotTheGos::No;
    long account = TransferAccount(Tipo, Related_ID, go, {},
                                   Tipo == 1 || ((Tipo == 3 || Tipo == 5) && Valor <= Currency()), brokerage, why);
    if (account == 0) account = UserAccount();
    if (account == 0) {
        if (Tipo == 1 && trf == 0) return std::nullopt; // never transferred: nothing to undo
        account = AnyAccount();
        if (account == 0) {
            message = NoAccount;
            return std::nullopt;
        }
    }
    if (why != NotTheGos::No) notice = ForeignTransferText(Tipo, Related_ID, trf, why, Valor, account);
    TransferRequest r;
    r.Conta_ID = account;
    r.Valor = Valor;
    r.Modo_Pag_ID = ReversalMode();
    r.Contacto_ID = Contacto_ID;
    r.Sentido = -1;
    r.Tipo = Tipo;
    r.DataMovimento = DataMovimento;
    r.Related_ID = Related_ID;
    r.Doc_No = "(Anulação)";
    return r;
}

// A transfer of a source row recorded one by one and not reversed yet; trf 0 for money whose transfer
// is not known (found by an upgrade, or by the goes of one record placed on its transfers), which goes
// back from the account of the transfer anterior.
struct Recorded
{
    long key = 0, trf = 0;
    Currency valor;
    long anterior = 0;
    std::string pendente; // the key of its payment; empty for a go written before the keys were kept
};

// The newest go first, the money of unknown transfer last: what is taken off the goes or undone
// leaves the latest money first, and the oldest is what is left. The transfers' own order: the goes
// put in place of an upgrade's record are kept after the goes paid since.
std::vector<Recorded> RecordedTransfers(db::Connection& cn, long Tipo, long Related_ID)
{
    std::vector<Recorded> out;
    db::Recordset rs(cn, "SELECT transferencia_id, trf_id, valor, trf_id_anterior, pendente FROM "
                         "tbTransferencias_Documentos WHERE tipo = " +
                             Number(Tipo) + " AND related_id = " + Number(Related_ID) +
                             " AND anulado = 0 ORDER BY trf_id DESC, transferencia_id DESC");
    for (; !rs.EOF(); rs.MoveNext()) {
        const Variant valor = rs["valor"].Value();
        out.push_back({LongOr0(rs["transferencia_id"].Value()), LongOr0(rs["trf_id"].Value()),
                       valor.IsNull() || valor.IsEmpty() ? Currency() : core::CCur(valor),
                       LongOr0(rs["trf_id_anterior"].Value()), TextOr(rs["pendente"].Value())});
    }
    std::stable_partition(out.begin(), out.end(), [](const Recorded& r) { return r.trf != 0; });
    return out;
}

std::vector<Recorded> RecordedTransfers(long Tipo, long Related_ID)
{
    return RecordedTransfers(Data.SqlServer(), Tipo, Related_ID);
}

// The goes the accounting database holds for money returned by the rule of a single transfer, for the
// user to check there.
std::string FoundGoesText(const FoundGoes& found)
{
    const std::vector<FoundGo>& goes = found.goes;
    std::string text;
    if (goes.empty()) {
        text = "Não foi encontrada no Tivane nenhuma transferência deste pagamento anterior à actualização.";
    } else {
        text = "Transferências deste pagamento encontradas no Tivane até à actualização: ";
        for (std::size_t i = 0; i < goes.size(); ++i)
            text += std::string(i == 0 ? "" : "; ") + core::Format(Variant(goes[i].valor), "#,##0.00") +
                    " para a conta " + AccountName(goes[i].conta);
        text += ".";
    }
    if (found.doubtful.empty()) return text;
    text += " Transferências do Tivane com o número deste pagamento que não foi possível confirmar: ";
    for (std::size_t i = 0; i < found.doubtful.size(); ++i)
        text += std::string(i == 0 ? "" : "; ") + "nº " + std::to_string(found.doubtful[i].trf) + ", " +
                core::Format(Variant(found.doubtful[i].valor), "#,##0.00") + " na conta " +
                AccountName(found.doubtful[i].conta);
    return text + ".";
}

// The undo of a payment made in goes: each recorded transfer goes back to the account it reached,
// the newest first, until Valor is returned (the part of the payment kept as the client's credit stays
// where it was paid); every one of them is marked reversed. A record of the upgrade that stands for
// several goes is first replaced by them (LumpedRecords). Money whose transfer is not known goes back
// by the rule of a single transfer, from the account of the transfer the row named when that money
// was kept (else the row's transfer as it stood before this undo), and notice says so, with the goes
// the accounting database holds for it. Runs in the caller's transaction, after its writes. done
// receives each reversal written; the message says why one was not.
std::string ReverseEach(const PaymentTransfer& t, std::vector<Recorded> recorded, std::vector<Outcome>& done,
                        std::string& notice)
{
    if (OpenLink(true, Data.strSQLUser, Data.strSQLPassword).empty()) return LinkFailure();
    const long brokerage = OmbrixAccount();
    if (const std::vector<Replacement> lumped =
            LumpedRecords(Data.SqlServer(), t.Tipo, t.Related_ID, brokerage, t.Data_Pag);
        !lumped.empty()) {
        ReplaceLumped(Data.SqlServer(), t.Tipo, t.Related_ID, lumped);
        recorded = RecordedTransfers(t.Tipo, t.Related_ID);
    }
    const long mode = ReversalMode();
    long rowTransfer = 0;
    if (const char* stored = Kind(t.Tipo).stored) {
        db::Recordset rs(Data.SqlServer(), stored + Number(t.Related_ID));
        if (!rs.EOF()) rowTransfer = LongOr0(rs["trf_id"].Value());
    }
    // The row's goes as they stood before this undo: two of them naming one transfer doubt it.
    std::vector<NamedGo> live;
    for (const Recorded& r : recorded)
        live.push_back({r.key, r.trf, r.pendente});
    Currency rest = t.Valor;
    for (const Recorded& r : recorded) {
        Data.SqlServer().Execute("UPDATE tbTransferencias_Documentos SET anulado = 1 WHERE transferencia_id = " +
                                 Number(r.key));
        const Currency amount = r.valor < rest ? r.valor : rest;
        if (!(amount > Currency())) continue;
        // Money of unknown transfer goes back by the transfer the row named, judged as a go without key.
        const long named = r.trf != 0 ? r.trf : r.anterior != 0 ? r.anterior : rowTransfer;
        const NamedGo go = r.trf != 0 ? NamedGo{r.key, r.trf, r.pendente} : NamedGo{0, named, {}};
        NotTheGos why = NotTheGos::No;
        long account = TransferAccount(t.Tipo, t.Related_ID, go, live, t.Tipo == 1, brokerage, why);
        if (account == 0) account = UserAccount();
        if (account == 0) account = AnyAccount();
        if (account == 0) return NoAccount;
        if (why != NotTheGos::No)
            notice += std::string(notice.empty() ? "" : "\n\r\n\r") +
                      ForeignTransferText(t.Tipo, t.Related_ID, named, why, amount, account);
        Outcome o = Record(
            {account, amount, mode, t.Contacto_ID, -1, t.Tipo, t.DataMovimento, t.Related_ID, "(Anulação)", {}}, true);
        if (!o.message.empty()) return o.message;
        if (o.trf_id != 0) done.push_back(std::move(o));
        if (r.trf == 0)
            notice += std::string(notice.empty() ? "" : "\n\r\n\r") + "Parte deste pagamento (" +
                      core::Format(Variant(amount), "#,##0.00") +
                      ") foi registada antes da actualização e foi devolvida da conta " + AccountName(account) +
                      "; confirme no Tivane. " +
                      FoundGoesText(ProvenGoes(Data.SqlServer(), t.Tipo, t.Related_ID, brokerage, named));
        rest -= amount;
    }
    return {};
}

Outcome Reverse(Currency Valor, long Contacto_ID, long Tipo, core::DateTime DataMovimento, long Related_ID,
                bool keepOpen)
{
    Outcome out;
    std::optional<TransferRequest> request;
    try {
        request = ReversalRequest(Valor, Contacto_ID, Tipo, DataMovimento, Related_ID, out.message, out.notice);
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "TivaneTransferenciaAnulacao", e.number, e.description);
        out.message = e.description.empty() ? Unreachable : e.description;
        return out;
    }
    if (!request) return out;
    std::string notice = std::move(out.notice);
    out = Record(*request, keepOpen);
    out.notice = std::move(notice);
    return out;
}

} // namespace

std::string TivaneEmpresaID(const Variant& Abrir, const std::string& User, const std::string& ScrambledPassword)
{
    return OpenLink(Abrir, User, ScrambledPassword);
}

std::string ValidarDataConta(core::DateTime DataMovimento, long Conta_ID)
{
    std::string answer;
    if (TivaneEmpresaID(true, Data.strSQLUser, Data.strSQLPassword).empty()) return Unreachable;
    try {
        db::Recordset rs(Tivane.cnTivane,
                         "SELECT saldo_data, data_closed FROM tbContas_Bancarias WHERE conta_id = " + Number(Conta_ID));
        if (rs.EOF()) {
            answer = "A Conta_ID '" + std::to_string(Conta_ID) + "' não existe.";
        } else {
            const Variant start = rs["saldo_data"].Value();
            const Variant closed = rs["data_closed"].Value();
            if (!start.IsNull() && Earlier(DataMovimento, core::CDate(start)))
                answer = "Não é possivel registar o movimento na data " + Ddmmyyyy(DataMovimento) +
                         ", porque a conta selecionada só iniciou movimentos a partir da data " +
                         Ddmmyyyy(core::CDate(start)) + ".";
            if (!closed.IsNull() && Earlier(DataMovimento, core::CDate(closed))) {
                if (!answer.empty()) answer += "\n\r\n\r";
                answer += "Não é possivel registar o movimento na data " + Ddmmyyyy(DataMovimento) +
                          ", porque a conta selecionada já foi trancada até ao dia: " + Ddmmyyyy(core::CDate(closed)) +
                          ".";
            }
        }
        rs.Close();
        CloseIfOpen(Tivane.cnTivane);
        return answer;
    } catch (...) {
        return modErrors::CurrentError().description;
    }
}

std::string TivaneTransferencia(long Conta_ID, Currency Valor, long Modo_Pag_ID, long Contacto_ID, long Sentido,
                                long Tipo, core::DateTime DataMovimento, long Related_ID, const std::string& Doc_No,
                                const std::string& Descricao)
{
    return Record(
               {Conta_ID, Valor, Modo_Pag_ID, Contacto_ID, Sentido, Tipo, DataMovimento, Related_ID, Doc_No, Descricao},
               false)
        .message;
}

std::string TivaneTransferenciaAnulacao(Currency Valor, long Contacto_ID, long Tipo, core::DateTime DataMovimento,
                                        long Related_ID)
{
    return Reverse(Valor, Contacto_ID, Tipo, DataMovimento, Related_ID, false).message;
}

Currency TransfersToReverse(long Tipo, long Related_ID)
{
    Currency sum;
    for (const Recorded& r : RecordedTransfers(Tipo, Related_ID))
        sum += r.valor;
    return sum;
}

bool TransferIsTheRows(long Tipo, long Related_ID, long trf, bool fromDestination)
{
    Kind(Tipo);
    const NamedGo go{0, trf, Tipo != 1 ? RowKey(Tipo, Related_ID, trf) : std::string()};
    return JudgeTransfer(Data.SqlServer(), Tipo, Related_ID, go, {}, OmbrixAccount(), fromDestination).why ==
           NotTheGos::No;
}

std::string TransferLabel(db::Connection& cn, long Tipo, long Related_ID)
{
    return DocumentLabel(Kind(Tipo), Related_ID, {}, cn);
}

void TakeOffRecorded(db::Connection& cn, long Tipo, long Related_ID, Currency amount)
{
    // A record of the upgrade that stands for several goes is replaced by them first, so that the
    // money leaves the go it was paid in; without the accounting database it is lowered whole, and
    // the undo places what is left of it, this move off the newest go first.
    std::vector<Replacement> lumped;
    const std::vector<Recorded> recorded = RecordedTransfers(cn, Tipo, Related_ID);
    if (std::any_of(recorded.begin(), recorded.end(), [](const Recorded& r) { return r.trf != 0; })) {
        const bool open = Tivane.cnTivane.State() == db::adStateOpen;
        try {
            if (!OpenLink(true, Data.strSQLUser, Data.strSQLPassword).empty()) {
                // The move being written is the row's newest credit row; its cash leaves the goes below.
                Variant lastGo;
                db::Recordset rs(cn, "SELECT data_pag FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                     "p_pagamento_id = " +
                                         Number(Related_ID));
                if (!rs.EOF()) lastGo = rs["data_pag"].Value();
                rs.Close();
                lumped = LumpedRecords(cn, Tipo, Related_ID, OmbrixAccount(), lastGo, true);
            }
        } catch (...) {
            lumped.clear();
        }
        if (!open) {
            try {
                CloseIfOpen(Tivane.cnTivane);
            } catch (...) {
            }
        }
        ReplaceLumped(cn, Tipo, Related_ID, lumped);
    }
    Currency rest = amount;
    for (const Recorded& r : RecordedTransfers(cn, Tipo, Related_ID)) {
        if (!(rest > Currency())) break;
        const Currency cut = r.valor < rest ? r.valor : rest;
        if (!(cut > Currency())) continue;
        cn.Execute("UPDATE tbTransferencias_Documentos SET valor = valor - " + Number(cut) +
                   " WHERE transferencia_id = " + Number(r.key));
        rest -= cut;
    }
}

namespace {

// A key no other payment has: 128 random bits as hex.
std::string NewKey()
{
    static std::mt19937_64 bits = [] {
        std::random_device device;
        std::seed_seq seed{device(),
                           device(),
                           device(),
                           device(),
                           unsigned(std::chrono::steady_clock::now().time_since_epoch().count()),
                           unsigned(::getpid())};
        return std::mt19937_64(seed);
    }();
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(bits()),
                  static_cast<unsigned long long>(bits()));
    return text;
}

// The receipt the payment window of the payment opens on.
long PaymentReceipt(const PaymentTransfer& t)
{
    if (t.Recibo_ID != 0) return t.Recibo_ID;
    if (t.Tipo == 2) return t.Related_ID;
    if (t.Tipo != 1 || t.Related_ID == 0) return 0;
    db::Recordset rs(Data.SqlServer(), "SELECT recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                       "p_pagamento_id = " +
                                           Number(t.Related_ID));
    return rs.EOF() ? 0 : LongOr0(rs["recibo_id"].Value());
}

std::string ReceiptNumber(long recibo);

// The payment's key, committed before any of its transfers is written. The receipt's number goes
// with it, so that its recovery names the receipt even once the receipt is gone.
std::string OpenPending(const PaymentTransfer& t)
{
    const std::string key = NewKey();
    const long recibo = PaymentReceipt(t);
    const std::string number = recibo != 0 ? ReceiptNumber(recibo) : std::string();
    Data.SqlServer().Execute("INSERT INTO tbTransferencias_Pendentes (chave, tipo, related_id, recibo_id, recibo_no, "
                             "anulacao, utilizador, data) VALUES (" +
                             Text(Variant(key)) + ", " + Number(t.Tipo) + ", " + Number(t.Related_ID) + ", " +
                             Number(recibo) + ", " + Text(Variant(number)) + ", " + (t.Anulacao ? "1" : "0") + ", " +
                             Text(Variant(Data.strCurrentUser)) + ", GETDATE())");
    return key;
}

// Forgets the key of a payment that left no transfer standing; a key that cannot be forgotten now is
// found by the next recovery, which finds nothing to reverse.
void ClosePending(const std::string& key)
{
    try {
        Data.SqlServer().Execute("DELETE FROM tbTransferencias_Pendentes WHERE chave = " + Text(Variant(key)));
    } catch (...) {
    }
}

// Sets the key the transfers written meanwhile carry.
class KeyScope
{
public:
    explicit KeyScope(const std::string& key) { CurrentKey = key; }
    ~KeyScope() { CurrentKey.clear(); }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;
};

// A transfer as stored, with the key of its payment.
struct StoredTransfer
{
    long trf = 0, origem = 0, destino = 0;
    long anula = 0; // the transfer it undoes, for a recovery's own reversal
    Currency valor;
    TransferRow row; // as it would be written again
};

std::vector<StoredTransfer> KeyedTransfers(const std::string& key, long brokerage)
{
    std::vector<StoredTransfer> out;
    db::Recordset rs(Tivane.cnTivane, "SELECT trf_id, data, origem_id, destino_id, valor, obs, related_id, "
                                      "modo_pagamento_id, doc_no, anula_trf_id FROM tbContas_Bancarias_Transferencias "
                                      "WHERE pendente = " +
                                          Text(Variant(key)) + " ORDER BY trf_id");
    for (; !rs.EOF(); rs.MoveNext()) {
        StoredTransfer t;
        t.trf = LongOr0(rs["trf_id"].Value());
        t.origem = LongOr0(rs["origem_id"].Value());
        t.destino = LongOr0(rs["destino_id"].Value());
        t.anula = LongOr0(rs["anula_trf_id"].Value());
        const Variant valor = rs["valor"].Value();
        t.valor = valor.IsNull() || valor.IsEmpty() ? Currency() : core::CCur(valor);
        t.row.in = t.origem == brokerage;
        t.row.conta = t.row.in ? t.destino : t.origem;
        t.row.brokerage = brokerage;
        t.row.mode = LongOr0(rs["modo_pagamento_id"].Value());
        t.row.related = LongOr0(rs["related_id"].Value());
        t.row.valor = t.valor;
        t.row.obs = TextOr(rs["obs"].Value());
        t.row.doc_no = TextOr(rs["doc_no"].Value());
        const Variant data = rs["data"].Value();
        t.row.data = data.IsNull() || data.IsEmpty() ? core::DateTime() : core::CDate(data);
        t.row.pendente = key;
        out.push_back(std::move(t));
    }
    return out;
}

std::string ReceiptNumber(long recibo)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT recibo_no FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + Number(recibo));
    return rs.EOF() ? std::string() : TextOr(rs["recibo_no"].Value());
}

// "do recibo nº R1", or "de um recibo" when its number cannot be read. kept is the number its
// payment's key holds, which stays when the receipt is deleted or the catalog cannot be read.
std::string OfReceipt(long recibo, const std::string& kept = {})
{
    std::string number = kept;
    try {
        if (number.empty() && recibo != 0) number = ReceiptNumber(recibo);
    } catch (...) {
    }
    return number.empty() ? "de um recibo" : "do recibo nº " + number;
}

// The number a key's row keeps of its receipt; empty for a key made before it was kept.
std::string KeptNumber(db::Recordset& rs)
{
    db::Field* number = rs.Fields().Find("recibo_no");
    return number ? TextOr(number->Value()) : std::string();
}

// What the user is told of the transfers undone for a payment that was never kept: the payment, and
// what was done; done is followed by ":" and the transfers, or by why it is not confirmed yet.
std::string RecoveredLead(bool anulacao, const std::string& receipt)
{
    return anulacao ? "A anulação do pagamento " + receipt +
                          " não chegou a ser gravada: o pagamento mantém-se. No Tivane, os movimentos dessa anulação "
                          "foram anulados " +
                          WithoutEffect
                    : "O pagamento " + receipt +
                          " não chegou a ser gravado. No Tivane, os movimentos que o acompanhavam foram anulados " +
                          WithoutEffect;
}

std::string RecoveredText(bool anulacao, long recibo, const std::string& kept,
                          const std::vector<StoredTransfer>& undone)
{
    std::string text = RecoveredLead(anulacao, OfReceipt(recibo, kept)) + ":";
    for (const StoredTransfer& t : undone) {
        std::string account;
        try {
            account = AccountName(t.row.conta);
        } catch (...) {
            account = std::to_string(t.row.conta);
        }
        text += "\r\n" + core::Format(Variant(t.valor), "€ #,##0.00") + ", conta " + account;
    }
    return text;
}

// What the user is told, once, of a payment never kept whose transfers could not be undone yet. While
// the accounting catalog lacks a version (why names its upgrade) no attempt can undo them.
std::string UnrecoveredText(bool anulacao, long recibo, const std::string& kept, const std::string& why,
                            bool outdated)
{
    return std::string(anulacao ? "A anulação do pagamento " : "O pagamento ") + OfReceipt(recibo, kept) +
           (anulacao ? " não chegou a ser gravada" : " não chegou a ser gravado") +
           ", mas os movimentos que deixou no Tivane ainda não puderam ser anulados: " + why +
           (outdated ? "\r\n\r\nSerão anulados depois dessa actualização (ao abrir este recibo ou ao iniciar o "
                       "programa)."
                     : "\r\n\r\nSerão anulados na próxima tentativa (ao abrir este recibo ou ao iniciar o programa).");
}

// A key's recovery refused because the accounting catalog lacks a version of this program: its
// description is the text that names the upgrade.
class CatalogOutdated : public core::RuntimeError
{
public:
    explicit CatalogOutdated(const std::string& text) : core::RuntimeError(5, text) {}
};

// What the user is told, once, of a recovery whose commit went unanswered: its reversals are written,
// and whether it was kept is not known yet.
std::string UnconfirmedText(bool anulacao, long recibo, const std::string& kept, const std::string& why)
{
    return RecoveredLead(anulacao, OfReceipt(recibo, kept)) +
           ", mas a ligação à base de dados falhou ao concluir esta anulação (" + why +
           ") e ainda não foi possível confirmar que ficou concluída.\r\n\r\nSerá confirmado logo que a ligação "
           "volte, e será avisado.";
}

// The recovery of one key, in a unit of its own that holds the key: a unit still writing its payment
// holds it too, and this waits for it to end. The transfers of a key still there are undone (those a
// reversal names already are left), and the key is forgotten. Nothing when the key is gone: its
// payment was kept, or recovered already.
struct Recovered
{
    long recibo = 0;
    std::string kept; // the receipt's number as the key keeps it
    bool anulacao = false;
    std::vector<StoredTransfer> undone; // every transfer of the key, whichever run wrote its reversal
};
// A recovery whose commit was sent and not answered: it may have been kept, which only its key can
// tell. done is what it undid.
class RecoveryUnanswered : public core::RuntimeError
{
public:
    RecoveryUnanswered(const modErrors::TrappedError& e, Recovered undone)
        : core::RuntimeError(e.number, e.description), done(std::move(undone))
    {
    }
    Recovered done;
};
std::optional<Recovered> RecoverKey(const std::string& key, bool* held = nullptr)
{
    db::Connection& shared = Data.SqlServer();
    db::Transaction tx(shared, db::Transaction::Begin, "modSegurosTivaneAccess::RecoverPendingTransfers");
    Recovered out;
    {
        db::Recordset rs(shared,
                         "SELECT * FROM tbTransferencias_Pendentes WITH (UPDLOCK) WHERE chave = " + Text(Variant(key)));
        if (rs.EOF()) return std::nullopt;
        if (held) *held = true;
        out.recibo = LongOr0(rs["recibo_id"].Value());
        out.kept = KeptNumber(rs);
        out.anulacao = LongOr0(rs["anulacao"].Value()) != 0;
    }
    if (OpenLink(true, Data.strSQLUser, Data.strSQLPassword).empty()) throw core::RuntimeError(3709, LinkFailure());
    if (std::string outdated = OutdatedLink(); !outdated.empty()) throw CatalogOutdated(outdated);
    try {
        std::vector<StoredTransfer> all = KeyedTransfers(key, OmbrixAccount());
        std::set<long> reversed;
        for (const StoredTransfer& t : all)
            if (t.anula != 0) reversed.insert(t.anula);
        for (StoredTransfer& t : all) {
            if (t.anula != 0) continue;
            if (!reversed.contains(t.trf) && WriteRow(Mirror(t.row, t.trf)) == 0)
                throw core::RuntimeError(5, Unreachable);
            out.undone.push_back(std::move(t));
        }
    } catch (...) {
        if (std::string outdated = OutdatedAfterRefusal(); !outdated.empty()) throw CatalogOutdated(outdated);
        throw;
    }
    shared.Execute("DELETE FROM tbTransferencias_Pendentes WHERE chave = " + Text(Variant(key)));
    try {
        tx.Commit();
    } catch (...) {
        throw RecoveryUnanswered(modErrors::CurrentError(), std::move(out));
    }
    return out;
}

// Keys whose failed recovery the user was told of in this process: each is told once.
std::set<std::string> ToldUnrecovered;

// Keys whose recovery's commit went unanswered in this process, with what the user is to be told
// once the key says it was kept.
std::map<std::string, std::string> Unconfirmed;

// A recovery whose commit went unanswered is decided by its key, as a payment's is: at once when the
// shared connection answers (a key still there is recovered again, and finds its reversals written),
// otherwise when a later recovery of this process can read it. The user is told once what it undid,
// and meanwhile, once, that it will be confirmed.
void DecideUnanswered(const std::string& key, const RecoveryUnanswered& u, std::vector<std::string>& told)
{
    modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "RecoverPendingTransfers", u.Number(), u.Description());
    const Recovered& done = u.done;
    const std::string undone = RecoveredText(done.anulacao, done.recibo, done.kept, done.undone);
    try {
        const std::optional<Recovered> again = RecoverKey(key);
        if (again && !again->undone.empty())
            told.push_back(RecoveredText(again->anulacao, again->recibo, again->kept, again->undone));
        else if (!again && !done.undone.empty())
            told.push_back(undone);
        ToldUnrecovered.erase(key);
        return;
    } catch (...) {
    }
    // Not told as failed later: its reversals are written whatever its key says.
    ToldUnrecovered.insert(key);
    if (done.undone.empty() || !Unconfirmed.emplace(key, undone).second) return;
    const std::string why = u.Description().empty() ? Unreachable : u.Description();
    told.push_back(UnconfirmedText(done.anulacao, done.recibo, done.kept, why));
}

// The keys of unanswered recoveries that the catalog now shows gone: those recoveries were kept.
void ConfirmUnanswered(std::vector<std::string>& told)
{
    for (auto it = Unconfirmed.begin(); it != Unconfirmed.end();) {
        bool gone = false;
        try {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT chave FROM tbTransferencias_Pendentes WHERE chave = " + Text(Variant(it->first)));
            gone = rs.EOF();
        } catch (...) {
            return;
        }
        if (!gone) {
            ++it;
            continue;
        }
        told.push_back(it->second);
        ToldUnrecovered.erase(it->first);
        it = Unconfirmed.erase(it);
    }
}

// The recovery of the keys of the receipt Recibo_ID (every receipt's for 0), each on its own, so
// that a key that fails stops no other. told receives what the user is to be told: each payment
// undone, and once each key that stays. With stayed, a key of the receipt that stays is not told but
// its reason put there, for the refusal of a payment of that receipt (so is the reason the keys
// could not be read); stayedOutdated says whether it stays for the accounting catalog's upgrade.
void RecoverKeys(long Recibo_ID, std::vector<std::string>& told, std::string* stayed, bool* stayedOutdated = nullptr)
{
    struct Pending
    {
        std::string key;
        long recibo = 0;
        std::string kept;
        bool anulacao = false;
    };
    std::vector<Pending> keys;
    try {
        db::Connection& shared = Data.SqlServer();
        if (shared.TransactionCount() > 0) return;
        {
            // A catalog older than the keys holds no payment that could have died half-way; the
            // desktop names its upgrade.
            db::Recordset rs(shared, "SELECT name FROM sysobjects WHERE name = 'tbTransferencias_Pendentes'");
            if (rs.EOF()) return;
        }
        db::Recordset rs(shared, "SELECT * FROM tbTransferencias_Pendentes" +
                                     (Recibo_ID != 0 ? " WHERE recibo_id = " + Number(Recibo_ID) : std::string()) +
                                     " ORDER BY pendente_id");
        for (; !rs.EOF(); rs.MoveNext())
            keys.push_back({TextOr(rs["chave"].Value()), LongOr0(rs["recibo_id"].Value()), KeptNumber(rs),
                            LongOr0(rs["anulacao"].Value()) != 0});
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "RecoverPendingTransfers", e.number, e.description);
        if (stayed) *stayed = e.description.empty() ? Unreachable : e.description;
        return;
    }
    for (const Pending& p : keys) {
        try {
            const std::optional<Recovered> r = RecoverKey(p.key);
            ToldUnrecovered.erase(p.key);
            Unconfirmed.erase(p.key);
            if (r && !r->undone.empty()) told.push_back(RecoveredText(r->anulacao, r->recibo, r->kept, r->undone));
        } catch (const RecoveryUnanswered& u) {
            DecideUnanswered(p.key, u, told);
        } catch (...) {
            // It stays for the next try; the keys after it are still recovered.
            const modErrors::TrappedError e = modErrors::CurrentError();
            modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "RecoverPendingTransfers", e.number, e.description);
            const std::string why = e.description.empty() ? Unreachable : e.description;
            bool outdated = false;
            try {
                throw;
            } catch (const CatalogOutdated&) {
                outdated = true;
            } catch (...) {
            }
            const bool first = ToldUnrecovered.insert(p.key).second;
            if (stayed) {
                if (stayed->empty()) {
                    *stayed = why;
                    if (stayedOutdated) *stayedOutdated = outdated;
                }
            } else if (first) {
                told.push_back(UnrecoveredText(p.anulacao, p.recibo, p.kept, why, outdated));
            }
        }
    }
    ConfirmUnanswered(told);
    try {
        CloseIfOpen(Tivane.cnTivane);
    } catch (...) {
    }
}

// "o pagamento do recibo nº R1" or "a anulação do pagamento do recibo nº R1", and the ending of a
// word that agrees with it.
struct Subject
{
    std::string text;
    const char* o; // "o" or "a"
};
Subject PaymentSubject(const PaymentTransfer& t, const std::string& receipt)
{
    return t.Anulacao ? Subject{"a anulação do pagamento " + receipt, "a"} : Subject{"o pagamento " + receipt, "o"};
}

std::string Capital(std::string text)
{
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

bool EndedAsVictim(db::Connection& cn)
{
    if (cn.State() != db::adStateOpen || cn.TransactionCount() > 0) return false;
    const std::vector<db::ErrorInfo>& errors = cn.Errors();
    return !errors.empty() && errors.back().nativeError == 1205;
}

bool RecordPayment(const std::function<bool()>& LocalWrites, const PaymentTransfer& Transfer, std::string& Message,
                   PaymentEnd* End, std::vector<std::string>* RecoveredTexts)
{
    Message.clear();
    std::vector<Outcome> done;
    std::string key, notice;
    Subject subject = PaymentSubject(Transfer, "de um recibo");
    const auto ended = [&](PaymentEnd end) {
        if (End) *End = end;
        return end == PaymentEnd::Kept;
    };
    // The transfers written for a unit that was rolled back are undone under its key, as a recovery
    // does, so that a recovery elsewhere does not undo them too; then the key is forgotten. Without
    // the shared connection, those this call wrote are undone from the rows alone, the last first,
    // and the key stays for the next recovery. What could not be undone is said.
    const auto undoWritten = [&]() -> std::string {
        if (key.empty()) return {};
        bool held = false;
        std::string why, standing;
        try {
            RecoverKey(key, &held);
            return {};
        } catch (...) {
            why = modErrors::CurrentError().description;
        }
        // The key is held and the accounting database failed: the next recovery undoes them.
        if (held) {
            for (const Outcome& o : done)
                standing += "\n\r\n\r" + Standing(o.trf_id, why);
            return standing;
        }
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            const std::string why = Compensate(*it);
            if (!why.empty()) standing += "\n\r\n\r" + why;
        }
        return standing;
    };
    // Nothing of the payment was kept: the shared catalog failed (or chose it as a deadlock's victim)
    // and what the link had written for it was undone, or will be.
    const auto sharedFailed = [&](const std::string& why, bool victim, bool written, const std::string& standing) {
        if (victim) {
            Message = VictimText;
        } else {
            Message = Capital(subject.text) + " não foi gravad" + subject.o + ": " + (why.empty() ? Unreachable : why);
            if (written && standing.empty()) Message += "\n\r\n\rO movimento registado no Tivane foi anulado.";
        }
        Message += standing;
        return ended(PaymentEnd::Told);
    };
    try {
        db::Connection& shared = Data.SqlServer();
        // Its commit would come after the transfer: a transaction of the caller's is refused here.
        if (shared.TransactionCount() > 0) db::Transaction refused(shared, db::Transaction::Begin, "RecordPayment");
        // Every payment that writes a key passes here: a catalog that lacks a version of this program
        // may lack what it writes.
        if (std::string outdated = OutdatedShared(shared); !outdated.empty()) {
            Message = std::move(outdated);
            return ended(PaymentEnd::Told);
        }
        if (std::string outdated = OutdatedLinkBeforeWriting(); !outdated.empty()) {
            Message = std::move(outdated);
            return ended(PaymentEnd::Told);
        }
        if (Tivane.unverified) {
            Message = LinkFailure() + " Nada foi gravado.";
            return ended(PaymentEnd::Told);
        }
        const long recibo = PaymentReceipt(Transfer);
        subject = PaymentSubject(Transfer, OfReceipt(recibo));
        // A payment of the receipt that never committed is undone first: its transfers would be
        // counted with this one's. One that cannot be undone yet refuses this one.
        if (recibo != 0) {
            std::vector<std::string> told;
            std::string stayed;
            bool outdated = false;
            RecoverKeys(recibo, told, &stayed, &outdated);
            if (RecoveredTexts) RecoveredTexts->insert(RecoveredTexts->end(), told.begin(), told.end());
            if (!stayed.empty() && outdated) {
                // Nothing undoes them before the upgrade: stayed names it, and says nothing was written.
                Message = "Não é possível registar " + subject.text +
                          ": um pagamento anterior deste recibo não chegou a ser gravado e os movimentos que deixou no "
                          "Tivane só podem ser anulados depois de actualizada a base de dados da contabilidade. " +
                          stayed;
                return ended(PaymentEnd::Told);
            }
            if (!stayed.empty()) {
                Message = "Não é possível registar " + subject.text +
                          ": um pagamento anterior deste recibo não chegou a ser gravado e os movimentos que deixou no "
                          "Tivane ainda não puderam ser anulados (" +
                          stayed + "). Nada foi gravado; tente de novo mais tarde.";
                return ended(PaymentEnd::Told);
            }
        }
        // The key is committed before any transfer is written and taken away in the payment's unit: a
        // key still there once no unit holds it names transfers whose payment was never kept. A key
        // taken meanwhile by a recovery (it found no transfer) is made again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            notice.clear();
            LocalFailure = {};
            RefusedAsOutdated = false;
            key = OpenPending(Transfer);
            const KeyScope scope(key);
            db::Transaction tx(shared, db::Transaction::Begin, "modSegurosTivaneAccess::RecordPayment");
            long taken = 0;
            shared.Execute("DELETE FROM tbTransferencias_Pendentes WHERE chave = " + Text(Variant(key)), &taken);
            if (taken != 1) continue;
            if (!LocalWrites()) {
                const bool victim = EndedAsVictim(shared);
                tx.Rollback();
                ClosePending(key);
                if (victim) {
                    Message = VictimText;
                    return ended(PaymentEnd::Told);
                }
                return ended(PaymentEnd::NotWritten);
            }
            std::string why;
            std::vector<Recorded> recorded;
            if (Transfer.Anulacao && Transfer.Tipo == 1)
                recorded = RecordedTransfers(Transfer.Tipo, Transfer.Related_ID);
            if (!recorded.empty()) {
                why = ReverseEach(Transfer, recorded, done, notice);
            } else {
                Outcome one = Transfer.Anulacao ? Reverse(Transfer.Valor, Transfer.Contacto_ID, Transfer.Tipo,
                                                          Transfer.DataMovimento, Transfer.Related_ID, true)
                                                : Record({Transfer.Conta_ID,
                                                          Transfer.Valor,
                                                          Transfer.Modo_Pag_ID,
                                                          Transfer.Contacto_ID,
                                                          1,
                                                          Transfer.Tipo,
                                                          Transfer.DataMovimento,
                                                          Transfer.Related_ID,
                                                          Transfer.Doc_No,
                                                          {}},
                                                         true);
                why = one.message;
                notice = one.notice;
                if (one.trf_id != 0) done.push_back(std::move(one));
            }
            if (!why.empty()) {
                const SharedSideFailure failure = LocalFailure;
                tx.Rollback();
                if (RefusedAsOutdated && done.empty()) {
                    // Refused before any transfer: the key names nothing.
                    ClosePending(key);
                    try {
                        CloseIfOpen(Tivane.cnTivane);
                    } catch (...) {
                    }
                    Message = why;
                    return ended(PaymentEnd::Told);
                }
                const std::string standing = undoWritten();
                if (failure.failed) return sharedFailed(why, failure.victim, true, standing);
                Message = why + standing;
                return ended(PaymentEnd::Refused);
            }
            try {
                tx.Commit();
            } catch (...) {
                // The answer to the commit was lost: only the key can say whether the unit was kept.
                const modErrors::TrappedError e = modErrors::CurrentError();
                modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "RecordPayment", e.number, e.description);
                bool held = false, undone = false;
                std::string standing;
                try {
                    // Still there, the unit was not kept, and its transfers are undone now; gone, it was
                    // kept or another recovery undid it. Without a connection, the next recovery decides.
                    undone = RecoverKey(key, &held).has_value();
                } catch (...) {
                    const std::string why = modErrors::CurrentError().description;
                    for (const Outcome& o : done)
                        standing += "\n\r\n\r" + Standing(o.trf_id, why);
                }
                try {
                    CloseIfOpen(Tivane.cnTivane);
                } catch (...) {
                }
                if (undone || held) return sharedFailed(e.description, false, !done.empty(), standing);
                Message = "Não foi possível confirmar se " + subject.text + " ficou gravad" + subject.o +
                          ": a ligação à base de dados falhou ao gravar (" + e.description +
                          ").\n\r\n\rSerá verificado logo que a ligação volte (ao abrir de novo este recibo ou ao "
                          "iniciar o programa): se não ficou gravad" +
                          subject.o + ", os movimentos registados no Tivane serão anulados e será avisado.";
                return ended(PaymentEnd::Unconfirmed);
            }
            CloseIfOpen(Tivane.cnTivane);
            Message = notice;
            return ended(PaymentEnd::Kept);
        }
        throw core::RuntimeError(5, "Não foi possível reservar o registo do movimento no Tivane.");
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        const bool victim = VictimOf();
        modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "RecordPayment", e.number, e.description);
        const std::string outdated = OutdatedAfterRefusal();
        if (!outdated.empty() && done.empty()) {
            // Refused before any transfer: the key names nothing.
            if (!key.empty()) ClosePending(key);
            try {
                CloseIfOpen(Tivane.cnTivane);
            } catch (...) {
            }
            Message = outdated;
            return ended(PaymentEnd::Told);
        }
        const std::string standing = undoWritten();
        try {
            CloseIfOpen(Tivane.cnTivane);
        } catch (...) {
        }
        if (victim) return sharedFailed(e.description, true, !done.empty(), standing);
        // Either database may have failed here: the link's form, as the callers have always shown it.
        Message = (!outdated.empty() ? outdated : e.description.empty() ? Unreachable : e.description) + standing;
        return ended(PaymentEnd::Refused);
    }
}

std::vector<std::string> RecoverPendingTransfers(long Recibo_ID)
{
    std::vector<std::string> told;
    if (Recibo_ID == 0) {
        // The component's first connection: an accounting catalog this program has not upgraded is
        // named once, and its keys wait for it (each would fail for the same reason).
        std::string outdated;
        try {
            outdated = OutdatedLinkBeforeWriting();
        } catch (...) {
            const modErrors::TrappedError e = modErrors::CurrentError();
            modErrors::ReportError(LinkTexts, "TivaneEmpresaID", "RecoverPendingTransfers", e.number, e.description);
        }
        if (!outdated.empty()) {
            // Nothing was being written: the user learns what the upgrade holds back, not the refusal's words.
            if (Tivane.toldOutdated.insert({Tivane.strTivaneHost, Tivane.strTivaneDatabase}).second)
                told.push_back(dbschema::OutdatedAccountingText(Reached(Tivane.strTivaneHost),
                                                                Tivane.strTivaneDatabase,
                                                                dbschema::OutdatedWhen::FirstConnection));
            return told;
        }
    }
    RecoverKeys(Recibo_ID, told, nullptr);
    return told;
}

} // namespace policies::modSegurosTivaneAccess
