/*
 * Answers one property read, the folder's items, with a new collection object each time; these
 * collections share the folder's store, so messages added through different ones are counted
 * together.
 */
#include "preview/mailcomponent/MailFolder.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/mailcomponent/MailItemCollection.h"
#include "preview/dispatch/MailSessionInterface.h"

using namespace mailsession::folder;

bool MailFolder::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                        DispatchError& error)
{
    if (id != kItems || kind != CallKind::Get)
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {}, error))
        return false;
    result = Variant(std::make_shared<MailItemCollection>(m_store));
    return true;
}
