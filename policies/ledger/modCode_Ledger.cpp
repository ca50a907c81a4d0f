#include "policies/ledger/modCode_Ledger.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"
#include "policies/host/Trap.h"

#include <optional>
#include <string_view>
#include <utility>

namespace policies::modCode {

using core::Currency;
using core::Variant;

namespace {

// Line breaks of the "POC" messages: line feed, carriage return, twice, in that order.
const std::string PocBreak = "\n\r\n\r";
const std::string PocTail = "Informe a Zerband sobre este problema indicado o conteúdo desta mensagem.";
const std::string PocTailComma = "Informe a Zerband sobre este problema, indicado o conteúdo desta mensagem.";
// The server's number for a row whose key is taken.
constexpr long DuplicateKey = 2627;

std::string Number(const Variant& value) { return modData::FormatSQLValue(value, 2); }
std::string Text(const Variant& value) { return modData::FormatSQLValue(value, 3); }
// A text that is never null: the user name, codes and sub-codes.
std::string Quoted(const std::string& value) { return modData::FormatSQLValue(Variant(value), 4); }

// A statement's text written once into a buffer of its final size: a posting writes a dozen.
template <class... Parts>
std::string Cat(const Parts&... parts)
{
    std::string text;
    text.reserve((std::string_view(parts).size() + ...));
    (text.append(std::string_view(parts)), ...);
    return text;
}

bool PocMessage(const std::string& text, const std::string& tail = PocTail)
{
    ui::MsgBox(text + PocBreak + tail, ui::vbCritical, "POC");
    return false;
}

// A code column counts when it holds something besides blanks.
bool Counts(db::Recordset& rs, const char* column)
{
    const Variant v = rs[column].Value();
    if (v.IsString()) return v.StringRef().find_first_not_of(' ') != std::string::npos;
    return !v.IsNull() && !core::Trim(core::CStr(v)).empty();
}

// The code of one account of the type row: the _credito column wins when both count.
std::string AccountCode(db::Recordset& rs, const std::string& debito, const std::string& credito)
{
    if (Counts(rs, credito.c_str())) return core::CStr(rs[credito].Value());
    if (Counts(rs, debito.c_str())) return core::CStr(rs[debito].Value());
    return {};
}

// The key of a contact of a kind (1 company, 2 client, 3 insurer): nothing when the kind is unknown
// or the contact has no row of that kind.
std::optional<long> ContactKey(long kind, long contacto)
{
    const char* table = kind == 1 ? "tbEmpresas" : kind == 2 ? "tbClientes" : kind == 3 ? "tbSeguradoras" : nullptr;
    const char* key = kind == 1 ? "empresa_id" : kind == 2 ? "cliente_id" : "seguradora_id";
    if (!table) return std::nullopt;
    db::Recordset rs(Data.SqlServer(), Cat("SELECT * FROM ", table, " WHERE contacto_id = ", Number(Variant(contacto))));
    if (rs.EOF()) return std::nullopt;
    return long(core::CLng(rs[key].Value()));
}

struct Account
{
    std::string typeCode; // as the movement type gives it
    long conta_id = 0;
    std::string codigo;
    std::string descrit;
};

struct SubAccount
{
    long sub_conta_id = 0;
    std::string subcodigo;
    Variant descrit; // Null or text
};

// Sub-code of a new sub-account: with the account's code, 11 characters when the code is short
// enough. The company's is 1, the others' the contact's key, zero-padded.
std::string SubCode(const std::string& accountCode, long kind, long key)
{
    const long width = 11 - long(core::Len(accountCode));
    if (kind == 1) return width - 1 > 0 ? std::string(std::size_t(width - 1), '0') + "1" : "1";
    std::string digits = std::to_string(key);
    if (long(digits.size()) < width) digits.insert(0, std::size_t(width - long(digits.size())), '0');
    return digits;
}

std::optional<SubAccount> FindOrCreateSubAccount(const Account& account, long contacto, long kind, long key)
{
    db::Connection& cn = Data.SqlServer();
    {
        db::Recordset rs(cn, Cat("SELECT * FROM tbPOC_SubContas WHERE conta_id = ", Number(Variant(account.conta_id)),
                                 " AND contacto_id = ", Number(Variant(contacto))));
        if (!rs.EOF()) {
            const Variant descrit = rs["descrit"].Value();
            return SubAccount{long(core::CLng(rs["sub_conta_id"].Value())), core::CStr(rs["subcodigo"].Value()),
                              descrit.IsNull() ? Variant(std::string()) : descrit};
        }
    }
    SubAccount sub;
    sub.subcodigo = SubCode(account.typeCode, kind, key);
    const std::string head = "INSERT INTO tbPOC_SubContas (conta_id, subcodigo, system, descrit, obs, contacto_id, "
                             "created_date, created_by) VALUES (" +
                             Number(Variant(account.conta_id)) + ", " + Quoted(sub.subcodigo) + ", 1, ";
    const std::string tail =
        Number(Variant(contacto)) + ", GETDATE(), " + Quoted(Data.strCurrentUser) + ")";
    if (kind == 1) {
        cn.Execute(head + "'Subconta do Sistema', null, " + tail);
        sub.descrit = Variant("Subconta do Sistema");
    } else {
        std::string name;
        {
            db::Recordset rs(cn, "SELECT * FROM tbContactos WHERE contacto_id = " + Number(Variant(contacto)));
            if (!rs.EOF() && !rs["nome_union"].IsNull()) name = core::CStr(rs["nome_union"].Value());
        }
        cn.Execute(head + Text(Variant(name)) + (kind == 2 ? ", 'Segurado', " : ", 'Companhia de Seguros', ") + tail);
        sub.descrit = Variant(core::Trim(name));
    }
    db::Recordset rs(cn, "SELECT @@Identity as last");
    if (rs.EOF()) return std::nullopt;
    sub.sub_conta_id = core::CLng(rs["last"].Value());
    return sub;
}

std::optional<Account> FindAccount(const std::string& code)
{
    db::Recordset rs(Data.SqlServer(), Cat("SELECT * FROM tbPOC_Contas WHERE codigo = ", Quoted(code)));
    if (rs.EOF()) return std::nullopt;
    return Account{code, long(core::CLng(rs["conta_id"].Value())), core::CStr(rs["codigo"].Value()),
                   core::CStr(rs["descrit"].Value())};
}

long Identity()
{
    db::Recordset rs(Data.SqlServer(), "SELECT @@Identity as last");
    if (rs.EOF()) return 0;
    return core::CLng(rs["last"].Value());
}

// Runs the statement and tells whether it changed a row; a row that another writer has just added
// under the same key counts as there.
bool ChangedOrTaken(const std::string& sql, bool insert)
{
    try {
        long changed = 0;
        Data.SqlServer().Execute(sql, &changed);
        return changed > 0;
    } catch (const db::DbError& e) {
        if (!insert || e.NativeError() != DuplicateKey) throw;
        return false;
    }
}

// The first of count consecutive line numbers of the ledger. "reg_no" holds the next one; it is
// moved on before it is read, so the numbers are this writer's alone, and a rollback gives them back.
// An empty counter numbers from 1, as a missing one does.
long TakeLineNumbers(long count)
{
    db::Connection& cn = Data.SqlServer();
    const std::string increment = Cat("UPDATE tbPOC_Contadores SET contador = ISNULL(contador, 1) + ",
                                      Number(Variant(count)), " WHERE nome = 'reg_no'");
    if (!ChangedOrTaken(increment, false)) {
        // The books' first entry numbers from 1; a writer that starts them at the same moment wins
        // the key and this one moves on from there.
        if (ChangedOrTaken("INSERT INTO tbPOC_Contadores (nome, contador) VALUES ('reg_no', " +
                               Number(Variant(count + 1)) + ")",
                           true))
            return 1;
        cn.Execute(increment);
    }
    db::Recordset rs(cn, "SELECT contador FROM tbPOC_Contadores WHERE nome = 'reg_no'");
    return core::CLng(rs["contador"].Value()) - count;
}

} // namespace

bool WriteInPOC()
{
    return Trap("modCode", "WriteInPOC", false, [&]() -> bool {
        PendingPostingData& p = PendingPosting;
        db::Connection& cn = Data.SqlServer();
        // The entry is whole or not at all: in the caller's transaction, else in one of its own.
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "modCode::WriteInPOC");
        const bool fourLines = p.Valor2 != Currency(0);
        const std::string tipo = Number(Variant(p.Tipo_ID));

        // 1. The movement type: journal, name, kinds and accounts.
        long diario = 0, kind1 = 0, kind2 = 0;
        std::string tipoDescrit;
        Account accounts[4];
        bool line1Debit = false, line3Debit = false;
        {
            db::Recordset rs(cn, Cat("SELECT * FROM tbContactos_ContasCorrentes_Tipos WHERE tipo_id = ", tipo));
            if (rs.EOF()) return PocMessage("ERRO 004: não foi possível abrir o tipo do lançamento na conta POC..");
            diario = core::CLng(rs["tipo_diario_id"].ValueOr(Variant(0)));
            tipoDescrit = core::CStr(rs["descrit"].Value());
            if (rs["conta1_tipo"].IsNull()) return PocMessage("ERRO 020: não foi possível determinar o tipo de conta 1.");
            if (rs["conta2_tipo"].IsNull()) return PocMessage("ERRO 021: não foi possível determinar o tipo de conta 2.");
            kind1 = core::CLng(rs["conta1_tipo"].Value());
            kind2 = core::CLng(rs["conta2_tipo"].Value());
            accounts[0].typeCode = AccountCode(rs, "contacto1_debito", "contacto1_credito");
            accounts[1].typeCode = AccountCode(rs, "contacto2_debito", "contacto2_credito");
            line1Debit = Counts(rs, "contacto1_debito");
            if (fourLines) {
                accounts[2].typeCode = AccountCode(rs, "contacto1_debito_2", "contacto1_credito_2");
                accounts[3].typeCode = AccountCode(rs, "contacto2_debito_2", "contacto2_credito_2");
                line3Debit = Counts(rs, "contacto1_debito_2");
            }
        }

        // 2. Contact 1's key; the legs may have come in either order, so the contact of kind 1 is
        // looked for among both.
        std::optional<long> key1 = ContactKey(kind1, p.Contacto1);
        if (kind1 >= 1 && kind1 <= 3 && (!key1 || *key1 == 0)) {
            if (const std::optional<long> other = ContactKey(kind1, p.Contacto2)) {
                key1 = other;
                std::swap(p.Contacto1, p.Contacto2);
            }
        }
        if (!key1 || *key1 == 0)
            return PocMessage("ERRO 002: não foi possível determinar a Key (nº da conta POC) do Contacto1.");
        // 3. Contact 2's key.
        const std::optional<long> key2 = ContactKey(kind2, p.Contacto2);
        if (!key2 || *key2 == 0)
            return PocMessage("ERRO 003: não foi possível determinar a Key (nº da conta POC) do Contacto2.");

        // 4. The accounts in the chart; nothing is written before they are all found.
        const int accountCount = fourLines ? 4 : 2;
        for (int i = 0; i < accountCount; ++i) {
            std::optional<Account> found = FindAccount(accounts[i].typeCode);
            if (!found)
                return PocMessage("ERRO 00" + std::to_string(5 + i) + ": não foi possível abrir a conta do POC indicado '" +
                                  accounts[i].typeCode + "'");
            accounts[i] = *found;
        }

        // 7. The line numbers, taken before anything of the entry is written: the counter is moved on
        // first, inside the entry's transaction, so that two people posting at once never get the
        // same numbers, and its row stays held until the entry is done, so that the sub-accounts
        // below are looked for and created by one posting at a time.
        const long lines = fourLines ? 4 : 2;
        const long regNo = TakeLineNumbers(lines);

        // 5. Each contact's sub-account under each of its accounts.
        SubAccount subs[4];
        for (int i = 0; i < accountCount; ++i) {
            const bool first = i % 2 == 0;
            std::optional<SubAccount> sub = FindOrCreateSubAccount(accounts[i], first ? p.Contacto1 : p.Contacto2,
                                                                   first ? kind1 : kind2, first ? *key1 : *key2);
            if (!sub)
                return PocMessage("ERRO " + std::string(i == 0 ? "009" : i == 1 ? "010" : i == 2 ? "011" : "012") +
                                      ": não foi possível criar uma subconta do POC.",
                                  PocTailComma);
            subs[i] = *sub;
        }

        // 6. The header.
        const std::string user = Quoted(Data.strCurrentUser);
        cn.Execute(Cat("INSERT INTO tbPOC_Lancamentos (data, tipo_diario_id, created_by, obs, valor, finalizado, "
                       "sistema, tipo_id) VALUES (GETDATE(),",
                       Number(Variant(diario)), ", ", user, ",", Text(Variant(Cat(tipoDescrit, ": ", p.Descrit))), ",",
                       Number(Variant(p.Valor1)), ",1,1, ", tipo, ")"));
        const long lancamento = Identity();
        if (lancamento == 0)
            return PocMessage("ERRO 013: não foi possível criar um novo lancamento no POC.", PocTailComma);

        // 7. The accounting year.
        long ano = 0;
        {
            db::Recordset rs(cn, "SELECT * FROM tbPOC_Contadores WHERE nome = 'ano'");
            if (rs.EOF()) {
                ano = core::Year(core::CDate(GetServerDate()));
                cn.Execute("INSERT INTO tbPOC_Contadores (nome, contador) VALUES ('ano', " + Number(Variant(ano)) + ")");
            } else {
                ano = core::CLng(rs["contador"].Value());
            }
        }

        // 8, 9. The lines, two by two, each pair on opposite sides for the same amount. What the lines
        // share is written once.
        const std::string entry = Number(Variant(lancamento));
        const std::string year = Number(Variant(ano));
        const std::string texts = Cat(", GETDATE(), ", Text(Variant(tipoDescrit)), ",", Text(Variant(p.Descrit)));
        const std::string tail = Cat(",", tipo, ", ", Number(Variant(p.Related_ID)), ")");
        auto line = [&](int i, bool debit, Currency amount) {
            const Account& a = accounts[i];
            const SubAccount& s = subs[i];
            const std::string value = Number(Variant(amount));
            cn.Execute(Cat("INSERT INTO tbPOC_Lancamentos_Details (lancamento_id, reg_no, ano, conta_id, conta, "
                           "conta_descrit, sub_conta_id, sub_conta, sub_conta_descrit, data, descrit, ref, debito, "
                           "credito, tipo_id, related_id) VALUES (",
                           entry, ",", Number(Variant(regNo + i)), ",", year, ",", Number(Variant(a.conta_id)), ",",
                           Text(Variant(a.codigo)), ",", Text(Variant(a.descrit)), ",", Number(Variant(s.sub_conta_id)),
                           ",", Text(Variant(s.subcodigo)), ",", Text(s.descrit), texts, debit ? ", " : ", 0, ", value,
                           debit ? ", 0" : "", tail));
        };
        line(0, line1Debit, p.Valor1);
        line(1, !line1Debit, p.Valor1);
        if (fourLines) {
            line(2, line3Debit, p.Valor2);
            line(3, !line3Debit, p.Valor2);
        }
        tx.Commit();
        return true;
    });
}

bool WriteInContasCorrentes(long Contacto_ID, long Tipo_ID, long Related_ID, Currency Debito, Currency Credito,
                            const std::string& Descrit)
{
    const bool ok = Trap("modCode", "WriteInContasCorrentes", false, [&]() -> bool {
        PendingPostingData& p = PendingPosting;
        if (!p.InProgress) p.Reset();
        db::Connection& cn = Data.SqlServer();

        const std::string contacto = Number(Variant(Contacto_ID));
        const std::string tipo = Number(Variant(Tipo_ID));
        const std::string debito = Number(Variant(Debito));
        const std::string credito = Number(Variant(Credito));
        cn.Execute(Cat("INSERT INTO tbContactos_ContasCorrentes (contacto_id,tipo_id,related_id, data, debito, "
                       "credito, descrit, created_by) VALUES ( ",
                       contacto, ",", tipo, ",", Number(Variant(Related_ID)), ",GETDATE(),", debito, ",", credito, ",",
                       Text(Variant(Descrit)), ",", Quoted(Data.strCurrentUser), ")"));

        {
            // Added to in place, so that two people posting for one contact at once both count; a
            // total that is Null counts as 0. The contact's first leg makes its row, unless another
            // writer has just made it.
            const std::string add = Cat("UPDATE tbContactos_Totais_Acumulados SET tdebitos = ISNULL(tdebitos, 0) + ",
                                        debito, ", tcreditos = ISNULL(tcreditos, 0) + ", credito,
                                        " WHERE contacto_id = ", contacto);
            if (!ChangedOrTaken(add, false) &&
                !ChangedOrTaken(Cat("INSERT INTO tbContactos_Totais_Acumulados (contacto_id, tdebitos, tcreditos) "
                                    "VALUES (",
                                    contacto, ", ", debito, ", ", credito, ")"),
                                true))
                cn.Execute(add);
        }

        const Currency amount = Debito != Currency(0) ? Debito : Credito;
        if (p.InProgress) {
            if (p.LegCount >= p.LegsExpected) {
                p.InProgress = false;
                return true;
            }
            ++p.LegCount;
            if (p.LegCount == 2) p.Contacto2 = Contacto_ID;
            else if (p.LegCount == 3) p.Valor2 = amount;
            if (p.LegCount == p.LegsExpected) {
                p.InProgress = false;
                return WriteInPOC();
            }
            return true;
        }

        p.InProgress = true;
        p.LegsExpected = 2;
        {
            db::Recordset rs(cn, Cat("SELECT * FROM tbContactos_ContasCorrentes_Tipos WHERE tipo_id=", tipo));
            if (rs.EOF())
                return PocMessage("ERRO 001: não foi possível abrir o tipo do lançamento na conta POC.");
            for (const char* column : {"contacto1_debito_2", "contacto1_credito_2", "contacto2_debito_2",
                                       "contacto2_credito_2"})
                if (Counts(rs, column)) p.LegsExpected = 4;
        }
        p.LegCount = 1;
        p.Tipo_ID = Tipo_ID;
        p.Related_ID = Related_ID;
        p.Contacto1 = Contacto_ID;
        p.Valor1 = amount;
        // The ledger keeps the description between its apostrophes, as the current-account row
        // received it.
        p.Descrit = "'" + core::Trim(Descrit) + "'";
        return true;
    });
    // A failed leg leaves no movement for the next one to complete.
    if (!ok) PendingPosting.Reset();
    return ok;
}

void BeginPostingEvent() { PendingPosting.Reset(); }

namespace {

// The legs of one movement, in the caller's transaction or one of its own. The legs after the first
// pair take `then` (a changed total's reversal keeps the stored number, its new pair the typed one).
bool PostLegs(long Tipo_ID, long Related_ID, const std::vector<MovementLeg>& legs, const std::string& Descrit,
              const std::string& then)
{
    BeginPostingEvent();
    const bool ok = Trap("modCode", "PostMovement", false, [&]() -> bool {
        db::Transaction tx(Data.SqlServer(), db::Transaction::JoinOrBegin, "modCode::PostMovement");
        for (std::size_t i = 0; i < legs.size(); ++i)
            if (!WriteInContasCorrentes(legs[i].Contacto_ID, Tipo_ID, Related_ID, legs[i].Debito, legs[i].Credito,
                                        i < 2 ? Descrit : then))
                return false;
        if (PendingPosting.InProgress)
            core::Raise(core::errInvalidProcedureCall,
                        "O movimento do tipo " + std::to_string(Tipo_ID) + " tem " + std::to_string(legs.size()) +
                            " partes e o tipo pede " + std::to_string(PendingPosting.LegsExpected) + ".");
        tx.Commit();
        return true;
    });
    if (!ok) PendingPosting.Reset();
    return ok;
}

// 2, or 4 for a type with second accounts; 0 when the type has no row.
int LegsOfType(long Tipo_ID)
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT * FROM tbContactos_ContasCorrentes_Tipos WHERE tipo_id=" + Number(Variant(Tipo_ID)));
    if (rs.EOF()) return 0;
    for (const char* column : {"contacto1_debito_2", "contacto1_credito_2", "contacto2_debito_2", "contacto2_credito_2"})
        if (Counts(rs, column)) return 4;
    return 2;
}

// The pair that posts `amount` between the client and a counterpart, the client debited when
// clientDebit.
std::vector<MovementLeg> Pair(long client, long other, Currency amount, bool clientDebit)
{
    const Currency zero;
    if (clientDebit) return {{client, amount, zero}, {other, zero, amount}};
    return {{client, zero, amount}, {other, amount, zero}};
}

// The mirror of what a counterpart holds (debits less credits): the client debited by what the
// counterpart was debited.
std::vector<MovementLeg> Mirror(long client, long other, Currency saldo)
{
    return saldo > Currency() ? Pair(client, other, saldo, true) : Pair(client, other, -saldo, false);
}

bool PostPairs(long Tipo_ID, long Recibo_ID, const std::vector<std::vector<MovementLeg>>& pairs,
               const std::string& Descrit)
{
    for (const std::vector<MovementLeg>& legs : pairs)
        if (!PostLegs(Tipo_ID, Recibo_ID, legs, Descrit, Descrit)) return false;
    return true;
}

} // namespace

bool PostMovement(const Movement& movement)
{
    return PostLegs(movement.Tipo_ID, movement.Related_ID, movement.Legs, movement.Descrit, movement.Descrit);
}

bool CarriesReceiptAmount(long Tipo_ID)
{
    switch (Tipo_ID) {
    case 1: case 2: case 3: case 11: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
    case 25: case 26: case 27: case 37: case 38: case 39: case 40: case 78:
        return true;
    default:
        return false;
    }
}

ReceiptPosition PostedPosition(long Recibo_ID)
{
    std::string codes;
    for (long tipo = 1; tipo <= 78; ++tipo)
        if (CarriesReceiptAmount(tipo)) codes += (codes.empty() ? "" : ", ") + std::to_string(tipo);
    ReceiptPosition position;
    db::Recordset rs(Data.SqlServer(),
                     "SELECT contacto_id, SUM(debito) AS debitos, SUM(credito) AS creditos FROM "
                     "tbContactos_ContasCorrentes WHERE related_id = " +
                         Number(Variant(Recibo_ID)) + " AND tipo_id IN (" + codes + ") GROUP BY contacto_id");
    for (; !rs.EOF(); rs.MoveNext()) {
        position.Posted = true;
        const Currency saldo = core::CCur(rs["debitos"].ValueOr(Variant(Currency()))) -
                               core::CCur(rs["creditos"].ValueOr(Variant(Currency())));
        if (saldo != Currency()) position.Saldos[core::CLng(rs["contacto_id"].ValueOr(Variant(0L)))] = saldo;
    }
    return position;
}

std::vector<std::vector<MovementLeg>> ReversingPairs(long Recibo_ID, const ReversalBasis& basis)
{
    const ReceiptPosition position = PostedPosition(Recibo_ID);
    std::vector<std::vector<MovementLeg>> pairs;
    if (!position.Posted) {
        if (basis.Seguradora_ID == 0)
            core::Raise(core::errInvalidProcedureCall, "A anuidade do recibo não tem seguradora.");
        pairs.push_back(Pair(basis.Contacto_ID, basis.Seguradora_ID, basis.Valor, !basis.ClientCredit));
        return pairs;
    }
    for (const auto& [contacto, saldo] : position.Saldos)
        if (contacto != basis.Contacto_ID) pairs.push_back(Mirror(basis.Contacto_ID, contacto, saldo));
    return pairs;
}

bool ReverseReceipt(long Tipo_ID, long Recibo_ID, const std::string& Descrit, const ReversalBasis& basis)
{
    return PostPairs(Tipo_ID, Recibo_ID, ReversingPairs(Recibo_ID, basis), Descrit);
}

bool MoveReceiptLegs(long Anulacao_Tipo_ID, long Emissao_Tipo_ID, long Recibo_ID, const std::string& Descrit,
                     long Contacto_ID, long Seguradora_ID)
{
    const ReceiptPosition position = PostedPosition(Recibo_ID);
    std::vector<std::vector<MovementLeg>> away;
    Currency moved; // what the other insurers held, debits less credits
    for (const auto& [contacto, saldo] : position.Saldos) {
        if (contacto == Contacto_ID || contacto == Seguradora_ID) continue;
        away.push_back(Mirror(Contacto_ID, contacto, saldo));
        moved += saldo;
    }
    if (!PostPairs(Anulacao_Tipo_ID, Recibo_ID, away, Descrit)) return false;
    if (moved == Currency()) return true;
    // The new insurer takes the side the others held; the client's own balance is unchanged.
    const std::vector<MovementLeg> legs = moved > Currency() ? Pair(Contacto_ID, Seguradora_ID, moved, false)
                                                             : Pair(Contacto_ID, Seguradora_ID, -moved, true);
    return PostLegs(Emissao_Tipo_ID, Recibo_ID, legs, Descrit, Descrit);
}

bool PostReceiptChange(const ReceiptChange& c)
{
    const long client = c.Basis.Contacto_ID;
    if (c.Anulacao_Tipo_ID != 0 &&
        !MoveReceiptLegs(c.Anulacao_Tipo_ID, c.Emissao_Tipo_ID, c.Recibo_ID, c.DescritAntes, client, c.Seguradora_ID))
        return false;
    const std::vector<std::vector<MovementLeg>> reversal = ReversingPairs(c.Recibo_ID, c.Basis);
    // The new amount goes the other way round from the reversal.
    const std::vector<MovementLeg> fresh = Pair(client, c.Seguradora_ID, c.Valor, c.Basis.ClientCredit);
    if (LegsOfType(c.Tipo_ID) != 4) {
        if (!PostPairs(c.Tipo_ID, c.Recibo_ID, reversal, c.DescritAntes)) return false;
        return PostLegs(c.Tipo_ID, c.Recibo_ID, fresh, c.DescritDepois, c.DescritDepois);
    }
    // One entry of four lines holds one client and one insurer.
    if (reversal.empty() && c.Emissao_Tipo_ID != 0)
        return PostLegs(c.Emissao_Tipo_ID, c.Recibo_ID, fresh, c.DescritDepois, c.DescritDepois);
    if (reversal.size() != 1 || reversal[0][1].Contacto_ID != c.Seguradora_ID)
        core::Raise(core::errInvalidProcedureCall, "O recibo " + std::to_string(c.Recibo_ID) +
                                                       " tem movimentos noutra seguradora que não podem ser alterados "
                                                       "num só lançamento.");
    std::vector<MovementLeg> legs = reversal[0];
    legs.insert(legs.end(), fresh.begin(), fresh.end());
    return PostLegs(c.Tipo_ID, c.Recibo_ID, legs, c.DescritAntes, c.DescritDepois);
}

} // namespace policies::modCode
