#include "bank_control/ucVxInfBanco.h"
#include "db/testing/TestDatabase.h"
#include "platform/com/Com.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/ConnectionObject.h"
#include "platform/ui/Form.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using bank_control::ucVxInfBanco;
using com::standins::testkit::ErrorCapture;
using com::standins::testkit::ErrorReport;
using core::Variant;

namespace {

// The host's handlers of the pane's events: records them; Error may change its arguments and
// Changed may fail.
class HostSink : public com::Class<HostSink>
{
public:
    static const com::DispatchTable<HostSink>& Members()
    {
        static const com::DispatchTable<HostSink> table{
            com::Method("Changed", &HostSink::Changed),
            com::Method("Error", &HostSink::Error),
        };
        return table;
    }
    void Changed()
    {
        ++changed;
        if (onChanged) onChanged();
    }
    void Error(Variant& ErrNumber, Variant& ErrDescription)
    {
        errors.push_back({core::CLng(ErrNumber), core::CStr(ErrDescription)});
        if (onError) onError(ErrNumber);
    }

    struct Received
    {
        long number;
        std::string description;
    };
    int changed = 0;
    std::vector<Received> errors;
    std::function<void()> onChanged;
    std::function<void(Variant&)> onError;
};

class ucVxInfBancoTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    std::shared_ptr<ucVxInfBanco> pane = std::make_shared<ucVxInfBanco>();
    Variant object{pane};
    std::shared_ptr<HostSink> sink = std::make_shared<HostSink>();

    void SetUp() override { pane->Events().Advise(sink); }
    Variant Get(const char* member) { return com::CallByName(object, member, com::vbGet); }
    template <class... A> Variant Call(const char* member, A&&... args)
    {
        return com::CallByName(object, member, com::vbMethod, std::forward<A>(args)...);
    }
    static std::shared_ptr<db::ConnectionObject> NewConnection() { return std::make_shared<db::ConnectionObject>(); }
};

TEST_F(ucVxInfBancoTest, FillAppliesThePresentArgumentsAndTheContactDecidesTheNewFlag)
{
    auto given = NewConnection();
    const Variant missing; // Empty: left out
    const struct
    {
        const char* what;
        Variant id, isNew, cn, inactive;
        bool result;
        bool expectNew;
        long expectId;
        bool expectInactive;
        long errorNumber; // 0: no Error event
    } cases[] = {
        {"contact 0 with pIsNew False", 0, false, missing, missing, true, true, 0, false, 0},
        {"contact 57 with pIsNew True", 57, true, missing, missing, true, false, 57, false, 0},
        {"pIsNew alone", missing, true, missing, missing, true, true, 12, false, 0},
        {"no arguments", missing, missing, missing, missing, true, false, 12, false, 0},
        {"every argument", "31", 0, Variant(given), -1, true, false, 31, true, 0},
        {"text that is no number", "abc", missing, Variant(given), missing, false, false, 12, false, 13},
        {"beyond the Long range", 4294967296.0, missing, missing, true, false, false, 12, false, 6},
        {"pIsNew that is no Boolean", 40, "talvez", missing, missing, false, false, 12, false, 13},
    };
    for (const auto& c : cases) {
        auto fresh = std::make_shared<ucVxInfBanco>();
        auto events = std::make_shared<HostSink>();
        fresh->Events().Advise(events);
        Variant start = 12;
        fresh->SetContacto_ID(start);
        Variant id = c.id, isNew = c.isNew, cn = c.cn, inactive = c.inactive;
        com::Args args;
        for (Variant* a : {&id, &isNew, &cn, &inactive}) {
            if (a->IsEmpty())
                args.AddMissing();
            else
                args.AddRef(*a);
        }
        ErrorCapture reports;
        const Variant result = com::Invoke(Variant(fresh), "Fill", com::vbMethod, args);
        EXPECT_EQ(core::CBool(result), c.result) << c.what;
        EXPECT_EQ(fresh->isNew(), c.expectNew) << c.what;
        EXPECT_EQ(fresh->Contacto_ID(), c.expectId) << c.what;
        EXPECT_EQ(fresh->FicheiroInactivo(), c.expectInactive) << c.what;
        if (!c.cn.IsEmpty()) {
            EXPECT_EQ(fresh->DataServer(), given) << c.what << ": the connection stays set";
        }
        if (c.errorNumber == 0) {
            EXPECT_TRUE(events->errors.empty()) << c.what;
            EXPECT_TRUE(reports.Reports().empty()) << c.what;
        } else {
            ASSERT_EQ(events->errors.size(), 1u) << c.what;
            EXPECT_EQ(events->errors[0].number, c.errorNumber) << c.what;
            EXPECT_EQ(events->errors[0].description.rfind("Erro: ", 0), 0u) << events->errors[0].description;
            EXPECT_GT(events->errors[0].description.size(), 6u) << c.what;
        }
    }
}

TEST_F(ucVxInfBancoTest, FillReportsAnErrorTheHostsHandlerLeftPending)
{
    const std::string mismatch = core::ErrorText(core::errTypeMismatch);
    const struct
    {
        const char* what;
        bool connected;
        std::function<void(Variant&)> handler;
        bool reported;
    } cases[] = {
        {"no handler connected", false, nullptr, true},
        {"a handler that leaves the error", true, [](Variant&) {}, true},
        {"a handler that clears it", true, [](Variant& n) { n = 0; }, false},
        {"a handler that sets another number", true, [](Variant& n) { n = 5; }, true},
        {"a handler that fails", true, [](Variant&) { core::Raise(core::errOverflow); }, true},
    };
    for (const auto& c : cases) {
        auto fresh = std::make_shared<ucVxInfBanco>();
        auto events = std::make_shared<HostSink>();
        events->onError = c.handler;
        if (c.connected) fresh->Events().Advise(events);
        ErrorCapture reports;
        Variant id = "abc";
        EXPECT_FALSE(core::CBool(com::CallByName(Variant(fresh), "Fill", com::vbMethod, id))) << c.what;
        std::vector<ErrorReport> expected;
        if (c.reported) expected.push_back({"VxInfBanco", "VxInfBanco", "ucVxInfBanco", "Fill", mismatch});
        EXPECT_EQ(reports.Reports(), expected) << c.what;
    }
}

TEST_F(ucVxInfBancoTest, TrappedMembersReportEveryErrorButZeroWithTheBareDescription)
{
    // The only way these members fail is a host's Changed handler failing inside Let ControlChanged.
    const struct
    {
        long number;
        const char* description;
        bool reported;
    } cases[] = {
        {3709, "Operation is not allowed when the object is closed.", true},
        {3709, "", true},
        {13, "  ", true},
        {0, "nada", false},
    };
    for (const auto& c : cases) {
        sink->onChanged = [&] { throw core::RuntimeError(c.number, c.description); };
        ErrorCapture reports;
        Variant value = true;
        EXPECT_NO_THROW(com::CallByName(object, "ControlChanged", com::vbLet, value));
        std::vector<ErrorReport> expected;
        if (c.reported)
            expected.push_back({"VxInfBanco", "VxInfBanco", "ucVxInfBanco", "Let ControlChanged", c.description});
        EXPECT_EQ(reports.Reports(), expected) << c.number << " '" << c.description << "'";
    }
}

TEST_F(ucVxInfBancoTest, ControlChangedRaisesChangedOnEveryTrueAndClearKeepsTheFlag)
{
    Variant yes = true, no = false, number = 5;
    com::CallByName(object, "ControlChanged", com::vbLet, yes);
    com::CallByName(object, "ControlChanged", com::vbLet, yes);
    EXPECT_EQ(sink->changed, 2);
    EXPECT_TRUE(core::CBool(Get("ControlChanged")));

    EXPECT_TRUE(core::CBool(Call("Clear")));
    EXPECT_TRUE(core::CBool(Get("ControlChanged"))) << "Clear leaves the flag";

    com::CallByName(object, "ControlChanged", com::vbLet, no);
    EXPECT_EQ(sink->changed, 2) << "False raises nothing";
    EXPECT_FALSE(core::CBool(Get("ControlChanged")));

    com::CallByName(object, "ControlChanged", com::vbLet, number);
    EXPECT_EQ(sink->changed, 3) << "any value but False sets the flag";
    EXPECT_TRUE(pane->ControlChanged());
}

TEST_F(ucVxInfBancoTest, PlainPropertiesAndGravar)
{
    Variant id = 44, isNew = true, inactive = "True";
    com::CallByName(object, "Contacto_ID", com::vbLet, id);
    com::CallByName(object, "isNew", com::vbLet, isNew);
    com::CallByName(object, "FicheiroInactivo", com::vbLet, inactive);
    EXPECT_EQ(core::CLng(Get("Contacto_ID")), 44);
    EXPECT_TRUE(core::CBool(Get("isNew")));
    EXPECT_TRUE(core::CBool(Get("FicheiroInactivo")));

    for (const char* user : {"sa", "", "Ana Sofia"}) {
        Variant name = user;
        EXPECT_EQ(core::CLng(Call("Gravar", name)), 0) << user;
    }
    EXPECT_EQ(sink->changed, 0);
}

TEST_F(ucVxInfBancoTest, DataServerIsNeverNothingAndHoldsWhatItIsGiven)
{
    const Variant first = Get("DataServer");
    auto held = first.ObjectAs<db::ConnectionObject>();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Get().State(), db::adStateClosed) << "made, not opened";
    EXPECT_EQ(Get("DataServer").ObjectValue(), first.ObjectValue()) << "the same object on every read";
    EXPECT_EQ(first.TypeName(), "Connection");

    auto given = NewConnection();
    Variant value = given;
    com::CallByName(object, "DataServer", com::vbSet, value);
    EXPECT_EQ(Get("DataServer").ObjectValue(), given);

    Variant nothing = Variant::Nothing();
    com::CallByName(object, "DataServer", com::vbSet, nothing);
    const Variant after = Get("DataServer");
    EXPECT_TRUE(after.ObjectAs<db::ConnectionObject>());
    EXPECT_NE(after.ObjectValue(), given) << "after Nothing a new one is made";

    const struct
    {
        Variant value;
        long number;
    } refused[] = {{Variant("cn"), 424}, {Variant(std::make_shared<HostSink>()), 13}};
    for (const auto& r : refused) {
        Variant v = r.value;
        try {
            com::CallByName(object, "DataServer", com::vbSet, v);
            ADD_FAILURE() << r.value.TypeName() << " was taken";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.Number(), r.number);
        }
    }
}

TEST_F(ucVxInfBancoTest, GetDateAnswersTheServersDateOrNullSilently)
{
    dbschema::TestDatabase database;
    const core::DateTime moment(core::DateSerial(2025, 3, 7).Serial() + core::TimeSerial(14, 5, 9).Serial());
    database.PinClock(&moment);
    ErrorCapture reports;

    EXPECT_TRUE(Call("GetDate").IsNull()) << "a fresh pane holds no connection";
    (void)Get("DataServer");
    EXPECT_TRUE(Call("GetDate").IsNull()) << "a connection not opened";

    auto open = std::make_shared<db::ConnectionObject>();
    open->Get().Open(database.ConnectionString());
    Variant cn = open;
    EXPECT_TRUE(core::CBool(Call("Fill", com::Missing, com::Missing, cn)));
    const Variant date = Call("GetDate");
    ASSERT_TRUE(date.IsDate()) << date.ToDebugString();
    EXPECT_NEAR(date.DateValue().Serial(), moment.Serial(), 0.5 / 86400);

    open->Get().Close();
    EXPECT_TRUE(Call("GetDate").IsNull()) << "a closed connection";
    database.PinClock(nullptr);

    EXPECT_TRUE(sink->errors.empty());
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(ucVxInfBancoTest, OnAHostWindowThePaneShowsItsEmptyListAndIgnoresResizing)
{
    ui::Form host("frmHost", "Host", ui::Rect{0, 0, 9000, 5000});
    EXPECT_FALSE(pane->ListView1);
    pane->Site(host, "ucVxInfBanco1", 120, 240);
    ASSERT_TRUE(pane->ListView1);
    ui::Control* placed = host.FindControl("ucVxInfBanco1");
    ASSERT_TRUE(placed);
    EXPECT_STREQ(placed->ClassName(), "ucVxInfBanco");
    EXPECT_EQ(placed->Width(), 6690);
    EXPECT_EQ(placed->Height(), 2490);

    ui::ListView& list = *pane->ListView1;
    EXPECT_EQ(list.View(), ui::lvwReport);
    ASSERT_EQ(list.ColumnHeaders().Count(), 2);
    EXPECT_EQ(list.ColumnHeaders()(1).Text(), "Banco");
    EXPECT_EQ(list.ColumnHeaders()(2).Text(), "NIB");
    EXPECT_EQ(list.ColumnHeaders()(1).Width(), 1440);
    EXPECT_EQ(list.ColumnHeaders()(2).Width(), 1440);
    EXPECT_EQ(list.ListItems().Count(), 0);

    Variant id = 57;
    Call("Fill", id);
    EXPECT_EQ(list.ListItems().Count(), 0) << "nothing is loaded";

    for (const ui::Rect& r : {ui::Rect{0, 0, 8000, 4000}, ui::Rect{0, 0, 3000, 1000}}) {
        placed->Move(r.left, r.top, r.width, r.height);
        EXPECT_EQ(list.Left(), 0);
        EXPECT_EQ(list.Top(), 0);
        EXPECT_EQ(list.Width(), 6675);
        EXPECT_EQ(list.Height(), 2490);
    }
}

} // namespace
