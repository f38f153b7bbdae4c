#include "DispatchArguments.h"

#include "Text.h"

#include <cstdio>

std::u16string DispIdText(DispId id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(id));
    return text::FromAscii(text);
}

const char16_t* CallKindName(CallKind kind)
{
    switch (kind) {
    case CallKind::Get: return u"get";
    case CallKind::Put: return u"put";
    case CallKind::Method: return u"method";
    }
    return u"call";
}

bool CheckArguments(DispId id, const std::vector<Variant>& args, std::initializer_list<VariantType> expected,
                    DispatchError& error)
{
    if (args.size() != expected.size()) {
        error.code = DispatchCode::BadParamCount;
        error.description = u"Member " + DispIdText(id) + u" takes " + text::FromAscii(std::to_string(expected.size()))
            + u" argument(s), got " + text::FromAscii(std::to_string(args.size()));
        return false;
    }
    std::size_t index = 0;
    for (VariantType type : expected) {
        if (args[index].Type() != type) {
            error.code = DispatchCode::TypeMismatch;
            error.description = u"Member " + DispIdText(id) + u": argument " + text::FromAscii(std::to_string(index + 1))
                + u" must be " + VariantTypeName(type) + u", got " + VariantTypeName(args[index].Type());
            return false;
        }
        ++index;
    }
    return true;
}

bool FailUnknownMember(DispId id, CallKind kind, DispatchError& error)
{
    error.code = DispatchCode::MemberNotFound;
    error.description = u"Unknown member " + DispIdText(id) + u" (" + CallKindName(kind) + u")";
    return false;
}

bool FailWith(std::u16string description, DispatchError& error)
{
    error.code = DispatchCode::Exception;
    error.description = std::move(description);
    return false;
}
