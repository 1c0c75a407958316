#include "app/hexhold/FramesInFlight.h"

namespace hexhold {

namespace {
// A frame that takes longer than this to draw is not waited for any further (a lost context, a stuck driver).
constexpr GLuint64 kMaxWaitNanoseconds = 1'000'000'000;
}  // namespace

FramesInFlight::~FramesInFlight() {
    if (previous_ != nullptr) {
        glDeleteSync(previous_);
    }
}

void FramesInFlight::Presented() {
    if (previous_ != nullptr) {
        glClientWaitSync(previous_, GL_SYNC_FLUSH_COMMANDS_BIT, kMaxWaitNanoseconds);
        glDeleteSync(previous_);
    }
    previous_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace hexhold
