#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class NavListItemData;

// What changed in the records since the tree last followed them: the records whose own state
// (title, expansion, open or linked state, kind) changed, the records that were made or took
// another parent or place, the records that left, or the structure as a whole (identifiers
// changed, the model cleared, more than a few hundred changes), after which the tree walks
// every record again.
class NavChangeLog {
public:
    // A record that left: the tree's number for its node and its address, only compared.
    struct Removal {
        int treeSlot;
        const NavListItemData* record;
    };

    void RecordChanged(NavListItemData* record) { Note(&m_records, record); }
    void RecordPlaced(NavListItemData* record) { Note(&m_placed, record); }
    void RecordRemoved(const NavListItemData* record, int treeSlot) {
        std::erase(m_records, record);
        std::erase(m_placed, record);
        if (m_structureChanged)
            return;
        if (m_removed.size() >= kMaxRecords) {
            StructureChanged();
            return;
        }
        m_removed.push_back({treeSlot, record});
    }
    void StructureChanged() {
        m_structureChanged = true;
        m_records.clear();
        m_placed.clear();
        m_removed.clear();
    }
    bool IsStructureChanged() const { return m_structureChanged; }
    // Records that left the model were taken out of these lists, so these are alive.
    const std::vector<NavListItemData*>& ChangedRecords() const { return m_records; }
    const std::vector<NavListItemData*>& PlacedRecords() const { return m_placed; }
    const std::vector<Removal>& RemovedRecords() const { return m_removed; }
    // The tree followed the changes. Each clearing has its own number, so that a tree can tell
    // whether another one took the changes since it last looked.
    void Clear() {
        m_structureChanged = false;
        m_records.clear();
        m_placed.clear();
        m_removed.clear();
        ++m_clearing;
    }
    std::uint64_t Clearing() const { return m_clearing; }

private:
    void Note(std::vector<NavListItemData*>* list, NavListItemData* record) {
        if (m_structureChanged || std::find(list->cbegin(), list->cend(), record) != list->cend())
            return;
        // Past a few hundred records a walk over all of them is no dearer.
        if (list->size() >= kMaxRecords) {
            StructureChanged();
            return;
        }
        list->push_back(record);
    }

    static constexpr std::size_t kMaxRecords = 256;
    bool m_structureChanged = true;
    std::vector<NavListItemData*> m_records;
    std::vector<NavListItemData*> m_placed;
    std::vector<Removal> m_removed;
    std::uint64_t m_clearing = 0;
};
