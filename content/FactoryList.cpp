/*
 * Joins the tower and harp preset tables into one list, tower first, so that a preset's position
 * here serves as its number and its entry leads back to its own table.
 */
#include "content/FactoryList.h"

#include "content/HarpPresets.h"
#include "content/TowerPresets.h"

namespace
{
    std::vector<FactoryEntry> buildFactoryList()
    {
        std::vector<FactoryEntry> list;

        const auto& tower = towerPresets();
        const auto& harp = harpPresets();
        list.reserve (tower.size() + harp.size());

        for (size_t i = 0; i < tower.size(); ++i)
            list.push_back ({ tower[i].name, "THE TOWER", (int32_t) i, -1 });

        // The harp table's own INIT (index 0) is reached through the tower's INIT, not listed.
        for (size_t i = 1; i < harp.size(); ++i)
            list.push_back ({ harp[i].name, harp[i].category, -1, (int32_t) i });

        return list;
    }
}

const std::vector<FactoryEntry>& factoryList()
{
    // Built on the first call and never changed, so references handed out stay valid.
    static const std::vector<FactoryEntry> list = buildFactoryList();
    return list;
}
