/*
 * These tests drive the dispatch layer without a real component: the registry that turns ProgIDs
 * into objects, the get, put and call wrappers over invoke, the Variant value type and the
 * argument checker. ScriptedObject takes the part of a component: factories hand it out, and the
 * wrapper test reads its recorded id, kind and arguments back after a call. Each test builds its
 * own registry and objects, so no test depends on what another left behind.
 */
#include "preview/dispatch/DispatchArguments.h"
#include "preview/dispatch/DispatchObject.h"
#include "preview/dispatch/ProgIdRegistry.h"

#include <gtest/gtest.h>

namespace {

// Answers every call and remembers the last one.
class ScriptedObject : public DispatchObject {
public:
    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override
    {
        // Recorded before the id is looked at, so a call that is about to fail is remembered too.
        lastId = id;
        lastKind = kind;
        lastArgs = args;
        // Id 99 is the one id that fails. The text given here must come back unchanged as the
        // error's description.
        if (id == 99)
            return failWith(u"scripted failure", error);
        // The result is derived from the id, so a check can tell that it came from this call: id 7
        // gives 8.
        result = Variant(std::int32_t(id) + 1);
        return true;
    }

    DispId lastId = -1;
    CallKind lastKind = CallKind::Get;
    std::vector<Variant> lastArgs;
};

TEST(ProgIdRegistry, CreatesRegisteredComponentsAndRefusesOthers)
{
    ProgIdRegistry registry;
    // Counts factory runs. The expected 1 after a create shows that registering alone does not run
    // the factory.
    int created = 0;
    registry.registerFactory(u"Scripted.Session", [&created] {
        ++created;
        return std::make_shared<ScriptedObject>();
    });

    std::shared_ptr<DispatchObject> object;
    DispatchError error;
    EXPECT_TRUE(registry.create(u"scripted.SESSION", object, error));  // ProgIDs ignore letter case
    EXPECT_TRUE(object);
    EXPECT_EQ(created, 1);

    EXPECT_TRUE(registry.remove(u"Scripted.Session"));
    EXPECT_FALSE(registry.remove(u"Scripted.Session"));
    EXPECT_FALSE(registry.create(u"Scripted.Session", object, error));
    // The pointer still held the object from the first create, so this shows that a failed create
    // clears it.
    EXPECT_FALSE(object);
    EXPECT_EQ(error.code, DispatchCode::ClassNotRegistered);
    EXPECT_EQ(error.description, u"Class not registered");
}

TEST(ProgIdRegistry, LaterRegistrationReplacesAndEmptyFactoryResultFails)
{
    ProgIdRegistry registry;
    registry.registerFactory(u"A.B", [] { return std::make_shared<ScriptedObject>(); });
    // Had the first factory stayed in place, create would succeed. A factory that returns null
    // gives CreationFailed, which keeps it apart from a ProgID nobody registered.
    registry.registerFactory(u"A.B", [] { return std::shared_ptr<DispatchObject>(); });
    std::shared_ptr<DispatchObject> object;
    DispatchError error;
    EXPECT_FALSE(registry.create(u"A.B", object, error));
    EXPECT_EQ(error.code, DispatchCode::CreationFailed);
    EXPECT_FALSE(error.description.empty());
}

TEST(DispatchObject, CallKindsReachInvokeWithTheirArguments)
{
    ScriptedObject object;
    Variant result;
    DispatchError error;

    EXPECT_TRUE(object.get(7, result, error, {Variant(3)}));
    EXPECT_EQ(object.lastKind, CallKind::Get);
    EXPECT_EQ(object.lastArgs.size(), 1u);
    EXPECT_EQ(result.asInt(), 8);

    // A put has no result. Its value reaches invoke as the single argument.
    EXPECT_TRUE(object.put(0x6002002B, Variant(true), error));
    EXPECT_EQ(object.lastKind, CallKind::Put);
    ASSERT_EQ(object.lastArgs.size(), 1u);
    EXPECT_TRUE(object.lastArgs[0].asBool());

    EXPECT_TRUE(object.call(71, {u"path", 1030}, result, error));
    EXPECT_EQ(object.lastKind, CallKind::Method);
    EXPECT_EQ(object.lastId, 71);
    ASSERT_EQ(object.lastArgs.size(), 2u);
    EXPECT_EQ(object.lastArgs[0].asString(), u"path");
    EXPECT_EQ(object.lastArgs[1].asInt(), 1030);

    // Filled beforehand so that the check for empty means something: ScriptedObject leaves the
    // result alone when it fails, so the wrapper has to clear it.
    result = Variant(5);
    EXPECT_FALSE(object.call(99, {}, result, error));
    EXPECT_TRUE(result.isEmpty());  // a failed call leaves no stale result
    EXPECT_EQ(error.code, DispatchCode::Exception);
    EXPECT_EQ(error.description, u"scripted failure");
}

TEST(Variant, HoldsOneTypeAndGivesEmptyValuesForOthers)
{
    EXPECT_EQ(Variant().type(), VariantType::Empty);
    EXPECT_EQ(Variant(true).type(), VariantType::Bool);
    EXPECT_EQ(Variant(0).type(), VariantType::Int);
    EXPECT_EQ(Variant(u"").type(), VariantType::String);
    // A null object pointer is stored as Empty, so the type alone tells whether there is an
    // object.
    EXPECT_EQ(Variant(std::shared_ptr<DispatchObject>()).type(), VariantType::Empty);

    // Nothing is converted between types: the text "16.0" reads as integer 0, not 16, and the
    // integer 42 reads as empty text.
    Variant text(u"16.0");
    EXPECT_EQ(text.asInt(), 0);
    EXPECT_FALSE(text.asBool());
    EXPECT_EQ(text.asObject(), nullptr);
    EXPECT_EQ(Variant(42).asString(), u"");
}

TEST(Variant, ObjectReferencesShareOwnership)
{
    std::weak_ptr<DispatchObject> watch;
    Variant copy;
    {
        auto object = std::make_shared<ScriptedObject>();
        watch = object;
        Variant holder(std::static_pointer_cast<DispatchObject>(object));
        // Copying the Variant adds an owner. After the closing brace the copy is the last one.
        copy = holder;
    }
    EXPECT_FALSE(watch.expired());  // the copy still holds it
    copy = Variant();
    EXPECT_TRUE(watch.expired());
}

TEST(DispatchArguments, CheckReportsCountAndTypeMismatchesWithADescription)
{
    using T = VariantType;
    struct Case {
        std::vector<Variant> args;
        std::vector<T> expected;
        std::int32_t code;  // 0: accepted
        std::u16string description;
    };
    // Messages print the member id in hexadecimal, so 71 appears as 0x47, and number arguments
    // from 1. The count is compared before the types can be, and the text "2" is not accepted as
    // an integer.
    const std::vector<Case> cases = {
        {{}, {}, 0, u""},
        {{u"a", 2}, {T::String, T::Int}, 0, u""},
        {{u"a"}, {T::String, T::Int}, DispatchCode::BadParamCount, u"Member 0x47 takes 2 argument(s), got 1"},
        {{u"a", u"2"}, {T::String, T::Int}, DispatchCode::TypeMismatch,
         u"Member 0x47: argument 2 must be integer, got string"},
        {{Variant(true)}, {T::Int}, DispatchCode::TypeMismatch, u"Member 0x47: argument 1 must be integer, got Boolean"},
        {{Variant()}, {T::String}, DispatchCode::TypeMismatch, u"Member 0x47: argument 1 must be string, got empty"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        DispatchError error;
        bool ok = false;
        // The expected types are passed as a braced list, whose length is fixed in the source, so
        // each length needs its own call. The default branch reads two entries, so a new case may
        // expect at most two types.
        switch (c.expected.size()) {
        case 0: ok = checkArguments(71, c.args, {}, error); break;
        case 1: ok = checkArguments(71, c.args, {c.expected[0]}, error); break;
        default: ok = checkArguments(71, c.args, {c.expected[0], c.expected[1]}, error); break;
        }
        EXPECT_EQ(ok, c.code == 0) << "case " << i;
        EXPECT_EQ(error.code, c.code) << "case " << i;
        EXPECT_EQ(error.description, c.description) << "case " << i;
    }
}

}  // namespace
