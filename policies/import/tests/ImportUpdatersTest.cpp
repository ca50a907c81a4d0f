// The column updaters of a stored receipt: what each kind leaves alone, compares equal or writes,
// the exact change-log entries, and what a failed probe or write leaves (false, no entry).
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportUpdaters.h"
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;
using core::Variant;

namespace {

std::string S(long v) { return std::to_string(v); }

std::string Show(const Variant& v)
{
    if (v.IsNull()) return "Null";
    if (v.IsDate()) return core::Format(v, "yyyy-mm-dd hh:nn");
    if (v.IsString()) return core::CStr(v);
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", core::CDbl(v));
    return text;
}

using Call = std::function<bool(StoredReceipt&)>;

class Updaters : public ::testing::Test, protected policies::testing::ImportFixture
{
protected:

    long Receipt(const std::string& column, const std::string& stored)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, " + column + ") VALUES (1, " +
                                stored + ")");
    }
    struct Outcome
    {
        bool ok = false;
        std::string log, result;
    };
    // The updaters on the receipt's row as read before them, in an import's frame that commits.
    Outcome Apply(long recibo, const Call& call)
    {
        Outcome out;
        std::string warnings;
        ImportFrame frame("Importar", warnings);
        out.result = frame.Run([&](ImportFrame& f) {
            f.BeginAsWriter(ReceiptMoneyLock(recibo));
            db::Recordset row(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo),
                              db::adOpenStatic);
            StoredReceipt s{f, row, recibo, out.log};
            out.ok = call(s);
        });
        return out;
    }
    Variant Stored(const std::string& column, long recibo)
    {
        return Committed("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo));
    }
};

Call Date(const char* column, const char* label, Variant value)
{
    return [=](StoredReceipt& s) { return iUpdateDate(s, column, value, label); };
}
Call Text(const char* column, const char* label, const char* value)
{
    return [=](StoredReceipt& s) { return iUpdateText(s, column, Variant(std::string(value)), label); };
}
Call Whole(const char* column, const char* label, Variant value, bool force = false)
{
    return [=](StoredReceipt& s) { return iUpdateNumber(s, column, value, label, force); };
}
Call Amount(const char* column, const char* label, double value)
{
    return [=](StoredReceipt& s) { return iUpdateValue(s, column, Variant(Currency::FromDouble(value)), label); };
}
Call Fraction(const char* column, const char* label, double value)
{
    return [=](StoredReceipt& s) { return iUpdatePercent(s, column, Variant(value), label); };
}

TEST_F(Updaters, EachKindLeavesAloneComparesAndWrites)
{
    const struct
    {
        const char* what;
        const char* column;
        const char* stored;
        Call call;
        const char* after; // the column afterwards
        const char* log;
    } cases[] = {
        // Dates.
        {"a date for a Null", "data_emissao", "NULL", Date("data_emissao", "Data Emissão", Variant(DateSerial(2024, 3, 5))),
         "2024-03-05 00:00", "\nData Emissão: (vazio) -> 05-03-2024"},
        {"01-01-1900 left alone", "data_emissao", "'2024-03-05'",
         Date("data_emissao", "Data Emissão", Variant(DateSerial(1900, 1, 1))), "2024-03-05 00:00", ""},
        {"the zero date left alone", "data_emissao", "'2024-03-05'",
         Date("data_emissao", "Data Emissão", Variant(core::ZeroDate)), "2024-03-05 00:00", ""},
        {"the same day at another time", "data_vencimento", "'2024-03-05 10:30'",
         Date("data_vencimento", "Data Vencimento", Variant(DateSerial(2024, 3, 5))), "2024-03-05 10:30", ""},
        {"another day", "data_vencimento", "'2024-03-05'",
         Date("data_vencimento", "Data Vencimento", Variant(DateSerial(2024, 4, 1))), "2024-04-01 00:00",
         "\nData Vencimento: 05-03-2024 -> 01-04-2024"},
        // Texts.
        {"another case only", "motivo", "'abc'", Text("motivo", "Motivo", "ABC"), "abc", ""},
        {"blank left alone", "motivo", "'abc'", Text("motivo", "Motivo", "   "), "abc", ""},
        {"a text for a Null, trimmed", "motivo", "NULL", Text("motivo", "Motivo", " X1 "), "X1",
         "\nMotivo: (vazio) -> X1"},
        {"another text", "guia_no", "'G1'", Text("guia_no", "Guia No", "G2"), "G2", "\nGuia No: G1 -> G2"},
        // Whole numbers: only upwards.
        {"2 to 3", "tipo_premio_id", "2", Whole("tipo_premio_id", "Tipo Prémio", Variant(3L)), "3",
         "\nTipo Prémio: 2 -> 3"},
        {"3 to 2 never", "tipo_premio_id", "3", Whole("tipo_premio_id", "Tipo Prémio", Variant(2L)), "3", ""},
        {"2 to 2,0005 equal", "tipo_premio_id", "2", Whole("tipo_premio_id", "Tipo Prémio", Variant(2.0005)), "2", ""},
        {"0 left alone", "pagamento_site", "5", Whole("pagamento_site", "Pagamento no Site", Variant(0L)), "5", ""},
        {"0 forced onto a Null", "pagamento_site", "NULL",
         Whole("pagamento_site", "Pagamento no Site", Variant(0L), true), "0", "\nPagamento no Site: (vazio) -> 0"},
        {"ids above single precision", "sinistro_id", "16777216", Whole("sinistro_id", "Sinistro", Variant(16777217L)),
         "16777217", "\nSinistro: 16777216 -> 16777217"},
        // Amounts: to the cent.
        {"10,004 against 10,001", "premio_simples", "10.004", Amount("premio_simples", "Prémio Simples", 10.001),
         "10.004", ""},
        {"10 to 10,01", "premio_simples", "10", Amount("premio_simples", "Prémio Simples", 10.01), "10.01",
         "\nPrémio Simples: 10 -> 10,01"},
        {"an amount 0 left alone", "premio_simples", "5", Amount("premio_simples", "Prémio Simples", 0), "5", ""},
        // Fractions: both ways, at four decimals.
        {"0,1 to 0,08", "comissao_m_perc", "0.1", Fraction("comissao_m_perc", "Comissão Mediação %", 0.08), "0.08",
         "\nComissão Mediação %: 0,1 -> 0,08"},
        {"0,1 against 0,10004", "comissao_m_perc", "0.1", Fraction("comissao_m_perc", "Comissão Mediação %", 0.10004),
         "0.1", ""},
        {"a fraction for a Null", "comissao_m_perc", "NULL",
         Fraction("comissao_m_perc", "Comissão Mediação %", 0.08), "0.08", "\nComissão Mediação %: (vazio) -> 0,08"},
        {"a fraction 0 left alone", "comissao_m_perc", "0.1", Fraction("comissao_m_perc", "Comissão Mediação %", 0),
         "0.1", ""},
        // A column the row lacks.
        {"no such column", "motivo", "'abc'", Text("nao_existe", "Nada", "X"), "abc", ""},
    };
    for (const auto& c : cases) {
        const long id = Receipt(c.column, c.stored);
        const Outcome o = Apply(id, c.call);
        EXPECT_EQ(o.result, "") << c.what;
        EXPECT_TRUE(o.ok) << c.what;
        EXPECT_EQ(o.log, c.log) << c.what;
        EXPECT_EQ(Show(Stored(c.column, id)), c.after) << c.what;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Updaters, TwoChangesAreLoggedInOrderWithTheValuesReadBefore)
{
    const long id = component.Insert(
        "INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, motivo, premio_simples) VALUES (1, NULL, 100)");
    const Outcome o = Apply(id, [](StoredReceipt& s) {
        return iUpdateText(s, "motivo", Variant(std::string("X1")), "Motivo") &&
               iUpdateValue(s, "premio_simples", Variant(Currency(120)), "Prémio Simples") &&
               // The row read before still holds 100: the entry says what the receipt had.
               iUpdateValue(s, "premio_simples", Variant(Currency(130)), "Prémio Simples");
    });
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.log, "\nMotivo: (vazio) -> X1\nPrémio Simples: 100 -> 120\nPrémio Simples: 100 -> 130");
    EXPECT_EQ(Show(Stored("premio_simples", id)), "130");
}

TEST_F(Updaters, AFailedProbeOrWriteGivesFalseWithoutAnEntry)
{
    const long id = Receipt("motivo", "'abc'");
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false);
    const auto change = Text("motivo", "Motivo", "novo");

    fragment = "UPDATE tbClientes_Rarireze_Recibos SET";
    Outcome o = Apply(id, change);
    fragment.clear();
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.log, "");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "iUpdateText");

    bool ok = true;
    std::string log;
    std::string warnings;
    ImportFrame frame("Importar", warnings);
    frame.Run([&](ImportFrame& f) {
        f.BeginAsWriter(ReceiptMoneyLock(id));
        db::Recordset row(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id),
                          db::adOpenStatic);
        StoredReceipt s{f, row, id, log};
        Cut(true); // the server stops answering: the probe fails
        ok = change(s);
        Cut(false);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(log, "");
    EXPECT_EQ(Show(Stored("motivo", id)), "abc");
}

} // namespace
