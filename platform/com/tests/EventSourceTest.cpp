#include "platform/com/Com.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using namespace com;
using core::Variant;

namespace {

class Sink : public Class<Sink>
{
public:
    static const DispatchTable<Sink>& Members()
    {
        static const DispatchTable<Sink> table{
            Method("Erro", &Sink::Erro),
            Method("Validate", &Sink::Validate),
        };
        return table;
    }
    void Erro(const Variant& number, const Variant& description) { received.push_back(description); }
    void Validate(Variant& cancel)
    {
        if (refuse) cancel = true;
        if (fail) core::Raise(core::errTypeMismatch);
    }
    std::vector<Variant> received;
    bool refuse = false;
    bool fail = false;
};

class Plain : public Class<Plain>
{
public:
    static const DispatchTable<Plain>& Members()
    {
        static const DispatchTable<Plain> table{Method("Outro", &Plain::Outro)};
        return table;
    }
    void Outro() {}
};

TEST(EventSource, EventsReachSinksThatHandleThem)
{
    EventSource events;
    auto first = std::make_shared<Sink>();
    auto second = std::make_shared<Sink>();
    auto plain = std::make_shared<Plain>();
    events.Advise(first);
    events.Advise(plain);
    events.Advise(second);
    events.Advise(first); // connecting twice delivers once

    events.RaiseEvent("Erro", 3021, "Sem registo");
    EXPECT_EQ(first->received, (std::vector<Variant>{"Sem registo"}));
    EXPECT_EQ(second->received, (std::vector<Variant>{"Sem registo"})) << "a sink without the handler is skipped";

    // A handler's change of a by-reference argument reaches the raiser.
    Variant cancel = false;
    second->refuse = true;
    events.RaiseEvent("Validate", cancel);
    EXPECT_EQ(cancel, Variant(true));

    events.Unadvise(second);
    second.reset();
    first.reset(); // a sink that went away is dropped, not kept alive
    EXPECT_TRUE(events.HasSinks()) << "plain is still there";
    events.Unadvise(plain);
    EXPECT_FALSE(events.HasSinks());
    events.RaiseEvent("Erro", 1, "ninguém ouve");
}

TEST(EventSource, HandlerErrorReachesTheRaiser)
{
    EventSource events;
    auto sink = std::make_shared<Sink>();
    sink->fail = true;
    events.Advise(sink);
    Variant cancel = false;
    try {
        events.RaiseEvent("Validate", cancel);
        FAIL() << "no error";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), core::errTypeMismatch);
    }
}

} // namespace
