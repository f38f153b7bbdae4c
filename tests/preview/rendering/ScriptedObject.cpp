/*
 * Answers dispatch calls from a table of handlers keyed by member and call kind. returns() and
 * fails() store a fixed answer through on(), and invoke() logs the call before it looks for a
 * handler, so unknown members show in the log too. Objects given the same log record their calls
 * in one common order.
 */
#include "tests/preview/rendering/ScriptedObject.h"

#include <cstdio>

namespace {

char kindLetter(CallKind kind)
{
    return kind == CallKind::Get ? 'G' : kind == CallKind::Put ? 'P' : 'M';
}

}  // namespace

ScriptedObject::ScriptedObject(std::string name, std::shared_ptr<std::vector<std::string>> log)
    : m_name(std::move(name)), m_log(std::move(log))
{
}

void ScriptedObject::on(DispId id, CallKind kind, Handler handler)
{
    // Scripting the same member and kind again replaces the earlier handler.
    m_handlers[{id, kind}] = std::move(handler);
}

void ScriptedObject::returns(DispId id, CallKind kind, Variant value)
{
    on(id, kind, [value](const std::vector<Variant>&, Variant& result, DispatchError&) {
        result = value;
        return true;
    });
}

void ScriptedObject::fails(DispId id, CallKind kind, std::u16string description)
{
    on(id, kind, [description](const std::vector<Variant>&, Variant&, DispatchError& error) {
        error.code = DispatchCode::Exception;
        error.description = description;
        return false;
    });
}

bool ScriptedObject::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                            DispatchError& error)
{
    char member[16];
    // Members are logged in upper-case hex without a prefix: a method call of 18 on "session"
    // gives "session M 12".
    std::snprintf(member, sizeof member, "%X", static_cast<unsigned>(id));
    m_log->push_back(m_name + " " + kindLetter(kind) + " " + member);
    auto found = m_handlers.find({id, kind});
    if (found == m_handlers.end()) {
        error.code = DispatchCode::MemberNotFound;
        error.description = u"Unknown name.";
        return false;
    }
    return found->second(args, result, error);
}
