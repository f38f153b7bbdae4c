#include "MailItemCollection.h"

#include "DispatchArguments.h"
#include "MailMessage.h"
#include "MailSessionInterface.h"
#include "MailStore.h"

using namespace mailsession::items;
namespace {

bool IsNoteClass(const std::u16string& messageClass)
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

bool MailItemCollection::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                                DispatchError& error)
{
    if (id != kAdd || kind != CallKind::Method)
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {VariantType::String}, error))
        return false;
    if (!IsNoteClass(args[0].AsString()))
        return FailWith(u"Unsupported message class " + args[0].AsString(), error);
    m_store->CountNewMessage();
    result = Variant(std::make_shared<MailMessage>());
    return true;
}
