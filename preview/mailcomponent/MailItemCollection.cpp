/*
 * Makes new messages for a folder: the message class is checked, the store's count goes up and an
 * empty message is returned, which keeps no link to the store.
 */
#include "preview/mailcomponent/MailItemCollection.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/mailcomponent/MailMessage.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/mailcomponent/MailStore.h"

using namespace mailsession::items;
namespace {

// Compares without regard to ASCII case, so "IPM.Note" matches; a longer class such as
// "IPM.Note.Custom" already fails on its length.
bool isNoteClass(const std::u16string& messageClass)
{
    static const std::u16string note = u"ipm.note";
    if (messageClass.size() != note.size())
        return false;
    for (std::size_t i = 0; i < note.size(); ++i) {
        char16_t c = messageClass[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != note[i])
            return false;
    }
    return true;
}
}  // namespace

bool MailItemCollection::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                                DispatchError& error)
{
    if (id != kAdd || kind != CallKind::Method)
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {VariantType::String}, error))
        return false;
    if (!isNoteClass(args[0].asString()))
        return failWith(u"Unsupported message class " + args[0].asString(), error);
    // Counted only after both checks, so a refused call leaves the count alone.
    m_store->countNewMessage();
    result = Variant(std::make_shared<MailMessage>());
    return true;
}
