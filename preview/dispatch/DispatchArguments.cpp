/*
 * Checks the arguments of late-bound calls and words their errors. Each failing path fills both
 * the code and the text of the error and returns false, so a caller can return the result
 * directly; a check that succeeds leaves the error untouched.
 */
#include "preview/dispatch/DispatchArguments.h"

#include "base/Text.h"

#include <cstdio>

std::u16string dispIdText(DispId id)
{
    // The cast shows a negative id as its two's complement, so -1 gives 0xFFFFFFFF: 10 characters
    // plus the terminator, within the 16.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(id));
    return text::fromAscii(text);
}

const char16_t* callKindName(CallKind kind)
{
    switch (kind) {
    case CallKind::Get: return u"get";
    case CallKind::Put: return u"put";
    case CallKind::Method: return u"method";
    }
    return u"call";
}

bool checkArguments(DispId id, const std::vector<Variant>& args, std::initializer_list<VariantType> expected,
                    DispatchError& error)
{
    // The count comes first because the loop below indexes args by the position in expected.
    if (args.size() != expected.size()) {
        error.code = DispatchCode::BadParamCount;
        error.description = u"Member " + dispIdText(id) + u" takes " + text::fromAscii(std::to_string(expected.size()))
            + u" argument(s), got " + text::fromAscii(std::to_string(args.size()));
        return false;
    }
    std::size_t index = 0;
    for (VariantType type : expected) {
        // Types must match exactly, with no conversion: an integer 1 where a Boolean is expected
        // fails.
        if (args[index].type() != type) {
            error.code = DispatchCode::TypeMismatch;
            error.description = u"Member " + dispIdText(id) + u": argument " + text::fromAscii(std::to_string(index + 1))
                + u" must be " + variantTypeName(type) + u", got " + variantTypeName(args[index].type());
            return false;
        }
        ++index;
    }
    return true;
}

bool failUnknownMember(DispId id, CallKind kind, DispatchError& error)
{
    error.code = DispatchCode::MemberNotFound;
    error.description = u"Unknown member " + dispIdText(id) + u" (" + callKindName(kind) + u")";
    return false;
}

bool failWith(std::u16string description, DispatchError& error)
{
    error.code = DispatchCode::Exception;
    error.description = std::move(description);
    return false;
}
