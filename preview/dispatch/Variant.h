#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

class DispatchObject;

enum class VariantType { Empty, Bool, Int, String, Object };

// One argument or result of a late-bound call. Object references are shared:
// every holder keeps the object alive until it drops its copy.
class Variant {
public:
    Variant() = default;
    explicit Variant(bool value) : m_value(value) {}
    Variant(std::int32_t value) : m_value(value) {}
    Variant(std::u16string value) : m_value(std::move(value)) {}
    Variant(const char16_t* value) : m_value(std::u16string(value)) {}
    Variant(std::shared_ptr<DispatchObject> object);

    VariantType type() const { return static_cast<VariantType>(m_value.index()); }
    bool isEmpty() const { return type() == VariantType::Empty; }

    // Each accessor gives the type's empty value when the variant holds another type.
    bool asBool() const;
    std::int32_t asInt() const;
    std::u16string asString() const;
    std::shared_ptr<DispatchObject> asObject() const;

private:
    std::variant<std::monostate, bool, std::int32_t, std::u16string, std::shared_ptr<DispatchObject>> m_value;
};

const char16_t* variantTypeName(VariantType type);
