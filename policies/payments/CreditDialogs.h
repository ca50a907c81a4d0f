#pragma once
// What the two dialogs of the client's credit share: where they open, the amount their box holds,
// the client of the collection window that opened them, and its refresh after a write.
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <optional>

namespace ui {
class Form;
class TextBox;
} // namespace ui

namespace policies::payments {

// Centres the dialog on its owner the first time it is sized; returns true once placed.
bool CentreOnOwner(ui::Form& dialog, bool placed);

// The amount as the box shows it, to the cent (halves to even): what is typed while the box has the
// focus, else the value kept in its tag. None for an emptied box or a value that is no number.
std::optional<core::Currency> AmountInBox(ui::Form& dialog, ui::TextBox& box);

// The client of the collection window main, when there is one.
void TakeClient(const core::Variant& main, long& contactoId);

// Lists the plan of the collection window main again, when there is one.
void RefreshMain(const core::Variant& main);

} // namespace policies::payments
