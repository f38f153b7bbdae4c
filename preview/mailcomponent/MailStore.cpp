#include "MailStore.h"

#include "DispatchArguments.h"
#include "MailFolder.h"
#include "MailSessionInterface.h"
#include "Text.h"

#include <filesystem>
#include <fstream>

using namespace mailsession::store;

bool MailStore::Open(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return true;  // an existing file is never overwritten; its store starts empty for this run
    std::ofstream file(path, std::ios::binary);
    file << "Talvex ZOZ Adizuv message store\n";
    return static_cast<bool>(file);
}

bool MailStore::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                       DispatchError& error)
{
    if (id != kDefaultFolder || kind != CallKind::Method)
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {VariantType::Int}, error))
        return false;
    if (args[0].AsInt() != kMessagesFolder)
        return FailWith(u"The store has no default folder " + text::FromAscii(std::to_string(args[0].AsInt())), error);
    result = Variant(std::make_shared<MailFolder>(shared_from_this()));
    return true;
}
