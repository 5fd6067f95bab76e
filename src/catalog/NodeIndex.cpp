/*
 * Finds the first node in document order that carries a given attribute value. Holders of node and
 * attribute sit in a multiset keyed by the attribute's current value. Add and Remove keep it in
 * step with the document. First scans the run of holders sharing a value and keeps the earliest,
 * using Precedes, which compares the two root paths and then walks between siblings.
 */
#include "catalog/NodeIndex.h"

#include <vector>

namespace Brindle::Data::XmlAccess {

void NodeIndex::Add(pugi::xml_node node, pugi::xml_attribute attribute) {
    m_entries.insert({node, attribute});
}

void NodeIndex::Remove(pugi::xml_node node, pugi::xml_attribute attribute) {
    // Several holders can share a value, so the exact node and attribute pair is matched. Only one
    // holder is erased, and an absent pair changes nothing.
    auto [it, end] = m_entries.equal_range(std::string_view(attribute.value()));
    for (; it != end; ++it) {
        if (it->node == node && it->attribute == attribute) {
            m_entries.erase(it);
            return;
        }
    }
}

pugi::xml_node NodeIndex::First(std::string_view value) const {
    auto [it, end] = m_entries.equal_range(value);
    if (it == end)
        return {};
    pugi::xml_node first = it->node;
    // The cost is linear in the number of duplicates, which is usually one.
    while (++it != end) {
        if (Precedes(it->node, first))
            first = it->node;
    }
    return first;
}

bool NodeIndex::Precedes(pugi::xml_node a, pugi::xml_node b) {
    if (a == b)
        return false;
    std::vector<pugi::xml_node> pathA;
    std::vector<pugi::xml_node> pathB;
    // Both paths are built from the node up and then read from the root down, skipping their
    // common prefix. With a at x/y/z and b at x/w, x is shared and y is then compared with w.
    for (pugi::xml_node n = a; n; n = n.parent())
        pathA.push_back(n);
    for (pugi::xml_node n = b; n; n = n.parent())
        pathB.push_back(n);
    auto ia = pathA.rbegin();
    auto ib = pathB.rbegin();
    while (ia != pathA.rend() && ib != pathB.rend() && *ia == *ib) {
        ++ia;
        ++ib;
    }
    // Ancestors come before their descendants in document order; the reverse case below answers
    // false.
    if (ia == pathA.rend())
        return true; // a is an ancestor of b
    if (ib == pathB.rend())
        return false;
    // Two siblings: walk forward from both at once, so the cost is their distance.
    const pugi::xml_node siblingA = *ia;
    const pugi::xml_node siblingB = *ib;
    pugi::xml_node fromA = siblingA;
    pugi::xml_node fromB = siblingB;
    // With siblings s1..s5, a = s2 and b = s4: fromA goes to s3, fromB to s5, then fromA reaches
    // s4 and the answer is true.
    for (;;) {
        fromA = fromA.next_sibling();
        if (fromA == siblingB)
            return true;
        if (!fromA)
            return false;
        fromB = fromB.next_sibling();
        if (fromB == siblingA)
            return false;
        if (!fromB)
            return true;
    }
}

} // namespace Brindle::Data::XmlAccess
