#pragma once

#include "preview/dispatch/DispatchError.h"
#include "preview/dispatch/Variant.h"

#include <cstdint>
#include <vector>

using DispId = std::int32_t;

enum class CallKind { Get, Put, Method };

// An object reached only by member number (DISPID) and call kind. A call
// returns false and fills `error` when it fails; it never throws.
class DispatchObject {
public:
    virtual ~DispatchObject() = default;

    virtual bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                        DispatchError& error) = 0;

    bool get(DispId id, Variant& result, DispatchError& error, const std::vector<Variant>& args = {});
    bool put(DispId id, const Variant& value, DispatchError& error);  // the value is the only argument
    bool call(DispId id, const std::vector<Variant>& args, Variant& result, DispatchError& error);
};
