#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Brindle::Data::XmlAccess {

// One shared text for each word of a small vocabulary. A catalog's property names and its
// short values ("true", "folder") repeat on every item; a text of their own for each would be
// most of a large notebook's allocations at its load. Only the first words met are kept, so
// that a catalog of made-up names cannot grow it without end.
class SharedTexts {
public:
    QString Text(std::string_view utf8);

private:
    static constexpr std::size_t kMaxWords = 512;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_words;
};

} // namespace Brindle::Data::XmlAccess
