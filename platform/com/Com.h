#pragma once
// Objects called by name and classes created by ProgID, in one include.
#include "platform/com/Args.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComErrors.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/EventSource.h"
#include "platform/com/Object.h"
