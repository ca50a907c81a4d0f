#pragma once
// The error tail of the policies component: Trap(object, procedure, fallback, body) reports with the
// component's application and project texts.
#include "common/modErrors.h"

namespace policies {

inline constexpr modErrors::ErrorTail Trap{modErrors::PoliciesTexts};

} // namespace policies
