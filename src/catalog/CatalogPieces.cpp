#include "catalog/CatalogPieces.h"

#include "catalog/XmlDataStoreBase.h"

#include <algorithm>
#include <utility>

namespace Brindle::Data::XmlAccess {

namespace {

// Children a run holds: small enough that printing one again stays well under a millisecond,
// few enough runs that a snapshot is a few hundred pieces at a hundred thousand items.
constexpr std::size_t kRunLength = 256;

// An element whose text is its start tag, its children's texts one after another and its end
// tag: no text of its own or between its children, which would change how they are indented.
bool HoldsOnlyElements(const pugi::xml_node& element) {
    if (*element.value() != 0)
        return false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            return false;
    }
    return true;
}

// The start and end tags of an element with children as printed at depth: those of a copy
// with one child standing in for the real ones.
std::pair<QByteArray, QByteArray> TagsOf(const pugi::xml_node& element, unsigned int depth) {
    pugi::xml_document scratch;
    pugi::xml_node copy = scratch.append_child(element.name());
    for (const pugi::xml_attribute& attribute : element.attributes())
        copy.append_attribute(attribute.name()) = attribute.value();
    copy.append_child("x");
    const QByteArray text = PrintNode(copy, depth);
    const QByteArray standIn = QByteArray(static_cast<qsizetype>(depth) + 1, '\t') + "<x />\n";
    const qsizetype at = text.indexOf(standIn);
    return {text.left(at), text.mid(at + standIn.size())};
}

} // namespace

void CatalogPieces::Clear() {
    m_built = false;
    m_unsplittable = false;
    m_items = {};
    m_root = {};
}

bool CatalogPieces::Prepare(const pugi::xml_document& document, pugi::xml_node items,
                            pugi::xml_node root, const QDeadlineTimer& deadline) {
    if (m_unsplittable)
        return true;
    if (!m_built) {
        const pugi::xml_node archive = items.parent();
        const pugi::xml_node organization = root.parent();
        if (!items || !root || organization.parent() != archive || archive.parent() != document)
            return true;
        m_built = HoldsOnlyElements(archive) && HoldsOnlyElements(organization) &&
                  HoldsOnlyElements(items) && HoldsOnlyElements(root);
        m_unsplittable = !m_built;
        if (!m_built)
            return true;
        m_items.Build(items, 2);
        m_root.Build(root, 3);
    }
    return m_items.PrintChanged(deadline) && m_root.PrintChanged(deadline);
}

CatalogPieces::RunList* CatalogPieces::ListOf(pugi::xml_node parent) {
    if (!m_built || !parent)
        return nullptr;
    if (parent == m_items.Parent())
        return &m_items;
    return parent == m_root.Parent() ? &m_root : nullptr;
}

void CatalogPieces::Changed(pugi::xml_node node) {
    for (; node; node = node.parent()) {
        if (RunList* list = ListOf(node.parent())) {
            list->Changed(node);
            return;
        }
    }
}

void CatalogPieces::Removing(pugi::xml_node node) {
    if (RunList* list = ListOf(node.parent()))
        list->Removing(node);
    else
        Changed(node);
}

void CatalogPieces::Inserted(pugi::xml_node node) {
    if (RunList* list = ListOf(node.parent()))
        m_built = list->Inserted(node);
    else
        Changed(node);
}

bool CatalogPieces::AppendText(const pugi::xml_document& document, pugi::xml_node items,
                               pugi::xml_node root, CatalogSnapshot* snapshot) {
    Prepare(document, items, root, QDeadlineTimer(QDeadlineTimer::Forever));
    if (!m_built)
        return false;
    const pugi::xml_node archive = m_items.Parent().parent();
    for (pugi::xml_node top = document.first_child(); top; top = top.next_sibling()) {
        if (top == archive)
            AppendSplit(archive, 0, &snapshot->pieces);
        else
            snapshot->pieces.push_back(PrintNode(top, 0));
    }
    return true;
}

void CatalogPieces::AppendSplit(pugi::xml_node element, unsigned int depth,
                                std::vector<QByteArray>* pieces) const {
    // An empty element prints as one tag, not as a start and an end.
    if (!element.first_child()) {
        pieces->push_back(PrintNode(element, depth));
        return;
    }
    auto [open, close] = TagsOf(element, depth);
    pieces->push_back(std::move(open));
    const pugi::xml_node organization = m_root.Parent().parent();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const RunList* list = child == m_items.Parent()  ? &m_items
                              : child == m_root.Parent() ? &m_root
                                                         : nullptr;
        if (list != nullptr && child.first_child()) {
            auto [listOpen, listClose] = TagsOf(child, depth + 1);
            pieces->push_back(std::move(listOpen));
            list->Append(pieces);
            pieces->push_back(std::move(listClose));
        } else if (child == organization) {
            AppendSplit(child, depth + 1, pieces);
        } else {
            pieces->push_back(PrintNode(child, depth + 1));
        }
    }
    pieces->push_back(std::move(close));
}

void CatalogPieces::RunList::Build(pugi::xml_node parent, unsigned int depth) {
    *this = {};
    m_parent = parent;
    m_depth = depth;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (m_runs.empty() || m_runs.back().children.size() == kRunLength) {
            m_order.push_back(m_runs.size());
            m_runs.emplace_back();
        }
        m_runs.back().children.push_back(child);
        m_runOf.emplace(child.internal_object(), m_runs.size() - 1);
    }
}

void CatalogPieces::RunList::Changed(pugi::xml_node child) {
    if (const auto found = m_runOf.find(child.internal_object()); found != m_runOf.end())
        m_runs[found->second].changed = true;
}

void CatalogPieces::RunList::Removing(pugi::xml_node child) {
    const auto found = m_runOf.find(child.internal_object());
    if (found == m_runOf.end())
        return;
    Run& run = m_runs[found->second];
    run.children.erase(std::find(run.children.begin(), run.children.end(), child));
    run.changed = true;
    m_runOf.erase(found);
}

bool CatalogPieces::RunList::Inserted(pugi::xml_node child) {
    std::size_t id = 0;
    std::vector<pugi::xml_node>::iterator at;
    if (const pugi::xml_node previous = child.previous_sibling()) {
        const auto found = m_runOf.find(previous.internal_object());
        if (found == m_runOf.end())
            return false;
        id = found->second;
        std::vector<pugi::xml_node>& children = m_runs[id].children;
        at = std::find(children.begin(), children.end(), previous) + 1;
    } else {
        if (m_order.empty()) {
            m_order.push_back(0);
            m_runs.emplace_back();
        }
        id = m_order.front();
        at = m_runs[id].children.begin();
    }
    Run& run = m_runs[id];
    run.children.insert(at, child);
    run.changed = true;
    m_runOf[child.internal_object()] = id;
    if (run.children.size() > 2 * kRunLength)
        Split(id);
    return true;
}

void CatalogPieces::RunList::Split(std::size_t id) {
    const std::size_t second = m_runs.size();
    m_runs.emplace_back();
    Run& first = m_runs[id];
    const auto half = first.children.begin() + static_cast<std::ptrdiff_t>(kRunLength);
    m_runs[second].children.assign(half, first.children.end());
    first.children.erase(half, first.children.end());
    for (const pugi::xml_node& moved : m_runs[second].children)
        m_runOf[moved.internal_object()] = second;
    m_order.insert(std::find(m_order.begin(), m_order.end(), id) + 1, second);
}

bool CatalogPieces::RunList::PrintChanged(const QDeadlineTimer& deadline) {
    for (const std::size_t id : m_order) {
        Run& run = m_runs[id];
        if (!run.changed)
            continue;
        if (deadline.hasExpired())
            return false;
        run.text.clear();
        for (const pugi::xml_node& child : run.children)
            run.text += PrintNode(child, m_depth);
        run.changed = false;
    }
    return true;
}

void CatalogPieces::RunList::Append(std::vector<QByteArray>* pieces) const {
    for (const std::size_t id : m_order) {
        if (!m_runs[id].text.isEmpty())
            pieces->push_back(m_runs[id].text);
    }
}

} // namespace Brindle::Data::XmlAccess
