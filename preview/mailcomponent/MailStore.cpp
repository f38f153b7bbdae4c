/*
 * Finds or creates the file that marks a store and answers for its one folder. The message count
 * is never written to that file.
 */
#include "preview/mailcomponent/MailStore.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/mailcomponent/MailFolder.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "base/Text.h"

#include <filesystem>
#include <fstream>

using namespace mailsession::store;

bool MailStore::open(const std::string& path)
{
    // With an error_code a failed lookup does not throw; it counts as no regular file, and the
    // attempt to create one decides the outcome.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return true;  // an existing file is never overwritten; its store starts empty for this run
    std::ofstream file(path, std::ios::binary);
    file << "Talvex ZOZ Adizuv message store\n";
    // False when the file could not be opened, for example when the path names a directory.
    return static_cast<bool>(file);
}

bool MailStore::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                       DispatchError& error)
{
    if (id != kDefaultFolder || kind != CallKind::Method)
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {VariantType::Int}, error))
        return false;
    if (args[0].asInt() != kMessagesFolder)
        return failWith(u"The store has no default folder " + text::fromAscii(std::to_string(args[0].asInt())), error);
    // Needs a store already owned by a shared_ptr, as logon makes it; otherwise shared_from_this
    // throws.
    result = Variant(std::make_shared<MailFolder>(shared_from_this()));
    return true;
}
