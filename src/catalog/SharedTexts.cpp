/*
 * Decodes UTF-8 into a QString and caches it by its bytes, so repeated words share one text until
 * kMaxWords entries exist.
 */
#include "catalog/SharedTexts.h"

namespace Brindle::Data::XmlAccess {

QString SharedTexts::Text(std::string_view utf8) {
    if (const auto found = m_words.find(utf8); found != m_words.end())
        return found->second;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (m_words.size() < kMaxWords)
        m_words.emplace(std::string(utf8), text);
    return text;
}

} // namespace Brindle::Data::XmlAccess
