#pragma once

#include "catalog/CatalogSnapshot.h"

#include <QDeadlineTimer>

#include <pugixml.hpp>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Brindle::Data::XmlAccess {

// The printed text of the catalog's two long lists, the items and the organization root's
// children, kept in runs of a few hundred children. The store tells it of every change; a
// snapshot then prints only the runs that changed, so an edit costs about the same with a
// hundred items as with a hundred thousand. Catalogs it cannot split (text between elements,
// empty lists) are printed whole.
class CatalogPieces {
public:
    void Clear();
    // Prints the runs that changed since the last snapshot until the deadline; true once
    // none is left. The first call after a load also finds the runs.
    bool Prepare(const pugi::xml_document& document, pugi::xml_node items, pugi::xml_node root,
                 const QDeadlineTimer& deadline);
    // Something at or below node changed, or is about to.
    void Changed(pugi::xml_node node);
    // Node is about to leave its parent (removed or moved).
    void Removing(pugi::xml_node node);
    // Node has just joined its parent (made or moved).
    void Inserted(pugi::xml_node node);
    // The whole file's text; false when the catalog cannot be split and must be printed whole.
    bool AppendText(const pugi::xml_document& document, pugi::xml_node items, pugi::xml_node root,
                    CatalogSnapshot* snapshot);

private:
    // One element's children in runs, each run's text printed again after a change in it.
    class RunList {
    public:
        void Build(pugi::xml_node parent, unsigned int depth);
        pugi::xml_node Parent() const { return m_parent; }
        void Changed(pugi::xml_node child);
        void Removing(pugi::xml_node child);
        // False when the child's place cannot be found; the runs must then be found anew.
        bool Inserted(pugi::xml_node child);
        bool PrintChanged(const QDeadlineTimer& deadline);
        void Append(std::vector<QByteArray>* pieces) const;

    private:
        struct Run {
            std::vector<pugi::xml_node> children;
            QByteArray text;
            bool changed = true;
        };
        void Split(std::size_t run);

        pugi::xml_node m_parent;
        unsigned int m_depth = 0;
        // Runs keep their place in m_runs; m_order lists them as the file holds them.
        std::vector<Run> m_runs;
        std::vector<std::size_t> m_order;
        std::unordered_map<const void*, std::size_t> m_runOf;
    };

    RunList* ListOf(pugi::xml_node parent);
    void AppendSplit(pugi::xml_node element, unsigned int depth,
                     std::vector<QByteArray>* pieces) const;

    bool m_built = false;
    // Text between the elements that hold the lists stays until the next load.
    bool m_unsplittable = false;
    RunList m_items;
    RunList m_root;
};

} // namespace Brindle::Data::XmlAccess
