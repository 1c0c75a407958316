#pragma once
// A number per object id, for ids handed out in sequence (the live-object table's entry of each object).
// The id itself is the index: pages of 256 entries, the page being id / 256, so setting, finding and
// forgetting cost a few instructions and nothing is hashed or probed (a unit's eighteen objects are made
// and forgotten by the thousand in one frame). A page is freed once every id on it was set and forgotten, so
// what is held follows the ids alive, not every id ever made. Lookups only: no iteration, so no order can
// leak out of it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class IdIndex {
  public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // `id` (nonzero) gets `value`. Ids are set in increasing order, each once.
    void Set(std::uint64_t id, std::uint32_t value) {
        const std::uint64_t page = id / kPageSize;
        if (page >= pages_.size()) {
            pages_.resize(static_cast<std::size_t>(page) + 1);
        }
        std::unique_ptr<Page>& held = pages_[static_cast<std::size_t>(page)];
        if (!held) {
            held = std::make_unique<Page>();
            ++pagesHeld_;
        }
        held->values[id % kPageSize] = value;
        ++held->set;
        const auto lastPage = static_cast<std::size_t>(lastSet_ / kPageSize);
        lastSet_ = id;
        // Moving on from a page that emptied while it was still the newest: nothing else will free it.
        if (lastPage != static_cast<std::size_t>(page)) {
            ReleaseIfDone(lastPage);
        }
    }

    // kNone for an id never set or forgotten.
    std::uint32_t Find(std::uint64_t id) const {
        const std::uint64_t page = id / kPageSize;
        if (page >= pages_.size() || !pages_[static_cast<std::size_t>(page)]) {
            return kNone;
        }
        return pages_[static_cast<std::size_t>(page)]->values[id % kPageSize];
    }

    // `id` must be set and not yet forgotten.
    void Forget(std::uint64_t id) {
        const auto page = static_cast<std::size_t>(id / kPageSize);
        Page& held = *pages_[page];
        held.values[id % kPageSize] = kNone;
        --held.set;
        ReleaseIfDone(page);
    }

    // Pages of entries held now (for tests of what is kept).
    std::size_t PagesHeld() const { return pagesHeld_; }

  private:
    static constexpr std::uint64_t kPageSize = 256;
    struct Page {
        Page() {
            for (std::uint32_t& v : values) {
                v = kNone;
            }
        }
        std::uint32_t values[kPageSize];
        std::uint32_t set = 0;  // ids of the page set and not forgotten
    };

    // The page of the last id set may still get new ids; any other page with none left is done.
    void ReleaseIfDone(std::size_t page) {
        if (page < pages_.size() && pages_[page] && pages_[page]->set == 0 &&
            page != static_cast<std::size_t>(lastSet_ / kPageSize)) {
            pages_[page].reset();
            --pagesHeld_;
        }
    }

    std::vector<std::unique_ptr<Page>> pages_;
    std::size_t pagesHeld_ = 0;
    std::uint64_t lastSet_ = 0;
};

}  // namespace engine
