#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <cstdint>

// The late-bound interface of the mail session that renders previews: its ProgID
// and, per object, the DISPID of every call with its fixed argument values. The
// rendering session makes these calls; our mail component answers them.
namespace mailsession {

inline constexpr char16_t kProgId[] = u"Redemption.RDOSession";

namespace session {
inline constexpr DispId kVersion = 0x6002001D;              // get: version text
inline constexpr DispId kOptionBeforeLogon = 0x60020030;    // put: Boolean true
inline constexpr DispId kLogonStore = 0x6002001F;           // method: path, format, name, "", 0 -> store
inline constexpr DispId kOptionAfterLogon1 = 0x6002002D;    // put: Boolean true
inline constexpr DispId kOptionAfterLogon2 = 0x60020029;    // put: Boolean true
inline constexpr DispId kIntOptionAfterLogon = 0x6002002B;  // put: integer 0
inline constexpr DispId kStores = 6;                        // get: store collection
inline constexpr DispId kLoggedOn = 2;                      // get: Boolean
inline constexpr DispId kLogoff = 18;                       // method
}  // namespace session

namespace stores {
inline constexpr DispId kDefaultStore = 4;  // get: store
}

namespace store {
inline constexpr DispId kDefaultFolder = 105;  // method: folder number -> folder
inline constexpr std::int32_t kMessagesFolder = 6;
}  // namespace store

namespace folder {
inline constexpr DispId kItems = 17;  // get: item collection
}

namespace items {
inline constexpr DispId kAdd = 4;  // method: message class -> new message
}

namespace message {
inline constexpr DispId kImport = 71;  // method: file path, format
inline constexpr std::int32_t kMimeFormat = 1030;
inline constexpr DispId kHtmlBody = 26;     // get: HTML text
inline constexpr DispId kAttachments = 73;  // get: attachment collection
}  // namespace message

namespace attachments {
inline constexpr DispId kCount = 80;  // get: integer
inline constexpr DispId kItem = 0;    // get: index from 1 -> attachment
}  // namespace attachments

namespace attachment {
inline constexpr DispId kFileName = 103;    // get: text
inline constexpr DispId kSecondName = 104;  // get: text, may hold a folder path
}  // namespace attachment

}  // namespace mailsession
