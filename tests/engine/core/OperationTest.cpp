/*
 * Checks that component methods registered by name accept, convert or refuse arguments passed as
 * Values. Two routes are exercised: check and call on a single Operation, and sendMessage, which
 * offers a name and its arguments to the components of an object. The receiving methods append a
 * line of text to their component's received list, so a test can compare which methods ran and
 * what the arguments had become. A refusal is read from the Result of a direct call, or from the
 * log when a message was sent.
 */
#include "tests/engine/core/TestWorld.h"

#include "engine/core/Operation.h"
#include "engine/core/Value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

namespace wr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Body final : public Component {};

// Offers an operation for each parameter type the tests convert to, and records what arrived. It
// is not final because DerivedTarget inherits from it.
class Target : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<std::string> received;

    void setInt(int v) { received.push_back("int " + std::to_string(v)); }
    // Formatting through describe gives "0.25" for 0.25f, where std::to_string would give
    // "0.250000".
    void setFloat(float v) { received.push_back("float " + describe(Value(v))); }
    void setFlag(bool v) { received.push_back(v ? "flag on" : "flag off"); }
    void setName(const std::string& v) { received.push_back("name " + v); }
    void setView(std::string_view v) { received.push_back("view " + std::string(v)); }
    void setObject(GameObject* o) { received.push_back("object " + (o ? o->name : std::string("null"))); }
    // A null pointer covers two cases, an empty reference and an object without a Body, and both
    // are recorded as "no body".
    void setBody(Body* b) { received.push_back(b ? "body of " + b->gameObject().name : "no body"); }
    void pair(int a, float b) { received.push_back("pair " + std::to_string(a) + " " + describe(Value(b))); }
    void hit() { received.push_back("target hit"); }
    // Shows that a method with a result can be registered and sent as a message too; the tests
    // look for the "counted" line, not for the 7.
    int count() {
        received.push_back("counted");
        return 7;
    }
};

// Answers the same name with a different signature, so one message can fit one
// component and not another.
class Picky final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<std::string> received;
    void hit(int times) { received.push_back("picky hit " + std::to_string(times)); }
};

// Inherits its parent's type and therefore its operations.
class DerivedTarget final : public Target {};

// Declares no component type of its own, so its type() reads as "Component" and it has no
// operation that a message could reach.
class Bystander final : public Component {};

// Messages its own object while that object is being torn down.
class Farewell final : public Component {
public:
    std::function<void()> report;

private:
    // The message goes out first and the report second, so the report sees what the message did
    // while the sibling components can still be read.
    void onDestroy() override {
        gameObject().sendMessage("hit");
        if (report) report();
    }
};

} // namespace

// The strings are the names that find and sendMessage look up. Adding or removing an entry changes
// the count of 10 expected in the first test.
WR_DEFINE_COMPONENT(Target, op("setInt", &Target::setInt), op("setFloat", &Target::setFloat),
                    op("setFlag", &Target::setFlag), op("setName", &Target::setName), op("setView", &Target::setView),
                    op("setObject", &Target::setObject), op("setBody", &Target::setBody), op("pair", &Target::pair),
                    op("hit", &Target::hit), op("count", &Target::count))
WR_DEFINE_COMPONENT(Picky, op("hit", &Picky::hit))

namespace {

using Args = std::vector<Value>;

class OperationTest : public WorldTest {
protected:
    // Expects a name registered for Target above, since the result is returned as a reference.
    const Operation& operation(std::string_view name) {
        const Operation* found = Target::staticType().find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

TEST_F(OperationTest, ATypeIsNamedAfterItsClassAndListsItsOperations) {
    EXPECT_EQ(Target::staticType().name(), "Target");
    EXPECT_EQ(Target::staticType().operations().size(), 10u);
    EXPECT_EQ(Target::staticType().find("missing"), nullptr);
    // Parameter kinds are coarser than C++ types: a Body* is listed as Object and a string_view as
    // Text, so the narrower conversion happens when the operation is called.
    EXPECT_THAT(operation("pair").parameters, ElementsAre(ValueKind::Int, ValueKind::Float));
    EXPECT_THAT(operation("setBody").parameters, ElementsAre(ValueKind::Object));
    EXPECT_THAT(operation("setView").parameters, ElementsAre(ValueKind::Text));
    EXPECT_THAT(operation("hit").parameters, IsEmpty());

    GameObject& object = world.createObject("Object");
    // Comparing addresses proves that the derived class shares its parent's type object, not
    // merely an equal name.
    EXPECT_EQ(&object.addComponent<DerivedTarget>().type(), &Target::staticType());
    EXPECT_EQ(object.addComponent<Bystander>().type().name(), "Component");
}

TEST_F(OperationTest, ArgumentsAreCheckedForCountAndKind) {
    GameObject& someone = world.createObject("Someone");
    struct Case {
        const char* operation;
        Args args;
        const char* expected; // "" when the arguments fit
    };
    // The one widening allowed is int to float, so setFloat takes 2 and pair takes {1, 2}. Float
    // to int, bool to float and int to bool are all refused. A wrong count is reported without an
    // argument number; a wrong kind names the first argument as 1, not 0.
    const Case cases[] = {
        {"setInt", {1}, ""},
        {"setInt", {}, "setInt takes 1 argument(s), got 0"},
        {"setInt", {1, 2}, "setInt takes 1 argument(s), got 2"},
        {"setInt", {1.5f}, "setInt: argument 1 must be int, got float 1.5"},
        {"setFloat", {2}, ""},
        {"setFloat", {true}, "setFloat: argument 1 must be float, got bool true"},
        {"setFlag", {1}, "setFlag: argument 1 must be bool, got int 1"},
        {"setName", {std::string("x")}, ""},
        {"setName", {false}, "setName: argument 1 must be text, got bool false"},
        {"setObject", {Ref<GameObject>(&someone)}, ""},
        {"setObject", {Ref<GameObject>()}, ""},
        {"setObject", {std::string("Someone")}, "setObject: argument 1 must be object, got text \"Someone\""},
        {"setBody", {7}, "setBody: argument 1 must be object, got int 7"},
        {"pair", {1, 2.5f}, ""},
        {"pair", {1, 2}, ""},
        {"pair", {1, std::string("a")}, "pair: argument 2 must be float, got text \"a\""},
        {"pair", {2.5f, 1}, "pair: argument 1 must be int, got float 2.5"},
        {"hit", {Ref<GameObject>(&someone)}, "hit takes 0 argument(s), got 1"},
    };
    for (const Case& c : cases) {
        // Operations appear in several rows, so the trace adds the argument count to help tell the
        // rows apart when one fails.
        SCOPED_TRACE(testing::Message() << c.operation << " with " << c.args.size() << " argument(s)");
        const Result<> fits = operation(c.operation).check(c.args);
        EXPECT_EQ(fits.ok(), *c.expected == '\0');
        EXPECT_EQ(fits.error(), c.expected);
    }
}

TEST_F(OperationTest, ACallWhoseArgumentsDoNotFitIsRefusedAndNothingRuns) {
    Target& t = world.createObject("Target").addComponent<Target>();
    const Args wrong{std::string("three")};
    const Result<> refused = operation("setInt").call(t, wrong);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), "setInt: argument 1 must be int, got text \"three\"");
    // An empty list proves the arguments are checked before the method is entered. The same
    // operation then succeeds with an int, so the refusal came from the argument and not from the
    // component.
    EXPECT_THAT(t.received, IsEmpty());

    const Args right{3};
    EXPECT_TRUE(operation("setInt").call(t, right));
    EXPECT_THAT(t.received, ElementsAre("int 3"));
}

TEST_F(OperationTest, ArgumentsAreConvertedToTheParameterTypes) {
    GameObject& target = world.createObject("Target");
    Target& t = target.addComponent<Target>();
    GameObject& rider = world.createObject("Rider");
    // The Bystander is added ahead of the Body, so converting to Body* has to search the rider's
    // components by type instead of taking the first one.
    rider.addComponent<Bystander>();
    rider.addComponent<Body>();
    GameObject& ghost = world.createObject("Ghost");
    struct Case {
        const char* operation;
        Args args;
        const char* expected;
    };
    // Conversion may lead to null without being an error: the ghost is a live object but has no
    // Body, so setBody still runs and receives a null pointer. In {2, 4} the second int is widened
    // to a float, which describe prints as "4".
    const Case cases[] = {
        {"setInt", {-4}, "int -4"},
        {"setFloat", {0.25f}, "float 0.25"},
        {"setFloat", {3}, "float 3"},
        {"setFlag", {true}, "flag on"},
        {"setName", {std::string("Blaze")}, "name Blaze"},
        {"setView", {std::string("trail")}, "view trail"},
        {"setObject", {Ref<GameObject>(&rider)}, "object Rider"},
        {"setObject", {Ref<GameObject>()}, "object null"},
        {"setBody", {Ref<GameObject>(&rider)}, "body of Rider"},
        {"setBody", {Ref<GameObject>(&ghost)}, "no body"},
        {"setBody", {Ref<GameObject>()}, "no body"},
        {"pair", {2, 4}, "pair 2 4"},
        {"count", {}, "counted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // All rows share one component, so its list is emptied to leave just the line of the
        // current row.
        t.received.clear();
        EXPECT_TRUE(target.sendMessage(c.operation, c.args));
        EXPECT_THAT(t.received, ElementsAre(c.expected));
    }
    // Covers the whole table: neither the null objects nor the missing Body may produce a log
    // line.
    EXPECT_THAT(logged, IsEmpty());
}

TEST_F(OperationTest, AnObjectArgumentReadsNullOnceItsObjectIsDestroyed) {
    GameObject& target = world.createObject("Target");
    Target& t = target.addComponent<Target>();
    GameObject& rider = world.createObject("Rider");
    rider.addComponent<Body>();
    // The argument list is built while the rider is alive and used after it is gone. It holds a
    // Ref, not a raw pointer, which is why both messages can read null.
    const Args args{Ref<GameObject>(&rider)};
    world.destroy(rider);
    // The step lets the requested destruction finish before the messages are sent.
    step();
    target.sendMessage("setObject", args);
    target.sendMessage("setBody", args);
    EXPECT_THAT(t.received, ElementsAre("object null", "no body"));
}

TEST_F(OperationTest, AMessageReachesEveryComponentThatHasTheOperation) {
    GameObject& object = world.createObject("Object");
    Target& first = object.addComponent<Target>();
    object.addComponent<Bystander>();
    Target& second = object.addComponent<DerivedTarget>();
    // Disabling one receiver checks that delivery does not depend on the enabled state.
    first.setEnabled(false);

    EXPECT_TRUE(object.sendMessage("hit"));
    EXPECT_THAT(first.received, ElementsAre("target hit")) << "a disabled component still gets messages";
    EXPECT_THAT(second.received, ElementsAre("target hit"));
    // False means that no component has an operation of that name. A name that is found on some
    // component but does not fit it is covered by the next test.
    EXPECT_FALSE(object.sendMessage("nobodyHasThis"));
}

TEST_F(OperationTest, AMessageThatDoesNotFitOneComponentIsLoggedAndStillReachesTheOthers) {
    GameObject& object = world.createObject("Object");
    Target& target = object.addComponent<Target>();
    Picky& picky = object.addComponent<Picky>();

    const Args three{3};
    // Target's hit takes nothing and Picky's takes one int, so with {3} Target is skipped and
    // logged while Picky runs. Sending no arguments below swaps the roles. Both sends return true,
    // since one component accepted each of them.
    EXPECT_TRUE(object.sendMessage("hit", three));
    EXPECT_THAT(target.received, IsEmpty());
    EXPECT_THAT(picky.received, ElementsAre("picky hit 3"));
    EXPECT_TRUE(loggedContains("SendMessage Object: hit takes 0 argument(s), got 1"));

    logged.clear();
    EXPECT_TRUE(object.sendMessage("hit"));
    EXPECT_THAT(target.received, ElementsAre("target hit"));
    EXPECT_TRUE(loggedContains("SendMessage Object: hit takes 1 argument(s), got 0"));
}

TEST_F(OperationTest, AMessageSentDuringTeardownSkipsComponentsAlreadyTornDown) {
    GameObject& object = world.createObject("Object");
    // The order of adding matters: components are torn down in that order, so when Farewell sends
    // its message, before is already gone and after is still able to hear it.
    Target& before = object.addComponent<Target>();
    Farewell& farewell = object.addComponent<Farewell>();
    Target& after = object.addComponent<Target>();
    std::vector<std::string> heardBefore, heardAfter;
    // Copies both lists during teardown, because the components no longer exist once the step is
    // over.
    farewell.report = [&] {
        heardBefore = before.received;
        heardAfter = after.received;
    };
    world.destroy(object);
    step();
    EXPECT_THAT(heardBefore, IsEmpty());
    EXPECT_THAT(heardAfter, ElementsAre("target hit"));
}

TEST_F(OperationTest, ValuesDescribeThemselvesForLogLines) {
    GameObject& parent = world.createObject("Herd");
    GameObject& child = world.createObject("Mare", &parent);
    struct Case {
        Value value;
        ValueKind kind;
        const char* description;
    };
    // Text is described in quotes, which keeps a text such as "3" distinct from the int 3 in a log
    // line. An object is described by its path from the root, here Herd/Mare, and an empty
    // reference as (none).
    const Case cases[] = {
        {3, ValueKind::Int, "3"},
        {0.5f, ValueKind::Float, "0.5"},
        {false, ValueKind::Bool, "false"},
        {std::string("hay"), ValueKind::Text, "\"hay\""},
        {Ref<GameObject>(&child), ValueKind::Object, "Herd/Mare"},
        {Ref<GameObject>(), ValueKind::Object, "(none)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kindOf(c.value), c.kind);
        EXPECT_EQ(describe(c.value), c.description);
    }
    EXPECT_STREQ(kindName(ValueKind::Text), "text");
    EXPECT_STREQ(kindName(ValueKind::Object), "object");
}

} // namespace
} // namespace wr::test
