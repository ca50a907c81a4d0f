#include "common/modParentsForm.h"

#include "common/modErrors.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"

namespace modParentsForm {

namespace {

constexpr modErrors::ErrorSource ParentsTexts{"mod", "mod"};
constexpr modErrors::ErrorTail Trap{ParentsTexts};

} // namespace

void ParentsState::Reset()
{
    cache.clear();
    lastParent.reset();
    lastCallerHwnd = 0;
}

ParentsState& State()
{
    static ParentsState state;
    return state;
}

std::shared_ptr<frmMainChilds> GetNewParent(const core::Variant& Caller)
{
    return Trap.Bare("frmMainChilds", "GetNewParent", std::shared_ptr<frmMainChilds>(), [&] {
        std::shared_ptr<frmMainChilds> owner;
        if (!Caller.IsObject() || Caller.IsNothing()) return owner;
        core::Variant handle;
        try {
            handle = com::CallByName(Caller, "hWnd", com::vbGet);
        } catch (...) {
            return owner;
        }
        if (!core::IsNumeric(handle)) return owner;
        // From here on a failure still leaves the request an owner window, or none.
        try {
            const long hWnd = core::CLng(handle);
            State().lastCallerHwnd = hWnd;
            owner = std::make_shared<frmMainChilds>();
            ui::Load(*owner);
            owner->SetVisible(false);
            ui::SetParent(*owner, hWnd);
            State().lastParent = owner;
        } catch (...) {
        }
        return owner;
    });
}

void ClearParentsCache()
{
    Trap.Bare("frmMainChilds", "ClearParentsCache", 0, [] {
        auto& cache = State().cache;
        while (!cache.empty()) {
            std::shared_ptr<frmMainChilds> owner = std::move(cache.back());
            cache.pop_back();
            if (owner) ui::Unload(*owner);
        }
        return 0;
    });
}

void SetToDeletion(std::shared_ptr<frmMainChilds>& owner)
{
    Trap.Bare("frmMainChilds", "SetToDeletion", 0, [&] {
        std::shared_ptr<frmMainChilds> held = std::move(owner);
        owner.reset();
        if (!held) return 0;
        ui::Unload(*held);
        // The window it owned may still be closing: let go once its events are through.
        ui::ReleaseLater(std::move(held));
        return 0;
    });
}

} // namespace modParentsForm
