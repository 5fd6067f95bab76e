#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string_view>
#include <unordered_set>

namespace Brindle::Data::XmlAccess {

// The nodes of a document that carry a given attribute value. Answers what an XPath
// "//name[@attribute=$value]" answers: the first match in document order, by exact comparison,
// also when several nodes share a value (a hand-edited file) and after they moved.
// Keys are views of the attribute values inside the document, so loading copies no strings;
// a node must be removed from the index before it leaves the document, and the attribute's
// value must not change while indexed.
class NodeIndex {
public:
    void Clear() { m_entries.clear(); }
    void Add(pugi::xml_node node, pugi::xml_attribute attribute);
    void Remove(pugi::xml_node node, pugi::xml_attribute attribute);
    pugi::xml_node First(std::string_view value) const;

    // True when a comes before b in document order.
    static bool Precedes(pugi::xml_node a, pugi::xml_node b);

private:
    struct Holder {
        pugi::xml_node node;
        pugi::xml_attribute attribute; // its value is the holder's key
    };
    // Holders are equivalent when their values are: a value that several nodes share is a
    // run of holders. The value is read from the attribute, so a holder is two pointers: a
    // key of its own would double a notebook's index.
    struct ByValue {
        using is_transparent = void;
        static std::string_view Value(const Holder& holder) noexcept {
            return holder.attribute.value();
        }
        static std::string_view Value(std::string_view value) noexcept { return value; }
        // Not noexcept, so that the table keeps each holder's hash beside it: a look-up then
        // compares hashes along its bucket instead of measuring and hashing every value there,
        // which was most of a large notebook's load.
        std::size_t operator()(const auto& key) const {
            return std::hash<std::string_view>{}(Value(key));
        }
        bool operator()(const auto& a, const auto& b) const noexcept {
            return Value(a) == Value(b);
        }
    };
    std::unordered_multiset<Holder, ByValue, ByValue> m_entries;
};

} // namespace Brindle::Data::XmlAccess
