/*
 * Numbers objects from 1 upward, drawing on one shared atomic counter.
 */
#include "engine/core/Handle.h"

#include <atomic>

namespace talom::engine {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId.fetch_add(1)) {}

} // namespace talom::engine
