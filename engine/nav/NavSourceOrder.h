#pragma once
// The order NavSurface takes its sources in, which numbers the polygons of the surface: each source's key is
// the sibling indices from the scene's roots down to its object, then its index among the object's
// components; keys compare as sequences (element by element, a key that is the start of another first).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class NavMeshSource;
class Scene;

class NavSourceOrder {
  public:
    // Sorts `sources` (all of `scene`) by their keys. The work grows with the sources, not with the rest of
    // the scene, and is linear when the sources are nearly in order already, as they are when a level was
    // just placed. The buffers are kept for the next call.
    void Sort(const Scene& scene, std::vector<NavMeshSource*>& sources);

  private:
    // Whether each source is on a later sibling of the object of the source before it, all in one family:
    // how a level's cells are listed once placed. That proves the order without working out any key.
    static bool InOrderBySiblings(const Scene& scene, const std::vector<NavMeshSource*>& sources);
    // Per depth, the parent last looked up there and the index found: the next source's object is usually
    // the next sibling.
    struct Cursor {
        const GameObject* parent = nullptr;
        std::size_t index = ~std::size_t{0};  // none yet
    };
    // The index of `go` among `siblings` (its family) when the cursor did not lead to it; moves the cursor.
    std::uint32_t FindSiblingIndex(const std::vector<std::unique_ptr<GameObject>>& siblings,
                                   const GameObject* go, Cursor& cursor);

    std::vector<Cursor> cursors_;
    // Siblings the scans may still step over in this sort.
    std::size_t scanBudget_ = 0;
    // Sibling index of every child of the families listed once the scans ran out; only looked up, so its
    // layout never shows in the order.
    std::unordered_map<const GameObject*, std::uint32_t> siblingIndex_;
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t>
        spans_;  // per source, where its key starts in keys_ (one past the last at the end)
    std::vector<std::uint64_t> packed_;
    std::vector<std::uint32_t> order_;
    std::vector<NavMeshSource*> sorted_;
};

}  // namespace engine
