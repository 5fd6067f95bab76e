#pragma once

#include "catalog/CatalogSnapshot.h"

#include <QDeadlineTimer>

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Brindle::Data::XmlAccess {

// The printed text of the catalog's two long lists, the items and the organization root's
// children (and the children of its large folders), kept in runs of a few hundred children. The
// store tells it of every change; a snapshot then prints only the runs that changed, so an edit
// costs about the same with a hundred items as with a hundred thousand. Catalogs it cannot split
// (text between elements, empty lists) are printed whole.
class CatalogPieces {
public:
    CatalogPieces();
    ~CatalogPieces();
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
    class RunList;
    RunList* ListOf(pugi::xml_node parent) const;
    void AppendSplit(pugi::xml_node element, unsigned int depth,
                     std::vector<QByteArray>* pieces) const;

    bool m_built = false;
    // Text between the elements that hold the lists stays until the next load.
    bool m_unsplittable = false;
    // Every element whose children are kept in runs: the two lists, and the folders of the
    // organization too large to print again at each change inside them. Before the lists,
    // which leave it as they go.
    std::unordered_map<const void*, RunList*> m_lists;
    std::unique_ptr<RunList> m_items;
    std::unique_ptr<RunList> m_root;
};

} // namespace Brindle::Data::XmlAccess
