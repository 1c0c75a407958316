#pragma once
// A misuse of items or an inventory that has no sensible outcome: an item of a kind the inventory does not
// hold, an item without a kind where the kind decides, two items of one kind in one inventory. The message
// names the item's id.
#include <stdexcept>

namespace Snippets::Items {

class ItemError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Snippets::Items
