#pragma once

#include "DispatchError.h"
#include "DispatchObject.h"

#include <initializer_list>
#include <string>
#include <vector>

// Checks and error texts shared by the objects that answer late-bound calls.

// True when `args` has exactly the expected types in order; otherwise fills `error`
// with a text that names the member, the argument and both types.
bool CheckArguments(DispId id, const std::vector<Variant>& args, std::initializer_list<VariantType> expected,
                    DispatchError& error);

bool FailUnknownMember(DispId id, CallKind kind, DispatchError& error);
bool FailWith(std::u16string description, DispatchError& error);

std::u16string DispIdText(DispId id);   // "0x6002001F"
const char16_t* CallKindName(CallKind kind);
