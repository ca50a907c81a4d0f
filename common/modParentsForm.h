#pragma once
// Owner windows for the windows the public classes open for the host. Calling order of a request:
// ClearParentsCache(); window.frmParent = GetNewParent(Caller); show the window owned by frmParent;
// the window hands frmParent back with SetToDeletion when it unloads.
#include "common/frmMainChilds.h"
#include "platform/core/Variant.h"

#include <memory>
#include <vector>

namespace modParentsForm {

struct ParentsState
{
    // Owner windows held for clearing; nothing adds to it.
    std::vector<std::shared_ptr<frmMainChilds>> cache;
    // The most recent owner window and the handle of the caller it was made for.
    std::weak_ptr<frmMainChilds> lastParent;
    long lastCallerHwnd = 0;

    void Reset();
};

ParentsState& State();

// A new hidden owner window made a child of the caller's window (its hWnd read by name); nullptr
// when the caller is nothing or has no numeric hWnd. A caller whose window is not in this process
// still gets the owner window, as a top-level hidden window.
std::shared_ptr<frmMainChilds> GetNewParent(const core::Variant& Caller);

// Unloads the owner windows of the cache, last first, and empties it.
void ClearParentsCache();

// A closing window hands its owner window back: it is unloaded and released.
void SetToDeletion(std::shared_ptr<frmMainChilds>& owner);

} // namespace modParentsForm
