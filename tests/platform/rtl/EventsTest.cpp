#include <gtest/gtest.h>

#include "lumo/platform/rtl/Events.h"

using namespace platform;

namespace {

struct TCounter {
    int Total = 0;
    int Add(int amount) { return Total += amount; }
    int Double(int amount) { return Total += 2 * amount; }
};

using TAddEvent = TEvent<int(int)>;

}  // namespace

TEST(Event, BindsAnObjectsMethodAndComparesByObjectAndMethod) {
    TCounter first, second;
    TAddEvent unassigned;
    EXPECT_FALSE(unassigned.Assigned());
    EXPECT_EQ(unassigned(5), 0);  // calling nothing does nothing

    TAddEvent add = TAddEvent::Bind<&TCounter::Add>(&first);
    EXPECT_TRUE(add.Assigned());
    EXPECT_EQ(add(3), 3);
    EXPECT_EQ(add(4), 7);
    EXPECT_EQ(add.Data(), &first);

    EXPECT_EQ(add, TAddEvent::Bind<&TCounter::Add>(&first));
    EXPECT_NE(add, TAddEvent::Bind<&TCounter::Add>(&second));
    EXPECT_NE(add, TAddEvent::Bind<&TCounter::Double>(&first));

    TMethod untyped = add.ToMethod();
    EXPECT_EQ(untyped.Data, &first);
    TAddEvent again = TAddEvent::FromMethod(untyped);
    EXPECT_EQ(again, add);
    EXPECT_EQ(again(1), 8);

    add = nullptr;
    EXPECT_FALSE(add.Assigned());
    EXPECT_EQ(add.ToMethod(), TMethod{});
}
