#pragma once

#include "preview/dispatch/DispatchError.h"
#include "preview/dispatch/DispatchObject.h"

#include <initializer_list>
#include <string>
#include <vector>

// Checks and error texts shared by the objects that answer late-bound calls.

// True when `args` has exactly the expected types in order; otherwise fills `error`
// with a text that names the member, the argument and both types.
bool checkArguments(DispId id, const std::vector<Variant>& args, std::initializer_list<VariantType> expected,
                    DispatchError& error);

bool failUnknownMember(DispId id, CallKind kind, DispatchError& error);
bool failWith(std::u16string description, DispatchError& error);

std::u16string dispIdText(DispId id);   // "0x6002001F"
const char16_t* callKindName(CallKind kind);
