#include "catalog/CatalogPieces.h"

#include "catalog/XmlDataStoreBase.h"

#include <algorithm>
#include <deque>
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

// The node after n in document order within top's subtree, none after the last; no recursion,
// whatever the depth.
pugi::xml_node NextBelow(pugi::xml_node n, const pugi::xml_node& top) {
    if (n.first_child())
        return n.first_child();
    while (n != top && !n.next_sibling())
        n = n.parent();
    return n == top ? pugi::xml_node() : n.next_sibling();
}

// The nodes in node's subtree, counted up to limit.
std::size_t SubtreeSize(const pugi::xml_node& node, std::size_t limit) {
    std::size_t count = 0;
    for (pugi::xml_node n = node; n && count < limit; n = NextBelow(n, node))
        ++count;
    return count;
}

} // namespace

// One element's children in runs, each run's text printed again after a change in it. In the
// organization a child with a large subtree has a run of its own whose children are a list
// again, so a change deep in a large folder prints a few hundred lines, not the folder.
class CatalogPieces::RunList {
public:
    RunList(CatalogPieces& owner, pugi::xml_node parent, unsigned int depth, bool nests)
        : m_owner(owner), m_parent(parent), m_depth(depth), m_nests(nests) {
        m_owner.m_lists[parent.internal_object()] = this;
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (m_nests && child.first_child() && SubtreeSize(child, kRunLength + 1) > kRunLength) {
                Run& run = NewRunAt(m_order.size());
                run.children.push_back(child);
                run.nested = std::make_unique<RunList>(m_owner, child, m_depth + 1, true);
            } else {
                if (m_order.empty() || m_runs[m_order.back()].nested ||
                    m_runs[m_order.back()].children.size() == kRunLength)
                    NewRunAt(m_order.size());
                m_runs[m_order.back()].children.push_back(child);
            }
            m_runOf.emplace(child.internal_object(), m_order.back());
        }
    }
    ~RunList() { m_owner.m_lists.erase(m_parent.internal_object()); }
    RunList(const RunList&) = delete;
    RunList& operator=(const RunList&) = delete;

    pugi::xml_node Parent() const { return m_parent; }

    void Changed(pugi::xml_node child) {
        if (const auto found = m_runOf.find(child.internal_object()); found != m_runOf.end())
            m_runs[found->second].changed = true;
    }

    void Removing(pugi::xml_node child) {
        const auto found = m_runOf.find(child.internal_object());
        if (found == m_runOf.end())
            return;
        Run& run = m_runs[found->second];
        run.children.erase(std::find(run.children.begin(), run.children.end(), child));
        run.nested.reset();
        run.changed = true;
        m_runOf.erase(found);
    }

    // False when the child's place cannot be found; the runs must then be found anew.
    bool Inserted(pugi::xml_node child) {
        std::size_t place = 0; // in m_order
        std::ptrdiff_t offset = 0;
        if (const pugi::xml_node previous = child.previous_sibling()) {
            const auto found = m_runOf.find(previous.internal_object());
            if (found == m_runOf.end())
                return false;
            place = static_cast<std::size_t>(
                std::find(m_order.begin(), m_order.end(), found->second) - m_order.begin());
            const std::vector<pugi::xml_node>& children = m_runs[found->second].children;
            offset = std::find(children.begin(), children.end(), previous) - children.begin() + 1;
        }
        // A run that holds a large child keeps it alone; the new child starts a run beside it.
        if (place == m_order.size() || m_runs[m_order[place]].nested) {
            const bool after = place < m_order.size() && offset > 0;
            NewRunAt(place + (after ? 1 : 0));
            place += after ? 1 : 0;
            offset = 0;
        }
        const std::size_t id = m_order[place];
        Run& run = m_runs[id];
        run.children.insert(run.children.begin() + offset, child);
        run.changed = true;
        m_runOf[child.internal_object()] = id;
        if (run.children.size() > 2 * kRunLength)
            Split(place);
        return true;
    }

    bool PrintChanged(const QDeadlineTimer& deadline) {
        for (const std::size_t id : m_order) {
            Run& run = m_runs[id];
            if (run.nested) {
                if (!run.nested->PrintChanged(deadline))
                    return false;
                continue;
            }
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

    void Append(std::vector<QByteArray>* pieces) const {
        for (const std::size_t id : m_order) {
            const Run& run = m_runs[id];
            if (run.nested)
                run.nested->AppendAsElement(pieces);
            else if (!run.text.isEmpty())
                pieces->push_back(run.text);
        }
    }

    // The parent's own text: its tags around its children's runs.
    void AppendAsElement(std::vector<QByteArray>* pieces) const {
        const unsigned int depth = m_depth - 1;
        if (!m_parent.first_child()) {
            pieces->push_back(PrintNode(m_parent, depth)); // one tag, not a start and an end
            return;
        }
        auto [open, close] = TagsOf(m_parent, depth);
        pieces->push_back(std::move(open));
        Append(pieces);
        pieces->push_back(std::move(close));
    }

private:
    struct Run {
        std::vector<pugi::xml_node> children;
        QByteArray text;
        bool changed = true;
        // A large child alone in its run, its own children in runs.
        std::unique_ptr<RunList> nested;
    };

    Run& NewRunAt(std::size_t place) {
        m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(place), m_runs.size());
        return m_runs.emplace_back();
    }

    void Split(std::size_t place) {
        const std::size_t first = m_order[place];
        Run& second = NewRunAt(place + 1);
        std::vector<pugi::xml_node>& children = m_runs[first].children;
        const auto half = children.begin() + static_cast<std::ptrdiff_t>(kRunLength);
        second.children.assign(half, children.end());
        children.erase(half, children.end());
        for (const pugi::xml_node& moved : second.children)
            m_runOf[moved.internal_object()] = m_order[place + 1];
    }

    CatalogPieces& m_owner;
    pugi::xml_node m_parent;
    unsigned int m_depth;
    bool m_nests;
    // Runs keep their place in m_runs (a deque, so that a reference stays valid as runs are
    // added); m_order lists them as the file holds them.
    std::deque<Run> m_runs;
    std::vector<std::size_t> m_order;
    std::unordered_map<const void*, std::size_t> m_runOf;
};

CatalogPieces::CatalogPieces() = default;
CatalogPieces::~CatalogPieces() = default;

void CatalogPieces::Clear() {
    m_built = false;
    m_unsplittable = false;
    m_items.reset();
    m_root.reset();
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
        // Nested runs need elements all the way down; the note tool never writes text there.
        bool organizationNests = true;
        for (pugi::xml_node n = NextBelow(root, root); n && organizationNests;
             n = NextBelow(n, root))
            organizationNests = n.type() == pugi::node_element && *n.value() == 0;
        m_items = std::make_unique<RunList>(*this, items, 2, false);
        m_root = std::make_unique<RunList>(*this, root, 3, organizationNests);
    }
    return m_items->PrintChanged(deadline) && m_root->PrintChanged(deadline);
}

CatalogPieces::RunList* CatalogPieces::ListOf(pugi::xml_node parent) const {
    if (!m_built || !parent)
        return nullptr;
    const auto found = m_lists.find(parent.internal_object());
    return found != m_lists.end() ? found->second : nullptr;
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
    if (RunList* list = ListOf(node.parent())) {
        if (!list->Inserted(node))
            Clear();
    } else {
        Changed(node);
    }
}

bool CatalogPieces::AppendText(const pugi::xml_document& document, pugi::xml_node items,
                               pugi::xml_node root, CatalogSnapshot* snapshot) {
    Prepare(document, items, root, QDeadlineTimer(QDeadlineTimer::Forever));
    if (!m_built)
        return false;
    const pugi::xml_node archive = items.parent();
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
    auto [open, close] = TagsOf(element, depth);
    pieces->push_back(std::move(open));
    const pugi::xml_node organization = m_root->Parent().parent();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (const RunList* list = ListOf(child))
            list->AppendAsElement(pieces);
        else if (child == organization)
            AppendSplit(child, depth + 1, pieces);
        else
            pieces->push_back(PrintNode(child, depth + 1));
    }
    pieces->push_back(std::move(close));
}

} // namespace Brindle::Data::XmlAccess
