#include "DispatchObject.h"

bool DispatchObject::Get(DispId id, Variant& result, DispatchError& error, const std::vector<Variant>& args)
{
    result = Variant();
    return Invoke(id, CallKind::Get, args, result, error);
}

bool DispatchObject::Put(DispId id, const Variant& value, DispatchError& error)
{
    Variant ignored;
    return Invoke(id, CallKind::Put, {value}, ignored, error);
}

bool DispatchObject::Call(DispId id, const std::vector<Variant>& args, Variant& result, DispatchError& error)
{
    result = Variant();
    return Invoke(id, CallKind::Method, args, result, error);
}
