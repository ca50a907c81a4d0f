#pragma once
// The whole runtime in one include, for procedures written against the platform.
#include "platform/core/Collection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Locale.h"
#include "platform/core/Object.h"
#include "platform/core/Strings.h"
#include "platform/core/Variant.h"
