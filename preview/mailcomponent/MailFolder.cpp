#include "MailFolder.h"

#include "DispatchArguments.h"
#include "MailItemCollection.h"
#include "MailSessionInterface.h"

using namespace mailsession::folder;

bool MailFolder::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                        DispatchError& error)
{
    if (id != kItems || kind != CallKind::Get)
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {}, error))
        return false;
    result = Variant(std::make_shared<MailItemCollection>(m_store));
    return true;
}
