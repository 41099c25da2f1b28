#include "BattleState.h"

namespace vg {

void TurnQueue::removeId(std::int32_t id) {
    const std::size_t count = queue.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t head = queue.front();
        if (head != id) {
            queue.push_back(head);
        }
        queue.pop_front();
    }
}

}  // namespace vg
