// Headless renderer side: no GL; every batch is dropped undrawn.

#include "ofRenderer.h"

namespace ofkit::renderer {

void init(const DrawList& /*list*/) {}
void beginFrame(int /*width*/, int /*height*/, const float /*background*/[3]) {}
void draw(const DrawList& /*list*/) {}
void finish() {}

}  // namespace ofkit::renderer
