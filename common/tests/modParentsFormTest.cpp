#include "common/modParentsForm.h"

#include "platform/com/DispatchTable.h"
#include "platform/com/standins/StandIns.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/Driver.h"

#include <gtest/gtest.h>

using namespace modParentsForm;
using core::Variant;

namespace {

// A host object that tells its window handle by name, as the host's callers do.
class Caller : public com::Class<Caller>
{
public:
    explicit Caller(Variant handle) : handle(std::move(handle)) {}
    static const com::DispatchTable<Caller>& Members()
    {
        static const com::DispatchTable<Caller> table{com::Property("hWnd", &Caller::hWnd)};
        return table;
    }
    Variant hWnd() const { return handle; }
    Variant handle;
};

class Plain : public com::Class<Plain>
{
public:
    static const com::DispatchTable<Plain>& Members()
    {
        static const com::DispatchTable<Plain> table{};
        return table;
    }
};

class HostWindow : public ui::Form
{
public:
    HostWindow() : ui::Form("frmHost", "Anfitrião", ui::Rect{0, 0, 6000, 4000}) {}
};

class OwnerWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        com::standins::RegisterStandIns();
        State().Reset();
    }
    void TearDown() override { State().Reset(); }
};

TEST_F(OwnerWindows, NoOwnerForACallerWithoutANumericHandle)
{
    const Variant callers[] = {
        Variant::Nothing(),
        Variant(),
        Variant(std::make_shared<Plain>()),
        Variant(std::make_shared<Caller>(Variant("janela"))),
        Variant(std::make_shared<Caller>(Variant::Null())),
    };
    for (const Variant& caller : callers)
        EXPECT_EQ(GetNewParent(caller), nullptr) << caller.ToDebugString();
}

TEST_F(OwnerWindows, EachRequestMakesAHiddenChildOfTheCallersWindow)
{
    HostWindow host;
    host.Show();
    const Variant caller(std::make_shared<Caller>(Variant(host.hWnd())));
    std::shared_ptr<frmMainChilds> first = GetNewParent(caller);
    std::shared_ptr<frmMainChilds> second = GetNewParent(caller);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    for (const auto& owner : {first, second}) {
        EXPECT_TRUE(owner->IsLoaded());
        EXPECT_FALSE(owner->Visible());
        EXPECT_EQ(owner->Owner(), &host);
        EXPECT_EQ(owner->Caption(), "Form1");
        EXPECT_FALSE(owner->Killme.Running());
    }
    EXPECT_EQ(State().lastParent.lock(), second);
    EXPECT_EQ(State().lastCallerHwnd, host.hWnd());

    // A handle of no window of this process: still an owner window, top-level.
    std::shared_ptr<frmMainChilds> stray = GetNewParent(Variant(std::make_shared<Caller>(Variant("123456"))));
    ASSERT_TRUE(stray);
    EXPECT_EQ(stray->Owner(), nullptr);
}

TEST_F(OwnerWindows, AClosingWindowHandsItsOwnerBack)
{
    HostWindow host;
    std::shared_ptr<frmMainChilds> owner = GetNewParent(Variant(std::make_shared<Caller>(Variant(host.hWnd()))));
    ASSERT_TRUE(owner);
    std::weak_ptr<frmMainChilds> watch = owner;
    ClearParentsCache();
    EXPECT_TRUE(owner->IsLoaded()) << "the cache holds nothing";
    SetToDeletion(owner);
    EXPECT_EQ(owner, nullptr);
    ui::testkit::ProcessEvents(10);
    EXPECT_TRUE(watch.expired()) << "released once its events are through";
    SetToDeletion(owner); // nothing to hand back
}

} // namespace
