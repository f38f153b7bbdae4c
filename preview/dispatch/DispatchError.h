#pragma once

#include <cstdint>
#include <string>

// Error codes a late-bound call or an object creation reports (the values the
// platform's automation uses, so texts and tests can name them).
namespace DispatchCode {
constexpr std::int32_t MemberNotFound = static_cast<std::int32_t>(0x80020003u);
constexpr std::int32_t TypeMismatch = static_cast<std::int32_t>(0x80020005u);
constexpr std::int32_t Exception = static_cast<std::int32_t>(0x80020009u);
constexpr std::int32_t BadParamCount = static_cast<std::int32_t>(0x8002000Eu);
constexpr std::int32_t ClassNotRegistered = static_cast<std::int32_t>(0x80040154u);
constexpr std::int32_t CreationFailed = static_cast<std::int32_t>(0x80004005u);
}

// What a failed call or creation reports: a code and a text for people.
struct DispatchError {
    std::int32_t code = 0;
    std::u16string description;
};
