#include "DispatchArguments.h"
#include "DispatchObject.h"
#include "ProgIdRegistry.h"

#include <gtest/gtest.h>

namespace {

// Answers every call and remembers the last one.
class ScriptedObject : public DispatchObject {
public:
    bool Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override
    {
        lastId = id;
        lastKind = kind;
        lastArgs = args;
        if (id == 99)
            return FailWith(u"scripted failure", error);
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
    int created = 0;
    registry.Register(u"Scripted.Session", [&created] {
        ++created;
        return std::make_shared<ScriptedObject>();
    });

    std::shared_ptr<DispatchObject> object;
    DispatchError error;
    EXPECT_TRUE(registry.Create(u"scripted.SESSION", object, error));  // ProgIDs ignore letter case
    EXPECT_TRUE(object);
    EXPECT_EQ(created, 1);

    EXPECT_TRUE(registry.Remove(u"Scripted.Session"));
    EXPECT_FALSE(registry.Remove(u"Scripted.Session"));
    EXPECT_FALSE(registry.Create(u"Scripted.Session", object, error));
    EXPECT_FALSE(object);
    EXPECT_EQ(error.code, DispatchCode::ClassNotRegistered);
    EXPECT_EQ(error.description, u"Class not registered");
}

TEST(ProgIdRegistry, LaterRegistrationReplacesAndEmptyFactoryResultFails)
{
    ProgIdRegistry registry;
    registry.Register(u"A.B", [] { return std::make_shared<ScriptedObject>(); });
    registry.Register(u"A.B", [] { return std::shared_ptr<DispatchObject>(); });
    std::shared_ptr<DispatchObject> object;
    DispatchError error;
    EXPECT_FALSE(registry.Create(u"A.B", object, error));
    EXPECT_EQ(error.code, DispatchCode::CreationFailed);
    EXPECT_FALSE(error.description.empty());
}

TEST(DispatchObject, CallKindsReachInvokeWithTheirArguments)
{
    ScriptedObject object;
    Variant result;
    DispatchError error;

    EXPECT_TRUE(object.Get(7, result, error, {Variant(3)}));
    EXPECT_EQ(object.lastKind, CallKind::Get);
    EXPECT_EQ(object.lastArgs.size(), 1u);
    EXPECT_EQ(result.AsInt(), 8);

    EXPECT_TRUE(object.Put(0x6002002B, Variant(true), error));
    EXPECT_EQ(object.lastKind, CallKind::Put);
    ASSERT_EQ(object.lastArgs.size(), 1u);
    EXPECT_TRUE(object.lastArgs[0].AsBool());

    EXPECT_TRUE(object.Call(71, {u"path", 1030}, result, error));
    EXPECT_EQ(object.lastKind, CallKind::Method);
    EXPECT_EQ(object.lastId, 71);
    ASSERT_EQ(object.lastArgs.size(), 2u);
    EXPECT_EQ(object.lastArgs[0].AsString(), u"path");
    EXPECT_EQ(object.lastArgs[1].AsInt(), 1030);

    result = Variant(5);
    EXPECT_FALSE(object.Call(99, {}, result, error));
    EXPECT_TRUE(result.IsEmpty());  // a failed call leaves no stale result
    EXPECT_EQ(error.code, DispatchCode::Exception);
    EXPECT_EQ(error.description, u"scripted failure");
}

TEST(Variant, HoldsOneTypeAndGivesEmptyValuesForOthers)
{
    EXPECT_EQ(Variant().Type(), VariantType::Empty);
    EXPECT_EQ(Variant(true).Type(), VariantType::Bool);
    EXPECT_EQ(Variant(0).Type(), VariantType::Int);
    EXPECT_EQ(Variant(u"").Type(), VariantType::String);
    EXPECT_EQ(Variant(std::shared_ptr<DispatchObject>()).Type(), VariantType::Empty);

    Variant text(u"16.0");
    EXPECT_EQ(text.AsInt(), 0);
    EXPECT_FALSE(text.AsBool());
    EXPECT_EQ(text.AsObject(), nullptr);
    EXPECT_EQ(Variant(42).AsString(), u"");
}

TEST(Variant, ObjectReferencesShareOwnership)
{
    std::weak_ptr<DispatchObject> watch;
    Variant copy;
    {
        auto object = std::make_shared<ScriptedObject>();
        watch = object;
        Variant holder(std::static_pointer_cast<DispatchObject>(object));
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
        switch (c.expected.size()) {
        case 0: ok = CheckArguments(71, c.args, {}, error); break;
        case 1: ok = CheckArguments(71, c.args, {c.expected[0]}, error); break;
        default: ok = CheckArguments(71, c.args, {c.expected[0], c.expected[1]}, error); break;
        }
        EXPECT_EQ(ok, c.code == 0) << "case " << i;
        EXPECT_EQ(error.code, c.code) << "case " << i;
        EXPECT_EQ(error.description, c.description) << "case " << i;
    }
}

}  // namespace
