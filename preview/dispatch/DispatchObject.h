#pragma once

#include "DispatchError.h"
#include "Variant.h"

#include <cstdint>
#include <vector>

using DispId = std::int32_t;

enum class CallKind { Get, Put, Method };

// An object reached only by member number (DISPID) and call kind. A call
// returns false and fills `error` when it fails; it never throws.
class DispatchObject {
public:
    virtual ~DispatchObject() = default;

    virtual bool Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                        DispatchError& error) = 0;

    bool Get(DispId id, Variant& result, DispatchError& error, const std::vector<Variant>& args = {});
    bool Put(DispId id, const Variant& value, DispatchError& error);  // the value is the only argument
    bool Call(DispId id, const std::vector<Variant>& args, Variant& result, DispatchError& error);
};
