/*
 * Three shorthands that fix the call kind and pass on what invoke returns.
 */
#include "preview/dispatch/DispatchObject.h"

bool DispatchObject::get(DispId id, Variant& result, DispatchError& error, const std::vector<Variant>& args)
{
    // Clearing first keeps an earlier call's value from showing through when invoke fails without
    // setting a result.
    result = Variant();
    return invoke(id, CallKind::Get, args, result, error);
}

bool DispatchObject::put(DispId id, const Variant& value, DispatchError& error)
{
    Variant ignored;
    return invoke(id, CallKind::Put, {value}, ignored, error);
}

bool DispatchObject::call(DispId id, const std::vector<Variant>& args, Variant& result, DispatchError& error)
{
    result = Variant();
    return invoke(id, CallKind::Method, args, result, error);
}
