#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// An object whose members answer as a test scripts them; every call is logged
// as "<object> <G|P|M> <member>", and a member without a script fails.
class ScriptedObject : public DispatchObject {
public:
    using Handler = std::function<bool(const std::vector<Variant>&, Variant&, DispatchError&)>;

    ScriptedObject(std::string name, std::shared_ptr<std::vector<std::string>> log);

    void on(DispId id, CallKind kind, Handler handler);
    void returns(DispId id, CallKind kind, Variant value);
    void fails(DispId id, CallKind kind, std::u16string description);

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    std::string m_name;
    std::shared_ptr<std::vector<std::string>> m_log;
    std::map<std::pair<DispId, CallKind>, Handler> m_handlers;
};
