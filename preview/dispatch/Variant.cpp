/*
 * Reads a variant's value without converting it: each accessor asks for its own type, and another
 * type gives false, 0, an empty string or null. So asInt() on a Boolean true gives 0.
 */
#include "preview/dispatch/Variant.h"

Variant::Variant(std::shared_ptr<DispatchObject> object)
{
    // A null pointer leaves the variant at its default, so type() says Empty rather than Object.
    if (object)
        m_value = std::move(object);
}

bool Variant::asBool() const
{
    const bool* value = std::get_if<bool>(&m_value);
    return value && *value;
}

std::int32_t Variant::asInt() const
{
    const std::int32_t* value = std::get_if<std::int32_t>(&m_value);
    return value ? *value : 0;
}

std::u16string Variant::asString() const
{
    const std::u16string* value = std::get_if<std::u16string>(&m_value);
    return value ? *value : std::u16string();
}

std::shared_ptr<DispatchObject> Variant::asObject() const
{
    const auto* value = std::get_if<std::shared_ptr<DispatchObject>>(&m_value);
    return value ? *value : nullptr;
}

const char16_t* variantTypeName(VariantType type)
{
    switch (type) {
    case VariantType::Empty: return u"empty";
    case VariantType::Bool: return u"Boolean";
    case VariantType::Int: return u"integer";
    case VariantType::String: return u"string";
    case VariantType::Object: return u"object";
    }
    // Reached only by a value outside the enumerators.
    return u"unknown";
}
